// The report view's drill-through commands: the target that fits the
// selected cell opened (a report, or a query-definition file), a target
// chosen by name from the drill-down button's menu or the view's Drill
// popup, the target editor, and the conditions the last drill-through kept
// or dropped. The update of 41050 works out which targets fit the
// selection; the menus read that result from the view's drill state.
//
// Windowless: the targets and the editor open through IViewQueryHost.
// User-interface thread only.
#pragma once

#include "CString.h"
#include "wintypes.h"

#include <vector>

class IViewQueryHost;
class ViewCommandTarget;

namespace viewcmd {

constexpr UINT kDrillDown = 41050;
constexpr UINT kDrillDownButton = 315;
constexpr UINT kCustomizeDrill = 40682;
constexpr UINT kCustomizeDrillButton = 39979;
constexpr UINT kDrillFilterInfo = 40681;
constexpr UINT kDrillFilterInfoButton = 39978;
constexpr UINT kDrillQueryDefinition = 40683;
constexpr UINT kDrillButtonTargetFirst = 40660;
constexpr UINT kDrillButtonTargetLast = 40669;
constexpr UINT kDrillMenuTargetFirst = 40670;
constexpr UINT kDrillMenuTargetLast = 40679;

// What the view keeps of the selection between the update of 41050 and the
// menus: the target paths that fit it (at most ten are offered) and its
// flags.
struct DrillViewState {
    std::vector<CString> targets;
    bool bUnavailable = false;     // a selection that is not one cell of one row
    bool bSeveralColumns = false;  // a selection of more than one column
    bool bSpotsShown = false;      // the drill spots are shown
};

bool IsDrillCommand(UINT nCommand);
// The update of 41050, 315 and 39979, which fills the state; the others
// read it.
bool UpdateDrillDown(const ViewCommandTarget& target, IViewQueryHost& host, DrillViewState& state);
bool IsDrillCommandEnabled(UINT nCommand, const ViewCommandTarget& target, IViewQueryHost& host,
                           DrillViewState& state);
void RunDrillCommand(UINT nCommand, const ViewCommandTarget& target, IViewQueryHost& host, DrillViewState& state);

// The report's query (for a crosstab its inner query) carries a drill
// filter with kept or dropped conditions.
bool HasDrillFilterConditions(const ViewCommandTarget& target);

}  // namespace viewcmd
