// Where the preview box puts a picture: unscaled and centred when it fits,
// else scaled down along its tighter side with its proportions kept.
#include <gtest/gtest.h>

#include "controls/model/PreviewBoxLayout.h"

namespace {

// The expected rectangle is in the coordinates of the area, so it includes the area's own offset
// of 6.
struct CenterCase {
    const char* what;
    int nWidth, nHeight;
    CRect expected;
};

}  // namespace

// For 400 by 160 the width asks for a quarter and the height for a half; the smaller scale wins
// and gives 100 by 40, with its top at 6 + (80 - 40) / 2 = 26.
TEST(PreviewBoxLayoutTest, APictureIsCentredAndOnlyEverScaledDownToFit) {
    const CRect area(6, 6, 106, 86);  // 100 by 80
    const CenterCase cases[] = {
        {"fits: centred as it is", 40, 20, CRect(36, 36, 76, 56)},
        {"exactly the area", 100, 80, CRect(6, 6, 106, 86)},
        {"too high: the height decides", 50, 160, CRect(43, 6, 68, 86)},
        {"too wide: the width decides", 200, 40, CRect(6, 36, 106, 56)},
        {"too large both ways, wider", 400, 160, CRect(6, 26, 106, 66)},
        {"no pixels", 0, 10, CRect(0, 0, 0, 0)},
    };
    for (const CenterCase& c : cases) {
        const CRect drawn = CenterPictureIn(area, c.nWidth, c.nHeight);
        EXPECT_EQ(drawn, c.expected) << c.what;
        // A picture without pixels yields an empty rectangle, which has no size to compare.
        if (!drawn.IsRectEmpty()) {
            EXPECT_LE(drawn.Width(), area.Width()) << c.what;
            EXPECT_LE(drawn.Height(), area.Height()) << c.what;
        }
    }
}

// The content is inset by 6 at the left and top but by 5 at the right and bottom. The fold
// measures 8 each way from the page's top right corner (60, 20).
TEST(PreviewBoxLayoutTest, TheWellAndTheFoldedCornerSitWhereTheBoxDrawsThem) {
    EXPECT_EQ(PreviewContentRect(CRect(0, 0, 120, 130)), CRect(6, 6, 115, 125));
    const PreviewFoldedCorner corner = PreviewPageCorner(CRect(10, 20, 60, 90));
    EXPECT_EQ(corner.diagonal[0], CPoint(52, 20));
    EXPECT_EQ(corner.diagonal[1], CPoint(60, 28));
    EXPECT_EQ(corner.fold[1], CPoint(52, 28));
    EXPECT_EQ(corner.triangle[2], CPoint(60, 20));
}
