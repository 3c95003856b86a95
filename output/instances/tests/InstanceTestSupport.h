// What the instance tests share: image DCs in the 0.1 mm mapping, a printer
// DC that draws on an image (for the printer's pattern set and colours),
// and rectangles with a border and a pattern to make instances of.
#pragma once

#include "platform/gdi/tests/GdiTestSupport.h"

#include "layout/model/AtRect.h"
#include "layout/props/AtBorder.h"
#include "layout/props/AtPattrn.h"

#include <cairo.h>

#include <memory>

namespace insttest {

// The fonts are pinned once, before any test runs and before Pango starts
// its fontconfig thread (setting the environment later would race it).
inline const bool g_bFontsPinned = (gditest::PinFonts(), true);

// Tests that draw: the fonts pinned before the program started.
using DrawingTest = ::testing::Test;

// A white image of the size in pixels (96 dpi) in the 0.1 mm mapping at the
// zoom.
inline std::unique_ptr<CDC> TenthMmImage(int nWidth, int nHeight, int nZoom = 100) {
    std::unique_ptr<CDC> pDC = CDC::CreateImage(nWidth, nHeight);
    SetTenthMillimetreMapping(*pDC, nZoom);
    return pDC;
}

// An image that a DC of the raster-printer technology draws on.
class PrinterImage {
public:
    PrinterImage(int nWidth, int nHeight) {
        m_surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, nWidth, nHeight);
        m_cr = cairo_create(m_surface);
        cairo_set_source_rgb(m_cr, 1, 1, 1);
        cairo_paint(m_cr);
        m_dc = CDC::Attach(m_cr, nWidth, nHeight, 96, DT_RASPRINTER);
    }
    ~PrinterImage() {
        m_dc.reset();
        cairo_destroy(m_cr);
        cairo_surface_destroy(m_surface);
    }
    PrinterImage(const PrinterImage&) = delete;
    PrinterImage& operator=(const PrinterImage&) = delete;
    CDC& DC() { return *m_dc; }

private:
    cairo_surface_t* m_surface = nullptr;
    cairo_t* m_cr = nullptr;
    std::unique_ptr<CDC> m_dc;
};

// A rectangle of the size with every side of the line style and a pattern.
inline std::unique_ptr<AtRect> Rect(int cx, int cy, int nLineStyle, COLORREF lineColour, int nPatternStyle = 0,
                                    COLORREF foreground = 0, COLORREF background = 0xFFFFFF) {
    auto pRect = std::make_unique<AtRect>();
    pRect->SetSize(SIZE{cx, cy});
    AtBorder border;
    border.SetAll(nLineStyle, lineColour);
    pRect->SetBorder(border);
    AtPattrn pattern;
    pattern.Set(nPatternStyle, foreground, background);
    pRect->SetPattern(pattern);
    return pRect;
}

}  // namespace insttest
