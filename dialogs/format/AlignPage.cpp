/*
 * Builds the alignment page of the object sheet and keeps its four drop combos in step with one
 * set of alignment words. The constructor gets the entries for one or several objects, fills the
 * combos and binds handlers that change m_words. The handlers end in ShowState, which first brings
 * the words in line with the entries and then shows them, so the controls hold no state of their
 * own that counts. CanAccept assigns the words to the sheet.
 */
#include <wx/stattext.h>

#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "dialogs/format/FormatArrowMarks.h"
#include "dialogs/format/FormatDropCombo.h"
#include "dialogs/format/ObjectSheetPages.h"
#include "dialogs/format/model/ObjectSheetModel.h"

namespace {

constexpr UINT kAlignHelpId = 230;

// The string table and CString hold UTF-8 bytes. FromUTF8 gives an empty string for bytes that are
// not valid UTF-8.
wxString Text(UINT nId) { return wxString::FromUTF8(ZelGetString(nId)); }
wxString Text(const CString& text) { return wxString::FromUTF8(text.GetString()); }

// Finds the list position of a word, or wxNOT_FOUND. Several entries can carry kAlignHorzToObject,
// one for each reference object, so for that word the pointer has to match too; for other words
// pRef is ignored, which is why callers without a reference pass nullptr.
int IndexOf(const std::vector<fmtdlg::AlignEntry>& entries, int nWord, const AtRepObj* pRef) {
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].nWord == nWord && (nWord != fmtdlg::kAlignHorzToObject || entries[i].pReference == pRef))
            return static_cast<int>(i);
    return wxNOT_FOUND;
}

}  // namespace

// The static texts and controls made with new belong to this window, which deletes its children;
// the combos and marks are held by unique_ptr members instead.
D_Align::D_Align(D_Tab& host, fmtdlg::ObjectSheetModel& sheet)
    : D_Sub(host, fmtdlg::kPageAlign, kAlignHelpId), m_sheet(sheet), m_words(sheet.align) {
    // The entries offered depend on whether one or several objects are selected, and stay fixed
    // for the life of the page.
    const bool bSeveral = !sheet.IsSingle();
    m_horz = fmtdlg::HorizontalAlignEntries(bSeveral);
    m_vert = fmtdlg::VerticalAlignEntries(bSeveral);
    m_horzRelative = fmtdlg::HorizontalRelativeEntries(bSeveral, sheet.ReferenceCandidates());
    m_vertRelative = fmtdlg::VerticalRelativeEntries(bSeveral);
    new wxStaticText(this, wxID_ANY, Text(IDS_ALIGN_HORZ_LABEL), wxPoint(10, 14));
    m_pHorzRelativeLabel = new wxStaticText(this, wxID_ANY, Text(IDS_ALIGN_RELATIVE_LABEL), wxPoint(30, 50));
    new wxStaticText(this, wxID_ANY, Text(IDS_ALIGN_VERT_LABEL), wxPoint(10, 100));
    m_pVertRelativeLabel = new wxStaticText(this, wxID_ANY, Text(IDS_ALIGN_RELATIVE_LABEL), wxPoint(30, 136));
    m_pHorz = std::make_unique<FormatDropCombo>(*this, IDC_ALIGN_HORZ, IDC_ALIGN_HORZ_BUTTON, IDC_ALIGN_HORZ_LIST,
                                                wxPoint(120, 8), 153);
    m_pHorzRelative = std::make_unique<FormatDropCombo>(*this, IDC_ALIGN_HORZ_RELATIVE, IDC_ALIGN_HORZ_RELATIVE_BUTTON,
                                                        IDC_ALIGN_HORZ_RELATIVE_LIST, wxPoint(120, 44), 153);
    m_pVert = std::make_unique<FormatDropCombo>(*this, IDC_ALIGN_VERT, IDC_ALIGN_VERT_BUTTON, IDC_ALIGN_VERT_LIST,
                                                wxPoint(120, 94), 153);
    m_pVertRelative = std::make_unique<FormatDropCombo>(*this, IDC_ALIGN_VERT_RELATIVE, IDC_ALIGN_VERT_RELATIVE_BUTTON,
                                                        IDC_ALIGN_VERT_RELATIVE_LIST, wxPoint(120, 130), 153);
    // Beside the horizontal rows a double arrow across, beside the vertical
    // rows one down.
    m_pMarks = std::make_unique<FormatArrowMarks>(*this);
    // The two halves of each double arrow must meet: across, 318 + 61 = 379, where the right half
    // starts; down, 100 + 25 = 125, where the bottom half starts. Move or resize one half and the
    // other has to follow.
    m_pMarks->Add(IDC_ALIGN_HORZ_MARK_LEFT, wxPoint(318, 38), 61, MarkEnd::Left);
    m_pMarks->Add(IDC_ALIGN_HORZ_MARK_RIGHT, wxPoint(379, 38), 61, MarkEnd::Right);
    m_pMarks->Add(IDC_ALIGN_VERT_MARK_TOP, wxPoint(379, 100), 25, MarkEnd::Top);
    m_pMarks->Add(IDC_ALIGN_VERT_MARK_BOTTOM, wxPoint(379, 125), 25, MarkEnd::Bottom);
    for (FormatDropCombo* pCombo : {m_pHorz.get(), m_pHorzRelative.get(), m_pVert.get(), m_pVertRelative.get()})
        pCombo->MakeList();
    for (auto [pCombo, pEntries] : {std::pair{m_pHorz.get(), &m_horz}, std::pair{m_pVert.get(), &m_vert},
                                    std::pair{m_pHorzRelative.get(), &m_horzRelative},
                                    std::pair{m_pVertRelative.get(), &m_vertRelative}}) {
        // The strings go in in the vector's order, because the select handlers use the list
        // position as an index into that same vector. Sorting the list or changing the vector
        // later would pick the wrong word.
        for (const fmtdlg::AlignEntry& entry : *pEntries) pCombo->Combo().AddString(wxString::FromUTF8(entry.text.GetString()));
        pCombo->FitList();
    }

    m_pHorz->OnSelect([this](int nIndex) {
        // The relative-to entries go along because this choice can touch the relative-to word as
        // well; the vertical handler below does that step itself.
        fmtdlg::ChooseHorizontalAlign(m_words, m_horz[static_cast<size_t>(nIndex)].nWord, m_horzRelative);
        ShowState();
    });
    m_pHorzRelative->OnSelect([this](int nIndex) {
        // The whole entry is passed, not just its word, since an entry for a reference object also
        // carries its pointer.
        fmtdlg::ChooseHorizontalRelative(m_words, m_horzRelative[static_cast<size_t>(nIndex)]);
        ShowState();
    });
    m_pVert->OnSelect([this](int nIndex) {
        m_words.nVert = m_vert[static_cast<size_t>(nIndex)].nWord;
        // A mixed relative-to takes the first entry once its controls show.
        if (fmtdlg::ShowsRelativeTo(m_words.nVert) && m_words.nVertRelative == fmtdlg::kAlignVertNone)
            m_words.nVertRelative = m_vertRelative.front().nWord;
        ShowState();
    });
    m_pVertRelative->OnSelect([this](int nIndex) {
        m_words.nVertRelative = m_vertRelative[static_cast<size_t>(nIndex)].nWord;
        ShowState();
    });
    // While the vertical alignment's list is down, the vertical relative-to
    // it would cover is hidden.
    m_pVert->OnOpenClose([this](bool) { ShowState(); });
    ShowState();
}

