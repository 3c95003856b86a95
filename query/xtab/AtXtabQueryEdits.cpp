// What a crosstab hands on to its inner query: the query operations that
// are the inner query's business (its marked columns, its statement, its
// run state), the grouping edits that reach the inner column a crosstab
// column stands for, and the mapping of levels between the two queries.
#include "query/xtab/AtXtabQuery.h"

#include "AtExpr.h"
#include "AtQCol.h"
#include "ArchiveMode.h"
#include "Cloning.h"
#include "QColList.h"
#include "QueryPromptList.h"

#include <algorithm>
#include <vector>

namespace {

// A column associated with nothing and one associated with itself count alike: neither stands for
// another column.
BOOL IsOwnAssociated(const AtQCol& column) {
    return column.GetAssociatedColumn() == nullptr || column.GetAssociatedColumn() == &column;
}

}  // namespace

// The inner query's detail columns come first, less those used as row items, followed by own
// detail columns that the inner query lacks. They are gathered in a separate list so that entries
// the caller already had are not filtered. Without an inner query nothing is added.
void AtXtabQuery::GetDetailColumns(CObList& list) {
    AtQuery* pInner = GetInnerQuery();
    if (pInner == nullptr) return;
    CObList inner;
    pInner->GetDetailColumns(inner);
    ForEachQCol(inner, [&](AtQCol* c) {
        if (m_rowItems.Find(c) == nullptr) list.AddTail(c);
    });
    ForEachQCol(GetOwnColumns(), [&](AtQCol* c) {
        if (c->GetGroupingKind() == QColGrouping::Detail && IsMissingFromInner(c)) list.AddTail(c);
    });
}

// The marks are kept by the inner query alone. The crosstab's results are cleared even if there is
// no inner query to take them.
void AtXtabQuery::MarkColumns(const CObList& list) {
    if (AtQuery* pInner = GetInnerQuery()) pInner->MarkColumns(list);
    ClearResultsAndInvalidate();
}

// Unlike GetDetailColumns, this goes through the own columns without an inner query too, and it
// tests the detail flag instead of the grouping kind.
void AtXtabQuery::GetMarkedColumns(CObList& list) {
    if (AtQuery* pInner = GetInnerQuery()) pInner->GetMarkedColumns(list);
    ForEachQCol(GetOwnColumns(), [&](AtQCol* c) {
        if (IsMissingFromInner(c) && c->IsDetailColumn()) list.AddTail(c);
    });
}

void AtXtabQuery::RemoveColumn(AtQCol* pColumn) {
    // A grouped crosstab column goes from the inner query at the next run.
    AtPowerQuery* pInner = GetInnerPowerQuery();
    if (pInner != nullptr && pColumn != nullptr && pColumn->GetGroupingKind() == QColGrouping::Grouped &&
        pColumn->GetExpression() != nullptr) {
        // The inner column is found by id and only marked, not removed here. This has to happen
        // before the base call below, while the column is still part of the crosstab.
        if (AtQCol* pInnerColumn = pInner->FindColumnById(pColumn->GetObjectID())) {
            ClearResultsAndInvalidate();
            pInnerColumn->SetRemovalMark(TRUE);
        }
    }
    AtPowerQuery::RemoveColumn(pColumn);
}

// The base class groups first, so that MapLevelToInner reads the crosstab's levels with the column
// already in place. The inner query then groups the associated column at the mapped level, not at
// nLevel.
void AtXtabQuery::GroupColumn(AtQCol* pColumn, int nLevel, BOOL bNormalize) {
    AtPowerQuery::GroupColumn(pColumn, nLevel, bNormalize);
    AtQuery* pInner = GetInnerQuery();
    if (pColumn == nullptr || pInner == nullptr || !pColumn->IsOutsideXtabCell(this)) return;
    pInner->GroupColumn(pColumn->GetAssociatedColumn(), MapLevelToInner(*pColumn), bNormalize);
    ClearResultsAndInvalidate();
}

