/*
 * Keeps three ordered lists of item indexes, one per crosstab edge, and a separate list of pairs
 * that binds items to template placeholders. Add, AddExisting and Place keep an item on one edge
 * at most, and Remove takes it off its edge and out of its binding together. Suggest and
 * AddPlaceholder propose edges by data type. Choices finally renumbers the items into one list for
 * the report.
 */
#include "WizardCrosstabEdges.h"

#include <algorithm>

namespace {
constexpr int kNumber = 2, kCharacter = 3;
}

bool WizardCrosstabEdges::CanAdd(Edge edge) const { return edge != Cells || m_edges[Cells].size() < kMaxCells; }

// AddExisting may have put more than kMaxCells items in the cells; Add then refuses until removals
// bring the count below the limit.
bool WizardCrosstabEdges::Add(std::size_t nItem, Edge edge) {
    if (Holds(nItem) || !CanAdd(edge)) return false;
    m_edges[edge].push_back(nItem);
    return true;
}

bool WizardCrosstabEdges::AddExisting(std::size_t nItem, Edge edge) {
    if (Holds(nItem)) return false;
    m_edges[edge].push_back(nItem);
    return true;
}

// An item already bound to a single placeholder may take it again, so it can be moved within its
// edge without losing the binding.
bool WizardCrosstabEdges::Takes(std::size_t nPlaceholder, int nType, std::size_t nItem) const {
    if (nPlaceholder >= m_placeholders.size()) return false;
    const Placeholder& placeholder = m_placeholders[nPlaceholder];
    if (placeholder.nType != 0 && placeholder.nType != nType) return false;
    // A placeholder of one item takes another only in place of its own.
    return placeholder.bMultiple || !IsBound(nPlaceholder) || BoundTo(nItem) == nPlaceholder;
}

bool WizardCrosstabEdges::Place(std::size_t nItem, int nType, Edge edge, std::size_t nBefore, std::size_t nTarget) {
    Edge from = Rows;
    const bool bOnEdge = EdgeOf(nItem, from);
    if (edge == Cells && !(bOnEdge && from == Cells) && !CanAdd(Cells)) return false;
    // The placeholder is settled before Remove, because Takes must still see the item's present
    // binding. The target is tried first, then the edge's placeholders in order.
    std::size_t nInto = nTarget < m_placeholders.size() && m_placeholders[nTarget].edge == edge &&
                                Takes(nTarget, nType, nItem)
                            ? nTarget
                            : kNone;
    for (std::size_t n = 0; nInto == kNone && n < m_placeholders.size(); ++n)
        if (m_placeholders[n].edge == edge && Takes(n, nType, nItem)) nInto = n;
    Remove(nItem);
    std::vector<std::size_t>& items = m_edges[edge];
    // Searched after the removal, so the position is right when the item moves within its edge:
    // with 3, 5, 7, placing 7 before 3 gives 7, 3, 5. An nBefore not found means the end.
    const auto before = std::find(items.begin(), items.end(), nBefore);
    items.insert(nBefore == kNone ? items.end() : before, nItem);
    if (nInto != kNone) m_bound.emplace_back(nItem, nInto);
    return true;
}

void WizardCrosstabEdges::Remove(std::size_t nItem) {
    for (auto& edge : m_edges) edge.erase(std::remove(edge.begin(), edge.end(), nItem), edge.end());
    m_bound.erase(std::remove_if(m_bound.begin(), m_bound.end(), [nItem](const auto& b) { return b.first == nItem; }),
                  m_bound.end());
}

bool WizardCrosstabEdges::Holds(std::size_t nItem) const {
    Edge edge = Rows;
    return EdgeOf(nItem, edge);
}

bool WizardCrosstabEdges::EdgeOf(std::size_t nItem, Edge& edge) const {
    for (std::size_t n = 0; n < m_edges.size(); ++n)
        if (std::find(m_edges[n].begin(), m_edges[n].end(), nItem) != m_edges[n].end()) {
            // The Edge values double as indexes into m_edges, so their order must not change.
            edge = static_cast<Edge>(n);
            return true;
        }
    return false;
}

