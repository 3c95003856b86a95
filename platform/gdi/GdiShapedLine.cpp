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

bool IsPrintableAscii(const std::string& text) {
    for (char c : text)
        if (c < 0x20 || c > 0x7E) return false;
    return true;
}

bool HasAsciiLetter(const std::string& text) {
    for (char c : text)
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
    return false;
}

// The items of a text as a layout has them made: the font over the
// context's own description, for the whole text.
GList* Itemize(PangoContext* pContext, const PangoFontDescription* pFont, const std::string& text) {
    PangoAttrList* pAttributes = pango_attr_list_new();
    pango_attr_list_insert(pAttributes, pango_attr_font_desc_new(pFont));
    GList* pItems = pango_itemize(pContext, text.c_str(), 0, static_cast<int>(text.size()), pAttributes, nullptr);
    pango_attr_list_unref(pAttributes);
    return pItems;
}

void FreeItems(GList* pItems) {
    for (GList* p = pItems; p != nullptr; p = p->next) pango_item_free(static_cast<PangoItem*>(p->data));
    g_list_free(pItems);
}

// The one item the whole text is, or null.
PangoItem* OneItem(PangoContext* pContext, const PangoFontDescription* pFont, const std::string& text) {
    GList* pItems = Itemize(pContext, pFont, text);
    PangoItem* pItem = nullptr;
    if (pItems != nullptr && pItems->next == nullptr) {
        auto* pOnly = static_cast<PangoItem*>(pItems->data);
        if (pOnly->length == static_cast<int>(text.size()) && pOnly->analysis.extra_attrs == nullptr)
            pItem = pango_item_copy(pOnly);
    }
    FreeItems(pItems);
    return pItem;
}

}  // namespace

AsciiItems::~AsciiItems() {
    for (auto& entry : m_found)
        for (PangoItem* pItem : {entry.second.withLetters, entry.second.withoutLetters})
            if (pItem != nullptr) pango_item_free(pItem);
}

PangoItem* AsciiItems::ItemOf(PangoContext* pContext, const PangoFontDescription* pFont, const std::string& fontKey,
                              const std::string& text) {
    Found* pFound = nullptr;
    for (auto& entry : m_found)
        if (entry.first.first == pContext && entry.first.second == fontKey) pFound = &entry.second;
    if (pFound == nullptr) {
        std::string letters, others;
        for (char c = 0x20; c <= 0x7E; ++c) {
            letters.push_back(c);
            if (!HasAsciiLetter(std::string(1, c))) others.push_back(c);
        }
        Found found;
        // Only where both ranges are one item each: then every character
        // of either has the same font, and every text of it one script.
        found.withLetters = OneItem(pContext, pFont, letters);
        found.withoutLetters = found.withLetters != nullptr ? OneItem(pContext, pFont, others) : nullptr;
        if (found.withoutLetters == nullptr && found.withLetters != nullptr) {
            pango_item_free(found.withLetters);
            found.withLetters = nullptr;
        }
        m_found.emplace_back(std::make_pair(pContext, fontKey), found);
        pFound = &m_found.back().second;
    }
    const PangoItem* pTemplate = HasAsciiLetter(text) ? pFound->withLetters : pFound->withoutLetters;
    if (pTemplate == nullptr) return nullptr;
    PangoItem* pItem = pango_item_copy(const_cast<PangoItem*>(pTemplate));
    pItem->offset = 0;
    pItem->length = static_cast<int>(text.size());
    pItem->num_chars = static_cast<int>(text.size());
    return pItem;
}

ShapedLine::~ShapedLine() {
    for (PangoGlyphItem& run : m_runs) {
        pango_item_free(run.item);
        pango_glyph_string_free(run.glyphs);
    }
}

std::unique_ptr<ShapedLine> ShapedLine::Make(PangoContext* pContext, const PangoFontDescription* pFont,
                                             const std::string& text, int nWrapWidth, AsciiItems* pAsciiItems,
                                             const std::string* pFontKey) {
    // A text with a right-to-left character (a run at an odd level below)
    // is left to a layout, which decides its paragraph's direction.
    if (!HasOnlyPlainCharacters(text)) return nullptr;
    std::unique_ptr<ShapedLine> pLine(new ShapedLine);
    pLine->m_text = text;
    pLine->m_bRounded = pango_context_get_round_glyph_positions(pContext);
    if (text.empty()) return pLine;

    const char* pText = pLine->m_text.c_str();
    const int length = static_cast<int>(pLine->m_text.size());
    PangoItem* pAscii = pAsciiItems != nullptr && pFontKey != nullptr && IsPrintableAscii(text)
                            ? pAsciiItems->ItemOf(pContext, pFont, *pFontKey, text)
                            : nullptr;
    GList* pItems = pAscii != nullptr ? g_list_prepend(nullptr, pAscii) : Itemize(pContext, pFont, pLine->m_text);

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