// Here the inner query goes first, so the cell test and the association are read before the base
// class changes the column.
void AtXtabQuery::UngroupColumn(AtQCol* pColumn, BOOL bNormalize) {
    AtQuery* pInner = GetInnerQuery();
    if (pColumn != nullptr && pInner != nullptr && pColumn->IsOutsideXtabCell(this)) {
        pInner->UngroupColumn(pColumn->GetAssociatedColumn(), bNormalize);
        ClearResultsAndInvalidate();
    }
    AtPowerQuery::UngroupColumn(pColumn, bNormalize);
}

// Follows the order of GroupColumn: the own level moves first, and the inner level is derived from
// the result.
void AtXtabQuery::MoveGroupLevel(AtQCol* pColumn, int nLevel, BOOL bNormalize) {
    AtPowerQuery::MoveGroupLevel(pColumn, nLevel, bNormalize);
    AtQuery* pInner = GetInnerQuery();
    if (pColumn == nullptr || pInner == nullptr || !pColumn->IsOutsideXtabCell(this)) return;
    pInner->MoveGroupLevel(pColumn->GetAssociatedColumn(), MapLevelToInner(*pColumn), bNormalize);
    ClearResultsAndInvalidate();
}

// The level is mapped with MapGroupLevel, where 0 means that the inner query has no such group.
// The association then stays in the crosstab alone and its results are not cleared.
void AtXtabQuery::AssociateColumn(AtQCol* pColumn, int nLevel) {
    AtPowerQuery::AssociateColumn(pColumn, nLevel);
    AtQuery* pInner = GetInnerQuery();
    if (pColumn == nullptr || pInner == nullptr || !pColumn->IsOutsideXtabCell(this)) return;
    const int nInnerLevel = MapGroupLevel(nLevel);
    if (nInnerLevel == 0) return;
    pInner->AssociateColumn(pColumn->GetAssociatedColumn(), nInnerLevel);
    ClearResultsAndInvalidate();
}

// Without an inner query there is no statement: the result is FALSE and text keeps what it held.
BOOL AtXtabQuery::GetSqlText(CString& text) {
    AtQuery* pInner = GetInnerQuery();
    return pInner != nullptr ? pInner->GetSqlText(text) : FALSE;
}

void AtXtabQuery::KeepSnapshotFile() {
    AtPowerQuery::KeepSnapshotFile();
    if (AtQuery* pInner = GetInnerQuery()) pInner->KeepSnapshotFile();
}

// It is the inner query's snapshot that is compared with the other query; the crosstab's own is
// not consulted.
BOOL AtXtabQuery::HasSameSnapshot(const AtQuery& other) const {
    const AtQuery* pInner = GetInnerQuery();
    return pInner != nullptr && pInner->HasSameSnapshot(other);
}

// Passes the call on and leaves out the base class. Edits here that must drop the crosstab's own
// results call ClearResultsAndInvalidate instead.
void AtXtabQuery::InvalidateResults(BOOL bRebuild) {
    if (AtQuery* pInner = GetInnerQuery()) pInner->InvalidateResults(bRebuild);
}

BOOL AtXtabQuery::GetResetMark() const {
    const AtQuery* pInner = GetInnerQuery();
    return pInner != nullptr && pInner->GetResetMark();
}

void AtXtabQuery::ClearResetMark() {
    if (AtQuery* pInner = GetInnerQuery()) pInner->ClearResetMark();
}

void AtXtabQuery::SetRefreshNeeded() {
    ClearResultsAndInvalidate();
    AtPowerQuery::SetRefreshNeeded();
    if (AtQuery* pInner = GetInnerQuery()) pInner->SetRefreshNeeded();
}

// Both calls are made before their results are combined. Written as one || expression, a TRUE from
// the base class would skip the inner query and its expressions would be missing from the list.
BOOL AtXtabQuery::CollectPromptExpressions(CObList& list, BOOL bAdd) {
    const BOOL bOwn = AtPowerQuery::CollectPromptExpressions(list, bAdd);
    AtQuery* pInner = GetInnerQuery();
    const BOOL bInner = pInner != nullptr && pInner->CollectPromptExpressions(list, bAdd);
    return bOwn || bInner;
}

