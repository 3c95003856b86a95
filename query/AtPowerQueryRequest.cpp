// The request tree of a list or grouped query: the select with its
// projection, its FROM list and filters (AtPowerQueryFrom.cpp), the local
// grouping template and the ORDER BY, with the governor's checks on
// distinct rows, sorting and the number of tables. A query that sends
// stored SQL answers an opaque select over its stored text.
#include <memory>
#include <vector>

#include "AtPowerQuery.h"
#include "AtQCol.h"
#include "AtQRef.h"
#include "CExprAggr.h"
#include "CRqtSpecClauses.h"
#include "CRqtSpecSelect.h"
#include "ExprExpert.h"
#include "Exceptions.h"
#include "OrderingKeys.h"
#include "QueryColumnSql.h"
#include "QueryRequestSupport.h"
#include "QuerySnapshotTable.h"
#include "SqlGenerationErrors.h"
#include "SqlGenerationRun.h"
#include "SqlText.h"
#include "TransformerSupport.h"
#include "ZelTextIds.h"
#include "catalog/admin/SettingStateTable.h"
#include "catalog/model/AtDbCol.h"
#include "catalog/model/AtTable.h"
#include "data/errors/QueryErrorFactories.h"
#include "data/errors/QueryErrorList.h"
#include "data/errors/QueryExeError.h"
#include "AtExpr.h"
#include "AtExprToken.h"
#include "ExprTokenIds.h"
#include "QColList.h"
#include "catalog/admin/AtGovernor.h"

namespace {

void AddError(CObList* pErrors, QueryExeError* pError) {
    if (pError == nullptr) return;
    if (pErrors == nullptr) {
        delete pError;
        return;
    }
    AddErrorUnlessDuplicate(*pErrors, pError);
}

CString Decimal(int n) {
    CString text;
    text.Format("%d", n);
    return text;
}

int CountTables(const CObList& tables) { return static_cast<int>(tables.GetCount()); }

// The position of the column in the list, -1 when absent.
int IndexIn(const CObList& list, const CObject* pObject) {
    int i = 0;
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr; ++i)
        if (list.GetNext(pos) == pObject) return i;
    return -1;
}

// The sort keys of the query's columns and its grouping levels, over the
// report columns' positions.
SqlOrderingInput OrderingInputOf(AtQuery& query) {
    SqlOrderingInput input;
    CObList columns;
    query.GetReportColumns(columns);
    input.nMaxSortPosition = query.GetMaxSortPosition();
    int i = 0;
    for (POSITION pos = columns.GetHeadPosition(); pos != nullptr; ++i) {
        auto* pColumn = static_cast<AtQCol*>(columns.GetNext(pos));
        if (pColumn->GetSortPosition() == 0) continue;
        input.sorted.push_back({i, pColumn->GetSortPosition(), pColumn->GetSortOrder(), pColumn->GetLevel()});
    }
    std::vector<AtQCol*> levels;
    query.GetGroupColumnsByLevel(levels);
    for (AtQCol* pColumn : levels) {
        SqlOrderingColumn group;
        if (pColumn != nullptr) {
            group.nReportIndex = IndexIn(columns, pColumn);
            group.nSortPosition = pColumn->GetSortPosition();
            group.nSortOrder = pColumn->GetSortOrder();
            group.nLevel = pColumn->GetLevel();
        }
        input.groups.push_back(group);
    }
    return input;
}

BOOL HasSortOn(const CRqtSpecOrderBy& orderBy, const CExpr* pName) {
    for (int i = 0; i < orderBy.GetSpecCount(); ++i)
        if (const CRqtSpecSortSpec* pSpec = orderBy.GetSpec(i); pSpec != nullptr && IsEquivalentExpr(pSpec->GetExpression(), pName))
            return TRUE;
    return FALSE;
}

void AppendAscendingOn(CRqtSpecOrderBy& orderBy, CExpr* pName) {
    auto* pSpec = new CRqtSpecSortSpec;
    orderBy.AddSpec(pSpec);
    pSpec->Init(pName, SORT_ASCENDING);
}

