// The SQL log as SQL generation writes to it: the file named by the debug
// preference IDS_KEY_SQL_LOG_FILE, appended to (never truncated here), and
// the two switches of the transformation trace. The log is on when a file
// is named; the SQL environment creates (and empties) it when it starts.
#pragma once

#include <cstdio>

#include "CTransformationMgr.h"

class QuerySqlTraceLog : public ISqlTraceLog {
public:
    // Reads the preferences once.
    QuerySqlTraceLog();
    ~QuerySqlTraceLog() override { Close(); }
    QuerySqlTraceLog(const QuerySqlTraceLog&) = delete;
    QuerySqlTraceLog& operator=(const QuerySqlTraceLog&) = delete;

    BOOL IsLogOn() const { return !m_path.IsEmpty(); }
    // Log on and the raw-SQL switch.
    BOOL IsRawSqlOn() override { return IsLogOn() && m_bRaw; }
    // Log on and either switch.
    BOOL IsTransformationTraceOn() override { return IsLogOn() && (m_bRaw || m_bTransformations); }
    // Opens the file for appending on first need (a failed open is tried
    // again at the next write), writes and flushes.
    void Write(const CString& text) override;
    void Close() override;

private:
    CString m_path;
    BOOL m_bTransformations = FALSE;
    BOOL m_bRaw = FALSE;
    std::FILE* m_pFile = nullptr;
};
