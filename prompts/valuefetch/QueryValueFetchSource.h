// The value source of a pick list over a catalog or query value: a
// one-column query of the value's distinct values. For a query column (a
// query-column reference) it is a copy of the column's query (of a crosstab
// query, its inner query) reduced to that column, ungrouped, unsorted and
// unfiltered; for any other value it is a new list query of that value.
#pragma once

#include "ValueFetchSource.h"

#include <memory>

class AtValue;

// Made on the user-interface thread: the working query (a deep copy, which
// retrieves its rows whatever the original's retrieval option) and the
// value are copied here, so the worker touches none of the caller's
// objects. Never null; a value the worker cannot fetch (a large value, a
// missing column, no database or hot file attached) gives a source whose Run
// fails with no error and whose GetFailureReason says why, which ends the
// worker with ValueFetchNotice::kFailed (the reason goes to the support
// log).
std::unique_ptr<IValueFetchSource> MakeQueryValueFetchSource(const AtValue& value);
