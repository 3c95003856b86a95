/*
 * Builds the drill-through menu afresh from what the context answers at that moment: targets
 * first, then the fixed commands.
 */
#include "DrillTargetMenu.h"

#include "PathUtils.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"

std::vector<DrillMenuItem> BuildDrillTargetMenu(const IDrillMenuContext& context) {
    std::vector<DrillMenuItem> items;
    const CStringList& targets = context.GetDrillTargets();
    int nIndex = 0;
    // The index doubles as the command offset, so the third target gets 40662 and the eleventh
    // 40670. Further targets are left out, which keeps commands inside the reserved range.
    for (POSITION pos = targets.GetHeadPosition(); pos != nullptr && nIndex < DrillCommand::TargetItemLimit; ++nIndex) {
        const CString& path = targets.GetNext(pos);
        items.push_back(DrillMenuItem{false, DrillCommand::FirstTarget + static_cast<UINT>(nIndex), GetFileNamePart(path), true});
    }
    if (!items.empty()) {
        DrillMenuItem separator;
        separator.separator = true;
        items.push_back(separator);
    }
    // This item and the web item stay visible but disabled when they do not apply, whereas
    // customizing is left out entirely.
    items.push_back(DrillMenuItem{false, DrillCommand::ShowFilter, ZelGetString(IDS_DRILL_MENU_SHOW_FILTER),
                                  context.HasDrillFilterToShow() != FALSE});
    items.push_back(DrillMenuItem{false, DrillCommand::WebDrill, ZelGetString(IDS_DRILL_MENU_WEB_DRILL),
                                  context.CanDrillToWeb() != FALSE});
    if (context.OffersCustomizing())
        items.push_back(DrillMenuItem{false, DrillCommand::Customize, ZelGetString(IDS_DRILL_MENU_CUSTOMIZE), true});
    return items;
}
