// The charting engine's start for the process: graph frames start it when
// the first graph is created, read or stored, and try again at the next one
// while it has not started. A failed start never shows a box (graphs are
// read and formatted while pages are painted, printed or published): the
// failure goes to the chart failure log (ChartFailures.h), and the graphs
// draw their placeholder picture while the engine is not loaded.
#pragma once

#include "wintypes.h"

// Starts the engine; TRUE when it runs (started now or before).
BOOL InitChartLibrary();
// The engine was started and not ended.
BOOL IsChartLibraryLoaded();
// The last start failed.
BOOL HasChartLibraryFailed();
// Ends the engine (shut-down).
void EndChartLibrary();
