// Fonts made once per LOGFONT: two LOGFONTs that agree in every byte (the
// face compared up to its terminator) share one font. The owner (the
// application, a test, a publisher) keeps the cache as long as any DC has one
// of its fonts selected. User-interface thread only.
#pragma once

#include "GdiObjects.h"

#include <map>
#include <memory>
#include <string>

class GdiFontCache {
public:
    // The font of the LOGFONT, made on first use; owned by the cache.
    const CFont& Find(const LOGFONT& logFont);
    size_t GetCount() const { return m_fonts.size(); }

private:
    std::map<std::string, std::unique_ptr<CFont>> m_fonts;
};
