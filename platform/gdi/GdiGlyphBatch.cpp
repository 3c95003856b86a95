#include "GdiGlyphBatch.h"

#include "GdiShapedLine.h"

#include <pango/pangocairo.h>

#include <cstdlib>

namespace {

// How far (Pango units) an unrounded glyph may sit from its rounded place.
constexpr int kMostDrift = PANGO_SCALE;

// The run's font as cairo draws it, null when Pango has none to give.
cairo_scaled_font_t* ScaledFontOf(const PangoGlyphItem* pRun) {
    PangoFont* pFont = pRun->item->analysis.font;
    if (pFont == nullptr || !PANGO_IS_CAIRO_FONT(pFont)) return nullptr;
    cairo_scaled_font_t* pScaled = pango_cairo_font_get_scaled_font(PANGO_CAIRO_FONT(pFont));
    return pScaled != nullptr && cairo_scaled_font_status(pScaled) == CAIRO_STATUS_SUCCESS ? pScaled
                                                                                           : nullptr;
}

// Whether a run's own attributes change only its shaping: the layout's
// single paragraph mode marks every run with the line ends it shows as
// glyphs. Any other (a colour, an underline, a rise) is drawn by Pango.
bool OnlyShapingAttributes(GSList* pAttributes) {
    for (GSList* pItem = pAttributes; pItem != nullptr; pItem = pItem->next)
        if (static_cast<PangoAttribute*>(pItem->data)->klass->type != PANGO_ATTR_SHOW) return false;
    return true;
}

}  // namespace

GlyphBatch::~GlyphBatch() {
    if (m_pFont != nullptr) cairo_scaled_font_destroy(m_pFont);
    for (const auto& [pMeasuring, pShowing] : m_showing) {
        cairo_scaled_font_destroy(pShowing);
        cairo_scaled_font_destroy(pMeasuring);
    }
}

cairo_scaled_font_t* GlyphBatch::ShowingFont(cairo_scaled_font_t* pMeasuring) {
    for (const auto& [pKnown, pShowing] : m_showing)
        if (pKnown == pMeasuring) return pShowing;
    // The same face, size and options but for the subpixel order, which a
    // document does not use: cairo makes another object of it.
    cairo_matrix_t fontMatrix, ctm;
    cairo_scaled_font_get_font_matrix(pMeasuring, &fontMatrix);
    cairo_scaled_font_get_ctm(pMeasuring, &ctm);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_scaled_font_get_font_options(pMeasuring, options);
    cairo_font_options_set_subpixel_order(options, cairo_font_options_get_subpixel_order(options) == CAIRO_SUBPIXEL_ORDER_VBGR
                                                       ? CAIRO_SUBPIXEL_ORDER_VRGB
                                                       : CAIRO_SUBPIXEL_ORDER_VBGR);
    cairo_scaled_font_t* pShowing =
        cairo_scaled_font_create(cairo_scaled_font_get_font_face(pMeasuring), &fontMatrix, &ctm, options);
    cairo_font_options_destroy(options);
    if (cairo_scaled_font_status(pShowing) != CAIRO_STATUS_SUCCESS) {
        cairo_scaled_font_destroy(pShowing);
        pShowing = cairo_scaled_font_reference(pMeasuring);
    }
    m_showing.emplace_back(cairo_scaled_font_reference(pMeasuring), pShowing);
    return pShowing;
}

bool GlyphBatch::CanTake(const std::vector<const PangoGlyphItem*>& runs) {
    for (const PangoGlyphItem* pRun : runs) {
        const PangoAnalysis& analysis = pRun->item->analysis;
        // Right-to-left runs map their clusters backwards; a run with
        // drawing attributes, offsets or a centred baseline is placed by
        // rules the batch does not repeat.
        if ((analysis.level & 1) != 0 || (analysis.flags & PANGO_ANALYSIS_FLAG_CENTERED_BASELINE) != 0 ||
            !OnlyShapingAttributes(analysis.extra_attrs))
            return false;
        if (pRun->y_offset != 0 || pRun->start_x_offset != 0 || pRun->end_x_offset != 0) return false;
        if (ScaledFontOf(pRun) == nullptr) return false;
        // A glyph missing from its font is drawn as a box with its code; the
        // clusters are read off glyphs that follow their characters' order.
        const PangoGlyphString* pGlyphs = pRun->glyphs;
        if (pGlyphs->num_glyphs == 0 || pGlyphs->log_clusters[0] != 0) return false;
        for (int i = 0; i < pGlyphs->num_glyphs; ++i) {
            if ((pGlyphs->glyphs[i].glyph & PANGO_GLYPH_UNKNOWN_FLAG) != 0) return false;
            if (i > 0 && pGlyphs->log_clusters[i] < pGlyphs->log_clusters[i - 1]) return false;
        }
    }
    return true;
}

