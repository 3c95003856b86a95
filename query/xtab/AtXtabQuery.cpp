/*
 * Implements the crosstab query that runs over an inner query: it stores and loads the crosstab
 * layout, compares a new layout with the present one and checks which columns survive a rebuild.
 * The layout lives in three lists: row items and column items, which point at columns, and cell
 * specs, which this class owns and deletes. AttachInnerQuery ties the two queries together through
 * a snapshot table. The cell methods start from a column pointer and search the cell specs for it.
 * ValidateColumns adds to the new column list while it checks, so the order of its passes decides
 * what later references can resolve to.
 */
#include "query/xtab/AtXtabQuery.h"

#include "AtExpr.h"
#include "AtExprStructuralTokens.h"
#include "AtQCol.h"
#include "Cloning.h"
#include "QueryErrorDisplay.h"
#include "data/errors/QueryErrorFactories.h"
#include "data/errors/QueryErrorList.h"
#include "data/errors/QueryExeError.h"
#include "ArchiveMode.h"
#include "BuildGates.h"
#include "CollLists.h"
#include "DetailSpec.h"
#include "MFCArchive.h"
#include "StoredFormItems.h"
#include "query/snapshot/AtXtabSnapshotTable.h"

#include <algorithm>

IMPLEMENT_SERIAL(AtXtabQuery, AtPowerQuery, 0)

namespace {

// A copy of a column as a rebuild carries it over.
AtQCol* CopyColumn(const AtQCol& column) {
    // Cloning runs in the prompt copy archive mode. A result that is null or not an AtQCol ends in
    // a memory exception, so callers put the copy into a list without a null test.
    auto* pCopy = dynamic_cast<AtQCol*>(Clone(&column, ZEL_ARCHIVE_PROMPT_COPY));
    if (pCopy == nullptr) AfxThrowMemoryException();
    return pCopy;
}

// True only when the whole expression is a single AtExprNull token. A column without an
// expression, or with a null inside a longer expression, does not count.
BOOL IsNullPlaceholder(const AtQCol& column) {
    const AtExpr* pExpr = column.GetExpression();
    return pExpr != nullptr && pExpr->GetTokenCount() == 1 && pExpr->GetFirstToken()->IsKindOf(RUNTIME_CLASS(AtExprNull));
}

// Compares object ids, not pointers, so another object that carries the same id counts as a hit.
BOOL HasColumnWithId(const CObList& columns, const ObjectID& id) {
    for (POSITION pos = columns.GetHeadPosition(); pos != nullptr;)
        if (static_cast<const AtQCol*>(columns.GetNext(pos))->GetObjectID() == id) return TRUE;
    return FALSE;
}

// Grouped, or associated below the query's highest level.
BOOL IsOnAnEdge(const AtQCol& column, const AtQuery& query) {
    // With a highest group level of 3, a column associated at level 2 is on an edge, while one
    // associated at level 3 is not.
    return column.GetGroupingKind() == QColGrouping::Grouped ||
           (column.GetGroupingKind() == QColGrouping::Associated && column.GetLevel() < query.GetMaxGroupLevel());
}

}  // namespace

// Pairs each filter's getter with its setter so that both filters can be handled in one loop;
// index 0 is the detail filter, index 1 the summary filter.
const AtXtabQuery::FilterSide AtXtabQuery::kFilterSides[2] = {
    {&AtPowerQuery::GetDetailFilter, &AtPowerQuery::SetDetailFilter},
    {&AtPowerQuery::GetSummaryFilter, &AtPowerQuery::SetSummaryFilter}};

AtXtabQuery::AtXtabQuery() = default;

AtXtabQuery::~AtXtabQuery() { DeleteCellSpecs(); }

void AtXtabQuery::DeleteCellSpecs() {
    // GetNext moves on before the delete, so the walk never reads through a freed object.
    // RemoveAll then drops the dangling pointers, which leaves the list ready to be filled again.
    for (POSITION pos = m_cellSpecs.GetHeadPosition(); pos != nullptr;) delete m_cellSpecs.GetNext(pos);
    m_cellSpecs.RemoveAll();
}

