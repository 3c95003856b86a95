// The SQL log: a text file that the SQL environment makes anew when it
// starts (preference "SqlLogFile" of section "SqlLog"), and that the query's
// preparation appends its statements to while the log is usable.
#pragma once

#include "CString.h"
#include "wintypes.h"

// Makes the log file anew with its start line; the log is usable when that
// worked. Nothing without a log path.
void SqlLogStart();
BOOL IsSqlLogUsable();
// The switches that say what is written: transformations, and the raw and
// final statements.
BOOL SqlLogWritesTransformations();
BOOL SqlLogWritesStatements();
// Appends the text as it stands; a failing write makes the log unusable.
void SqlLogAppend(const char* lpszText);
// "------ " + the local time as "%y-%b-%d %H:%M:%S" + " ------\r\n".
CString SqlLogTimeHeader();
