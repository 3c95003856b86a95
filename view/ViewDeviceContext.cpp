/*
 * Sets up the mapping of a DC for printing, screen layout or page layout, and draws the sheet in
 * page layout. The report holds the zoom: a fitted zoom is computed at 100 percent, stored in the
 * report and read back by PrepareZoomDC. In page layout with a default printer, preparing a DC
 * also takes a counted attachment to the printer DC, which EndViewDC or DrawPageLayout gives back.
 */
#include "ViewDeviceContext.h"

#include "GdiObjects.h"

// Printing takes precedence over the layout mode, so it neither refits the zoom nor attaches the
// page DC.
void ViewDeviceContext::PrepareDC(CDC& dc, bool printing) {
    if (printing) {
        PrepareZoomDC(dc, true);
    } else if (m_pageLayout) {
        PreparePageLayoutDC(dc);
    } else {
        PrepareScreenLayoutDC(dc);
    }
}

void ViewDeviceContext::PrepareZoomDC(CDC& dc, bool printing) {
    SetReportMapping(dc, printing ? 100 : m_report.GetZoom().percent, m_defaults);
}

void ViewDeviceContext::PrepareScreenLayoutDC(CDC& dc) {
    const ReportZoom zoom = m_report.GetZoom();
    if (zoom.mode == kZoomFitWidth || zoom.mode == kZoomFitPage) {
        // The client size is converted to logical units at 100 percent, so the fit does not depend
        // on the zoom stored before.
        SetReportMapping(dc, 100, m_defaults);
        CSize view = m_viewClient.Size();
        dc.DPtoLP(&view);
        m_report.SetZoom(FitScreenZoom(zoom, view, m_report.GetLayoutSize()));
    }
    PrepareZoomDC(dc, false);
}

void ViewDeviceContext::PreparePageLayoutDC(CDC& dc) {
    if (m_defaults.hasDefaultPrinter) {
        // Each pass through here adds one reference, even for a DC that is prepared repeatedly, so
        // each needs its own detach.
        AttachPageDC();
    }
    ReportZoom zoom = m_report.GetZoom();
    if (zoom.mode == kZoomFitWidth || zoom.mode == kZoomFitPage) {
        SetReportMapping(dc, 100, m_defaults);
        CSize page = m_pageSize;
        // Here the page goes to device pixels at 100 percent, to be compared with the client size
        // in pixels.
        dc.LPtoDP(&page);
        zoom = FitPageZoom(zoom, m_viewClient.Size(), page);
        // The zoom must be stored before PrepareZoomDC below, which takes it from the report.
        m_report.SetZoom(zoom);
    }
    // The scroll offset becomes the viewport origin, which the zoom keeps.
    m_scroll.PrepareDC(dc);
    PrepareZoomDC(dc, false);
    const CSize total = PageLayoutScrollTotal(DeviceMetrics::Of(m_screen), m_pageSize, zoom.percent);
    m_scroll.SetScrollSizes(m_screen, MM_LOMETRIC, total);
    // The printer measures in the DC's mapping mode: in the report's a
    // logical unit is a tenth of a millimetre of its paper (the zoom only
    // scales the screen).
    if (m_defaults.hasDefaultPrinter && m_attribute != nullptr) {
        if (dc.GetMapMode() == MM_ANISOTROPIC) {
            SetReportMapping(*m_attribute, 100, m_defaults);
        } else {
            m_attribute->SetMapMode(dc.GetMapMode());
        }
    }
}

void ViewDeviceContext::BeginViewDC(CDC& dc) {
    PrepareDC(dc, false);
    if (m_pageLayout) {
        // The origin is computed under the mapping just prepared, before the window origin moves.
        // With the sheet at (0, 0) and margins of 200 and 150, the window origin becomes (-200,
        // -150), and logical (0, 0) falls on the margin corner.
        const CPoint origin = GetPrintOrigin(dc);
        dc.SetWindowOrg(-origin.x, -origin.y);
    }
}

// The layout mode must be the same as at BeginViewDC, or the attachment count no longer balances.
void ViewDeviceContext::EndViewDC() {
    if (m_pageLayout) {
        DetachPageDC();
    }
}

// Only the first attachment fetches the printer DC. When a measuring pair runs inside another, the
// count goes 1, 2, 1 and m_attribute stays set throughout.
void ViewDeviceContext::AttachPageDC() {
    if (m_pageDCRefs++ == 0) {
        m_attribute = m_printers.Get(m_report.GetPaper(), m_defaults);
    }
}

void ViewDeviceContext::DetachPageDC() {
    // Without a default printer nothing was attached, so there is nothing to count down.
    if (!m_defaults.hasDefaultPrinter || m_pageDCRefs == 0) {
        return;
    }
    if (--m_pageDCRefs == 0) {
        m_attribute = nullptr;
    }
}

