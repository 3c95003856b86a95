// Writing a crosstab meta-query back into its crosstab query. The edges and
// cells become the crosstab's row items, column items and cell
// specifications; the inner query is regrouped when the edges no longer
// match its levels; the filters go back to the query they came from; edge
// sorts and cell summaries that are gone leave the crosstab. A change the
// crosstab cannot take in place (the edges, a cell's levels or totals, an
// inner filter, an edge's sort direction) marks the crosstab for a rebuild:
// its results are cleared so that the next run makes its columns again.
//
// Written here: meta-queries whose edge items and cells all have query
// columns, as the build made them. Columns added while editing (their
// query columns, placeholders' expansions and new crosstab calculations)
// are not built and raise the not-built error.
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
    void WriteGrouping() override;
    void WriteSortOrder() override;
    void Finish() override;
    AtQuery* GetTargetQuery() const override;
    AtQuery* GetQuery() const override;
    MetaQuery* GetMetaQuery() const override;
    // The inner query: the structured steps write the data columns there.
    AtPowerQuery* GetStructuredQuery() const override { return m_pInner; }
    StructuredMetaQuery* GetStructuredMetaQuery() const override;

    // Whether the inner query's grouping no longer matches the edges.
    BOOL GroupingNeedsRewrite() const;
    // Whether this write marked the crosstab for a rebuild.
    BOOL IsRebuilding() const { return m_bRebuildQuery; }

private:
    AtQCol* ItemOf(LONG nId) const;
    std::vector<AtQCol*> ItemsOf(const std::vector<LONG>& ids) const;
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
    BOOL m_bRebuildQuery = FALSE;
    AtXtabQuery* m_pQuery;
    CrosstabMetaQuery* m_pMetaQuery;
};
