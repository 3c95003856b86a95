#include "MetaQueryBuilder.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "AtColumnRef.h"
#include "AtExpr.h"
#include "AtExprToken.h"
#include "AtExprTokenFactory.h"
#include "AtPowerQuery.h"
#include "AtPrompt.h"
#include "AtQCol.h"
#include "ColumnMaking.h"
#include "ColumnMap.h"
#include "ColumnVisitors.h"
#include "CrosstabMetaQueryBuilder.h"
#include "ExprTokenEdits.h"
#include "ExprTokenIds.h"
#include "GovernorReading.h"
#include "GroupingVisitors.h"
#include "SQLMetaQuery.h"
#include "AtTypeInQuery.h"
#include "ListMetaQuery.h"
#include "MetaQuerySession.h"
#include "NotBuilt.h"
#include "PromptManager.h"
#include "PromptQueryServices.h"
#include "catalog/admin/SettingStateTable.h"
#include "query/xtab/AtXtabQuery.h"
#include "QueryCatalogSession.h"

namespace {

// A copy of the query's column list in grouping order.
std::vector<AtQCol*> SortedQueryColumns(AtQuery& query) {
    CObList sorted;
    sorted.AddTail(&query.GetColumnList());
    SortQueryColumns(sorted);
    return QueryColumnsOf(sorted);
}

// Every query-column reference of the expression whose query column the map
// pairs with a column of the meta-query becomes a reference to that column.
void ReplaceQueryItemReferences(AtExpr* pExpr, const ColumnMap& map, const MetaQuery& metaQuery) {
    if (pExpr == nullptr) return;
    const std::vector<AtExprToken*> tokens = pExpr->GetTokens();
    for (size_t i = 0; i < tokens.size(); ++i) {
        const AtQCol* pItem = QueryColumnOfToken(tokens[i]);
        if (pItem == nullptr) continue;
        const LONG nId = map.GetId(pItem);
        const Column column = nId >= 0 ? metaQuery.GetColumn(nId) : GetNullColumn();
        if (column.IsNull()) continue;
        AtExprToken* pNew = CreateExprTokenFromValue(
            TokId::AtValue, ExprTokenValue(ExprTokenValue::ColumnHandle, column.GetBody()));
        if (pNew != nullptr) ReplaceExprToken(*pExpr, i, pNew);
    }
}

// The sort kind of a query column in the meta-query's terms.
int SortKindOf(const AtQCol& column) {
    const int nOrder = column.GetSortOrder();
    return nOrder == QColSort::None ? 0 : nOrder == QColSort::Ascending ? 1 : 2;
}

// Stable by sort position: each column goes in front of the first placed
// one with a greater position, else at the end.
void InsertBySortPosition(std::vector<AtQCol*>& placed, AtQCol* pColumn) {
    const auto it = std::find_if(placed.begin(), placed.end(), [&](const AtQCol* pOther) {
        return pOther->GetSortPosition() > pColumn->GetSortPosition();
    });
    placed.insert(it, pColumn);
}

// A column whose grouping level stands on its own: grouped at a level and
// not a summary kept at the report level.
BOOL IsPlainLevel(const AtQCol& column) { return column.GetLevel() > 0 && !column.IsReportLevelSummary(); }

}  // namespace

// ---------------------------------------------------------------- MetaQueryBuilder

MetaQueryBuilder& MetaQueryBuilder::Instance() {
    static MetaQueryBuilder builder;
    return builder;
}

std::unique_ptr<MetaQueryBuilderBase> MetaQueryBuilder::BuilderFor(const MetaQueryBuildRequest& request) {
    AtQuery* pQuery = request.pQuery;
    if (pQuery == nullptr) return nullptr;
    if (pQuery->IsXtabQuery()) {
        // A crosstab without its inner query has nothing to edit.
        const auto* pCrosstab = dynamic_cast<AtXtabQuery*>(pQuery);
        if (pCrosstab == nullptr || dynamic_cast<AtPowerQuery*>(pCrosstab->GetInnerQuery()) == nullptr) return nullptr;
        return std::make_unique<CrosstabMetaQueryBuilder>(request);
    }
    if (pQuery->IsTypeInQuery()) {
        if (dynamic_cast<AtTypeInQuery*>(pQuery) == nullptr) return nullptr;
        return std::make_unique<SQLMetaQueryBuilder>(request);
    }
    if (pQuery->IsPowerQuery()) return std::make_unique<ListMetaQueryBuilder>(request);
    return nullptr;
}

