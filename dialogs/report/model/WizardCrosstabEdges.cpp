#include "WizardCrosstabEdges.h"

#include <algorithm>

bool WizardCrosstabEdges::CanAdd(Edge edge) const { return edge != Cells || m_edges[Cells].size() < kMaxCells; }

bool WizardCrosstabEdges::Add(std::size_t nItem, Edge edge) {
    if (Holds(nItem) || !CanAdd(edge)) return false;
    m_edges[edge].push_back(nItem);
    return true;
}

void WizardCrosstabEdges::Remove(std::size_t nItem) {
    for (auto& edge : m_edges) edge.erase(std::remove(edge.begin(), edge.end(), nItem), edge.end());
}

bool WizardCrosstabEdges::Holds(std::size_t nItem) const {
    return std::any_of(m_edges.begin(), m_edges.end(), [nItem](const std::vector<std::size_t>& edge) {
        return std::find(edge.begin(), edge.end(), nItem) != edge.end();
    });
}

bool WizardCrosstabEdges::Suggest(const std::vector<int>& types) {
    constexpr int kNumber = 2, kCharacter = 3;
    if (std::any_of(m_edges.begin(), m_edges.end(), [](const std::vector<std::size_t>& edge) { return !edge.empty(); }))
        return false;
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

bool WizardCrosstabEdges::IsComplete() const {
    return std::none_of(m_edges.begin(), m_edges.end(), [](const std::vector<std::size_t>& edge) { return edge.empty(); });
}

WizardReportChoices WizardCrosstabEdges::Choices(const std::vector<AtExpr*>& catalogItems) const {
    WizardReportChoices choices;
    choices.nKind = WizardReportChoices::Crosstab;
    std::array<std::vector<std::size_t>*, 3> targets = {&choices.rows, &choices.columns, &choices.cells};
    for (std::size_t nEdge = 0; nEdge < m_edges.size(); ++nEdge)
        for (std::size_t nItem : m_edges[nEdge]) {
            targets[nEdge]->push_back(choices.items.size());
            choices.items.push_back(nItem < catalogItems.size() ? catalogItems[nItem] : nullptr);
        }
    return choices;
}