// The first implicit running aggregate the database does not compute, node
// before operands (only one per expression).
CExprAggr* FirstImplicitRunning(const CExpr* pExpression) {
    CExprAggr* pFound = nullptr;
    FindAggregate(pExpression, &pFound, [](CExprAggr& a) -> BOOL {
        return a.IsKindOf(RUNTIME_CLASS(CExprAggrWithR)) && a.IsImplicitRunning();
    });
    return pFound;
}

}  // namespace

// ---- small readers ---------------------------------------------------------------------------------

GovernorSetting QueryGovernorSetting(const AtQuery& query, int nEntry) {
    GovernorSetting setting;
    const GovernorContext context = query.GetGovernorContext();
    GetGovernorSetting(setting, nEntry, &context);
    return setting;
}

AtDbCol* FindCatalogColumnOfValue(const AtValue* pValue) {
    if (pValue == nullptr) return nullptr;
    switch (pValue->GetValueKind()) {
        case AtValueKind::CatalogDataItem:
            return const_cast<AtDbCol*>(static_cast<const AtDbCol*>(pValue));
        case AtValueKind::QueryColumnRef: {
            const AtQCol* pColumn = pValue->GetQueryColumn();
            return pColumn != nullptr ? FindCatalogColumnOfExpr(pColumn->GetExpression()) : nullptr;
        }
        case AtValueKind::CatalogRef:
            return FindCatalogColumnOfValue(pValue->GetCatalogValue());
        case AtValueKind::Expression:
            return FindCatalogColumnOfExpr(static_cast<const AtExpr*>(pValue));
        default:
            return nullptr;
    }
}

AtDbCol* FindCatalogColumnOfExpr(const AtExpr* pExpression) {
    if (pExpression == nullptr) return nullptr;
    const AtValue* pFound = nullptr;
    for (const AtExprToken* pToken : pExpression->GetTokens()) {
        if (pToken->GetId() != TokId::AtValue) continue;
        if (pFound != nullptr) return nullptr;
        pFound = pToken->GetReferencedValue();
        if (pFound == nullptr) return nullptr;
    }
    return FindCatalogColumnOfValue(pFound);
}

BOOL AtPowerQuery::GetDistinctSetting() const { return QueryGovernorSetting(*this, GSE_SELECT_DISTINCT).GetFlag(); }

// ---- the request tree --------------------------------------------------------------------------------

CRqtSpecAbstractSelect* AtPowerQuery::BuildRequestTree(CRqtSpecZelGroupBy* pGroupTemplate, CObList* pErrors) {
    if (UsesStoredSql() && !IsBuildingSourceText()) {
        // The stored statement is sent as it stands; the governor and the
        // current user's row conditions still apply to it.
        CheckStoredRequest(pErrors);
        auto* pOpaque = new CRqtSpecOpaqueSelect;
        pOpaque->SetSql(m_storedSql, FALSE);
        return pOpaque;
    }
    // A crosstab's data source is its inner query's: the inner query reads
    // its snapshot, while the crosstab always reads the pivot it made of
    // those rows through a select of its own, as over rows from the
    // database.
    if (UsesSnapshotSource() && !IsXtabQuery()) return BuildSnapshotReadTree(pErrors);

    CRqtSpecZelGroupBy scratchTemplate;
    CRqtSpecZelGroupBy& groupSpec = pGroupTemplate != nullptr ? *pGroupTemplate : scratchTemplate;
    const BOOL bDistinct = GetDistinctSetting();
    auto select = std::make_unique<CRqtSpecSelect>();
    CRqtSpecSelect* pSelect = select.get();
    pSelect->Init(bDistinct);
    pSelect->SetQuery(this);
    CObList tables;
    GetTables(tables);
    const int nBase = GetCorrelationBase();
    int k = 0;
    for (POSITION pos = tables.GetHeadPosition(); pos != nullptr;)
        if (auto* pTable = dynamic_cast<AtTable*>(tables.GetNext(pos)))
            pTable->SetCorrelationNumber(static_cast<WORD>(nBase + ++k));

    BuildProjection(pSelect->GetProjection());

    CRqtSpecJoin* pJoins = nullptr;
    CRqtSpecDataFilter* pDetail = nullptr;
    CRqtSpecSummaryFilter* pSummary = nullptr;
    BuildFromAndFilters(tables, pErrors, pJoins, pDetail, pSummary, groupSpec);
    pSelect->SetSlot(CRqtSpecSelect::FROM_LIST, pJoins);
    CString fromText;
    if (pJoins != nullptr) {
        pJoins->GenerateFromList(fromText);
        pJoins->GenerateJoinConditions(fromText);
    }
    SqlGenerationRun& run = RequireSqlGenerationRun();
    run.SetFullOuterJoin(fromText.Find(SqlText(IDS_SQL_FULL_OUTER_JOIN)) >= 0);
    run.SetSnapshotTable(fromText.Find("QSS.") >= 0);
    pSelect->SetSlot(CRqtSpecSelect::DATA_FILTER, pDetail);
    pSelect->SetSlot(CRqtSpecSelect::SUMMARY_FILTER, pSummary);

    BuildLocalGroupSpec(groupSpec, *pSelect->GetProjection());
    if (GetQueryUse() != QueryUse::Nested && GetQueryUse() != QueryUse::NoSnapshotRedirect)
        pSelect->SetSlot(CRqtSpecSelect::ORDER_BY, BuildOrderBy(pSelect->GetProjection(), pSelect->IsDistinct()));
    // The copy whose statement this is keeps the parts it was made of.
    if (UsesStoredSql()) KeepSavedParts(*pSelect);

    const int nTables = CountTables(tables);
    if (nTables > 0) {
        WORD wLimit = 0;
        if (QueryGovernorSetting(*this, GSE_TABLES_WARNING).GetShortLimit(wLimit) && wLimit != 0 && wLimit < nTables)
            AddError(pErrors, MakeGovLimitError(GetQueryId(), QueryErrorCode::TooManyTablesWarning, Decimal(nTables),
                                                Decimal(wLimit)));
        if (QueryGovernorSetting(*this, GSE_TABLES_LIMIT).GetShortLimit(wLimit) && wLimit != 0 && wLimit < nTables)
            AddError(pErrors, MakeGovLimitError(GetQueryId(), QueryErrorCode::TooManyTablesRefused, Decimal(nTables),
                                                Decimal(wLimit)));
    }
    CheckSortPermission(*pSelect, pErrors);
    return select.release();
}

