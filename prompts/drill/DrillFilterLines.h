// The lines in which a drill filter shows its values (the drill filter
// dialogs, a report's text field), and the "filter" value of the web
// drill-through, which is written from the same walk over the values.
//
// Between two elements of a list stands exactly one connector (the AND text
// at even depths, the OR text at odd depths); a nested list is shown between
// "(" and ")". Without connectors the values are listed alone.
#pragma once

#include "CollLists.h"
#include "DrillFilterElement.h"

#include <vector>

struct DrillLinePart {
    enum Kind { value, connector, open, close };
    Kind kind = value;
    const DrillFilterElement* element = nullptr;  // a value
    int level = 0;                                // a connector: 0 AND, 1 OR
};

// Appends the parts of a value list to the walk so far (which decides
// whether a connector is due before the first of them).
void WalkDrillFilterLines(std::vector<DrillLinePart>& rParts, const std::vector<DrillFilterElement>& values,
                          bool bConnectors, int nLevel = 0);

// The parts as display lines: each value's text without trailing blanks,
// the connector texts with their blanks, "(" and ")".
void AppendDrillFilterLines(CStringList& rLines, const std::vector<DrillLinePart>& parts);

// The "filter" value of the web drill-through for the applied values: the
// parts joined with nothing between them, in "(" and ")" when there is more
// than one. A value is written "(" "item" " = " 'value' ")" with double
// quotes of the item doubled and single quotes and backslashes of the value
// doubled (a range's value is "( start, end )"); NB and NULL values as
// "(" "item" " is NB" ")" and "(" "item" " is NULL" ")", their items quoted
// the same way; connectors as the bare words. With bHtml, item and value are
// HTML-escaped afterwards and the quotes written as character references,
// since the value goes into an HTML page.
CString WriteDrillFilterParam(const std::vector<DrillLinePart>& applied, BOOL bHtml);