WORD AtXtabQuery::GetOptionB() const {
    const AtQuery* pInner = GetInnerQuery();
    return pInner != nullptr ? pInner->GetOptionB() : AtPowerQuery::GetOptionB();
}

// Without an inner query the value is dropped, while GetOptionB falls back to the base class, so a
// value set then cannot be read back through it.
void AtXtabQuery::SetOptionB(WORD wValue) {
    if (AtQuery* pInner = GetInnerQuery()) pInner->SetOptionB(wValue);
}

int AtXtabQuery::GetDataSourceKind() {
    AtQuery* pInner = GetInnerQuery();
    // Without an inner query there is nothing to read.
    constexpr int kNoSource = 5;
    return pInner != nullptr ? pInner->GetDataSourceKind() : kNoSource;
}

void AtXtabQuery::SetColumnListFixed(BOOL bFixed) {
    AtPowerQuery::SetColumnListFixed(bFixed);
    if (AtQuery* pInner = GetInnerQuery()) pInner->SetColumnListFixed(bFixed);
}

BOOL AtXtabQuery::HasDescribedColumns() const {
    if (AtPowerQuery::HasDescribedColumns()) return TRUE;
    const AtQuery* pInner = GetInnerQuery();
    return pInner != nullptr && pInner->HasDescribedColumns();
}

// True for an empty list as well, since the search looks for a column that stands for another one.
BOOL AtXtabQuery::AreMainColumns(const CObList& columns) const {
    return FindQCol(columns, [](AtQCol* c) { return IsOwnAssociated(*c) != FALSE; }) == nullptr;
}

// What the base class refuses is still accepted if the record comes from this very query and each
// of its column ids is found here. A record of this query without any ids passes too.
BOOL AtXtabQuery::AcceptsPastedColumns(const IPastedColumns& record) const {
    if (AtPowerQuery::AcceptsPastedColumns(record)) return TRUE;
    if (record.GetQueryId() != GetQueryId()) return FALSE;
    for (int i = 0; i < record.GetColumnIdCount(); ++i)
        if (FindColumnById(record.GetColumnIdAt(i)) == nullptr) return FALSE;
    return TRUE;
}

void AtXtabQuery::ResetFilters() {
    AtPowerQuery::ResetFilters();
    if (AtPowerQuery* pInner = GetInnerPowerQuery()) pInner->ResetFilters();
}

void AtXtabQuery::CollectBaseColumns(std::vector<AtValue*>& list) const {
    if (const AtQuery* pInner = GetInnerQuery()) pInner->CollectBaseColumns(list);
    AtPowerQuery::CollectBaseColumns(list);
}

// The result tells only about the crosstab's own values; what the inner query returns is not
// passed on.
BOOL AtXtabQuery::ReplaceBaseValues(const std::map<AtValue*, AtValue*>& map) {
    const BOOL bResult = AtPowerQuery::ReplaceBaseValues(map);
    if (AtQuery* pInner = GetInnerQuery()) pInner->ReplaceBaseValues(map);
    return bResult;
}

// The kind is read back after the call instead of being compared with nSetting, so results are
// cleared only if it really changed. Without an inner query both reads give 5 and nothing is
// cleared.
void AtXtabQuery::SetDataSourceKind(int nSetting, BOOL bBind) {
    const int nBefore = GetDataSourceKind();
    if (AtQuery* pInner = GetInnerQuery()) pInner->SetDataSourceKind(nSetting, bBind);
    if (GetDataSourceKind() != nBefore) ClearResultsAndInvalidate();
}