BOOL AtPowerQuery::IsCalculationOverSampleColumns(const AtQCol& column) const {
    // Summaries are left out: the read is a plain select of the rows.
    return IsColumnListFixed() && !column.IsDescribedColumn() && !column.IsSummary();
}

CRqtSpecSelect* AtPowerQuery::BuildSnapshotReadTree(CObList* pErrors) {
    CObList tables;
    GetTables(tables);
    IQuerySnapshotTable* pSnapshot = QuerySnapshotOf(GetSnapshotTable());
    if (pSnapshot == nullptr) throw CSqlGenerationError(CSqlGenerationError::nUnresolvedColumn, kSnapshotTableClassName);
    // The rows were filtered, grouped and sorted when they were written:
    // they are read as they stand.
    auto select = std::make_unique<CRqtSpecSelect>();
    CRqtSpecSelect* pSelect = select.get();
    pSelect->Init(FALSE);
    pSelect->SetQuery(this);
    const int nBase = GetCorrelationBase();
    int k = 0;
    for (POSITION pos = tables.GetHeadPosition(); pos != nullptr;)
        if (auto* pTable = dynamic_cast<AtTable*>(tables.GetNext(pos)))
            pTable->SetCorrelationNumber(static_cast<WORD>(nBase + ++k));
    // Whether the query can be answered from the snapshot's rows: the
    // expert maps what the snapshot does not hold onto its columns.
    ExprExpert expert(*this, GetSnapshotTable());
    const BOOL bAnswerable = AnalyzeSnapshotAnswer(expert);
    RequireSqlGenerationRun().SetColumnCounter(1);
    CObList columns;
    GetReportColumns(columns);
    for (POSITION pos = columns.GetHeadPosition(); pos != nullptr;) {
        auto* pColumn = static_cast<AtQCol*>(columns.GetNext(pos));
        pColumn->DiscardCachedSqlExpression();
        CExpr* pNode = pSnapshot->MakeColumnReference(&pColumn->GetObjectID());
        if (pNode == nullptr && IsCalculationOverSampleColumns(*pColumn)) {
            // A template's sample rows hold its described columns only: a
            // calculation over them is computed in the read, each column
            // it names reading its own snapshot column.
            pNode = BuildResolvedSqlNode(pColumn, 0);
        }
        if (pNode == nullptr && bAnswerable && !expert.HasLocalAggregation()) {
            // A column added since the snapshot was taken (a calculation
            // over its columns) is computed in the read.
            CExprHolder built(BuildResolvedSqlNode(pColumn, 0));
            pNode = expert.Translate(built.Get());
        }
        // A column the snapshot does not hold would shift every later
        // one: stop instead.
        if (pNode == nullptr) throw CSqlGenerationError(CSqlGenerationError::nUnresolvedColumn, pColumn->GetName());
        SetSqlNodeColumn(pNode, pColumn);
        BOOL bReused = FALSE;
        CExprHolder node(pNode);
        pSelect->GetProjection()->AddColumn(pNode, nullptr, TRUE, bReused);
        node.Release();
    }
    pSelect->SetSlot(CRqtSpecSelect::FROM_LIST, BuildJoinList(tables, pErrors));
    if (bAnswerable && !expert.HasLocalAggregation() && !HasRemoteSnapshot()) {
        // The conditions a local snapshot was taken without apply to its
        // rows (a remote result is shown as the batch left it).
        CExpr* pDetail = nullptr;
        CExpr* pSummary = nullptr;
        expert.GetLocalFilters(pDetail, pSummary, TRUE);
        CExprHolder summary(pSummary);
        if (pDetail != nullptr && pSummary == nullptr) {
            auto* pFilter = new CRqtSpecDataFilter;
            pFilter->SetCondition(pDetail);
            pSelect->SetSlot(CRqtSpecSelect::DATA_FILTER, pFilter);
        } else {
            CExprHolder detail(pDetail);
        }
    }
    RequireSqlGenerationRun().SetSnapshotTable(TRUE);
    return select.release();
}

