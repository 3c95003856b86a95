// The view's prepared DCs over a fake report on the 600-dpi reference
// printer: the fitted zooms stored back, logical (0, 0) of the view DC at
// the printable corner, the page DC's attachment in pairs, and the sheet
// drawn in page layout.
#include "ViewDeviceContext.h"

#include <cairo.h>
#include <gtest/gtest.h>

namespace {

class FakeReport : public IViewReportPage {
public:
    ReportZoom GetZoom() const override { return zoom; }
    void SetZoom(ReportZoom z) override { zoom = z; }
    CSize GetLayoutSize() const override { return layout; }
    ReportPaper GetPaper() const override { return paper; }
    CRect GetMargins() const override { return margins; }
    void SetPageSize(CSize size) override { received = size; }

    ReportZoom zoom{kZoomPercent, 100};
    CSize layout{2000, 3000};
    ReportPaper paper{CSize(2159, 2794), false, true};
    CRect margins{250, 200, 250, 200};
    CSize received;
};

struct Fixture {
    Fixture() : printers(ReferencePrinterFactory()), scroll(CSize(16, 16)), screen(CDC::CreateScreenInformation()),
                view(report, printers, Defaults(), scroll, *screen) {
        view.SetViewClient(CRect(0, 0, 1000, 800));
        scroll.SetClientSize(CSize(1000, 800));
    }
    static ViewPrinterDefaults Defaults() {
        ViewPrinterDefaults d;
        d.hasDefaultPrinter = true;
        return d;
    }
    FakeReport report;
    ViewPrinterCache printers;
    ViewScrollModel scroll;
    std::unique_ptr<CDC> screen;
    ViewDeviceContext view;
};

COLORREF PixelAt(const CDC& dc, int x, int y) {
    cairo_surface_t* surface = dc.GetSurface();
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const uint32_t argb = *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4);
    return RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF);
}

}  // namespace

TEST(ViewDeviceContext, PageSizeFromThePrinter) {
    Fixture f;
    EXPECT_EQ(CSize(2159, 2794), f.view.SetupReportPageSize());
    EXPECT_EQ(CSize(2159, 2794), f.report.received);
    f.report.paper.portrait = false;
    EXPECT_EQ(CSize(2794, 2159), f.view.SetupReportPageSize());
}

TEST(ViewDeviceContext, ScreenLayoutFitsTheLayout) {
    Fixture f;
    auto dc = CDC::CreateImage(1000, 800);
    f.report.zoom = {kZoomFitPage, 100};
    f.view.PrepareDC(*dc, false);
    // The image is 265 mm wide: 37 pixels a centimetre, the view 2703 x
    // 2162 units at 100 percent against a layout of 2000 x 3000.
    EXPECT_EQ((ReportZoom{kZoomFitPage, 72}), f.report.zoom);
    EXPECT_EQ(CSize(MulDiv(37, 72, 100), MulDiv(37, 72, 100)), dc->GetViewportExt());

    // Printing maps at 100 percent whatever the zoom.
    auto printer = CDC::CreateReferencePrinter();
    f.view.PrepareDC(*printer, true);
    EXPECT_EQ(CSize(236, 236), printer->GetViewportExt());
}

TEST(ViewDeviceContext, PageLayoutFitWidthLeavesTwentyPixelsEachSide) {
    Fixture f;
    f.view.SetPageLayout(true);
    f.view.SetupReportPageSize();
    f.report.zoom = {kZoomFitWidth, 100};
    auto dc = CDC::CreateImage(1000, 800);
    f.view.BeginViewDC(*dc);
    EXPECT_EQ(kZoomFitWidth, f.report.zoom.mode);
    CSize page(2159, 2794);
    dc->LPtoDP(&page);
    EXPECT_LE(page.cx, 960);
    EXPECT_GE(page.cx, 950);
    EXPECT_EQ(MM_LOMETRIC, f.scroll.MapMode());
    f.view.EndViewDC();
}

