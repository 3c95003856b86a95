// The break state that a list frame's page loop carries through its band
// builders, and the break flags that the list's break events give it.
//
// A break event of the list (AtBreakEvent) holds a grouping column
// (unbound for an event of the whole list) and two action words: the first
// asks for a new page before the group's header, the second for a new page
// after the group's footer or before its next header. An event applies at a
// level L when its column is unbound and L is 0, or when its column is
// bound, L is above 0 and the column's level equals L (exact) or is at
// least L (not exact).
#pragma once

#include "wintypes.h"

class AtListFr;
class ReportQColMediator;

struct ListBreakState {
    BOOL bBreakBefore = FALSE;  // the band being added starts a new page
    BOOL bBreakAfter = FALSE;   // the page ends after the band just added
    BOOL bRestart = FALSE;      // page numbering restarts at the next page
};

// Which words of the applying events count.
enum ListBreakFlags {
    LIST_BREAK_HEADER = 1,        // the first word sets break-before
    LIST_BREAK_FOOTER = 2,        // the second word sets break-after
    LIST_BREAK_NEXT_HEADER = 4,   // the second word sets break-before
};

// Collects into the state the flags of every event that applies at the
// level; an event of the page-restart column also sets the restart flag.
void CollectListBreakFlags(const AtListFr& list, int nLevel, ListBreakState& state, int nFlags, BOOL bExact);
// The exact form at the column's level.
void CollectListBreakFlagsFor(const AtListFr& list, const ReportQColMediator& column, ListBreakState& state,
                              int nFlags);
// The two words of the first event of the column; FALSE when none.
BOOL FindListBreakEvent(const AtListFr& list, const ReportQColMediator& column, DWORD& rdwFirst, DWORD& rdwSecond);
