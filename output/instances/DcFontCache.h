// The fonts selected into device contexts while instances draw: a font is
// selected only when its logical font differs from the one the DC has
// current, so that the many text cells of a page that share a font select
// it once. Push and Pop bracket a kind's drawing that changes the DC's
// state (SaveDC and RestoreDC with it); Release hands the DC back with the
// object its first selection replaced.
//
// The owner (the page drawing) keeps one cache for its drawing and releases
// every DC it drew on before the DC goes away. User-interface thread only.
#pragma once

#include <map>
#include <vector>

class CDC;
class CFont;

class DcFontCache {
public:
    DcFontCache() = default;
    ~DcFontCache() = default;
    DcFontCache(const DcFontCache&) = delete;
    DcFontCache& operator=(const DcFontCache&) = delete;

    // Makes the font current on the DC, selecting it only when no font with
    // the same logical font is current there.
    void Select(CDC& dc, const CFont& font);
    // Saves the current font and the DC's state.
    void Push(CDC& dc);
    // Goes back to the font and state of the matching Push.
    void Pop(CDC& dc);
    // Reselects the object the first selection replaced and forgets the DC.
    void Release(CDC& dc);

    // The font current on the DC through the cache (null when none), and how
    // many selections the cache has made on the DC so far.
    const CFont* GetCurrent(const CDC& dc) const;
    int GetSelectionCount(const CDC& dc) const;

private:
    struct Entry {
        const CFont* current = nullptr;
        const CFont* replaced = nullptr;  // what the first selection replaced
        bool hasReplaced = false;
        std::vector<const CFont*> saved;
        int selections = 0;
    };
    std::map<const CDC*, Entry> m_entries;
};

// Whether two fonts have the same logical font (the face up to its
// terminator).
bool IsSameLogicalFont(const CFont& a, const CFont& b);
