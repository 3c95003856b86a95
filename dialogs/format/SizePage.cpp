/*
 * Edits the width, height, spacing and picture options of the selected objects. ReadSizePage fills
 * m_state, the control handlers change it, ShowState fits the mode texts and the visible controls
 * to it, and CanAccept hands it to WriteSizePage. Lengths in m_state are in the shown unit,
 * centimetres or inches, while measuring works in layout units, so ToShown and ToLayout stand at
 * each crossing. The constructor places controls from the real size of their left neighbours,
 * which must therefore exist first.
 */
#include <wx/checkbox.h>
#include <wx/stattext.h>

#include <algorithm>
#include <cstdlib>

#include "PrefAccessors.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "controls/BitmapButtons.h"
#include "controls/Edits.h"
#include "dialogs/format/FormatArrowMarks.h"
#include "dialogs/format/FormatDropCombo.h"
#include "dialogs/format/ObjectSheetPages.h"
#include "dialogs/format/model/ObjectSheetModel.h"

namespace {

constexpr UINT kSizeHelpId = 231;

wxString Text(UINT nId) { return wxString::FromUTF8(ZelGetString(nId)); }
wxString Text(const CString& text) { return wxString::FromUTF8(text.GetString()); }

// Finds the row of a mode word: with entries of words 4, 7 and 9, word 7 gives 1. A word that is
// not listed gives wxNOT_FOUND, which SetCurSel takes as no selection.
int IndexOf(const std::vector<fmtdlg::SizeEntry>& entries, int nWord) {
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].nWord == nWord) return static_cast<int>(i);
    return wxNOT_FOUND;
}

}  // namespace

