// The row tests of list frames that the band builders of the page loop ask:
// suppressed repeated group values, rows with content, break rows and the
// group bands next to a row.
#include "layout/model/AtListFr.h"

#include "layout/model/AtFormFr.h"
#include "layout/model/ReportRoot.h"
#include "query/mediators/ReportQColMediator.h"
#include "query/mediators/ReportQueryMediator.h"

namespace {

AtFormFr* FrameAt(const CObList& list, POSITION pos) { return static_cast<AtFormFr*>(list.GetAt(pos)); }

}  // namespace

// A view that shows hidden objects makes everything count as visible without evaluating
// conditions; with no view, the object's own hidden flag and its condition for the row decide.
BOOL AtListFr::IsVisibleFor(AtRepObj& object, DWORD dwRow) {
    IReportViewState* pView = GetReportView();
    if (pView != nullptr && pView->IsShowingHiddenObjects()) return TRUE;
    return !object.IsHidden() && !object.IsConditionallyHidden(&dwRow);
}

BOOL AtListFr::RepeatsGroupValue(ReportQueryMediator& query, AtRepObj& object, int nLevel, DWORD dwRow,
                                 int nBreakLevel) {
    // Inside a group of the object's level its value is the previous row's.
    const BOOL bRepeats = nLevel > 0 && (nBreakLevel == 0 || nLevel < nBreakLevel);
    // With break level 2, a level 1 value repeats while levels 2 and 3 start anew; break level 0
    // means no group starts, so every grouped value repeats. Only conditional formats need the
    // walk back through earlier rows.
    if (!bRepeats || !object.HasConditionalFormats()) return bRepeats;
    // A value hidden by a condition in every earlier row of the group has
    // not been shown yet: it shows now.
    for (DWORD dwAt = dwRow;;) {
        DWORD dwBefore = 0;
        if (!GetRowBefore(dwAt, dwBefore)) return TRUE;
        if (!object.IsConditionallyHidden(&dwBefore)) return TRUE;
        const int nBefore = query.GetGroupBreakLevel(dwBefore);
        // This row opens the object's group, and the value was hidden here and in each later row
        // before dwRow. The visibility test comes first so that the opening row itself is also
        // checked.
        if (nBefore >= 1 && nBefore <= nLevel) return FALSE;
        dwAt = dwBefore;
    }
}

namespace {

int OwnGroupLevel(AtRepObj& body) { return body.GetGroupLevel(); }

}  // namespace

BOOL AtListFr::RowHasContent(DWORD dwRow) { return RowHasContent(dwRow, OwnGroupLevel); }

BOOL AtListFr::RowHasContent(DWORD dwRow, const GroupLevelOfBody& levelOf) {
    ReportQueryMediator* pQuery = FindQueryMediator();
    const int nBreak = pQuery != nullptr ? pQuery->GetGroupBreakLevel(dwRow) : 0;
    POSITION pos = GetColumns().GetHeadPosition();
    while (AtRepObj* pBody = NextColumnBody(pos)) {
        const int nLevel = levelOf(*pBody);
        // An ungrouped body counts in every row, a grouped one only where its group starts: at
        // break level 2, levels 2 and 3 count but level 1 does not. Without a query mediator
        // nBreak is 0, so only ungrouped bodies can count.
        if ((nLevel == 0 || (nBreak != 0 && nLevel >= nBreak)) && IsVisibleFor(*pBody, dwRow)) return TRUE;
    }
    return FALSE;
}

BOOL AtListFr::IsBreakRow(ReportQueryMediator& query, DWORD dwRow) {
    return IsBreakRow(query, dwRow, OwnGroupLevel);
}

BOOL AtListFr::IsBreakRow(ReportQueryMediator& query, DWORD dwRow, const GroupLevelOfBody& levelOf) {
    if (query.GetGroupBreakLevel(dwRow) != 0) return TRUE;
    if (query.GetMaxGroupLevel() == 0) return FALSE;
    POSITION pos = GetColumns().GetHeadPosition();
    while (AtRepObj* pBody = NextColumnBody(pos)) {
        const int nLevel = levelOf(*pBody);
        // Rows with a real break have already returned, hence break level 0. A grouped value then
        // counts as new only when conditions hid it in the group's earlier rows.
        if (nLevel != 0 && !RepeatsGroupValue(query, *pBody, nLevel, dwRow, 0)) return TRUE;
    }
    return FALSE;
}

// Looks for a visible, bound group band of nLevel or deeper. The position from belongs to the
// header list when bHeader is set, otherwise to the footer list; null means that no bands are left
// there.
BOOL AtListFr::HasAdjacentGroupBand(BOOL bHeader, POSITION from, int nLevel, DWORD dwRow) {
    auto standsAtLevel = [&](AtFormFr& frame, DWORD dwFor) {
        const ReportQColMediator& column = frame.GetOwnGroupMediator();
        return column.IsBound() && column.GetLevel() >= nLevel && IsVisibleFor(frame, dwFor);
    };
    POSITION footers = from;
    DWORD dwFooterRow = dwRow;
    if (bHeader) {
        for (POSITION pos = from; pos != nullptr; m_groupHeaders.GetNext(pos))
            if (standsAtLevel(*FrameAt(m_groupHeaders, pos), dwRow)) return TRUE;
        // The first row follows the list's top; a later one the footers of
        // the row before it.
        if (!GetRowBefore(dwRow, dwFooterRow)) return TRUE;
        // All footers of the previous row are searched from the head, with their visibility tested
        // for that row and not for dwRow.
        footers = m_groupFooters.GetHeadPosition();
    }
    for (POSITION pos = footers; pos != nullptr; m_groupFooters.GetNext(pos))
        if (standsAtLevel(*FrameAt(m_groupFooters, pos), dwFooterRow)) return TRUE;
    return FALSE;
}

// Starts at the band after the given one, so a band never counts as its own neighbour. A null
// position stays null: for a header that leaves the previous row's footers, for a footer nothing,
// which gives TRUE.
BOOL AtListFr::StandsAfterRow(BOOL bHeader, POSITION at, int nLevel, DWORD dwRow) {
    POSITION next = at;
    if (next != nullptr) (bHeader ? m_groupHeaders : m_groupFooters).GetNext(next);
    return !HasAdjacentGroupBand(bHeader, next, nLevel, dwRow);
}

BOOL AtListFr::FollowsGroupBand(DWORD dwRow) {
    ReportQueryMediator* pQuery = FindQueryMediator();
    DWORD dwBefore = 0;
    int nLevel = 1;
    // The first row keeps level 1, and its answer is TRUE even without headers because the list's
    // top counts as adjacent. A later row without a break has no band before it.
    if (GetRowBefore(dwRow, dwBefore)) nLevel = pQuery != nullptr ? pQuery->GetGroupBreakLevel(dwRow) : 0;
    if (nLevel == 0) return FALSE;
    return HasAdjacentGroupBand(TRUE, m_groupHeaders.GetHeadPosition(), nLevel, dwRow);
}

BOOL AtListFr::HasRepeatedGroupHeaders() {
    ReportQueryMediator* pQuery = FindQueryMediator();
    const int nMax = pQuery != nullptr ? pQuery->GetMaxGroupLevel() : 0;
    // One repeating header at any level is enough. Without a query mediator nMax is 0, the loop
    // does not run and the answer is FALSE.
    for (int nLevel = 1; nLevel <= nMax; ++nLevel) {
        AtFormFr* pHeader = FindGroupFrameAt(nLevel, TRUE);
        if (pHeader != nullptr && pHeader->RepeatsOnNewPage()) return TRUE;
    }
    return FALSE;
}