void AtXtabQuery::FixColumnList() {
    AtPowerQuery* pInner = GetInnerPowerQuery();
    CObList columns;
    // Copies the pointers into a list of its own, because the loop takes columns out of the own
    // column list while it runs.
    columns.AddTail(&GetOwnColumns());
    ForEachQCol(columns, [&](AtQCol* c) {
        if (pInner != nullptr) {
            // A group the inner query has is a row heading of the template.
            if (c->GetLevel() != 0 && pInner->FindColumnById(c->GetObjectID()) != nullptr) return;
            RemoveColumn(c);
        } else {
            // The column leaves the list before the delete below, as it does through RemoveColumn
            // in the other branch, so the list is not left with a freed pointer.
            GetOwnColumns().RemoveAt(GetOwnColumns().Find(c));
        }
        delete c;
    });
    DeleteColumnList(GetExtraColumns());
    if (AtQuery* pInnerQuery = GetInnerQuery()) {
        pInnerQuery->FixColumnList();
        pInnerQuery->ClearResultsAndInvalidate();
    }
    ClearResultsAndInvalidate();
}

// Takes ownership of pDrillFilter and deletes it at the end on every normal path. The inner query
// receives the filter built from it, and keeps its present one if nothing could be built.
void AtXtabQuery::ApplyDrillFilter(CObject* pDrillFilter) {
    AtQuery* pInner = GetInnerQuery();
    if (pInner != nullptr) {
        // A filter that is not in force is handed over as null: the detail filter if it is not
        // accepted or is disabled, the summary filter if it is not accepted.
        AtExpr* pDetail =
            pInner->DetailFilterAccepts() && !pInner->IsDetailFilterDisabled() ? pInner->GetDetailFilter() : nullptr;
        AtExpr* pSummary = pInner->SummaryFilterAccepts() ? pInner->GetSummaryFilter() : nullptr;
        if (CObject* pBuilt = GetQueryPromptServices().BuildDrillFilter(*pInner, pDrillFilter, pDetail, pSummary))
            pInner->ApplyDrillFilter(pBuilt);
        if (!pInner->IsExecuted()) {
            ClearResultsAndInvalidate();
            Invalidate(TRUE);
        }
    }
    // The crosstab keeps no drill filter of its own.
    delete pDrillFilter;
}

void AtXtabQuery::InlineColumnReferences(AtQCol* pColumn) {
    AtPowerQuery* pInner = GetInnerPowerQuery();
    AtQCol* pInnerColumn = pColumn != nullptr ? pColumn->GetAssociatedColumn() : nullptr;
    // At first this only says that the column stands for a different, inner column. If that column
    // is no column item itself, the test below has to confirm the edge; otherwise the base class
    // handles the call.
    BOOL bEdge = pInner != nullptr && pInnerColumn != nullptr && pInnerColumn != pColumn;
    // Say the inner query's deepest level is 3: an inner column associated at level 2 counts as on
    // the edge if some column item is at level 2. Associated at level 3 it does not.
    if (bEdge && m_columnItems.Find(pInnerColumn) == nullptr) {
        // An association below the inner query's deepest level that a
        // column item shares is on the column edge too.
        bEdge = pInnerColumn->GetGroupingKind() == QColGrouping::Associated &&
                pInnerColumn->GetLevel() < pInner->GetMaxGroupLevel() &&
                FindQCol(m_columnItems, [&](AtQCol* c) { return c->GetLevel() == pInnerColumn->GetLevel(); }) != nullptr;
    }
    if (!bEdge) {
        AtPowerQuery::InlineColumnReferences(pColumn);
        return;
    }
    // Every expression of the crosstab: columns, extra columns, extra
    // expressions and both filters.
    std::vector<AtExpr*> expressions;
    // The column itself is left out, so its own expression is neither searched nor bound to the
    // placeholder.
    auto collect = [&](const CObList& columns) {
        ForEachQCol(columns, [&](AtQCol* c) {
            if (c != pColumn && c->GetExpression() != nullptr) expressions.push_back(c->GetExpression());
        });
    };
    collect(GetOwnColumns());
    collect(GetExtraColumns());
    if (GetExtraExpressions() != nullptr) collect(*GetExtraExpressions());
    for (AtExpr* pFilter : {GetDetailFilter(), GetSummaryFilter()})
        if (pFilter != nullptr) expressions.push_back(pFilter);
    // Without this test a placeholder column would be added to the crosstab even if no expression
    // needs it.
    const BOOL bReferred = std::any_of(expressions.begin(), expressions.end(),
                                       [&](const AtExpr* pExpr) { return pExpr->RefersToColumn(pColumn); });
    if (!bReferred) return;
    // The placeholder is a copy of the column whose expression is a null of the same data type and
    // name. It becomes a column of the crosstab, so the rebound expressions have something lasting
    // to refer to.
    AtQCol* pPlaceholder = CloneAs(pColumn, ZEL_ARCHIVE_PROMPT_COPY);
    if (pPlaceholder == nullptr) return;
    pPlaceholder->SetExpression(AtExpr::CreateNullExpression(pColumn->GetDataType(), pColumn->GetName()), TRUE);
    AddColumn(pPlaceholder, -1, FALSE, TRUE);
    // The list offers the placeholder alone, so rebinding cannot pick another column from it. All
    // collected expressions go through this, also those that do not refer to the column.
    CObList only;
    only.AddTail(pPlaceholder);
    for (AtExpr* pExpr : expressions) pExpr->RebindToColumns(&only, this);
}

