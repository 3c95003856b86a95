/*
 * Advances a row scan in small steps from a timer, so that the Cancel button can respond between
 * steps. OnInitDialog starts the timer, Tick moves the shared ScanState on and updates the labels,
 * and End stops the timer and closes the dialog. The result stays in the ScanState, which is held
 * by reference and must outlive the dialog.
 */
#include "dialogs/format/RowScanDialog.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "WxModal.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"

namespace {

constexpr UINT kScanTemplate = 232;
constexpr int kScanTimerId = 304;
constexpr int kScanTickMs = 100;

wxString Text(UINT nId) { return wxString::FromUTF8(ZelGetString(nId)); }

}  // namespace

D_Scan::D_Scan(wxWindow* pParent, fmtdlg::ScanState& scan, bool bWidth, bool bMetric)
    : CZelDialog(pParent, kScanTemplate, Text(IDS_SCAN_TITLE)), m_scan(scan), m_bMetric(bMetric), m_timer(this, kScanTimerId) {
    auto* pSizer = new wxBoxSizer(wxVERTICAL);
    auto* pGrid = new wxFlexGridSizer(2, 8, 12);
    pGrid->Add(new wxStaticText(this, wxID_ANY, Text(IDS_SCAN_ROWS_LABEL)));
    m_pRows = new wxStaticText(this, IDC_SCAN_ROWS, "0", wxDefaultPosition, wxSize(80, -1));
    pGrid->Add(m_pRows);
    // One of the two labels says what is measured.
    auto* pWidthLabel = new wxStaticText(this, IDC_SCAN_WIDTH_LABEL, Text(IDS_SCAN_WIDTH_LABEL));
    auto* pHeightLabel = new wxStaticText(this, IDC_SCAN_HEIGHT_LABEL, Text(IDS_SCAN_HEIGHT_LABEL));
    // Both labels share one grid cell. The hidden one takes no room, and the two-column grid keeps
    // its order whichever is shown.
    auto* pLabels = new wxBoxSizer(wxVERTICAL);
    pLabels->Add(pWidthLabel);
    pLabels->Add(pHeightLabel);
    (bWidth ? pHeightLabel : pWidthLabel)->Hide();
    pGrid->Add(pLabels);
    m_pLargest = new wxStaticText(this, IDC_SCAN_LARGEST, wxString::FromUTF8(m_scan.LargestText(m_bMetric).GetString()),
                                  wxDefaultPosition, wxSize(80, -1));
    pGrid->Add(m_pLargest);
    pSizer->Add(pGrid, 0, wxALL, 12);
    pSizer->Add(new wxButton(this, wxID_CANCEL), 0, wxALIGN_CENTER | wxBOTTOM, 10);
    SetSizerAndFit(pSizer);
    CentreOnParent();
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Tick(); }, kScanTimerId);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { End(); }, wxID_CANCEL);
}

D_Scan::~D_Scan() { m_timer.Stop(); }

void D_Scan::OnInitDialog() {
    CZelDialog::OnInitDialog();
    // Started here and not in the constructor, so a dialog that is built but not yet shown
    // measures no rows.
    m_timer.Start(kScanTickMs);
}

void D_Scan::Tick() {
    // The flag stops a timer event that is dispatched while a scan step is still running from
    // entering the scan a second time. A tick that arrives after the scan is done changes nothing.
    if (m_bInTick || m_scan.IsDone()) return;
    m_bInTick = true;
    const int nBefore = m_scan.Largest();
    const bool bMore = m_scan.Tick();
    // The extent is formatted again only when it grew; the row count below changes independently
    // of it.
    if (m_scan.Largest() > nBefore) m_pLargest->SetLabel(wxString::FromUTF8(m_scan.LargestText(m_bMetric).GetString()));
    m_pRows->SetLabel(wxString::Format("%li", m_scan.RowCount()));
    Refresh();
    m_bInTick = false;
    // The labels are already up to date here, so the last step's rows are shown and counted before
    // the dialog closes.
    if (!bMore) End();
}

// Finishing and cancelling both come through here and give wxID_CANCEL, so the return code cannot
// tell them apart. EndModal is valid only in a modal loop; otherwise just the code is set.
void D_Scan::End() {
    m_timer.Stop();
    if (IsModal()) EndModal(wxID_CANCEL);
    else SetReturnCode(wxID_CANCEL);
}

void WxRowScanRunner::Run(fmtdlg::ScanState& scan, bool bWidth, bool bMetric) {
    D_Scan dialog(m_pParent, scan, bWidth, bMetric);
    // The return value is ignored because the caller finds the outcome in scan.
    m_runner.Run(dialog, "row-scan");
}