// Defined here, where FormatDropCombo and FormatArrowMarks are complete types, as destroying them
// through unique_ptr requires.
D_Align::~D_Align() = default;

// Runs after each choice and when the vertical list opens or closes. It can change m_words, not
// only show them, so the corrections come before the selections and texts are set. Both
// relative-to lists need at least one entry, as front() is the fallback.
void D_Align::ShowState() {
    // A relative-to its list does not offer (one object's stored selection)
    // becomes the list's first entry once its controls show.
    if (fmtdlg::ShowsRelativeTo(m_words.nHorz) &&
        IndexOf(m_horzRelative, m_words.nHorzRelative, m_words.pReference) == wxNOT_FOUND)
        fmtdlg::ChooseHorizontalRelative(m_words, m_horzRelative.front());
    if (fmtdlg::ShowsRelativeTo(m_words.nVert) && IndexOf(m_vertRelative, m_words.nVertRelative, nullptr) == wxNOT_FOUND)
        m_words.nVertRelative = m_vertRelative.front().nWord;
    // A word without an entry gives wxNOT_FOUND and so no selected line. The text is set
    // afterwards from the word itself, so the field still has a text for a value its list does not
    // offer.
    m_pHorz->Combo().SetCurSel(IndexOf(m_horz, m_words.nHorz, nullptr));
    m_pVert->Combo().SetCurSel(IndexOf(m_vert, m_words.nVert, nullptr));
    m_pHorzRelative->Combo().SetCurSel(IndexOf(m_horzRelative, m_words.nHorzRelative, m_words.pReference));
    m_pVertRelative->Combo().SetCurSel(IndexOf(m_vertRelative, m_words.nVertRelative, nullptr));
    m_pHorz->Combo().SetWindowText(Text(fmtdlg::AlignWordText(m_words.nHorz)));
    m_pVert->Combo().SetWindowText(Text(fmtdlg::AlignWordText(m_words.nVert)));
    m_pHorzRelative->Combo().SetWindowText(Text(fmtdlg::AlignWordText(m_words.nHorzRelative, m_words.pReference)));
    m_pVertRelative->Combo().SetWindowText(Text(fmtdlg::AlignWordText(m_words.nVertRelative)));
    const bool bHorz = fmtdlg::ShowsRelativeTo(m_words.nHorz);
    // With the vertical list down, IsOpen() is true and the vertical relative-to row goes away,
    // whatever the word says; the next call after closing brings it back.
    const bool bVert = fmtdlg::ShowsRelativeTo(m_words.nVert) && !m_pVert->IsOpen();
    // A list of one entry offers no choice: its drop button stays hidden.
    m_pHorzRelativeLabel->Show(bHorz);
    m_pHorzRelative->Show(bHorz, m_horzRelative.size() > 1);
    m_pVertRelativeLabel->Show(bVert);
    m_pVertRelative->Show(bVert, m_vertRelative.size() > 1);
}

// The handlers work on m_words, and the sheet's align is assigned only here. The page never
// refuses to close.
bool D_Align::CanAccept() {
    m_sheet.align = m_words;
    return true;
}
