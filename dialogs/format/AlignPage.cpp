#include <wx/choice.h>
#include <wx/stattext.h>

#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "dialogs/format/ObjectSheetPages.h"
#include "dialogs/format/model/ObjectSheetModel.h"

namespace {

constexpr UINT kAlignHelpId = 230;

wxString Text(UINT nId) { return wxString::FromUTF8(ZelGetString(nId)); }

int IndexOf(const std::vector<fmtdlg::AlignEntry>& entries, int nWord, const AtRepObj* pRef) {
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].nWord == nWord && (nWord != fmtdlg::kAlignHorzToObject || entries[i].pReference == pRef))
            return static_cast<int>(i);
    return wxNOT_FOUND;
}

}  // namespace

D_Align::D_Align(D_Tab& host, fmtdlg::ObjectSheetModel& sheet)
    : D_Sub(host, fmtdlg::kPageAlign, kAlignHelpId), m_sheet(sheet), m_words(sheet.align) {
    const bool bSeveral = !sheet.IsSingle();
    m_horz = fmtdlg::HorizontalAlignEntries(bSeveral);
    m_vert = fmtdlg::VerticalAlignEntries(bSeveral);
    m_horzRelative = fmtdlg::HorizontalRelativeEntries(bSeveral, sheet.ReferenceCandidates());
    m_vertRelative = fmtdlg::VerticalRelativeEntries(bSeveral);
    new wxStaticText(this, wxID_ANY, Text(IDS_ALIGN_HORZ_LABEL), wxPoint(10, 14));
    m_pHorz = new wxChoice(this, IDC_ALIGN_HORZ, wxPoint(120, 8), wxSize(170, -1));
    m_pHorzRelativeLabel = new wxStaticText(this, wxID_ANY, Text(IDS_ALIGN_RELATIVE_LABEL), wxPoint(30, 50));
    m_pHorzRelative = new wxChoice(this, IDC_ALIGN_HORZ_RELATIVE, wxPoint(120, 44), wxSize(170, -1));
    new wxStaticText(this, wxID_ANY, Text(IDS_ALIGN_VERT_LABEL), wxPoint(10, 100));
    m_pVert = new wxChoice(this, IDC_ALIGN_VERT, wxPoint(120, 94), wxSize(170, -1));
    m_pVertRelativeLabel = new wxStaticText(this, wxID_ANY, Text(IDS_ALIGN_RELATIVE_LABEL), wxPoint(30, 136));
    m_pVertRelative = new wxChoice(this, IDC_ALIGN_VERT_RELATIVE, wxPoint(120, 130), wxSize(170, -1));
    for (auto [pChoice, pEntries] : {std::pair{m_pHorz, &m_horz}, std::pair{m_pVert, &m_vert},
                                     std::pair{m_pHorzRelative, &m_horzRelative}, std::pair{m_pVertRelative, &m_vertRelative}})
        for (const fmtdlg::AlignEntry& entry : *pEntries) pChoice->Append(wxString::FromUTF8(entry.text.GetString()));

    m_pHorz->Bind(wxEVT_CHOICE, [this](wxCommandEvent& event) {
        fmtdlg::ChooseHorizontalAlign(m_words, m_horz[static_cast<size_t>(event.GetSelection())].nWord, m_horzRelative);
        ShowState();
    });
    m_pHorzRelative->Bind(wxEVT_CHOICE, [this](wxCommandEvent& event) {
        fmtdlg::ChooseHorizontalRelative(m_words, m_horzRelative[static_cast<size_t>(event.GetSelection())]);
        ShowState();
    });
    m_pVert->Bind(wxEVT_CHOICE, [this](wxCommandEvent& event) {
        m_words.nVert = m_vert[static_cast<size_t>(event.GetSelection())].nWord;
        // A mixed relative-to takes the first entry once its controls show.
        if (fmtdlg::ShowsRelativeTo(m_words.nVert) && m_words.nVertRelative == fmtdlg::kAlignVertNone)
            m_words.nVertRelative = m_vertRelative.front().nWord;
        ShowState();
    });
    m_pVertRelative->Bind(wxEVT_CHOICE, [this](wxCommandEvent& event) {
        m_words.nVertRelative = m_vertRelative[static_cast<size_t>(event.GetSelection())].nWord;
        ShowState();
    });
    ShowState();
}

void D_Align::ShowState() {
    m_pHorz->SetSelection(IndexOf(m_horz, m_words.nHorz, nullptr));
    m_pVert->SetSelection(IndexOf(m_vert, m_words.nVert, nullptr));
    m_pHorzRelative->SetSelection(IndexOf(m_horzRelative, m_words.nHorzRelative, m_words.pReference));
    m_pVertRelative->SetSelection(IndexOf(m_vertRelative, m_words.nVertRelative, nullptr));
    const bool bHorz = fmtdlg::ShowsRelativeTo(m_words.nHorz);
    const bool bVert = fmtdlg::ShowsRelativeTo(m_words.nVert);
    m_pHorzRelativeLabel->Show(bHorz);
    m_pHorzRelative->Show(bHorz);
    m_pHorzRelative->Enable(m_horzRelative.size() > 1);
    m_pVertRelativeLabel->Show(bVert);
    m_pVertRelative->Show(bVert);
    m_pVertRelative->Enable(m_vertRelative.size() > 1);
}

bool D_Align::CanAccept() {
    m_sheet.align = m_words;
    return true;
}
