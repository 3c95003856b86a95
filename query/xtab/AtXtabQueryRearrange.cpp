// A crosstab made from another crosstab: the new edges and cells, given as
// columns of the source crosstab, stand for columns of its inner query.
//
// The new crosstab pivots the source's inner query from its first build on,
// exactly as every later run does. Pivoting the source crosstab's own
// result instead would give a first result of another shape than every
// refresh: cells for every pair of values of the edges, also for pairs the
// data never holds, and no subtotals at the levels the new column edges
// bring in.
#include "query/xtab/AtXtabQuery.h"

#include "AtQCol.h"
#include "DetailSpec.h"
#include "QColList.h"

#include <vector>

namespace {

// The grouped column of the query at the level, or null.
AtQCol* GroupedAt(const AtQuery& query, int nLevel) {
    return FindQCol(query.GetOwnColumns(), [&](AtQCol* c) {
        return c->GetGroupingKind() == QColGrouping::Grouped && c->GetLevel() == nLevel;
    });
}

// The source crosstab's grouped column that heads the rows for the inner
// column (a row-edge clone), or null.
AtQCol* HeadingOf(const AtXtabQuery& source, const AtQCol* pInnerColumn) {
    return FindQCol(source.GetOwnColumns(), [&](AtQCol* c) {
        return c->GetGroupingKind() == QColGrouping::Grouped && c->GetAssociatedColumn() == pInnerColumn;
    });
}

}  // namespace

BOOL AtXtabQuery::MapOntoInnerQuery(AtXtabQuery& source, const CObList& rows, const CObList& columnItems,
                                    const CObList& cells, CObList& innerRows, CObList& innerColumns,
                                    CObList& innerCells) {
    AtPowerQuery* pInner = source.GetInnerPowerQuery();
    if (pInner == nullptr || source.GetXtabSnapshot() == nullptr) return FALSE;
    // A column of the source stands for the inner column it was made for;
    // null when it stands for none (a calculation of the source's own).
    auto innerOf = [&](AtQCol* pColumn) -> AtQCol* {
        if (pColumn == nullptr) return nullptr;
        if (pColumn->GetQuery() == &source && pColumn->GetAssociatedColumn() != nullptr)
            pColumn = pColumn->GetAssociatedColumn();
        return ListContains(pInner->GetOwnColumns(), pColumn) ? pColumn : nullptr;
    };

    // The new edges first, then the source's edges that were not moved:
    // a cell the source made per value of its column edges is a value of
    // those edges again.
    BOOL bEveryEdge = TRUE;
    ForEachQCol(rows, [&](AtQCol* c) {
        AtQCol* pEdge = innerOf(c);
        if (pEdge == nullptr) bEveryEdge = FALSE;
        else AddUnique(innerRows, pEdge);
    });
    ForEachQCol(columnItems, [&](AtQCol* c) {
        AtQCol* pEdge = innerOf(c);
        if (pEdge == nullptr) bEveryEdge = FALSE;
        else if (!ListContains(innerRows, pEdge)) AddUnique(innerColumns, pEdge);
    });
    if (!bEveryEdge) {
        innerRows.RemoveAll();
        innerColumns.RemoveAll();
        return FALSE;
    }
    ForEachQCol(source.m_columnItems, [&](AtQCol* c) {
        if (!ListContains(innerRows, c)) AddUnique(innerColumns, c);
    });
    ForEachQCol(source.m_rowItems, [&](AtQCol* c) {
        if (!ListContains(innerColumns, c)) AddUnique(innerRows, c);
    });

    // One cell per inner cell column, with the settings of the first new
    // cell made of it. Its level flags are the inner query's: a level the
    // source shows as a heading takes the new cell's flag at that
    // heading's level, a level the source spread over its cells keeps the
    // source cell's flag.
    auto hasCell = [&](const AtQCol* pColumn) {
        for (POSITION pos = innerCells.GetHeadPosition(); pos != nullptr;)
            if (static_cast<DetailSpec*>(innerCells.GetNext(pos))->GetColumn() == pColumn) return TRUE;
        return FALSE;
    };
    const int nLevels = pInner->GetMaxGroupLevel();
    for (POSITION pos = cells.GetHeadPosition(); pos != nullptr;) {
        const auto* pGiven = static_cast<const DetailSpec*>(cells.GetNext(pos));
        AtQCol* pColumn = innerOf(pGiven->GetColumn());
        if (pColumn == nullptr || hasCell(pColumn)) continue;
        const DetailSpec* pSourceCell = source.FindCellSpec(pColumn);
        auto* pCell = new DetailSpec(*pGiven);
        pCell->SetColumn(pColumn);
        pCell->SetSecondColumn(innerOf(pGiven->GetSecondColumn()));
        std::vector<BYTE> levels(static_cast<size_t>(nLevels), 0);
        for (int nLevel = 1; nLevel <= nLevels; ++nLevel) {
            const AtQCol* pHeading = HeadingOf(source, GroupedAt(*pInner, nLevel));
            const BOOL bFlag = pHeading != nullptr ? pGiven->GetLevelFlag(pHeading->GetLevel() - 1)
                               : pSourceCell != nullptr ? pSourceCell->GetLevelFlag(nLevel - 1)
                                                        : FALSE;
            levels[static_cast<size_t>(nLevel - 1)] = bFlag ? 1 : 0;
        }
        pCell->CopyLevels(levels);
        innerCells.AddTail(pCell);
    }
    for (POSITION pos = source.m_cellSpecs.GetHeadPosition(); pos != nullptr;) {
        const auto* pSourceCell = static_cast<const DetailSpec*>(source.m_cellSpecs.GetNext(pos));
        if (!hasCell(pSourceCell->GetColumn())) innerCells.AddTail(new DetailSpec(*pSourceCell));
    }
    return TRUE;
}