MetaQuery* MetaQueryBuilder::BuildMetaQuery(const MetaQueryBuildRequest& request) {
    MetaQueryOfQueryScope ofQuery(request.pQuery);
    MetaQuerySession& session = MetaQuerySession::Current();
    // The builder of the last build goes first: destroying it frees the map
    // that the new one takes.
    session.SetHeldBuilder(nullptr);
    std::unique_ptr<MetaQueryBuilderBase> pBuilder = BuilderFor(request);
    if (!pBuilder) return nullptr;
    ColumnMap::Instance().Reset();
    MetaQueryBuilderBase& builder = *pBuilder;
    session.SetHeldBuilder(std::move(pBuilder));
    // Prompts come before grouping.
    builder.BuildProperties();
    builder.BuildColumns();
    builder.BuildFilters();
    builder.BuildPrompts();
    builder.BuildGrouping();
    builder.BuildSortOrder();
    builder.BuildAccessSettings();
    builder.BuildDataSourceSettings();
    MetaQuery* pMetaQuery = builder.DetachMetaQuery();
    if (pMetaQuery != nullptr && request.pQuery != nullptr) pMetaQuery->CopyJoinPaths(request.pQuery->GetJoinObjects());
    return pMetaQuery;
}

MetaQuery* MetaQueryBuilder::BuildMetaQueryToEdit(const MetaQueryBuildRequest& request) {
    MetaQuery* pMetaQuery = BuildMetaQuery(request);
    if (pMetaQuery != nullptr) pMetaQuery->SetModified(FALSE);
    return pMetaQuery;
}

ColumnMap* MetaQueryBuilder::GetColumnMapOfBuilder() const {
    auto* pBuilder = dynamic_cast<StructuredBuilder*>(MetaQuerySession::Current().GetHeldBuilder());
    return pBuilder != nullptr ? &pBuilder->GetColumnMap() : nullptr;
}

// ---------------------------------------------------------------- AccessBuilder

AccessBuilder::AccessBuilder(const MetaQueryBuildRequest& request)
    : m_pPromptCopyMap(request.pPromptCopyMap), m_pDocument(request.pDocument), m_columnMap(ColumnMap::Instance()) {}

AccessBuilder::~AccessBuilder() { MetaQuerySession::Current().FreeColumnMap(); }

AtQuery* AccessBuilder::GetSettingsQuery() const {
    AtQuery* pQuery = GetQuery();
    if (auto* pPower = dynamic_cast<AtPowerQuery*>(pQuery); pPower != nullptr && pPower->GetInnerQuery() != nullptr)
        return pPower->GetInnerQuery();
    return pQuery;
}

GovernorContext AccessBuilder::GetGovernorContext() const {
    GovernorContext context;
    AtQuery* pQuery = GetSettingsQuery();
    context.pQuery = pQuery;
    context.pDocument = m_pDocument;
    if (pQuery != nullptr) context.pTable = pQuery->GetCatalogSession().GetSettingStateTable();
    return context;
}

void AccessBuilder::BuildProperties() { GetMetaQuery()->SetSourceQuery(GetQuery()); }

std::unique_ptr<Column> AccessBuilder::RegisterColumn(AtQCol* pQueryItem) {
    if (m_columnMap.GetId(pQueryItem) >= 0) return nullptr;
    auto pColumn = std::make_unique<Column>(MakeColumnForQueryColumn(pQueryItem));
    m_columnMap.Register(pColumn->GetId(), pQueryItem);
    return pColumn;
}

void AccessBuilder::ConvertItemReferences() {
    const MetaQuery& metaQuery = *GetMetaQuery();
    for (const auto& entry : metaQuery.GetColumnTable())
        ReplaceQueryItemReferences(entry.second.GetExpression(), m_columnMap, metaQuery);
}

