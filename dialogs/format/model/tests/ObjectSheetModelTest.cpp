// The object property sheet: what it gathers from mixed objects, which tabs
// it offers, and what OK writes, in one undo step, or refuses.
#include "dialogs/format/model/ObjectSheetModel.h"
#include "dialogs/format/model/tests/FormatModelTestSupport.h"

#include "ZelTextIds.h"
#include "layout/model/AtDetail.h"
#include "layout/model/AtListFr.h"
#include "layout/model/AtRepFr.h"

#include <gtest/gtest.h>

#include <tuple>

using namespace fmtdlg;
using fmtdlgtest::BoxFrame;
using fmtdlgtest::RecordingSheetView;

namespace {

// The choice is the shared mode plus one, and 0 stands for mixed. Fixed is mode 0 and gives 1, but
// only if the widths agree as well; the parent's width is mode 1 and gives 2 whatever the stored
// widths are.
TEST(ObjectSheetModelTest, ASizeChoiceIsSharedOnlyWithTheModeAndWhatTheModeUses) {
    struct Case {
        int nHorzA, nWidthA, nHorzB, nWidthB;
        int nExpected;
    };
    const Case cases[] = {
        {0, 100, 0, 100, 1},  // fixed, the same widths
        {0, 100, 0, 120, 0},  // fixed, different widths: mixed
        {1, 100, 1, 120, 2},  // the parent's width: the widths do not matter
        {0, 100, 1, 100, 0},  // modes differ
    };
    for (const Case& c : cases) {
        // The frame is made anew for each case, so boxes of an earlier case do not join the
        // selection.
        BoxFrame frame;
        // A mode change clears the width: the width comes after it.
        for (const auto& [lpszName, nMode, nWidth] : {std::tuple{"A", c.nHorzA, c.nWidthA}, std::tuple{"B", c.nHorzB, c.nWidthB}}) {
            AtRepObj* pBox = frame.Add(lpszName, 0, 0, 10, 50);
            pBox->SetHorizontalMode(nMode);
            pBox->SetWidthOnly(nWidth);
        }
        RecordingSheetView view;
        ObjectSheetModel sheet(frame.boxes, view);
        EXPECT_EQ(sheet.nWidthChoice, c.nExpected);
        EXPECT_EQ(sheet.nHeightChoice, 1);
        // The width shown is the first object's, even when the choice is mixed: the second case
        // still gives 100.
        EXPECT_EQ(sheet.nWidth, c.nWidthA);
    }
}

// A suppression word of 0xFFFF marks objects that disagree, and OK skips it, as it skips a size
// choice of 0. Anything else is written to both boxes.
TEST(ObjectSheetModelTest, MixedWordsAreLeftAloneAndSharedOnesWrittenToEveryObject) {
    BoxFrame frame;
    AtRepObj* pA = frame.Add("A", 0, 0, 100, 50);
    AtRepObj* pB = frame.Add("B", 0, 0, 120, 60);
    pA->SetDownSuppression(SUPPRESS_FIRST);
    pB->SetDownSuppression(SUPPRESS_LAST);
    pA->SetAcrossSuppression(SUPPRESS_MIDDLE);
    pB->SetAcrossSuppression(SUPPRESS_MIDDLE);
    RecordingSheetView view;
    ObjectSheetModel sheet(frame.boxes, view);
    EXPECT_EQ(sheet.wDownSuppression, 0xFFFF);
    EXPECT_EQ(sheet.wAcrossSuppression, SUPPRESS_MIDDLE);
    EXPECT_EQ(sheet.nWidthChoice, 0);
    // The heights 50 and 60 differ, so this choice opened as mixed. Setting the height alone would
    // not be enough: the choice must become fixed for 77 to be written.
    sheet.nHeightChoice = 1;
    sheet.nHeight = 77;
    sheet.wAcrossSuppression = SUPPRESS_LAST;
    sheet.align.nVert = kAlignVertBottom;
    sheet.align.nVertRelative = kAlignVertToFrame;
    ASSERT_TRUE(sheet.ConfirmOK([] { return true; }));
    EXPECT_EQ(pA->GetWidth(), 100);  // width mixed: each keeps its own
    EXPECT_EQ(pB->GetWidth(), 120);
    for (AtRepObj* pBox : {pA, pB}) {
        EXPECT_EQ(pBox->GetHeight(), 77);
        EXPECT_EQ(pBox->GetAcrossSuppression(), SUPPRESS_LAST);
        EXPECT_EQ(pBox->GetAlign().GetVerticalAlignment(), ALIGN_VERT_BOTTOM);
        EXPECT_EQ(pBox->GetAlign().GetVerticalReference(), ALIGN_REF_FRAME);
    }
    EXPECT_EQ(pA->GetDownSuppression(), SUPPRESS_FIRST);
    EXPECT_EQ(pB->GetDownSuppression(), SUPPRESS_LAST);
    // Two objects with several changed properties still make one undo entry.
    ASSERT_EQ(view.undo.size(), 1u);
    EXPECT_EQ(view.undo[0].nTextId, static_cast<UINT>(IDS_UNDO_OBJECT_PROPERTIES));
    EXPECT_TRUE(view.undo[0].bClearRedo);
}

// The page is asked before the undo step is recorded and before any object changes. After a
// refusal the sheet can be confirmed again, and it still holds the width of 999 that was entered
// before.
TEST(ObjectSheetModelTest, ARefusedNameOrPageWritesNothingAndRecordsNoUndo) {
    BoxFrame frame;
    AtRepObj* pA = frame.Add("A", 0, 0, 100, 50);
    RecordingSheetView view;
    ObjectSheetModel sheet({pA}, view);
    sheet.nWidthChoice = 1;
    sheet.nWidth = 999;
    EXPECT_FALSE(sheet.ConfirmOK([] { return false; }));
    EXPECT_TRUE(view.undo.empty());
    EXPECT_EQ(pA->GetWidth(), 100);
    EXPECT_FALSE(sheet.IsApplied());
    // The page accepting: written.
    sheet.name = "Total";
    sheet.bNameModified = true;
    EXPECT_TRUE(sheet.ConfirmOK([] { return true; }));
    EXPECT_EQ(pA->GetWidth(), 999);
    EXPECT_TRUE(view.asked.empty());  // a free name asks nothing
}

// A clash with another object's name makes the sheet ask the view once with a proposal. Declining
// it stops OK as a whole, so no undo is recorded; accepting it puts the proposal into both the
// sheet and the object, and the other box keeps its name.
TEST(ObjectSheetModelTest, ANameInUseProposesAUniqueOneThatCancelRefuses) {
    AtRepFr report;
    auto* pForm = new AtFormFr(SIZE{1000, 500});
    report.AddChild(pForm, SIZE{0, 0});
    AtRect* pA = fmtdlgtest::Box("A", 10, 10);
    AtRect* pB = fmtdlgtest::Box("B", 10, 10);
    pForm->AddChild(pA, SIZE{0, 0});
    pForm->AddChild(pB, SIZE{0, 0});
    RebuildReportNames(report);
    // Read from the box after the rebuild, so the test does not depend on the rebuild leaving the
    // name as given.
    const CString nameOfB = pB->GetName();
    RecordingSheetView view;
    ObjectSheetModel sheet({pA}, view);
    sheet.name = nameOfB;
    sheet.bNameModified = true;
    view.bTakeName = false;
    EXPECT_FALSE(sheet.ConfirmOK([] { return true; }));
    ASSERT_EQ(view.asked.size(), 1u);
    EXPECT_TRUE(view.undo.empty());
    view.bTakeName = true;
    EXPECT_TRUE(sheet.ConfirmOK([] { return true; }));
    EXPECT_NE(pA->GetName(), nameOfB);
    EXPECT_EQ(pB->GetName(), nameOfB);
    EXPECT_EQ(pA->GetName(), sheet.name);
}

// Two boxes of one frame share a parent and get the tab, while one box from each of two frames do
// not. The third box lies directly in the report frame, so it has no tab even when selected alone.
TEST(ObjectSheetModelTest, TheAlignmentTabNeedsOneParentThatIsNeitherAListNorTheReportFrame) {
    BoxFrame frame;
    frame.Add("A", 0, 0, 10, 10);
    frame.Add("B", 0, 0, 10, 10);
    BoxFrame other;
    other.Add("C", 0, 0, 10, 10);
    RecordingSheetView view;
    EXPECT_TRUE(ObjectSheetModel(frame.boxes, view).IsAlignTabEnabled());
    EXPECT_FALSE(ObjectSheetModel({frame.boxes[0], other.boxes[0]}, view).IsAlignTabEnabled());
    AtRepFr report;
    AtRect* pTop = fmtdlgtest::Box("Top", 10, 10);
    report.AddChild(pTop, SIZE{0, 0});
    EXPECT_FALSE(ObjectSheetModel({pTop}, view).IsAlignTabEnabled());
    EXPECT_TRUE(ObjectSheetModel(frame.boxes, view).IsPageEventTabEnabled());
}

// Choice 4 is the growing mode, which a box does not allow. OK itself turns it into a fixed width,
// without the size page having been opened: the content's 700 is cut to the parent's 600.
TEST(ObjectSheetModelTest, AGrowingWidthTheObjectsDoNotAllowIsWrittenAsAFittedFixedWidth) {
    BoxFrame frame;
    AtRepObj* pA = frame.Add("A", 0, 0, 100, 50);
    RecordingSheetView view;
    view.nContentWidth = 700;
    view.nParentWidth = 600;
    ObjectSheetModel sheet({pA}, view);
    sheet.nWidthChoice = 4;
    // A null callback means that there is no open page to ask, so OK goes straight on.
    ASSERT_TRUE(sheet.ConfirmOK(nullptr));
    EXPECT_EQ(pA->GetHorizontalMode(), SIZE_MODE_FIXED);
    EXPECT_EQ(pA->GetWidth(), 600);
}

}  // namespace

