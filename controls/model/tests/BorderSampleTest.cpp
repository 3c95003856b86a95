// The border sample's sides, presses and the lines it gives the border,
// and the partition box's areas.
#include "controls/model/BorderSample.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "layout/props/AtBorder.h"
#include "layout/props/CLine.h"

namespace {

// These values index the sides of the sample and of the border alike, and give the order of the
// letters in Chosen().
enum { kTop, kRight, kBottom, kLeft };

// A 100 x 80 box: margin 10, the sample (20, 20) to (80, 60).
class BorderSampleTest : public ::testing::Test {
protected:
    BorderSampleTest() { sample.Init(3, RGB(255, 0, 0), 100, 80); }
    // One character for each side in the order top, right, bottom, left: "x-x-" means that top and
    // bottom are chosen.
    std::string Chosen() const {
        std::string out;
        for (int i = 0; i < 4; ++i) out += sample.GetSide(i).chosen ? "x" : "-";
        return out;
    }
    // Must stay declared before sample, which is bound to it on construction: members are built in
    // declaration order and destroyed in reverse.
    AtBorder border;
    BorderSample sample{border};
};

TEST_F(BorderSampleTest, InitLaysTheSidesOutAndChoosesThemAll) {
    EXPECT_EQ(sample.GetSampleRect(), CRect(20, 20, 80, 60));
    EXPECT_EQ(Chosen(), "xxxx");
    const BorderSample::Side& top = sample.GetSide(kTop);
    // The top side's ticks reach 10 beyond the sample's corners: 20 - 10 = 10 and 80 + 10 = 90,
    // both at y 20.
    EXPECT_EQ(top.startTick, CPoint(10, 20));
    EXPECT_EQ(top.endTick, CPoint(90, 20));
    EXPECT_EQ(top.endArrow[1], CPoint(95, 26));  // (80 + 15, 20 + 6)
    EXPECT_EQ(sample.GetSide(kLeft).startTick, CPoint(20, 10));
}

TEST_F(BorderSampleTest, APressChoosesTheSideAndCtrlAddsOrRemovesIt) {
    // All four sides start chosen, so a press without Ctrl has to drop the other three.
    sample.Press({50, 25}, false);
    EXPECT_EQ(Chosen(), "x---");
    EXPECT_EQ(border.GetSide(kTop).GetStyle(), 3);
    EXPECT_EQ(border.GetSide(kTop).GetColour(), RGB(255, 0, 0));
    sample.Press({50, 65}, true);  // in the band below the bottom side
    EXPECT_EQ(Chosen(), "x-x-");
    sample.Press({50, 25}, true);
    EXPECT_EQ(Chosen(), "--x-");
    // Outside every region: the choice stays, the line is applied again.
    border.GetSide(kBottom).SetStyleAndColour(0, 0);
    sample.Press({1, 79}, false);
    EXPECT_EQ(Chosen(), "--x-");
    EXPECT_EQ(border.GetSide(kBottom).GetStyle(), 3);
}

TEST_F(BorderSampleTest, CtrlOnEverySideChoosesNoneAndTheLineGoesOnlyToChosenSides) {
    // One point for each side, in the order top, right, bottom, left; as each is chosen at the
    // start, Ctrl removes them one by one.
    for (const CPoint& p : {CPoint(50, 25), CPoint(75, 40), CPoint(50, 55), CPoint(25, 40)}) sample.Press(p, true);
    EXPECT_EQ(Chosen(), "----");
    sample.Press({75, 40}, false);
    sample.SetLineStyle(5);
    sample.SetLineColour(RGB(0, 0, 255));
    EXPECT_EQ(border.GetSide(kRight).GetStyle(), 5);
    // The left side is not chosen when the style and colour change, so it keeps the line it had
    // before.
    EXPECT_EQ(border.GetSide(kLeft).GetStyle(), 3);
    EXPECT_EQ(border.GetSide(kLeft).GetColour(), RGB(255, 0, 0));
}

TEST_F(BorderSampleTest, ClearAllThenApplyToAllGivesEverySideNoLine) {
    sample.ClearAll();
    EXPECT_EQ(Chosen(), "----");
    EXPECT_EQ(border.GetSide(kTop).GetStyle(), 0);
    // ApplyToAll chooses every side again but writes style 0, not the 3 from Init: ClearAll also
    // resets the line that is applied afterwards.
    sample.ApplyToAll();
    EXPECT_EQ(Chosen(), "xxxx");
    for (int i = 0; i < 4; ++i) EXPECT_EQ(border.GetSide(i).GetStyle(), 0) << i;
}

TEST(PartitionBoxTest, RaisedAndSunkCellsAndTheirFocus) {
    const CRect item(0, 0, 20, 20);
    const std::vector<PartitionArea> raised = PartitionBoxAreas(item, false);
    ASSERT_EQ(raised.size(), 9u);
    EXPECT_EQ(raised[0].rect, CRect(1, 0, 19, 1));  // corners stay unpainted
    EXPECT_EQ(raised.back().colour, PartitionArea::kButtonShadow);
    const std::vector<PartitionArea> sunk = PartitionBoxAreas(item, true);
    ASSERT_EQ(sunk.size(), 6u);
    EXPECT_EQ(sunk.back().rect, CRect(1, 1, 19, 19));
    // The far edges differ by state: 20 - 3 = 17 when sunk, 20 - 4 = 16 when raised. The near
    // edges stay at 3.
    EXPECT_EQ(PartitionBoxFocusRect(item, true), CRect(3, 3, 17, 17));
    EXPECT_EQ(PartitionBoxFocusRect(item, false), CRect(3, 3, 16, 16));
}

}  // namespace