// Storing and loading share this one sequence, so each condition has to come out the same on both
// sides: base part, row items, column items, cell specs, then the two words that file mode leaves
// out.
void AtXtabQuery::Serialize(MFCArchive& ar) {
    XtabQuerySerializingScope serializing;
    AtPowerQuery::Serialize(ar);
    const int nMode = GetArchiveMode();
    // Query conversion carries the base part alone; the three lists and the build mode keep the
    // values they had.
    if (nMode == ZEL_ARCHIVE_QUERY_CONVERSION) return;
    SerializeObList(ar, m_rowItems);
    // Archives of older report builds hold neither column items nor cells. Reading them anyway
    // would consume bytes that belong to whatever follows; storing writes both lists in any case.
    if (ar.IsStoring() || !IsReportBuildOlderThan(ar, ZEL_BUILD_XTAB_CELLS)) {
        SerializeObList(ar, m_columnItems);
        // The present specs are owned here, so they are freed before a load brings in others. When
        // storing they must survive.
        if (ar.IsLoading()) DeleteCellSpecs();
        SerializeObList(ar, m_cellSpecs);
    }
    if (ar.IsLoading()) {
        // Only query columns and cell specifications are accepted. A stray
        // object of a damaged file is taken out (and deleted unless the cell
        // list, which owns its objects, holds it too) before the read fails.
        BOOL bDamaged = FALSE;
        for (CObList* pList : {&m_rowItems, &m_columnItems}) {
            for (POSITION pos = pList->GetHeadPosition(); pos != nullptr;) {
                // GetNext has already advanced pos, so the entry's own position is kept for
                // RemoveAt and the walk can go on after the removal.
                const POSITION at = pos;
                CObject* pItem = pList->GetNext(pos);
                if (pItem != nullptr && pItem->IsKindOf(RUNTIME_CLASS(AtQCol))) continue;
                pList->RemoveAt(at);
                // The search runs after RemoveAt, so a hit means a further entry for the same
                // object. An object listed twice is thus deleted only when its last entry goes. A
                // null entry is damage as well, and deleting it does nothing.
                const BOOL bElsewhere = m_cellSpecs.Find(pItem) != nullptr || m_rowItems.Find(pItem) != nullptr ||
                                        m_columnItems.Find(pItem) != nullptr;
                if (!bElsewhere) delete pItem;
                bDamaged = TRUE;
            }
        }
        // Unlike above, a wrong entry stays in this list, because DeleteCellSpecs frees whatever
        // the list holds. Only the failure is noted here.
        for (POSITION pos = m_cellSpecs.GetHeadPosition(); pos != nullptr;) {
            CObject* pItem = m_cellSpecs.GetNext(pos);
            if (pItem == nullptr || !pItem->IsKindOf(RUNTIME_CLASS(DetailSpec))) bDamaged = TRUE;
        }
        // The throw waits until both item lists have been gone through, so neither still holds an
        // object that the static casts to AtQCol elsewhere would misread.
        if (bDamaged) AfxThrowArchiveException(CArchiveException::badClass, nullptr);
    }
    if (nMode != ZEL_ARCHIVE_FILE) {
        StoredForm::Word(ar, m_nBuildMode);
        StoredForm::U16(ar, m_nReservedWord);
    }
    // Files from before the detail flag need it carried over: a detail column passes the flag on
    // to the column it is associated with.
    if (ar.IsLoading() && nMode == ZEL_ARCHIVE_FILE && IsReportBuildOlderThan(ar, ZEL_BUILD_DETAIL_FLAG)) {
        for (POSITION pos = GetColumnList().GetHeadPosition(); pos != nullptr;) {
            auto* pColumn = static_cast<AtQCol*>(GetColumnList().GetNext(pos));
            if (pColumn->IsDetailColumn() && pColumn->GetAssociatedColumn() != nullptr)
                pColumn->GetAssociatedColumn()->SetDetailColumn(TRUE);
        }
    }
}

