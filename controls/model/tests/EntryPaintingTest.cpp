// Where an entry's picture goes and the raised frame's lines.
#include "controls/model/EntryPainting.h"

#include <gtest/gtest.h>

namespace {

TEST(EntryPaintingTest, APictureIsCentredWhenLowerAndCutWhenTaller) {
    // Entry height 20 and picture height 16 leave 4 spare, so the top is (20 - 16) / 2 = 2 and the
    // bottom 2 + 16 = 18; x runs from 2 to 2 + 24 = 26.
    EXPECT_EQ(EntryPictureRect(20, 16, 2, 24), CRect(2, 2, 26, 18));
    EXPECT_EQ(EntryPictureRect(16, 22, 0, 24), CRect(0, 0, 24, 16));  // from the top, at the entry's height
    EXPECT_EQ(EntryPictureRect(16, 16, 0, 24), CRect(0, 0, 24, 16));
}

TEST(EntryPaintingTest, TheRaisedFrameHasABlackOutlineLitTopLeftAndShadedBottomRight) {
    const std::vector<FrameLine> lines = RaisedFrameLines(CRect(2, 2, 24, 26));
    // The count must hold before the fixed indexes up to 9 are read, so a shorter list ends the
    // test here.
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(lines[0].from, CPoint(3, 2));
    EXPECT_EQ(lines[0].to, CPoint(23, 2));
    EXPECT_EQ(lines[3].to, CPoint(2, 2));
    EXPECT_EQ(lines[4].colour, FrameLine::kHighlight);
    EXPECT_EQ(lines[5].to, CPoint(22, 3));
    EXPECT_EQ(lines[9].colour, FrameLine::kShadow);
    EXPECT_EQ(lines[9].to, CPoint(21, 3));
}

TEST(EntryPaintingTest, SpecialToolEntries) {
    for (int data : {500, 504, 33995}) EXPECT_TRUE(IsSpecialToolEntry(data)) << data;
    for (int data : {0, 499, 505, 33994}) EXPECT_FALSE(IsSpecialToolEntry(data)) << data;
}

}  // namespace
