// Polygons and polylines land on the pixels their points round to, through
// the DC's mapping, in the selected brush and pen.
#include "GdiTestSupport.h"

using namespace gditest;

TEST(GdiShapes, PolygonFillsInsideAndOutlinesWithThePen) {
    auto dc = CDC::CreateImage(40, 40);
    CBrush red(RGB(255, 0, 0));
    CPen blue(PS_SOLID, 0, RGB(0, 0, 255));
    dc->SelectObject(&red);
    dc->SelectObject(&blue);
    const POINT square[] = {{10, 10}, {30, 10}, {30, 30}, {10, 30}};
    dc->Polygon(square, 4);
    EXPECT_EQ(PixelAt(*dc, 20, 20), 0xFF0000u);
    EXPECT_EQ(PixelAt(*dc, 10, 20), 0x0000FFu);
    EXPECT_EQ(PixelAt(*dc, 30, 20), 0x0000FFu);
    EXPECT_EQ(PixelAt(*dc, 5, 5), 0xFFFFFFu);
    EXPECT_EQ(PixelAt(*dc, 35, 35), 0xFFFFFFu);
}

TEST(GdiShapes, HollowBrushNullPenAndMapping) {
    auto dc = CDC::CreateImage(40, 40);
    const CBrush hollow = CBrush::Hollow();
    CPen none(PS_NULL, 0, 0);
    dc->SelectObject(&hollow);
    dc->SelectObject(&none);
    const POINT triangle[] = {{0, 0}, {39, 0}, {0, 39}};
    dc->Polygon(triangle, 3);
    EXPECT_EQ(PixelAt(*dc, 5, 5), 0xFFFFFFu);  // nothing drawn at all
    // Logical points go through the mapping: a window origin of (100, 100).
    CBrush green(RGB(0, 255, 0));
    dc->SelectObject(&green);
    dc->SetWindowOrg(100, 100);
    const POINT moved[] = {{110, 110}, {120, 110}, {120, 120}, {110, 120}};
    dc->Polygon(moved, 4);
    EXPECT_EQ(PixelAt(*dc, 15, 15), 0x00FF00u);
    EXPECT_EQ(PixelAt(*dc, 25, 25), 0xFFFFFFu);
    // Too few points draw nothing.
    dc->Polygon(moved, 1);
    dc->Polygon(nullptr, 4);
}

TEST(GdiShapes, PolylineIsOpen) {
    auto dc = CDC::CreateImage(40, 40);
    CPen black(PS_SOLID, 0, RGB(0, 0, 0));
    dc->SelectObject(&black);
    const POINT path[] = {{5, 5}, {30, 5}, {30, 30}};
    dc->Polyline(path, 3);
    EXPECT_EQ(PixelAt(*dc, 20, 5), 0x000000u);
    EXPECT_EQ(PixelAt(*dc, 30, 20), 0x000000u);
    EXPECT_EQ(PixelAt(*dc, 5, 20), 0xFFFFFFu);   // not closed back to the start
    EXPECT_EQ(PixelAt(*dc, 15, 15), 0xFFFFFFu);  // not filled
}
