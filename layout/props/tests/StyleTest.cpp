// Report styles: the styles profile (a real INI file in the test's own
// configuration folder), the names it can hold, the hidden-style names and
// the archive form of report documents.
#include "layout/props/ZVStyle.h"

#include "PropsTestSupport.h"

#include "BuildNumbers.h"
#include "ZelProfile.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

using namespace propstest;

namespace {

// Checks report styles in their two stored forms, a section of the styles INI file and the bytes
// of a report document. A sample style with every part set is written and read back, then compared
// part by part, including its six formats and the flags that say which parts count. The profile
// tests use a real file, removed before and after each of them, while the archive tests compare
// with byte sequences built by hand. Two rules recur: parts that are not set are left out of the
// profile, and once one format is found there, the missing ones become General.
const char* const kKindNames[STYLE_FORMAT_COUNT] = {"number", "string", "date", "time", "date-time", "interval"};

// A style's section is a fixed prefix followed by its name, which is why the name has to be one
// that a section header can hold.
std::string Section(const char* lpszName) { return std::string(ZelGetString(IDS_SECTION_STYLE_PREFIX)) + lpszName; }

// Every test starts from an empty styles profile.
class StyleProfileTest : public ::testing::Test {
protected:
    // The result is ignored on purpose, because removing a file that does not exist fails
    // harmlessly.
    void SetUp() override { std::remove(GetStyleProfilePath().Str().c_str()); }
    void TearDown() override { std::remove(GetStyleProfilePath().Str().c_str()); }

