// A crosstab run: the inner query's columns are brought in line with the
// crosstab, the snapshot runs the inner query and pivots its rows, and the
// generated columns take the place of the crosstab's own.
#include "query/xtab/AtXtabQuery.h"

#include "AtExpr.h"
#include "AtExprStructuralTokens.h"
#include "AtQCol.h"
#include "ArchiveMode.h"
#include "Cloning.h"
#include "DetailSpec.h"
#include "QColList.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "query/snapshot/AtXtabSnapshotTable.h"

#include <vector>

namespace {

BOOL HasColumnWithId(const CObList& columns, const ObjectID& id) {
    return FindQCol(columns, [&](AtQCol* c) { return c->GetObjectID() == id; }) != nullptr;
}

// TRUE when the column's whole expression is one AtExprNull token. The count is tested before the
// first token is read, so an empty expression gives FALSE, as does a column without an expression.
BOOL IsNullPlaceholder(const AtQCol& column) {
    const AtExpr* pExpr = column.GetExpression();
    return pExpr != nullptr && pExpr->GetTokenCount() == 1 && pExpr->GetFirstToken()->IsKindOf(RUNTIME_CLASS(AtExprNull));
}

// The crosstab's own column rather than one generated for an inner column.
BOOL IsOwnAssociated(const AtQCol& column) {
    // An association of a column with itself counts as no association.
    return column.GetAssociatedColumn() == nullptr || column.GetAssociatedColumn() == &column;
}

AtQCol* CopyColumn(const AtQCol& column, int nMode) { return CloneAs(&column, nMode); }

}  // namespace

// Null when there is no snapshot table or it is of another class, so callers test the result
// before they build or attach a query.
AtXtabSnapshotTable* AtXtabQuery::GetXtabSnapshot() const {
    return dynamic_cast<AtXtabSnapshotTable*>(AtQuery::GetSnapshotTable());
}

// Null both when no inner query is attached and when the attached one is not a power query. The
// methods that edit the inner query's columns do nothing in either case.
AtPowerQuery* AtXtabQuery::GetInnerPowerQuery() const {
    AtQuery* pInner = GetInnerQuery();
    return pInner != nullptr && pInner->IsPowerQuery() ? dynamic_cast<AtPowerQuery*>(pInner) : nullptr;
}

// Takes ownership of the given specifications and deletes the held ones that are not among them.
// Holding A and B and given B and C, it deletes A and ends with B and C. The caller must not
// delete the specifications afterwards.
void AtXtabQuery::AdoptCellSpecs(const CObList& cells) {
    // Given its own list, the method would empty it before copying from it.
    if (&cells == &m_cellSpecs) return;
    for (POSITION pos = m_cellSpecs.GetHeadPosition(); pos != nullptr;) {
        CObject* pOld = m_cellSpecs.GetNext(pos);
        if (cells.Find(pOld) == nullptr) delete pOld;
    }
    m_cellSpecs.RemoveAll();
    for (POSITION pos = cells.GetHeadPosition(); pos != nullptr;) m_cellSpecs.AddTail(cells.GetNext(pos));
}

// Keeps a column alive after it leaves the query, at most once in the copy-only list. It does not
// unlink the column from the list it came from; that is left to the caller.
void AtXtabQuery::Retire(AtQCol* pColumn) {
    if (pColumn != nullptr && GetCopyOnlyObjects().Find(pColumn) == nullptr) GetCopyOnlyObjects().AddTail(pColumn);
}

// A column is missing when it is the crosstab's own, has an expression, and the inner query holds
// no column with its object ID. The ID decides, not the name, so a renamed column is not copied a
// second time.
BOOL AtXtabQuery::IsMissingFromInner(const AtQCol* pColumn) const {
    const AtQuery* pInner = GetInnerQuery();
    if (pColumn == nullptr || pInner == nullptr || !IsOwnAssociated(*pColumn)) return FALSE;
    AtExpr* pExpr = pColumn->GetExpression();
    if (pExpr == nullptr || pExpr->MatchesNullFlag(1) || pInner->FindColumnById(pColumn->GetObjectID()) != nullptr)
        return FALSE;
    // A column over the crosstab's own columns (a summary of its cells, a
    // calculation across them) belongs to the crosstab: a copy in the inner
    // query would read the cells of a pivot the next run replaces.
    std::vector<AtQCol*> values;
    pExpr->CollectReferencedValues(values);
    for (const AtQCol* pValue : values)
        if (GetOwnColumns().Find(const_cast<AtQCol*>(pValue)) != nullptr ||
            GetExtraColumns().Find(const_cast<AtQCol*>(pValue)) != nullptr)
            return FALSE;
    return TRUE;
}

