// Making a crosstab from a list query, giving it new lists, and turning it
// back into its inner query.
#include "query/xtab/AtXtabQuery.h"

#include "AtExpr.h"
#include "AtQCol.h"
#include "ArchiveMode.h"
#include "Cloning.h"
#include "DetailSpec.h"
#include "QColList.h"
#include "QueryErrorDisplay.h"
#include "QueryPromptList.h"
#include "QueryServices.h"
#include "ZelMessageBox.h"
#include "ZelTextIds.h"
#include "query/snapshot/AtXtabSnapshotTable.h"

namespace {

// The inner column a row column stands for (a column of the inner query
// stands for itself).
AtQCol* InnerColumnOf(AtQCol* pColumn) {
    return pColumn->GetAssociatedColumn() != nullptr ? pColumn->GetAssociatedColumn() : pColumn;
}

void AppendList(CObList& to, const CObList& from) {
    for (POSITION pos = from.GetHeadPosition(); pos != nullptr;) to.AddTail(from.GetNext(pos));
}

void DeleteSpecs(CObList& cells) {
    for (POSITION pos = cells.GetHeadPosition(); pos != nullptr;) delete cells.GetNext(pos);
    cells.RemoveAll();
}

}  // namespace

CrosstabMakeResult AtXtabQuery::MakeCrosstab(AtQuery* pQuery, const CObList& rows, const CObList& columnItems,
                                             CObList& cells) {
    const CrosstabMakeResult unchanged{FALSE, pQuery};
    if (pQuery == nullptr || !pQuery->ColumnCountDiffers(rows)) return unchanged;
    auto* pSource = dynamic_cast<AtPowerQuery*>(pQuery);
    if (pSource == nullptr) return unchanged;
    ForEachQCol(rows, [&](AtQCol* c) {
        if (c->GetGroupingKind() != QColGrouping::Grouped) pSource->GroupColumn(c, 0, TRUE);
    });
    // The column headings are groups of the list too: the pivot reads the
    // rows group by group, and a column dropped across the list may not be
    // one yet. (A crosstab's column items are inner groups already.)
    if (!pSource->IsXtabQuery()) {
        ForEachQCol(columnItems, [&](AtQCol* c) {
            if (c->GetGroupingKind() != QColGrouping::Grouped) pSource->GroupColumn(c, 0, TRUE);
        });
    }
    MakeDefaultCellSpecs(*pSource, rows, columnItems, cells);

    // A crosstab re-arranged pivots its source's inner query, its lists
    // standing for inner columns.
    auto* pSourceCrosstab = dynamic_cast<AtXtabQuery*>(pSource);
    CObList innerRows, innerColumns, innerCells;
    if (pSourceCrosstab != nullptr &&
        !MapOntoInnerQuery(*pSourceCrosstab, rows, columnItems, cells, innerRows, innerColumns, innerCells))
        return unchanged;
    AtPowerQuery* pInner = pSourceCrosstab != nullptr ? pSourceCrosstab->GetInnerPowerQuery() : pSource;
    const CObList& buildRows = pSourceCrosstab != nullptr ? innerRows : rows;
    const CObList& buildColumns = pSourceCrosstab != nullptr ? innerColumns : columnItems;
    CObList& buildCells = pSourceCrosstab != nullptr ? innerCells : cells;

    auto* pCrosstab = dynamic_cast<AtXtabQuery*>(pSource->ConvertToClass(RUNTIME_CLASS(AtXtabQuery)));
    if (pCrosstab == nullptr) {
        DeleteSpecs(innerCells);
        return unchanged;
    }
    pCrosstab->SetDataSourceFields(0, pCrosstab->GetSourceDataSourceKind(), pCrosstab->GetDataSourceFlag());
    // Calculations that read no database column stay with the crosstab.
    ForEachQCol(pSource->GetExtraColumns(), [&](AtQCol* c) {
        if (c->GetExpression() == nullptr || c->GetExpression()->UsesDatabaseColumn()) return;
        auto* pCopy = dynamic_cast<AtQCol*>(Clone(c, ZEL_ARCHIVE_PROMPT_COPY));
        if (pCopy != nullptr) pCrosstab->AddColumn(pCopy, -1, TRUE, TRUE);
    });

    // The source crosstab lets go of its inner query while the new one is
    // built over it.
    if (pSourceCrosstab != nullptr) pSourceCrosstab->GetXtabSnapshot()->ClearQuery();
    pCrosstab->AttachInnerQuery(pInner);
    // The conditions set on the source crosstab itself hold for the new one:
    // the build re-binds them to its columns, or fails with 310 or 311 for
    // a column it no longer has.
    if (pSourceCrosstab != nullptr) pCrosstab->CopyFiltersOf(*pSourceCrosstab);

    pCrosstab->m_nBuildMode = 1;
    pCrosstab->m_pMadeFrom = pSourceCrosstab;
    AtXtabSnapshotTable* pSnapshot = pCrosstab->GetXtabSnapshot();
    const BOOL bBuilt = pSnapshot != nullptr && pSnapshot->Build(buildRows, buildColumns, buildCells);
    pCrosstab->m_pMadeFrom = nullptr;
    pCrosstab->m_nBuildMode = 0;
    if (bBuilt) {
        if (pSourceCrosstab != nullptr) {
            // Its cells were the pattern of the new crosstab's; it goes.
            DeleteSpecs(cells);
            delete pSourceCrosstab;
        }
        cells.RemoveAll();  // the crosstab's now
        return CrosstabMakeResult{TRUE, pCrosstab};
    }
    // The caller keeps its specifications.
    for (POSITION pos = buildCells.GetHeadPosition(); pos != nullptr;) {
        const POSITION at = pCrosstab->m_cellSpecs.Find(buildCells.GetNext(pos));
        if (at != nullptr) pCrosstab->m_cellSpecs.RemoveAt(at);
    }
    DeleteSpecs(innerCells);
    if (!pCrosstab->GetErrorList().IsEmpty()) {
        ShowErrors(*pCrosstab);
        ZelMessageBoxById(IDS_CROSSTAB_NOT_BUILT, MB_ICONEXCLAMATION);
    }
    if (pSourceCrosstab != nullptr && pSnapshot != nullptr) {
        // The source crosstab takes its inner query back and is what the
        // new one reverts to.
        pSnapshot->ClearQuery();
        pSourceCrosstab->GetXtabSnapshot()->SetQuery(pInner, pSourceCrosstab);
        pSnapshot->SetQuery(pSourceCrosstab, pCrosstab);
    }
    return CrosstabMakeResult{FALSE, RevertToInnerQuery(pCrosstab)};
}

