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
#include "data/snapshot/AtXtabSnapshotTable.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

namespace {

// The inner column a row column stands for (a column of the inner query
// stands for itself).
AtQCol* InnerColumnOf(AtQCol* pColumn) {
    return pColumn->GetAssociatedColumn() != nullptr ? pColumn->GetAssociatedColumn() : pColumn;
}

// Copies of the column's edge columns (mapped) and values, appended.
template <class Map>
void AppendKeys(std::vector<std::pair<AtQCol*, AtQColKeyValue*>>& keys, const AtQCol& column, Map&& map) {
    CObList columns;
    column.GetKeyColumns(columns);
    CPtrList values;
    column.GetKeyValues(values);
    POSITION at = values.GetHeadPosition();
    for (POSITION pos = columns.GetHeadPosition(); pos != nullptr;) {
        auto* pColumn = static_cast<AtQCol*>(columns.GetNext(pos));
        const auto* pFrom = at != nullptr ? static_cast<const AtQColKeyValue*>(values.GetNext(at)) : nullptr;
        auto* pValue = new AtQColKeyValue;
        if (pFrom != nullptr) {
            pValue->nLength = pFrom->nLength;
            pValue->pData = new BYTE[std::max<size_t>(1, pFrom->nLength)]();
            if (pFrom->pData != nullptr) std::memcpy(pValue->pData, pFrom->pData, pFrom->nLength);
            pValue->bNull = pFrom->bNull;
            pValue->nSqlType = pFrom->nSqlType;
        }
        pValue->bOwnsData = TRUE;
        keys.emplace_back(map(pColumn), pValue);
    }
}

void AppendList(CObList& to, const CObList& from) {
    for (POSITION pos = from.GetHeadPosition(); pos != nullptr;) to.AddTail(from.GetNext(pos));
}

}  // namespace

AtQuery* AtXtabQuery::MakeCrosstab(AtQuery* pQuery, const CObList& rows, const CObList& columnItems, CObList& cells) {
    if (pQuery == nullptr || !pQuery->ColumnCountDiffers(rows)) return pQuery;
    auto* pSource = dynamic_cast<AtPowerQuery*>(pQuery);
    if (pSource == nullptr) return pQuery;
    ForEachQCol(rows, [&](AtQCol* c) {
        if (c->GetGroupingKind() != QColGrouping::Grouped) pSource->GroupColumn(c, 0, TRUE);
    });
    MakeDefaultCellSpecs(*pSource, rows, columnItems, cells);

    auto* pCrosstab = dynamic_cast<AtXtabQuery*>(pSource->ConvertToClass(RUNTIME_CLASS(AtXtabQuery)));
    if (pCrosstab == nullptr) return pQuery;
    pCrosstab->SetDataSourceFields(0, pCrosstab->GetSourceDataSourceKind(), pCrosstab->GetDataSourceFlag());
    // Calculations that read no database column stay with the crosstab.
    ForEachQCol(pSource->GetExtraColumns(), [&](AtQCol* c) {
        if (c->GetExpression() == nullptr || c->GetExpression()->UsesDatabaseColumn()) return;
        auto* pCopy = dynamic_cast<AtQCol*>(Clone(c, ZEL_ARCHIVE_PROMPT_COPY));
        if (pCopy != nullptr) pCrosstab->AddColumn(pCopy, -1, TRUE, TRUE);
    });

    // A crosstab re-arranged: its inner query stays the inner query.
    auto* pSourceCrosstab = dynamic_cast<AtXtabQuery*>(pSource);
    pCrosstab->AttachInnerQuery(pSource);
    if (pSourceCrosstab != nullptr) {
        AppendList(pCrosstab->m_rowItems, pSourceCrosstab->m_rowItems);
        AppendList(pCrosstab->m_columnItems, pSourceCrosstab->m_columnItems);
    }

    pCrosstab->m_nBuildMode = 1;
    AtXtabSnapshotTable* pSnapshot = pCrosstab->GetXtabSnapshot();
    const BOOL bBuilt = pSnapshot != nullptr && pSnapshot->Build(rows, columnItems, cells);
    pCrosstab->m_nBuildMode = 0;
    if (bBuilt) {
        cells.RemoveAll();  // the crosstab's now
        if (pSourceCrosstab != nullptr) {
            AtXtabSnapshotTable* pOld = pSourceCrosstab->GetXtabSnapshot();
            AtQuery* pInner = pSourceCrosstab->GetInnerQuery();
            pCrosstab->TakeOverFromSourceCrosstab(*pSourceCrosstab);
            if (pOld != nullptr) pOld->ClearQuery();
            // The source crosstab goes with the snapshot's old query.
            if (pSnapshot != nullptr) pSnapshot->SetQuery(pInner, pCrosstab);
        }
        return pCrosstab;
    }
    // The caller keeps its specifications.
    for (POSITION pos = cells.GetHeadPosition(); pos != nullptr;) {
        const POSITION at = pCrosstab->m_cellSpecs.Find(cells.GetNext(pos));
        if (at != nullptr) pCrosstab->m_cellSpecs.RemoveAt(at);
    }
    if (!pCrosstab->GetErrorList().IsEmpty()) {
        ShowErrors(*pCrosstab);
        ZelMessageBoxById(IDS_CROSSTAB_NOT_BUILT, MB_ICONEXCLAMATION);
    }
    return RevertToInnerQuery(pCrosstab);
}

