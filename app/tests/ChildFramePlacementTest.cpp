// Where a report window first shows.
#include <gtest/gtest.h>

#include "ChildFramePlacement.h"
#include "ReportDocument.h"

namespace {

TEST(ChildFramePlacementTest, ASavedReportTakesItsRectangleAndTheMaximisedStateOfThePreferences) {
    CZelDoc doc;
    doc.GetHeader().rcWindow = RECT{10, 20, 410, 320};
    // The file's own maximised state is not what decides.
    doc.GetHeader().wWindowState = 4;
    ChildFramePlacement placement = GetChildFramePlacement(doc, false);
    EXPECT_FALSE(placement.bMaximized);
    ASSERT_TRUE(placement.bHasRect);
    EXPECT_EQ(placement.rect.left, 10);
    EXPECT_EQ(placement.rect.bottom, 320);
    EXPECT_TRUE(GetChildFramePlacement(doc, true).bMaximized);
    // A file that kept no rectangle leaves the place to the windows.
    doc.GetHeader().rcWindow = RECT{0, 0, 0, 0};
    EXPECT_FALSE(GetChildFramePlacement(doc, false).bHasRect);
}

TEST(ChildFramePlacementTest, ANewReportHasNoRectangle) {
    CZelDoc doc;
    doc.m_bNeverSaved = TRUE;
    doc.GetHeader().rcWindow = RECT{10, 20, 410, 320};
    for (bool bMaximized : {false, true}) {
        const ChildFramePlacement placement = GetChildFramePlacement(doc, bMaximized);
        EXPECT_EQ(placement.bMaximized, bMaximized);
        EXPECT_FALSE(placement.bHasRect);
    }
}

}  // namespace