// The snapshot table learns both queries before it is installed. A null inner query still installs
// the table; only the marking of the inner query's use is skipped.
void AtXtabQuery::AttachInnerQuery(AtPowerQuery* pInner) {
    auto* pSnapshot = new AtXtabSnapshotTable;
    pSnapshot->SetQuery(pInner, this);
    SetSnapshotTable(pSnapshot);
    if (pInner != nullptr) pInner->SetQueryUse(QueryUse::XtabInner);
}

// Matches by pointer, so a copy of the column finds nothing. The first match wins, and null means
// that the column has no cell spec.
DetailSpec* AtXtabQuery::FindCellSpec(const AtQCol* pColumn) const {
    for (POSITION pos = m_cellSpecs.GetHeadPosition(); pos != nullptr;) {
        auto* pSpec = static_cast<DetailSpec*>(m_cellSpecs.GetNext(pos));
        if (pSpec->GetColumn() == pColumn) return pSpec;
    }
    return nullptr;
}

// Appends to groups without emptying it first. FALSE means no cell spec and leaves both outputs
// untouched; TRUE can still come with no group added.
BOOL AtXtabQuery::GetCellGroupColumns(const AtQCol* pColumn, BOOL& rbColumnOverall, CObArray& groups) const {
    const DetailSpec* pSpec = FindCellSpec(pColumn);
    if (pSpec == nullptr) return FALSE;
    rbColumnOverall = pSpec->GetColumnOverall();
    // The last column item is left out of the count. With 5 stored levels and 3 column items,
    // min(5, 2) gives 2, so levels 1 and 2 are looked at. Without column items the limit is -1 and
    // the loop does not run.
    const int nLevels = std::min(static_cast<int>(pSpec->GetLevels().size()),
                                 static_cast<int>(m_columnItems.GetCount()) - 1);
    for (int i = 0; i < nLevels; ++i) {
        if (!pSpec->GetLevelFlag(i)) continue;
        for (POSITION pos = GetOwnColumns().GetHeadPosition(); pos != nullptr;) {
            auto* pGroup = static_cast<AtQCol*>(GetOwnColumns().GetNext(pos));
            // Flag i belongs to group level i + 1, as levels count from 1. The first own column at
            // that level whose flags are 0 is taken, so a level adds one column at most.
            if (pGroup->GetLevel() == i + 1 && pGroup->GetFlags() == 0) {
                groups.Add(pGroup);
                break;
            }
        }
    }
    return TRUE;
}

AtExprToken* AtXtabQuery::GetCellAggregate(const AtQCol* pColumn) const {
    const DetailSpec* pSpec = FindCellSpec(pColumn);
    return pSpec != nullptr ? pSpec->CreateAggregateToken() : nullptr;
}

// Updates every spec of the column, where FindCellSpec would stop at the first. With 3 row items,
// level flags 0 to 2 are switched on; flags beyond that are left as they are. A column without a
// spec changes nothing.
void AtXtabQuery::SetCellAggregate(AtQCol* pColumn, AtExprToken* pAggregate) {
    const int nRowItems = static_cast<int>(m_rowItems.GetCount());
    for (POSITION pos = m_cellSpecs.GetHeadPosition(); pos != nullptr;) {
        auto* pSpec = static_cast<DetailSpec*>(m_cellSpecs.GetNext(pos));
        if (pSpec->GetColumn() != pColumn) continue;
        for (int i = 0; i < nRowItems; ++i) pSpec->SetLevelFlag(i, TRUE);
        pSpec->SetColumnOverall(TRUE);
        pSpec->SetAggregateFrom(pAggregate);
    }
}

