// Lines, borders and fill patterns: styles and their widths, merging, the
// text forms of the styles profile and the archive forms of report files.
#include "layout/props/AtBorder.h"
#include "layout/props/AtPattrn.h"
#include "layout/props/CLine.h"
#include "layout/props/PropertyText.h"
#include "layout/props/ReportObjectVisitor.h"

#include "PropsTestSupport.h"

#include <gtest/gtest.h>

using namespace propstest;

namespace {

// Checks lines, borders and fill patterns from the smallest piece upwards: a line's style decides
// its width and double flag, a border is four such lines, and a pattern is a style with two
// colours. Each kind is taken through merging, its comma-separated text and its archive bytes. The
// text tests lean on one difference: a line or a pattern is read whole or not at all, while a
// border keeps the sides read before the first bad one. The last tests cover whole objects in an
// archive, visitors, and the cursor that hands out the numbers of a text.
TEST(LineStyle, EachStyleGivesItsWidthAndDoubleFlag) {
    // One row for each style from 0 to 11. Widths do not grow with the style number and can
    // repeat, so a style cannot be worked out from its width: 1 and 6 are both 3 wide, and only
    // the double flag tells them apart.
    const struct {
        int nStyle;
        int nWidth;
        BOOL bDouble;
    } cases[] = {{0, 0, FALSE}, {1, 3, FALSE}, {2, 5, FALSE}, {3, 9, FALSE},  {4, 13, FALSE}, {5, 17, FALSE},
                 {6, 3, TRUE},  {7, 7, TRUE},  {8, 11, TRUE}, {9, 6, FALSE},  {10, 6, FALSE}, {11, 15, FALSE}};
    for (const auto& c : cases) {
        CLine line;
        line.SetStyle(c.nStyle);
        EXPECT_EQ(line.GetStyle(), c.nStyle);
        EXPECT_EQ(line.GetWidth(), c.nWidth) << c.nStyle;
        EXPECT_EQ(line.IsDouble(), c.bDouble) << c.nStyle;
    }
}

TEST(LineStyle, AStyleOutsideTheTableChangesNothing) {
    CLine line;
    // Style 7 is double and 7 wide, unlike a new line, so a setter that fell back to the defaults
    // would show. Of the values tried, 12 is the first past the table.
    line.SetStyleAndColour(7, RGB(1, 2, 3));
    for (int nStyle : {12, -1, 1000}) {
        line.SetStyle(nStyle);
        EXPECT_EQ(line.GetStyle(), 7);
        EXPECT_EQ(line.GetWidth(), 7);
        EXPECT_TRUE(line.IsDouble());
    }
}

TEST(LineStyle, MergingDifferentLinesGivesTheMixedStyle) {
    CLine a;
    a.SetStyleAndColour(2, RGB(9, 0, 0));
    CLine same(a);
    a.MergeWith(same);
    EXPECT_EQ(a.GetStyle(), 2);
    EXPECT_EQ(a.GetColour(), RGB(9, 0, 0));

    CLine otherColour;
    otherColour.SetStyleAndColour(2, RGB(0, 9, 0));
    // The styles agree and only the colours differ, yet the whole line becomes mixed: the colour
    // is cleared to 0 and the width is the 15 that belongs to style 11.
    a.MergeWith(otherColour);
    EXPECT_EQ(a.GetStyle(), LINE_STYLE_MIXED);
    EXPECT_EQ(a.GetColour(), 0u);
    EXPECT_EQ(a.GetWidth(), 15);
}

TEST(LineText, WritesStyleAndColourBytes) {
    CLine line;
    line.SetStyleAndColour(7, RGB(10, 20, 30));
    EXPECT_EQ(line.ToText(), "7,10,20,30");
}

TEST(LineText, ReadsFourGoodNumbersOrNothing) {
    // A row that reads needs a style from 0 to 10 and three colour bytes from 0 to 255. Numbers
    // after the fourth do no harm, as in the last row, because a line takes only its own four from
    // the cursor.
    const struct {
        const char* lpszText;
        BOOL bRead;
    } cases[] = {
        {"3,1,2,3", TRUE},   {" 10, 255, 0, 7", TRUE}, {"11,0,0,0", FALSE},  // the mixed style is never read
        {"-2,0,0,0", FALSE}, {"3,256,0,0", FALSE},     {"3,0,-1,0", FALSE},  {"3,1,2", FALSE},
        {"", FALSE},         {"3,1,2,3,9", TRUE},
    };
    for (const auto& c : cases) {
        CLine line;
        // No row holds this style and colour, so a refused text that had stored even its first
        // good number would be seen.
        line.SetStyleAndColour(5, RGB(4, 5, 6));
        PropertyTextCursor cursor(c.lpszText);
        EXPECT_EQ(line.FromText(cursor), c.bRead) << c.lpszText;
        if (!c.bRead) {
            EXPECT_EQ(line.GetStyle(), 5) << c.lpszText;
            EXPECT_EQ(line.GetColour(), RGB(4, 5, 6)) << c.lpszText;
        }
    }
    CLine line;
    PropertyTextCursor cursor(" 10, 255, 0, 7");
    ASSERT_TRUE(line.FromText(cursor));
    EXPECT_EQ(line.GetStyle(), 10);
    EXPECT_EQ(line.GetWidth(), 6);
    EXPECT_EQ(line.GetColour(), RGB(255, 0, 7));
    EXPECT_TRUE(cursor.IsAtEnd());
}

TEST(LineText, AMixedLineNeverComesBackFromItsText) {
    CLine mixed;
    mixed.SetStyle(LINE_STYLE_MIXED);
    CLine read;
    // The text begins with 11, which the reader refuses, so the receiving line keeps the style 0
    // it was made with.
    const CString text = mixed.ToText();
    PropertyTextCursor cursor(text.View());
    EXPECT_FALSE(read.FromText(cursor));
    EXPECT_EQ(read.GetStyle(), 0);
}

TEST(LineArchive, StyleWidthColourDoubleInSixteenAndThirtyTwoBits) {
    CLine line;
    line.SetStyleAndColour(7, 0x00332211);
    // Ten bytes in all: 2 for the style, 2 for the width, 4 for the colour and 2 for the double
    // flag.
    const Bytes fixture = Cat({Word(7), Word(7), DWord(0x00332211), Word(1)});
    EXPECT_EQ(StoreMembers(line), fixture);

    CLine read;
    EXPECT_EQ(LoadMembers(fixture, read), 0u);
    EXPECT_TRUE(read.IsSameLine(line));
    EXPECT_EQ(read.GetWidth(), 7);
    EXPECT_TRUE(read.IsDouble());
}

TEST(LineArchive, SixteenBitValuesAreSignExtended) {
    CLine read;
    // The width comes from the stream and is not worked out again from the style: 0xFFFE becomes
    // -2 although no style has that width. Neither value is checked against the style table.
    LoadMembers(Cat({Word(0xFFFF), Word(0xFFFE), DWord(0), Word(0)}), read);
    EXPECT_EQ(read.GetStyle(), -1);
    EXPECT_EQ(read.GetWidth(), -2);
}

TEST(LineArchive, AShortStreamIsRefusedAndChangesNothing) {
    CLine line;
    line.SetStyleAndColour(3, RGB(1, 2, 3));
    CLine other;
    other.SetStyleAndColour(9, RGB(7, 7, 7));
    // Width and double flag are compared as well, since they are stored separately and a cut
    // between them could otherwise leave a half-read line.
    ExpectTruncationsRefused(StoreMembers(other), line, [](const CLine& a, const CLine& b) {
        return a.IsSameLine(b) && a.GetWidth() == b.GetWidth() && a.IsDouble() == b.IsDouble();
    });
}

// Each side has its own style and colour, so two sides swapped in a text or an archive cannot go
// unnoticed. Bottom and left have the same width, 6, but different styles.
AtBorder SampleBorder() {
    AtBorder border;
    border.SetSide(BORDER_SIDE_TOP, 1, RGB(1, 0, 0));
    border.SetSide(BORDER_SIDE_RIGHT, 6, RGB(0, 2, 0));
    border.SetSide(BORDER_SIDE_BOTTOM, 9, RGB(0, 0, 3));
    border.SetSide(BORDER_SIDE_LEFT, 10, RGB(4, 4, 4));
    return border;
}

TEST(BorderText, SixteenNumbersInSideOrder) {
    const AtBorder border = SampleBorder();
    EXPECT_EQ(border.ToText(), "1,1,0,0,6,0,2,0,9,0,0,3,10,4,4,4");
    AtBorder read;
    read.FromText(border.ToText());
    EXPECT_TRUE(read.IsEqual(border));
}

TEST(BorderText, StopsAtTheFirstSideThatDoesNotRead) {
    // Eight good numbers: top and right are read, bottom and left stay.
    AtBorder border;
    border.SetAll(3, RGB(8, 8, 8));
    // Four numbers go to each side in the order top, right, bottom, left, so eight numbers end
    // exactly after the right side.
    border.FromText("1,1,0,0,6,0,2,0");
    EXPECT_EQ(border.GetSide(BORDER_SIDE_TOP).GetStyle(), 1);
    EXPECT_EQ(border.GetSide(BORDER_SIDE_RIGHT).GetStyle(), 6);
    EXPECT_EQ(border.GetSide(BORDER_SIDE_BOTTOM).GetStyle(), 3);
    EXPECT_EQ(border.GetSide(BORDER_SIDE_LEFT).GetColour(), RGB(8, 8, 8));

    // A bad right side stops the read there, though later sides are good.
    border.SetAll(3, 0);
    // The top side takes 2,0,0,0. The right side then meets style 99, which is out of range, and
    // keeps its 3; the good 4,0,0,0 groups behind it are never used.
    border.FromText("2,0,0,0,99,0,0,0,4,0,0,0,4,0,0,0");
    EXPECT_EQ(border.GetSide(BORDER_SIDE_TOP).GetStyle(), 2);
    EXPECT_EQ(border.GetSide(BORDER_SIDE_RIGHT).GetStyle(), 3);
    EXPECT_EQ(border.GetSide(BORDER_SIDE_BOTTOM).GetStyle(), 3);
}

TEST(BorderMerge, SideBySide) {
    AtBorder a = SampleBorder();
    AtBorder b = SampleBorder();
    // Only the style of the left side changes, from 10 to 2, so the merge must mix that side and
    // leave the top at 1.
    b.SetSide(BORDER_SIDE_LEFT, 2, RGB(4, 4, 4));
    EXPECT_TRUE(a.Differs(b));
    a.MergeWith(b);
    EXPECT_EQ(a.GetSide(BORDER_SIDE_TOP).GetStyle(), 1);
    EXPECT_EQ(a.GetSide(BORDER_SIDE_LEFT).GetStyle(), LINE_STYLE_MIXED);
    AtBorder copy;
    copy.CopySides(a);
    EXPECT_TRUE(copy.IsEqual(a));
}

TEST(BorderArchive, FourLinesInSideOrder) {
    AtBorder border = SampleBorder();
    // Builds the ten bytes of one side. Colours are given as stored, with red in the lowest byte:
    // RGB(0, 2, 0) is 0x000200 and RGB(0, 0, 3) is 0x030000.
    auto line = [](int nStyle, int nWidth, DWORD colour, int nDouble) {
        return Cat({Word(static_cast<WORD>(nStyle)), Word(static_cast<WORD>(nWidth)), DWord(colour),
                    Word(static_cast<WORD>(nDouble))});
    };
    const Bytes fixture =
        Cat({line(1, 3, 0x000001, 0), line(6, 3, 0x000200, 1), line(9, 6, 0x030000, 0), line(10, 6, 0x040404, 0)});
    EXPECT_EQ(StoreMembers(border), fixture);
    AtBorder read;
    EXPECT_EQ(LoadMembers(fixture, read), 0u);
    EXPECT_TRUE(read.IsEqual(border));
    ExpectTruncationsRefused(fixture, AtBorder(), [](const AtBorder& a, const AtBorder& b) { return a.IsEqual(b); });
}

TEST(PatternText, StyleThenForegroundThenBackground) {
    AtPattrn pattern;
    pattern.Set(5, RGB(1, 2, 3), RGB(4, 5, 6));
    EXPECT_EQ(pattern.ToText(), "5,1,2,3,4,5,6");
    AtPattrn read;
    EXPECT_TRUE(read.FromText(pattern.ToText()));
    EXPECT_TRUE(read.IsSamePattern(pattern));
}

TEST(PatternText, ABadOrMissingFieldChangesNothing) {
    // The third text fails only at its last number, 256, so the six good ones before it must not
    // have been stored yet. Style 13 is out of range, while 12 is used as a style in the archive
    // test.
    for (const char* lpszText : {"13,0,0,0,0,0,0", "5,1,2,3,4,5", "5,1,2,3,4,5,256", "-1,0,0,0,0,0,0", ""}) {
        AtPattrn pattern;
        pattern.Set(2, RGB(9, 9, 9), RGB(8, 8, 8));
        EXPECT_FALSE(pattern.FromText(lpszText)) << lpszText;
        EXPECT_EQ(pattern.GetStyle(), 2) << lpszText;
        EXPECT_EQ(pattern.GetForeground(), RGB(9, 9, 9)) << lpszText;
        EXPECT_EQ(pattern.GetBackground(), RGB(8, 8, 8)) << lpszText;
    }
}

TEST(PatternDefaults, NoneInBlackOnWhite) {
    const AtPattrn pattern;
    EXPECT_EQ(pattern.GetStyle(), 0);
    EXPECT_EQ(pattern.GetForeground(), 0u);
    EXPECT_EQ(pattern.GetBackground(), 0xFFFFFFu);
    AtPattrn other;
    // Style and foreground equal those of a new pattern and only the background is black instead
    // of white, which is enough to make the merged style mixed.
    other.Set(0, 0, 0);
    other.MergeWith(pattern);
    EXPECT_EQ(other.GetStyle(), PATTERN_STYLE_MIXED);
}

TEST(PatternArchive, StyleInSixteenBitsAndTwoColours) {
    AtPattrn pattern;
    pattern.Set(12, 0x0000FF, 0x00FF00);
    const Bytes fixture = Cat({Word(12), DWord(0x0000FF), DWord(0x00FF00)});
    EXPECT_EQ(StoreMembers(pattern), fixture);
    AtPattrn read;
    EXPECT_EQ(LoadMembers(fixture, read), 0u);
    EXPECT_TRUE(read.IsSamePattern(pattern));
    ExpectTruncationsRefused(fixture, AtPattrn(),
                             [](const AtPattrn& a, const AtPattrn& b) { return a.IsSamePattern(b); });
}

TEST(PropertyObjects, WrittenAsObjectsTheyReadBackAsTheirClass) {
    AtBorder border = SampleBorder();
    AtBorder* pBorder = zeltest::LoadObject<AtBorder>(zeltest::StoreObject(&border));
    ASSERT_NE(pBorder, nullptr);
    EXPECT_TRUE(pBorder->IsEqual(border));
    // The loaded object belongs to the caller, who has to give up the reference.
    pBorder->Release();

    AtPattrn pattern;
    pattern.Set(4, 1, 2);
    // A pattern record where a border is asked for is refused.
    EXPECT_THROW(zeltest::LoadObject<AtBorder>(zeltest::StoreObject(&pattern)), CArchiveException);
}

// Keeps the address of the border it was called with, so a test can check that the very same
// object arrived and not a copy. It overrides nothing for patterns, which leaves them to the base
// class.
class CountingVisitor : public ReportObjectVisitor {
public:
    BOOL VisitBorder(AtBorder& border) override {
        m_pBorder = &border;
        return TRUE;
    }
    AtBorder* m_pBorder = nullptr;
};

TEST(PropertyVisitors, BorderAndPatternCallTheirOwnOperation) {
    AtBorder border;
    AtPattrn pattern;
    CountingVisitor visitor;
    EXPECT_TRUE(border.Accept(visitor));
    EXPECT_EQ(visitor.m_pBorder, &border);
    // Not overridden: the default answers FALSE.
    EXPECT_FALSE(pattern.Accept(visitor));
}

TEST(PropertyTextCursor, NegativeNumbersCountAsMinusOneAndTheEndIsSeen) {
    // Three commas make four fields. They read as -1, 0, the largest int because the third number
    // is too big, and 0 for the empty last one.
    PropertyTextCursor cursor(" -7,x12,99999999999,");
    int n = 0;
    ASSERT_TRUE(cursor.ReadNumber(n));
    EXPECT_EQ(n, -1);
    ASSERT_TRUE(cursor.ReadNumber(n));
    EXPECT_EQ(n, 0);  // junk reads as 0
    ASSERT_TRUE(cursor.ReadNumber(n));
    EXPECT_EQ(n, 2147483647);
    // The closing comma still announces one more field, so the end is reached only after that
    // empty field has been read.
    EXPECT_FALSE(cursor.IsAtEnd());
    ASSERT_TRUE(cursor.ReadNumber(n));  // the empty field after the last ","
    EXPECT_EQ(n, 0);
    EXPECT_TRUE(cursor.IsAtEnd());
    EXPECT_FALSE(cursor.ReadNumber(n));
}

}  // namespace

