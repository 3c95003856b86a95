// What the services of text frames (TextFrameServices) need of the drawing
// layer: the device capabilities a font sizes itself by, and a font of a
// font cache with its ascent and line height as a DC measures them. The
// font handle a text frame keeps is the cache's CFont, which text instances
// select.
#pragma once

#include "layout/model/TextFrameServices.h"
#include "layout/props/FontDeviceCaps.h"

#include <memory>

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

// The program's services of text frames: the preferences' defaults (as the
// layout model answers them) and the fonts of one font cache for the whole
// run, measured on the DC a frame is formatted on. The cache outlives every
// frame that keeps one of its fonts.
class DrawingTextFrameServices : public TextFrameServices {
public:
    DrawingTextFrameServices();
    ~DrawingTextFrameServices() override;

    const IFontDeviceCaps* GetFontDeviceCaps(CDC* pDC) override;
    TextFontMetrics FindOrAddFont(CDC* pDC, const LOGFONT& logFont) override;

private:
    std::unique_ptr<GdiFontCache> m_pFonts;
    DcFontDeviceCaps m_caps;
};

// Installs the program's text-frame services (start-up); services of this
// kind installed already stay.
void InstallTextFrameServices();