bool WizardCrosstabEdges::Suggest(const std::vector<int>& types) {
    if (std::any_of(m_edges.begin(), m_edges.end(), [](const std::vector<std::size_t>& edge) { return !edge.empty(); }))
        return false;
    // Types 3, 2, 3, 2 put item 0 on the rows, item 1 in the cells and items 2 and 3 on the
    // columns.
    for (std::size_t n = 0; n < types.size(); ++n) {
        if (types[n] == kNumber && m_edges[Cells].empty())
            m_edges[Cells].push_back(n);
        else if (types[n] == kCharacter && m_edges[Rows].empty())
            m_edges[Rows].push_back(n);
        else
            m_edges[Columns].push_back(n);
    }
    return true;
}

// Only placeholders are looked at, not items, so the proposal depends on the order in which the
// placeholders are added.
std::size_t WizardCrosstabEdges::AddPlaceholder(int nType, bool bMultiple, bool bRequired) {
    const auto hasOn = [this](Edge edge) {
        return std::any_of(m_placeholders.begin(), m_placeholders.end(),
                           [edge](const Placeholder& p) { return p.edge == edge; });
    };
    Edge edge = Columns;
    if (nType == kNumber && !hasOn(Cells))
        edge = Cells;
    else if (nType == kCharacter && !hasOn(Rows))
        edge = Rows;
    m_placeholders.push_back({edge, nType, bMultiple, bRequired});
    return m_placeholders.size() - 1;
}

std::size_t WizardCrosstabEdges::BoundTo(std::size_t nItem) const {
    for (const auto& [nBoundItem, nPlaceholder] : m_bound)
        if (nBoundItem == nItem) return nPlaceholder;
    return kNone;
}

bool WizardCrosstabEdges::IsBound(std::size_t nPlaceholder) const {
    return std::any_of(m_bound.begin(), m_bound.end(), [nPlaceholder](const auto& b) { return b.second == nPlaceholder; });
}

bool WizardCrosstabEdges::IsComplete() const {
    // An unbound placeholder that is not required does not hold back completion.
    for (std::size_t n = 0; n < m_placeholders.size(); ++n)
        if (m_placeholders[n].bRequired && !IsBound(n)) return false;
    return std::none_of(m_edges.begin(), m_edges.end(), [](const std::vector<std::size_t>& edge) { return edge.empty(); });
}

WizardReportChoices WizardCrosstabEdges::Choices(const std::vector<AtExpr*>& catalogItems,
                                                 const std::vector<AtQCol*>& placeholders) const {
    WizardReportChoices choices;
    choices.nKind = WizardReportChoices::Crosstab;
    // The order must match the Edge values, since nEdge indexes both arrays.
    std::array<std::vector<std::size_t>*, 3> targets = {&choices.rows, &choices.columns, &choices.cells};
    for (std::size_t nEdge = 0; nEdge < m_edges.size(); ++nEdge)
        for (std::size_t nItem : m_edges[nEdge]) {
            const std::size_t nPlaceholder = BoundTo(nItem);
            if (nPlaceholder != kNone && nPlaceholder < placeholders.size())
                choices.bindings.push_back({placeholders[nPlaceholder], choices.items.size()});
            // The size before the push is the new item's index, so bindings and edges are written
            // first. Rows 4, columns 0 and 2, cells 1 give the items 4, 0, 2, 1 with rows 0,
            // columns 1 and 2, cells 3.
            targets[nEdge]->push_back(choices.items.size());
            // An index beyond the catalog items becomes a null entry, which keeps the later
            // positions right.
            choices.items.push_back(nItem < catalogItems.size() ? catalogItems[nItem] : nullptr);
        }
    return choices;
}