D_Size::D_Size(D_Tab& host, fmtdlg::ObjectSheetModel& sheet)
    : D_Sub(host, fmtdlg::kPageSize, kSizeHelpId),
      m_sheet(sheet),
      m_state(fmtdlg::ReadSizePage(sheet, PrefGetMetricUnits() != 0)),
      m_widthModes(fmtdlg::WidthModeEntries(sheet)),
      m_heightModes(fmtdlg::HeightModeEntries(sheet)),
      m_widthValues(fmtdlg::SizeValueEntries(sheet, true)),
      m_heightValues(fmtdlg::SizeValueEntries(sheet, false)) {
    const wxString unit = Text(m_state.bMetric ? IDS_SIZE_UNIT_CM : IDS_SIZE_UNIT_IN);
    new wxStaticText(this, wxID_ANY, Text(IDS_SIZE_WIDTH_LABEL), wxPoint(10, 14));
    m_pWidthMode = std::make_unique<FormatDropCombo>(*this, IDC_SIZE_WIDTH_MODE, IDC_SIZE_WIDTH_MODE_BUTTON,
                                                     IDC_SIZE_WIDTH_MODE_LIST, wxPoint(90, 8), 150);
    // The values stand right of the modes' drop buttons, and the units right
    // of the values' buttons: measured from the buttons, none covers another.
    const int nValueX = m_pWidthMode->Button().GetRect().GetRight() + 1 + 10;
    constexpr int kValueWidth = 70;
    // Made without a position: the drop-down below adopts this edit and is given the place and
    // width for it.
    m_pWidth = new CNumEdit(this, IDC_SIZE_WIDTH, true, false);
    m_pWidth->SetMaxLength(6);
    // The value lists: a length taken from the selection or the content.
    m_pWidthValues = std::make_unique<FormatDropCombo>(*this, m_pWidth, IDC_SIZE_WIDTH_VALUES_BUTTON,
                                                       IDC_SIZE_WIDTH_VALUES, wxPoint(nValueX, 8), kValueWidth);
    // Used for the height's unit as well. Both value fields start at nValueX with the same width,
    // so the two units line up.
    const int nUnitX = m_pWidthValues->Button().GetRect().GetRight() + 1 + 8;
    m_pWidthUnit = new wxStaticText(this, wxID_ANY, unit, wxPoint(nUnitX, 14));
    new wxStaticText(this, wxID_ANY, Text(IDS_SIZE_HEIGHT_LABEL), wxPoint(10, 52));
    m_pHeightMode = std::make_unique<FormatDropCombo>(*this, IDC_SIZE_HEIGHT_MODE, IDC_SIZE_HEIGHT_MODE_BUTTON,
                                                      IDC_SIZE_HEIGHT_MODE_LIST, wxPoint(90, 46), 150);
    // Without values to offer the height is a plain number edit.
    m_pHeight = new CNumEdit(this, m_heightValues.empty() ? IDC_SIZE_HEIGHT : IDC_SIZE_HEIGHT_COMBO, true, false);
    m_pHeight->SetMaxLength(6);
    // In this case m_pHeightValues stays null for the life of the page, so each later use has to
    // test it.
    if (m_heightValues.empty())
        m_pHeight->SetSize(nValueX, 46, kValueWidth, -1);
    else
        m_pHeightValues = std::make_unique<FormatDropCombo>(*this, m_pHeight, IDC_SIZE_HEIGHT_VALUES_BUTTON,
                                                            IDC_SIZE_HEIGHT_VALUES, wxPoint(nValueX, 46), kValueWidth);
    m_pHeightUnit = new wxStaticText(this, wxID_ANY, unit, wxPoint(nUnitX, 52));
    m_pSpacingLabel = new wxStaticText(this, wxID_ANY, Text(IDS_SIZE_SPACING_LABEL), wxPoint(10, 90));
    m_pSpacing = new CNumEdit(this, IDC_SIZE_SPACING, false, false);
    m_pSpacing->SetSize(90, 84, 70, -1);
    m_pSpacing->SetMaxLength(6);
    m_pPictureMode = new wxCheckBox(this, IDC_SIZE_PICTURE_MODE, Text(IDS_SIZE_PICTURE_MODE), wxPoint(10, 124));
    m_pPictureOption = new wxCheckBox(this, IDC_SIZE_PICTURE_OPTION, Text(IDS_SIZE_PICTURE_OPTION), wxPoint(30, 148));
    // Beside the width a double arrow across, beside the height one down,
    // right of the units (measured from them, as the units are from the
    // buttons, so that a wider unit never runs into a mark).
    const int nMarksX = std::max(m_pWidthUnit->GetRect().GetRight(), m_pHeightUnit->GetRect().GetRight()) + 1 + 12;
    constexpr int kAcross = 27;
    m_pMarks = std::make_unique<FormatArrowMarks>(*this);
    // Each half starts where the other ends: with nMarksX 372 the left half covers 372 to 399 and
    // the right half goes on from 399. Downwards, 48 + 12 gives the 60 of the lower half.
    m_pMarks->Add(IDC_SIZE_WIDTH_MARK_LEFT, wxPoint(nMarksX, 20), kAcross, MarkEnd::Left);
    m_pMarks->Add(IDC_SIZE_WIDTH_MARK_RIGHT, wxPoint(nMarksX + kAcross, 20), kAcross, MarkEnd::Right);
    m_pMarks->Add(IDC_SIZE_HEIGHT_MARK_TOP, wxPoint(nMarksX + kAcross, 48), 12, MarkEnd::Top);
    m_pMarks->Add(IDC_SIZE_HEIGHT_MARK_BOTTOM, wxPoint(nMarksX + kAcross, 60), 12, MarkEnd::Bottom);
    // The lists last, so that a list that drops lies over the controls below.
    for (FormatDropCombo* pCombo : {m_pWidthMode.get(), m_pWidthValues.get(), m_pHeightMode.get(), m_pHeightValues.get()})
        if (pCombo != nullptr) pCombo->MakeList();
    // Added in the vector's order, because the selection handler uses the row as an index into the
    // same vector.
    for (const fmtdlg::SizeEntry& entry : m_widthValues) m_pWidthValues->Combo().AddString(Text(entry.text));
    m_pWidthValues->FitList();
    m_pWidthValues->OnSelect([this](int nIndex) {
        const int nEntry = m_widthValues[static_cast<size_t>(nIndex)].nWord;
        m_state.nShownWidth = fmtdlg::ToShown(fmtdlg::SizeValueOfEntry(m_sheet, true, nEntry, 0), m_state.bMetric);
        // ChangeValue sends no text event, so m_state keeps the measured length and does not read
        // it back from its displayed text.
        m_pWidth->ChangeValue(Text(fmtdlg::LengthText(m_state.nShownWidth)));
        // Chosen again, the same entry measures again.
        m_pWidthValues->Combo().SetCurSel(wxNOT_FOUND);
    });
    if (m_pHeightValues) {
        for (const fmtdlg::SizeEntry& entry : m_heightValues) m_pHeightValues->Combo().AddString(Text(entry.text));
        m_pHeightValues->FitList();
        m_pHeightValues->OnSelect([this](int nIndex) {
            const int nEntry = m_heightValues[static_cast<size_t>(nIndex)].nWord;
            // The height is measured against the width now on this page, which may not have been
            // written to the sheet yet. It is kept in the shown unit, hence the conversion back.
            const int nRoom = fmtdlg::ToLayout(m_state.nShownWidth, m_state.bMetric);
            m_state.nShownHeight =
                fmtdlg::ToShown(fmtdlg::SizeValueOfEntry(m_sheet, false, nEntry, nRoom), m_state.bMetric);
            m_pHeight->ChangeValue(Text(fmtdlg::LengthText(m_state.nShownHeight)));
            m_pHeightValues->Combo().SetCurSel(wxNOT_FOUND);
        });
    }
    for (const fmtdlg::SizeEntry& entry : m_widthModes) m_pWidthMode->Combo().AddString(Text(entry.text));
    for (const fmtdlg::SizeEntry& entry : m_heightModes) m_pHeightMode->Combo().AddString(Text(entry.text));
    m_pWidthMode->FitList();
    m_pHeightMode->FitList();
    m_pWidth->ChangeValue(Text(fmtdlg::LengthText(m_state.nShownWidth)));
    m_pHeight->ChangeValue(Text(fmtdlg::LengthText(m_state.nShownHeight)));
    // Filled before the handlers are bound, and by calls that send no events, so opening the page
    // does not alter m_state.
    m_pSpacing->ChangeValue(wxString::Format("%d", m_state.nSpacing));
    m_pPictureMode->SetValue(m_state.bPictureMode);
    m_pPictureOption->SetValue(m_state.bPictureOption);

    m_pWidthMode->OnSelect([this](int nIndex) {
        m_state.nWidthWord = m_widthModes[static_cast<size_t>(nIndex)].nWord;
        // A fixed width of nothing starts from the content's.
        if (m_state.nWidthWord == fmtdlg::kWidthFixed && m_state.nShownWidth == 0) {
            m_state.nShownWidth = fmtdlg::ToShown(m_sheet.View().MeasureContent(true, false, 0), m_state.bMetric);
            m_pWidth->ChangeValue(Text(fmtdlg::LengthText(m_state.nShownWidth)));
        }
        // The value field belongs to the fixed mode alone, so each change of mode has to decide
        // again what is visible.
        ShowState();
    });
    m_pHeightMode->OnSelect([this](int nIndex) {
        m_state.nHeightWord = m_heightModes[static_cast<size_t>(nIndex)].nWord;
        // As with the width, a fixed height of zero starts from the content, here measured within
        // the page's current width. A height that is not zero is kept.
        if (m_state.nHeightWord == fmtdlg::kHeightFixed && m_state.nShownHeight == 0) {
            const int nRoom = fmtdlg::ToLayout(m_state.nShownWidth, m_state.bMetric);
            m_state.nShownHeight = fmtdlg::ToShown(m_sheet.View().MeasureContent(false, false, nRoom), m_state.bMetric);
            m_pHeight->ChangeValue(Text(fmtdlg::LengthText(m_state.nShownHeight)));
        }
        ShowState();
    });
    // While a mode's list is down, the value and spacing controls it
    // covers are hidden.
    m_pWidthMode->OnOpenClose([this](bool) { ShowState(); });
    m_pHeightMode->OnOpenClose([this](bool) { ShowState(); });
    // This list affects just the downward wedge, which ShowState hides while the list is down.
    if (m_pHeightValues) m_pHeightValues->OnOpenClose([this](bool) { ShowState(); });
    // Parsed on every keystroke, so a height measured afterwards uses the width just typed and
    // CanAccept need not read the edit.
    m_pWidth->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { m_state.nShownWidth = fmtdlg::ReadLength(CString(m_pWidth->GetValue().utf8_str())); });
    m_pHeight->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { m_state.nShownHeight = fmtdlg::ReadLength(CString(m_pHeight->GetValue().utf8_str())); });
    // atoi gives 0 for an empty field. The limit of six characters keeps the number well inside
    // the range of int.
    m_pSpacing->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { m_state.nSpacing = std::atoi(m_pSpacing->GetValue().utf8_str()); });
    m_pPictureMode->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
        m_state.bPictureMode = m_pPictureMode->GetValue();
        // The option box is visible only while this box is checked.
        ShowState();
    });
    // Nothing else depends on the option, so no ShowState is needed. Its value stays in m_state
    // while the box is hidden and returns with it.
    m_pPictureOption->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { m_state.bPictureOption = m_pPictureOption->GetValue(); });
    ShowState();
}

