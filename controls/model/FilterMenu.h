// The filter button's drop-down without a window: from the data type of the
// one column the selection refers to and the values selected, which
// operators it offers (each a sub-menu of value sources) and with which
// command ids. The report view gathers the values (FilterMenuValues); the
// tool bar builds the toolkit menu from this description (controls/FilterMenus.h).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "wintypes.h"

// The values selected in one column: texts in the SQL literal format, each
// once (case-sensitive), and one null entry for all nulls.
class FilterMenuValues {
public:
    void Add(const std::optional<std::string>& value);
    int GetCount() const { return static_cast<int>(m_values.size()); }
    const std::vector<std::optional<std::string>>& Values() const { return m_values; }

private:
    std::vector<std::optional<std::string>> m_values;
};

struct FilterMenuItem {
    UINT textId = 0;
    UINT commandId = 0;
};

struct FilterSubMenu {
    UINT textId = 0;                       // the operator
    std::vector<FilterMenuItem> items;     // the value sources
};

struct FilterMenuSpec {
    std::vector<FilterSubMenu> subMenus;   // in order; a separator follows when there are any
    FilterMenuItem finalItem;              // always there
};

// Operator groups: 1 in and not in list, 2 between, 4 equal and not equal,
// 8 the comparisons. Character and long values get no comparisons; two
// values allow in-list and between only, any other count not 1 in-list only.
int FilterMenuGroups(int dataType, int valueCount);

struct FilterMenuOptions {
    int dataType = 0;           // 2 number .. 8 long value
    int valueCount = 0;         // values listed (0 with several columns)
    int columnCount = 1;        // columns the selection refers to
    bool hideSelectedValues = false;
    bool pickListAllowed = false;  // the user may pick values of the column
    bool hidePickList = false;
};
FilterMenuSpec BuildFilterMenuSpec(const FilterMenuOptions& options);

constexpr UINT kFilterMenuFinalCommand = 39964;
