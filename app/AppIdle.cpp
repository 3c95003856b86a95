#include "AppIdle.h"

#include "ZelApp.h"

void RunIdlePass(CZelApp& app, AppIdleState& state, IIdleHost& host) {
    if (app.HasPendingAction()) {
        app.ClearPendingAction();
        app.Windows().PostPendingMacro();
    }
    if (state.bChartLibraryInitialised && !host.IsChartEngineLoaded()) {
        state.bChartLibraryInitialised = false;
        state.bChartLibraryUnavailable = true;
        host.ReportChartEngineLost();
    }
    const bool bCtrlDown = host.IsCtrlDown();
    if (bCtrlDown != state.bCtrlDown) {
        state.bCtrlDown = bCtrlDown;
        if (host.IsPointerOverToolBar()) host.SendCtrlKey(bCtrlDown);
    }
    if (host.HasActiveReport())
        host.UpdateActiveReportStatus();
    else
        host.ClearStatusQueryPanes();
}
