/*
 * Builds the items of the drill-through submenu and answers the questions that enable them. The
 * target paths and flags arrive ready in DrillMenuInputs, while the filter and query-definition
 * items are checked against the report and its selection at the time of the call.
 * IsReportColumnValue is the shared test of whether a cell's value can be drilled from; the drill
 * commands use it too.
 */
#include "view/commands/DrillThroughMenu.h"

#include "view/ViewCommandTarget.h"
#include "view/commands/DrillCommands.h"
#include "view/commands/QueryEditCommands.h"

#include "AtQCol.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "layout/format/AtDataFormat.h"
#include "layout/model/AtRepFr.h"
#include "prompts/PromptValueExpr.h"
#include "prompts/drill/ColumnDrillValues.h"
#include "prompts/drill/DrillDownPath.h"
#include "prompts/drill/DrillFilter.h"
#include "prompts/drill/DrillValueList.h"
#include "query/mediators/QMedList.h"
#include "query/mediators/ReportQColMediator.h"
#include "query/mediators/ReportQueryMediator.h"

namespace {

// The flag is needed beside the list, because UpdateDrillDown leaves the earlier targets in place
// when it finds the selection unavailable.
bool OffersTargets(const DrillMenuInputs& inputs) {
    return inputs.pTargets != nullptr && !inputs.pTargets->IsEmpty() && !inputs.bDrillUnavailable;
}

// The file name and extension of a stored path (either separator).
CString FileNameOf(const CString& path) {
    // "C:\reports\sales.rpt" gives "sales.rpt", and so does "C:sales.rpt" because the colon also
    // counts as a separator. A path without any separator is returned whole.
    const std::string text = path.GetString();
    const size_t nCut = text.find_last_of("/\\:");
    return CString(nCut == std::string::npos ? text.c_str() : text.substr(nCut + 1).c_str());
}

bool IsListed(const CStringList& targets, const CString& path) {
    for (POSITION pos = targets.GetHeadPosition(); pos != nullptr;)
        if (targets.GetNext(pos) == path) return true;
    return false;
}

}  // namespace

bool IsReportColumnValue(const ViewCommandTarget& target, AtQCol& column, DWORD dwRow) {
    CObList values;
    CollectDrillValues(column, values, dwRow, GetSqlFormatName());
    // Only the first value counts. An empty list, or a first value of another type, makes the
    // answer false.
    const auto* pFirst = values.IsEmpty() ? nullptr : dynamic_cast<const PromptValueExpr*>(values.GetHead());
    const bool bReportColumn = pFirst != nullptr && target.Report().HasReportColumn(pFirst->GetItemName()) != FALSE;
    // pFirst points into the list, so the answer is worked out before the values are freed. A
    // return added above this line would have to free them as well.
    FreeDrillValueList(values);
    return bReportColumn;
}

bool IsSelectedValueDrillColumn(const ViewCommandTarget& target, bool bCanEdit, bool bTemplate,
                                bool& rbSeveralColumns) {
    if (!bCanEdit || !target.HasSelection()) return false;
    QMedList columns;
    viewcmd::CollectSelectedColumns(target, columns);
    // The flag is only ever raised here, and not touched when the function returns above, so the
    // caller sets it to false beforehand.
    if (columns.GetCount() > 1) rbSeveralColumns = true;
    DWORD dwFirst = 0, dwLast = 0;
    if (columns.GetCount() != 1 || bTemplate || !target.Selection().GetRowSpan(dwFirst, dwLast) || dwFirst != dwLast)
        return false;
    AtQCol* pColumn = columns.MediatorAt(columns.GetHeadPosition())->GetQCol();
    return pColumn != nullptr && IsReportColumnValue(target, *pColumn, dwFirst);
}

bool HasQueryDefinitionTarget(const ViewCommandTarget& target, const CStringList& targets) {
    InstanceSelection& selection = target.Selection();
    if (selection.IsEmpty()) return false;
    QMedList columns;
    viewcmd::CollectSelectedColumns(target, columns);
    DWORD dwFirst = 0, dwLast = 0;
    if (columns.GetCount() != 1 || !selection.GetRowSpan(dwFirst, dwLast) || dwFirst != dwLast) return false;
    AtQCol* pColumn = columns.MediatorAt(columns.GetHeadPosition())->GetQCol();
    if (pColumn == nullptr) return false;
    CObList& paths = target.Report().GetDrillPaths();
    for (POSITION pos = paths.GetHeadPosition(); pos != nullptr;) {
        auto* pPath = static_cast<DrillDownPath*>(paths.GetNext(pos));
        // One and the same path has to meet all three conditions; a listed report target and an
        // unlisted query definition together do not count.
        if (pPath->MatchesColumn(*pColumn) && IsListed(targets, pPath->GetTargetPath()) && pPath->IsQueryDefinition())
            return true;
    }
    return false;
}

bool IsDrillThroughMenuEnabled(const ViewCommandTarget& target, const DrillMenuInputs& inputs) {
    return inputs.bCanEditDrillTargets || viewcmd::HasDrillFilterConditions(target) || OffersTargets(inputs);
}

std::vector<DrillMenuItem> BuildDrillThroughMenuItems(const ViewCommandTarget& target, const DrillMenuInputs& inputs) {
    std::vector<DrillMenuItem> items;
    if (OffersTargets(inputs)) {
        // n is both the count and the offset of the id. With 12 targets the items get 40670 to
        // 40679 and the last two are left out. RunDrillCommand turns the id back into an index
        // into the drill state's targets, so this list must keep their order.
        int n = 0;
        for (POSITION pos = inputs.pTargets->GetHeadPosition(); pos != nullptr && n < DrillThroughMenu::TargetLimit; ++n)
            items.push_back({false, DrillThroughMenu::FirstTarget + static_cast<UINT>(n),
                             FileNameOf(inputs.pTargets->GetNext(pos)), true});
        // The separator belongs to the targets: without any, the menu starts with the filter item.
        items.push_back({true, DrillThroughMenu::Separator, CString(), true});
    }
    items.push_back({false, DrillThroughMenu::ShowFilter, CString(ZelGetString(IDS_DRILL_MENU_SHOW_FILTER)),
                     viewcmd::HasDrillFilterConditions(target)});
    items.push_back({false, DrillThroughMenu::WebDrill, CString(ZelGetString(IDS_DRILL_MENU_WEB_DRILL)),
                     inputs.pTargets != nullptr && HasQueryDefinitionTarget(target, *inputs.pTargets)});
    if (inputs.bValueIsDrillColumn)
        items.push_back({false, DrillThroughMenu::Customize, CString(ZelGetString(IDS_DRILL_MENU_CUSTOMIZE)), true});
    return items;
}
