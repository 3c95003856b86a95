// Group navigation over a query's fetched rows: the group-break level of a
// row (computed once and kept in the row's marker byte), the searches for
// group starts and ends that report frames use, and the division of a list
// query's columns for a crosstab.
#include "AtQCol.h"
#include "AtQuery.h"
#include "ProcessController.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr BYTE kUnknownLevel = 255;

// The bytes of a grouped value to compare: a VARCHAR carries its length in
// its first two bytes (the compare never runs past the column's buffer).
UINT CompareLength(const AtQCol& column, const BYTE* pValue) {
    const UINT nBuffer = static_cast<UINT>(column.GetBufferLength());
    if (column.GetSqlType() != 2) return nBuffer;
    WORD wLength = 0;
    std::memcpy(&wLength, pValue, sizeof wLength);
    return std::min<UINT>(static_cast<UINT>(wLength) + 2, nBuffer);
}

BOOL Differs(const AtQCol& column, const BYTE* pPrevious, const BYTE* pRow) {
    const AtQCol::RowLayout layout = column.GetRowLayout();
    if (layout.nRowIndicatorOffset != 0) {
        const BOOL bNullA = pPrevious[layout.nRowIndicatorOffset] != 0;
        const BOOL bNullB = pRow[layout.nRowIndicatorOffset] != 0;
        if (bNullA != bNullB) return TRUE;
        if (bNullA) return FALSE;
    }
    const BYTE* a = pPrevious + layout.nRowValueOffset;
    const BYTE* b = pRow + layout.nRowValueOffset;
    const UINT nA = CompareLength(column, a);
    const UINT nB = CompareLength(column, b);
    return nA != nB || std::memcmp(a, b, nA) != 0;
}

}  // namespace

BYTE AtQuery::GetGroupBreakLevel(DWORD dwRow) {
    // Every band of every row asks: the group columns are listed only for a
    // row whose level is not marked in its slot yet.
    if (GetMaxGroupLevel() == 0) return 0;
    CTableBuffer* pRows = m_resource ? m_resource->GetTableBuffer() : nullptr;
    BYTE* pSlot = pRows != nullptr ? pRows->GetRow(dwRow, CTableBuffer::kRead) : nullptr;
    if (pSlot == nullptr) return dwRow == 0 ? 1 : 0;
    BYTE& marker = pSlot[pRows->GetSlotSize() - 1];
    if (marker != kUnknownLevel) return marker;
    if (dwRow == 0) {
        marker = 1;
        return 1;
    }
    // The previous row is copied first: taking one row's slot may page the
    // other one out.
    const BYTE* pPrevious = pRows->GetRow(dwRow - 1, CTableBuffer::kReadNoFetch);
    if (pPrevious == nullptr) return 1;  // dropped from the buffer: a new group
    const std::vector<BYTE> previous(pPrevious, pPrevious + pRows->GetSlotSize());
    pSlot = pRows->GetRow(dwRow, CTableBuffer::kReadNoFetch);
    if (pSlot == nullptr) return 0;
    std::vector<AtQCol*> levels;
    GetGroupColumnsByLevel(levels);
    BYTE level = 0;
    for (size_t k = 0; k < levels.size() && level == 0; ++k) {
        if (levels[k] != nullptr && Differs(*levels[k], previous.data(), pSlot)) level = static_cast<BYTE>(k + 1);
    }
    pSlot[pRows->GetSlotSize() - 1] = level;
    return level;
}

BOOL AtQuery::BreaksAtLevel(int nLevel, DWORD dwRow) {
    const BYTE b = GetGroupBreakLevel(dwRow);
    return b != 0 && nLevel >= b;
}

BOOL AtQuery::FindNextGroupBreak(const AtQCol* pColumn, DWORD dwFrom, DWORD& rdwRow, BOOL& rbCancelled) {
    const int nLevel = pColumn != nullptr ? pColumn->GetLevel() : 0;
    DWORD dwRow = dwFrom, dwNext = 0;
    while (FetchNextRow(dwRow, dwNext, TRUE)) {
        dwRow = dwNext;
        if (BreaksAtLevel(nLevel, dwRow)) {
            rdwRow = dwRow;
            return TRUE;
        }
        if (!ContinueProcess()) {
            rbCancelled = TRUE;
            return FALSE;
        }
    }
    return FALSE;
}

BOOL AtQuery::FindLastGroupBreak(const AtQCol* pColumn, DWORD dwFrom, DWORD& rdwRow, BOOL& rbCancelled) {
    BOOL bFound = FALSE;
    DWORD dwRow = dwFrom, dwBreak = 0;
    while (FindNextGroupBreak(pColumn, dwRow, dwBreak, rbCancelled)) {
        bFound = TRUE;
        rdwRow = dwRow = dwBreak;
    }
    return bFound && !rbCancelled;
}

BOOL AtQuery::FindGroupEnd(const AtQCol* pColumn, DWORD dwFrom, DWORD& rdwRow, BOOL& rbCancelled) {
    const int nLevel = pColumn != nullptr ? pColumn->GetLevel() : 0;
    rdwRow = dwFrom;
    DWORD dwNext = 0;
    for (;;) {
        if (!FetchNextRow(rdwRow, dwNext, TRUE)) return TRUE;
        if (BreaksAtLevel(nLevel, dwNext)) return TRUE;
        rdwRow = dwNext;
        if (!ContinueProcess()) {
            rbCancelled = TRUE;
            return FALSE;
        }
    }
}

BOOL AtQuery::FindPreviousGroupBreak(const AtQCol* pColumn, DWORD dwFrom, DWORD& rdwRow, BOOL& rbCancelled) {
    const int nLevel = pColumn != nullptr ? pColumn->GetLevel() : 0;
    BOOL bNoted = BreaksAtLevel(nLevel, dwFrom);
    DWORD dwRow = dwFrom, dwPrevious = 0;
    while (GetPreviousRow(dwRow, dwPrevious)) {
        dwRow = dwPrevious;
        if (BreaksAtLevel(nLevel, dwRow)) {
            if (bNoted) {
                rdwRow = dwRow;
                return TRUE;
            }
            bNoted = TRUE;
        }
        if (!ContinueProcess()) {
            rbCancelled = TRUE;
            return FALSE;
        }
    }
    return FALSE;
}

void AtQuery::GetGroupedColumns(CObList& list) const {
    const CObList& columns = GetOwnColumns();
    for (POSITION pos = columns.GetHeadPosition(); pos != nullptr;) {
        auto* pColumn = static_cast<AtQCol*>(const_cast<CObList&>(columns).GetNext(pos));
        if (pColumn->GetGroupingKind() == QColGrouping::Grouped) list.AddTail(pColumn);
    }
}