// More than a comparison: once rows, column items and the number of cells agree, the crosstab's
// cell specs take over changes from the new ones. If any of these differ, it returns TRUE before
// touching a cell. Order counts, so the same items in another sequence are a change.
BOOL AtXtabQuery::HasCrosstabChanged(AtXtabQuery& crosstab, const CObList& rows, const CObList& columnItems,
                                     const CObList& cellSpecs) {
    BOOL bRowsChanged = rows.GetCount() != crosstab.m_rowItems.GetCount();
    for (POSITION pos = rows.GetHeadPosition(), at = crosstab.m_rowItems.GetHeadPosition();
         !bRowsChanged && pos != nullptr && at != nullptr;) {
        const auto* pRow = static_cast<const AtQCol*>(rows.GetNext(pos));
        // The crosstab's row list holds the inner columns, so a new row is compared through the
        // column it is associated with, or as itself if it has none.
        const AtQCol* pInner = pRow->GetAssociatedColumn() != nullptr ? pRow->GetAssociatedColumn() : pRow;
        bRowsChanged = pInner != crosstab.m_rowItems.GetNext(at);
    }
    BOOL bChanged = bRowsChanged || columnItems.GetCount() != crosstab.m_columnItems.GetCount();
    for (POSITION pos = columnItems.GetHeadPosition(), at = crosstab.m_columnItems.GetHeadPosition();
         !bChanged && pos != nullptr && at != nullptr;)
        bChanged = columnItems.GetNext(pos) != crosstab.m_columnItems.GetNext(at);
    if (bChanged || cellSpecs.GetCount() != crosstab.m_cellSpecs.GetCount()) return TRUE;
    BOOL bCellsChanged = FALSE;
    for (POSITION pos = cellSpecs.GetHeadPosition(), at = crosstab.m_cellSpecs.GetHeadPosition();
         pos != nullptr && at != nullptr;) {
        const auto* pNew = static_cast<const DetailSpec*>(cellSpecs.GetNext(pos));
        auto* pOld = static_cast<DetailSpec*>(crosstab.m_cellSpecs.GetNext(at));
        // Every cell takes over what needs no run, so the
        // comparison goes on after the first change.
        if (pOld->AbsorbChanges(*pNew, crosstab.m_rowItems)) bCellsChanged = TRUE;
    }
    return bCellsChanged;
}

// A column is represented if its id is among the row items or is that of a column some new column
// is associated with. An equal id of a new column itself does not count here.
BOOL AtXtabQuery::IsRepresented(const AtQCol& column, const CObList& newColumns) const {
    if (HasColumnWithId(m_rowItems, column.GetObjectID())) return TRUE;
    for (POSITION pos = newColumns.GetHeadPosition(); pos != nullptr;) {
        const AtQCol* pAssociated = static_cast<const AtQCol*>(newColumns.GetNext(pos))->GetAssociatedColumn();
        if (pAssociated != nullptr && pAssociated->GetObjectID() == column.GetObjectID()) return TRUE;
    }
    return FALSE;
}

// Only the last branch can report missing names. A column without an expression, or a single
// operand whose id is not found, fails with missingNames unchanged, and ValidateColumns then picks
// the error that carries no name.
BOOL AtXtabQuery::CanResolveColumn(const AtQCol& column, CObList& columns, CStringList& missingNames) {
    AtExpr* pExpr = column.GetExpression();
    if (pExpr == nullptr) return FALSE;
    if (pExpr->IsSingleOperand()) return HasColumnWithId(columns, column.GetObjectID());
    return pExpr->CanRebindTo(&columns, &missingNames);
}

BOOL AtXtabQuery::HasUsableExpression(const AtQCol& column) {
    return column.GetExpression() != nullptr && !column.GetExpression()->MatchesNullFlag(0);
}

// True for a column that stands for another one when neither of them is on an edge and the column
// is no detail column. Without an inner query the associated column's edge test is left out.
BOOL AtXtabQuery::IsOrphanedAssociation(AtQCol& column) const {
    AtQCol* pAssociated = column.GetAssociatedColumn();
    if (pAssociated == nullptr || pAssociated == &column || IsOnAnEdge(column, *this)) return FALSE;
    const AtQuery* pInner = GetInnerQuery();
    if (pInner != nullptr && IsOnAnEdge(*pAssociated, *pInner)) return FALSE;
    return !column.IsDetailColumn();
}

