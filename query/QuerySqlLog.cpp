/*
 * Passes trace text to the SQL log and keeps no state: each method here asks again whether it is
 * usable.
 */
#include "QuerySqlLog.h"

#include "data/sql/SqlLog.h"

BOOL QuerySqlTraceLog::IsRawSqlOn() { return IsSqlLogUsable() && SqlLogWritesStatements(); }

BOOL QuerySqlTraceLog::IsTransformationTraceOn() {
    return IsSqlLogUsable() && (SqlLogWritesTransformations() || SqlLogWritesStatements());
}

void QuerySqlTraceLog::Write(const CString& text) {
    if (IsSqlLogUsable()) SqlLogAppend(text);
}
