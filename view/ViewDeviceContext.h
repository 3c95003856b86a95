// The report view's prepared device contexts: the mapping of screen and
// page layout (fitted zooms stored back in the report), the DC handed to
// code that measures and hit-tests outside drawing (logical (0, 0) at the
// printable corner of the sheet in page layout), the nesting of the page
// DC's attachment to the printer, the report's page size, and the drawing
// of the sheet in page layout.
//
// The report's page settings come through IViewReportPage; the window's
// inner client rectangle and the scroll state through ViewScrollModel.
#pragma once

#include "GdiDC.h"
#include "ViewMapping.h"
#include "ViewPrinterCache.h"
#include "ViewScrollModel.h"

#include <functional>

class IViewReportPage {
public:
    virtual ~IViewReportPage() = default;
    virtual ReportZoom GetZoom() const = 0;
    virtual void SetZoom(ReportZoom zoom) = 0;
    virtual CSize GetLayoutSize() const = 0;
    virtual ReportPaper GetPaper() const = 0;
    // left, top, right, bottom (0.1 mm)
    virtual CRect GetMargins() const = 0;
    // The report adopts the page as its paper when it has none; its
    // printable area becomes the page less the margins.
    virtual void SetPageSize(CSize pageSize) = 0;
};

// The colours around the sheet.
constexpr COLORREF kViewWorkspaceColour = RGB(171, 171, 171);
constexpr COLORREF kViewSheetShadowColour = RGB(160, 160, 160);

class ViewDeviceContext {
public:
    // screen: the display's information DC, for the scroll sizes.
    ViewDeviceContext(IViewReportPage& report, ViewPrinterCache& printers, const ViewPrinterDefaults& defaults,
                      ViewScrollModel& scroll, CDC& screen)
        : m_report(report), m_printers(printers), m_defaults(defaults), m_scroll(scroll), m_screen(screen) {}

    void SetPageLayout(bool on) { m_pageLayout = on; }
    bool IsPageLayout() const { return m_pageLayout; }
    // The view's inner client rectangle (device pixels).
    void SetViewClient(const CRect& rect) { m_viewClient = rect; }
    void SetShowMargins(bool on) { m_showMargins = on; }

    // OnPrepareDC: printing maps at 100 percent; else page or screen layout.
    void PrepareDC(CDC& dc, bool printing);
    // The report's zoom (100 percent when printing).
    void PrepareZoomDC(CDC& dc, bool printing);

    // GetViewDC and ReleaseViewDC: always in pairs.
    void BeginViewDC(CDC& dc);
    void EndViewDC();

    // The page size from the printer, or the nominal paper without one;
    // the report receives it.
    CSize SetupReportPageSize();
    CSize PageSize() const { return m_pageSize; }
    // SetupReportPageSize, then the page (corrected for the display) as
    // the scroll total in MM_LOMETRIC.
    void UpdatePageScrollSizes();

    CPoint GetPageOrigin(const CDC& dc) const;
    CRect GetPaperRect(const CDC& dc) const;
    CPoint GetPrintOrigin(const CDC& dc) const;
    // In screen layout the rectangle is left as passed.
    void GetMarginRect(const CDC& dc, CRect& rect) const;

    // OnDraw in page layout: workspace, shadow, sheet, margin marks, then
    // the page through drawPage with the window origin at the margins.
    void DrawPageLayout(CDC& dc, const std::function<void(CDC&)>& drawPage);

    // The printer the page DC measures with while attached; null when not
    // attached or when there are no printer device defaults.
    CDC* AttributeDC() const { return m_pageDCRefs > 0 ? m_attribute : nullptr; }
    int PageDCRefs() const { return m_pageDCRefs; }

private:
    void PrepareScreenLayoutDC(CDC& dc);
    void PreparePageLayoutDC(CDC& dc);
    void AttachPageDC();
    void DetachPageDC();

    IViewReportPage& m_report;
    ViewPrinterCache& m_printers;
    ViewPrinterDefaults m_defaults;
    ViewScrollModel& m_scroll;
    CDC& m_screen;
    bool m_pageLayout = false;
    bool m_showMargins = false;
    CRect m_viewClient;
    CSize m_pageSize;
    int m_pageDCRefs = 0;
    CDC* m_attribute = nullptr;
};