// Defaulted in this file because the unique_ptr members need the complete drop-down and marks
// types, which are included above.
D_Size::~D_Size() = default;

// Derives everything from m_state and from which lists are open, and keeps nothing from the call
// before, so handlers may call it at any time once the constructor has made all controls.
void D_Size::ShowState() {
    m_pWidthMode->Combo().SetCurSel(IndexOf(m_widthModes, m_state.nWidthWord));
    m_pHeightMode->Combo().SetCurSel(IndexOf(m_heightModes, m_state.nHeightWord));
    // Set after the selection, so that the mode's text stands in the edit even when the word has
    // no entry in the list.
    m_pWidthMode->Combo().SetWindowText(Text(fmtdlg::SizeWordText(m_state.nWidthWord)));
    m_pHeightMode->Combo().SetWindowText(Text(fmtdlg::SizeWordText(m_state.nHeightWord)));
    // A mode list of one entry offers no choice.
    m_pWidthMode->Enable(true, m_widthModes.size() > 1);
    m_pHeightMode->Enable(true, m_heightModes.size() > 1);
    // A fixed width shows its field, but opening the mode list hides it until the list closes,
    // when OnOpenClose brings control back here.
    const bool bWidth = m_state.nWidthWord == fmtdlg::kWidthFixed && !m_pWidthMode->IsOpen();
    const bool bHeight = m_state.nHeightWord == fmtdlg::kHeightFixed && !m_pHeightMode->IsOpen();
    m_pWidthValues->Show(bWidth, !m_widthValues.empty());
    m_pWidthUnit->Show(bWidth);
    // The drop-down, where there is one, shows and hides its edit along with its button; a plain
    // edit is switched directly.
    if (m_pHeightValues)
        m_pHeightValues->Show(bHeight, !m_heightValues.empty());
    else
        m_pHeight->Show(bHeight);
    m_pHeightUnit->Show(bHeight);
    // The rows measured matter only for the content's size, and only where
    // every object can stretch.
    const bool bSpacing = m_sheet.bStretchable && !m_pWidthMode->IsOpen() && !m_pHeightMode->IsOpen() &&
                          (m_state.nWidthWord == fmtdlg::kWidthContent || m_state.nHeightWord == fmtdlg::kHeightContent);
    // For stretchable objects a fixed width with a content height shows the spacing, while two
    // fixed lengths hide it. An open mode list hides it in either case.
    m_pSpacing->Show(bSpacing);
    m_pSpacingLabel->Show(bSpacing);
    m_pPictureMode->Show(m_sheet.bAllPictures);
    // Needs both conditions, so a checked mode does not bring up the option for a selection that
    // is not all pictures.
    m_pPictureOption->Show(m_sheet.bAllPictures && m_state.bPictureMode);
    // The height's downward wedge goes while a height list is down.
    const bool bHeightListDown = m_pHeightMode->IsOpen() || (m_pHeightValues && m_pHeightValues->IsOpen());
    m_pMarks->ShowWedge(IDC_SIZE_HEIGHT_MARK_BOTTOM, !bHeightListDown);
}

// The handlers have kept m_state current, so nothing is read from the controls here. The page does
// not refuse a value: it writes and returns true.
bool D_Size::CanAccept() {
    fmtdlg::WriteSizePage(m_state, m_sheet);
    return true;
}