// Works in a fixed order: grouped columns level by level, then the remaining ones, then the
// expressions, then the filters. Each later step relies on the columns the earlier ones put into
// the inner query.
void AtXtabQuery::AddMissingColumnsToInner() {
    AtPowerQuery* pInner = GetInnerPowerQuery();
    if (pInner == nullptr) return;
    CObList added;
    auto addCopy = [&](AtQCol* c) {
        AtQCol* pCopy = CopyColumn(*c, ZEL_ARCHIVE_PROMPT_COPY);
        if (pCopy == nullptr) return static_cast<AtQCol*>(nullptr);
        pCopy->SetQuery(pInner);
        pInner->AddColumn(pCopy, -1, FALSE, TRUE);
        added.AddTail(pCopy);
        return pCopy;
    };
    std::vector<AtQCol*> levels;
    GetGroupColumnsByLevel(levels);
    for (AtQCol* c : levels) {
        if (c == nullptr || !IsMissingFromInner(c)) continue;
        const int nInnerLevel = MapLevelToInner(*c);
        if (AtQCol* pCopy = addCopy(c)) {
            // The copy is first set back to a plain detail column, so that GroupColumn places it
            // at the inner level and not on top of the crosstab's own grouping.
            pCopy->SetLevelMode(QColGrouping::Detail, 0, FALSE);
            pInner->GroupColumn(pCopy, nInnerLevel, FALSE);
        }
    }
    pInner->NormalizeGrouping();
    ForEachQCol(GetOwnColumns(), [&](AtQCol* c) {
        if (c->GetGroupingKind() == QColGrouping::Grouped || !IsMissingFromInner(c)) return;
        const BOOL bAssociated = c->GetGroupingKind() == QColGrouping::Associated;
        const int nLevel = bAssociated ? MapAssociationLevel(*c) : 0;
        if (AtQCol* pCopy = addCopy(c)) {
            if (bAssociated) pInner->AssociateColumn(pCopy, nLevel);
        }
    });
    // Expressions are re-bound only when the last copy is in place, so a copy that refers to
    // another copy finds it whichever was added first.
    ForEachQCol(added, [&](AtQCol* c) {
        if (c->GetExpression() != nullptr) c->GetExpression()->RebindToColumns(&pInner->GetOwnColumns(), pInner);
    });
    for (const FilterSide& side : kFilterSides) {
        AtExpr* pFilter = (this->*side.get)();
        // A filter goes down only to a side where the inner query has none; a condition already
        // set there is kept, not joined or replaced.
        if (pFilter == nullptr || (pInner->*side.get)() != nullptr || pFilter->MatchesNullFlag(1)) continue;
        AtExpr* pCopy = CloneAs(pFilter, ZEL_ARCHIVE_PROMPT_COPY);
        if (pCopy != nullptr && pCopy->RebindToColumns(&pInner->GetOwnColumns(), pInner))
            (pInner->*side.set)(pCopy, TRUE);
        else
            delete pCopy;
    }
}

void AtXtabQuery::RemoveMarkedColumnsFromInner() {
    AtPowerQuery* pInner = GetInnerPowerQuery();
    if (pInner == nullptr) return;
    // The marked columns are gathered first because RemoveColumn changes the list that would
    // otherwise be walked.
    CObList marked;
    ForEachQCol(pInner->GetOwnColumns(), [&](AtQCol* c) {
        if (c->GetRemovalMark()) marked.AddTail(c);
    });
    ForEachQCol(marked, [&](AtQCol* c) {
        pInner->RemoveColumn(c);
        pInner->InlineColumnReferences(c);
        // Report objects may still show it: it goes with the inner query.
        pInner->GetCopyOnlyObjects().AddTail(c);
    });
}