void AccessBuilder::BuildPrompts() {
    AtQueryPromptOwner owner(*GetQuery());
    PromptManager manager(&owner, kAllPromptTypes, FALSE, FALSE);
    GetMetaQuery()->SetPromptHolders(manager.GetPromptHolders());
}

void AccessBuilder::BuildGrouping() {
    AtQuery& query = *GetSettingsQuery();
    GroupingModel& model = GetMetaQuery()->GetGroupingModel();
    // The query keeps no grouping flag of its own: grouping is on when a
    // column is grouped.
    model.SetGroupingFlag(query.GetMaxGroupLevel() > 0);
    ReadQueryGrouping(model, query, *GetMetaQuery(), m_columnMap);
    GetMetaQuery()->SetSmartGrouping(model.AreSummariesAutomatic());
}

namespace {

BOOL IsReportWideSummary(const AtQCol& column) {
    return column.GetGroupingKind() == QColGrouping::Detail && column.GetLevel() == 0 &&
           column.GetAssociationMode() == QColAssociation::ReportLevel;
}

}  // namespace

void ReadQueryGrouping(GroupingModel& model, AtQuery& query, const MetaQuery& metaQuery, const ColumnMap& map) {
    GroupingItem current = model.GetNamedLevelItem();
    for (AtQCol* pColumn : SortedQueryColumns(query)) {
        const LONG nId = map.GetId(pColumn);
        const Column column = nId >= 0 ? metaQuery.GetColumn(nId) : GetNullColumn();
        if (column.IsNull()) continue;
        GroupingItem item(column);
        const BOOL bDetail = !IsPlainLevel(*pColumn);
        switch (pColumn->GetEffectiveLevelMode()) {
        case QColGrouping::Detail:
            if (IsReportWideSummary(*pColumn)) {
                // A summary over the whole report (an aggregate without a
                // grouping list) stays at the named level: left unfiled it
                // would follow the innermost level and total each group.
                SetAssociationVisitor visitor(model.GetNamedLevelItem(), Placement::Automatic, bDetail);
                item.Accept(visitor);
            }
            model.AddItem(item);
            break;
        case QColGrouping::Grouped:
            item.MarkGrouped();
            model.AddItem(item);
            current = model.GetItem(nId);
            break;
        case QColGrouping::Associated: {
            if (pColumn->GetAssociationMode() == QColAssociation::Automatic) {
                const GroupingItem& level =
                    pColumn->GetGroupingKind() == QColGrouping::Detail ? model.GetNamedLevelItem() : current;
                SetAssociationVisitor visitor(level, Placement::Automatic, bDetail);
                item.Accept(visitor);
            } else {
                SetAssociationVisitor visitor(current, Placement::AtLevel, bDetail);
                item.Accept(visitor);
            }
            model.AddItem(item);
            break;
        }
        default:
            break;
        }
    }
    // An empty change set settles the summaries' levels.
    model.Refresh(ColumnChangeSet());
}

void AccessBuilder::BuildAccessSettings() {
    ReadAccessSettings(GetMetaQuery()->GetAccessSettings(), GetGovernorContext(), *GetSettingsQuery());
}

// ---------------------------------------------------------------- StructuredBuilder

void StructuredBuilder::ConvertFilterReferences(AtExpr* pExpr) const {
    ReplaceQueryItemReferences(pExpr, GetColumnMap(), *GetStructuredMetaQuery());
}

void StructuredBuilder::BuildPrompts() {
    AccessBuilder::BuildPrompts();
    if (m_pPromptCopyMap == nullptr) return;
    StructuredMetaQuery& metaQuery = *GetStructuredMetaQuery();
    std::vector<AtExpr*> expressions;
    std::vector<LONG> ids;
    metaQuery.GetColumnIds(ids);
    for (LONG nId : ids) expressions.push_back(metaQuery.GetColumn(nId).GetExpression());
    // A list query has the first two filters only; a crosstab all four.
    for (int nKind = 0; nKind < FilterKind::Count; ++nKind)
        expressions.push_back(metaQuery.GetFilterSet().GetFilter(nKind));
    // The prompts copied for this edit stand in for their originals.
    RemapPromptsToCopies(expressions, *m_pPromptCopyMap);
}

