// The values of a drill filter as plain data: what the filter text parser
// reads, and the form in which the filter's display lines and the web
// drill-through's filter value are written. A value is an item name with a
// value, a range, NB (null or blank) or NULL; a nested list joins its
// elements with the other connector (AND at the top and at even depths, OR
// at odd depths).
#pragma once

#include "CString.h"
#include "CatListID.h"

#include <vector>

struct DrillFilterElement {
    enum Kind { pair, range, nb, null, list };

    Kind kind = pair;
    CString name;         // the item name (values)
    CString value;        // a pair's value, a range's start
    CString end;          // a range's end
    bool trim = false;    // a pair written with TRIM
    CatListID catalogId;  // the catalog item the value came from; null when unknown
    std::vector<DrillFilterElement> elements;  // a nested list's elements

    bool operator==(const DrillFilterElement&) const = default;
};