void AtXtabQuery::TakeOverFromSourceCrosstab(const AtXtabQuery& source) {
    // A column of the source stands for its inner column (a column the
    // source made itself stands for itself).
    auto innerOf = [&](AtQCol* pColumn) {
        return pColumn != nullptr && pColumn->GetQuery() == &source ? InnerColumnOf(pColumn) : pColumn;
    };
    auto repoint = [&](AtQCol* c) {
        AtQCol* pAssociated = c->GetAssociatedColumn();
        // The edges: the source's heading columns stand for their inner
        // columns; a cell of a source cell also has that cell's edges and
        // values after its own, as a cell made of the inner query has them.
        std::vector<std::pair<AtQCol*, AtQColKeyValue*>> keys;
        AppendKeys(keys, *c, innerOf);
        const BOOL bOfSource = pAssociated != nullptr && pAssociated->GetQuery() == &source;
        if (bOfSource) AppendKeys(keys, *pAssociated, innerOf);
        CObList old;
        c->GetKeyColumns(old);
        ForEachQCol(old, [&](AtQCol* k) { c->RemoveKeyColumn(k); });
        for (const auto& [pKey, pValue] : keys) {
            c->AddKeyColumn(pKey);
            c->AddKeyValue(pValue);
        }
        if (bOfSource) {
            AtQCol* pInner = innerOf(pAssociated);
            c->SetAssociatedColumn(pInner == pAssociated ? c : pInner);
        }
    };
    ForEachQCol(GetOwnColumns(), repoint);
    ForEachQCol(GetExtraColumns(), repoint);

    // The new column edges come before the source's: each cell the source
    // made for a value of its edges is a value of those edges now.
    CObList columnItems;
    ForEachQCol(m_columnItems, [&](AtQCol* c) {
        AtQCol* pInner = innerOf(c);
        if (columnItems.Find(pInner) == nullptr) columnItems.AddTail(pInner);
    });
    for (POSITION pos = source.m_columnItems.GetHeadPosition(); pos != nullptr;) {
        CObject* pItem = source.m_columnItems.GetNext(pos);
        if (columnItems.Find(pItem) == nullptr) columnItems.AddTail(pItem);
    }
    m_columnItems.RemoveAll();
    m_columnItems.AddTail(&columnItems);
    CObList rowItems;
    ForEachQCol(m_rowItems, [&](AtQCol* c) { rowItems.AddTail(innerOf(c)); });
    m_rowItems.RemoveAll();
    m_rowItems.AddTail(&rowItems);

    // One cell per inner cell column, summed up at the source's levels.
    CObList cells;
    for (POSITION pos = m_cellSpecs.GetHeadPosition(); pos != nullptr;) {
        auto* pSpec = static_cast<DetailSpec*>(m_cellSpecs.GetNext(pos));
        AtQCol* pInner = innerOf(pSpec->GetColumn());
        BOOL bTaken = FALSE;
        for (POSITION at = cells.GetHeadPosition(); at != nullptr && !bTaken;)
            bTaken = static_cast<DetailSpec*>(cells.GetNext(at))->GetColumn() == pInner;
        if (bTaken) {
            delete pSpec;
            continue;
        }
        pSpec->SetColumn(pInner);
        pSpec->SetSecondColumn(innerOf(pSpec->GetSecondColumn()));
        if (const DetailSpec* pSourceSpec = source.FindCellSpec(pInner)) pSpec->CopyLevels(pSourceSpec->GetLevels());
        cells.AddTail(pSpec);
    }
    m_cellSpecs.RemoveAll();
    m_cellSpecs.AddTail(&cells);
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
