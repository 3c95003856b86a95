#include "QueryDialogDriver.h"

#include "dialogs/format/SummaryDialogs.h"

#include <memory>

#include <wx/wupdlock.h>

#include "AtExpr.h"
#include "AtQCol.h"
#include "AtQuery.h"
#include "AtQueryBuilder.h"
#include "AtTypeInQuery.h"
#include "ChildFrame.h"
#include "ColumnMap.h"
#include "CrosstabMetaQuery.h"
#include "ListMetaQuery.h"
#include "MetaQueryBuilder.h"
#include "ReportPageView.h"
#include "SQLMetaQuery.h"
#include "WxModal.h"
#include "ZelMessageBox.h"
#include "ZelTextIds.h"
#include "app/frames/AppDialogs.h"
#include "app/frames/QueryLayoutUpdate.h"
#include "app/CatalogSession.h"
#include "app/ReportDocument.h"
#include "app/ZelApp.h"
#include "catalog/catfile/CatFile.h"
#include "dialogs/query/CrosstabDialogs.h"
#include "dialogs/query/QueryDialog.h"
#include "layout/model/AtFrame.h"
#include "layout/model/AtRepFr.h"
#include "layout/model/AtRepObj.h"
#include "query/xtab/AtXtabQuery.h"
#include "services/monitor/UsageMonitor.h"
#include "view/ReportView.h"

namespace {

// The usage feature of a query edit.
constexpr int kFeatureQueryEdit = 24;

// The frame new columns go into: the caller's, the innermost query-bearing
// object of the path when it is a frame, the report's data frame, the
// frame of the first selected object, the report's insert target.
AtFrame* ChooseTargetFrame(AtRepObj& report, const QueryEditRequest& request) {
    if (request.pFrame != nullptr) return request.pFrame;
    if (request.path.size() > 1)
        if (auto* pReport = dynamic_cast<AtRepFr*>(&report))
            if (AtRepObj* pNamed = pReport->FindByName(request.path.back().first))
                if (AtFrame* pFrame = pNamed->AsFrame()) return pFrame;
    if (AtFrame* pData = report.GetDataFrame()) return pData;
    return report.GetInsertTarget();
}

// The report object whose own mediator holds the query, null when none.
AtRepObj* OwnerOf(AtRepObj& report, AtQuery* pQuery) {
    CObList objects;
    report.CollectObjects(objects);
    for (POSITION pos = objects.GetHeadPosition(); pos != nullptr;) {
        auto* pObject = dynamic_cast<AtRepObj*>(objects.GetNext(pos));
        if (pObject != nullptr && pObject->GetQueryMediator() != nullptr && pObject->GetQueryMediator()->IsBoundTo(pQuery))
            return pObject;
    }
    return nullptr;
}

// The working copy the dialog wrote into takes the query's place: the
// layout's bindings move to it (columns paired by what they show). The
// query it replaced is the caller's to delete (when the report owned it).
bool MoveLayoutToCopy(AtRepObj& report, AtFrame* pTarget, AtQuery& query, AtQuery& copy) {
    ReportQueryMediator newMediator;
    newMediator.SetQuery(&copy);
    ReportQueryMediator oldMediator;
    oldMediator.SetQuery(&query);
    ReportColumnRemap pairs;
    if (report.MoveToQuery(newMediator, oldMediator, pairs)) return true;
    return pTarget != nullptr && pTarget->MoveToQuery(newMediator, oldMediator, pairs);
}

// The user agrees before OK takes out columns that the report shows
// (with the objects that show them); No goes back to the sheet.
bool ConfirmDroppedColumns(AtRepObj& report, AtQuery& query, const MetaQuery& edited) {
    const std::vector<AtQCol*> dropped = ShownColumnsTheEditDrops(report, query, edited);
    if (dropped.empty()) return true;
    CString names;
    for (const AtQCol* pColumn : dropped) {
        if (!names.IsEmpty()) names += ", ";
        names += "\"" + pColumn->GetName() + "\"";
    }
    return ZelMessageBoxById(IDS_QUERY_EDIT_DROPS_SHOWN, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, names) == IDYES;
}

}  // namespace

