// The idle pass of the user-interface thread: hands a pending macro run to
// the main frame, notices a charting engine that went away, refreshes the
// tool tip under the pointer when Ctrl changes, and refreshes the status
// bar's panes.
#pragma once

class CZelApp;

class IIdleHost {
public:
    virtual ~IIdleHost() = default;
    virtual bool IsChartEngineLoaded() = 0;
    // The charting engine is gone: tell the user, redraw the active report.
    virtual void ReportChartEngineLost() = 0;
    virtual bool IsCtrlDown() = 0;
    virtual bool IsPointerOverToolBar() = 0;
    virtual void SendCtrlKey(bool bDown) = 0;
    virtual bool HasActiveReport() = 0;
    virtual void UpdateActiveReportStatus() = 0;
    // No active report: the query-state icon and the row count go empty.
    virtual void ClearStatusQueryPanes() = 0;
};

struct AppIdleState {
    bool bChartLibraryInitialised = false;
    bool bChartLibraryUnavailable = false;
    bool bCtrlDown = false;
};

void RunIdlePass(CZelApp& app, AppIdleState& state, IIdleHost& host);
