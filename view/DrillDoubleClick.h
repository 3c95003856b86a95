// A double click on a value of a report with drill-through paths opens the
// matching target at once: the quiet form of the drill commands (no
// dialog, no undo step). The view offers the double click here first; a
// true answer consumes it, so the mouse handler does not see it.
//
// User-interface thread only.
#pragma once

#include "CString.h"
#include "wintypes.h"

class DrillSourceColumns;
class ViewCommandTarget;

// The drill layer's openers of a target (the window supplies them).
class IDrillTargetOpener {
public:
    virtual ~IDrillTargetOpener() = default;
    // A report target, with the source query's linked columns and the row.
    virtual void OpenDrillTarget(const CString& path, const DrillSourceColumns& linked, DWORD dwKey) = 0;
    // A query-definition file, with the row and the column drilled from.
    virtual void OpenQueryDefinitionTarget(const CString& path, DWORD dwKey, const CString& columnName) = 0;
};

// True when the one selected column has a drill-through path, whether or
// not a target was opened (one row selected opens the first matching
// path's target; several rows open nothing). False without a selection,
// with no column or with more than one.
bool DrillOnDoubleClick(ViewCommandTarget& target, IDrillTargetOpener& opener);