void StructuredBuilder::BuildSortOrder() {
    StructuredMetaQuery& metaQuery = *GetStructuredMetaQuery();
    MetaQuerySortList& sortList = metaQuery.GetSortList();
    sortList.SetModels(&metaQuery.GetGroupingModel(), metaQuery.GetSecondGroupingModel());
    const std::vector<AtQCol*> columns = SortedQueryColumns(*GetStructuredQuery());
    const ColumnMap& map = GetColumnMap();

    // The innermost grouping level: the detail rows sort under it.
    LONG nInnermost = ColumnIds::Null;
    for (AtQCol* pColumn : columns)
        if (metaQuery.IsGroupingLevel(map.GetId(pColumn))) nInnermost = map.GetId(pColumn);
    // The last of the sorted columns that follow a level's entry and sort
    // that level's groups (the level itself when there are none): the
    // columns under the level and, under the innermost level, the detail
    // summaries, whose one value per group orders the groups rather than
    // the rows in them. With a position, only those the query sorts ahead
    // of it.
    auto lastSortedUnder = [&](LONG nLevel, bool bWithDetail, int nBeforePosition) {
        const std::vector<MetaQuerySortList::Entry>& entries = sortList.GetEntries();
        LONG nLast = nLevel;
        for (size_t i = static_cast<size_t>(sortList.IndexOf(nLevel)) + 1; i < entries.size(); ++i) {
            const auto [nId, nDirection] = entries[i];
            if (nDirection == 0 || metaQuery.IsGroupingLevel(nId)) break;
            const AtQCol* pColumn = map.GetItem(nId);
            if (pColumn == nullptr || pColumn->GetSortPosition() > nBeforePosition) break;
            const LONG nOf = metaQuery.GetLevelOf(nId);
            const bool bDetail = nOf == ColumnIds::Null || nOf == ColumnIds::DetailLevel;
            if (nOf != nLevel && !(bWithDetail && bDetail && pColumn->IsSummary())) break;
            nLast = nId;
        }
        return nLast;
    };

    std::vector<AtQCol*> underLevels;
    std::vector<AtQCol*> detail;
    std::vector<LONG> levelsSortedHere;
    for (AtQCol* pColumn : columns) {
        const LONG nId = map.GetId(pColumn);
        if (!metaQuery.IsGroupingLevel(nId)) continue;
        int nKind = SortKindOf(*pColumn);
        // A grouping level is always sorted.
        if (nKind == 0) {
            nKind = 1;
            metaQuery.SetModified(TRUE);
            levelsSortedHere.push_back(nId);
        }
        sortList.Append(nId, nKind);
    }
    for (AtQCol* pColumn : columns) {
        const LONG nId = map.GetId(pColumn);
        if (metaQuery.IsGroupingLevel(nId) || SortKindOf(*pColumn) == 0) continue;
        const LONG nLevel = metaQuery.GetLevelOf(nId);
        InsertBySortPosition(nLevel == ColumnIds::Null || nLevel == ColumnIds::DetailLevel ? detail : underLevels,
                             pColumn);
    }
    for (AtQCol* pColumn : underLevels) {
        const LONG nId = map.GetId(pColumn);
        const LONG nLevel = metaQuery.GetLevelOf(nId);
        if (metaQuery.IsGroupingLevel(nLevel) && sortList.IndexOf(nLevel) >= 0) {
            // Behind the columns already placed under the level, so the
            // query's own sorts keep their order.
            const LONG nAfter = lastSortedUnder(nLevel, false, INT_MAX);
            sortList.Append(nId, SortKindOf(*pColumn));
            sortList.MoveAfter(nId, nAfter);
        } else {
            sortList.Append(nId, SortKindOf(*pColumn));
            sortList.PlaceAfterLevel(nId, nLevel);
        }
        metaQuery.SetModified(TRUE);
    }
    for (AtQCol* pColumn : detail) sortList.Append(map.GetId(pColumn), SortKindOf(*pColumn));
    // A level the query left unsorted ordered its groups only after the
    // sorts the query has under it (for the innermost level, its detail
    // summaries too): the sort given to it here goes behind them, and a level
    // the query sorted after some of them stays behind those, so the
    // written-back query gives its rows in the order they came.
    for (AtQCol* pColumn : columns) {
        const LONG nLevel = map.GetId(pColumn);
        if (!metaQuery.IsGroupingLevel(nLevel)) continue;
        const bool bAdded = std::find(levelsSortedHere.begin(), levelsSortedHere.end(), nLevel) != levelsSortedHere.end();
        const LONG nAfter =
            lastSortedUnder(nLevel, nLevel == nInnermost, bAdded ? INT_MAX : pColumn->GetSortPosition());
        if (nAfter != nLevel) sortList.MoveAfter(nLevel, nAfter);
    }
    for (AtQCol* pColumn : columns) {
        const LONG nId = map.GetId(pColumn);
        if (!metaQuery.IsGroupingLevel(nId) && SortKindOf(*pColumn) == 0) sortList.Append(nId, 0);
    }
}

