// Auditing: the switches, the audit event hook and the audit log.
//
// Switches: REG_SZ values under HKEY_LOCAL_MACHINE
// <product key>\<version>\Audit; a switch is on only when its value is
// exactly "true". "Auditing" is read anew on every question; "WriteSQL",
// "OnError" and "ExitOnError" are cached once a value was read (a missing key
// or value, or one of another type, answers off and is not cached).
//
// The audit log stands in for the outside audit library: one line per event
// in ZelConfigFolder()/audit.log (created with mode 0600, appended to):
//   <time> TAB <event> TAB <session id> TAB <context id> TAB <flag A> TAB <flag B> TAB <attributes>
// Attributes are "<name=value/>" items. Every name and value, and the event
// name and session id, are escaped (ZelAuditEscape) so that no text can forge
// another attribute, field or record.
#pragma once

#include "wintypes.h"

#include <map>
#include <string>

// Attribute records: names in ascending byte order.
using ZelAuditAttributes = std::map<std::string, std::string>;

// --- switches ---------------------------------------------------------------
bool ZelAuditIsAuditingEnabled();
bool ZelAuditIsWriteSqlSet();
bool ZelAuditIsOnErrorSet();
bool ZelAuditIsExitOnErrorSet();
void ZelAuditResetSwitchCache();  // tests that change the switches

// --- attribute texts --------------------------------------------------------
// Replaces & < > = / " ' and every control character (tab and line breaks
// included, also U+0085, U+2028 and U+2029) by character references
// ("&lt;", "&#61;", "&#10;", ...). The result holds none of those characters.
std::string ZelAuditEscape(const std::string& text);
// One item: "<" + escaped name + "=" + escaped value + "/>".
std::string ZelAuditAttributeItem(const std::string& name, const std::string& value);
// The items of the map in map order; empty for an empty map and when the
// first entry's name or value is "NO DATA".
std::string ZelBuildAuditAttributeText(const ZelAuditAttributes& attributes);

// --- the audit log ------------------------------------------------------------
std::string ZelAuditLogPath();
// Opens the audit session (a non-zero flag never opens it); gives it a new
// session id and context id. TRUE when the session opened.
BOOL ZelAuditLogInitialize(const std::string& applicationName, const std::string& version,
                           const std::string& subtitle, BYTE flag);
BOOL ZelAuditLogShutdown();
BOOL ZelAuditLogIsActive();
std::string ZelAuditLogGetSessionId();  // "" when no session is open
// Replaces the session record id that later events carry (an automation
// client that keeps its own session record).
void ZelAuditLogSetSessionId(const std::string& sessionId);
int ZelAuditLogGetContextId();          // 0 when no session is open
std::string ZelAuditLogGetTime();       // UTC, "YYYY-MM-DDThh:mm:ss.mmmZ"
// Appends one record. The attribute text should be built from the calls
// above; any tab, line break or other control character in it is escaped all
// the same, so that a record stays one line.
BOOL ZelAuditLogGenerateEvent(const std::string& eventName, const std::string& attributeText,
                              const std::string& timeText, int contextId, const std::string& sessionId, BYTE flagA,
                              BYTE flagB);

// Sends one event while auditing is on ("Auditing" switch), nothing when it
// is off. TRUE when the event was written.
BOOL WriteAuditEvent(const std::string& eventName, const ZelAuditAttributes& attributes, const std::string& sessionId,
                     int contextId, int flagA, int flagB);
