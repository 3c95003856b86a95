#include "MetaQueryConverter.h"

#include <memory>
#include <vector>

#include "AtExpr.h"
#include "AtExprAggregateTokens.h"
#include "AtPowerQuery.h"
#include "AtQCol.h"
#include "AtQueryBuilder.h"
#include "AtTypeInQuery.h"
#include "ColumnMap.h"
#include "CrosstabMetaQuery.h"
#include "DetailSpec.h"
#include "ExprTokenIds.h"
#include "ListMetaQuery.h"
#include "MetaQueryBuilder.h"
#include "PromptManager.h"
#include "QueryColumnNames.h"
#include "MetaQuerySession.h"
#include "QueryCatalogSession.h"
#include "QueryNameMap.h"
#include "SQLMetaQuery.h"
#include "CRqtSpecSelect.h"
#include "SqlGenerationRun.h"
#include "PromptQueryServices.h"
#include "data/sql/SqlEnvironment.h"
#include "catalog/catfile/CatFile.h"
#include "query/xtab/AtXtabQuery.h"

namespace {

constexpr int kNumberDataType = 2;

void DeleteSpecs(CObList& specs) {
    while (!specs.IsEmpty()) delete static_cast<DetailSpec*>(specs.RemoveHead());
}

// The query's catalog names a database of a kind other than the three
// whose source text needs no marker preparation.
BOOL CatalogHasOtherDatabaseCode(const AtQuery& query) { return query.GetCatalogSession().HasOtherDatabaseCode(); }


}  // namespace

int MetaQueryConverter::CellSummaryCode(const AtQCol& column) {
    const AtExpr* pExpr = column.GetExpression();
    if (pExpr == nullptr || !pExpr->ContainsAggregate())
        return column.GetDataType() == kNumberDataType ? CellAggregate::Sum : CellAggregate::Count;
    // Only the aggregate the expression begins with counts.
    const AtExprToken* pFirst = pExpr->GetFirstToken();
    if (dynamic_cast<const AtExprAggregateToken*>(pFirst) == nullptr) return CellAggregate::None;
    switch (pFirst->GetId()) {
    case TokId::Min:
        return CellAggregate::Min;
    case TokId::Max:
        return CellAggregate::Max;
    case TokId::Avg:
        return CellAggregate::Avg;
    case TokId::Sum:
        return CellAggregate::Sum;
    case TokId::Count:
        return CellAggregate::Count;
    default:
        return CellAggregate::None;
    }
}

MetaQuery* MetaQueryConverter::BuildConverted(AtQuery* pQuery, QueryColumnNames* pNames) const {
    MetaQueryBuildRequest request;
    request.pQuery = pQuery;
    request.pDocument = m_pDocument;
    request.pPromptCopyMap = &PromptCopyMap::Instance();
    MetaQuery* pResult = MetaQueryBuilder::Instance().BuildMetaQuery(request);
    if (pResult == nullptr) return nullptr;
    pResult->SetModified(TRUE);
    pResult->SetReplacementQuery(pQuery);
    if (pNames != nullptr) CollectColumnNames(*pResult, pQuery, *pNames, QueryNameMap(pQuery));
    return pResult;
}

CrosstabMetaQuery* MetaQueryConverter::ListToCrosstab(ListMetaQuery& metaQuery, QueryColumnNames* pNames) {
    MetaQueryOfQueryScope ofQuery(metaQuery.GetSourceQuery());
    auto* pQuery = dynamic_cast<AtPowerQuery*>(AtQueryBuilder::Instance().BuildQuery(metaQuery));
    if (pQuery == nullptr) return nullptr;
    // The query keeps no grouping flag of its own (its levels say whether
    // it groups), so there is none to clear.
    // A crosstab is made of rows: a query without any is run first.
    if (pQuery->GetFetchedRowCount() == 0) {
        pQuery->Execute(FALSE, TRUE);
        if (pQuery->GetFetchedRowCount() == 0) return nullptr;
    }
    // An empty preselection lets the split choose the row item itself.
    CObList preselected;
    CObList cells;
    CObList columnItems;
    CObList rowItems;
    pQuery->SplitForCrosstab(preselected, preselected, cells, columnItems, rowItems);
    if (cells.IsEmpty()) return nullptr;

    std::vector<AtQCol*> levels;
    pQuery->GetGroupColumnsByLevel(levels);
    std::vector<BYTE> flags(levels.size(), 0);
    for (const CObList* pEdge : {&rowItems, &columnItems})
        for (AtQCol* q : QueryColumnsOf(*pEdge))
            if (q->GetLevel() >= 1 && static_cast<size_t>(q->GetLevel()) <= flags.size())
                flags[static_cast<size_t>(q->GetLevel()) - 1] = 1;

    CObList specs;
    for (AtQCol* q : QueryColumnsOf(cells)) {
        if (q->GetGroupingKind() == QColGrouping::Associated) pQuery->AssociateColumn(q, pQuery->GetMaxGroupLevel());
        const int nCode = CellSummaryCode(*q);
        specs.AddTail(new DetailSpec(q, flags, nCode, nCode, FALSE, FALSE, nullptr, 0));
    }
    AtXtabQuery* pCrosstab = AtXtabQuery::CreateFromQuery(pQuery, rowItems, columnItems, specs).GetCrosstab();
    if (pCrosstab == nullptr) {
        DeleteSpecs(specs);
        return nullptr;
    }
    if (pQuery->HasOwnCatalogSession()) pCrosstab->SetCatalogSession(&pQuery->GetCatalogSession());
    // The working query is the crosstab's inner query now: the list's
    // meta-query no longer holds it as its own, or the driver would delete
    // it a second time.
    metaQuery.SetReplacementQuery(nullptr);
    return dynamic_cast<CrosstabMetaQuery*>(BuildConverted(pCrosstab, pNames));
}

