// The columns a data set can take its values from: the columns of a
// report's query, as the data-set dialog lists them for the user to pick
// one. A crosstab report offers the columns of its underlying list query;
// a typed-in SQL report, or one that cannot be opened, offers none.
#pragma once

#include <vector>

#include "CString.h"
#include "wintypes.h"

struct DataSetColumnEntry {
    CString name;
    int dataType = 0;
    // The column's position in the query, from 1.
    int number = 0;
};

// The columns of the query of the report at path, in query order. With a
// type mask (bit N for data type N; 0 takes every type) a column of another
// type is left out, and the later columns keep their positions. FALSE when
// the report gives no columns.
BOOL ListDataSetColumns(const CString& path, WORD typeMask, std::vector<DataSetColumnEntry>& columns);