CSize ViewDeviceContext::SetupReportPageSize() {
    const ReportPaper paper = m_report.GetPaper();
    DeviceMetrics printer;
    // Stays null without a default printer or when the cache yields no DC; the page size then
    // comes from the paper alone.
    const DeviceMetrics* measured = nullptr;
    if (m_defaults.hasDefaultPrinter) {
        if (CDC* dc = m_printers.Get(paper, m_defaults)) {
            printer = DeviceMetrics::Of(*dc);
            measured = &printer;
        }
    }
    m_pageSize = ReportPageSize(measured, paper, m_defaults);
    m_report.SetPageSize(m_pageSize);
    return m_pageSize;
}

void ViewDeviceContext::UpdatePageScrollSizes() {
    SetupReportPageSize();
    int cx = m_pageSize.cx;
    int cy = m_pageSize.cy;
    // The correction works on copies; m_pageSize and the report keep the uncorrected size.
    AdjustForScreenResolution(m_screen, cx, cy);
    m_scroll.SetScrollSizes(m_screen, MM_LOMETRIC, CSize(cx, cy));
}

CPoint ViewDeviceContext::GetPageOrigin(const CDC& dc) const {
    return m_pageLayout ? PageOrigin(dc, m_viewClient, m_pageSize) : CPoint(0, 0);
}

CRect ViewDeviceContext::GetPaperRect(const CDC& dc) const {
    const CPoint origin = GetPageOrigin(dc);
    return CRect(origin.x, origin.y, origin.x + m_pageSize.cx, origin.y + m_pageSize.cy);
}

CPoint ViewDeviceContext::GetPrintOrigin(const CDC& dc) const {
    const CRect margins = m_report.GetMargins();
    return GetPageOrigin(dc) + CSize(margins.left, margins.top);
}

void ViewDeviceContext::GetMarginRect(const CDC& dc, CRect& rect) const {
    if (m_pageLayout) {
        rect = MarginRect(GetPaperRect(dc), m_report.GetMargins());
    }
}

// Expects a DC prepared for page layout, as it releases that preparation's attachment at the end.
void ViewDeviceContext::DrawPageLayout(CDC& dc, const std::function<void(CDC&)>& drawPage) {
    CRect view = m_viewClient;
    dc.DPtoLP(&view);
    dc.IntersectClipRect(view);
    // The saved state brackets the clipping that leaves out the sheet; without the restore, the
    // page itself would be clipped away.
    dc.SaveDC();
    // Pattern brushes line up with the page.
    CPoint logicalOrigin(0, 0);
    dc.LPtoDP(&logicalOrigin);
    // The pattern repeats every 8 pixels, so only the remainder counts: an origin at 21 gives 5.
    dc.SetBrushOrg(logicalOrigin.x % 8, logicalOrigin.y % 8);

    const CRect paper = GetPaperRect(dc);
    const CPen black(PS_SOLID, 1, RGB(0, 0, 0));
    const CBrush white(RGB(255, 255, 255));
    const CPen* oldPen = dc.SelectObject(&black);
    const CBrush* oldBrush = dc.SelectObject(&white);
    dc.Rectangle(paper);
    dc.SelectObject(oldPen);
    dc.SelectObject(oldBrush);
    // With the sheet out of the clip region, the workspace and the shadow cannot paint over it,
    // and of the shadow only the strips to the right and below show.
    dc.ExcludeClipRect(paper);
    dc.FillRect(view, CBrush(kViewWorkspaceColour));
    CRect shadow = paper;
    shadow.OffsetRect(30, 30);  // 3 mm to the right and below
    dc.FillRect(shadow, CBrush(kViewSheetShadowColour));
    dc.RestoreDC(-1);

    // Starts as the paper, since GetMarginRect leaves the rectangle untouched in screen layout.
    CRect margin = paper;
    GetMarginRect(dc, margin);
    if (m_showMargins && !dc.IsPrinting()) {
        // At each corner of the margins, a mark along both margin lines from
        // 5 mm inside the paper's edge to the corner.
        const CPen* previous = dc.SelectObject(&black);
        const int inset = 50;
        // With the paper's left edge at 0 and a left margin of 200, the horizontal mark runs from
        // 50 to 200 along the margin line.
        auto mark = [&](int cornerX, int cornerY, int edgeX, int edgeY) {
            dc.MoveTo(edgeX, cornerY);
            dc.LineTo(cornerX, cornerY);
            dc.MoveTo(cornerX, edgeY);
            dc.LineTo(cornerX, cornerY);
        };
        mark(margin.left, margin.top, paper.left + inset, paper.top + inset);
        mark(margin.right, margin.top, paper.right - inset, paper.top + inset);
        mark(margin.left, margin.bottom, paper.left + inset, paper.bottom - inset);
        mark(margin.right, margin.bottom, paper.right - inset, paper.bottom - inset);
        dc.SelectObject(previous);
    }
    // Moved only after the marks, whose coordinates are relative to the origin before the move.
    dc.SetWindowOrg(-margin.left, -margin.top);
    if (drawPage) {
        drawPage(dc);
    }
    if (m_defaults.hasDefaultPrinter) {
        DetachPageDC();  // the attachment of PreparePageLayoutDC
    }
}
