/*
 * Converts between the report's tenths of a millimetre, device pixels and zoom percentages with
 * plain integer arithmetic on DeviceMetrics. The screen mapping starts from pixels per centimetre,
 * applies the zoom and then the display correction, and SetReportMapping puts the result on the
 * DC. The page side settles the sheet size first, from the printer or the report's paper, and that
 * size then feeds the margins and the scroll total. Nothing is kept between calls, so a caller
 * passes fresh metrics whenever the device changes.
 */
#include "ViewMapping.h"

#include <algorithm>
#include <cstdlib>

DeviceMetrics DeviceMetrics::Of(const CDC& dc) {
    DeviceMetrics m;
    m.horzRes = dc.GetDeviceCaps(HORZRES);
    m.vertRes = dc.GetDeviceCaps(VERTRES);
    m.horzSize = dc.GetDeviceCaps(HORZSIZE);
    m.vertSize = dc.GetDeviceCaps(VERTSIZE);
    m.logPixelsX = dc.GetDeviceCaps(LOGPIXELSX);
    m.logPixelsY = dc.GetDeviceCaps(LOGPIXELSY);
    // With the sheet equal to the resolution, ReportPageSize and the printable area of
    // PrintableOffsets come out the same, so the offsets are 0; a border appears only for metrics
    // filled in otherwise.
    m.physicalWidth = m.horzRes;
    m.physicalHeight = m.vertRes;
    return m;
}

namespace {

// 254 x pixels / (10 x millimetres): the device's physical pixels per inch.
int PhysicalPerInch(int res, int sizeMm) {
    // 1920 pixels over 508 mm give 254 * 1920 / 5080 = 96. A device without a size gives 0, which
    // AdjustOne takes as "leave the extent alone".
    return sizeMm > 0 ? 254 * res / (10 * sizeMm) : 0;
}

bool AdjustOne(int& extent, int logical, int physical) {
    // The division above truncates, so a difference of 1 may be mere rounding and must not rescale
    // the extent.
    if (physical <= 0 || std::abs(logical - physical) < 2) {
        return false;
    }
    // An extent of 38 with 96 logical and 81 physical pixels per inch becomes 45.
    extent = MulDiv(extent, logical, physical);
    return true;
}

}  // namespace

BOOL AdjustForScreenResolution(const DeviceMetrics& dc, int& cx, int& cy) {
    // Both axes are worked out before the || below; calling AdjustOne inside it would skip y
    // whenever x had changed.
    const bool x = AdjustOne(cx, dc.logPixelsX, PhysicalPerInch(dc.horzRes, dc.horzSize));
    const bool y = AdjustOne(cy, dc.logPixelsY, PhysicalPerInch(dc.vertRes, dc.vertSize));
    return (x || y) ? TRUE : FALSE;
}

BOOL AdjustForScreenResolution(const CDC& dc, int& cx, int& cy) {
    return AdjustForScreenResolution(DeviceMetrics::Of(dc), cx, cy);
}

CSize ReportViewportExtent(const DeviceMetrics& dc, int percent, const ViewPrinterDefaults& defaults) {
    int perCmX = defaults.pixelsPerCmX;
    int perCmY = defaults.pixelsPerCmY;
    if (defaults.hasDefaultPrinter && dc.horzSize > 0 && dc.vertSize > 0) {
        // Truncated to whole pixels: 1920 pixels over 508 mm give 37 per centimetre, and 150
        // percent of that rounds to 56.
        perCmX = 10 * dc.horzRes / dc.horzSize;
        perCmY = 10 * dc.vertRes / dc.vertSize;
    }
    int cx = MulDiv(perCmX, percent, 100);
    int cy = MulDiv(perCmY, percent, 100);
    AdjustForScreenResolution(dc, cx, cy);
    return CSize(cx, cy);
}

void SetReportMapping(CDC& dc, int percent, const ViewPrinterDefaults& defaults) {
    const CSize viewport = ReportViewportExtent(DeviceMetrics::Of(dc), percent, defaults);
    // The mode comes first because GDI ignores extents set while a fixed-scale mode is selected.
    // Both extents are positive, so y grows downwards.
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(100, 100);
    dc.SetViewportExt(viewport.cx, viewport.cy);
}

ReportZoom FitScreenZoom(ReportZoom zoom, CSize viewLogical, CSize layoutSize) {
    if (zoom.mode != kZoomFitWidth && zoom.mode != kZoomFitPage) {
        return zoom;
    }
    if (layoutSize.cx == 0) {
        return ReportZoom{0, 100};
    }
    // Rounded down so that the layout does not outgrow the view: 1500 over 2000 gives 75. If the
    // height allows only 50, fitting the page takes 50 while fitting the width stays at 75.
    int percent = viewLogical.cx * 100 / layoutSize.cx;
    if (zoom.mode == kZoomFitPage && layoutSize.cy != 0) {
        percent = std::min(percent, viewLogical.cy * 100 / layoutSize.cy);
    }
    return ReportZoom{zoom.mode, percent};
}