// Changes newColumns in place, also when it returns FALSE. Failures are collected across all
// columns and filters rather than ending at the first.
BOOL AtXtabQuery::ValidateColumns(CObList& newColumns) {
    BOOL bFailed = FALSE;
    auto addError = [this](int nCode, const CString& first, const CString& second, int nSeverity) {
        QueryExeError* pError = MakeXtabQueryError(GetQueryId(), nCode, first, second, nSeverity);
        if (pError != nullptr) AddErrorUnlessDuplicate(GetErrorList(), pError);
    };
    // Placeholders keep their place among the new columns.
    for (POSITION pos = GetColumnList().GetHeadPosition(); pos != nullptr;) {
        // This pass comes first so that expressions checked below can resolve to the placeholders.
        // The id test keeps a column that is already listed from being added twice.
        const auto* pColumn = static_cast<const AtQCol*>(GetColumnList().GetNext(pos));
        if (IsNullPlaceholder(*pColumn) && !IsRepresented(*pColumn, newColumns) &&
            !HasColumnWithId(newColumns, pColumn->GetObjectID()))
            newColumns.AddTail(CopyColumn(*pColumn));
    }
    for (POSITION pos = GetColumnList().GetHeadPosition(); pos != nullptr;) {
        auto* pColumn = static_cast<AtQCol*>(GetColumnList().GetNext(pos));
        if (IsRepresented(*pColumn, newColumns)) continue;
        CStringList missing;
        if (CanResolveColumn(*pColumn, newColumns, missing) || IsOrphanedAssociation(*pColumn)) continue;
        if (pColumn->GetAssociatedColumn() == pColumn && pColumn->GetExpression() != nullptr &&
            pColumn->GetExpression()->MatchesNullFlag(0))
            continue;
        // One error is added for each missing name, or a single one without a name if none was
        // reported. A column with a usable expression that is no detail column is left out of
        // newColumns without an error.
        if (!HasUsableExpression(*pColumn)) {
            bFailed = TRUE;
            for (POSITION at = missing.GetHeadPosition(); at != nullptr;)
                addError(QueryErrorCode::XtabFirst + 2, pColumn->GetName(), missing.GetNext(at), QueryErrorSeverity::Error);
            if (missing.IsEmpty()) addError(QueryErrorCode::XtabFirst, pColumn->GetName(), "", QueryErrorSeverity::Error);
        } else if (pColumn->IsDetailColumn()) {
            // Still used: it stays, as a null of its type, marked to go.
            AtQCol* pCopy = CopyColumn(*pColumn);
            // The copy joins newColumns at once, so columns later in this walk, the extra columns
            // and the filters can still resolve to it.
            pCopy->SetRemovalMark(TRUE);
            pCopy->SetExpression(AtExpr::CreateNullExpression(pColumn->GetDataType(), pColumn->GetName()), TRUE);
            newColumns.AddTail(pCopy);
        }
    }
    for (POSITION pos = GetExtraColumns().GetHeadPosition(); pos != nullptr;) {
        const auto* pExtra = static_cast<const AtQCol*>(GetExtraColumns().GetNext(pos));
        CStringList missing;
        if (pExtra->GetExpression() == nullptr || pExtra->GetExpression()->CanRebindTo(&newColumns, &missing)) continue;
        // In build mode 1 an extra column that cannot be resolved is passed over and does not fail
        // the check.
        if (m_nBuildMode == 1) continue;
        bFailed = TRUE;
        for (POSITION at = missing.GetHeadPosition(); at != nullptr;)
            addError(QueryErrorCode::XtabFirst + 1, pExtra->GetName(), missing.GetNext(at), QueryErrorSeverity::Error);
    }
    const struct {
        AtExpr* pFilter;
        int nCode;
    } filters[] = {{GetDetailFilter(), QueryErrorCode::XtabFirst + 3}, {GetSummaryFilter(), QueryErrorCode::XtabLast}};
    for (const auto& filter : filters) {
        CStringList missing;
        if (filter.pFilter == nullptr || filter.pFilter->CanRebindTo(&newColumns, &missing)) continue;
        bFailed = TRUE;
        for (POSITION at = missing.GetHeadPosition(); at != nullptr;)
            addError(filter.nCode, filter.pFilter->GetName(), missing.GetNext(at), QueryErrorSeverity::Error);
    }
    // Only when this check found no failure does the outcome of ShowErrors decide the result.
    if (bFailed) return FALSE;
    return ShowErrors(*this);
}