void AtXtabQuery::CopyFiltersOf(const AtXtabQuery& source) {
    for (const FilterSide& side : kFilterSides) {
        AtExpr* pFilter = (source.*side.get)();
        if (pFilter == nullptr) continue;
        // The copy reads the source's columns, which live until the build
        // is done.
        if (AtExpr* pCopy = CloneAs(pFilter, ZEL_ARCHIVE_PROMPT_COPY)) (this->*side.set)(pCopy, TRUE);
    }
}

AtQuery* AtXtabQuery::RevertToInnerQuery(AtXtabQuery* pCrosstab) {
    if (pCrosstab == nullptr) return nullptr;
    AtQuery* pInner = pCrosstab->GetInnerQuery();
    if (AtXtabSnapshotTable* pSnapshot = pCrosstab->GetXtabSnapshot()) pSnapshot->ClearQuery();
    if (pInner != nullptr) {
        // The crosstab's columns may still be shown: they go with the inner
        // query.
        for (CObList* pList : {&pCrosstab->GetOwnColumns(), &pCrosstab->GetExtraColumns()}) {
            while (!pList->IsEmpty()) pInner->GetCopyOnlyObjects().AddTail(pList->RemoveHead());
        }
        GetQueryPromptServices().MovePrompts(*pCrosstab, *pInner);
    }
    delete pCrosstab;
    if (pInner != nullptr) pInner->SetQueryUse(QueryUse::Ordinary);
    return pInner;
}

