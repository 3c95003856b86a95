/*
 * Turns the break events of a list frame into page-break flags for one group level, and finds the
 * two action words stored for a column. Flags are set here but not cleared, so a caller that
 * reuses a ListBreakState for the next band must reset it itself.
 */
#include "layout/model/AtListBreaks.h"

#include "layout/model/AtBreakEvent.h"
#include "layout/model/AtListFr.h"
#include "query/mediators/ReportQColMediator.h"

// For nLevel 2, an event on a level 3 column applies when bExact is FALSE, since 3 >= 2, and is
// passed over when it is TRUE.
void CollectListBreakFlags(const AtListFr& list, int nLevel, ListBreakState& state, int nFlags, BOOL bExact) {
    const ReportQColMediator& restart = list.GetPageRestartColumn();
    const CObList& events = list.GetBreakEvents();
    for (POSITION pos = events.GetHeadPosition(); pos != nullptr;) {
        const auto* pEvent = static_cast<const AtBreakEvent*>(events.GetNext(pos));
        const ReportQColMediator& column = pEvent->GetMediator();
        BOOL bApplies = FALSE;
        if (!column.IsBound())
            bApplies = nLevel == 0;
        else if (nLevel > 0)
            bApplies = bExact ? column.GetLevel() == nLevel : column.GetLevel() >= nLevel;
        if (!bApplies) continue;
        // The words count as booleans.
        if ((nFlags & LIST_BREAK_HEADER) != 0 && pEvent->GetFirstWord() != 0) state.bBreakBefore = TRUE;
        if ((nFlags & LIST_BREAK_FOOTER) != 0 && pEvent->GetSecondWord() != 0) state.bBreakAfter = TRUE;
        if ((nFlags & LIST_BREAK_NEXT_HEADER) != 0 && pEvent->GetSecondWord() != 0) state.bBreakBefore = TRUE;
        // Both mediators must be bound, so an unset restart column is not matched by the event of
        // the whole list.
        if (restart.IsBound() && column.IsBound() && restart.Equals(column)) state.bRestart = TRUE;
    }
}

void CollectListBreakFlagsFor(const AtListFr& list, const ReportQColMediator& column, ListBreakState& state,
                              int nFlags) {
    // An unbound column counts as level 0, which picks the whole-list events.
    CollectListBreakFlags(list, column.IsBound() ? column.GetLevel() : 0, state, nFlags, TRUE);
}

BOOL FindListBreakEvent(const AtListFr& list, const ReportQColMediator& column, DWORD& rdwFirst, DWORD& rdwSecond) {
    const CObList& events = list.GetBreakEvents();
    for (POSITION pos = events.GetHeadPosition(); pos != nullptr;) {
        const auto* pEvent = static_cast<const AtBreakEvent*>(events.GetNext(pos));
        if (!pEvent->GetMediator().Equals(column)) continue;
        rdwFirst = pEvent->GetFirstWord();
        rdwSecond = pEvent->GetSecondWord();
        return TRUE;
    }
    return FALSE;
}
