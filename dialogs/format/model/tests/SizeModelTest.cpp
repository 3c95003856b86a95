// The size page: lengths as text, the modes a selection offers, and the
// write back that keeps untouched lengths exact.
#include "dialogs/format/model/SizeModel.h"
#include "dialogs/format/model/tests/FormatModelTestSupport.h"

#include <gtest/gtest.h>

using namespace fmtdlg;
using fmtdlgtest::BoxFrame;
using fmtdlgtest::RecordingSheetView;

namespace {

// Reduces the entries to their words, so that a comparison checks both which modes are offered and
// their order without depending on the texts.
std::vector<int> Words(const std::vector<SizeEntry>& entries) {
    std::vector<int> list;
    for (const SizeEntry& entry : entries) list.push_back(entry.nWord);
    return list;
}

// 0.005 is half a hundredth and rounds up to 1, and 12.345 rounds to 1235. 500 would be 50000 and
// stops at 32767, the largest 16-bit signed value. Negative and empty text both give 0.
TEST(SizeModelTest, TypedLengthsAreHundredthsRoundedAndKeptInRange) {
    const struct {
        const char* lpszText;
        int nExpected;
    } cases[] = {{"1.5", 150}, {"0.005", 1}, {"500", 32767}, {"-2", 0}, {"", 0}, {"12.345", 1235}};
    for (const auto& c : cases) EXPECT_EQ(ReadLength(c.lpszText), c.nExpected) << c.lpszText;
    EXPECT_EQ(LengthText(150), CString("1.50"));
    EXPECT_EQ(LengthText(0), CString("0.00"));
}

// Inches cannot hold every layout value: 2163 is nearest to 852 hundredths of an inch, and 852
// converts back to 2164. Writing an untouched page must therefore leave the stored length alone
// instead of converting it back.
TEST(SizeModelTest, AnUntouchedLengthInInchModeKeepsItsExactLayoutValue) {
    BoxFrame frame;
    frame.Add("A", 0, 0, 2163, 977);
    RecordingSheetView view;
    for (int nWidth : {2163, 2164, 1, 253, 32000}) {
        // The width is set before the sheet is built, since the sheet gathers its values on
        // construction.
        frame.boxes[0]->SetWidth(nWidth);
        ObjectSheetModel sheet(frame.boxes, view);
        const SizePageState page = ReadSizePage(sheet, false);
        WriteSizePage(page, sheet);
        EXPECT_EQ(sheet.nWidth, nWidth);
        EXPECT_EQ(sheet.nHeight, 977);
    }
}

TEST(SizeModelTest, InchModeCapsTypedLengthsAtHundredTwentyNineInches) {
    BoxFrame frame;
    frame.Add("A", 0, 0, 254, 254);
    RecordingSheetView view;
    ObjectSheetModel sheet(frame.boxes, view);
    SizePageState page = ReadSizePage(sheet, false);
    EXPECT_EQ(page.nShownWidth, 100);
    page.nShownWidth = ReadLength("500");
    page.nShownHeight = ReadLength("1.5");
    WriteSizePage(page, sheet);
    // 12900 hundredths of an inch make 32766 layout units, just inside the 16-bit range, while 130
    // inches would make 33020. The cap on the typed text alone would not do, as it is applied
    // before the conversion.
    EXPECT_EQ(sheet.nWidth, 12900 * 254 / 100);
    EXPECT_EQ(sheet.nHeight, 381);
    // Metric: hundredths of a centimetre are the layout's units.
    page = ReadSizePage(sheet, true);
    page.nShownWidth = ReadLength("1.5");
    WriteSizePage(page, sheet);
    EXPECT_EQ(sheet.nWidth, 150);
}

TEST(SizeModelTest, TheListsOfferMixedAndSmallestLargestOnlyForSeveralAndOnlyAllowedModes) {
    BoxFrame frame;
    frame.Add("A", 0, 0, 100, 50);
    RecordingSheetView view;
    ObjectSheetModel one(frame.boxes, view);
    // A box allows the fixed and the parent's size only.
    EXPECT_EQ(Words(WidthModeEntries(one)), (std::vector<int>{kWidthFixed, kWidthParent}));
    EXPECT_EQ(Words(HeightModeEntries(one)), (std::vector<int>{kHeightFixed, kHeightParent}));
    EXPECT_TRUE(SizeValueEntries(one, true).empty());  // no fit to content without mode 3
    frame.Add("B", 0, 0, 100, 50);
    // A new sheet is needed because the first one gathered a single box. The mixed entry appears
    // although the two boxes are the same size: the number of objects decides, not whether they
    // differ.
    ObjectSheetModel two(frame.boxes, view);
    EXPECT_EQ(Words(WidthModeEntries(two)), (std::vector<int>{kWidthMixed, kWidthFixed, kWidthParent}));
    EXPECT_EQ(Words(SizeValueEntries(two, true)), (std::vector<int>{0, 1}));
}

// The first measure gives 300, which fits into the parent's 400, so the rows are scanned as well.
// They give 450, which is cut to 400.
TEST(SizeModelTest, AGrowingWidthTheObjectsDoNotAllowOpensFixedAtItsContentFittedIntoTheParent) {
    BoxFrame frame;
    frame.Add("A", 0, 0, 100, 50);
    RecordingSheetView view;
    view.nContentWidth = 300;
    view.nScannedWidth = 450;
    view.nParentWidth = 400;
    ObjectSheetModel sheet(frame.boxes, view);
    sheet.nWidthChoice = 4;
    SizePageState page = ReadSizePage(sheet, true);
    EXPECT_EQ(page.nWidthWord, kWidthFixed);
    // The first row fitted unchanged: measured again over the rows.
    EXPECT_EQ(view.measured, (std::vector<std::string>{"width", "width scanned"}));
    EXPECT_EQ(page.nShownWidth, 400);
    WriteSizePage(page, sheet);
    EXPECT_EQ(sheet.nWidthChoice, 1);
    EXPECT_EQ(sheet.nWidth, 400);
}

TEST(SizeModelTest, TheValueListGivesTheSmallestOrLargestInstanceOrTheScannedContent) {
    BoxFrame frame;
    frame.Add("A", 0, 0, 100, 50);
    frame.Add("B", 0, 60, 240, 30);
    RecordingSheetView view;
    // Smallest and largest come from the instances the view reports, so they are supplied here.
    // The widths are 100 and 240 and the heights 50 and 30, which makes the second box both the
    // widest and the lowest.
    view.instances = frame.Instances();
    ObjectSheetModel sheet(frame.boxes, view);
    EXPECT_EQ(SizeValueOfEntry(sheet, true, 0, 0), 100);
    EXPECT_EQ(SizeValueOfEntry(sheet, true, 1, 0), 240);
    EXPECT_EQ(SizeValueOfEntry(sheet, false, 0, 0), 30);
    EXPECT_EQ(SizeValueOfEntry(sheet, true, 2, 0), view.nScannedWidth);
    EXPECT_EQ(view.measured.back(), "width scanned");
}

}  // namespace
