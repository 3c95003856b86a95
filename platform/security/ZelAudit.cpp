/*
 * Answers the audit switches from the registry and appends event records to a log file. An event
 * sent through WriteAuditEvent passes the "Auditing" switch, has its attributes turned into
 * escaped items, gets a time and is appended as one line of tab-separated fields. Starting a
 * session writes a record of its own without asking that switch. The session state and the
 * appending share one mutex, while the cached switches are atomics outside it.
 */
#include "ZelAudit.h"

#include "ZelConfigPaths.h"
#include "ZelProduct.h"
#include "ZelRegistry.h"

#include <sodium.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <mutex>
#include <unistd.h>

namespace {

// --- switches ---------------------------------------------------------------

// -1 unknown, 0 off, 1 on; a value is cached only once one was read.
std::atomic<int> g_writeSql{-1};
std::atomic<int> g_onError{-1};
std::atomic<int> g_exitOnError{-1};

// The switch value: 1 on, 0 off, -1 not readable (missing or of another type).
int ReadSwitch(const char* name) {
    HKEY key = nullptr;
    std::string path = ZelGetProductFullRegistryKey() + "\\Audit";
    if (ZelRegOpenKeyEx(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return -1;
    char data[16] = {};
    // One byte less than the buffer is offered, so the zero fill still ends the text.
    DWORD size = sizeof data - 1;
    DWORD type = REG_NONE;
    LONG status = ZelRegQueryValueEx(key, name, nullptr, &type, reinterpret_cast<BYTE*>(data), &size);
    ZelRegCloseKey(key);
    // This is a definite "off", which may be cached, unlike the -1 for a missing value.
    if (status == ERROR_MORE_DATA && type == REG_SZ) return 0;  // longer than "true"
    if (status != ERROR_SUCCESS || type != REG_SZ) return -1;
    std::string value(data, std::min<std::size_t>(size, sizeof data - 1));
    // The stored size may count the closing null: "true" can arrive as five bytes and must still
    // match.
    if (!value.empty() && value.back() == '\0') value.pop_back();
    return value == "true" ? 1 : 0;
}

// While no value can be read, every call asks the registry again. Once 0 or 1 is stored, a changed
// setting goes unseen until ZelAuditResetSwitchCache.
bool CachedSwitch(std::atomic<int>& cache, const char* name) {
    int value = cache.load();
    if (value < 0) {
        value = ReadSwitch(name);
        if (value < 0) return false;
        cache.store(value);
    }
    return value == 1;
}

// --- the audit log ----------------------------------------------------------

std::mutex g_logMutex;
// This flag and the two ids below are read and changed only under g_logMutex.
bool g_sessionOpen = false;
std::string g_sessionId;
int g_contextId = 0;

// The caller must hold g_logMutex; the function does not lock it itself.
bool AppendLine(const std::string& line) {
    std::string path = ZelAuditLogPath();
    std::size_t slash = path.rfind('/');
    if (slash != std::string::npos && slash > 0) ZelEnsureFolder(path.substr(0, slash));
    // O_APPEND places each write at the current end of the file, even with other processes
    // writing. O_NOFOLLOW makes the open fail when the log's name is a symbolic link. The mode
    // applies only when the file is created.
    int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return false;
    // One write per record, so that records of several processes never mix.
    std::size_t done = 0;
    bool ok = true;
    while (done < line.size()) {
        ssize_t n = write(fd, line.data() + done, line.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = false;
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    if (close(fd) != 0) ok = false;
    return ok;
}

}  // namespace

// Read without the cache, so switching auditing on or off takes effect with the next event.
bool ZelAuditIsAuditingEnabled() { return ReadSwitch("Auditing") == 1; }
bool ZelAuditIsWriteSqlSet() { return CachedSwitch(g_writeSql, "WriteSQL"); }
bool ZelAuditIsOnErrorSet() { return CachedSwitch(g_onError, "OnError"); }
bool ZelAuditIsExitOnErrorSet() { return CachedSwitch(g_exitOnError, "ExitOnError"); }

void ZelAuditResetSwitchCache() {
    g_writeSql.store(-1);
    g_onError.store(-1);
    g_exitOnError.store(-1);
}

// Works byte by byte: "a=b/c" becomes "a&#61;b&#47;c" and a tab becomes "&#9;". Escaping a text
// twice changes it again, since the '&' of each reference is itself replaced.
std::string ZelAuditEscape(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto c = static_cast<unsigned char>(text[i]);
        // The continue in these cases belongs to the for loop, so a replaced character skips the
        // checks below.
        switch (c) {
        case '&': out += "&amp;"; continue;
        case '<': out += "&lt;"; continue;
        case '>': out += "&gt;"; continue;
        case '=': out += "&#61;"; continue;
        case '/': out += "&#47;"; continue;
        case '"': out += "&quot;"; continue;
        case '\'': out += "&#39;"; continue;
        default: break;
        }
        if (c < 0x20 || c == 0x7f) {
            out += "&#" + std::to_string(c) + ";";
        } else if (c == 0xc2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0x85) {
            out += "&#133;";  // NEL
            // NEL is the two bytes c2 85 in UTF-8, so the second one is skipped here. A c2 at the
            // very end of the text is copied as an ordinary byte.
            ++i;
        } else if (c == 0xe2 && i + 2 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0x80 &&
                   (static_cast<unsigned char>(text[i + 2]) == 0xa8 || static_cast<unsigned char>(text[i + 2]) == 0xa9)) {
            out += static_cast<unsigned char>(text[i + 2]) == 0xa8 ? "&#8232;" : "&#8233;";
            // U+2028 and U+2029 take three bytes, e2 80 a8 and e2 80 a9: two are skipped here and
            // the loop steps over the third.
            i += 2;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

std::string ZelAuditAttributeItem(const std::string& name, const std::string& value) {
    return "<" + ZelAuditEscape(name) + "=" + ZelAuditEscape(value) + "/>";
}

std::string ZelBuildAuditAttributeText(const ZelAuditAttributes& attributes) {
    if (attributes.empty()) return "";
    // Only the entry with the lowest name is tested. "NO DATA" in a later entry is written out
    // like any other value.
    const auto& first = *attributes.begin();
    if (first.first == "NO DATA" || first.second == "NO DATA") return "";
    std::string text;
    for (const auto& [name, value] : attributes) text += ZelAuditAttributeItem(name, value);
    return text;
}

std::string ZelAuditLogPath() { return ZelConfigFolder() + "/audit.log"; }

BOOL ZelAuditLogInitialize(const std::string& applicationName, const std::string& version,
                           const std::string& subtitle, BYTE flag) {
    // sodium_init returns 1 when the library is already set up, so only a negative result is a
    // failure.
    if (flag != 0 || sodium_init() < 0) return FALSE;
    unsigned char id[16];
    randombytes_buf(id, sizeof id);
    // Sixteen bytes make 32 hex digits, plus one place for the closing null.
    char hex[2 * sizeof id + 1];
    sodium_bin2hex(hex, sizeof hex, id, sizeof id);
    std::string sessionId = hex;
    // The random part runs from 0 to 0x7ffffffe, so the id lies between 1 and 0x7fffffff: it fits
    // a positive int and never equals the 0 that means no session.
    int contextId = static_cast<int>(randombytes_uniform(0x7fffffffu) + 1);
    std::string record = ZelAuditLogGetTime() + "\tSession Start\t" + sessionId + "\t" + std::to_string(contextId) +
                         "\t0\t0\t" + ZelAuditAttributeItem("APPLICATION", applicationName) +
                         ZelAuditAttributeItem("SUBTITLE", subtitle) + ZelAuditAttributeItem("VERSION", version) + "\n";
    std::lock_guard lock(g_logMutex);
    // The state changes only after the record is written, so a failed start leaves an earlier
    // session as it was.
    if (!AppendLine(record)) return FALSE;
    g_sessionOpen = true;
    g_sessionId = sessionId;
    g_contextId = contextId;
    return TRUE;
}

// Only clears the state in memory and writes no closing record; a second call in a row returns
// FALSE.
BOOL ZelAuditLogShutdown() {
    std::lock_guard lock(g_logMutex);
    if (!g_sessionOpen) return FALSE;
    g_sessionOpen = false;
    g_sessionId.clear();
    g_contextId = 0;
    return TRUE;
}

BOOL ZelAuditLogIsActive() {
    std::lock_guard lock(g_logMutex);
    return g_sessionOpen ? TRUE : FALSE;
}

std::string ZelAuditLogGetSessionId() {
    std::lock_guard lock(g_logMutex);
    return g_sessionId;
}

// The context id and the open state stay as they are.
void ZelAuditLogSetSessionId(const std::string& sessionId) {
    std::lock_guard lock(g_logMutex);
    g_sessionId = sessionId;
}

int ZelAuditLogGetContextId() {
    std::lock_guard lock(g_logMutex);
    return g_contextId;
}

std::string ZelAuditLogGetTime() {
    using namespace std::chrono;
    auto now = system_clock::now();
    std::time_t seconds = system_clock::to_time_t(now);
    // Keeps only the part below a second: 1234567 ms gives 567.
    auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc {};
    gmtime_r(&seconds, &utc);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                  utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(millis));
    return text;
}

// Both ids come from the arguments and not from the open session, and neither the session nor the
// "Auditing" switch is checked here; WriteAuditEvent asks the switch before calling.
BOOL ZelAuditLogGenerateEvent(const std::string& eventName, const std::string& attributeText,
                              const std::string& timeText, int contextId, const std::string& sessionId, BYTE flagA,
                              BYTE flagB) {
    // The attribute text keeps its markup; only what could break the record
    // (control characters and line breaks) is escaped in it.
    std::string safeAttributes;
    for (char c : attributeText) {
        auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f) safeAttributes += "&#" + std::to_string(u) + ";";
        else safeAttributes += c;
    }
    std::string record = ZelAuditEscape(timeText) + "\t" + ZelAuditEscape(eventName) + "\t" +
                         ZelAuditEscape(sessionId) + "\t" + std::to_string(contextId) + "\t" +
                         std::to_string(flagA) + "\t" + std::to_string(flagB) + "\t" + safeAttributes + "\n";
    std::lock_guard lock(g_logMutex);
    return AppendLine(record) ? TRUE : FALSE;
}

BOOL WriteAuditEvent(const std::string& eventName, const ZelAuditAttributes& attributes, const std::string& sessionId,
                     int contextId, int flagA, int flagB) {
    if (!ZelAuditIsAuditingEnabled()) return FALSE;
    // Comparing with 0 before the cast turns any non-zero flag into 1; a plain cast of 256 to BYTE
    // would give 0.
    return ZelAuditLogGenerateEvent(eventName, ZelBuildAuditAttributeText(attributes), ZelAuditLogGetTime(), contextId,
                                    sessionId, static_cast<BYTE>(flagA != 0), static_cast<BYTE>(flagB != 0));
}
