// Writing a crosstab meta-query back into its crosstab query. The edges and
// cells become the crosstab's row items, column items and cell
// specifications; the inner query is regrouped when the edges no longer
// match its levels; the filters go back to the query they came from; edge
// sorts and cell summaries that are gone leave the crosstab. A change the
// crosstab cannot take in place (the edges, a cell's levels or totals, an
// inner filter, an edge's sort direction) marks the crosstab for a rebuild:
// its results are cleared so that the next run makes its columns again.
//
// Columns added while editing get query columns in the inner query; a
// placeholder on an edge or in a cell stands for the query columns of the
// columns bound to it (its expansion), each grouped, sorted and summarized
// in its place; new crosstab calculations become columns of the crosstab
// itself once they can be resolved against its columns and the inner
// query's, and are dropped otherwise.
//
// User-interface thread only.
#pragma once

#include <vector>

#include "AtQueryBuilder.h"

class AtXtabQuery;
class CrosstabMetaQuery;
struct CrosstabCell;

class AtXtabQueryBuilder : public AtQueryStructuredBuilder {
public:
    AtXtabQueryBuilder(AtXtabQuery* pQuery, CrosstabMetaQuery* pMetaQuery, ColumnMap& map);

    void Begin() override;
    void WriteColumns() override;
    void WriteFilters() override;
    void WritePrompts() override;
    void WriteGrouping() override;
    void WriteSortOrder() override;
    void Finish() override;
    AtQuery* GetTargetQuery() const override;
    AtQuery* GetQuery() const override;
    MetaQuery* GetMetaQuery() const override;
    // The inner query: the structured steps write the data columns there.
    AtPowerQuery* GetStructuredQuery() const override { return m_pInner; }
    StructuredMetaQuery* GetStructuredMetaQuery() const override;

    // The structured column steps, crosstab style: the new query columns
    // come from the edges and cells only; what was taken out leaves the
    // inner query and the crosstab; the marked columns join the new ones.
    void VisitWritableColumns(ColumnVisitor& visitor) override;
    void CollectNewItems(ReportQColVisitor& visitor) override;
    void RemoveQueuedItems(AtQuery& query) override;
    void MarkUsedItems(const std::vector<LONG>& ids) override;

    // Whether the inner query's grouping no longer matches the edges.
    BOOL GroupingNeedsRewrite() const;
    // Every value the expression refers to can be had: a query column of
    // the crosstab or its inner query (or one with the identifier of such a
    // column), or a meta-query column that is not dropped and has a query
    // column.
    BOOL IsResolvable(const AtExpr* pExpr) const;
    // Whether this write marked the crosstab for a rebuild.
    BOOL IsRebuilding() const { return m_bRebuildQuery; }

private:
    // How an edge item or a cell's column is written.
    enum class Part { Ordinary, Option, Expanded };
    Part PartOf(const Column& column) const;
    AtQCol* ItemOf(LONG nId) const;
    // The edge items, column edge first, then the cells' columns.
    std::vector<LONG> EdgeAndCellIds() const;
    // The query columns an edge item or a cell stands for: its own, or those
    // of its expansion; none for an option placeholder.
    std::vector<AtQCol*> ContributionOf(LONG nId) const;
    std::vector<AtQCol*> ContributionsOf(const std::vector<LONG>& ids) const;
    // The query columns this write made for a placeholder's bound columns or
    // a calculated placeholder's expansions.
    std::vector<AtQCol*> ExpansionOf(const Column& column) const;
    std::vector<AtQCol*> ItemsOf(const std::vector<LONG>& ids) const;
    // The crosstab's columns, then the inner query's.
    void CollectBothColumnLists(CObList& list) const;
    // A copy of the column's expression rebound to the crosstab's and the
    // inner query's columns (the caller owns it).
    AtExpr* ReboundCopy(const Column& column);
    void CheckCalculations();
    // The crosstab's columns whose meta-query columns were dropped (and are
    // not new) leave it and the column map.
    void TakeOutDroppedCrosstabColumns();
    void AddCalculations();
    // An option placeholder's query columns leave the inner query.
    void RemovePlaceholderItems(const Column& column);
    // The cell's level bytes for the collected edges, one for each query
    // column of an expanded edge item.
    void AdjustCellLevels(CrosstabCell& cell, size_t nRows, size_t nColumns);
    // The saved copy of a cell (same query column), else null.
    const CrosstabCell* FindSavedCell(const CrosstabCell& cell) const;
    // The cell changed at the level index (the number of levels: the whole
    // column edge) since the build or the last rebuild.
    BOOL CellChangedAtLevel(const CrosstabCell& cell, size_t nIndex) const;
    // Its level count, totals or a level byte changed.
    BOOL CellChanged(const CrosstabCell& cell) const;
    void RemoveStaleSummaries();
    void SetItemSort(AtQCol* q, int nOrder, int nPosition, BOOL bRowItem, BOOL bColumnItem);
    // The new lists replace the crosstab's (the cell specifications that
    // need no run are taken over in place); TRUE when the crosstab must run
    // again.
    BOOL EdgesDiffer(const std::vector<AtQCol*>& rows, const std::vector<AtQCol*>& columns, CObList& cellSpecs);

    AtPowerQuery* m_pInner = nullptr;
    // The ids of new crosstab calculations waiting to join the crosstab.
    std::vector<LONG> m_calculationIds;
    BOOL m_bRebuildQuery = FALSE;
    AtXtabQuery* m_pQuery;
    CrosstabMetaQuery* m_pMetaQuery;
};
