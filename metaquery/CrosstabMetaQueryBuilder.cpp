/*
 * Fills a CrosstabMetaQuery from an AtXtabQuery and its inner query, step by step. BuildColumns
 * does the central work: it registers each query column once, gives it its role as query column,
 * edge item, cell or plain column, and keeps the edge items' query columns in two lists.
 * BuildSortOrder reads those lists and the column map, so it has to run after BuildColumns. The
 * builder owns the meta-query until DetachMetaQuery hands it to the caller.
 */
#include "CrosstabMetaQueryBuilder.h"

#include <algorithm>

#include "AtExpr.h"
#include "AtPowerQuery.h"
#include "AtQCol.h"
#include "ColumnMap.h"
#include "CrosstabMetaQuery.h"
#include "CrosstabQueryColumns.h"
#include "DetailSpec.h"
#include "ExprTokenEdits.h"
#include "GovernorReading.h"
#include "query/xtab/AtXtabQuery.h"

namespace {

// Sort orders 0 and 1 give an ascending entry, any other a descending one.
int EdgeSortKind(int nOrder) { return nOrder == QColSort::None || nOrder == QColSort::Ascending ? 1 : 2; }

}  // namespace

// The request has to carry an AtXtabQuery: for another kind of query the cast gives null, and the
// steps below use m_pQuery without testing it.
CrosstabMetaQueryBuilder::CrosstabMetaQueryBuilder(const MetaQueryBuildRequest& request)
    : StructuredBuilder(request),
      m_pQuery(dynamic_cast<AtXtabQuery*>(request.pQuery)),
      m_pMetaQuery(new CrosstabMetaQuery) {}

// After DetachMetaQuery the pointer is null and the delete does nothing.
CrosstabMetaQueryBuilder::~CrosstabMetaQueryBuilder() { delete m_pMetaQuery; }

MetaQuery* CrosstabMetaQueryBuilder::GetMetaQuery() const { return m_pMetaQuery; }
AtQuery* CrosstabMetaQueryBuilder::GetQuery() const { return m_pQuery; }
StructuredMetaQuery* CrosstabMetaQueryBuilder::GetStructuredMetaQuery() const { return m_pMetaQuery; }
// Null when the inner query is not an AtPowerQuery. The steps here that use the result test it and
// then leave out the inner query's part.
AtPowerQuery* CrosstabMetaQueryBuilder::GetStructuredQuery() const {
    return dynamic_cast<AtPowerQuery*>(m_pQuery->GetInnerQuery());
}

// The caller becomes the owner. The getters answer null from here on, so the build steps have to
// be finished before.
MetaQuery* CrosstabMetaQueryBuilder::DetachMetaQuery() {
    MetaQuery* pMetaQuery = m_pMetaQuery;
    m_pMetaQuery = nullptr;
    return pMetaQuery;
}

// The root items come from the inner query, while the fixed column list that makes the meta-query
// a template is a property of the crosstab itself.
void CrosstabMetaQueryBuilder::BuildProperties() {
    AccessBuilder::BuildProperties();
    if (AtPowerQuery* pInner = GetStructuredQuery())
        m_pMetaQuery->AdoptQueryRootItems(*static_cast<AtQRoot*>(pInner->GetItemRoot()));
    if (m_pQuery->IsColumnListFixed()) m_pMetaQuery->SetTemplate(TRUE);
}

// RegisterColumn answers null for a column that is registered already, so the order of the loops
// decides the role of a column found in several lists: crosstab query column first, then row item,
// column item, cell and last plain column.
void CrosstabMetaQueryBuilder::BuildColumns() {
    for (AtQCol* pColumn : QueryColumnsOf(m_pQuery->GetColumnList())) {
        std::unique_ptr<Column> pNew = RegisterColumn(pColumn);
        if (!pNew) continue;
        pNew->SetCrosstabCalculation(IsCrosstabCalculation(*pColumn));
        m_pMetaQuery->AddQueryColumn(*pNew, pColumn);
    }
    for (AtQCol* pItem : QueryColumnsOf(m_pQuery->GetRowItems())) {
        // Kept even when no new column was registered, because BuildSortOrder looks up the id of
        // each item in the map later.
        m_rowItems.push_back(pItem);
        if (std::unique_ptr<Column> pNew = RegisterColumn(pItem)) m_pMetaQuery->AddRowItem(*pNew, -1);
    }
    for (AtQCol* pItem : QueryColumnsOf(m_pQuery->GetColumnItems())) {
        m_columnItems.push_back(pItem);
        if (std::unique_ptr<Column> pNew = RegisterColumn(pItem)) m_pMetaQuery->AddColumnItem(*pNew, -1);
    }
    // Has to come before the inner query's column list is read; otherwise that loop would register
    // the cells' columns first, and the specifications would make no cells, losing their
    // aggregates and levels.
    BuildCrosstabCells();
    if (AtPowerQuery* pInner = GetStructuredQuery()) {
        for (AtQCol* pColumn : QueryColumnsOf(pInner->GetColumnList())) {
            std::unique_ptr<Column> pNew = RegisterColumn(pColumn);
            if (!pNew) continue;
            if (pColumn->IsDescribedColumn())
                m_pMetaQuery->AddCell(*pNew);
            else
                m_pMetaQuery->AddPlainColumn(*pNew);
        }
    }
    ConvertItemReferences();
    // Done last, so that filling the column table does not leave the new meta-query marked as
    // changed.
    m_pMetaQuery->SetColumnsChanged(FALSE);
}