// Returns FALSE before touching anything when the snapshot or the inner query is absent. Otherwise
// the result is that of the build, and it also decides whether the results count as valid. Neither
// argument affects the run.
BOOL AtXtabQuery::Run(BOOL bFirstRowOnly, BOOL bShowRowCount) {
    (void)bFirstRowOnly;
    (void)bShowRowCount;
    AtXtabSnapshotTable* pSnapshot = GetXtabSnapshot();
    AtQuery* pInner = GetInnerQuery();
    if (pSnapshot == nullptr || pInner == nullptr) return FALSE;
    AddMissingColumnsToInner();
    RemoveMarkedColumnsFromInner();

    // The build gets copies of the lists: RebuildColumns empties m_rowItems before it reads its
    // rows argument, so the member itself must not be passed down as that argument.
    CObList rows, columnItems, cells;
    rows.AddTail(&m_rowItems);
    columnItems.AddTail(&m_columnItems);
    cells.AddTail(&m_cellSpecs);
    CObList marked;
    pInner->GetMarkedColumns(marked);
    CObList grouped;
    pInner->GetGroupedColumns(grouped);
    // With no column edges set, the inner query's groups that are not rows become the column
    // edges. Grouped by region and year with region as the row, the crosstab gets year across.
    if (columnItems.IsEmpty()) {
        ForEachQCol(grouped, [&](AtQCol* c) {
            if (rows.Find(c) == nullptr) columnItems.AddTail(c);
        });
    }
    // Without cells (a crosstab of an old file): one per marked column,
    // summed up at the levels of the edges as a new crosstab's are.
    const BOOL bDefaultCells = cells.IsEmpty();
    if (bDefaultCells) {
        // One flag per inner group level, stored at level minus one. With three levels and edges
        // at levels 1 and 3 the flags are 1, 0, 1; a level outside 1 to 3 is passed over.
        std::vector<BYTE> flags(static_cast<size_t>(pInner->GetMaxGroupLevel()), 0);
        for (const CObList* pEdges : {&rows, &columnItems}) {
            ForEachQCol(*pEdges, [&](AtQCol* c) {
                if (c->GetLevel() >= 1 && static_cast<size_t>(c->GetLevel()) <= flags.size())
                    flags[static_cast<size_t>(c->GetLevel() - 1)] = 1;
            });
        }
        ForEachQCol(marked, [&](AtQCol* c) { cells.AddTail(new DetailSpec(c, flags, 0, 0, FALSE, FALSE, nullptr, 0)); });
    }
    if (pSnapshot->GetDetailTable() == nullptr) pSnapshot->MakeDetailTable();

    const BOOL bBuilt = pSnapshot->Build(rows, columnItems, cells);
    if (bDefaultCells) {
        // Defaults the rebuild did not take are the run's to delete.
        for (POSITION pos = cells.GetHeadPosition(); pos != nullptr;) {
            CObject* pSpec = cells.GetNext(pos);
            if (m_cellSpecs.Find(pSpec) == nullptr) delete pSpec;
        }
    }
    // Only a failed build that fetched no rows clears the columns here; after a failure with rows
    // this step leaves them alone.
    if (!bBuilt && pInner->GetFetchedRowCount() == 0) {
        // No rows, no columns; report objects may still show the old ones,
        // which go with the crosstab.
        for (CObList* pList : {&GetOwnColumns(), &GetExtraColumns()})
            while (!pList->IsEmpty()) Retire(static_cast<AtQCol*>(pList->RemoveHead()));
    }
    // The inner query is attached again after a failed build too. pInner was read at the start, so
    // clearing the snapshot does not lose it.
    pSnapshot->ClearQuery();
    pSnapshot->SetQuery(pInner, this);
    SetResultsValid(bBuilt);
    m_nReservedWord = 0;
    return bBuilt;
}

// A match needs the same associated column, the same keys and the same name. A candidate's name
// that holds the separator is compared with each separator turned into a space: if the separator
// were a slash, "North/Sales" would match "North Sales".
AtQCol* AtXtabQuery::FindMatch(const AtQCol& newColumn, const CObList& candidates) {
    const CString separator = ZelGetString(IDS_TITLE_SEPARATORS);
    return FindQCol(candidates, [&](AtQCol* c) {
        if (c->GetAssociatedColumn() != newColumn.GetAssociatedColumn() || !c->HasSameKeys(newColumn)) return false;
        if (c->GetName().Find(separator) < 0) return c->GetName() == newColumn.GetName();
        CString plain = c->GetName();
        plain.Replace(separator, " ");
        return plain == newColumn.GetName();
    });
}

