/*
 * Turns the data type and the number of selected values into a bit set of operator groups, then
 * walks the row table to build one sub-menu for each operator in those groups. The table ties each
 * operator to its three command ids, one for each source of values. The closing item is set before
 * anything else, so it is there even when no operator applies.
 */
#include "controls/model/FilterMenu.h"

#include <algorithm>

#include "ZelTextIds.h"

void FilterMenuValues::Add(const std::optional<std::string>& value) {
    // Two empty optionals compare equal, so null is kept once; the order of first appearance is
    // kept too.
    if (std::find(m_values.begin(), m_values.end(), value) == m_values.end()) m_values.push_back(value);
}

int FilterMenuGroups(int dataType, int valueCount) {
    if (dataType < 2 || dataType > 8) return 0;
    int groups = dataType == 3 || dataType == 8 ? 7 : 15;
    // Type 3 with one value gives 7, that is groups 1, 2 and 4. Two values give 3 whatever the
    // valid type, and no value or five values give 1.
    if (valueCount != 1) groups = valueCount == 2 ? 3 : 1;
    return groups;
}

namespace {

struct SubMenuRow {
    UINT textId;
    int group;
    UINT selected, typed, pick;
};

const SubMenuRow kRows[] = {
    {IDS_FILTER_MENU_IN_LIST, 1, 40627, 40637, 40647},
    {IDS_FILTER_MENU_NOT_IN_LIST, 1, 40628, 40638, 40648},
    {IDS_FILTER_MENU_BETWEEN, 2, 40625, 40635, 40645},
    {IDS_FILTER_MENU_NOT_BETWEEN, 2, 40626, 40636, 40646},
    {IDS_FUNCDEF_WORD_EQUAL, 4, 40629, 40639, 40649},
    {IDS_FUNCDEF_WORD_NOT_EQUAL, 4, 40630, 40640, 40650},
    {IDS_FUNCDEF_WORD_LESS, 8, 40631, 40641, 40651},
    {IDS_FUNCDEF_WORD_LESS_EQUAL, 8, 40632, 40642, 40652},
    {IDS_FUNCDEF_WORD_GREATER, 8, 40633, 40643, 40653},
    {IDS_FUNCDEF_WORD_GREATER_EQUAL, 8, 40634, 40644, 40654},
};

UINT TypedValueText(int dataType) {
    switch (dataType) {
    case 2: return IDS_FILTER_TYPE_NUMBER;
    case 3: return IDS_FILTER_TYPE_TEXT;
    case 4: return IDS_FILTER_TYPE_DATE;
    case 5: return IDS_FILTER_TYPE_TIME;
    case 6: return IDS_FILTER_TYPE_DATE_TIME;
    case 7: return IDS_FILTER_TYPE_INTERVAL;
    default: return IDS_FILTER_TYPE_LONG_TEXT;
    }
}

}  // namespace

FilterMenuSpec BuildFilterMenuSpec(const FilterMenuOptions& options) {
    FilterMenuSpec menu;
    menu.finalItem = {IDS_FILTER_MENU_FILTERS, kFilterMenuFinalCommand};
    // With several columns no group is set, the loop adds nothing and just the final item remains.
    const int groups = options.columnCount == 1 ? FilterMenuGroups(options.dataType, options.valueCount) : 0;
    for (int group : {1, 2, 4, 8}) {
        if ((groups & group) == 0) continue;
        for (const SubMenuRow& row : kRows) {
            if (row.group != group) continue;
            FilterSubMenu sub{row.textId, {}};
            // Between on the selection needs its two values.
            const bool selectedFits = group != 2 || options.valueCount == 2;
            if (!options.hideSelectedValues && selectedFits) sub.items.push_back({IDS_FILTER_SELECTED_VALUES, row.selected});
            // Added without a condition, so a sub-menu is never empty even when both other sources
            // are hidden.
            sub.items.push_back({TypedValueText(options.dataType), row.typed});
            if (options.pickListAllowed && !options.hidePickList) sub.items.push_back({IDS_FILTER_PICK_LIST, row.pick});
            menu.subMenus.push_back(sub);
        }
    }
    return menu;
}
