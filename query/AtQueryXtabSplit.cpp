// The division of a list query's columns among the three edges of a
// crosstab: the row items (the row headings), the cell columns (summed up
// in the cells) and the column items (the column headings). Columns are
// grouped, ungrouped or associated where the division needs it, so that
// the query is ready to be the crosstab's inner query.
#include <algorithm>
#include <vector>

#include "AtQCol.h"
#include "AtQuery.h"
#include "QColList.h"

namespace {

// Expression data types the division tells apart.
constexpr int kNumberType = 2;
constexpr int kCharacterType = 3;

BOOL Holds(const CObList& list, const AtQCol* pColumn) { return list.Find(const_cast<AtQCol*>(pColumn)) != nullptr; }

// The grouped columns by level, then in column order within a level.
std::vector<AtQCol*> GroupedByLevel(const AtQuery& query) {
    CObList grouped;
    query.GetGroupedColumns(grouped);
    std::vector<AtQCol*> columns;
    ForEachQCol(grouped, [&](AtQCol* c) { columns.push_back(c); });
    std::stable_sort(columns.begin(), columns.end(),
                     [](const AtQCol* a, const AtQCol* b) { return a->GetLevel() < b->GetLevel(); });
    return columns;
}

}  // namespace

BOOL AtQuery::SplitForCrosstab(const CObList& selected, const CObList& more, CObList& cellColumns,
                               CObList& columnItems, CObList& rowItems) {
    int nLevel = GetMaxGroupLevel();

    // The row items: the columns chosen, grouped; without a choice the
    // deepest group, else the first group, else a character column.
    if (!selected.IsEmpty()) {
        ForEachQCol(selected, [&](AtQCol* c) {
            if (c->GetGroupingKind() != QColGrouping::Grouped) GroupColumn(c, 0, TRUE);
            rowItems.AddTail(c);
            nLevel = c->GetLevel();
        });
        ForEachQCol(more, [&](AtQCol* c) { rowItems.AddTail(c); });
    } else {
        std::vector<AtQCol*> levels;
        GetGroupColumnsByLevel(levels);
        AtQCol* pDeepest = nLevel > 0 ? levels[static_cast<size_t>(nLevel - 1)] : nullptr;
        if (pDeepest != nullptr) {
            // A lone group of a summed-up number is no heading: it is a cell.
            if (levels.size() == 1 && pDeepest->GetDataType() == kNumberType && pDeepest->IsSummary()) {
                pDeepest->SetLevelMode(QColGrouping::Detail, 0, TRUE);
                nLevel = GetMaxGroupLevel();
            } else {
                rowItems.AddTail(pDeepest);
            }
        }
        if (rowItems.IsEmpty() && GetMaxGroupLevel() > 0) {
            GetGroupColumnsByLevel(levels);
            if (levels[0] != nullptr) {
                rowItems.AddTail(levels[0]);
                nLevel = levels[0]->GetLevel();
            }
        }
        if (rowItems.IsEmpty() && !m_columns.IsEmpty()) {
            AtQCol* pLastText = nullptr;
            ForEachQCol(m_columns, [&](AtQCol* c) {
                if (c->GetDataType() == kCharacterType) pLastText = c;
            });
            AtQCol* pRow = pLastText != nullptr ? pLastText : static_cast<AtQCol*>(m_columns.GetHead());
            if (pRow->GetGroupingKind() != QColGrouping::Grouped) GroupColumn(pRow, 0, TRUE);
            rowItems.AddTail(pRow);
            nLevel = pRow->GetLevel();
        }
    }

    // The cell columns: every detail column, and the columns associated with
    // the row level.
    ForEachQCol(m_columns, [&](AtQCol* c) {
        if (Holds(rowItems, c)) return;
        if (c->GetLevel() == 0 || (c->GetGroupingKind() == QColGrouping::Associated && c->GetLevel() == nLevel))
            cellColumns.AddTail(c);
    });
    // None: a column that is neither grouped nor a row item becomes one -
    // a summary, else the last number, else the first of them.
    if (cellColumns.IsEmpty()) {
        std::vector<AtQCol*> free;
        ForEachQCol(m_columns, [&](AtQCol* c) {
            if (c->GetGroupingKind() != QColGrouping::Grouped && !Holds(rowItems, c)) free.push_back(c);
        });
        AtQCol* pCell = nullptr;
        for (AtQCol* c : free) {
            if (c->IsSummary()) {
                pCell = c;
                break;
            }
        }
        for (auto it = free.rbegin(); pCell == nullptr && it != free.rend(); ++it)
            if ((*it)->GetDataType() == kNumberType) pCell = *it;
        if (pCell == nullptr && !free.empty()) pCell = free.front();
        if (pCell != nullptr) {
            pCell->SetLevelMode(QColGrouping::Detail, 0, TRUE);
            cellColumns.AddTail(pCell);
        }
    }
    // Still none: a group that is no row item gives up its level - the first
    // number, else the first of them - and its sort.
    if (cellColumns.IsEmpty()) {
        std::vector<AtQCol*> groups;
        for (AtQCol* c : GroupedByLevel(*this))
            if (!Holds(rowItems, c)) groups.push_back(c);
        AtQCol* pCell = nullptr;
        for (AtQCol* c : groups) {
            if (c->GetDataType() == kNumberType) {
                pCell = c;
                break;
            }
        }
        if (pCell == nullptr && !groups.empty()) pCell = groups.front();
        if (pCell != nullptr) {
            UngroupColumn(pCell, TRUE);
            if (pCell->GetSortOrder() != QColSort::None) {
                const int nPosition = pCell->GetSortPosition();
                ForEachQCol(m_columns, [&](AtQCol* c) {
                    if (c != pCell && c->GetSortOrder() != QColSort::None && c->GetSortPosition() > nPosition)
                        SetColumnSort(c, c->GetSortPosition() - 1, c->GetSortOrder());
                });
                pCell->SetSort(QColSort::None, 0);
                InvalidateForChange();
            }
            cellColumns.AddTail(pCell);
        }
    }

    // The column items: the groups on neither edge, by level.
    for (AtQCol* c : GroupedByLevel(*this))
        if (!Holds(rowItems, c) && !Holds(cellColumns, c)) columnItems.AddTail(c);

    // Associated cells move to the new deepest level; the cells are the
    // query's marked columns.
    const int nDeepest = GetMaxGroupLevel();
    ForEachQCol(cellColumns, [&](AtQCol* c) {
        if (c->GetGroupingKind() == QColGrouping::Associated) AssociateColumn(c, nDeepest);
    });
    MarkColumns(cellColumns);
    return TRUE;
}
