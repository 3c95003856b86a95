/*
 * Keeps the log's path, switches and usability in one function-local state, filled by SqlLogStart
 * and read by the rest. Until a start has written its header the log counts as unusable and
 * appends do nothing. The file is opened and closed for each append, so no handle stays open in
 * between.
 */
#include "data/sql/SqlLog.h"

#include "ZelPreferences.h"
#include "ZelSupport.h"
#include "ZelTextIds.h"

#include <cstdio>
#include <ctime>
#include <string>

namespace {

struct SqlLogState {
    std::string path;
    bool usable = false;
    bool transformations = false;
    bool statements = false;
};

SqlLogState& State() {
    static SqlLogState state;
    return state;
}

CString ReadLogPref(UINT nKey) {
    CString text;
    PrefReadProfileString(text, ZelGetString(IDS_SECTION_SQL_LOG), ZelGetString(nKey), "",
                          PrefGetIniFileForSection(IDS_SECTION_SQL_LOG));
    return text;
}

// Only the "on" text counts, in upper or lower case; a missing preference reads as empty.
bool IsOn(UINT nKey) { return ReadLogPref(nKey).CompareNoCase(ZelGetString(IDS_SQL_LOG_ON)) == 0; }

}  // namespace

CString SqlLogTimeHeader() {
    char buf[128] = {};
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // After a zero result strftime leaves the buffer's contents unspecified, so it is emptied.
    if (std::strftime(buf, sizeof buf, "%y-%b-%d %H:%M:%S", &local) == 0) buf[0] = '\0';
    return CString("------ ") + buf + " ------\r\n";
}

void SqlLogStart() {
    SqlLogState& s = State();
    // A second start forgets the earlier path and switches before the preferences are read again.
    s = SqlLogState();
    s.path = static_cast<const char*>(ReadLogPref(IDS_PREF_SQL_LOG_FILE));
    s.transformations = IsOn(IDS_PREF_SQL_LOG_TRANSFORMATIONS);
    s.statements = IsOn(IDS_PREF_SQL_LOG_STATEMENTS);
    if (s.path.empty()) return;
    // Binary mode keeps the header's "\r\n" as written on every platform.
    std::FILE* f = std::fopen(s.path.c_str(), "wb");
    if (f == nullptr) return;
    const CString header = SqlLogTimeHeader();
    s.usable = std::fwrite(header.GetString(), 1, static_cast<size_t>(header.GetLength()), f) ==
                   static_cast<size_t>(header.GetLength()) &&
               std::fclose(f) == 0;
}

BOOL IsSqlLogUsable() { return State().usable ? TRUE : FALSE; }
// The statements switch alone turns this on too, so statements imply transformations.
BOOL SqlLogWritesTransformations() { return State().usable && (State().transformations || State().statements); }
BOOL SqlLogWritesStatements() { return State().usable && State().statements; }

void SqlLogAppend(const char* lpszText) {
    SqlLogState& s = State();
    if (!s.usable || lpszText == nullptr) return;
    std::FILE* f = std::fopen(s.path.c_str(), "ab");
    const size_t n = std::char_traits<char>::length(lpszText);
    // One failure ends logging until the next SqlLogStart.
    if (f == nullptr || std::fwrite(lpszText, 1, n, f) != n) s.usable = false;
    if (f != nullptr && std::fclose(f) != 0) s.usable = false;
}
