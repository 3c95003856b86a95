#include "GdiFontCache.h"

#include <cstring>

const CFont& GdiFontCache::Find(const LOGFONT& logFont) {
    // The key is the LOGFONT's bytes with whatever follows the face's
    // terminator cleared, so that stale bytes of a face buffer do not make
    // a second font.
    LOGFONT normal = logFont;
    const size_t faceLength = strnlen(normal.lfFaceName, LF_FACESIZE);
    std::memset(normal.lfFaceName + faceLength, 0, LF_FACESIZE - faceLength);
    std::string key(reinterpret_cast<const char*>(&normal), sizeof(normal));
    auto it = m_fonts.find(key);
    if (it == m_fonts.end()) {
        it = m_fonts.emplace(std::move(key), std::make_unique<CFont>(normal)).first;
    }
    return *it->second;
}