TEST(ViewDeviceContext, ViewDCStartsAtThePrintableCornerAndPairs) {
    Fixture f;
    f.view.SetPageLayout(true);
    f.view.SetupReportPageSize();
    auto dc = CDC::CreateImage(1000, 800);
    f.view.BeginViewDC(*dc);
    ASSERT_EQ(1, f.view.PageDCRefs());
    ASSERT_NE(nullptr, f.view.AttributeDC());
    EXPECT_EQ(600, f.view.AttributeDC()->GetDeviceCaps(LOGPIXELSX));
    // The printer measures in the report's mapping at its own resolution:
    // 10 cm of report are 10 cm of its paper, whatever the screen's zoom.
    f.report.zoom = ReportZoom{kZoomPercent, 150};
    auto probe = CDC::CreateImage(1000, 800);
    f.view.PrepareDC(*probe, false);
    EXPECT_EQ(MM_ANISOTROPIC, f.view.AttributeDC()->GetMapMode());
    CSize tenCm(1000, 1000);
    f.view.AttributeDC()->LPtoDP(&tenCm);
    EXPECT_NEAR(tenCm.cx, 2362, 24);
    EXPECT_NEAR(tenCm.cy, 2362, 24);
    f.view.EndViewDC();
    f.report.zoom = ReportZoom{kZoomPercent, 100};
    // Logical (0, 0) is where the margins meet on the sheet.
    const CPoint printOrigin = f.view.GetPrintOrigin(*dc);
    EXPECT_EQ(CPoint(-printOrigin.x, -printOrigin.y), dc->GetWindowOrg());
    CRect margin;
    f.view.GetMarginRect(*dc, margin);
    EXPECT_EQ(printOrigin, margin.TopLeft());

    // Nested view DCs share one attachment.
    auto second = CDC::CreateImage(1000, 800);
    f.view.BeginViewDC(*second);
    EXPECT_EQ(2, f.view.PageDCRefs());
    f.view.EndViewDC();
    f.view.EndViewDC();
    EXPECT_EQ(0, f.view.PageDCRefs());
    EXPECT_EQ(nullptr, f.view.AttributeDC());
    f.view.EndViewDC();  // one release too many does not go below 0
    EXPECT_EQ(0, f.view.PageDCRefs());

    // Screen layout: no window origin, no attachment.
    f.view.SetPageLayout(false);
    auto screenDc = CDC::CreateImage(1000, 800);
    f.view.BeginViewDC(*screenDc);
    EXPECT_EQ(CPoint(0, 0), screenDc->GetWindowOrg());
    EXPECT_EQ(0, f.view.PageDCRefs());
    CRect untouched(1, 2, 3, 4);
    f.view.GetMarginRect(*screenDc, untouched);
    EXPECT_EQ(CRect(1, 2, 3, 4), untouched);
}

TEST(ViewDeviceContext, DrawsTheSheetOnTheWorkspace) {
    Fixture f;
    f.view.SetPageLayout(true);
    f.view.SetShowMargins(true);
    f.view.SetupReportPageSize();
    f.report.zoom = {kZoomPercent, 30};
    auto dc = CDC::CreateImage(1000, 800);
    f.view.PrepareDC(*dc, false);
    CRect paper = f.view.GetPaperRect(*dc);
    int drawn = 0;
    CPoint pageOrigin;
    f.view.DrawPageLayout(*dc, [&](CDC& page) {
        ++drawn;
        pageOrigin = page.GetWindowOrg();
    });
    EXPECT_EQ(1, drawn);
    EXPECT_EQ(0, f.view.PageDCRefs());
    CRect margin;
    f.view.GetMarginRect(*dc, margin);
    EXPECT_EQ(CPoint(-margin.left, -margin.top), pageOrigin);

    dc->SetWindowOrg(0, 0);
    dc->LPtoDP(&paper);
    EXPECT_EQ(kViewWorkspaceColour, PixelAt(*dc, 2, 2));
    EXPECT_EQ(RGB(255, 255, 255), PixelAt(*dc, paper.left + 40, (paper.top + paper.bottom) / 2));
    EXPECT_EQ(RGB(0, 0, 0), PixelAt(*dc, paper.left, (paper.top + paper.bottom) / 2));
    // The shadow: 3 mm (3 pixels here) right of the sheet, not at its top.
    EXPECT_EQ(kViewSheetShadowColour, PixelAt(*dc, paper.right + 1, (paper.top + paper.bottom) / 2));
    EXPECT_EQ(kViewWorkspaceColour, PixelAt(*dc, paper.right + 1, paper.top + 1));
}
