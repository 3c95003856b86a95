// The view's mapping numbers on the drawing layer's 600-dpi printer and
// 96-dpi screen, and on described devices whose inch is not what it says.
#include "ViewMapping.h"
#include "ViewPrinterCache.h"

#include <gtest/gtest.h>

namespace {

ViewPrinterDefaults WithPrinter() {
    ViewPrinterDefaults d;
    d.hasDefaultPrinter = true;
    return d;
}

// A display of 1200 x 1200 pixels on 254 x 254 mm that says 96 dpi but
// measures 120.
DeviceMetrics LyingDisplay() {
    DeviceMetrics m;
    m.horzRes = m.vertRes = 1200;
    m.horzSize = m.vertSize = 254;
    m.logPixelsX = m.logPixelsY = 96;
    return m;
}

}  // namespace

TEST(ViewMapping, OneCentimetreOnThe600DpiPrinter) {
    auto printer = CDC::CreateReferencePrinter();  // US Letter
    const DeviceMetrics m = DeviceMetrics::Of(*printer);
    ASSERT_EQ(5100, m.horzRes);
    ASSERT_EQ(216, m.horzSize);  // 215.9 mm rounded
    // 10 x 5100 / 216 = 236 pixels a centimetre; a printer is not corrected.
    EXPECT_EQ(CSize(236, 236), ReportViewportExtent(m, 100, WithPrinter()));
    EXPECT_EQ(CSize(118, 118), ReportViewportExtent(m, 50, WithPrinter()));

    SetReportMapping(*printer, 100, WithPrinter());
    EXPECT_EQ(MM_ANISOTROPIC, printer->GetMapMode());
    POINT inch{254, 2540};
    printer->LPtoDP(&inch);
    EXPECT_EQ(599, inch.x);  // one report inch is a printer inch, within the cm rounding
    EXPECT_EQ(5994, inch.y);
}

TEST(ViewMapping, WithoutPrinterTheDefaultPixelsPerCentimetre) {
    ViewPrinterDefaults d;
    d.pixelsPerCmX = 40;
    d.pixelsPerCmY = 50;
    auto printer = CDC::CreateReferencePrinter();
    EXPECT_EQ(CSize(80, 100), ReportViewportExtent(DeviceMetrics::Of(*printer), 200, d));
}

TEST(ViewMapping, DisplayCorrectionFollowsTheLogicalInch) {
    DeviceMetrics display = LyingDisplay();
    int cx = 1000, cy = 1000;
    EXPECT_TRUE(AdjustForScreenResolution(display, cx, cy));
    EXPECT_EQ(800, cx);  // x 96 / 120
    EXPECT_EQ(800, cy);
    // A report inch spans the display's logical inch (96 pixels).
    const CSize viewport = ReportViewportExtent(display, 100, WithPrinter());
    EXPECT_NEAR(96, MulDiv(254, viewport.cx, 100), 1);

    // One pixel an inch of difference is left alone; so is the printer.
    display.logPixelsX = display.logPixelsY = 119;
    cx = cy = 1000;
    EXPECT_FALSE(AdjustForScreenResolution(display, cx, cy));
    EXPECT_EQ(1000, cx);
    auto printer = CDC::CreateReferencePrinter();
    EXPECT_FALSE(AdjustForScreenResolution(*printer, cx, cy));
}

TEST(ViewMapping, FittedZooms) {
    // Page layout: 40 pixels of the view stay free.
    const CSize view(1040, 800);
    const CSize page(800, 1000);
    EXPECT_EQ((ReportZoom{kZoomFitWidth, 125}), FitPageZoom({kZoomFitWidth, 100}, view, page));
    EXPECT_EQ((ReportZoom{kZoomFitPage, 76}), FitPageZoom({kZoomFitPage, 100}, view, page));
    EXPECT_EQ((ReportZoom{kZoomPercent, 150}), FitPageZoom({kZoomPercent, 150}, view, page));
    // Screen layout: the smaller ratio for a whole page; no layout width
    // unsets the zoom.
    EXPECT_EQ((ReportZoom{kZoomFitWidth, 50}), FitScreenZoom({kZoomFitWidth, 100}, {1000, 300}, {2000, 2000}));
    EXPECT_EQ((ReportZoom{kZoomFitPage, 15}), FitScreenZoom({kZoomFitPage, 100}, {1000, 300}, {2000, 2000}));
    EXPECT_EQ((ReportZoom{0, 100}), FitScreenZoom({kZoomFitPage, 40}, {1000, 300}, {0, 2000}));
}

