// The Format sheet's working copies: the pattern and border pages' rules on
// mixed values, the merge of the selection's formats, and what OK writes.
#include "dialogs/format/model/FormatSheetModel.h"
#include "dialogs/format/model/GridPage.h"
#include "dialogs/format/model/PatternBorderPages.h"
#include "dialogs/format/model/tests/FormatModelTestSupport.h"

#include "ZelTextIds.h"
#include "layout/model/AtListFr.h"
#include "layout/props/CLine.h"
#include "view/ReportView.h"

#include <gtest/gtest.h>

using namespace fmtdlg;
using fmtdlgtest::BoxFrame;

namespace {

// Keeps the text ids in call order and drops the redo flag, so comparing the whole list checks the
// id and the number of steps at once. Only BoxFrame is taken by name from the support header, so
// the plain name RecordingUndo means this one here.
struct RecordingUndo : IReportViewUndo {
    void PushUndo(UINT nTextId, BOOL) override { steps.push_back(nTextId); }
    std::vector<UINT> steps;
};

AtPattrn Pattern(int nStyle, COLORREF fore, COLORREF back) {
    AtPattrn pattern;
    pattern.Set(nStyle, fore, back);
    return pattern;
}

TEST(PatternPageTest, AColourChosenOnAMixedPatternStartsFromStyleZeroOnWhiteOrInBlack) {
    // A COLORREF holds red in its lowest byte, so 0x0000FF is red and 0x00FF00 is green.
    const COLORREF kRed = 0x0000FF;
    const struct {
        int nChoice;  // 0 foreground, 1 background, 2 pattern 5
        int nStyle;
        COLORREF fore, back;
    } cases[] = {{0, 0, kRed, kWhite}, {1, 0, kBlack, kRed}, {2, 5, kBlack, kWhite}};
    for (const auto& c : cases) {
        // The two colours put in beside the mixed style appear in no expected row, so a colour
        // carried over from the mixed pattern would fail the checks below.
        PatternPageState page(Pattern(kPatternMixed, 0x123456, 0x654321));
        EXPECT_TRUE(page.IsMixed());
        if (c.nChoice == 0) page.ChooseForeground(kRed);
        if (c.nChoice == 1) page.ChooseBackground(kRed);
        if (c.nChoice == 2) page.ChoosePattern(5);
        EXPECT_EQ(page.Working().GetStyle(), c.nStyle) << c.nChoice;
        EXPECT_EQ(page.Working().GetForeground(), c.fore) << c.nChoice;
        EXPECT_EQ(page.Working().GetBackground(), c.back) << c.nChoice;
    }
    // A real pattern keeps what was not chosen.
    PatternPageState page(Pattern(3, 0x111111, 0x222222));
    page.ChooseBackground(kRed);
    EXPECT_TRUE(page.Working().IsSamePattern(Pattern(3, 0x111111, kRed)));
}

TEST(BorderPageTest, SidesTakeTheCurrentLineAndAnUntouchedBorderIsNotCopied) {
    AtBorder caller;
    // Every side starts out mixed, as when the selected objects disagree on all four.
    caller.SetAll(kLineMixed, 0);
    BorderPageState page(caller);
    EXPECT_EQ(page.LineStyleEntry(), 1);  // the mixed style is not in the list
    // All sides with no line current draw style 1.
    page.ChooseLineStyle(0);
    page.AllSides();
    for (int nSide = 0; nSide < 4; ++nSide) EXPECT_EQ(page.Working().GetSide(nSide).GetStyle(), 1);
    // Without Ctrl the click leaves side 2 as the selection, so the style and colour chosen next
    // go to it and side 0 keeps the style 1 from AllSides.
    page.ClickSide(2, false);
    page.ChooseLineStyle(4);
    page.ChooseColour(0x00FF00);
    EXPECT_EQ(page.Working().GetSide(2).GetStyle(), 4);
    EXPECT_EQ(page.Working().GetSide(0).GetStyle(), 1);
    page.ClickSide(0, true);  // Ctrl adds the side
    EXPECT_TRUE(page.IsSideSelected(0) && page.IsSideSelected(2));
    // Nothing was chosen after the Ctrl click: the click itself draws the current line on the
    // side, here in the green chosen for side 2.
    EXPECT_EQ(page.Working().GetSide(0).GetColour(), 0x00FF00u);
    // Clears the lines and also the selection, so a later style or colour choice has no side left
    // to act on until one is clicked.
    page.NoBorder();
    EXPECT_FALSE(page.IsSideSelected(2));
    EXPECT_EQ(page.Working().GetSide(3).GetStyle(), 0);
    page.Accept(caller);
    EXPECT_EQ(caller.GetSide(1).GetStyle(), 0);

    AtBorder untouched;
    untouched.SetAll(2, 0x0000FF);
    AtBorder copy = untouched;
    BorderPageState idle(untouched);
    idle.Accept(copy);
    EXPECT_TRUE(copy.IsEqual(untouched));
}

TEST(FormatSheetModelTest, TheMergedFormatsAreWrittenWhereTheyWereChangedAndMixedSidesStay) {
    BoxFrame frame;
    AtRepObj* pA = frame.Add("A", 0, 0, 10, 10);
    AtRepObj* pB = frame.Add("B", 0, 0, 10, 10);
    AtBorder a;
    a.SetAll(1, 0);
    // Only side 3 differs between the two boxes, style 5 against 1, so it alone must merge to the
    // mixed style while side 0 keeps the common 1.
    a.SetSide(3, 5, 0x0000FF);
    pA->SetBorder(a);
    AtBorder b;
    b.SetAll(1, 0);
    pB->SetBorder(b);
    pA->SetPattern(Pattern(2, 0, kWhite));
    pB->SetPattern(Pattern(4, 0, kWhite));
    // The constructor merges the formats into the public pattern and border members; the test
    // edits those as the pages would, and the boxes change only in Apply.
    FormatSheetModel sheet({pA, pB});
    EXPECT_TRUE(sheet.HasPatternPage());
    EXPECT_FALSE(sheet.HasFontPage());
    EXPECT_EQ(sheet.pattern.GetStyle(), kPatternMixed);
    EXPECT_EQ(sheet.border.GetSide(3).GetStyle(), kLineMixed);
    EXPECT_EQ(sheet.border.GetSide(0).GetStyle(), 1);
    // OK without a change: nothing written, one undo step.
    RecordingUndo undo;
    sheet.Apply(&undo);
    // A keeps its own 2 and 5. Had Apply written the merged copies as they stand, the mixed
    // markers would have replaced them.
    EXPECT_EQ(pA->GetPattern(nullptr, FALSE).GetStyle(), 2);
    EXPECT_EQ(pA->GetBorder(nullptr, FALSE).GetSide(3).GetStyle(), 5);
    EXPECT_EQ(undo.steps, std::vector<UINT>{static_cast<UINT>(IDS_UNDO_FORMAT)});
    // The top side changed: written to both; the mixed left side stays.
    sheet.border.SetSide(0, 7, 0x00FF00);
    // Setting a real style replaces the mixed one for the whole selection, so the old styles 2 and
    // 4 both become 9.
    sheet.pattern.Set(9, 0, kWhite);
    // A null undo is accepted: the formats are written and no step is recorded.
    sheet.Apply(nullptr);
    for (AtRepObj* pBox : {pA, pB}) {
        EXPECT_EQ(pBox->GetBorder(nullptr, FALSE).GetSide(0).GetStyle(), 7);
        EXPECT_EQ(pBox->GetPattern(nullptr, FALSE).GetStyle(), 9);
    }
    // Side 3 is still mixed in the working border, so each box keeps what it had: 5 on A and 1 on
    // B.
    EXPECT_EQ(pA->GetBorder(nullptr, FALSE).GetSide(3).GetStyle(), 5);
    EXPECT_EQ(pB->GetBorder(nullptr, FALSE).GetSide(3).GetStyle(), 1);
}

TEST(GridPageTest, NoLineClearsTheSwitchesAndASwitchTurnedOnBringsBackABlackLine) {
    GridPageState page({4, 0x00FF00, {true, false, true, true}});
    page.ChooseStyle(0);
    EXPECT_EQ(page.Settings().switches, (std::array<bool, 4>{false, false, false, false}));
    // The style was 0, so turning a switch on must also supply a line, or there would be nothing
    // to show. It comes back as style 1 in black, not in the green the page was opened with.
    page.ClickSwitch(1, true);
    EXPECT_EQ(page.Settings().nStyle, 1);
    EXPECT_EQ(page.Settings().colour, kBlack);
    EXPECT_TRUE(page.Settings().switches[1]);
    // With a line, a switch changes nothing else.
    page.ChooseColour(0x0000FF);
    // The style is already 1, so the red just chosen survives; the reset to black belongs to the
    // step from no line only.
    page.ClickSwitch(3, true);
    EXPECT_EQ(page.Settings().colour, 0x0000FFu);
}

TEST(FormatSheetModelTest, OnlyListFramesGetTheGridPageAndOkWritesTheirGridLineAndSwitches) {
    BoxFrame frame;
    FormatSheetModel boxes(std::vector<AtRepObj*>{frame.Add("A", 0, 0, 10, 10)});
    EXPECT_FALSE(boxes.HasGridPage());
    // The lists are declared before the sheet that holds pointers to them, so they outlive it.
    AtListFr first(SIZE{500, 300});
    AtListFr second(SIZE{500, 300});
    CLine line;
    line.SetStyleAndColour(2, 0x0000FF);
    first.CopyGridLine(line);
    first.SetGridFlags(TRUE, FALSE, TRUE, FALSE);
    // The second list was given no line or flags; the sheet shows the values set on the first.
    FormatSheetModel sheet({&first, &second});
    ASSERT_TRUE(sheet.HasGridPage());
    EXPECT_EQ(sheet.grid.nStyle, 2);
    EXPECT_EQ(sheet.grid.switches, (std::array<bool, 4>{true, false, true, false}));
    // The colour is left alone, so OK must carry the first list's 0x0000FF to the second list
    // together with style 5.
    sheet.grid.nStyle = 5;
    sheet.grid.switches = {false, true, false, true};
    sheet.Apply(nullptr);
    for (AtListFr* pList : {&first, &second}) {
        EXPECT_EQ(pList->GetGridLine().GetStyle(), 5);
        EXPECT_EQ(pList->GetGridLine().GetColour(), 0x0000FFu);
        BOOL b[4] = {};
        pList->GetGridFlags(b[0], b[1], b[2], b[3]);
        EXPECT_FALSE(b[0]);
        EXPECT_TRUE(b[1]);
        EXPECT_TRUE(b[3]);
    }
}

}  // namespace