// A cell's summary levels are put together from three sources: the specification's overall flags,
// the crosstab's summary columns and the subtotals made by the last run. The later two can only
// switch a summary on, not off.
void CrosstabMetaQueryBuilder::BuildCrosstabCells() {
    const std::vector<AtQCol*> summaries = CrosstabSummaryColumns(*m_pQuery);
    std::vector<AtQCol*> levels;
    m_pQuery->GetGroupColumnsByLevel(levels);
    const size_t n = levels.size();
    const ColumnMap& map = GetColumnMap();

    for (POSITION pos = m_pQuery->GetCellSpecs().GetHeadPosition(); pos != nullptr;) {
        const auto* pSpec = static_cast<const DetailSpec*>(m_pQuery->GetCellSpecs().GetNext(pos));
        // A column placed already (an edge item, say) makes no cell.
        std::unique_ptr<Column> pColumn = RegisterColumn(pSpec->GetColumn());
        if (!pColumn) continue;
        m_pMetaQuery->AddPlainColumn(*pColumn);
        auto pCell = std::make_unique<CrosstabCell>();
        pCell->column = *pColumn;
        if (AtQCol* pRelated = pSpec->GetSecondColumn()) {
            if (std::unique_ptr<Column> pNew = RegisterColumn(pRelated)) {
                m_pMetaQuery->AddPlainColumn(*pNew);
                pCell->relatedColumn = *pNew;
            } else {
                // The related column was registered earlier, perhaps as an edge item or by a
                // preceding cell, so its existing meta-query column is looked up instead of adding
                // a second one.
                pCell->relatedColumn = m_pMetaQuery->GetColumn(map.GetId(pRelated));
            }
        }
        pCell->option = pSpec->GetOptionWord();
        pCell->cellAggregate = pSpec->GetAggregateKind();
        pCell->summaryAggregate = pSpec->GetTotalFunction();
        pCell->levels = pSpec->GetLevels();
        // Row summaries total the cell over the row edge: the grand-total
        // row and group footers the report shows. Column summaries are the
        // total columns the pivot itself makes across the column edge.
        pCell->rowTotal = pSpec->GetRowOverall() ? 1 : 0;
        pCell->columnTotal = pSpec->GetColumnOverall() ? 1 : 0;
        // The flags of the n grouping levels are computed afresh, starting with just the innermost
        // one set; entries beyond n keep the specification's values. With n = 3, levels of 1,1,0,1
        // become 0,0,1,1.
        if (n > 0) {
            if (pCell->levels.size() < n) pCell->levels.resize(n, 0);
            std::fill(pCell->levels.begin(), pCell->levels.begin() + static_cast<long>(n), 0);
            pCell->levels[n - 1] = 1;
        }
        // A summary of the crosstab over the cell: at level 0 it is the
        // grand total of the rows, at a group level that group's footer.
        for (AtQCol* pSummary : summaries) {
            if (!SummarizesCell(*pSummary, pSpec->GetColumn())) continue;
            // Levels count from 1 while the flags count from 0, so a summary at level 2 sets
            // levels[1]. Level 0 has no flag and goes to the row total; a level beyond the flags
            // is ignored.
            const int h = pSummary->GetLevel();
            if (h == 0)
                pCell->rowTotal = 1;
            else if (h > 0 && n > 0 && static_cast<size_t>(h) <= pCell->levels.size())
                pCell->levels[static_cast<size_t>(h) - 1] = 1;
        }
        // The subtotals the pivot itself made count as well: without them
        // the sheet would show the cell's totals switched off, and the next
        // rebuild would drop them. Across the whole column edge they are
        // the column summaries.
        for (const int h : PivotSubtotalLevels(*m_pQuery, pSpec->GetColumn())) {
            // Unlike the summary columns above, level 0 here means the column total, not the row
            // total.
            if (h == 0)
                pCell->columnTotal = 1;
            else if (h > 0 && n > 0 && static_cast<size_t>(h) <= pCell->levels.size())
                pCell->levels[static_cast<size_t>(h) - 1] = 1;
        }
        // The saved copy has to be taken before the move on the next line empties pCell. It gives
        // the meta-query the cell as it was built, to compare with later edits.
        m_pMetaQuery->AddSavedCell(std::make_unique<CrosstabCell>(*pCell));
        m_pMetaQuery->AppendBuiltCell(std::move(pCell));
    }
}

