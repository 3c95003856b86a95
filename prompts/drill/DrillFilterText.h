// The two texts that a drill-through path writes from the values of a row:
// the drill filter text that DrillFilterParser reads back, and an SQL-like
// condition for other programs of the product.
#pragma once

#include "CString.h"

#include <vector>

// One value of a row: the item's name and its value, or NULL.
struct DrillTextItem {
    CString name;
    CString value;
    bool isNull = false;
};

// "[", the items separated by "," without blanks, "]". An item is the name
// in double quotes, " = ", and the value in double quotes or the word NULL;
// double quotes inside names and values are doubled.
CString WriteDrillFilterText(const std::vector<DrillTextItem>& items);

// "(", the items separated by the connector, ")". Each item is "(", the name
// in double quotes (double quotes doubled), " = ", the value in single quotes
// (single quotes and backslashes doubled) or NULL, and ")".
CString WriteDrillConditionText(const std::vector<DrillTextItem>& items, const CString& connector);
