// The row-scan dialog on the toolkit (D_Scan): while the size page measures
// a text frame over the rows of its query, it shows the rows measured and
// the largest extent so far; a timer runs one tick of the scan (up to 50
// rows) every 100 ms, and the dialog ends with Cancel when the scan is over
// or the user cancels it; the largest extent found so far counts either
// way. Run by the name "row-scan".
#pragma once

#include "controls/ZelDialog.h"
#include "dialogs/format/model/RowScan.h"

#include <wx/timer.h>

class IWxModalRunner;
class wxStaticText;

enum RowScanControlId {
    IDC_SCAN_ROWS = 10119,
    IDC_SCAN_LARGEST = 10120,
    IDC_SCAN_HEIGHT_LABEL = 10121,
    IDC_SCAN_WIDTH_LABEL = 10122,
};

class D_Scan : public CZelDialog {
public:
    D_Scan(wxWindow* pParent, fmtdlg::ScanState& scan, bool bWidth, bool bMetric);
    ~D_Scan() override;
    // One timer tick (a tick that comes while one runs is dropped).
    void Tick();
    bool IsTimerRunning() const { return m_timer.IsRunning(); }

protected:
    void OnInitDialog() override;

private:
    void End();

    fmtdlg::ScanState& m_scan;
    bool m_bMetric;
    bool m_bInTick = false;
    wxTimer m_timer;
    wxStaticText* m_pRows = nullptr;
    wxStaticText* m_pLargest = nullptr;
};

// The windows' scan runner: the dialog, modal over the parent.
class WxRowScanRunner : public fmtdlg::IRowScanRunner {
public:
    WxRowScanRunner(wxWindow* pParent, IWxModalRunner& runner) : m_pParent(pParent), m_runner(runner) {}
    void Run(fmtdlg::ScanState& scan, bool bWidth, bool bMetric) override;

private:
    wxWindow* m_pParent;
    IWxModalRunner& m_runner;
};
