#pragma once
// One line of text shaped straight by Pango's itemizer and shaper, without
// a PangoLayout.
//
// A layout also finds every break opportunity of its text, breaks it into
// lines and keeps each line and its runs in structures of its own; for the
// short one-line texts of a report's cells (a date, an amount, a name) that
// costs more than the shaping itself. Only a text whose layout would be
// this very line, glyph for glyph, is shaped this way: one paragraph of
// characters that break no line, left to right, in glyphs its fonts have,
// and, where it is wrapped, no wider than its width. Any other text is a
// layout's to shape (Make answers null). What a PDF page's glyph runs ask
// of a line is checked once here, not at every drawing of it.
#include <cairo.h>
#include <pango/pango.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

// What Pango's itemizer makes of a text of printable ASCII characters in a
// font on a context, found once: where the whole printable range is one
// item (one font has every character), any such text is one item of the
// same analysis, told apart only by whether it has a letter (the Latin
// script) or not (the common script of digits, signs and blanks). The
// report's texts are mostly such, and itemizing looks up a font for every
// character.
class AsciiItems {
public:
    AsciiItems() = default;
    ~AsciiItems();
    AsciiItems(const AsciiItems&) = delete;
    AsciiItems& operator=(const AsciiItems&) = delete;

    // The one item of the text (printable ASCII only) in the font (named by
    // fontKey) on the context, or null where the itemizer is to run.
    PangoItem* ItemOf(PangoContext* pContext, const PangoFontDescription* pFont, const std::string& fontKey,
                      const std::string& text);

private:
    struct Found {
        PangoItem* withLetters = nullptr;  // null where the range is no one item
        PangoItem* withoutLetters = nullptr;
    };
    std::vector<std::pair<std::pair<PangoContext*, std::string>, Found>> m_found;  // few: one per font and context
};

class ShapedLine {
public:
    // The text's line in the font (with its absolute size) on the context,
    // wrapped at a width in Pango units (-1 for none); null where only a
    // layout gives the text its lines and glyphs. With pItems (and the
    // font's key), a text of printable ASCII takes its item from there.
    static std::unique_ptr<ShapedLine> Make(PangoContext* pContext, const PangoFontDescription* pFont,
                                            const std::string& text, int nWrapWidth, AsciiItems* pItems = nullptr,
                                            const std::string* pFontKey = nullptr);
    ~ShapedLine();
    ShapedLine(const ShapedLine&) = delete;
    ShapedLine& operator=(const ShapedLine&) = delete;

    const std::string& Text() const { return m_text; }
    // The runs in their visual order, which is the text's; each item's
    // offset indexes Text().
    const std::vector<PangoGlyphItem>& Runs() const { return m_runs; }
    // Each run's font as cairo draws it (the run's font holds it).
    const std::vector<cairo_scaled_font_t*>& Fonts() const { return m_fonts; }
    // Whether the context placed every glyph at a whole pixel.
    bool IsRounded() const { return m_bRounded; }
    // Pango units: the advances, each rounded to a whole pixel, as a line
    // of rounded glyphs measures.
    int RoundedWidth() const { return m_roundedWidth; }
    // The glyphs' ink in whole pixels from the line's start on its
    // baseline, as a layout line gives its pixel extents.
    const PangoRectangle& InkPixels() const { return m_ink; }

private:
    ShapedLine() = default;

    std::string m_text;
    std::vector<PangoGlyphItem> m_runs;  // items and glyph strings owned
    std::vector<cairo_scaled_font_t*> m_fonts;
    bool m_bRounded = false;
    int m_roundedWidth = 0;
    PangoRectangle m_ink{0, 0, 0, 0};
};
