#include "AppTextFrameServices.h"

#include "GdiFontCache.h"
#include "layout/props/DefaultObjectFormats.h"

AppTextFrameServices::AppTextFrameServices() : m_pFonts(std::make_unique<GdiFontCache>()) {}
AppTextFrameServices::~AppTextFrameServices() = default;

const AtFont& AppTextFrameServices::GetDefaultReportFont() { return PrefGetDefaultFont(); }
const AtBorder& AppTextFrameServices::GetDefaultTextBorder() { return PrefGetDefaultBorder(DefaultBorderKind::TextFrame); }
const AtPattrn& AppTextFrameServices::GetDefaultTextPattern() {
    return PrefGetDefaultPattern(DefaultPatternKind::TextFrame);
}
const AtBorder& AppTextFrameServices::GetDefaultTitleBorder() {
    return PrefGetDefaultBorder(DefaultBorderKind::TitleFrame);
}
const AtPattrn& AppTextFrameServices::GetDefaultTitlePattern() {
    return PrefGetDefaultPattern(DefaultPatternKind::TitleFrame);
}

const IFontDeviceCaps* AppTextFrameServices::GetFontDeviceCaps(CDC* pDC) {
    m_caps = DcFontDeviceCaps(pDC);
    return &m_caps;
}

TextFontMetrics AppTextFrameServices::FindOrAddFont(CDC* pDC, const LOGFONT& logFont) {
    return FindTextFont(*m_pFonts, pDC, logFont);
}
