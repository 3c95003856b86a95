// Building the meta-query of a crosstab query. A crosstab is its own query
// (the crosstab columns - among them the summary columns of the cells -,
// two filters and sorts) over an inner query that holds the data columns,
// grouped by the edges: column items first, then row items, the cells at
// the innermost level. The builder gives every column of both one
// meta-query column, places the edge items and cells, and reads the cells'
// summary levels back from the crosstab's summary columns.
//
// User-interface thread only.
#pragma once

#include <vector>

#include "MetaQueryBuilder.h"

class AtXtabQuery;
class CrosstabMetaQuery;

class CrosstabMetaQueryBuilder : public StructuredBuilder {
public:
    explicit CrosstabMetaQueryBuilder(const MetaQueryBuildRequest& request);
    ~CrosstabMetaQueryBuilder() override;

    void BuildProperties() override;
    void BuildColumns() override;
    void BuildFilters() override;
    void BuildGrouping() override;
    void BuildSortOrder() override;
    MetaQuery* DetachMetaQuery() override;
    void BuildPrompts() override;
    MetaQuery* GetMetaQuery() const override;
    AtQuery* GetQuery() const override;
    StructuredMetaQuery* GetStructuredMetaQuery() const override;
    // The inner query: the structured steps read the data columns there.
    AtPowerQuery* GetStructuredQuery() const override;

private:
    // One cell for every cell specification whose column has no meta-query
    // column yet, with its summary levels and totals.
    void BuildCrosstabCells();

    AtXtabQuery* m_pQuery;
    std::vector<AtQCol*> m_rowItems;
    std::vector<AtQCol*> m_columnItems;
    CrosstabMetaQuery* m_pMetaQuery;  // owned until detached
};
