#include "QueryCommand.h"

#include <memory>

#include "ChildFrame.h"
#include "ColumnMap.h"
#include "ReportPageView.h"
#include "ZelMessageBox.h"
#include "ZelTextIds.h"
#include "AtQCol.h"
#include "app/CatalogSession.h"
#include "app/ReportDocument.h"
#include "app/ZelApp.h"
#include "catalog/catfile/CatFile.h"
#include "catalog/model/AtFolder.h"
#include "dialogs/query/QueryDialog.h"
#include "layout/model/AtFrame.h"
#include "layout/model/AtRepObj.h"
#include "query/mediators/ReportQueryMediator.h"
#include "view/ReportView.h"

namespace {

AtPowerQuery* EditableQuery(const CZelDoc& document) {
    auto* pQuery = dynamic_cast<AtPowerQuery*>(document.GetQuery());
    return pQuery != nullptr && !pQuery->IsXtabQuery() ? pQuery : nullptr;
}

void FillList(CObList& list, const std::vector<AtQCol*>& columns) {
    for (AtQCol* pColumn : columns) list.AddTail(pColumn);
}

// The report after the edit was written into its query: the objects of the
// columns taken out go before those columns are deleted, the new columns
// get column frames in the report's insert target.
void FollowQueryEdit(AtRepObj& report) {
    CObList removed;
    FillList(removed, DiscardedQueryColumns::Instance().GetColumns());
    if (!removed.IsEmpty()) report.RemoveQueryColumns(removed);
    CObList added;
    FillList(added, AddedQueryColumns::Instance().GetColumns());
    if (!added.IsEmpty()) report.AddColumnFrames(added, report.GetInsertTarget(), CString(), nullptr, FALSE);
}

// The working copy takes the query's place: the report's bindings move to
// it (columns paired by what they show; objects of columns it lacks go, its
// new columns get frames), and the report frame's own query is deleted.
bool TakeWorkingCopy(CZelDoc& document, AtRepObj& report, querydlg::QueryEditModel& model, AtPowerQuery& query) {
    ReportQueryMediator* pOwn = document.GetQueryFrame();
    if (pOwn == nullptr || !pOwn->IsBoundTo(&query)) return false;
    std::unique_ptr<AtQuery> pCopy = model.TakeWorkingCopy();
    ReportQueryMediator newMediator;
    newMediator.SetQuery(pCopy.get());
    ReportQueryMediator oldMediator;
    oldMediator.SetQuery(&query);
    ReportColumnRemap pairs;
    if (!report.MoveToQuery(newMediator, oldMediator, pairs)) return false;
    AtQuery* pNew = pCopy.release();
    pNew->Invalidate(TRUE);
    // The copy is a query of this report from now on.
    document.BindReportQueries();
    // The report frame's mediator holds the copy now; the query it owned
    // goes with nothing left on it.
    if (pOwn->OwnsQuery()) {
        query.ResetExecutionState();
        delete &query;
    }
    return true;
}

}  // namespace

bool IsQueryCommand(int nCommand) { return nCommand == ID_QUERY_EDIT; }

bool IsQueryCommandEnabled(ChildFrame* pActive) {
    return pActive != nullptr && pActive->Document().GetReport() != nullptr &&
           CZelDoc::IsLayoutEditAllowed();
}

void RunQueryCommand(ChildFrame* pActive, wxWindow* pParent, IWxModalRunner& runner) {
    if (!IsQueryCommandEnabled(pActive)) return;
    CZelApp* pApp = GetZelApplication();
    RunReportQueryDialog(*pActive, pParent, runner, SessionCatalogRoot(pApp != nullptr ? &pApp->Session() : nullptr));
}

AtCatList* SessionCatalogRoot(CatalogSession* pSession) {
    if (pSession == nullptr || !pSession->IsCatalogOpen()) return nullptr;
    AtCatList* pRoot = pSession->Catalog().GetCatList(CATFILE_LOAD_IF_MISSING);
    // The trees show what the active user class may see: its permissions
    // go on the folder list as it stands now (a list read after the class
    // was chosen carries none yet).
    if (pRoot != nullptr) pSession->Catalog().RefreshPermissionCache();
    return pRoot;
}

int RunReportQueryDialog(ChildFrame& window, wxWindow* pParent, IWxModalRunner& runner, AtCatList* pCatalogRoot,
                         querydlg::QueryPage startPage) {
    CZelDoc& document = window.Document();
    AtRepObj* pReport = document.GetReport();
    AtPowerQuery* pQuery = EditableQuery(document);
    if (pReport == nullptr || pQuery == nullptr) {
        ZelMessageBoxById(IDS_QUERY_DIALOG_NO_LIST_QUERY, MB_ICONINFORMATION);
        return IDCANCEL;
    }
    bool bChanged = false;
    querydlg::EditListQuery(
        pParent, runner, *pQuery, startPage,
        [&](querydlg::QueryEditModel& model, querydlg::QueryEditModel::Applied applied) {
            if (applied == querydlg::QueryEditModel::Applied::IntoWorkingCopy) {
                bChanged = TakeWorkingCopy(document, *pReport, model, *pQuery);
                return;
            }
            FollowQueryEdit(*pReport);
            pQuery->Invalidate(TRUE);
            bChanged = true;
        },
        pCatalogRoot);
    if (!bChanged) return IDCANCEL;
    document.SetModifiedFlag(TRUE);
    window.View().UpdateView(kHintRebuild);
    window.View().Refresh();
    return IDOK;
}
