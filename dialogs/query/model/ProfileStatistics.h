// The two statistics lines of the query dialog's Profile page: how many
// rows the query's complete runs fetched and how long its executions took,
// each as the mean of the earlier runs with the band around it that
// Chebyshev's inequality guarantees for more than 60 % of the runs (the
// query's run statistics estimate it from at least 5 samples).
#pragma once

#include <cstddef>

#include "CString.h"

class QueryRunStatistics;

namespace querydlg {

// The rows line: the mean without decimals.
CString ProfileRowsText(const QueryRunStatistics& rows);
// The time line: the mean rounded to whole seconds, as a duration.
CString ProfileTimeText(const QueryRunStatistics& executions);

// A name or value as the record view lists it: texts longer than nMax
// characters keep their first nMax and end in "..." (a whole character of
// UTF-8 is never split). The detail of a row shows the text whole.
constexpr size_t kProfileCellLength = 122;
CString ProfileCellText(const CString& text, size_t nMax = kProfileCellLength);

// The name of a result column's SQL type code as the database layer
// describes it (a code without a name of its own shows as its number).
CString ProfileSqlTypeName(int nSqlType);

}  // namespace querydlg
