#include "QuerySqlLog.h"

#include "ZelPreferences.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "NativePath.h"

namespace {

BOOL IsSwitchOn(UINT nKey) {
    const CString value = PrefReadNumbered(IDS_SECTION_SQL_DEBUG, nKey, "");
    return !value.IsEmpty() && value.CompareNoCase(ZelGetString(IDS_PREF_SWITCH_ON)) == 0;
}

}  // namespace

QuerySqlTraceLog::QuerySqlTraceLog()
    : m_path(PrefReadNumbered(IDS_SECTION_SQL_DEBUG, IDS_KEY_SQL_LOG_FILE, "")),
      m_bTransformations(IsSwitchOn(IDS_KEY_SQL_LOG_TRANSFORMATIONS)),
      m_bRaw(IsSwitchOn(IDS_KEY_SQL_LOG_RAW)) {
    m_path.TrimLeft();
    m_path.TrimRight();
}

void QuerySqlTraceLog::Write(const CString& text) {
    if (!IsLogOn()) return;
    if (m_pFile == nullptr) m_pFile = std::fopen(ZelNativePath(static_cast<const char*>(m_path)).c_str(), "ab");
    if (m_pFile == nullptr) return;
    std::fwrite(static_cast<const char*>(text), 1, static_cast<size_t>(text.GetLength()), m_pFile);
    std::fflush(m_pFile);
}

void QuerySqlTraceLog::Close() {
    if (m_pFile != nullptr) std::fclose(m_pFile);
    m_pFile = nullptr;
}