// ---- level mapping -------------------------------------------------------------------------

int AtXtabQuery::MapLevelToInner(const AtQCol& column) const {
    const AtQuery* pInner = GetInnerQuery();
    if (pInner == nullptr) return 1;
    std::vector<AtQCol*> inner, own;
    pInner->GetGroupColumnsByLevel(inner);
    GetGroupColumnsByLevel(own);
    size_t nAt = 0;
    for (AtQCol* pInnerColumn : inner) {
        if (pInnerColumn == nullptr) continue;
        const AtQCol* pOwn = nAt < own.size() ? own[nAt] : nullptr;
        if (m_rowItems.Find(pInnerColumn) != nullptr) {
            // Row levels are crosstab levels too: the walk stays in step.
            if (pOwn != nullptr && pOwn->GetObjectID() == column.GetObjectID()) return pInnerColumn->GetLevel();
        } else {
            ++nAt;
            const AtQCol* pNext = nAt < own.size() ? own[nAt] : nullptr;
            if (pNext == nullptr || pNext->GetObjectID() != pInnerColumn->GetObjectID()) return pInnerColumn->GetLevel();
        }
    }
    return pInner->GetMaxGroupLevel() + 1;
}

// Finds the crosstab's group at the column's level and returns the level at which the inner query
// has the group with that id. A column at level 2 looks at own[1]; if that group is at inner level
// 3, the result is 3. Level 0 gives index -1 and, like a group the inner query lacks, falls back
// to the deepest inner level.
int AtXtabQuery::MapAssociationLevel(const AtQCol& column) const {
    const AtQuery* pInner = GetInnerQuery();
    if (pInner == nullptr) return 0;
    std::vector<AtQCol*> own;
    GetGroupColumnsByLevel(own);
    const int nIndex = column.GetLevel() - 1;
    if (nIndex >= 0 && static_cast<size_t>(nIndex) < own.size() && own[static_cast<size_t>(nIndex)] != nullptr) {
        if (const AtQCol* pInnerColumn = pInner->FindColumnById(own[static_cast<size_t>(nIndex)]->GetObjectID()))
            return pInnerColumn->GetLevel();
    }
    return pInner->GetMaxGroupLevel();
}

// Uses the same lookup by id but has no fallback: 0 stands for every case without a counterpart,
// and AssociateColumn relies on that to leave the inner query alone. With two own levels, nLevel 3
// gives 0, and so does any level below 1.
int AtXtabQuery::MapGroupLevel(int nLevel) const {
    const AtQuery* pInner = GetInnerQuery();
    if (pInner == nullptr || nLevel < 1) return 0;
    std::vector<AtQCol*> own;
    GetGroupColumnsByLevel(own);
    if (static_cast<size_t>(nLevel) > own.size() || own[static_cast<size_t>(nLevel - 1)] == nullptr) return 0;
    const AtQCol* pInnerColumn = pInner->FindColumnById(own[static_cast<size_t>(nLevel - 1)]->GetObjectID());
    return pInnerColumn != nullptr ? pInnerColumn->GetLevel() : 0;
}
