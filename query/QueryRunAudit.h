// The audit events of a query run, sent through the audit hook with the
// application's audit session (nothing is sent while auditing is off).
#pragma once

#include <map>
#include <string>

constexpr const char* kAuditPrepareTime = "SQL Prepare Time";
constexpr const char* kAuditExecutionTime = "SQL Execution Time";
constexpr const char* kAuditNativeSqlReady = "Native SQL Ready";
constexpr const char* kAuditFetchedQuery = "Fetched Query";

void WriteQueryAuditEvent(const char* lpszEvent, const std::map<std::string, std::string>& attributes = {});
// The audit library's "WriteSQL" switch.
bool QueryAuditWritesSql();