    static void WriteKey(const char* lpszStyle, const char* lpszKey, const char* lpszValue) {
        // A failed ASSERT leaves only this helper, so the calling test goes on and fails later at
        // its own read.
        ASSERT_TRUE(ZelProfileWrite(GetStyleProfilePath().Str().c_str(), Section(lpszStyle), lpszKey, std::string(lpszValue)));
    }
    static std::string ProfileText() { return zeltest::ReadFileText(GetStyleProfilePath().Str()); }
};

// All four parts are set, but only two of the six formats, number and date. The tests rely on that
// gap to see what becomes of formats that were not set.
ZVStyle SampleStyle() {
    ZVStyle style;
    style.SetName("Emphasis");
    style.GetBorder().SetAll(2, RGB(200, 0, 0));
    style.SetHasBorder(TRUE);
    style.GetPattern().Set(1, RGB(255, 255, 0), RGB(255, 255, 255));
    style.SetHasPattern(TRUE);
    style.GetFont().FromText("Arial, 700, 1, 11, 0, 0, 0, 0, 0, 0, 34, 200, 0, 0");
    style.SetHasFont(TRUE);
    style.SetFormatPattern(FORMAT_KIND_NUMBER, "#,##0.00");
    style.SetFormatPattern(FORMAT_KIND_DATE, "yyyy-mm-dd");
    style.SetHasAnyFormat(TRUE);
    return style;
}

bool SameStyle(const ZVStyle& a, const ZVStyle& b) {
    if (a.GetName() != b.GetName() || a.HasFont() != b.HasFont() || a.HasBorder() != b.HasBorder() ||
        a.HasPattern() != b.HasPattern() || a.HasAnyFormat() != b.HasAnyFormat())
        return false;
    if (!a.GetBorder().IsEqual(b.GetBorder()) || !a.GetPattern().IsSamePattern(b.GetPattern()) ||
        !a.GetFont().IsSameFont(b.GetFont()))
        return false;
    // Flag, pattern text and data type are compared separately, because a format that is not set
    // may still hold a General pattern of its own kind.
    for (int i = 0; i < STYLE_FORMAT_COUNT; ++i) {
        if (a.HasFormat(i) != b.HasFormat(i)) return false;
        if (a.GetFormat(i).GetPatternText(FALSE) != b.GetFormat(i).GetPatternText(FALSE)) return false;
        if (a.GetFormat(i).GetDataType() != b.GetFormat(i).GetDataType()) return false;
    }
    return true;
}

TEST_F(StyleProfileTest, ASectionWithOnlyABorderGivesABorderStyle) {
    WriteKey("Boxed", "Border", "1,0,0,0,1,0,0,0,1,0,0,0,1,0,0,0");
    ZVStyle style;
    ASSERT_TRUE(style.ReadFromProfile("Boxed"));
    EXPECT_EQ(style.GetName(), "Boxed");
    EXPECT_TRUE(style.HasBorder());
    EXPECT_EQ(style.GetBorder().GetSide(BORDER_SIDE_LEFT).GetStyle(), 1);
    EXPECT_FALSE(style.HasPattern());
    EXPECT_FALSE(style.HasFont());
    EXPECT_FALSE(style.HasAnyFormat());
    // The six formats were never set.
    const AtDataFormat untouched;
    // Without any format key the formats stay as they were constructed. They are not turned into
    // General ones, as happens when at least one key is present.
    for (int i = 0; i < STYLE_FORMAT_COUNT; ++i) {
        EXPECT_FALSE(style.HasFormat(i)) << kKindNames[i];
        EXPECT_EQ(style.GetFormat(i).GetPatternText(FALSE), untouched.GetPatternText(FALSE)) << kKindNames[i];
    }
}

TEST_F(StyleProfileTest, ASectionWithOnlyADateFormatMakesTheOthersGeneral) {
    WriteKey("Dates", ZelGetString(IDS_KEY_DATA_FORMAT_KIND2), "dd.mm.yyyy");
    ZVStyle style;
    ASSERT_TRUE(style.ReadFromProfile("Dates"));
    EXPECT_TRUE(style.HasAnyFormat());
    EXPECT_TRUE(style.HasFormat(FORMAT_KIND_DATE));
    // One section was written, but the pattern text comes back in its full form of four sections,
    // so three semicolons are added.
    EXPECT_EQ(style.GetFormat(FORMAT_KIND_DATE).GetPatternText(FALSE), "dd.mm.yyyy;;;");
    for (int i : {0, 1, 3, 4, 5}) {
        EXPECT_FALSE(style.HasFormat(i)) << kKindNames[i];
        EXPECT_TRUE(style.GetFormat(i).IsGeneral()) << kKindNames[i];
        EXPECT_EQ(style.GetFormat(i).GetDataType(), i) << kKindNames[i];
    }
}

TEST_F(StyleProfileTest, APartDroppedSinceTheLastSaveComesBack) {
    ZVStyle style = SampleStyle();
    ASSERT_TRUE(style.WriteToProfile());
    // Clears the flag only. The second write then skips the Pattern key, the one from the first
    // write stays in the file, and the next read finds it again.
    style.SetHasPattern(FALSE);
    ASSERT_TRUE(style.WriteToProfile());
    // Keys of parts not set are neither written nor removed.
    ZVStyle read;
    ASSERT_TRUE(read.ReadFromProfile("Emphasis"));
    EXPECT_TRUE(read.HasPattern());
    EXPECT_EQ(read.GetPattern().GetForeground(), RGB(255, 255, 0));
}

TEST_F(StyleProfileTest, StylesRoundTripThroughTheFile) {
    ZVStyle emphasis = SampleStyle();
    ZVStyle plain;
    plain.SetName("Plain Text");
    plain.GetFont().FromText("Liberation Serif, 400, 0, 9, 0, 0, 0, 0, 0, 0, 18, 0, 0, 0");
    plain.SetHasFont(TRUE);
    // The index and the style's own section are written by separate calls. The names are later
    // read from the index, and each name then leads to its section.
    for (ZVStyle* pStyle : {&emphasis, &plain}) {
        ASSERT_TRUE(WriteProfileStyleIndex(pStyle->GetName()));
        ASSERT_TRUE(pStyle->WriteToProfile());
    }
    const std::string text = ProfileText();
    EXPECT_NE(text.find("[" + std::string(ZelGetString(IDS_SECTION_STYLES_INDEX)) + "]"), std::string::npos) << text;
    EXPECT_NE(text.find("[" + Section("Emphasis") + "]"), std::string::npos) << text;
    EXPECT_NE(text.find("Border=2,200,0,0,2,200,0,0,2,200,0,0,2,200,0,0"), std::string::npos) << text;
    EXPECT_NE(text.find("Pattern=1,255,255,0,255,255,255"), std::string::npos) << text;
    EXPECT_NE(text.find("Font=Arial, 700, 1, 11, 0, 0, 0, 0, 0, 0, 34, 200, 0, 0"), std::string::npos) << text;

    const std::vector<CString> names = ReadProfileStyleNames();
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0], "Emphasis");
    EXPECT_EQ(names[1], "Plain Text");
    ZVStyle readEmphasis;
    ASSERT_TRUE(readEmphasis.ReadFromProfile(names[0]));
    // Formats not set read back as "General".
    ZVStyle expected = emphasis;
    // The sample sets number and date only. Since the section has format keys, reading makes the
    // other four General, and the expected style has to be changed to match. The plain style has
    // no format key and is compared as it is.
    for (int i : {1, 3, 4, 5}) expected.GetFormat(i).SetPattern(i, FALSE, "General");
    EXPECT_TRUE(SameStyle(readEmphasis, expected));
    ZVStyle readPlain;
    ASSERT_TRUE(readPlain.ReadFromProfile(names[1]));
    EXPECT_TRUE(SameStyle(readPlain, plain));
}

