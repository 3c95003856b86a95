// The kept cell of a column's last value: found again only for the same
// bytes, a missing value only after a missing value, and each new value
// replaces the last.
#include "output/export/LastCellOfColumn.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(LastCellOfColumnTest, OnlyTheSameValueFindsTheKeptCell) {
    LastCellOfColumn last;
    EXPECT_EQ(last.Find("", true), nullptr) << "nothing kept yet";
    EXPECT_EQ(last.Find("", false), nullptr);
    EXPECT_EQ(last.Keep("Mid West", false, "Mid West"), CString("Mid West"));
    ASSERT_NE(last.Find("Mid West", false), nullptr);
    EXPECT_EQ(*last.Find("Mid West", false), CString("Mid West"));
    EXPECT_EQ(last.Find("Mid Wes", false), nullptr) << "a shorter value";
    EXPECT_EQ(last.Find("Mid West", true), nullptr) << "a missing value with the same bytes left in its place";

    last.Keep("", true, "n/a");
    ASSERT_NE(last.Find("", true), nullptr);
    EXPECT_EQ(*last.Find("", true), CString("n/a"));
    EXPECT_EQ(*last.Find("ignored", true), CString("n/a")) << "a missing value's bytes do not count";
    EXPECT_EQ(last.Find("", false), nullptr) << "an empty value is no missing one";
    EXPECT_EQ(last.Find("Mid West", false), nullptr) << "the missing value replaced the last";

    // Values as a row holds them: fixed widths with zero bytes inside.
    const std::string one("\x01\x00\x00\x00", 4), other("\x01\x00\x00\x01", 4);
    last.Keep(one, false, "1");
    EXPECT_NE(last.Find(one, false), nullptr);
    EXPECT_EQ(last.Find(other, false), nullptr) << "a byte after a zero byte differs";
}

}  // namespace
