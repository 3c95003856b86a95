// The application's audit events and the database layer's statistics, sent
// through the audit log (platform/security/ZelAudit.h) while an audit session
// is open.
//
// Statistics: every figure is one event whose attribute text is the single
// item "<name=value/>", with the session's ids and the flags 0, 1. Its event
// name is "Query Trace," + the query's trace name (commas turned into
// underscores) when the query has one and "WriteSQL" is on; empty otherwise.
#pragma once

#include "platform/brannoc/BrnTypes.h"
#include "wintypes.h"

#include <cstdint>
#include <string>
#include <vector>

// Opens the audit session at start-up when "Auditing" is on. FALSE when it is
// off or the session did not open (start-up stops then only when
// "ExitOnError" is on).
BOOL OpenApplicationAuditSession(const std::string& productName, const std::string& versionLine,
                                 const std::string& subtitle);
// Closes the session (shut-down, the crash handler). FALSE when none was open.
BOOL CloseApplicationAuditSession();

// "Application Start" with "DURATION" = the milliseconds since the
// application object was constructed.
BOOL WriteApplicationStartAudit(DWORD durationMs);
// "Unhandled Exception" with "EXCEPTION REASON" = the failure's name, the
// session id "UNKNOWN" and the context id 0. Sent without reading the
// "Auditing" switch: the crash handler read it when it was installed.
BOOL WriteUnhandledExceptionAudit(const std::string& reason);

// The event name of a query's statistics (see above).
std::string QueryTraceEventName(const char* traceName);

struct QueryPlanNode {
    int type = 0;
    std::string table;
    std::vector<std::string> sortFields;
    std::vector<QueryPlanNode> children;
};

struct PrepareEntry {
    std::string database;
    std::string sql;
    int rowSize = 0;
    double prepareTime = 0;
};
struct PrepareStatistics {
    std::vector<PrepareEntry> prepares;
    double totalPrepareTime = 0;
    double metadataFetchTime = 0;
    std::vector<QueryPlanNode> plans;
};
struct CursorEntry {
    double openTime = 0;
    int rowsFetched = 0;
    double averageFetchTime = 0;
};
struct SortEntry {
    std::uint64_t totalBytes = 0;
    double totalTime = 0;
    double mergeTime = 0;
    int recordsIn = 0;
    int recordsOut = 0;
};
struct CursorStatistics {
    std::vector<CursorEntry> cursors;
    double totalOpenTime = 0;
    int totalRowsFetched = 0;
    std::vector<SortEntry> sorts;
};

// A plan node, then its children depth first in their order.
void WriteQueryPlanAudit(const QueryPlanNode& node, const std::string& eventName);
void WritePrepareStatisticsAudit(const char* traceName, const PrepareStatistics& statistics);
void WriteExecuteStatisticsAudit(const char* traceName, double executeTime);
void WriteCursorStatisticsAudit(const char* traceName, const CursorStatistics& statistics);

// The callback the database layer is given when it attaches a database: one
// figure, sent as one event with an empty event name. Null while "Auditing"
// is off, so that nothing is installed.
BrnStatisticsCallback DatabaseLayerAuditCallback();
