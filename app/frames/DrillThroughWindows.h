// Drill-through from a report window: the target report opened in a window
// of its own with the drill filter that the source row's values make, a
// query-definition target sent to the web server, and a drill-through
// report's filter shown.
//
// User-interface thread only.
#pragma once

#include "CString.h"
#include "wintypes.h"

#include <vector>

class ChildFrame;
class DrillSourceColumns;
class IWxModalRunner;
class ReportWindows;
class wxWindow;

// The application lets the user edit drill-through targets (the drill-through
// option of the preferences, read at start-up).
bool CanEditDrillTargets();

// Opens the report at path in a new window, its query filtered by the drill
// values of the linked columns at row dwRow. Values the target's query
// cannot take close it again after the message that says so; null then, or
// when the file did not open (the document's open told the user).
ChildFrame* OpenDrillThroughReport(ReportWindows& windows, const CString& path, const DrillSourceColumns& linked,
                                   DWORD dwRow);

// The report window's own drill paths: the one to path that drills from
// the selected column, its linked columns taken from the selection's query.
ChildFrame* OpenSelectedDrillTarget(ChildFrame& source, const CString& path, DWORD dwRow);
// The query-definition target at path, drilled from the column at row
// dwRow, posted to the drill-through server; false when nothing was sent.
bool SendQueryDefinitionDrill(ChildFrame& source, const CString& path, DWORD dwRow, const CString& columnName);

// Drill Through to the Web: the query-definition targets among targets
// that the selected cell drills to, in the dialog that shows each one's
// address and sends the drill ("drill-web").
void RunWebDrillDialog(ChildFrame& window, wxWindow* pParent, IWxModalRunner& runner,
                       const std::vector<CString>& targets);

// The drill-through target editor over the window's report: its drillable
// query columns, each with the targets it drills to; columnName (empty:
// none) is selected first. IDOK when OK replaced the report's targets.
int CustomizeDrillTargetsOf(ChildFrame& window, wxWindow* pParent, IWxModalRunner& runner, const CString& columnName);

// The drill filter of a drill-through report: the conditions it kept and
// the values it dropped, in the prompt layer's drill filter dialogs, the
// box of a filter that dropped values showing the report's warning option;
// the option as the box leaves it.
BOOL ShowDrillFilterWindow(wxWindow* pParent, IWxModalRunner& runner, const std::vector<CString>& applied,
                           const std::vector<CString>& dropped, BOOL bWarnOption);
