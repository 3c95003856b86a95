// The preferences' default display formats: one pattern per format kind,
// "General" until the user sets one, nothing for value types without a
// format of their own.
#include "layout/format/DefaultDataFormats.h"

#include "ZelPreferences.h"
#include "ZelTextIds.h"
#include "layout/format/BuiltinFormats.h"
#include "layout/format/DisplayValueFormat.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string DefaultText(int nValueType) {
    CString text = "not emptied";
    PrefGetDefaultFormatText(nValueType, text);
    return std::string(text);
}

TEST(DefaultDataFormats, OnePatternPerKindGeneralUntilSet) {
    for (int nType = 2; nType <= 8; ++nType) EXPECT_EQ(DefaultText(nType), "General") << nType;
    EXPECT_EQ(DefaultText(1), "");
    EXPECT_EQ(DefaultText(9), "");
    ASSERT_TRUE(PrefWriteNumbered(IDS_SECTION_DATA_FORMATS, IDS_KEY_DATA_FORMAT_KIND1, "A*"));
    // Strings and text blobs share the string kind's default.
    EXPECT_EQ(DefaultText(3), "A*");
    EXPECT_EQ(DefaultText(8), "A*");
    EXPECT_EQ(DefaultText(2), "General");
    const AtDataFormat format = PrefGetDefaultFormat(3);
    EXPECT_EQ(format.GetDataType(), FORMAT_KIND_STRING);
    EXPECT_EQ(std::string(format.GetPatternText(FALSE)), "A*;;;");
    PrefWriteNumbered(IDS_SECTION_DATA_FORMATS, IDS_KEY_DATA_FORMAT_KIND1, "General");
}

TEST(DefaultDataFormats, DisplayFormatsAnswerForTheirFormat) {
    InitBuiltinFormats();
    ASSERT_TRUE(PrefWriteNumbered(IDS_SECTION_DATA_FORMATS, IDS_KEY_DATA_FORMAT_KIND0, "#,##0.0;(#,##0.0);\"nil\";\"-\""));
    const DisplayValueFormat display = MakeDefaultDisplayFormat(2);
    EXPECT_TRUE(display.IsValid());
    EXPECT_FALSE(display.IsSqlLiteralFormat());
    EXPECT_EQ(std::string(display.FormatNumberText("-12345", 3, 4, 0)), "(1,234.5)");
    EXPECT_EQ(std::string(display.FormatFloatText("0", 8, 0)), "nil");
    // The missing section's one text is what a missing value shows.
    const std::vector<CString> missing = display.GetSectionLiterals(3, 4, 0);
    ASSERT_EQ(missing.size(), 1u);
    EXPECT_EQ(std::string(missing[0]), "-");
    PrefWriteNumbered(IDS_SECTION_DATA_FORMATS, IDS_KEY_DATA_FORMAT_KIND0, "General");

    const DisplayValueFormat literal = MakeSqlLiteralValueFormat(3);
    EXPECT_TRUE(literal.IsSqlLiteralFormat());
    EXPECT_TRUE(literal.IsPlainText());
    const DisplayValueFormat date = MakeSqlLiteralValueFormat(4);
    EXPECT_EQ(date.GetDataType(), FORMAT_KIND_DATE);
    EXPECT_EQ(std::string(date.FormatDateTimeText(20240301, 0)), "2024-03-01");
    FreeBuiltinFormats();
}

}  // namespace