// Hands the old column's object ID and sort to its successor, so both survive a rebuild. As the
// two then share an ID, CarryOverCandidates finds the candidate already present and does not copy
// it. Without a match the new column keeps its own ID.
void AtXtabQuery::MatchColumn(AtQCol& newColumn, const CObList& candidates) {
    AtQCol* pMatch = FindMatch(newColumn, candidates);
    if (pMatch == nullptr) return;
    if (pMatch->GetName() != newColumn.GetName()) pMatch->SetName(newColumn.GetName());
    newColumn.SetObjectID(pMatch->GetObjectID());
    newColumn.SetSort(pMatch->GetSortOrder(), pMatch->GetSortPosition());
    if (IsNullPlaceholder(*pMatch)) pMatch->SetRemovalMark(TRUE);
}

// Replaces the crosstab's columns with the generated ones, then carries over old columns that can
// still be computed. It returns FALSE only when validation fails; by then the row, column and cell
// lists are already those of the new build.
BOOL AtXtabQuery::RebuildColumns(const CObList& rows, const CObList& columnItems, const CObList& cells,
                                 CObList& newColumns, const CObList& extraColumns) {
    // The lists of the build; a row stands for its inner column.
    m_rowItems.RemoveAll();
    ForEachQCol(rows, [&](AtQCol* c) {
        m_rowItems.AddTail(c->GetAssociatedColumn() != nullptr ? c->GetAssociatedColumn() : c);
    });
    // When the caller passes the member itself, clearing it would lose the items before they are
    // copied.
    if (&columnItems != &m_columnItems) {
        m_columnItems.RemoveAll();
        m_columnItems.AddTail(const_cast<CObList*>(&columnItems));
    }
    AdoptCellSpecs(cells);

    CObList candidates;
    candidates.AddTail(&GetOwnColumns());
    // The build mode is 1 while MakeCrosstab builds, 2 while UpdateCrosstab runs and 0 otherwise.
    // Orphaned associations are weeded out in modes 0 and 1 only.
    if (m_nBuildMode != 2) {
        for (POSITION pos = candidates.GetHeadPosition(); pos != nullptr;) {
            // GetNext moves pos on, so the element's own position is kept for RemoveAt.
            const POSITION at = pos;
            auto* c = static_cast<AtQCol*>(candidates.GetNext(pos));
            CStringList missing;
            if (!IsRepresented(*c, newColumns) && !CanResolveColumn(*c, newColumns, missing) && IsOrphanedAssociation(*c)) {
                candidates.RemoveAt(at);
                Retire(c);
            }
        }
    }
    // Extra columns compete for a place only in mode 0. The separate list remembers which
    // candidates were extra, so that a carried-over copy is added as extra again.
    CObList extraCandidates;
    if (m_nBuildMode != 1 && m_nBuildMode != 2) {
        extraCandidates.AddTail(&GetExtraColumns());
        candidates.AddTail(&extraCandidates);
    }

    if (m_pMadeFrom != nullptr) {
        // A new column that stands for a column of the source crosstab (a
        // heading of the same inner column) takes its identity and sort;
        // the source's columns stay the source's.
        ForEachQCol(newColumns, [&](AtQCol* c) {
            if (const AtQCol* pSame = FindMatch(*c, m_pMadeFrom->GetOwnColumns())) {
                c->SetObjectID(pSame->GetObjectID());
                c->SetSort(pSame->GetSortOrder(), pSame->GetSortPosition());
            }
        });
    }
    RenumberSorts(newColumns);
    ForEachQCol(newColumns, [&](AtQCol* c) { MatchColumn(*c, candidates); });
    // Matching may have overwritten sort positions with those of old columns, so the sorts are
    // numbered again.
    RenumberSorts(newColumns);

    // Validation has to come before the column lists are emptied, so that a failure returns with
    // the old columns still listed.
    if (m_nBuildMode != 2 && !ValidateColumns(newColumns)) {
        ClearResultsAndInvalidate();
        return FALSE;
    }

    // RemoveAll drops the pointers, not the objects; the old own columns live on through the
    // candidates list until they are retired.
    GetOwnColumns().RemoveAll();
    GetExtraColumns().RemoveAll();
    CObList kept;
    ForEachQCol(newColumns, [&](AtQCol* c) {
        AddColumn(c, -1, extraColumns.Find(c) != nullptr, TRUE);
        kept.AddTail(c);
    });
    CarryOverCandidates(candidates, extraCandidates, kept);

    CObList toRemove;
    ForEachQCol(GetOwnColumns(), [&](AtQCol* c) {
        if (c->GetRemovalMark() && !HasColumnWithId(kept, c->GetObjectID())) toRemove.AddTail(c);
    });
    ForEachQCol(toRemove, [&](AtQCol* c) {
        AtPowerQuery::RemoveColumn(c);
        Retire(c);
    });
    // What is still a candidate here was not carried over; it is kept alive for objects that may
    // still show it.
    ForEachQCol(candidates, [&](AtQCol* c) { Retire(c); });

    for (const FilterSide& side : kFilterSides) {
        AtExpr* pFilter = (this->*side.get)();
        if (pFilter == nullptr) continue;
        // A filter that fits the new columns is re-bound. One that does not fit is cleared only if
        // it matches both null flags; otherwise it stays as it is.
        if (pFilter->CanRebindTo(&GetOwnColumns(), nullptr)) {
            pFilter->RebindToColumns(&GetOwnColumns(), this);
        } else if (pFilter->MatchesNullFlag(0) && pFilter->MatchesNullFlag(1)) {
            (this->*side.set)(nullptr, TRUE);
        }
    }
    return TRUE;
}