TEST(ViewMapping, PageOriginCentresOrKeepsTheMargin) {
    EXPECT_EQ(CPoint(500, 53), PageOrigin(CSize(3159, 1000), CSize(53, 53), CSize(2159, 2794)));
    // On the 96-dpi screen at 100 percent, 20 pixels are 53 units.
    auto screen = CDC::CreateScreenInformation();
    ViewPrinterDefaults d;
    d.pixelsPerCmX = d.pixelsPerCmY = 38;
    SetReportMapping(*screen, 100, d);
    const CPoint origin = PageOrigin(*screen, CRect(0, 0, 400, 300), CSize(2159, 2794));
    EXPECT_EQ(CPoint(53, 53), origin);
}

TEST(ViewMapping, MarginsAndPrintableOffsets) {
    const CRect paper(100, 100, 2259, 2894);
    EXPECT_EQ(CRect(350, 200, 2159, 2744), MarginRect(paper, CRect(250, 100, 100, 150)));

    // A printer whose printable area is 2059 x 2694 of a Letter sheet.
    auto printer = CDC::CreateReferencePrinter(2059, 2694);
    const DeviceMetrics m = DeviceMetrics::Of(*printer);
    const CSize letter(2159, 2794);
    EXPECT_EQ(CPoint(50, 50), PrintableOffsets(m, letter));

    CRect margins(100, 100, 20, 10);
    EXPECT_TRUE(ClampMarginsToPrinter(margins, &m, letter));
    EXPECT_EQ(CRect(100, 100, 50, 50), margins);
    EXPECT_FALSE(ClampMarginsToPrinter(margins, &m, letter));
    CRect untouched(0, 0, 0, 0);
    EXPECT_FALSE(ClampMarginsToPrinter(untouched, nullptr, letter));
    EXPECT_EQ(CRect(0, 0, 0, 0), untouched);
}

TEST(ViewMapping, PageSize) {
    ViewPrinterDefaults d;
    d.defaultPaper = CSize(2100, 2970);
    EXPECT_EQ(CSize(2100, 2970), NominalPageSize({CSize(0, 0), false, true}, d));
    EXPECT_EQ(CSize(2970, 2100), NominalPageSize({CSize(0, 0), false, false}, d));
    EXPECT_EQ(CSize(2100, 2970), NominalPageSize({CSize(2159, 2794), true, true}, d));
    EXPECT_EQ(CSize(2794, 2159), NominalPageSize({CSize(2159, 2794), false, false}, d));

    d.hasDefaultPrinter = true;
    auto printer = CDC::CreateReferencePrinter(2159, 2794);
    const DeviceMetrics m = DeviceMetrics::Of(*printer);
    // 5100 x 6600 pixels at 600 dpi back to 0.1 mm.
    EXPECT_EQ(CSize(2159, 2794), ReportPageSize(&m, {CSize(0, 0), true, true}, d));
    EXPECT_EQ(CSize(2970, 2100), ReportPageSize(nullptr, {CSize(0, 0), false, false}, d));
}

TEST(ViewMapping, PageLayoutScrollTotal) {
    auto screen = CDC::CreateScreenInformation();
    const DeviceMetrics m = DeviceMetrics::Of(*screen);
    // 20 pixels at 96 dpi are 53 units; the sheet halves at 50 percent.
    const CSize total = PageLayoutScrollTotal(m, CSize(2159, 2794), 50);
    EXPECT_EQ(1080 + 2 * 53, total.cx);
    EXPECT_EQ(1397 + 2 * 53, total.cy);
}

TEST(ViewPrinterCache, SameKeySameContextOtherKeyNewContext) {
    int made = 0;
    auto reference = ReferencePrinterFactory();
    ViewPrinterCache cache([&](CSize paper, bool portrait) {
        ++made;
        return reference(paper, portrait);
    });
    ViewPrinterDefaults d;
    d.defaultPaper = CSize(2100, 2970);
    const ReportPaper letter{CSize(2159, 2794), false, true};
    CDC* first = cache.Get(letter, d);
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(first, cache.Get(letter, d));
    EXPECT_EQ(1, made);

    CDC* landscape = cache.Get({CSize(2159, 2794), false, false}, d);
    EXPECT_EQ(2, made);
    EXPECT_EQ(6600, landscape->GetDeviceCaps(HORZRES));
    // The default paper is the key of a report that uses it.
    cache.Get({CSize(0, 0), true, true}, d);
    cache.Get({CSize(2100, 2970), false, true}, d);
    EXPECT_EQ(3, made);

    // No device defaults: null, and asked again next time.
    ViewPrinterCache none([&](CSize, bool) { ++made; return std::unique_ptr<CDC>(); });
    EXPECT_EQ(nullptr, none.Get(letter, d));
    EXPECT_EQ(nullptr, none.Get(letter, d));
    EXPECT_EQ(5, made);
}
