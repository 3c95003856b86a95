// The report window's query command (Edit > Query...): the query dialog on
// the report's list query; after OK the report follows the edit (objects of
// columns taken out go, new columns get column frames, a working copy the
// dialog made takes the query's place) and the view runs the query again.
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

// The query dialog on the window's report query, its Data page offering
// the items of the catalog's folder list (null: none); after OK the report
// follows the edit as for the command. IDOK when OK changed the query,
// else IDCANCEL. startPage: the page the dialog opens at.
int RunReportQueryDialog(ChildFrame& window, wxWindow* pParent, IWxModalRunner& runner, AtCatList* pCatalogRoot,
                         querydlg::QueryPage startPage = querydlg::QueryPage::Data);
// The folder list of the session's open catalog, with the permissions of
// the active user class; null without one.
AtCatList* SessionCatalogRoot(CatalogSession* pSession);
