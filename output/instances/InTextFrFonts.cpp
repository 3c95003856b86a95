/*
 * Supplies text frames with fonts from one shared cache and measures them on a DC. FindOrAddFont
 * looks the font up and selects it briefly to read its ascent and height. InstallTextFrameServices
 * registers a single instance for the process.
 */
#include "output/instances/InTextFrFonts.h"

#include "GdiDC.h"
#include "GdiFontCache.h"
#include "GdiObjects.h"

int DcFontDeviceCaps::GetMapMode() const {
    if (m_pDC == nullptr) return 0;
    switch (m_pDC->GetMapMode()) {
    case MM_TEXT: return mapText;
    // Other mapping modes answer 0, the same as having no DC.
    case MM_ANISOTROPIC: return mapAnisotropic;
    default: return 0;
    }
}

int DcFontDeviceCaps::GetLogPixelsY() const { return m_pDC != nullptr ? m_pDC->GetDeviceCaps(LOGPIXELSY) : 0; }
int DcFontDeviceCaps::GetVertRes() const { return m_pDC != nullptr ? m_pDC->GetDeviceCaps(VERTRES) : 0; }
int DcFontDeviceCaps::GetVertSize() const { return m_pDC != nullptr ? m_pDC->GetDeviceCaps(VERTSIZE) : 0; }

TextFontMetrics FindTextFont(GdiFontCache& cache, CDC* pDC, const LOGFONT& logFont) {
    const CFont& font = cache.Find(logFont);
    TextFontMetrics metrics;
    // The handle is the address of the cache's own CFont, so it is valid only as long as the cache
    // keeps that font.
    metrics.hFont = const_cast<CFont*>(&font);
    if (pDC == nullptr) return metrics;
    const CFont* pOld = pDC->SelectObject(&font);
    TEXTMETRIC tm{};
    pDC->GetTextMetrics(&tm);
    pDC->SelectObject(pOld);
    metrics.nAscent = tm.tmAscent;
    metrics.nHeight = tm.tmHeight;
    return metrics;
}

DrawingTextFrameServices::DrawingTextFrameServices() : m_pFonts(std::make_unique<GdiFontCache>()) {}
DrawingTextFrameServices::~DrawingTextFrameServices() = default;

const IFontDeviceCaps* DrawingTextFrameServices::GetFontDeviceCaps(CDC* pDC) {
    // The result points at this one member, so the next call overwrites what an earlier caller
    // still holds.
    m_caps = DcFontDeviceCaps(pDC);
    return &m_caps;
}

TextFontMetrics DrawingTextFrameServices::FindOrAddFont(CDC* pDC, const LOGFONT& logFont) {
    return FindTextFont(*m_pFonts, pDC, logFont);
}

void InstallTextFrameServices() {
    // Installing again keeps the services there (the application's own,
    // which draw as these do): text frames keep their fonts.
    if (dynamic_cast<DrawingTextFrameServices*>(GetTextFrameServices()) != nullptr) return;
    // Lives to the end of the process: text frames keep its fonts.
    static DrawingTextFrameServices services;
    SetTextFrameServices(&services);
}