AtXtabQuery* AtXtabQuery::UpdateCrosstab(AtXtabQuery* pCrosstab, const CObList& rows, const CObList& columnItems,
                                         CObList& cells, BOOL bForce) {
    if (pCrosstab == nullptr) return nullptr;
    AtQuery* pInner = pCrosstab->GetInnerQuery();
    auto deleteGiven = [&cells]() {
        for (POSITION pos = cells.GetHeadPosition(); pos != nullptr;) delete cells.GetNext(pos);
        cells.RemoveAll();
    };
    if (pInner == nullptr || !pInner->ColumnCountDiffers(rows)) {
        deleteGiven();
        return pCrosstab;
    }

    BOOL bRowsChanged = rows.GetCount() != pCrosstab->m_rowItems.GetCount();
    for (POSITION pos = rows.GetHeadPosition(), at = pCrosstab->m_rowItems.GetHeadPosition();
         !bRowsChanged && pos != nullptr && at != nullptr;)
        bRowsChanged = InnerColumnOf(static_cast<AtQCol*>(rows.GetNext(pos))) != pCrosstab->m_rowItems.GetNext(at);
    if (bRowsChanged) {
        pCrosstab->MoveFiltersToInner(rows);
        pCrosstab->m_rowItems.RemoveAll();
        ForEachQCol(rows, [&](AtQCol* c) {
            AtQCol* pInnerColumn = InnerColumnOf(c);
            if (pInnerColumn->GetGroupingKind() != QColGrouping::Grouped) pInner->GroupColumn(pInnerColumn, 0, TRUE);
            pCrosstab->m_rowItems.AddTail(pInnerColumn);
        });
    }

    BOOL bChanged = bRowsChanged || columnItems.GetCount() != pCrosstab->m_columnItems.GetCount();
    for (POSITION pos = columnItems.GetHeadPosition(), at = pCrosstab->m_columnItems.GetHeadPosition();
         !bChanged && pos != nullptr && at != nullptr;)
        bChanged = columnItems.GetNext(pos) != pCrosstab->m_columnItems.GetNext(at);
    if (bChanged) {
        pCrosstab->m_columnItems.RemoveAll();
        AppendList(pCrosstab->m_columnItems, columnItems);
    }

    BOOL bCellsChanged = bChanged || cells.GetCount() != pCrosstab->m_cellSpecs.GetCount();
    if (!bCellsChanged) {
        // Every cell takes over what needs no run.
        for (POSITION pos = cells.GetHeadPosition(), at = pCrosstab->m_cellSpecs.GetHeadPosition();
             pos != nullptr && at != nullptr;) {
            const auto* pNew = static_cast<const DetailSpec*>(cells.GetNext(pos));
            if (static_cast<DetailSpec*>(pCrosstab->m_cellSpecs.GetNext(at))->AbsorbChanges(*pNew, pCrosstab->m_rowItems))
                bCellsChanged = TRUE;
        }
    }
    if (bCellsChanged) {
        pCrosstab->AdoptCellSpecs(cells);
        cells.RemoveAll();
        CObList cellColumns;
        for (POSITION pos = pCrosstab->m_cellSpecs.GetHeadPosition(); pos != nullptr;)
            cellColumns.AddTail(static_cast<DetailSpec*>(pCrosstab->m_cellSpecs.GetNext(pos))->GetColumn());
        pCrosstab->MarkColumns(cellColumns);
    } else {
        deleteGiven();
    }

    if (bCellsChanged || bForce) {
        pCrosstab->m_nBuildMode = 2;
        pCrosstab->Run(FALSE, TRUE);
        pCrosstab->m_nBuildMode = 0;
        pCrosstab->Invalidate(TRUE);
    }
    return pCrosstab;
}

void AtXtabQuery::MoveFiltersToInner(const CObList& newRows) {
    auto* pInner = GetInnerPowerQuery();
    CObList added;
    ForEachQCol(newRows, [&](AtQCol* c) {
        AtQCol* pInnerColumn = InnerColumnOf(c);
        if (m_rowItems.Find(pInnerColumn) == nullptr) added.AddTail(c);
    });
    CObList flagged;
    ForEachQCol(GetOwnColumns(), [&](AtQCol* c) {
        if (c->GetFlags() != 0) flagged.AddTail(c);
    });
    auto refersToAny = [](const AtExpr& filter, const CObList& columns) {
        BOOL bRefers = FALSE;
        ForEachQCol(columns, [&](AtQCol* c) { bRefers = bRefers || filter.RefersToColumn(c); });
        return bRefers;
    };
    for (const FilterSide& side : kFilterSides) {
        AtExpr* pFilter = (this->*side.get)();
        if (pFilter == nullptr) continue;
        if (!refersToAny(*pFilter, flagged) && refersToAny(*pFilter, added) && pInner != nullptr) {
            // A copy of the condition, joined to the inner query's own, reads
            // the inner columns.
            AtExpr* pMoved = CloneAs(pFilter, ZEL_ARCHIVE_PROMPT_COPY);
            if (AtExpr* pInnerFilter = (pInner->*side.get)(); pMoved != nullptr && pInnerFilter != nullptr) {
                AtExpr* pJoined = CloneAs(pInnerFilter, ZEL_ARCHIVE_COPY_SHARED_REFS, GetSnapshotTable() != nullptr ? 3 : 0);
                if (pJoined != nullptr) pJoined->AppendAnd(pMoved);
                delete pMoved;
                pMoved = pJoined;
            }
            if (pMoved != nullptr) {
                if (pMoved->RebindToColumns(&pInner->GetOwnColumns(), pInner) && pMoved->Parse())
                    (pInner->*side.set)(pMoved, TRUE);
                else
                    delete pMoved;
            }
        }
        (this->*side.set)(nullptr, TRUE);
    }
}
