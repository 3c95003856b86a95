// The report view's zoom commands on the report: fit the page's width, fit
// the whole page, actual size, and zoom in and out by 25 percent (kept
// within 20 to 200). Each records an undo step first; a report whose layout
// may not be edited records the step but is not marked modified by it.
// With Ctrl down a command opens the report dialog on its zoom page
// instead.
//
// User-interface thread only.
#pragma once

#include "wintypes.h"

class IReportViewDocument;
class IReportViewUndo;
class ReportView;

constexpr UINT kCommandZoomFitWidth = 41069;
constexpr UINT kCommandZoomFitPage = 41082;
constexpr UINT kCommandZoomActualSize = 41070;
constexpr UINT kCommandZoomIn = 41031;
constexpr UINT kCommandZoomOut = 41064;
constexpr int kZoomStep = 25;

bool IsZoomCommand(UINT nCommand);
// Zoom in below 176 percent, out above 44; the others always.
bool IsZoomCommandEnabled(const ReportView& view, UINT nCommand);
void RunZoomCommand(ReportView& view, IReportViewDocument& document, IReportViewUndo* pUndo, UINT nCommand, bool bCtrl);
