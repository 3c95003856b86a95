// How the report view maps report coordinates (0.1 mm, 254 units an inch)
// onto screens and printers: the zoom mapping, the correction of displays
// whose logical inch differs from their physical one, the fitted zooms of
// both layouts, where the sheet lies in the window, the paper, margin and
// printable rectangles, and the report's page size.
//
// The arithmetic works on DeviceMetrics, the capability numbers of one
// device, so that any device (a display that lies about its inch, a printer
// with an unprintable border) can be described exactly; the CDC forms read
// the metrics of a real context and apply the result to it.
#pragma once

#include "GdiDC.h"
#include "GdiDefs.h"

struct DeviceMetrics {
    int horzRes = 0;     // pixels
    int vertRes = 0;
    int horzSize = 0;    // millimetres
    int vertSize = 0;
    int logPixelsX = 0;  // pixels per logical inch
    int logPixelsY = 0;
    // The whole sheet in device pixels, unprintable border included. The
    // drawing layer's printers print to the edge, so it is the resolution.
    int physicalWidth = 0;
    int physicalHeight = 0;

    static DeviceMetrics Of(const CDC& dc);
};

// What the application knows of printing without asking a printer.
struct ViewPrinterDefaults {
    bool hasDefaultPrinter = false;
    int pixelsPerCmX = 38;  // of the default device, from the printer defaults at start-up
    int pixelsPerCmY = 38;
    CSize defaultPaper{2159, 2794};  // 0.1 mm
};

// The zoom of a report frame: mode -1 fits the width, -2 the whole page,
// -3 is an explicit percentage, 0 unset.
struct ReportZoom {
    int mode = 0;
    int percent = 100;
    bool operator==(const ReportZoom&) const = default;
};
constexpr int kZoomFitWidth = -1;
constexpr int kZoomFitPage = -2;
constexpr int kZoomPercent = -3;

// The paper settings of a report frame.
struct ReportPaper {
    CSize paperSize;  // 0.1 mm; (0, 0) when the report has none
    bool useDefaultPaper = false;
    bool portrait = true;
};

// Multiplies each extent by logical / physical pixels per inch of the
// device where the two differ by 2 or more; answers whether either changed.
BOOL AdjustForScreenResolution(const DeviceMetrics& dc, int& cx, int& cy);
BOOL AdjustForScreenResolution(const CDC& dc, int& cx, int& cy);

// The viewport extent that maps 100 logical units to one centimetre of the
// device at the percentage (window extent 100 x 100).
CSize ReportViewportExtent(const DeviceMetrics& dc, int percent, const ViewPrinterDefaults& defaults);
// MM_ANISOTROPIC with that mapping.
void SetReportMapping(CDC& dc, int percent, const ViewPrinterDefaults& defaults);

// Screen layout: the fitted zoom from the view rectangle in logical units
// at 100 percent and the report's layout size. A layout without width
// falls back to mode 0 at 100 percent; zooms that are not fitted stay.
ReportZoom FitScreenZoom(ReportZoom zoom, CSize viewLogical, CSize layoutSize);
// Page layout: the fitted zoom from the view rectangle and the page, both
// in device pixels; 20 pixels stay free on each side.
ReportZoom FitPageZoom(ReportZoom zoom, CSize viewDevice, CSize pageDevice);

// Where the sheet's top-left corner lies, in logical units: centred when
// the view is larger than the sheet, else the margin from the corner.
CPoint PageOrigin(CSize viewLogical, CSize marginLogical, CSize pageSize);
// The same with the view rectangle and the 20-pixel margin converted
// through the DC's current mapping.
CPoint PageOrigin(const CDC& dc, const CRect& viewClient, CSize pageSize);
constexpr int kPageMarginPixels = 20;

// margins: left, top, right, bottom (0.1 mm) in the four fields.
CRect MarginRect(const CRect& paper, const CRect& margins);
// The printer's unprintable border, taken as equal on opposite sides.
CPoint PrintableOffsets(const DeviceMetrics& printer, CSize pageSize);
// Raises margins below the printer's offsets to them; answers whether any
// changed. Without a printer nothing changes and the answer is FALSE.
BOOL ClampMarginsToPrinter(CRect& margins, const DeviceMetrics* printer, CSize pageSize);

// The sheet a report asks the printer for, upright: the default paper when
// it uses it or has none (a new report has no size of its own yet).
CSize RequestedPaperSize(const ReportPaper& paper, const ViewPrinterDefaults& defaults);
// The paper a report asks for without a printer: the default paper when it
// uses it or has none, width and height swapped in landscape.
CSize NominalPageSize(const ReportPaper& paper, const ViewPrinterDefaults& defaults);
// The report's page size: the printer's physical sheet when there is a
// printer, else the nominal paper.
CSize ReportPageSize(const DeviceMetrics* printer, const ReportPaper& paper, const ViewPrinterDefaults& defaults);
// The scroll total of page layout: the page corrected for the display and
// zoomed, plus the 20-pixel margin on both sides in each direction, in the
// display's MM_LOMETRIC units.
CSize PageLayoutScrollTotal(const DeviceMetrics& screen, CSize pageSize, int percent);
