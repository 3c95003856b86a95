// The report view's query editing commands: which query the selection
// means (the rule most of the view's query, sort, filter, prompt and
// drill-through commands start from), the query dialog on it at a chosen
// page, the Queries menu that lists the report's queries, the report
// queries dialog, the query of a frame that is being inserted as a
// subreport, and whether the data definition command may run.
//
// Windowless: the dialogs come in through IViewQueryHost. User-interface
// thread only.
#pragma once

#include "CString.h"
#include "wintypes.h"

#include "query/mediators/ReportQueryMediator.h"

#include <vector>

class AtFrame;
class AtRepObj;
class IViewQueryHost;
class ViewCommandTarget;

namespace viewcmd {

// Command numbers.
constexpr UINT kQueryEdit = 39961;
constexpr UINT kQueryEditItem = 39975;
constexpr UINT kQuerySortPage = 39962;
constexpr UINT kQueryFilterPage = 39964;
constexpr UINT kQueryFilterPageAlt = 39965;
constexpr UINT kQueryAccessPage = 39966;
constexpr UINT kQueryProfilePage = 39967;
constexpr UINT kQueryMenuFirst = 40700;
constexpr UINT kQueryMenuLast = 40709;
constexpr UINT kChooseQuery = 40710;
constexpr UINT kQueryDataPage = 41042;
constexpr UINT kDataDefinition = 41010;
constexpr UINT kInsertSubreport = 40618;

// The query mediator the selection means: that of the first selected
// object, or of the report when nothing is selected (the nearest object up
// whose own mediator is bound); null when none. chain gets the queries
// from the outermost (normally the report's) to the object's own.
ReportQueryMediator* GetSelectedQueries(const ViewCommandTarget& target, QueryNameList& chain);
// The same without the chain; the query most view commands work on.
ReportQueryMediator* GetSelectedQueryFrame(const ViewCommandTarget& target);
// The report's queries breadth-first from the report (the report first).
QueryNameList CollectQueryUsers(const ViewCommandTarget& target);

// One item of the Queries menu.
struct QueryMenuItem {
    UINT nCommand = 0;
    CString text;  // "&1 Name" ... "1&0 Name"
};
// The Queries menu: with a selection the selected object's queries from its
// own to the report's; else every query of the report, the report first.
// At most ten.
std::vector<QueryMenuItem> BuildQueryMenu(const ViewCommandTarget& target);
// Whether the Edit menu's query item becomes the Queries menu (two or more
// queries in the report).
bool HasQueriesMenu(const ViewCommandTarget& target);

bool IsQueryEditCommand(UINT nCommand);
bool IsQueryEditCommandEnabled(UINT nCommand, const ViewCommandTarget& target);
// menuText: for 40700-40709, the text of the item chosen.
void RunQueryEditCommand(UINT nCommand, const ViewCommandTarget& target, IViewQueryHost& host,
                         const CString& menuText = CString());
// The query dialog's page a page command opens on the report.
int QueryStartPage(UINT nCommand, const ViewCommandTarget& target);

// The query dialog on a frame's own query (a new list query when it has
// none); after OK the document stops being a snapshot and the frame's name
// takes the query suffix. TRUE exactly when the dialog ended with OK.
BOOL DefineFrameQuery(const ViewCommandTarget& target, IViewQueryHost& host, AtFrame* pFrame);
// The query step of inserting a subreport: one frame selected that shows
// no column yet.
BOOL InsertSubreportQuery(const ViewCommandTarget& target, IViewQueryHost& host);
// Enabling of the data definition command.
bool IsDataDefinitionEnabled(const ViewCommandTarget& target);

// The column mediators the selected objects refer to, in selection order,
// each column once.
void CollectSelectedColumns(const ViewCommandTarget& target, QMedList& columns);

}  // namespace viewcmd
