// The Format sheet's data-format page: the pattern of the selection's format
// kind in four boxes (number and interval) or two (the other kinds: the
// value and the missing value). Every edit builds the pattern again and, while
// the first box has text, hands it to the sheet and marks the data format
// changed; an empty first box disables OK and keeps the page.
#include "dialogs/format/FormatSheet.h"

#include <wx/combobox.h>
#include <wx/stattext.h>

#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "dialogs/format/FormatPreviewBox.h"

namespace {

constexpr UINT kDataFormatHelpId = 306;
// The longest text a box takes.
constexpr int kBoxTextLimit = 57;
constexpr int kFourSectionFirstLabel = 11085;
constexpr int kTwoSectionFirstLabel = 11089;

wxString Text(UINT nId) { return wxString::FromUTF8(ZelGetString(nId)); }
wxString Wx(const CString& text) { return wxString::FromUTF8(text.GetString()); }

}  // namespace

D_DataFormatDlg::D_DataFormatDlg(CZelDialog& owner, fmtdlg::FormatSheetModel& sheet, FormatPreviewBox* pPreview)
    : D_DataFormatDlg(owner, sheet.DataType(), sheet.dataFormatText, sheet.bDataFormatChanged, pPreview) {}

D_DataFormatDlg::D_DataFormatDlg(CZelDialog& owner, int nKind, CString& rPattern, bool& rbChanged,
                                 FormatPreviewBox* pPreview)
    : D_Sub(owner, fmtdlg::kPageDataFormat, kDataFormatHelpId),
      m_pattern(rPattern),
      m_bChanged(rbChanged),
      m_state(nKind, rPattern),
      m_pPreview(pPreview) {
    const bool bFour = m_state.IsFourSectionKind();
    const UINT fourLabels[] = {IDS_DATAFMT_POSITIVE_LABEL, IDS_DATAFMT_NEGATIVE_LABEL, IDS_DATAFMT_ZERO_LABEL,
                               IDS_DATAFMT_MISSING_LABEL};
    const UINT twoLabels[] = {IDS_DATAFMT_VALUE_LABEL, IDS_DATAFMT_MISSING_LABEL};
    for (int nBox = 0; nBox < m_state.BoxCount(); ++nBox) {
        const int y = 8 + nBox * 36;
        const int nLabelId = (bFour ? kFourSectionFirstLabel : kTwoSectionFirstLabel) + nBox;
        m_labels[static_cast<size_t>(nBox)] =
            new wxStaticText(this, nLabelId, Text(bFour ? fourLabels[nBox] : twoLabels[nBox]), wxPoint(10, y + 6));
        auto* pBox = new wxComboBox(this, IDC_DATAFMT_FIRST_BOX + nBox, wxString(), wxPoint(150, y), wxSize(220, -1));
        for (const CString& pattern : m_state.BoxPatterns(nBox)) pBox->Append(Wx(pattern));
        pBox->SetMaxLength(kBoxTextLimit);
        pBox->ChangeValue(Wx(m_state.BoxText(nBox)));
        // A choice from the list and typing both count.
        pBox->Bind(wxEVT_COMBOBOX, [this, nBox, pBox](wxCommandEvent&) { BoxChanged(nBox, pBox->GetStringSelection()); });
        pBox->Bind(wxEVT_TEXT, [this, nBox, pBox](wxCommandEvent&) { BoxChanged(nBox, pBox->GetValue()); });
        m_boxes[static_cast<size_t>(nBox)] = pBox;
    }
    ShowState();
}

void D_DataFormatDlg::BoxChanged(int nBox, const wxString& text) {
    if (m_bShowing) return;
    m_state.SetBoxText(nBox, CString(text.utf8_str().data()));
    m_bChanged = true;
    if (m_state.IsOkEnabled()) {
        m_pattern = m_state.StoredPattern();
        // The sample value formatted as the boxes say now.
        ChangePreview(m_pPreview, [&](fmtdlg::FormatPreview& preview) { preview.SetPatternText(m_pattern); });
    }
    ShowState();
}

void D_DataFormatDlg::ShowState() {
    m_bShowing = true;
    if (wxWindow* pOk = Owner().FindWindow(wxID_OK); pOk != nullptr) pOk->Enable(m_state.IsOkEnabled());
    for (int nBox = 1; nBox < m_state.BoxCount(); ++nBox) {
        wxComboBox* pBox = m_boxes[static_cast<size_t>(nBox)];
        const bool bEnabled = m_state.IsBoxEnabled(nBox);
        if (!bEnabled && !pBox->GetValue().empty()) pBox->ChangeValue(wxString());
        pBox->Enable(bEnabled);
        m_labels[static_cast<size_t>(nBox)]->Enable(bEnabled);
    }
    m_bShowing = false;
}

bool D_DataFormatDlg::CanAccept() {
    wxWindow* pOk = Owner().FindWindow(wxID_OK);
    return pOk == nullptr || pOk->IsEnabled();
}
