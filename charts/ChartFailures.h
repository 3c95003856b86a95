// Failures of the chart wrappers. A chart is formatted and drawn while a
// page is painted, printed or published, so a failure never shows a box:
// it is written to standard error once per text (the first time it
// happens in the process) and kept for the caller, which may show it later
// outside drawing and falls back to its placeholder picture.
#pragma once

#include <string>
#include <vector>

void ReportChartFailure(const std::string& text);
// The failures of the calling thread since the last call, oldest first.
std::vector<std::string> TakeChartFailures();