ListMetaQuery* MetaQueryConverter::CrosstabToList(CrosstabMetaQuery& metaQuery, QueryColumnNames* pNames) {
    MetaQueryOfQueryScope ofQuery(metaQuery.GetSourceQuery());
    auto* pCrosstab = dynamic_cast<AtXtabQuery*>(AtQueryBuilder::Instance().BuildQuery(metaQuery));
    if (pCrosstab == nullptr) return nullptr;
    // No column of the list query stays marked as a cell.
    const CObList none;
    pCrosstab->MarkColumns(none);
    AtQuery* pInner = AtXtabQuery::ReleaseInnerQuery(pCrosstab);
    // The crosstab is deleted: the crosstab's meta-query must not name it.
    metaQuery.SetReplacementQuery(nullptr);
    auto* pList = dynamic_cast<AtPowerQuery*>(pInner);
    if (pList == nullptr) {
        delete pInner;
        return nullptr;
    }
    SortQueryColumns(pList->GetColumnList());
    return dynamic_cast<ListMetaQuery*>(BuildConverted(pList, pNames));
}

namespace {

// The prepared statement's text becomes the typed-in text, so its prompts
// must appear there as numbered markers: where the database takes markers,
// a query that holds prompts but was prepared without parameters is
// prepared again.
void PrepareSourceForMarkers(AtQuery& source, SqlGenerationRun& run) {
    SqlEnvironmentHandle env = source.GetCatalogSession().GetSqlEnvironment();
    if (env.IsEmpty() || !env->GetFeature56()) return;
    run.SetNumberedMarkers(TRUE);
    AtQueryPromptOwner owner(source);
    const PromptManager manager(&owner, kAllPromptTypes, TRUE, TRUE);
    if (manager.HasPrompts() && !source.HasParameters()) source.SetPrepared(FALSE);
}

}  // namespace

SQLMetaQuery* MetaQueryConverter::ListToSql(ListMetaQuery& metaQuery, WORD wKind) {
    const BOOL bProcedure = wKind == SqlConversion::ProcedureCall;
    AtQuery* pSource = metaQuery.GetReplacementQuery() != nullptr ? metaQuery.GetReplacementQuery()
                                                                   : metaQuery.GetSourceQuery();
    if (pSource == nullptr) return nullptr;
    MetaQueryOfQueryScope ofQuery(pSource);
    CString text;
    text.GetBuffer(kSqlTextReserve);
    text.ReleaseBuffer(0);
    BOOL bOk = FALSE;
    {
        // A run of its own, in which prompts come out as markers, never as
        // their values; the mode ends with the run, whatever happens.
        SqlGenerationRun run;
        run.SetParameterMarkerMode(TRUE);
        const SqlGenerationScope scope(run);
        if (bProcedure) {
            text = "call ";
            bOk = TRUE;
        } else if (wKind != SqlConversion::SourceText) {
            bOk = pSource->BuildSqlText(text);
        } else {
            if (CatalogHasOtherDatabaseCode(*pSource)) PrepareSourceForMarkers(*pSource, run);
            bOk = pSource->GetSourceSqlText(text);
            // Text another kind of database would have to process further
            // is no statement to type in.
            if (bOk && CatalogHasOtherDatabaseCode(*pSource)) {
                const WORD wLevel = pSource->GetQueryProcessingLevel();
                if (wLevel != 0 && wLevel != 1) bOk = FALSE;
            }
        }
    }
    if (!bOk) return nullptr;
    AtQuery* pWorking = AtQueryBuilder::Instance().BuildQuery(metaQuery);
    AtQuery* pConverted = pWorking != nullptr ? pWorking->ConvertToClass(RUNTIME_CLASS(AtTypeInQuery)) : nullptr;
    auto* pTypeIn = dynamic_cast<AtTypeInQuery*>(pConverted);
    if (pTypeIn == nullptr) {
        // Nothing to go on with: the list query keeps its columns.
        if (pConverted != pWorking) delete pConverted;
        return nullptr;
    }
    if (!text.IsEmpty()) {
        pTypeIn->SetSqlText(text, TRUE);
        pTypeIn->SetProcessingSwitch(wKind != SqlConversion::SourceText);
    }
    if (bProcedure) pTypeIn->SetProcedureCall(TRUE);
    MetaQueryBuildRequest request;
    request.pQuery = pTypeIn;
    request.pDocument = m_pDocument;
    request.pPromptCopyMap = &PromptCopyMap::Instance();
    MetaQuery* pBuilt = MetaQueryBuilder::Instance().BuildMetaQuery(request);
    auto* pResult = dynamic_cast<SQLMetaQuery*>(pBuilt);
    if (pResult == nullptr) {
        delete pBuilt;
        delete pTypeIn;
    } else {
        pResult->SetReplacementQuery(pTypeIn);
    }
    pWorking->ResetExecutionState();
    return pResult;
}
