#include "controls/model/FontCache.h"

#include <cstring>

bool ZelLogFontsMatch(const LOGFONT& a, const LOGFONT& b) {
    // The face names are compared within their field: a stored name that
    // fills it has no terminator.
    return a.lfHeight == b.lfHeight && a.lfWeight == b.lfWeight && a.lfItalic == b.lfItalic &&
           a.lfUnderline == b.lfUnderline && a.lfStrikeOut == b.lfStrikeOut && a.lfCharSet == b.lfCharSet &&
           a.lfOutPrecision == b.lfOutPrecision && a.lfClipPrecision == b.lfClipPrecision &&
           a.lfQuality == b.lfQuality && a.lfPitchAndFamily == b.lfPitchAndFamily &&
           std::strncmp(a.lfFaceName, b.lfFaceName, LF_FACESIZE) == 0;
}

CFont& ZelFontCache::GetCachedFont(const LOGFONT& logFont) {
    for (const auto& pFont : m_entries)
        if (ZelLogFontsMatch(pFont->GetLogFont(), logFont)) return *pFont;
    m_entries.push_back(std::make_unique<CFont>(logFont));
    return *m_entries.back();
}
