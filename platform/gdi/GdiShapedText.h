#pragma once
// Pango layouts kept already shaped, by everything that decides their lines:
// the font, the wrap width, the paragraph mode, the tab stops and the text.
// A report draws the same few texts (names, titles, amounts, dates) on every
// page; shaping is most of the cost of a line of text, so a text met again
// reuses the layout made the first time instead of shaping it anew.
//
// The layouts share one Pango context (its font options and matrix), so
// a layout from the cache draws on the DC's cairo context as one shaped on
// the spot would. The cache holds at most a fixed number of layouts, in two
// halves: new texts fill the young half, and when it is full the old half
// goes and the young one becomes the old. A text met again in the old half
// is young again. A long run of different texts (a key per row) then costs
// one layout each, never a growing amount of memory, and the texts that
// recur among them (dates, names, amounts) stay shaped.
//
// A cache that shapes lines directly keeps a one-line text that needs no
// layout as a ShapedLine (GdiShapedLine.h) instead: the same glyphs for
// less work.
#include "GdiShapedLine.h"

#include <pango/pango.h>

#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class ShapedTextCache {
public:
    // What shapes a layout besides its text.
    struct Shape {
        const PangoFontDescription* font;  // with its absolute size
        const std::string* fontKey;        // names the font and its size, one key per description
        int wrapWidth;                     // Pango units, -1 for no wrapping (one line per paragraph)
        bool singleParagraph;              // line ends shown as glyphs, not breaking the lines
        int tabWidth;                      // a stop every this many pixels, -1 for Pango's own
    };

    // Texts that are not wrapped may take a context of their own
    // (pLineContext): a document's glyphs unrounded, where a wrapped text
    // keeps the glyphs its lines were broken with.
    explicit ShapedTextCache(PangoContext* pContext, std::size_t nCapacity = 1024,
                             PangoContext* pLineContext = nullptr, bool bDirectLines = false);
    ~ShapedTextCache();
    ShapedTextCache(const ShapedTextCache&) = delete;
    ShapedTextCache& operator=(const ShapedTextCache&) = delete;

    // A text in its shape: its line shaped without a layout where the cache
    // shapes lines directly and the text needs no layout, else its layout.
    struct Shaped {
        PangoLayout* layout = nullptr;
        const ShapedLine* line = nullptr;
    };
    // The text in that shape: made before, or made now. It stays valid
    // until the next call (which may empty the cache).
    Shaped Find(const Shape& shape, const std::string& text) { return Lookup(shape, text, false); }
    // The layout of the text in that shape, even where the cache would
    // shape its line directly.
    PangoLayout* Layout(const Shape& shape, const std::string& text) { return Lookup(shape, text, true).layout; }

    // Sets a layout up for the shape and text; the DC's layout of its own
    // (a text with a marked mnemonic) is set up the same way.
    static void Configure(PangoLayout* pLayout, const Shape& shape, const std::string& text);

    void Clear();
    std::size_t Size() const { return m_layouts.size() + m_old.size(); }

private:
    struct Entry {
        PangoLayout* layout = nullptr;  // one reference held
        std::unique_ptr<ShapedLine> line;
        Shaped Get() const { return Shaped{layout, line.get()}; }
    };
    using Layouts = std::unordered_map<std::string, Entry>;
    // The old half goes, the young becomes the old; the layouts of the old
    // are kept for the texts to come: making and freeing a layout costs
    // about as much as laying a short text out.
    void Age();
    Shaped Lookup(const Shape& shape, const std::string& text, bool bLayout);
    // The text of m_key: made before, or made now for the shape and text.
    Shaped FindKey(const Shape& shape, const std::string& text, bool bLayout);
    // Keeps the entry's layout for a text to come; frees its line.
    void Spare(Entry& entry);

    PangoContext* m_pContext;      // one reference held
    PangoContext* m_pLineContext;  // of texts not wrapped; one reference held
    bool m_bDirectLines;
    std::size_t m_nHalf;       // the most texts of each half
    Layouts m_layouts;         // the young half
    Layouts m_old;
    // Layouts of an emptied cache, one reference each, by their context.
    std::vector<PangoLayout*> m_spare;
    std::vector<PangoLayout*> m_spareLines;
    AsciiItems m_asciiItems;  // of the lines shaped directly
    std::string m_key;  // reused by every lookup
    std::string m_lastKey;  // of the text answered last
    Shaped m_last;          // empty once the cache may have reused it
};
