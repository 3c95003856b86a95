#include "data/memory/ResultMemorySettings.h"

#include "ZelPreferences.h"
#include "ZelSupport.h"
#include "ZelTextIds.h"

#include <cerrno>
#include <cstdlib>

namespace {

CString ReadText(UINT nKey, const char* lpszDefault) {
    CString text;
    PrefReadProfileString(text, ZelGetString(IDS_SECTION_QUERY), ZelGetString(nKey), lpszDefault,
                          PrefGetIniFileForSection(IDS_SECTION_QUERY));
    return text;
}

// A number text read the way atol reads it: leading digits, 0 when none.
long ReadNumber(UINT nKey) { return std::atol(ReadText(nKey, "0")); }

// 0 (or a text that is no number) stands for the replacement.
DWORD ReadNumberOr(UINT nKey, DWORD dwWhenZero) {
    const long v = ReadNumber(nKey);
    return v == 0 ? dwWhenZero : static_cast<DWORD>(v);
}

}  // namespace

ResultMemorySettings ResultMemorySettings::Read() {
    ResultMemorySettings s;
    const long reserve = ReadNumber(IDS_PREF_TABLE_BUFFER_SIZE);
    s.memoryReserveBytes = reserve > 0 ? static_cast<std::uint64_t>(reserve) : 0;
    const long maxFile = ReadNumber(IDS_PREF_RESULT_MEMORY_OPTION_A);
    s.maxPageFileBytes = maxFile > 0 ? static_cast<std::uint64_t>(maxFile) : 0;
    s.memoryBudgetBytes = ReadNumberOr(IDS_PREF_RESULT_MEMORY_BUDGET, 2048000);
    s.largeValuePageLimit = ReadNumberOr(IDS_PREF_RESULT_MEMORY_OPTION_B, 0xFFFFFFFFu);
    s.largeValueBudgetBytes = ReadNumberOr(IDS_PREF_RESULT_MEMORY_OPTION_C, 49152);
    s.largeRowPageSize = ReadNumberOr(IDS_PREF_LARGE_ROW_PAGE_SIZE, 32768);
    // Read as a floating value: negative gives the default, more than 32
    // bits the largest 32-bit value.
    const CString disk = ReadText(IDS_PREF_RESULT_MEMORY_OPTION_D, "-1");
    const double d = std::strtod(disk, nullptr);
    s.minFreeDiskBytes = d < 0 ? 150000u : d > 4294967295.0 ? 0xFFFFFFFFu : static_cast<DWORD>(d);
    return s;
}
