// The value source of a pick list over a catalog or query value: a
// one-column query of the value's distinct values. For a query column (a
// query-column reference) it is a copy of the column's query (of a crosstab
// query, its inner query) reduced to that column, ungrouped, unsorted and
// unfiltered; for any other value it is a new list query of that value.
#pragma once

#include "ValueFetchSource.h"

#include <memory>

class AtValue;

// Made on the user-interface thread: the working query and the value are
// copied here, so the worker touches none of the caller's objects. Never
// null; a value the worker cannot fetch (a large value, a missing column, no
// database or hot file attached) gives a source whose Run fails with no
// error, which ends the worker with ValueFetchNotice::kFailed.
std::unique_ptr<IValueFetchSource> MakeQueryValueFetchSource(const AtValue& value);
