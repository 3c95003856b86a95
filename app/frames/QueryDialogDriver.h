// The one road by which a query of a report is edited in the query dialog:
// the report's own query, a subreport's or a frame's. The driver builds the
// edited query's meta-query, runs the query dialog's sheet on it (or, for a
// crosstab when asked, the advanced crosstab options alone) and, when OK
// changed something, writes the meta-query back into the query (a working
// copy the dialog made takes the query's place, a list turned into a
// crosstab or a crosstab back into a list changes the query's kind) and
// brings the report up to date (QueryLayoutUpdate.h) as one undo step
// of the window. Cancel leaves the query and the report as they were.
//
//   QueryDialogDriver driver(runner, catalogRoot);
//   QueryEditRequest request;
//   request.path = chain;               // outermost first, the edited query last
//   request.pFrame = pDataFrame;         // the frame new columns go into (null: found)
//   if (driver.EditQuery(window, request, pParent) == IDOK) ...
//
// With bLayout false the new columns get no frames: the caller places
// them itself (GetAddedColumns, read right after EditQuery returned).
//
// User-interface thread only.
#pragma once

#include <vector>

#include "query/mediators/ReportQueryMediator.h"

class AtCatList;
class AtFrame;
class AtQCol;
class AtQuery;
class AtRepObj;
class MetaQuery;
class ChildFrame;
class IWxModalRunner;
class wxWindow;

struct QueryEditRequest {
    QueryNameList path;       // the queries from the report down; the last is edited
    int nStartPage = -1;      // the sheet's page; -1 the page the sheet showed last
    AtFrame* pFrame = nullptr;
    bool bLayout = true;      // new columns get column frames
    bool bAdvanced = false;   // a crosstab opens on the advanced options alone
    // A frame being placed: the placement records the one undo step.
    bool bRecordUndo = true;
};

class QueryDialogDriver {
public:
    QueryDialogDriver(IWxModalRunner& runner, AtCatList* pCatalogRoot) : m_runner(runner), m_pCatalogRoot(pCatalogRoot) {}

    // IDOK when the dialog ended with OK, IDCANCEL otherwise (also when the
    // path names no query).
    int EditQuery(ChildFrame& window, const QueryEditRequest& request, wxWindow* pParent);
    // The columns the last edit added, when it gave them no frames.
    const std::vector<AtQCol*>& GetAddedColumns() const { return m_added; }
    // The frame that received (or would receive) new columns.
    AtFrame* GetTargetFrame() const { return m_pTarget; }

private:
    void Apply(ChildFrame& window, AtRepObj& report, AtQuery* pQuery, AtQuery* pCopy, MetaQuery& metaQuery,
               bool bLayout, bool bRecordUndo);

    IWxModalRunner& m_runner;
    AtCatList* m_pCatalogRoot;
    AtFrame* m_pTarget = nullptr;
    std::vector<AtQCol*> m_added;
};
