// The application's font cache: one font per distinct logical font, handed
// out for as long as the cache lives. The application owns one (made at
// start-up, freed at shut-down) and passes it to whoever draws; the fonts
// it hands out are never deleted by their users.
#pragma once

#include <memory>
#include <vector>

#include "GdiObjects.h"
#include "LogFont.h"

// Whether two logical fonts make the same font: height, weight, italic,
// underline, strike-out, character set, the precisions, quality, pitch and
// family and the face name; width, escapement and orientation do not count.
bool ZelLogFontsMatch(const LOGFONT& a, const LOGFONT& b);

class ZelFontCache {
public:
    ZelFontCache() = default;
    ZelFontCache(const ZelFontCache&) = delete;
    ZelFontCache& operator=(const ZelFontCache&) = delete;

    // The font of the first matching entry; a new entry when none matches.
    CFont& GetCachedFont(const LOGFONT& logFont);
    size_t GetCount() const { return m_entries.size(); }

private:
    std::vector<std::unique_ptr<CFont>> m_entries;
};

inline CFont& GetCachedFont(ZelFontCache& cache, const LOGFONT& logFont) { return cache.GetCachedFont(logFont); }
