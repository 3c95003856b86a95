/*
 * Turns the application's start, its unhandled failures and the database layer's statistics into
 * audit log events. The statistics writers flatten their structures into single figures and pass
 * each to SendFigure, which drops it while the log is inactive. The two application events do not
 * go through SendFigure. A session must therefore be open before figures are written, or they are
 * lost without an error. Events carry no link to a parent, so their order is what tells a reader
 * which prepare, cursor, sort or plan node a figure belongs to.
 */
#include "services/audit/ApplicationAudit.h"

#include "platform/security/ZelAudit.h"

#include <cstdio>

namespace {

// One figure as one event of its own.
void SendFigure(const std::string& eventName, const std::string& name, const std::string& value) {
    // Tested here as well as in the writers, because StatisticsCallback and WriteQueryPlanAudit
    // are reached without a test of their own.
    if (!ZelAuditLogIsActive()) return;
    ZelAuditLogGenerateEvent(eventName, ZelAuditAttributeItem(name, value), ZelAuditLogGetTime(),
                             ZelAuditLogGetContextId(), ZelAuditLogGetSessionId(), 0, 1);
}

std::string Decimal(long long value) { return std::to_string(value); }

// Formats only, with six decimals and no change of unit: 0.0123456 becomes 0.012346. Text beyond
// 63 characters is cut.
std::string Seconds(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%f", value);
    return text;
}

// A null name becomes an empty one, since a std::string must not be built from a null pointer.
void StatisticsCallback(const char* event, long value) {
    SendFigure(std::string(), event != nullptr ? event : "", Decimal(value));
}

}  // namespace

BOOL OpenApplicationAuditSession(const std::string& productName, const std::string& versionLine,
                                 const std::string& subtitle) {
    if (!ZelAuditIsAuditingEnabled()) return FALSE;
    return ZelAuditLogInitialize(productName, versionLine, subtitle, 0);
}

BOOL CloseApplicationAuditSession() { return ZelAuditLogShutdown(); }

BOOL WriteApplicationStartAudit(DWORD durationMs) {
    // WriteAuditEvent takes the session id before the context id; ZelAuditLogGenerateEvent takes
    // them the other way round.
    return WriteAuditEvent("Application Start", {{"DURATION", Decimal(durationMs)}}, ZelAuditLogGetSessionId(),
                           ZelAuditLogGetContextId(), 0, 0);
}

BOOL WriteUnhandledExceptionAudit(const std::string& reason) {
    // The crash handler decided at start-up whether to audit: the switch is
    // not read again here.
    return ZelAuditLogGenerateEvent("Unhandled Exception",
                                    ZelBuildAuditAttributeText({{"EXCEPTION REASON", reason}}),
                                    ZelAuditLogGetTime(), 0, "UNKNOWN", 0, 0);
}

std::string QueryTraceEventName(const char* traceName) {
    if (traceName == nullptr || *traceName == '\0' || !ZelAuditIsWriteSqlSet()) return std::string();
    std::string name = traceName;
    // Leaves the comma after Query Trace as the only one in the result: "Orders, 2021" gives
    // "Query Trace,Orders_ 2021".
    for (char& c : name)
        if (c == ',') c = '_';
    return "Query Trace," + name;
}

// The child count goes out before the children, so the tree can be rebuilt from the flat sequence.
// A root with children A and B, where A has a child C, is sent as root (2), A (1), C (0), B (0). A
// leaf without sort fields makes four events.
void WriteQueryPlanAudit(const QueryPlanNode& node, const std::string& eventName) {
    SendFigure(eventName, "BRN Query Plan Type", Decimal(node.type));
    SendFigure(eventName, "BRN Query Plan Children", Decimal(static_cast<long long>(node.children.size())));
    SendFigure(eventName, "BRN Query Plan Table", node.table);
    SendFigure(eventName, "BRN Query Plan Sort Fields", Decimal(static_cast<long long>(node.sortFields.size())));
    for (const std::string& field : node.sortFields) SendFigure(eventName, "BRN Query Plan Sort Field", field);
    for (const QueryPlanNode& child : node.children) WriteQueryPlanAudit(child, eventName);
}

void WritePrepareStatisticsAudit(const char* traceName, const PrepareStatistics& statistics) {
    // Spares building the names and texts when nothing would be sent.
    if (!ZelAuditLogIsActive()) return;
    const std::string event = QueryTraceEventName(traceName);
    // The count comes first and tells how many groups of four follow. Two prepares make 1 + 2 * 4
    // + 2 = 11 events before the plans.
    SendFigure(event, "BRN Number of Prepares", Decimal(static_cast<long long>(statistics.prepares.size())));
    for (const PrepareEntry& prepare : statistics.prepares) {
        SendFigure(event, "BRN Prepare Database", prepare.database);
        SendFigure(event, "BRN Prepare SQL", prepare.sql);
        SendFigure(event, "BRN Prepare Row Size", Decimal(prepare.rowSize));
        SendFigure(event, "BRN Prepare Time", Seconds(prepare.prepareTime));
    }
    SendFigure(event, "BRN Total Prepare Time", Seconds(statistics.totalPrepareTime));
    SendFigure(event, "BRN MetaData Fetch Time", Seconds(statistics.metadataFetchTime));
    for (const QueryPlanNode& plan : statistics.plans) WriteQueryPlanAudit(plan, event);
}

void WriteExecuteStatisticsAudit(const char* traceName, double executeTime) {
    if (!ZelAuditLogIsActive()) return;
    SendFigure(QueryTraceEventName(traceName), "BRN Execute Time", Seconds(executeTime));
}

void WriteCursorStatisticsAudit(const char* traceName, const CursorStatistics& statistics) {
    if (!ZelAuditLogIsActive()) return;
    const std::string event = QueryTraceEventName(traceName);
    SendFigure(event, "BRN Number of Cursors", Decimal(static_cast<long long>(statistics.cursors.size())));
    for (const CursorEntry& cursor : statistics.cursors) {
        SendFigure(event, "BRN Cursor Open Time", Seconds(cursor.openTime));
        SendFigure(event, "BRN Cursor Rows Fetched", Decimal(cursor.rowsFetched));
        SendFigure(event, "BRN Cursor Avg Fetch Time", Seconds(cursor.averageFetchTime));
    }
    // Totals are sent as the caller gives them, not added up from the cursors above.
    SendFigure(event, "BRN Total Cursor Open Time", Seconds(statistics.totalOpenTime));
    SendFigure(event, "BRN Total Cursor Rows Fetched", Decimal(statistics.totalRowsFetched));
    // No count precedes the sorts; each is a group of five events that begins with its total
    // bytes.
    for (const SortEntry& sort : statistics.sorts) {
        // Not through Decimal: the count is unsigned 64-bit, and one above the long long range
        // would come out negative.
        SendFigure(event, "BRN Sort Total Bytes", std::to_string(sort.totalBytes));
        SendFigure(event, "BRN Sort Total Time", Seconds(sort.totalTime));
        SendFigure(event, "BRN Sort Total Merge Time", Seconds(sort.mergeTime));
        SendFigure(event, "BRN Sort Records IN", Decimal(sort.recordsIn));
        SendFigure(event, "BRN Sort Records OUT", Decimal(sort.recordsOut));
    }
}

BrnStatisticsCallback DatabaseLayerAuditCallback() {
    // The switch is read once, when the callback is asked for. A callback already handed out still
    // sends nothing while the log is inactive, as SendFigure tests that.
    return ZelAuditIsAuditingEnabled() ? &StatisticsCallback : nullptr;
}