void CrosstabMetaQueryBuilder::BuildFilters() {
    QueryFilterSet& filters = m_pMetaQuery->GetFilterSet();
    ReadDistinctOption(filters, GetGovernorContext());
    AtPowerQuery* pInner = GetStructuredQuery();
    // State 1 needs an inner query and a data source kind other than 1; otherwise the state is 2.
    filters.SetPageState(pInner != nullptr && ReadDataSourceKind(GetGovernorContext()) != 1 ? 1 : 2);
    struct FilterSource {
        int nKind;
        AtPowerQuery* pQuery;
        BOOL bSummary;
    } const sources[] = {{FilterKind::Detail, pInner, FALSE},
                         {FilterKind::Summary, pInner, TRUE},
                         {FilterKind::CrosstabDetail, m_pQuery, FALSE},
                         {FilterKind::CrosstabSummary, m_pQuery, TRUE}};
    // A source without a query is skipped, so without an inner query just the crosstab's own two
    // filters are read.
    for (const FilterSource& source : sources) {
        if (source.pQuery == nullptr) continue;
        filters.SetDisabled(source.nKind, source.bSummary ? source.pQuery->IsSummaryFilterDisabled()
                                                          : source.pQuery->IsDetailFilterDisabled());
        // The references are converted in a clone, which leaves the query's own filter expression
        // as it was.
        AtExpr* pFilter =
            CloneExpression(source.bSummary ? source.pQuery->GetSummaryFilter() : source.pQuery->GetDetailFilter());
        ConvertFilterReferences(pFilter);
        filters.SetFilter(source.nKind, pFilter);
    }
}

void CrosstabMetaQueryBuilder::BuildPrompts() {
    // The structured step re-points the prompts of the columns and of all
    // four filters, the crosstab's own two among them.
    StructuredBuilder::BuildPrompts();
}

// The edge grouping is rebuilt from the edge items, so BuildColumns has to have placed them
// before.
void CrosstabMetaQueryBuilder::BuildGrouping() {
    AccessBuilder::BuildGrouping();
    m_pMetaQuery->RebuildEdgeGrouping();
}

// Row items are appended before column items, each edge in the order SortQueryColumns gives it.
void CrosstabMetaQueryBuilder::BuildSortOrder() {
    MetaQuerySortList& sortList = m_pMetaQuery->GetSortList();
    sortList.SetModels(&m_pMetaQuery->GetGroupingModel(), m_pMetaQuery->GetSecondGroupingModel());
    const ColumnMap& map = GetColumnMap();
    // Sorts a temporary list, so m_rowItems and m_columnItems keep the order of the edges.
    auto inColumnOrder = [](const std::vector<AtQCol*>& items) {
        CObList sorted;
        for (AtQCol* pItem : items) sorted.AddTail(pItem);
        SortQueryColumns(sorted);
        return QueryColumnsOf(sorted);
    };
    for (AtQCol* pItem : inColumnOrder(m_rowItems)) {
        const LONG nId = map.GetId(pItem);
        // A negative id means that the item has no meta-query column, so there is nothing to sort
        // by.
        if (nId >= 0) sortList.Append(nId, EdgeSortKind(pItem->GetSortOrder()));
    }
    for (AtQCol* pItem : inColumnOrder(m_columnItems)) {
        const LONG nId = map.GetId(pItem);
        if (nId < 0) continue;
        // A column item sorts as the crosstab's own column of it; without
        // one, as the item itself.
        const AtQCol* pOwn = FindColumnWithObjectId(*m_pQuery, pItem->GetObjectID());
        sortList.Append(nId, EdgeSortKind((pOwn != nullptr ? pOwn : pItem)->GetSortOrder()));
    }
}
