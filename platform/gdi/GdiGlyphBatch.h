#pragma once
// The glyphs of a PDF page's text lines collected into one run per font and
// colour before cairo sees them.
//
// cairo keeps every drawing call of a PDF page as a command, walks the
// commands twice when the page ends (once to decide what the PDF can show
// natively, once to write it) and compares each command's bounds with all
// the page's others. A report page draws hundreds of short texts in one font
// and colour, each its own call: the same glyphs handed over as one run cost
// cairo a fraction of that and write the same text at the same positions.
//
// The batch holds a line's glyphs exactly where Pango's renderer would put
// them, with the text and the clusters that map them to it (so that the
// document's text reads as before); a line of unrounded glyphs (a PDF's)
// is kept within a pixel of where rounded glyphs would sit. A line that only Pango's renderer draws
// as it should (right-to-left runs, attributes, glyphs missing from their
// font, shaped objects) is refused and drawn by Pango after the batch is
// flushed. The owner flushes before anything else reaches the cairo context
// (fills, lines, pictures, clip and state changes, the page's end), so that
// the drawing order stays the one of the calls.
#include <cairo.h>
#include <pango/pango.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class ShapedLine;

class GlyphBatch {
public:
    GlyphBatch() = default;
    ~GlyphBatch();
    GlyphBatch(const GlyphBatch&) = delete;
    GlyphBatch& operator=(const GlyphBatch&) = delete;

    // Adds the line with its baseline's left end at the context's current
    // point, in the colour (0x00RRGGBB as COLORREF keeps it: red in the low
    // byte). A line in another font or colour than the run so far flushes
    // the run first. False when the line is one only Pango draws; nothing
    // was added then.
    bool Add(cairo_t* cr, PangoLayoutLine* pLine, uint32_t color);
    // The same for a line shaped without a layout (GdiShapedLine.h), which
    // is made only of runs the batch takes.
    bool Add(cairo_t* cr, const ShapedLine& line, uint32_t color);
    // Draws the run collected so far on the context and empties it.
    void Flush(cairo_t* cr);
    bool IsEmpty() const { return m_glyphs.empty() && m_text.empty(); }

private:
    // Whether the batch can place every glyph of the runs as Pango would.
    static bool CanTake(const std::vector<const PangoGlyphItem*>& runs);
    // Adds the runs of a line whose items index the text, in their fonts.
    void AddRuns(cairo_t* cr, const char* pText, bool bRounded, uint32_t color);
    void Start(cairo_scaled_font_t* pFont, uint32_t color);
    // The clusters that tie a run's glyphs to its characters.
    void AddClusters(const PangoGlyphItem& run);

    // The font the page's glyphs are shown in for a font Pango measures
    // with: an object of its own (one reference held), so that a document
    // written on another thread locks another font than the measuring.
    cairo_scaled_font_t* ShowingFont(cairo_scaled_font_t* pMeasuring);
    std::vector<std::pair<cairo_scaled_font_t*, cairo_scaled_font_t*>> m_showing;  // measuring, showing

    cairo_scaled_font_t* m_pFont = nullptr;  // one reference held while the run is open
    uint32_t m_color = 0;
    std::vector<cairo_glyph_t> m_glyphs;
    std::vector<cairo_text_cluster_t> m_clusters;
    std::string m_text;
    std::vector<const PangoGlyphItem*> m_runs;  // of the line being added
    std::vector<cairo_scaled_font_t*> m_runFonts;  // each run's, of the line being added
};