BOOL AtPowerQuery::AnalyzeSnapshotAnswer(ExprExpert& expert) {
    BOOL bAnswerable = FALSE;
    try {
        bAnswerable = expert.Analyze();
    } catch (const CSqlGenerationError&) {
        // What cannot be written as SQL cannot be mapped either.
        bAnswerable = FALSE;
    }
    // Rows that always come from the snapshot may always be read there.
    m_bMayRunAgainstSnapshot = bAnswerable || ComputeDataSourceKind() == 1 ? 1 : 0;
    return bAnswerable;
}

CRqtSpecProject* AtPowerQuery::BuildProjection(CRqtSpecProject* pProjection) {
    RequireSqlGenerationRun().SetColumnCounter(1);
    std::unique_ptr<CRqtSpecProject> made;
    if (pProjection == nullptr) {
        made.reset(new CRqtSpecProject);
        pProjection = made.get();
    }
    CObList columns;
    GetReportColumns(columns);
    for (POSITION pos = columns.GetHeadPosition(); pos != nullptr;)
        static_cast<AtQCol*>(columns.GetNext(pos))->DiscardCachedSqlExpression();

    // Prompt values inside the projection are written as literals while the
    // run writes the others as markers.
    SqlGenerationRun& run = RequireSqlGenerationRun();
    struct ProjectionBuild {
        SqlGenerationRun& run;
        explicit ProjectionBuild(SqlGenerationRun& r) : run(r) {
            if (run.GetParameterMarkerMode()) run.SetProjectionBuild(TRUE);
        }
        ~ProjectionBuild() {
            if (run.GetParameterMarkerMode()) run.SetProjectionBuild(FALSE);
        }
    } flag(run);

    AssociateSummaryColumns();
    const BOOL bDistinct = GetDistinctSetting();
    for (POSITION pos = columns.GetHeadPosition(); pos != nullptr;) {
        auto* pColumn = static_cast<AtQCol*>(columns.GetNext(pos));
        CExpr* pRoot = BuildResolvedSqlNode(pColumn, 0);
        // A column without SQL would shift every later column: stop instead.
        if (pRoot == nullptr) throw CSqlGenerationError(CSqlGenerationError::nUnresolvedColumn, pColumn->GetName());
        if (!bDistinct && GetExtraColumns().Find(pColumn) == nullptr && pColumn->IsRunningCandidate() &&
            GetQueryUse() != QueryUse::XtabInner)
            MarkImplicitRunning(pRoot, TRUE, UsesImplicitRunning());
        BOOL bReused = FALSE;
        CExprHolder root(pRoot);
        pProjection->AddColumn(pRoot, nullptr, TRUE, bReused);
        root.Release();
    }
    made.release();
    return pProjection;
}