void AtXtabQuery::GetTables(CObList& list) {
    auto* pSnapshot = dynamic_cast<AtXtabSnapshotTable*>(GetSnapshotTable());
    if (pSnapshot == nullptr) return;
    list.AddTail(pSnapshot);
    AtLocalSnapShotTable* pDetail = pSnapshot->GetDetailTable();
    if (pDetail != nullptr && pDetail->HasData()) list.AddTail(pDetail);
}

// A single column, extra column or filter that matches null flag 0 is enough to make the snapshot
// count as out of date, even if it has data and the results are valid.
BOOL AtXtabQuery::IsSnapshotCurrent() {
    const auto* pSnapshot = dynamic_cast<const AtBaseSnapShotTable*>(GetSnapshotTable());
    if (!IsResultsValid() || pSnapshot == nullptr || !pSnapshot->HasData()) return FALSE;
    for (const CObList* pList : {&GetColumnList(), &GetExtraColumns()}) {
        for (POSITION pos = pList->GetHeadPosition(); pos != nullptr;) {
            const AtExpr* pExpr = static_cast<const AtQCol*>(pList->GetNext(pos))->GetExpression();
            if (pExpr != nullptr && pExpr->MatchesNullFlag(0)) return FALSE;
        }
    }
    for (const AtExpr* pFilter : {GetDetailFilter(), GetSummaryFilter()})
        if (pFilter != nullptr && pFilter->MatchesNullFlag(0)) return FALSE;
    return TRUE;
}

// Returns FALSE and leaves cells alone if the query already has marked columns. Otherwise the old
// specs are deleted and replaced by one for each marked column, which the cells list then holds.
BOOL AtXtabQuery::MakeDefaultCellSpecs(AtQuery& query, const CObList& rows, const CObList& columnItems,
                                       CObList& cells) {
    CObList marked;
    query.GetMarkedColumns(marked);
    if (!marked.IsEmpty()) return FALSE;
    for (POSITION pos = cells.GetHeadPosition(); pos != nullptr;) delete cells.GetNext(pos);
    cells.RemoveAll();
    CObList details;
    query.GetDetailColumns(details);
    // The detail columns are marked and then read back, so specs are made for what the query
    // reports as marked, not for the list handed in.
    query.MarkColumns(details);
    query.GetMarkedColumns(marked);
    std::vector<AtQCol*> levels;
    query.GetGroupColumnsByLevel(levels);
    std::vector<BYTE> flags(levels.size(), 0);
    for (const CObList* pEdges : {&rows, &columnItems}) {
        for (POSITION pos = pEdges->GetHeadPosition(); pos != nullptr;) {
            const int nLevel = static_cast<const AtQCol*>(pEdges->GetNext(pos))->GetLevel();
            // Flag nLevel - 1 is set for each level on an edge: with three group levels, a row at
            // level 1 and a column item at level 3 give 1, 0, 1. Testing for at least 1 first
            // keeps level 0 from becoming a huge unsigned index.
            if (nLevel >= 1 && static_cast<size_t>(nLevel) <= flags.size()) flags[static_cast<size_t>(nLevel - 1)] = 1;
        }
    }
    // Expression data type 2 is a number.
    constexpr int kNumberDataType = 2;
    for (POSITION pos = marked.GetHeadPosition(); pos != nullptr;) {
        auto* pColumn = static_cast<AtQCol*>(marked.GetNext(pos));
        const int nKind = pColumn->GetDataType() == kNumberDataType ? XtabAggregate::Sum : XtabAggregate::Count;
        cells.AddTail(new DetailSpec(pColumn, flags, 0, nKind, TRUE, FALSE, nullptr, 0));
    }
    return TRUE;
}
