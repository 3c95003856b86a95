// The kept cells of a column's recent values: found again only for the
// same bytes, a missing value only after a missing value was kept, and
// values that alternate are all found again.
#include "output/export/RecentCellsOfColumn.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(RecentCellsOfColumnTest, OnlyTheSameValueFindsTheKeptCell) {
    RecentCellsOfColumn recent;
    EXPECT_EQ(recent.Find("", true), nullptr) << "nothing kept yet";
    EXPECT_EQ(recent.Find("", false), nullptr);
    EXPECT_EQ(recent.Keep("Mid West", false, "Mid West"), CString("Mid West"));
    ASSERT_NE(recent.Find("Mid West", false), nullptr);
    EXPECT_EQ(*recent.Find("Mid West", false), CString("Mid West"));
    EXPECT_EQ(recent.Find("Mid Wes", false), nullptr) << "a shorter value";
    EXPECT_EQ(recent.Find("Mid West", true), nullptr) << "a missing value with the same bytes left in its place";

    recent.Keep("", true, "n/a");
    ASSERT_NE(recent.Find("", true), nullptr);
    EXPECT_EQ(*recent.Find("", true), CString("n/a"));
    EXPECT_EQ(*recent.Find("ignored", true), CString("n/a")) << "a missing value's bytes do not count";
    EXPECT_EQ(recent.Find("", false), nullptr) << "an empty value is no missing one";
    ASSERT_NE(recent.Find("Mid West", false), nullptr) << "the missing value kept the other";

    // Values as a row holds them: fixed widths with zero bytes inside.
    const std::string one("\x01\x00\x00\x00", 4), other("\x01\x00\x00\x01", 4);
    recent.Keep(one, false, "1");
    EXPECT_NE(recent.Find(one, false), nullptr);
    EXPECT_EQ(recent.Find(other, false), nullptr) << "a byte after a zero byte differs";
}

TEST(RecentCellsOfColumnTest, ManyValuesKeepTheirOwnCellsAndMemoryStaysBounded) {
    RecentCellsOfColumn recent;
    // More values than are kept: whatever is found is the value's own cell.
    for (int n = 0; n < 1000; ++n) {
        const std::string bytes = std::to_string(n);
        if (recent.Find(bytes, false) == nullptr) recent.Keep(bytes, false, CString(("cell " + bytes).c_str()));
    }
    int nFound = 0;
    for (int n = 0; n < 1000; ++n) {
        const std::string bytes = std::to_string(n);
        if (const CString* pCell = recent.Find(bytes, false)) {
            EXPECT_EQ(*pCell, CString(("cell " + bytes).c_str()));
            ++nFound;
        }
    }
    EXPECT_GT(nFound, 0);
    EXPECT_LE(nFound, 64);
    // Two values that alternate are both found.
    recent.Keep("a", false, "A");
    recent.Keep("b", false, "B");
    if (std::hash<std::string_view>{}("a") % 64 != std::hash<std::string_view>{}("b") % 64) {
        ASSERT_NE(recent.Find("a", false), nullptr);
        EXPECT_EQ(*recent.Find("a", false), CString("A"));
    }
}

}  // namespace
