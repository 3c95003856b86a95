/*
 * Reads one whole-number preference from the INI text and falls back to the caller's default when
 * the text is blank, malformed or out of range.
 */
#include "QueryPreferences.h"

#include <cerrno>
#include <cstdlib>

#include "CString.h"
#include "ZelPreferences.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"

int QueryPrefReadInt(UINT nKey, int nDefault) {
    CString text;
    PrefReadProfileString(text, ZelGetString(IDS_SECTION_OPTIONS), ZelGetString(nKey), "",
                          PrefGetIniFileForSection(IDS_SECTION_OPTIONS));
    text.TrimLeft();
    text.TrimRight();
    if (text.IsEmpty()) return nDefault;
    char* end = nullptr;
    // strtol sets errno only on failure, so an older error would otherwise reject a good number.
    errno = 0;
    const long value = std::strtol(text, &end, 10);
    if (errno != 0 || end == nullptr || *end != '\0' || value < INT32_MIN || value > INT32_MAX) return nDefault;
    return static_cast<int>(value);
}
