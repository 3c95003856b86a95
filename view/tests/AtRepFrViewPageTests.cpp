// A report frame's page settings through the view, and its zoom stored
// back by a fitted page layout.
#include "AtRepFrViewPage.h"

#include "layout/model/AtRepFr.h"

#include <gtest/gtest.h>

TEST(AtRepFrViewPage, ReadsAndStoresTheReportsPageSettings) {
    AtRepFr report;
    report.SetMargins(RECT{100, 200, 300, 400});
    report.SetPortrait(FALSE);
    report.SetZoom(ZOOM_FIT_WIDTH, 100);
    AtRepFrViewPage page(report);
    EXPECT_EQ(CRect(100, 200, 300, 400), page.GetMargins());
    EXPECT_FALSE(page.GetPaper().portrait);

    ViewPrinterDefaults defaults;
    defaults.hasDefaultPrinter = true;
    ViewPrinterCache printers(ReferencePrinterFactory());
    ViewScrollModel scroll(CSize(16, 16));
    auto screen = CDC::CreateScreenInformation();
    ViewDeviceContext view(page, printers, defaults, scroll, *screen);
    // The size is given upright, 2159 by 2794; with portrait off, the expected page swaps the two
    // sides.
    report.SetPageSize(SIZE{2159, 2794});
    EXPECT_EQ(CSize(2794, 2159), view.SetupReportPageSize());  // landscape on the printer
    // Margins come off in pairs: left 100 and right 300 narrow the width to 2394, top 200 and
    // bottom 400 cut the height to 1559.
    EXPECT_EQ(CSize(2794 - 400, 2159 - 600), page.GetLayoutSize());

    view.SetPageLayout(true);
    view.SetViewClient(CRect(0, 0, 1000, 800));
    auto dc = CDC::CreateImage(1000, 800);
    view.BeginViewDC(*dc);
    view.EndViewDC();
    EXPECT_EQ(ZOOM_FIT_WIDTH, report.GetZoomMode());
    // The report started at 100 percent, so a smaller value shows that the fitted zoom was written
    // back to it, while the fit-width mode stayed.
    EXPECT_LT(report.GetZoomPercent(), 100);
}
