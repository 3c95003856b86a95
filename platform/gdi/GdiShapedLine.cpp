#include "GdiShapedLine.h"

#include <glib.h>
#include <pango/pangocairo.h>

#include <algorithm>

namespace {

// Characters a layout treats as more than glyphs: controls (tabs, line and
// paragraph ends among them), the next-line mark, the soft hyphen that a
// break turns into a hyphen, and the line and paragraph separators.
bool NeedsLayout(gunichar c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0xAD || c == 0x2028 || c == 0x2029;
}

bool HasOnlyPlainCharacters(const std::string& text) {
    for (const char* p = text.c_str(); *p != '\0'; p = g_utf8_next_char(p)) {
        // ASCII letters, digits and punctuation are most of a report's texts.
        const auto byte = static_cast<unsigned char>(*p);
        if (byte >= 0x20 && byte < 0x7F) continue;
        if (NeedsLayout(g_utf8_get_char(p))) return false;
    }
    return true;
}

// Whether the run is one that a layout line would hold as it stands and the
// page's glyph runs can take: left to right, on the baseline, no attribute
// of its own, every glyph in its font.
bool IsPlainRun(const PangoItem& item, const PangoGlyphString& glyphs) {
    const PangoAnalysis& analysis = item.analysis;
    if ((analysis.level & 1) != 0 || (analysis.flags & PANGO_ANALYSIS_FLAG_CENTERED_BASELINE) != 0 ||
        analysis.extra_attrs != nullptr || analysis.font == nullptr || !PANGO_IS_CAIRO_FONT(analysis.font))
        return false;
    if (glyphs.num_glyphs == 0 || glyphs.log_clusters[0] != 0) return false;
    for (int i = 0; i < glyphs.num_glyphs; ++i) {
        if ((glyphs.glyphs[i].glyph & PANGO_GLYPH_UNKNOWN_FLAG) != 0 || glyphs.glyphs[i].geometry.y_offset != 0)
            return false;
        if (i > 0 && glyphs.log_clusters[i] < glyphs.log_clusters[i - 1]) return false;
    }
    return true;
}

}  // namespace

ShapedLine::~ShapedLine() {
    for (PangoGlyphItem& run : m_runs) {
        pango_item_free(run.item);
        pango_glyph_string_free(run.glyphs);
    }
}

std::unique_ptr<ShapedLine> ShapedLine::Make(PangoContext* pContext, const PangoFontDescription* pFont,
                                             const std::string& text, int nWrapWidth) {
    // A text with a right-to-left character (a run at an odd level below)
    // is left to a layout, which decides its paragraph's direction.
    if (!HasOnlyPlainCharacters(text)) return nullptr;
    std::unique_ptr<ShapedLine> pLine(new ShapedLine);
    pLine->m_text = text;
    pLine->m_bRounded = pango_context_get_round_glyph_positions(pContext);
    if (text.empty()) return pLine;

    // The font as a layout gives it to the itemizer: over the context's own
    // description, for the whole text.
    PangoAttrList* pAttributes = pango_attr_list_new();
    pango_attr_list_insert(pAttributes, pango_attr_font_desc_new(pFont));
    const char* pText = pLine->m_text.c_str();
    const int length = static_cast<int>(pLine->m_text.size());
    GList* pItems = pango_itemize(pContext, pText, 0, length, pAttributes, nullptr);
    pango_attr_list_unref(pAttributes);

    const auto flags = pLine->m_bRounded ? PANGO_SHAPE_ROUND_POSITIONS : PANGO_SHAPE_NONE;
    bool bPlain = true;
    int width = 0;
    for (GList* pItem = pItems; pItem != nullptr; pItem = pItem->next) {
        auto* item = static_cast<PangoItem*>(pItem->data);
        if (!bPlain) {
            pango_item_free(item);
            continue;
        }
        PangoGlyphString* glyphs = pango_glyph_string_new();
        pango_shape_with_flags(pText + item->offset, item->length, pText, length, &item->analysis, glyphs, flags);
        pLine->m_runs.push_back(PangoGlyphItem{item, glyphs, 0, 0, 0});
        bPlain = IsPlainRun(*item, *glyphs);
        if (bPlain) {
            cairo_scaled_font_t* pScaled = pango_cairo_font_get_scaled_font(PANGO_CAIRO_FONT(item->analysis.font));
            bPlain = pScaled != nullptr && cairo_scaled_font_status(pScaled) == CAIRO_STATUS_SUCCESS;
            pLine->m_fonts.push_back(pScaled);
        }
        for (int i = 0; i < glyphs->num_glyphs; ++i) {
            width += glyphs->glyphs[i].geometry.width;
            pLine->m_roundedWidth += PANGO_UNITS_ROUND(glyphs->glyphs[i].geometry.width);
        }
    }
    g_list_free(pItems);
    // A wrapped text that fits its width is one line, as its layout makes
    // it; one that does not is broken by the layout. A text of several
    // fonts is left to the layout there, which weighs a break between them.
    if (!bPlain || (nWrapWidth >= 0 && (width > nWrapWidth || pLine->m_runs.size() > 1))) return nullptr;

    // The ink as a layout line adds up its runs' (those that have ink), each
    // from where the runs before it end.
    PangoRectangle ink{0, 0, 0, 0};
    int x = 0;
    for (const PangoGlyphItem& run : pLine->m_runs) {
        PangoRectangle runInk, runLogical;
        pango_glyph_string_extents(run.glyphs, run.item->analysis.font, &runInk, &runLogical);
        if (runInk.width != 0 && runInk.height != 0) {
            runInk.x += x;
            if (ink.width == 0 || ink.height == 0) {
                ink = runInk;
            } else {
                const int left = std::min(ink.x, runInk.x), top = std::min(ink.y, runInk.y);
                const int right = std::max(ink.x + ink.width, runInk.x + runInk.width);
                const int bottom = std::max(ink.y + ink.height, runInk.y + runInk.height);
                ink = PangoRectangle{left, top, right - left, bottom - top};
            }
        }
        x += runLogical.width;
    }
    pango_extents_to_pixels(&ink, nullptr);
    pLine->m_ink = ink;
    return pLine;
}
