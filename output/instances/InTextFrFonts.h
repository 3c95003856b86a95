// What the services of text frames (TextFrameServices) need of the drawing
// layer: the device capabilities a font sizes itself by, and a font of a
// font cache with its ascent and line height as a DC measures them. The
// font handle a text frame keeps is the cache's CFont, which text instances
// select.
#pragma once

#include "layout/model/TextFrameServices.h"
#include "layout/props/FontDeviceCaps.h"

class CDC;
class GdiFontCache;

// A drawing-layer DC as a font sees it (its mapping mode and resolution).
class DcFontDeviceCaps : public IFontDeviceCaps {
public:
    explicit DcFontDeviceCaps(const CDC* pDC = nullptr) : m_pDC(pDC) {}
    DcFontDeviceCaps(const DcFontDeviceCaps&) = default;
    DcFontDeviceCaps& operator=(const DcFontDeviceCaps&) = default;
    ~DcFontDeviceCaps() override = default;

    int GetMapMode() const override;
    int GetLogPixelsY() const override;
    int GetVertRes() const override;
    int GetVertSize() const override;

private:
    const CDC* m_pDC;
};

// The cache's font for the LOGFONT, with the ascent and height the DC
// measures for it (0 without a DC).
TextFontMetrics FindTextFont(GdiFontCache& cache, CDC* pDC, const LOGFONT& logFont);