TEST_F(StyleProfileTest, NamesTheProfileCannotHoldAreRefusedWithAnError) {
    // Each name has a blank at an end, a bracket, an equals sign, a leading comment sign or a
    // control character, or is empty. A semicolon or # further inside is fine, as "a;b" and "x#y"
    // show below.
    for (const char* lpszName : {"", " Lead", "Trail ", "Open[", "Close]", "Key=Value", ";Comment", "#Comment",
                                 "Two\nLines", "Tab\tInside"}) {
        ZVStyle style = SampleStyle();
        style.SetName(lpszName);
        CString error;
        EXPECT_FALSE(IsValidStyleProfileName(lpszName)) << lpszName;
        EXPECT_FALSE(style.WriteToProfile(&error)) << lpszName;
        EXPECT_NE(error.Find(lpszName), -1) << error.Str();
        EXPECT_FALSE(WriteProfileStyleIndex(lpszName, &error)) << lpszName;
        ZVStyle read;
        EXPECT_FALSE(read.ReadFromProfile(lpszName, &error)) << lpszName;
        EXPECT_EQ(read.GetName(), "");
    }
    // Every write above was refused before it reached the file, so not even an index entry is left
    // behind.
    EXPECT_EQ(ProfileText(), "");
    for (const char* lpszName : {"Hidden", "Total: Bold", "Größe 10 (pt)", "a;b", "x#y"})
        EXPECT_TRUE(IsValidStyleProfileName(lpszName)) << lpszName;
}

TEST(StyleNames, HiddenStyleNamesAreExactAndCaseSensitive) {
    // The names are compared byte for byte, with the accented letter in UTF-8. A different case, a
    // trailing blank or a missing accent is enough for no match.
    for (const char* lpszName : {"Dold", "Oculto", "Verborgen", "Masqu\xC3\xA9", "Hidden"})
        EXPECT_TRUE(ZVStyle::IsHiddenStyleName(lpszName)) << lpszName;
    for (const char* lpszName : {"hidden", "HIDDEN", "Hidden ", "Masque", ""})
        EXPECT_FALSE(ZVStyle::IsHiddenStyleName(lpszName)) << lpszName;
}

TEST(StyleFormats, KindsOutsideTheSixAnswerTheNumberFormat) {
    ZVStyle style = SampleStyle();
    // The addresses are compared, not the contents: a kind out of range answers the number format
    // itself, so a change made through that reference would change the number format.
    EXPECT_EQ(&style.GetFormat(6), &style.GetFormat(FORMAT_KIND_NUMBER));
    EXPECT_EQ(&style.GetFormat(-1), &style.GetFormat(FORMAT_KIND_NUMBER));
    EXPECT_EQ(style.GetFormat(FORMAT_KIND_DATE).GetPatternText(FALSE), "yyyy-mm-dd;;;");
    style.SetFormatPattern(6, "0");
    EXPECT_FALSE(style.HasFormat(6));
}

TEST(StyleDefaults, ResetToDefaultKeepsTheBorderAndThePartFlags) {
    ZVStyle style = SampleStyle();
    AtFont reportFont;
    // The colour 1, 2, 3 is there to be lost: the reset takes the face from this font but sets the
    // colour to black.
    reportFont.FromText("Liberation Sans, 400, 0, 10, 0, 0, 0, 0, 0, 0, 34, 1, 2, 3");
    style.ResetToDefault(reportFont);
    EXPECT_EQ(style.GetName(), ZelGetString(IDS_STYLE_DEFAULT_NAME));
    EXPECT_EQ(style.GetPattern().GetStyle(), 0);
    // White on black, the reverse of a newly made pattern, which is black on white. With style 0
    // in both, only a comparison of the colours tells them apart.
    EXPECT_EQ(style.GetPattern().GetForeground(), 0xFFFFFFu);
    EXPECT_EQ(style.GetPattern().GetBackground(), 0u);
    EXPECT_EQ(style.GetFont().GetFaceName(), "Liberation Sans");
    EXPECT_EQ(style.GetFont().GetColor(), 0u);
    EXPECT_FALSE(style.HasAnyFormat());
    for (int i = 0; i < STYLE_FORMAT_COUNT; ++i) {
        EXPECT_FALSE(style.HasFormat(i));
        EXPECT_TRUE(style.GetFormat(i).IsGeneral());
    }
    // The sample's border style 2 is still there, and so are all three part flags, although the
    // pattern and font behind two of them were replaced.
    EXPECT_EQ(style.GetBorder().GetSide(BORDER_SIDE_TOP).GetStyle(), 2);
    EXPECT_TRUE(style.HasBorder());
    EXPECT_TRUE(style.HasPattern());
    EXPECT_TRUE(style.HasFont());
}

