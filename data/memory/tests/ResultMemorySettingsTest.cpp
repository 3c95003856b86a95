// The result-memory preferences with their rules for missing, zero, negative
// and oversized values.
#include "data/memory/ResultMemorySettings.h"

#include "ZelPreferences.h"
#include "ZelProfile.h"
#include "ZelSupport.h"
#include "ZelTextIds.h"

#include <gtest/gtest.h>

namespace {

// A failed ASSERT_TRUE leaves only this helper; the calling test is marked as failed but runs on.
void Store(UINT nKey, const char* value) {
    const CString file = PrefGetIniFileForSection(IDS_SECTION_QUERY);
    ASSERT_TRUE(ZelProfileWrite(file, ZelGetString(IDS_SECTION_QUERY), ZelGetString(nKey), value));
}

TEST(ResultMemorySettings, MissingValuesGiveTheDefaults) {
    const CString file = PrefGetIniFileForSection(IDS_SECTION_QUERY);
    // Values stored by the other test would otherwise remain in the section and hide the defaults.
    ZelProfileDeleteSection(file, ZelGetString(IDS_SECTION_QUERY));
    const ResultMemorySettings s = ResultMemorySettings::Read();
    EXPECT_EQ(s.memoryReserveBytes, 0u);
    EXPECT_EQ(s.maxPageFileBytes, 0u);
    EXPECT_EQ(s.memoryBudgetBytes, 2048000u);
    EXPECT_EQ(s.minFreeDiskBytes, 150000u);
    EXPECT_EQ(s.largeValuePageLimit, 0xFFFFFFFFu);
    EXPECT_EQ(s.largeValueBudgetBytes, 49152u);
    EXPECT_EQ(s.largeRowPageSize, 32768u);
}

TEST(ResultMemorySettings, StoredValuesFollowTheirRules) {
    // Each case pairs a stored text with the number expected back. Zero or text in the budget, and
    // a negative disk value, give the defaults; 5000000000 exceeds a DWORD and is held at
    // 0xFFFFFFFF; 1234.9 loses its fraction.
    struct Case { const char* budget; DWORD wantBudget; const char* disk; DWORD wantDisk; };
    const Case cases[] = {
        {"0", 2048000, "-7", 150000},
        {"not a number", 2048000, "5000000000", 0xFFFFFFFFu},
        {"4096000", 4096000, "1234.9", 1234},
    };
    for (const Case& c : cases) {
        Store(IDS_PREF_RESULT_MEMORY_BUDGET, c.budget);
        Store(IDS_PREF_RESULT_MEMORY_OPTION_D, c.disk);
        // The same valid value in each round, expected back unchanged whatever the other two keys
        // hold.
        Store(IDS_PREF_RESULT_MEMORY_OPTION_A, "65536");
        const ResultMemorySettings s = ResultMemorySettings::Read();
        EXPECT_EQ(s.memoryBudgetBytes, c.wantBudget) << c.budget;
        EXPECT_EQ(s.minFreeDiskBytes, c.wantDisk) << c.disk;
        EXPECT_EQ(s.maxPageFileBytes, 65536u);
    }
}

}  // namespace