void StructuredBuilder::BuildDataSourceSettings() {
    AtQuery& query = *GetStructuredQuery();
    GovernorContext context = query.GetGovernorContext();
    ReadDataSourceSettings(GetStructuredMetaQuery()->GetDataSourceSettings(), context, query);
}

// ---------------------------------------------------------------- ListMetaQueryBuilder

ListMetaQueryBuilder::ListMetaQueryBuilder(const MetaQueryBuildRequest& request)
    : StructuredBuilder(request), m_pQuery(static_cast<AtPowerQuery*>(request.pQuery)), m_pMetaQuery(new ListMetaQuery) {}

ListMetaQueryBuilder::~ListMetaQueryBuilder() { delete m_pMetaQuery; }

MetaQuery* ListMetaQueryBuilder::GetMetaQuery() const { return m_pMetaQuery; }
AtQuery* ListMetaQueryBuilder::GetQuery() const { return m_pQuery; }
StructuredMetaQuery* ListMetaQueryBuilder::GetStructuredMetaQuery() const { return m_pMetaQuery; }

MetaQuery* ListMetaQueryBuilder::DetachMetaQuery() {
    MetaQuery* pMetaQuery = m_pMetaQuery;
    m_pMetaQuery = nullptr;
    return pMetaQuery;
}

void ListMetaQueryBuilder::BuildProperties() {
    AccessBuilder::BuildProperties();
    if (m_pQuery->IsColumnListFixed()) m_pMetaQuery->SetTemplate(TRUE);
    m_pMetaQuery->AdoptQueryRootItems(*static_cast<AtQRoot*>(m_pQuery->GetItemRoot()));
}

void ListMetaQueryBuilder::BuildColumns() {
    for (AtQCol* pColumn : QueryColumnsOf(m_pQuery->GetColumnList())) {
        std::unique_ptr<Column> pNew = RegisterColumn(pColumn);
        if (pNew) m_pMetaQuery->AddColumnAt(*pNew, -1);
    }
    ConvertItemReferences();
}

void ListMetaQueryBuilder::BuildFilters() {
    QueryFilterSet& filters = m_pMetaQuery->GetFilterSet();
    filters.SetPageState(0);
    ReadDistinctOption(filters, GetGovernorContext());
    filters.SetDisabled(FilterKind::Detail, m_pQuery->IsDetailFilterDisabled());
    filters.SetDisabled(FilterKind::Summary, m_pQuery->IsSummaryFilterDisabled());
    AtExpr* pDetail = CloneExpression(m_pQuery->GetDetailFilter());
    ConvertFilterReferences(pDetail);
    filters.SetFilter(FilterKind::Detail, pDetail);
    AtExpr* pSummary = CloneExpression(m_pQuery->GetSummaryFilter());
    ConvertFilterReferences(pSummary);
    filters.SetFilter(FilterKind::Summary, pSummary);
}
