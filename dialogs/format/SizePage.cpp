#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/stattext.h>

#include <cstdlib>

#include "PrefAccessors.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "controls/Edits.h"
#include "dialogs/format/ObjectSheetPages.h"
#include "dialogs/format/model/ObjectSheetModel.h"

namespace {

constexpr UINT kSizeHelpId = 231;

wxString Text(UINT nId) { return wxString::FromUTF8(ZelGetString(nId)); }
wxString Text(const CString& text) { return wxString::FromUTF8(text.GetString()); }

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
    m_pWidthMode = new wxChoice(this, IDC_SIZE_WIDTH_MODE, wxPoint(90, 8), wxSize(150, -1));
    m_pWidth = new CNumEdit(this, IDC_SIZE_WIDTH, true, false);
    m_pWidth->SetSize(250, 8, 70, -1);
    m_pWidth->SetMaxLength(6);
    m_pWidthUnit = new wxStaticText(this, wxID_ANY, unit, wxPoint(326, 14));
    new wxStaticText(this, wxID_ANY, Text(IDS_SIZE_HEIGHT_LABEL), wxPoint(10, 52));
    m_pHeightMode = new wxChoice(this, IDC_SIZE_HEIGHT_MODE, wxPoint(90, 46), wxSize(150, -1));
    m_pHeight = new CNumEdit(this, IDC_SIZE_HEIGHT, true, false);
    m_pHeight->SetSize(250, 46, 70, -1);
    m_pHeight->SetMaxLength(6);
    m_pHeightUnit = new wxStaticText(this, wxID_ANY, unit, wxPoint(326, 52));
    // The value lists: a length taken from the selection or the content.
    m_pWidthValues = new wxChoice(this, IDC_SIZE_WIDTH_VALUES, wxPoint(350, 8), wxSize(100, -1));
    m_pHeightValues = new wxChoice(this, IDC_SIZE_HEIGHT_VALUES, wxPoint(350, 46), wxSize(100, -1));
    for (const fmtdlg::SizeEntry& entry : m_widthValues) m_pWidthValues->Append(Text(entry.text));
    for (const fmtdlg::SizeEntry& entry : m_heightValues) m_pHeightValues->Append(Text(entry.text));
    m_pWidthValues->Bind(wxEVT_CHOICE, [this](wxCommandEvent& event) {
        const int nEntry = m_widthValues[static_cast<size_t>(event.GetSelection())].nWord;
        m_state.nShownWidth = fmtdlg::ToShown(fmtdlg::SizeValueOfEntry(m_sheet, true, nEntry, 0), m_state.bMetric);
        m_pWidth->ChangeValue(Text(fmtdlg::LengthText(m_state.nShownWidth)));
        m_pWidthValues->SetSelection(wxNOT_FOUND);
    });
    m_pHeightValues->Bind(wxEVT_CHOICE, [this](wxCommandEvent& event) {
        const int nEntry = m_heightValues[static_cast<size_t>(event.GetSelection())].nWord;
        const int nRoom = fmtdlg::ToLayout(m_state.nShownWidth, m_state.bMetric);
        m_state.nShownHeight = fmtdlg::ToShown(fmtdlg::SizeValueOfEntry(m_sheet, false, nEntry, nRoom), m_state.bMetric);
        m_pHeight->ChangeValue(Text(fmtdlg::LengthText(m_state.nShownHeight)));
        m_pHeightValues->SetSelection(wxNOT_FOUND);
    });
    m_pSpacingLabel = new wxStaticText(this, wxID_ANY, Text(IDS_SIZE_SPACING_LABEL), wxPoint(10, 90));
    m_pSpacing = new CNumEdit(this, IDC_SIZE_SPACING, false, false);
    m_pSpacing->SetSize(90, 84, 70, -1);
    m_pSpacing->SetMaxLength(6);
    m_pPictureMode = new wxCheckBox(this, IDC_SIZE_PICTURE_MODE, Text(IDS_SIZE_PICTURE_MODE), wxPoint(10, 124));
    m_pPictureOption = new wxCheckBox(this, IDC_SIZE_PICTURE_OPTION, Text(IDS_SIZE_PICTURE_OPTION), wxPoint(30, 148));
    for (const fmtdlg::SizeEntry& entry : m_widthModes) m_pWidthMode->Append(Text(entry.text));
    for (const fmtdlg::SizeEntry& entry : m_heightModes) m_pHeightMode->Append(Text(entry.text));
    m_pWidthMode->Enable(m_widthModes.size() > 1);
    m_pHeightMode->Enable(m_heightModes.size() > 1);
    m_pWidth->ChangeValue(Text(fmtdlg::LengthText(m_state.nShownWidth)));
    m_pHeight->ChangeValue(Text(fmtdlg::LengthText(m_state.nShownHeight)));
    m_pSpacing->ChangeValue(wxString::Format("%d", m_state.nSpacing));
    m_pPictureMode->SetValue(m_state.bPictureMode);
    m_pPictureOption->SetValue(m_state.bPictureOption);