CRqtSpecProject* AtPowerQuery::BuildScratchProjection(CRqtSpecProject* pProjection) {
    SqlGenerationRun& run = RequireSqlGenerationRun();
    const DWORD nCounter = run.GetColumnCounter();
    CRqtSpecProject* pResult = nullptr;
    try {
        pResult = BuildProjection(pProjection);
    } catch (...) {
        run.SetColumnCounter(nCounter);
        throw;
    }
    run.SetColumnCounter(nCounter);
    return pResult;
}

BOOL AtPowerQuery::UsesImplicitRunning() const {
    if (UsesStoredSql()) return m_bStoredSqlReusable != 0;
    return m_pSummaryFilter == nullptr || m_pSummaryFilter->IsEmpty() || IsSummaryFilterDisabled();
}

void AtPowerQuery::BuildLocalGroupSpec(CRqtSpecZelGroupBy& groupSpec, const CRqtSpecProject& projection) {
    if (m_pExtraExpressions == nullptr) {
        std::vector<AtQCol*> grouped;
        ForEachQCol(GetColumnList(), [&](AtQCol* c) {
            const BOOL bGrouped = c->GetGroupingKind() == QColGrouping::Grouped && c->GetLevel() != 0;
            if (!bGrouped && !c->IsAssociatedAtLevelZero()) return;
            // Before the first column of a greater level: equal levels keep
            // the column list's order.
            auto it = grouped.begin();
            while (it != grouped.end() && (*it)->GetLevel() <= c->GetLevel()) ++it;
            grouped.insert(it, c);
        });
        CObList reportColumns;
        GetReportColumns(reportColumns);
        CObList items;
        std::vector<CObject*>& queryColumns = groupSpec.GetGroupingColumns();
        queryColumns.clear();
        for (AtQCol* pColumn : grouped) {
            CDerivedColumn* pDerived = projection.GetColumn(IndexIn(reportColumns, pColumn));
            if (pDerived == nullptr || pDerived->GetExpression() == nullptr) continue;
            items.AddTail(pDerived->GetExpression()->DeepCopy());
            queryColumns.push_back(pColumn);
        }
        groupSpec.SetItems(items);
    }
    groupSpec.SetOuterJoinValue(QueryGovernorSetting(*this, GSE_OUTER_JOINS).GetFlag() ? 1 : 0);
}

