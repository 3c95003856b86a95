// The report window's Report Properties command (Edit > Report Properties,
// and Edit > Object Properties on the report frame itself): the dialog of
// dialogs/report over the window's report, its document and its view. OK
// writes the settings after one undo step of the window.
#pragma once

#include "wintypes.h"

class ChildFrame;
class IWxModalRunner;
class wxWindow;

// The menu id of the report properties command (below the toolkit's limit).
constexpr int ID_REPORT_PROPERTIES = 19980;

bool IsReportPropertiesCommand(int nCommand);
bool IsReportPropertiesCommandEnabled(ChildFrame* pActive);
// page: the page to open (0: the page shown last).
void RunReportPropertiesCommand(ChildFrame* pActive, wxWindow* pParent, IWxModalRunner& runner, UINT page = 0);