    m_pWidthMode->Bind(wxEVT_CHOICE, [this](wxCommandEvent& event) {
        m_state.nWidthWord = m_widthModes[static_cast<size_t>(event.GetSelection())].nWord;
        // A fixed width of nothing starts from the content's.
        if (m_state.nWidthWord == fmtdlg::kWidthFixed && m_state.nShownWidth == 0) {
            m_state.nShownWidth = fmtdlg::ToShown(m_sheet.View().MeasureContent(true, false, 0), m_state.bMetric);
            m_pWidth->ChangeValue(Text(fmtdlg::LengthText(m_state.nShownWidth)));
        }
        ShowState();
    });
    m_pHeightMode->Bind(wxEVT_CHOICE, [this](wxCommandEvent& event) {
        m_state.nHeightWord = m_heightModes[static_cast<size_t>(event.GetSelection())].nWord;
        if (m_state.nHeightWord == fmtdlg::kHeightFixed && m_state.nShownHeight == 0) {
            const int nRoom = fmtdlg::ToLayout(m_state.nShownWidth, m_state.bMetric);
            m_state.nShownHeight = fmtdlg::ToShown(m_sheet.View().MeasureContent(false, false, nRoom), m_state.bMetric);
            m_pHeight->ChangeValue(Text(fmtdlg::LengthText(m_state.nShownHeight)));
        }
        ShowState();
    });
    m_pWidth->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { m_state.nShownWidth = fmtdlg::ReadLength(CString(m_pWidth->GetValue().utf8_str())); });
    m_pHeight->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { m_state.nShownHeight = fmtdlg::ReadLength(CString(m_pHeight->GetValue().utf8_str())); });
    m_pSpacing->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { m_state.nSpacing = std::atoi(m_pSpacing->GetValue().utf8_str()); });
    m_pPictureMode->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
        m_state.bPictureMode = m_pPictureMode->GetValue();
        ShowState();
    });
    m_pPictureOption->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { m_state.bPictureOption = m_pPictureOption->GetValue(); });
    ShowState();
}

void D_Size::ShowState() {
    m_pWidthMode->SetSelection(IndexOf(m_widthModes, m_state.nWidthWord));
    m_pHeightMode->SetSelection(IndexOf(m_heightModes, m_state.nHeightWord));
    const bool bWidth = m_state.nWidthWord == fmtdlg::kWidthFixed;
    const bool bHeight = m_state.nHeightWord == fmtdlg::kHeightFixed;
    m_pWidth->Show(bWidth);
    m_pWidthUnit->Show(bWidth);
    m_pHeight->Show(bHeight);
    m_pHeightUnit->Show(bHeight);
    m_pWidthValues->Show(bWidth && !m_widthValues.empty());
    m_pHeightValues->Show(bHeight && !m_heightValues.empty());
    // The rows measured matter only for the content's size, and only where
    // every object can stretch.
    const bool bSpacing = m_sheet.bStretchable &&
                          (m_state.nWidthWord == fmtdlg::kWidthContent || m_state.nHeightWord == fmtdlg::kHeightContent);
    m_pSpacing->Show(bSpacing);
    m_pSpacingLabel->Show(bSpacing);
    m_pPictureMode->Show(m_sheet.bAllPictures);
    m_pPictureOption->Show(m_sheet.bAllPictures && m_state.bPictureMode);
}

bool D_Size::CanAccept() {
    fmtdlg::WriteSizePage(m_state, m_sheet);
    return true;
}
