// The typed value entry without its window: initial texts, validity, OK.
#include "expreditor/model/ValueEntryModel.h"

#include "TextUtils.h"
#include "ZelStrings.h"
#include "ZelSupport.h"
#include "ZelTextIds.h"

#include <gtest/gtest.h>

namespace {

class ValueEntryModelTest : public ::testing::Test {
protected:
    // Today's date format comes from the string resources, so they must be loaded before a test
    // runs. The guard skips the loading when another suite in the same process has done it.
    static void SetUpTestSuite() {
        if (!ZelResourcesLoaded()) ZelSupportInit(nullptr);
    }
    static std::string S(const CString& text) { return std::string(text.GetString()); }
};

}  // namespace

TEST_F(ValueEntryModelTest, InitialTexts) {
    // With no initial text, a date starts as today, in the format held in the resources, and that
    // text must itself pass the validity check.
    ValueEntryModel date(4, ValueEntryLayout::Single, "", "", '.');
    EXPECT_EQ(S(date.GetInitialText(0)), S(FormatCurrentTime(ZelGetString(IDS_SQL_TODAY_FORMAT))));
    EXPECT_STREQ(ValueEntryModel::MaskOf(4), "9999-99-99");
    EXPECT_TRUE(date.IsValueValid(date.GetInitialText(0)));
    ValueEntryModel intervals(7, ValueEntryLayout::Range, "5 01:00:00", "12 00:00:00", '.');
    // Days are filled up to three digits, so "5 01:00:00" becomes "005 01:00:00"; an interval
    // without a text starts at zero.
    EXPECT_EQ(S(intervals.GetInitialText(0)), "005 01:00:00");
    EXPECT_EQ(S(intervals.GetInitialText(1)), "012 00:00:00");
    EXPECT_EQ(S(ValueEntryModel(7, ValueEntryLayout::Single, "", "", '.').GetInitialText(0)), "000 00:00:00");
    // Initial numbers come in with a point and are shown with the locale's separator: "3.5"
    // becomes "3,5".
    EXPECT_EQ(S(ValueEntryModel(2, ValueEntryLayout::Single, "3.5", "", ',').GetInitialText(0)), "3,5");
}

TEST_F(ValueEntryModelTest, WhatIsValidByKind) {
    // With a comma as separator, "3,5" and "3.5" both pass. Only the string type, 3, accepts an
    // empty text. A date needs a four-digit year but not two-digit months, and a date with time
    // needs both parts. For a single value, OK follows the validity of that value.
    struct Case {
        int kind;
        const char* text;
        BOOL valid;
    } cases[] = {
        {3, "", TRUE},           {2, "", FALSE},         {2, "3,5", TRUE},          {2, "3.5", TRUE},
        {2, "x", FALSE},         {4, "2021-5-4", TRUE},  {4, "2021-13-04", FALSE},  {4, "21-05-04", FALSE},
        {5, "09:05:00", TRUE},   {5, "", FALSE},         {6, "2021-05-04 09:05:00", TRUE},
        {6, "2021-05-04", FALSE}, {7, "003 12:00:00", TRUE}, {7, "", FALSE},
    };
    for (const Case& c : cases) {
        ValueEntryModel model(c.kind, ValueEntryLayout::Single, "", "", ',');
        EXPECT_EQ(model.IsValueValid(c.text), c.valid) << c.kind << " " << c.text;
        EXPECT_EQ(model.IsOkEnabled(c.text, ""), c.valid) << c.kind << " " << c.text;
    }
}

TEST_F(ValueEntryModelTest, RangesComeBackInOrder) {
    ValueEntryModel numbers(2, ValueEntryLayout::Range, "", "", '.');
    // Compared as texts, "10" would come before "2"; the swap shows that numbers are ordered by
    // value.
    ASSERT_EQ(numbers.Accept("10", "2"), ValueEntryModel::OkResult::Accepted);
    EXPECT_EQ(S(numbers.GetFirstValue()), "2");
    EXPECT_EQ(S(numbers.GetSecondValue()), "10");
    ValueEntryModel strings(3, ValueEntryLayout::Range, "", "", '.');
    ASSERT_EQ(strings.Accept("b", "a"), ValueEntryModel::OkResult::Accepted);
    EXPECT_EQ(S(strings.GetFirstValue()), "a");
    EXPECT_EQ(S(strings.GetSecondValue()), "b");
    ValueEntryModel half(2, ValueEntryLayout::Range, "", "", '.');
    // A range needs both ends: one valid value neither enables OK nor gets through Accept.
    EXPECT_FALSE(half.IsOkEnabled("1", ""));
    EXPECT_EQ(half.Accept("1", ""), ValueEntryModel::OkResult::Refused);
}

TEST_F(ValueEntryModelTest, LocaleNumbersComeBackWithAPoint) {
    ValueEntryModel single(2, ValueEntryLayout::Single, "", "", ',');
    ASSERT_EQ(single.Accept("3,5", ""), ValueEntryModel::OkResult::Accepted);
    EXPECT_EQ(S(single.GetFirstValue()), "3.5");
    EXPECT_TRUE(single.GetSecondValue().IsEmpty());
    ValueEntryModel list(2, ValueEntryLayout::List, "", "", ',');
    // The empty line in the middle and the line end at the close add no values, so four line
    // pieces give two numbers, each with a point.
    ASSERT_EQ(list.Accept("1,5\r\n\r\n2\r\n", ""), ValueEntryModel::OkResult::Accepted);
    ASSERT_EQ(list.GetValueList().size(), 2u);   // in the order typed
    EXPECT_EQ(S(list.GetValueList()[0]), "1.5");
    EXPECT_EQ(S(list.GetValueList()[1]), "2");
}

TEST_F(ValueEntryModelTest, ListsWithEmptyOrInvalidLines) {
    ValueEntryModel empty(4, ValueEntryLayout::List, "", "", '.');
    // Text made up only of line breaks is accepted as an empty list, while a wholly empty text
    // keeps OK disabled.
    EXPECT_TRUE(empty.IsOkEnabled("\r\n\r\n", ""));
    ASSERT_EQ(empty.Accept("\r\n\r\n", ""), ValueEntryModel::OkResult::Accepted);
    EXPECT_TRUE(empty.GetValueList().empty());
    EXPECT_FALSE(empty.IsOkEnabled("", ""));
    ValueEntryModel bad(4, ValueEntryLayout::List, "", "", '.');
    // One bad line rejects the whole entry; the valid date before it is not kept either.
    EXPECT_EQ(bad.Accept("2021-01-01\r\nnot a date", ""), ValueEntryModel::OkResult::InvalidLine);
    EXPECT_TRUE(bad.GetValueList().empty());
}
