// The page-event page: mixed suppression words, the click rule, the diagram
// of the pages the objects appear on and the three-state repeat value.
#include "dialogs/format/model/PageEventModel.h"
#include "dialogs/format/model/tests/FormatModelTestSupport.h"

#include <gtest/gtest.h>

using namespace fmtdlg;
using fmtdlgtest::BoxFrame;
using fmtdlgtest::RecordingSheetView;

namespace {

TEST(PageEventModelTest, AMixedWordShowsUndecidedUntilClickedThenStartsFromNothing) {
    BoxFrame frame;
    frame.Add("A", 0, 0, 10, 10)->SetDownSuppression(SUPPRESS_FIRST);
    frame.Add("B", 0, 0, 10, 10)->SetDownSuppression(SUPPRESS_LAST);
    frame.boxes[0]->SetAcrossSuppression(SUPPRESS_MIDDLE);
    frame.boxes[1]->SetAcrossSuppression(SUPPRESS_MIDDLE);
    frame.boxes[1]->SetKindCode(1);
    RecordingSheetView view;
    ObjectSheetModel sheet(frame.boxes, view);
    PageEventState page(sheet);
    EXPECT_TRUE(page.OffersSuppression());
    EXPECT_FALSE(page.OffersRepeat());
    for (int n = 0; n < 3; ++n) EXPECT_EQ(page.BoxState(0, n), 2);
    EXPECT_EQ(page.BoxState(1, 1), 1);
    EXPECT_EQ(page.RepeatState(), 2);
    // Undecided rows hide nothing; the middle column is suppressed.
    EXPECT_TRUE(page.IsPageShown(0, 0));
    EXPECT_FALSE(page.IsPageShown(2, 1));
    // Leaving the mixed word alone keeps each object's own.
    page.WriteTo(sheet);
    EXPECT_EQ(sheet.wDownSuppression, 0xFFFF);
    page.ClickBox(0, 2);
    EXPECT_EQ(page.BoxState(0, 0), 0);
    EXPECT_EQ(page.BoxState(0, 2), 1);
    EXPECT_FALSE(page.IsPageShown(2, 0));
    page.ClickBox(1, 1);
    page.ClickRepeat();  // undecided gives 0
    EXPECT_EQ(page.RepeatState(), 0);
    page.WriteTo(sheet);
    EXPECT_EQ(sheet.wDownSuppression, SUPPRESS_LAST);
    EXPECT_EQ(sheet.wAcrossSuppression, 0);
    ASSERT_TRUE(sheet.ConfirmOK(nullptr));
    for (AtRepObj* pBox : frame.boxes) {
        EXPECT_EQ(pBox->GetDownSuppression(), SUPPRESS_LAST);
        EXPECT_EQ(pBox->GetKindCode(), 0);
    }
}

}  // namespace