// Repeats its pass until nothing more is added, because one carried-over column can make another
// computable. If B reads C and stands before it, the first pass skips B and adds C, the second
// adds B, and the third adds nothing and ends the loop. Each addition takes a candidate off the
// list, so the loop ends.
void AtXtabQuery::CarryOverCandidates(CObList& candidates, const CObList& extraCandidates, CObList& kept) {
    auto refersToMarked = [](const AtQCol& column, const CObList& columns) {
        BOOL bRefers = FALSE;
        ForEachQCol(columns, [&](AtQCol* c) { bRefers = bRefers || (c->GetRemovalMark() && column.RefersToColumn(c)); });
        return bRefers;
    };
    for (BOOL bAdded = TRUE; bAdded;) {
        bAdded = FALSE;
        for (POSITION pos = candidates.GetHeadPosition(); pos != nullptr;) {
            const POSITION at = pos;
            auto* c = static_cast<AtQCol*>(candidates.GetNext(pos));
            if (FindColumnById(c->GetObjectID()) != nullptr || IsRepresented(*c, kept) || !HasUsableExpression(*c))
                continue;
            // In mode 2 cell columns are never carried over; in the other modes only those whose
            // placement can be grouped are.
            if ((c->GetFlags() & QCOL_XTAB_CELL) != 0 && (m_nBuildMode == 2 || !c->IsPlacementGroupable(TRUE))) continue;
            // A column an earlier build generated read the pivot's old
            // columns, which the build replaced: it is not carried over.
            if (!IsOwnAssociated(*c)) continue;
            if (refersToMarked(*c, kept)) c->SetRemovalMark(TRUE);
            CStringList missing;
            if (!c->GetExpression()->CanRebindTo(&GetOwnColumns(), &missing)) continue;
            AtQCol* pCopy = CopyColumn(*c, ZEL_ARCHIVE_PROMPT_COPY);
            // The original leaves the candidates even when copying failed, so a later pass does
            // not try it again.
            candidates.RemoveAt(at);
            Retire(c);
            if (pCopy == nullptr) continue;
            pCopy->GetExpression()->RebindToColumns(&GetOwnColumns(), this);
            BOOL bDrop = FALSE;
            BOOL bMark = FALSE;
            // A copy that reads a column marked for removal is either dropped, if it can be
            // grouped and has flags, or marked itself. Marking passes the removal on to columns
            // that read the copy in turn. Dropping wins when both apply.
            ForEachQCol(GetOwnColumns(), [&](AtQCol* m) {
                if (!m->GetRemovalMark() || !pCopy->RefersToColumn(m)) return;
                if (pCopy->IsPlacementGroupable(TRUE) && pCopy->GetFlags() != 0)
                    bDrop = TRUE;
                else
                    bMark = TRUE;
            });
            if (bDrop) {
                delete pCopy;
                continue;
            }
            if (bMark) pCopy->SetRemovalMark(TRUE);
            AddColumn(pCopy, -1, extraCandidates.Find(c) != nullptr, TRUE);
            kept.AddTail(pCopy);
            bAdded = TRUE;
        }
    }
}
