#include "ChartLibrary.h"
#include "ChartFailures.h"

#include "platform/charting/ChartEngine.h"

#include <atomic>

namespace {

// The engine keeps whether it runs; this is only whether the last start
// failed.
std::atomic<bool> g_failed{false};

}  // namespace

BOOL InitChartLibrary() {
    if (IsChartEngineStarted()) return TRUE;
    if (InitTDGLIB() != 0) {
        g_failed = true;
        ReportChartFailure("Failed to initialize TDG SDK library");
        return FALSE;
    }
    g_failed = false;
    return TRUE;
}

BOOL IsChartLibraryLoaded() { return IsChartEngineStarted() ? TRUE : FALSE; }

BOOL HasChartLibraryFailed() { return g_failed ? TRUE : FALSE; }

void EndChartLibrary() {
    if (IsChartEngineStarted()) FiniTDGLIB();
}