ReportZoom FitPageZoom(ReportZoom zoom, CSize viewDevice, CSize pageDevice) {
    if (zoom.mode != kZoomFitWidth && zoom.mode != kZoomFitPage) {
        return zoom;
    }
    if (pageDevice.cx <= 0) {
        return zoom;  // no sheet to fit yet
    }
    // The margins come off before the division: a view 840 pixels wide leaves 800, which fits a
    // page of 1000 at 80 percent.
    const int width = viewDevice.cx - 2 * kPageMarginPixels;
    const int height = viewDevice.cy - 2 * kPageMarginPixels;
    int percent = width * 100 / pageDevice.cx;
    if (zoom.mode == kZoomFitPage && pageDevice.cy > 0) {
        percent = std::min(percent, height * 100 / pageDevice.cy);
    }
    return ReportZoom{zoom.mode, percent};
}

CPoint PageOrigin(CSize viewLogical, CSize marginLogical, CSize pageSize) {
    // A view of 3000 centres a sheet of 2100 at 450; a view of 2000 would put it at -50, so the
    // margin wins and the sheet's edge stays reachable.
    return CPoint(std::max((viewLogical.cx - pageSize.cx) / 2, marginLogical.cx),
                  std::max((viewLogical.cy - pageSize.cy) / 2, marginLogical.cy));
}

CPoint PageOrigin(const CDC& dc, const CRect& viewClient, CSize pageSize) {
    CSize view = viewClient.Size();
    CSize margin(kPageMarginPixels, kPageMarginPixels);
    // The mapping used to draw the sheet must already be selected on dc, or the origin comes out
    // in other units than the sheet.
    dc.DPtoLP(&view);
    dc.DPtoLP(&margin);
    return PageOrigin(view, margin, pageSize);
}

CRect MarginRect(const CRect& paper, const CRect& margins) {
    return CRect(paper.left + margins.left, paper.top + margins.top, paper.right - margins.right,
                 paper.bottom - margins.bottom);
}

CPoint PrintableOffsets(const DeviceMetrics& printer, CSize pageSize) {
    // 4800 pixels at 600 per inch are 2032 tenths of a millimetre; on a sheet of 2159 that leaves
    // 63 on each side.
    const int printableX = printer.logPixelsX > 0 ? printer.horzRes * 254 / printer.logPixelsX : 0;
    const int printableY = printer.logPixelsY > 0 ? printer.vertRes * 254 / printer.logPixelsY : 0;
    return CPoint((pageSize.cx - printableX) / 2, (pageSize.cy - printableY) / 2);
}

BOOL ClampMarginsToPrinter(CRect& margins, const DeviceMetrics* printer, CSize pageSize) {
    if (printer == nullptr) {
        return FALSE;
    }
    const CPoint offsets = PrintableOffsets(*printer, pageSize);
    bool changed = false;
    // Margins are only ever raised, so those already wider than the border keep the user's value.
    auto raise = [&changed](LONG& margin, LONG least) {
        if (margin < least) {
            margin = least;
            changed = true;
        }
    };
    raise(margins.left, offsets.x);
    raise(margins.right, offsets.x);
    raise(margins.top, offsets.y);
    raise(margins.bottom, offsets.y);
    return changed ? TRUE : FALSE;
}

CSize RequestedPaperSize(const ReportPaper& paper, const ViewPrinterDefaults& defaults) {
    const CSize size = paper.paperSize;
    // The || binds tighter than the ?:, and both sides must be 0 for the size to count as absent.
    return paper.useDefaultPaper || (size.cx == 0 && size.cy == 0) ? defaults.defaultPaper : size;
}

CSize NominalPageSize(const ReportPaper& paper, const ViewPrinterDefaults& defaults) {
    const CSize size = RequestedPaperSize(paper, defaults);
    return paper.portrait ? size : CSize(size.cy, size.cx);
}

CSize ReportPageSize(const DeviceMetrics* printer, const ReportPaper& paper, const ViewPrinterDefaults& defaults) {
    // A printer that measures no sheet gives none: the nominal paper stands.
    if (printer == nullptr || !defaults.hasDefaultPrinter || printer->logPixelsX <= 0 || printer->logPixelsY <= 0 ||
        printer->physicalWidth <= 0 || printer->physicalHeight <= 0) {
        return NominalPageSize(paper, defaults);
    }
    // No swap for landscape here: the printer's own width and height are taken as they stand,
    // whatever the paper settings say.
    return CSize(printer->physicalWidth * 254 / printer->logPixelsX,
                 printer->physicalHeight * 254 / printer->logPixelsY);
}

CSize PageLayoutScrollTotal(const DeviceMetrics& screen, CSize pageSize, int percent) {
    int cx = pageSize.cx;
    int cy = pageSize.cy;
    // The display correction precedes the zoom, and the margins are added after both, so they keep
    // their 20 pixels at any percentage.
    AdjustForScreenResolution(screen, cx, cy);
    cx = MulDiv(cx, percent, 100);
    cy = MulDiv(cy, percent, 100);
    // 20 pixels in MM_LOMETRIC units of the display.
    const int marginX = screen.horzRes > 0 ? MulDiv(kPageMarginPixels, screen.horzSize * 10, screen.horzRes) : 0;
    const int marginY = screen.vertRes > 0 ? MulDiv(kPageMarginPixels, screen.vertSize * 10, screen.vertRes) : 0;
    // On a display of 1920 pixels over 508 mm the margin is 53, so a page 2100 wide at 50 percent
    // totals 1050 + 106 = 1156.
    return CSize(cx + 2 * marginX, cy + 2 * marginY);
}
