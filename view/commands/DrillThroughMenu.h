// The drill-through submenu of the report view's context menu and of the
// main menu's drill popup, as items: the first ten drill targets that fit
// the selected cell (by their file name and extension), a separator, then
// "show drill filter" (enabled when the report was opened by a drill-through
// that filtered it), "drill through to the web" (enabled when a
// query-definition target fits the selected cell) and, only when the
// selected value's column can become a drill column, "customize".
//
// The targets and whether they are offered come from the drill command's
// update (the view keeps them). User-interface thread only.
#pragma once

#include "CollLists.h"
#include "prompts/drill/DrillTargetMenu.h"

#include <vector>

class AtQCol;
class ViewCommandTarget;

namespace DrillThroughMenu {
constexpr UINT FirstTarget = 40670;  // 40670 to 40679
constexpr int TargetLimit = 10;
constexpr UINT Separator = 2048;
constexpr UINT ShowFilter = 40681;
constexpr UINT Customize = 40682;
constexpr UINT WebDrill = 40683;
}  // namespace DrillThroughMenu

// What the drill command's update left for the menu.
struct DrillMenuInputs {
    const CStringList* pTargets = nullptr;  // the fitting target paths
    bool bDrillUnavailable = false;         // the selection is not one cell of one row
    bool bCanEditDrillTargets = false;      // the application lets targets be edited
    bool bValueIsDrillColumn = false;       // the selected value's column may become a drill column
};

// The report has a report column of the name of the first drill value of
// the column in the row: the column can become one a target is drilled
// from.
bool IsReportColumnValue(const ViewCommandTarget& target, AtQCol& column, DWORD dwRow);
// Whether the target editor is offered for the selected value: drill
// targets may be edited (bCanEdit), one column of one row is selected
// outside a template and IsReportColumnValue holds for it. A selection of
// more than one column sets rbSeveralColumns.
bool IsSelectedValueDrillColumn(const ViewCommandTarget& target, bool bCanEdit, bool bTemplate,
                                bool& rbSeveralColumns);
// One column of one row is selected and a drill path of the report drills
// from it to a listed target that is a query definition.
bool HasQueryDefinitionTarget(const ViewCommandTarget& target, const CStringList& targets);

// Whether the drill-through item of the context menu is enabled.
bool IsDrillThroughMenuEnabled(const ViewCommandTarget& target, const DrillMenuInputs& inputs);
std::vector<DrillMenuItem> BuildDrillThroughMenuItems(const ViewCommandTarget& target, const DrillMenuInputs& inputs);
