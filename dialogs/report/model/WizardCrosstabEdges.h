// The crosstab edges the wizard's crosstab page collects: catalog items (by
// their index in the wizard's item list) on the row edge, the column edge
// or in the cells, each item on one edge at most and at most four cells.
// Choices turns them into what BuildWizardReport makes the crosstab from.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "WizardReport.h"

class WizardCrosstabEdges {
public:
    enum Edge { Rows = 0, Columns = 1, Cells = 2 };
    static constexpr std::size_t kMaxCells = 4;

    // Cells take no more than kMaxCells items; the edges take any number.
    bool CanAdd(Edge edge) const;
    // FALSE (nothing changed) when the item is on an edge already or the
    // edge cannot take more.
    bool Add(std::size_t nItem, Edge edge);
    // The item leaves whichever edge holds it.
    void Remove(std::size_t nItem);
    bool Holds(std::size_t nItem) const;
    const std::vector<std::size_t>& Of(Edge edge) const { return m_edges[edge]; }
    // The proposed edges of items chosen before the crosstab page (types[i]
    // is the query data type of item i), when no edge holds any yet: the
    // first number goes to the cells, the first character item to the
    // rows, every other item to the columns. FALSE (nothing changed) when
    // an edge was filled already.
    bool Suggest(const std::vector<int>& types);
    // A row, a column and a cell: what Finish needs.
    bool IsComplete() const;
    // The crosstab's choices over the wizard's items (catalogItems[i] is
    // item i): rows, then columns, then cells, each edge in its order.
    WizardReportChoices Choices(const std::vector<AtExpr*>& catalogItems) const;

private:
    std::array<std::vector<std::size_t>, 3> m_edges;
};
