// The report view's report property page commands: the report's property
// dialog at one of its pages (type, page setup, view, macro, image), and the
// property sheet of the report's data frame at a page. The dialogs do the
// work, their own undo steps included; the commands choose the dialog, the
// object, the page and the usage feature.
//
// Windowless: the dialogs come in through IViewQueryHost. User-interface
// thread only.
#pragma once

#include "wintypes.h"

class IViewQueryHost;
class ViewCommandTarget;

namespace viewcmd {

constexpr UINT kReportType = 40605;
constexpr UINT kPageSetup = 40606;
constexpr UINT kFilePageSetup = 57605;
constexpr UINT kReportMacro = 40607;
constexpr UINT kReportImage = 40608;
constexpr UINT kReportViewPage = 40016;
constexpr UINT kListHeadersFooters = 40609;
constexpr UINT kListPageBreaks = 40610;
constexpr UINT kFormProperties = 40611;
constexpr UINT kTextProperties = 40612;

// The pages of the report's property dialog.
constexpr UINT kReportPageType = 10027;
constexpr UINT kReportPageSize = 10028;
constexpr UINT kReportPageZoom = 10029;
constexpr UINT kReportPageMacro = 10030;
constexpr UINT kReportPageImage = 10031;

bool IsReportPageCommand(UINT nCommand);
// The report commands are always enabled; a data frame's sheet only while
// the report's data frame is of the sheet's kind.
bool IsReportPageCommandEnabled(UINT nCommand, const ViewCommandTarget& target);
void RunReportPageCommand(UINT nCommand, const ViewCommandTarget& target, IViewQueryHost& host);

}  // namespace viewcmd