namespace {

TEST(ObjectSheetModelTest, AListColumnsTitleIsReadAndWrittenForItsOneObject) {
    AtListFr list(SIZE{500, 300});
    // The box and its column get different names, which shows that the title read below comes from
    // the column and not from the object inside it.
    AtRect* pBody = fmtdlgtest::Box("Amount box", 100, 20);
    AtDetail* pColumn = list.AddColumn(pBody, nullptr);
    ASSERT_NE(pColumn, nullptr);
    // The name is fixed here, which the sheet reads as a title not taken from the columns. Writing
    // a new title later must leave it fixed.
    pColumn->SetNameAndFixed("Amount", TRUE);
    RecordingSheetView view;
    ObjectSheetModel sheet({pBody}, view);
    EXPECT_TRUE(sheet.HasListColumn());
    ASSERT_EQ(sheet.ColumnEntry(), pColumn);
    EXPECT_EQ(sheet.columnTitle, CString("Amount"));
    EXPECT_FALSE(sheet.bColumnTitleFromColumns);
    EXPECT_FALSE(sheet.CanNameFromColumns());  // a box shows no query column
    // Reading the columns' names leaves the column as it was.
    sheet.ColumnNames();
    EXPECT_EQ(pColumn->GetName(), CString("Amount"));
    EXPECT_TRUE(pColumn->IsNameFixed());
    // The title has no separate flag to raise: changing the text is enough for OK to write it to
    // the column.
    sheet.columnTitle = "Total amount";
    ASSERT_TRUE(sheet.ConfirmOK(nullptr));
    EXPECT_EQ(pColumn->GetName(), CString("Total amount"));
    EXPECT_TRUE(pColumn->IsNameFixed());
    EXPECT_FALSE(sheet.IsAlignTabEnabled());  // in a list frame
}

}  // namespace
