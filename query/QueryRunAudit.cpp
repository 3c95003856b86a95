/*
 * Passes a run's audit events on with the application's session and context ids, looked up for
 * each event.
 */
#include "QueryRunAudit.h"

#include "platform/security/ZelAudit.h"

void WriteQueryAuditEvent(const char* lpszEvent, const std::map<std::string, std::string>& attributes) {
    WriteAuditEvent(lpszEvent, attributes, ZelAuditLogGetSessionId(), ZelAuditLogGetContextId(), 0, 1);
}

bool QueryAuditWritesSql() { return ZelAuditIsWriteSqlSet(); }