int QueryDialogDriver::EditQuery(ChildFrame& window, const QueryEditRequest& request, wxWindow* pParent) {
    m_added.clear();
    CZelDoc& document = window.Document();
    AtRepObj* pReport = document.GetReport();
    if (pReport == nullptr || request.path.empty() || request.path.back().second == nullptr) return IDCANCEL;
    FeatureScope feature(kFeatureQueryEdit);
    AtQuery* pQuery = request.path.back().second;
    m_pTarget = ChooseTargetFrame(*pReport, request);

    MetaQueryBuildRequest build;
    build.pQuery = pQuery;
    std::unique_ptr<MetaQuery> pMetaQuery(MetaQueryBuilder::Instance().BuildMetaQueryToEdit(build));
    if (!pMetaQuery) return IDCANCEL;

    int nResult = wxID_CANCEL;
    auto* pCrosstab = dynamic_cast<CrosstabMetaQuery*>(pMetaQuery.get());
    if (request.bAdvanced && pQuery->IsXtabQuery() && pCrosstab != nullptr) {
        nResult = querydlg::RunAdvancedCrosstab(pParent, m_runner, *pCrosstab,
                                                querydlg::AdvancedLaunch::FromQueryEdit)
                      ? wxID_OK
                      : wxID_CANCEL;
    } else {
        querydlg::QuerySheetSetup setup;
        setup.pCatalogRoot = m_pCatalogRoot;
        setup.bHasReport = true;
        setup.bListFrame = m_pTarget != nullptr && m_pTarget->IsListFrame();
        setup.nStartPage = request.nStartPage;
        setup.confirmOk = [pReport, pQuery](MetaQuery& edited) { return ConfirmDroppedColumns(*pReport, *pQuery, edited); };
        setup.summarize = [this](wxWindow& parent, AtValue& value) -> std::unique_ptr<AtExpr> {
            std::vector<std::unique_ptr<AtExpr>> summaries = RunSmartSummaryDialog(&parent, m_runner, {&value}, nullptr);
            return summaries.empty() ? nullptr : std::move(summaries.front());
        };
        setup.showDetail = [this](wxWindow& parent, const std::string& name, const std::string& value) {
            ShowCellDetail(&parent, m_runner, value, name.c_str());
        };
        // A report saved now carries the open catalog's creation stamp: when
        // the catalog takes that stamp, the statement may be described on
        // its database.
        setup.describeColumns = [] {
            CZelApp* pApp = GetZelApplication();
            if (pApp == nullptr || !pApp->Session().IsCatalogOpen()) return false;
            CatFile& catalog = pApp->Session().Catalog();
            return catalog.IsCompatibleStamp(catalog.GetCreateTime()) != FALSE;
        };
        nResult = querydlg::RunQuerySheet(pParent, m_runner, pMetaQuery, setup);
    }

    AtQuery* pCopy = pMetaQuery->GetReplacementQuery();
    if (pCopy == pQuery) pCopy = nullptr;
    const bool bApply = nResult == wxID_OK && (pMetaQuery->IsModified() || pCopy != nullptr);
    if (bApply) {
        Apply(window, *pReport, pQuery, pCopy, *pMetaQuery, request.bLayout, request.bRecordUndo);
    } else if (pCopy != nullptr) {
        pCopy->ResetExecutionState();
        delete pCopy;
    }
    pMetaQuery.reset();
    // The build ends: the column map and the builder's lists are empty
    // again; the columns the edit took out are deleted.
    ColumnMap::Instance().Reset();
    if (!request.bLayout) m_added = AddedQueryColumns::Instance().GetColumns();
    AddedQueryColumns::Instance().RemoveAll();
    DiscardedQueryColumns::Instance().DeleteAll();
    return nResult == wxID_OK ? IDOK : IDCANCEL;
}

void QueryDialogDriver::Apply(ChildFrame& window, AtRepObj& report, AtQuery* pQuery, AtQuery* pCopy,
                              MetaQuery& metaQuery, bool bLayout, bool bRecordUndo) {
    CZelDoc& document = window.Document();
    // The view does not draw until its pages are made again from the
    // updated layout: its page instances still show the objects the update
    // deletes (the status bar's progress asks for a paint on the way).
    wxWindowUpdateLocker noRedraw(&window.View());
    if (bRecordUndo) window.View().UndoStack().PushEvent(IDS_UNDO_QUERY_EDIT, FALSE);
    CObList remembered;
    std::unique_ptr<AtQuery> pReplaced;
    if (pCopy != nullptr) {
        // The edit goes into the working copy, which then takes the
        // query's place in the layout.
        AtQueryBuilder::Instance().BuildQuery(metaQuery);
        metaQuery.SetModified(FALSE);
        AtRepObj* pOwner = OwnerOf(report, pQuery);
        const bool bOwned = pOwner != nullptr && pOwner->GetQueryMediator()->OwnsQuery();
        RememberQueryColumns(*pCopy, remembered);
        if (MoveLayoutToCopy(report, m_pTarget, *pQuery, *pCopy)) {
            pQuery->ResetExecutionState();
            if (bOwned) pReplaced.reset(pQuery);
            pQuery = pCopy;
        } else {
            // The layout could not follow: the copy goes, the query stays.
            pCopy->ResetExecutionState();
            delete pCopy;
            remembered.RemoveAll();
            RememberQueryColumns(*pQuery, remembered);
            AtQueryBuilder::Instance().ApplyMetaQuery(pQuery, metaQuery, ColumnMap::Instance());
        }
    } else {
        RememberQueryColumns(*pQuery, remembered);
        AtQueryBuilder::Instance().ApplyMetaQuery(pQuery, metaQuery, ColumnMap::Instance());
    }
    // The report's prompt texts name the prompts the edited query has now.
    report.RebindPromptSegments(pQuery);
    document.BindReportQueries();

    QueryLayoutTarget target{report, m_pTarget};
    if (pQuery->IsXtabQuery())
        UpdateCrosstabReport(target, *pQuery, remembered, bLayout);
    else if (dynamic_cast<AtTypeInQuery*>(pQuery) != nullptr)
        UpdateSqlReport(target, *pQuery);
    else
        UpdateListReport(target, *pQuery, bLayout);
    m_pTarget = target.pTarget;
    if (pReplaced) pReplaced.reset();

    document.SetModifiedFlag(TRUE);
    window.View().UpdateView(kHintRebuild);
    window.View().Refresh();
}
