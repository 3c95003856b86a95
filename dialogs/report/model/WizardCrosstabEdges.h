// The crosstab edges the wizard's crosstab page collects: catalog items (by
// their index in the wizard's item list) on the row edge, the column edge
// or in the cells, each item on one edge at most and at most four cells.
// A template's placeholders sit on the edges too (by their index in the
// template's placeholder list), each on the edge proposed for it; an item
// placed on a placeholder's edge binds to it when the placeholder takes it.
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
    // No item, no placeholder: the end of an edge, or no target.
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

    // A template's placeholder on an edge: the type it takes (0 any),
    // whether it takes several items and whether Finish needs one.
    struct Placeholder {
        Edge edge = Columns;
        int nType = 0;
        bool bMultiple = false;
        bool bRequired = false;
    };

    // Cells take no more than kMaxCells items; the edges take any number.
    bool CanAdd(Edge edge) const;
    // FALSE (nothing changed) when the item is on an edge already or the
    // edge cannot take more.
    bool Add(std::size_t nItem, Edge edge);
    // An item of a crosstab the report has already: it goes onto its edge
    // however many cells there are (only the user's additions are capped).
    // FALSE (nothing changed) when the item is on an edge already.
    bool AddExisting(std::size_t nItem, Edge edge);
    // The item (of the query type nType) goes onto the edge, from the edge
    // it sat on when it had one, before the item nBefore when that is on
    // the edge (else at its end). On the edge it binds to the placeholder
    // nTarget when that sits there and takes it, else to the first
    // placeholder of the edge that takes it; with none it is a plain item.
    // FALSE (nothing changed) when the cells are full and the item comes
    // from elsewhere.
    bool Place(std::size_t nItem, int nType, Edge edge, std::size_t nBefore = kNone, std::size_t nTarget = kNone);
    // The item leaves whichever edge holds it (and its placeholder).
    void Remove(std::size_t nItem);
    bool Holds(std::size_t nItem) const;
    // The edge the item sits on; FALSE when none.
    bool EdgeOf(std::size_t nItem, Edge& edge) const;
    const std::vector<std::size_t>& Of(Edge edge) const { return m_edges[edge]; }
    // The proposed edges of items chosen before the crosstab page (types[i]
    // is the query data type of item i), when no edge holds any yet: the
    // first number goes to the cells, the first character item to the
    // rows, every other item to the columns. FALSE (nothing changed) when
    // an edge was filled already.
    bool Suggest(const std::vector<int>& types);

    // The template's next placeholder, on the edge proposed as for items:
    // the first number placeholder in the cells, the first character one
    // on the rows, every other one on the columns. Its index.
    std::size_t AddPlaceholder(int nType, bool bMultiple, bool bRequired);
    const std::vector<Placeholder>& Placeholders() const { return m_placeholders; }
    // The placeholder the item is bound to; kNone for a plain item.
    std::size_t BoundTo(std::size_t nItem) const;
    bool IsBound(std::size_t nPlaceholder) const;

    // A row, a column and a cell, and every required placeholder bound:
    // what Finish needs.
    bool IsComplete() const;
    // The crosstab's choices over the wizard's items (catalogItems[i] is
    // item i; placeholders[p] the template's placeholder p): rows, then
    // columns, then cells, each edge in its order, the bound items with
    // their placeholders.
    WizardReportChoices Choices(const std::vector<AtExpr*>& catalogItems,
                                const std::vector<AtQCol*>& placeholders = {}) const;

private:
    bool Takes(std::size_t nPlaceholder, int nType, std::size_t nItem) const;

    std::array<std::vector<std::size_t>, 3> m_edges;
    std::vector<Placeholder> m_placeholders;
    // Item index to placeholder index.
    std::vector<std::pair<std::size_t, std::size_t>> m_bound;
};