void GlyphBatch::AddClusters(const PangoGlyphItem& run) {
    // A cluster is the glyphs that share a first character, and the
    // characters up to the next cluster's (or the run's end); empty glyphs
    // show none and are not counted.
    const PangoGlyphString& glyphs = *run.glyphs;
    for (int first = 0; first < glyphs.num_glyphs;) {
        const int start = glyphs.log_clusters[first];
        int next = first;
        int nShown = 0;
        for (; next < glyphs.num_glyphs && glyphs.log_clusters[next] == start; ++next)
            if (glyphs.glyphs[next].glyph != PANGO_GLYPH_EMPTY) ++nShown;
        const int end = next < glyphs.num_glyphs ? glyphs.log_clusters[next] : run.item->length;
        m_clusters.push_back(cairo_text_cluster_t{end - start, nShown});
        first = next;
    }
}

void GlyphBatch::Start(cairo_scaled_font_t* pFont, uint32_t color) {
    m_pFont = cairo_scaled_font_reference(pFont);
    m_color = color;
}

bool GlyphBatch::Add(cairo_t* cr, PangoLayoutLine* pLine, uint32_t color) {
    // Attributes (a marked mnemonic, colours, rises) are Pango's renderer's
    // to draw.
    if (pLine->layout == nullptr || pango_layout_get_attributes(pLine->layout) != nullptr) return false;
    m_runs.clear();
    m_runFonts.clear();
    for (GSList* pItem = pLine->runs; pItem != nullptr; pItem = pItem->next) {
        m_runs.push_back(static_cast<const PangoGlyphItem*>(pItem->data));
        m_runFonts.push_back(ScaledFontOf(m_runs.back()));
    }
    if (!CanTake(m_runs)) return false;
    AddRuns(cr, pango_layout_get_text(pLine->layout),
            pango_context_get_round_glyph_positions(pango_layout_get_context(pLine->layout)), color);
    return true;
}

bool GlyphBatch::Add(cairo_t* cr, const ShapedLine& line, uint32_t color) {
    // The line was made of runs the batch takes (GdiShapedLine.h).
    m_runs.clear();
    for (const PangoGlyphItem& run : line.Runs()) m_runs.push_back(&run);
    m_runFonts = line.Fonts();
    AddRuns(cr, line.Text().c_str(), line.IsRounded(), color);
    return true;
}

void GlyphBatch::AddRuns(cairo_t* cr, const char* pText, bool bRounded, uint32_t color) {
    // Pango places a line from the context's current point as cairo hands
    // it back (through its fixed-point device space): the same start gives
    // the same glyph positions to the last bit.
    double x0 = 0, y0 = 0;
    cairo_get_current_point(cr, &x0, &y0);
    // Unrounded glyphs (a document's) follow their advances while they stay
    // within kMostDrift of where rounded glyphs would sit, and go back to
    // that place when they drift further: the text keeps its place against
    // the screen's drawing, and only every few glyphs carries a correction.
    int runX = 0;     // Pango units from the line's start
    int roundedX = 0;  // where rounded glyphs would have brought the line
    for (size_t r = 0; r < m_runs.size(); ++r) {
        const PangoGlyphItem* pRun = m_runs[r];
        cairo_scaled_font_t* pFont = m_runFonts[r];
        if (m_pFont != pFont || m_color != color) {
            Flush(cr);
            Start(pFont, color);
        }
        const double baseX = x0 + static_cast<double>(runX) / PANGO_SCALE;
        const double baseY = y0;
        const PangoGlyphString* pGlyphs = pRun->glyphs;
        int position = 0;
        for (int i = 0; i < pGlyphs->num_glyphs; ++i) {
            const PangoGlyphInfo& glyph = pGlyphs->glyphs[i];
            if (glyph.glyph != PANGO_GLYPH_EMPTY) {
                const double x =
                    baseX + static_cast<double>(position + glyph.geometry.x_offset) / PANGO_SCALE;
                const double y = glyph.geometry.y_offset == 0
                                     ? baseY
                                     : baseY + static_cast<double>(glyph.geometry.y_offset) / PANGO_SCALE;
                m_glyphs.push_back(cairo_glyph_t{glyph.glyph, x, y});
            }
            position += glyph.geometry.width;
            if (!bRounded) {
                roundedX += PANGO_UNITS_ROUND(glyph.geometry.width);
                if (std::abs(runX + position - roundedX) > kMostDrift) position = roundedX - runX;
            }
        }
        AddClusters(*pRun);
        m_text.append(pText + pRun->item->offset, static_cast<size_t>(pRun->item->length));
        runX += position;  // the run's width
    }
}

void GlyphBatch::Flush(cairo_t* cr) {
    if (m_pFont == nullptr) return;
    if (!IsEmpty()) {
        cairo_save(cr);
        // The colour as the DC sets it for text (red in the low byte).
        cairo_set_source_rgb(cr, (m_color & 0xFF) / 255.0, ((m_color >> 8) & 0xFF) / 255.0,
                             ((m_color >> 16) & 0xFF) / 255.0);
        cairo_set_scaled_font(cr, ShowingFont(m_pFont));
        cairo_show_text_glyphs(cr, m_text.data(), static_cast<int>(m_text.size()), m_glyphs.data(),
                               static_cast<int>(m_glyphs.size()), m_clusters.data(),
                               static_cast<int>(m_clusters.size()),
                               static_cast<cairo_text_cluster_flags_t>(0));
        cairo_restore(cr);
    }
    m_glyphs.clear();
    m_clusters.clear();
    m_text.clear();
    cairo_scaled_font_destroy(m_pFont);
    m_pFont = nullptr;
}
