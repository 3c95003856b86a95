/*
 * Keeps one entry per DC, keyed by the DC's address, so that selecting an equal font again costs
 * no second SelectObject. Select fills the entry, Push and Pop move its current font in step with
 * the DC's own saved states, and Release ends it. Fonts are held as bare pointers, so a font must
 * outlive its use here.
 */
#include "output/instances/DcFontCache.h"

#include "GdiDC.h"
#include "GdiObjects.h"

#include <cstring>

bool IsSameLogicalFont(const CFont& a, const CFont& b) {
    const LOGFONT& x = a.GetLogFont();
    const LOGFONT& y = b.GetLogFont();
    return x.lfHeight == y.lfHeight && x.lfWidth == y.lfWidth && x.lfEscapement == y.lfEscapement &&
           x.lfOrientation == y.lfOrientation && x.lfWeight == y.lfWeight && x.lfItalic == y.lfItalic &&
           x.lfUnderline == y.lfUnderline && x.lfStrikeOut == y.lfStrikeOut && x.lfCharSet == y.lfCharSet &&
           x.lfOutPrecision == y.lfOutPrecision && x.lfClipPrecision == y.lfClipPrecision &&
           x.lfQuality == y.lfQuality && x.lfPitchAndFamily == y.lfPitchAndFamily &&
           std::strncmp(x.lfFaceName, y.lfFaceName, LF_FACESIZE) == 0;
}

void DcFontCache::Select(CDC& dc, const CFont& font) {
    Entry& entry = m_entries[&dc];
    if (entry.current != nullptr) {
        // The address test spares the field comparison; an equal font at another address leaves
        // entry.current on the earlier object.
        if (entry.current == &font || IsSameLogicalFont(*entry.current, font)) return;
        dc.SelectObject(&font);
    } else {
        const CFont* pReplaced = dc.SelectObject(&font);
        // After a Pop to a state saved before the first selection, current is null again; the flag
        // then keeps the object that was replaced first.
        if (!entry.hasReplaced) {
            entry.replaced = pReplaced;
            entry.hasReplaced = true;
        }
    }
    ++entry.selections;
    entry.current = &font;
}

void DcFontCache::Push(CDC& dc) {
    Entry& entry = m_entries[&dc];
    entry.saved.push_back(entry.current);
    dc.SaveDC();
}

void DcFontCache::Pop(CDC& dc) {
    Entry& entry = m_entries[&dc];
    if (!entry.saved.empty()) {
        entry.current = entry.saved.back();
        entry.saved.pop_back();
    }
    // The state saved by Push has the font that was current then.
    dc.RestoreDC(-1);
}

void DcFontCache::Release(CDC& dc) {
    auto it = m_entries.find(&dc);
    if (it == m_entries.end()) return;
    if (it->second.hasReplaced) dc.SelectObject(it->second.replaced);
    m_entries.erase(it);
}

const CFont* DcFontCache::GetCurrent(const CDC& dc) const {
    auto it = m_entries.find(&dc);
    return it != m_entries.end() ? it->second.current : nullptr;
}

int DcFontCache::GetSelectionCount(const CDC& dc) const {
    auto it = m_entries.find(&dc);
    return it != m_entries.end() ? it->second.selections : 0;
}