CRqtSpecOrderBy* AtPowerQuery::BuildOrderBy(CRqtSpecProject* pProjection, BOOL bDistinct) {
    if (UsesStoredSql() && !IsBuildingSourceText())
        return m_pSavedOrder != nullptr ? CopyRequestNodeAs(static_cast<const CRqtSpecOrderBy*>(m_pSavedOrder)) : nullptr;
    std::unique_ptr<CRqtSpecProject> scratch;
    if (pProjection == nullptr || UsesSnapshotSource()) {
        scratch.reset(BuildScratchProjection(nullptr));
        pProjection = scratch.get();
    }
    CExprColList groupExpressions;
    std::vector<CSortSpecX*> keys;
    BuildOrderingKeys(OrderingInputOf(*this), *pProjection, keys, groupExpressions);
    // The keys become plain sort keys over the same names; what they knew
    // about their columns served the merge only.
    auto orderBy = std::make_unique<CRqtSpecOrderBy>();
    for (CSortSpecX* pKey : keys) {
        std::unique_ptr<CSortSpecX> key(pKey);
        auto* pSpec = new CRqtSpecSortSpec;
        orderBy->AddSpec(pSpec);
        pSpec->Init(key->GetExpression(), key->GetDirection());
    }
    keys.clear();

    if (bDistinct) {
        BOOL bExplicitRunning = FALSE;
        for (int i = 0; i < pProjection->GetColumnCount(); ++i) {
            CDerivedColumn* pColumn = pProjection->GetColumn(i);
            const CExprAggr* pAggregate = pColumn != nullptr ? AsAggregate(pColumn->GetExpression()) : nullptr;
            if (pAggregate == nullptr || !pAggregate->IsRunning() || pAggregate->IsImplicitRunning()) continue;
            bExplicitRunning = TRUE;
            CDerivedColumn* pArgument = pProjection->FindColumnByExpression(pAggregate->GetExpression());
            if (pArgument != nullptr && pArgument->GetName() != nullptr && !HasSortOn(*orderBy, pArgument->GetName()))
                AppendAscendingOn(*orderBy, pArgument->GetName());
        }
        if (bExplicitRunning)
            for (int i = 0; i < pProjection->GetColumnCount(); ++i) {
                CDerivedColumn* pColumn = pProjection->GetColumn(i);
                if (pColumn == nullptr || pColumn->GetName() == nullptr || HasAggregate(pColumn->GetExpression())) continue;
                if (!HasSortOn(*orderBy, pColumn->GetName())) AppendAscendingOn(*orderBy, pColumn->GetName());
            }
    } else {
        for (int i = 0; i < pProjection->GetColumnCount(); ++i) {
            CDerivedColumn* pColumn = pProjection->GetColumn(i);
            CExprAggr* pAggregate = pColumn != nullptr ? FirstImplicitRunning(pColumn->GetExpression()) : nullptr;
            if (pAggregate == nullptr) continue;
            if (HasSortOn(*orderBy, pColumn->GetName())) {
                MarkImplicitRunning(pColumn->GetExpression(), FALSE, TRUE);
                continue;
            }
            if (groupExpressions.GetOperandCount() == 0) continue;
            const CExpr* pFor = pAggregate->GetForList();
            const CExpr* pAt = pAggregate->GetAtList();
            if ((pFor != nullptr && !ListsPrefixEquivalent(pFor, &groupExpressions)) ||
                (pAt != nullptr && !ListsPrefixEquivalent(pAt, &groupExpressions)))
                MarkImplicitRunning(pAggregate, FALSE, TRUE);
        }
    }
    if (orderBy->GetSpecCount() == 0) return nullptr;
    return orderBy.release();
}

void AtPowerQuery::CheckSortPermission(const CRqtSpecSelect& select, CObList* pErrors) {
    if (UsesSnapshotSource()) return;
    const CRqtSpecOrderBy* pOrderBy = select.GetOrderBy();
    const CRqtSpecProject* pProjection = select.GetProjection();
    if (pOrderBy == nullptr || pProjection == nullptr) return;
    BOOL bNonKey = FALSE;
    CString names;
    for (int i = 0; i < pOrderBy->GetSpecCount(); ++i) {
        const CRqtSpecSortSpec* pSpec = pOrderBy->GetSpec(i);
        CDerivedColumn* pColumn = pSpec != nullptr ? pProjection->FindColumnByName(pSpec->GetExpression()) : nullptr;
        const CExpr* pExpression = pColumn != nullptr ? pColumn->GetExpression() : nullptr;
        const auto* pQueryColumn = pExpression != nullptr ? dynamic_cast<const AtQCol*>(pExpression->GetSourceColumn()) : nullptr;
        const AtExpr* pColumnExpr = pQueryColumn != nullptr ? pQueryColumn->GetExpression() : nullptr;
        const AtDbCol* pItem = FindCatalogColumnOfExpr(pColumnExpr);
        const AtColumn* pMeta = pItem != nullptr ? pItem->GetMetaColumn() : nullptr;
        if (pMeta != nullptr && pMeta->IsKey()) continue;
        bNonKey = TRUE;
        if (!names.IsEmpty()) names += ", ";
        if (pItem != nullptr)
            names += pItem->GetName();
        else if (pColumnExpr != nullptr)
            names += pColumnExpr->GetName();
    }
    if (!bNonKey) return;
    int nPermission = 0;
    if (!QueryGovernorSetting(*this, GSE_NON_INDEX_SORTING).GetPermissionLimit(nPermission)) return;
    if (nPermission == AT_PERMISSION_WARN)
        AddError(pErrors, MakeGovPermissionError(GetQueryId(), QueryErrorCode::PermissionWarning305));
    else if (nPermission == AT_PERMISSION_DENIED)
        AddError(pErrors, MakeGovPermissionError(GetQueryId(), QueryErrorCode::PermissionRefused106));
}