// The bytes of a style up to its formats, and after them.
Bytes StyleHead(bool bItalicByte) {
    // Weight and size take 16 bits each, then come seven single bytes ending in the pitch and
    // family, 34, and the colour, whose 0x0000C8 is red 200. The italic byte comes last, so older
    // streams simply lack it.
    Bytes font = Cat({Str("Arial"), Word(700), Word(11), Bytes{0, 0, 0, 0, 0, 0, 34}, DWord(0x0000C8)});
    if (bItalicByte) font.push_back(1);
    auto line = Cat({Word(2), Word(5), DWord(0x0000C8), Word(0)});
    // After the font come seven 32-bit flags: first whether any format is set, then one for each
    // kind. The pattern 1, 0, 1, 0, 0, 0 marks number and date.
    return Cat({Str("Emphasis"), line, line, line, line, Word(1), DWord(0x00FFFF), DWord(0xFFFFFF), font,
                DWord(1), DWord(1), DWord(0), DWord(1), DWord(0), DWord(0), DWord(0)});
}
const Bytes kStyleTail = Cat({DWord(1), DWord(1), DWord(1)});

TEST(StyleArchive, NameBorderPatternFontFlagsFormatsPartFlags) {
    ZVStyle style = SampleStyle();
    Bytes formats;
    for (int i = 0; i < STYLE_FORMAT_COUNT; ++i) {
        // The formats' bytes come from the formats themselves, so this test fixes their order and
        // place within a style, not their inner layout.
        const Bytes one = StoreMembers(style.GetFormat(i));
        formats.insert(formats.end(), one.begin(), one.end());
    }
    const Bytes fixture = Cat({StyleHead(true), formats, kStyleTail});
    EXPECT_EQ(StoreMembers(style), fixture);

    ZVStyle read;
    EXPECT_EQ(LoadMembers(fixture, read), 0u);
    EXPECT_TRUE(SameStyle(read, style));
    ZVStyle copy(read);
    EXPECT_TRUE(SameStyle(copy, style));

    // A stream that ends anywhere inside is refused and leaves the style.
    ExpectTruncationsRefused(fixture, ZVStyle(), [](const ZVStyle& a, const ZVStyle& b) { return SameStyle(a, b); });
}

// A format of the oldest reports: four sections of the old form (five
// separator texts), then the pattern text and the kind.
Bytes OldFormat(int nKind, const char* lpszPattern) {
    Bytes bytes;
    // Each section takes 25 bytes: four words, five empty texts of one byte each, and six more
    // words. The kind and the section number are the only values that change.
    for (int nSection = 0; nSection < 4; ++nSection) {
        bytes = Cat({bytes, Word(0), Word(0), Word(static_cast<WORD>(nKind)), Word(static_cast<WORD>(nSection)),
                     Bytes(5, 0), Word(1), Word(0), Word(0), Word(0), Word(0), Word(0)});
    }
    return Cat({bytes, Str(lpszPattern), Word(static_cast<WORD>(nKind))});
}

TEST(StyleArchive, AStyleOfTheOldestReportsReadsIntoTodaysForm) {
    Bytes formats = OldFormat(0, "#,##0.00");
    for (int i = 1; i < STYLE_FORMAT_COUNT; ++i)
        formats = Cat({formats, OldFormat(i, i == FORMAT_KIND_DATE ? "yyyy-mm-dd" : "General")});
    const Bytes old = Cat({StyleHead(false), formats, kStyleTail});

    zeltest::TestReport report(ZEL_BUILD_FIRST_REPORT);
    // The fixture leaves out the italic byte, which is right only while the first build lies
    // before the one that added it.
    ASSERT_LT(ZEL_BUILD_FIRST_REPORT, ZEL_BUILD_FONT_ITALIC);
    // This object must live until the load is done, because the font asks the report being read
    // for its build. Without the old build it would take the next byte as italic and shift all
    // that follows.
    zeltest::ReportBeingRead loading(&report);
    ZVStyle read;
    EXPECT_EQ(LoadMembers(old, read), 0u);
    ZVStyle expected = SampleStyle();
    // No italic byte: today's default, 0.
    expected.GetFont().FromText("Arial, 700, 0, 11, 0, 0, 0, 0, 0, 0, 34, 200, 0, 0");
    for (int i : {1, 3, 4, 5}) expected.GetFormat(i).SetPattern(i, FALSE, "General");
    EXPECT_TRUE(SameStyle(read, expected));
}

}  // namespace
