// The report window's query command (Edit > Query...): the query dialog on
// the report's own query, whatever its kind (QueryDialogDriver.h); after OK
// the report follows the edit and the view runs the query again.
#pragma once

#include "dialogs/query/QueryDialog.h"

class AtCatList;
class CatalogSession;
class ChildFrame;
class IWxModalRunner;
class wxWindow;

// The menu id of the query command 39961 (below the toolkit's limit).
constexpr int ID_QUERY_EDIT = 19961;

bool IsQueryCommand(int nCommand);
bool IsQueryCommandEnabled(ChildFrame* pActive);
void RunQueryCommand(ChildFrame* pActive, wxWindow* pParent, IWxModalRunner& runner);

// The query dialog on the window's report query, its pages offering the
// items of the catalog's folder list (null: none); after OK the report
// follows the edit as for the command. IDOK when the dialog ended with OK,
// else IDCANCEL. nStartPage: the page the dialog opens at (-1: the page
// the dialog showed last).
int RunReportQueryDialog(ChildFrame& window, wxWindow* pParent, IWxModalRunner& runner, AtCatList* pCatalogRoot,
                         int nStartPage = -1);
// The folder list of the session's open catalog, with the permissions of
// the active user class; null without one.
AtCatList* SessionCatalogRoot(CatalogSession* pSession);
