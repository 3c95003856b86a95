// Text on the device context: fonts at the DC's scale, metrics, extents,
// DrawText, TextOut and tabbed text, through Pango layouts kept shaped by
// text (GdiShapedText.h).
//
// Everything is measured and placed in whole device pixels, as the
// framework does: a line is the font's ascent plus descent high, lines follow
// each other at that height, and alignment works from each line's width.
#include "GdiDC.h"

#include "GdiGlyphBatch.h"
#include "GdiShapedLine.h"
#include "GdiShapedText.h"
#include "Mbcs.h"

#include <cairo.h>
#include <glib.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <optional>
#include <utility>

namespace {

// Takes the mnemonic marks out: "&&" stays as one "&", a single "&" goes and
// the character after it is underlined (its byte offset in *pUnderline, -1
// for none). Marks are ASCII, so no character is split.
std::string StripPrefixes(const std::string& text, int* pUnderline) {
    std::string result;
    result.reserve(text.size());
    *pUnderline = -1;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size()) {
            ++i;
            if (text[i] != '&') {
                *pUnderline = static_cast<int>(result.size());
            }
        } else if (text[i] == '&') {
            continue;  // a mark at the very end marks nothing
        }
        result += text[i];
    }
    return result;
}

void RemoveBytes(std::string& text, const char* pBytes) {
    // Most texts hold none of them: they are not rewritten.
    if (text.find_first_of(pBytes) == std::string::npos) return;
    text.erase(std::remove_if(text.begin(), text.end(), [&](char c) { return std::strchr(pBytes, c) != nullptr; }),
               text.end());
}

int RoundPango(int units) {
    return PANGO_PIXELS(units);
}

// The width of a line in Pango units as its glyphs measure each placed at
// a whole pixel, whether or not its layout rounds them: a document that
// draws unrounded glyphs measures its texts as the pages were formatted.
int RoundedGlyphsWidth(PangoLayoutLine* pLine) {
    if (pango_context_get_round_glyph_positions(pango_layout_get_context(pLine->layout))) {
        PangoRectangle logical;
        pango_layout_line_get_extents(pLine, nullptr, &logical);
        return logical.width;
    }
    int width = 0;
    for (GSList* pItem = pLine->runs; pItem != nullptr; pItem = pItem->next) {
        const PangoGlyphString* pGlyphs = static_cast<PangoGlyphItem*>(pItem->data)->glyphs;
        for (int i = 0; i < pGlyphs->num_glyphs; ++i) width += PANGO_UNITS_ROUND(pGlyphs->glyphs[i].geometry.width);
    }
    return width;
}

// The width of a layout line in pixels; without its trailing blanks where
// the line was broken at them (a wrapped line ends at the last character
// that shows, as the framework aligns it).
int LineWidth(PangoLayoutLine* pLine, const char* pText, bool bWrapped) {
    if (!bWrapped) {
        return RoundPango(RoundedGlyphsWidth(pLine));
    }
    PangoRectangle logical;
    pango_layout_line_get_extents(pLine, nullptr, &logical);
    int end = pLine->start_index + pLine->length;
    while (end > pLine->start_index && (pText[end - 1] == ' ' || pText[end - 1] == '\t')) {
        --end;
    }
    if (end == pLine->start_index) {
        return 0;
    }
    if (end == pLine->start_index + pLine->length) {
        return RoundPango(logical.width);
    }
    // The trailing edge of the last character that shows.
    const char* last = g_utf8_find_prev_char(pText + pLine->start_index, pText + end);
    int x = 0;
    pango_layout_line_index_to_x(pLine, static_cast<int>(last - pText), TRUE, &x);
    return RoundPango(x);
}

}  // namespace

void CDC::PrepareFont() {
    const CFont* font = m_state.font;
    const LOGFONT& logFont = font->GetLogFont();
    int em;
    if (logFont.lfHeight < 0) {
        em = DeviceLengthY(-logFont.lfHeight);
    } else if (logFont.lfHeight == 0) {
        em = MulDiv(12, m_dpi, 72);
    } else {
        em = DeviceLengthY(logFont.lfHeight);  // a cell height, made an em below
    }
    em = std::max(em, 1);
    if (font == m_layoutFont && em == m_layoutEm) {
        return;
    }
    m_layoutFont = font;
    m_layoutEm = em;
    if (m_layoutDescription) {
        pango_font_description_free(m_layoutDescription);
    }
    m_layoutDescription = pango_font_description_copy(font->GetDescription());
    PangoContext* context = pango_layout_get_context(m_layout);
    auto metricsAt = [&](int size) {
        pango_font_description_set_absolute_size(m_layoutDescription, size * PANGO_SCALE);
        return pango_context_get_metrics(context, m_layoutDescription, nullptr);
    };
    PangoFontMetrics* metrics = metricsAt(em);
    if (logFont.lfHeight > 0) {
        // A positive height is the cell (ascent + descent): the em that fills it.
        const int cell = pango_font_metrics_get_ascent(metrics) + pango_font_metrics_get_descent(metrics);
        if (cell > 0) {
            pango_font_metrics_unref(metrics);
            em = std::max(1, static_cast<int>((static_cast<int64_t>(em) * em * PANGO_SCALE + cell / 2) / cell));
            m_layoutEm = em;
            metrics = metricsAt(em);
        }
    }
    char* described = pango_font_description_to_string(m_layoutDescription);
    m_layoutFontKey = described;
    g_free(described);

    TEXTMETRIC& m = m_deviceMetrics;
    m.tmAscent = PANGO_PIXELS_CEIL(pango_font_metrics_get_ascent(metrics));
    m.tmDescent = PANGO_PIXELS_CEIL(pango_font_metrics_get_descent(metrics));
    m.tmHeight = m.tmAscent + m.tmDescent;
    m.tmInternalLeading = std::max<LONG>(0, m.tmHeight - em);
    m.tmExternalLeading = 0;
    m.tmAveCharWidth = std::max(1, RoundPango(pango_font_metrics_get_approximate_char_width(metrics)));
    m.tmMaxCharWidth = std::max(m.tmAveCharWidth, RoundPango(pango_font_metrics_get_approximate_digit_width(metrics)));

    // Underline and strike-out are drawn by the DC, at least a pixel thick
    // (as the framework draws them), not left to the renderer.
    const auto thickness = [](int units) { return std::max(1, RoundPango(units)); };
    m_underlineOffset = RoundPango(pango_font_metrics_get_underline_position(metrics));
    m_underlineThickness = thickness(pango_font_metrics_get_underline_thickness(metrics));
    m_strikeOutOffset = RoundPango(pango_font_metrics_get_strikethrough_position(metrics));
    m_strikeOutThickness = thickness(pango_font_metrics_get_strikethrough_thickness(metrics));
    pango_font_metrics_unref(metrics);
}

void CDC::ShowLine(const TextLine& line, int x, int yTop, int nWidth) {
    const int baseline = yTop + m_deviceMetrics.tmAscent;
    cairo_move_to(m_cr, x, baseline);
    if (line.shaped != nullptr) {
        if (m_pGlyphs == nullptr || !m_pGlyphs->Add(m_cr, *line.shaped, m_state.textColor)) {
            // Not met where lines are shaped directly (their runs are the
            // page's to take), but drawn as Pango draws its runs if it were.
            FlushGlyphs();
            int runX = 0;
            for (const PangoGlyphItem& run : line.shaped->Runs()) {
                cairo_move_to(m_cr, x + static_cast<double>(runX) / PANGO_SCALE, baseline);
                pango_cairo_show_glyph_item(m_cr, line.shaped->Text().c_str(), const_cast<PangoGlyphItem*>(&run));
                runX += pango_glyph_string_get_width(run.glyphs);
            }
        }
    } else if (m_pGlyphs == nullptr || !m_pGlyphs->Add(m_cr, line.layoutLine, m_state.textColor)) {
        FlushGlyphs();
        pango_cairo_show_layout_line(m_cr, line.layoutLine);
    }
    const LOGFONT& logFont = m_layoutFont->GetLogFont();
    if (logFont.lfUnderline) {
        // Pango's offsets run upward from the baseline.
        FillDeviceRect(RECT{x, baseline - m_underlineOffset, x + nWidth,
                            baseline - m_underlineOffset + m_underlineThickness});
    }
    if (logFont.lfStrikeOut) {
        FillDeviceRect(RECT{x, baseline - m_strikeOutOffset, x + nWidth,
                            baseline - m_strikeOutOffset + m_strikeOutThickness});
    }
}

void CDC::GetTextMetrics(TEXTMETRIC* pMetrics) {
    PrepareFont();
    const TEXTMETRIC& m = m_deviceMetrics;
    pMetrics->tmAscent = LogicalLengthY(m.tmAscent);
    pMetrics->tmDescent = LogicalLengthY(m.tmDescent);
    pMetrics->tmHeight = LogicalLengthY(m.tmHeight);
    pMetrics->tmInternalLeading = LogicalLengthY(m.tmInternalLeading);
    pMetrics->tmExternalLeading = LogicalLengthY(m.tmExternalLeading);
    pMetrics->tmAveCharWidth = LogicalLengthX(m.tmAveCharWidth);
    pMetrics->tmMaxCharWidth = LogicalLengthX(m.tmMaxCharWidth);
}

void CDC::SetLayoutLine(const char* pText, int nLength) {
    PrepareFont();
    SetLayoutText(ZelValidUtf8(pText, nLength), -1, true, -1);
}

void CDC::SetLayoutText(const std::string& text, int nWrapWidth, bool bSingleParagraph, int nTabWidth) {
    const ShapedTextCache::Shape shape{m_layoutDescription, &m_layoutFontKey, nWrapWidth, bSingleParagraph, nTabWidth};
    const ShapedTextCache::Shaped shaped = m_shaped->Find(shape, text);
    m_current = shaped.layout;
    m_currentLine = shaped.line;
}

int CDC::LayoutLineWidth() {
    if (m_currentLine != nullptr) return RoundPango(m_currentLine->RoundedWidth());
    int widest = 0;
    for (GSList* pItem = pango_layout_get_lines_readonly(m_current); pItem != nullptr; pItem = pItem->next)
        widest = std::max(widest, RoundedGlyphsWidth(static_cast<PangoLayoutLine*>(pItem->data)));
    return RoundPango(widest);
}

void CDC::ShowLayoutLine(int x, int yTop, int nWidth) {
    if (m_state.bkMode == OPAQUE) {
        SetColor(m_state.bkColor);
        FillDeviceRect(RECT{x, yTop, x + nWidth, yTop + m_deviceMetrics.tmHeight});
    }
    SetColor(m_state.textColor);
    ShowLine(m_currentLine != nullptr ? TextLine{nullptr, m_currentLine}
                                      : TextLine{pango_layout_get_line_readonly(m_current, 0), nullptr},
             x, yTop, nWidth);
}

BOOL CDC::GetTextExtentPoint(const char* pText, int nLength, SIZE* pSize) {
    if (!pText || !pSize) {
        return FALSE;
    }
    SetLayoutLine(pText, nLength);
    pSize->cx = LogicalLengthX(LayoutLineWidth());
    pSize->cy = LogicalLengthY(m_deviceMetrics.tmHeight);
    return TRUE;
}

CSize CDC::GetTextExtent(const std::string& text) {
    SIZE size{0, 0};
    GetTextExtentPoint(text.data(), static_cast<int>(text.size()), &size);
    return CSize(size.cx, size.cy);
}

BOOL CDC::TextOut(int x, int y, const char* pText, int nLength) {
    if (!pText) {
        return FALSE;
    }
    SetLayoutLine(pText, nLength);
    if (m_hasOutput) {
        ShowLayoutLine(ToDeviceX(x), ToDeviceY(y), LayoutLineWidth());
    }
    return TRUE;
}

bool CDC::LineInside(const TextLine& line, int x, int yTop, int nWidth, const RECT& box) {
    const int baseline = yTop + m_deviceMetrics.tmAscent;
    PangoRectangle ink;
    if (line.shaped != nullptr)
        ink = line.shaped->InkPixels();
    else
        pango_layout_line_get_pixel_extents(line.layoutLine, &ink, nullptr);
    const auto inside = [&](int l, int t, int r, int b) {
        return l >= box.left && t >= box.top && r <= box.right && b <= box.bottom;
    };
    // The background box (drawn in the opaque mode only) and the underline
    // and strike-out reach as far as the line's width; glyphs may reach past
    // it (a slanted last letter). A transparent line whose glyphs fit needs
    // no clip even where its box is taller than the cell: on a PDF page such
    // a clip broke the page's run of texts for nothing.
    if (m_state.bkMode == OPAQUE && !inside(x, yTop, x + nWidth, yTop + m_deviceMetrics.tmHeight)) {
        return false;
    }
    if (ink.width > 0 && ink.height > 0 &&
        !inside(x + ink.x, baseline + ink.y, x + ink.x + ink.width, baseline + ink.y + ink.height)) {
        return false;
    }
    const LOGFONT& logFont = m_layoutFont->GetLogFont();
    if (logFont.lfUnderline &&
        !inside(x, baseline - m_underlineOffset, x + nWidth, baseline - m_underlineOffset + m_underlineThickness)) {
        return false;
    }
    return !logFont.lfStrikeOut ||
           inside(x, baseline - m_strikeOutOffset, x + nWidth, baseline - m_strikeOutOffset + m_strikeOutThickness);
}

int CDC::DrawText(const char* pText, int nLength, RECT* pRect, UINT nFormat) {
    return DrawTextClipped(pText, nLength, pRect, nFormat, nullptr);
}

int CDC::DrawTextClipped(const char* pText, int nLength, RECT* pRect, UINT nFormat, const RECT* pClip) {
    if (!pText || !pRect) {
        return 0;
    }
    std::string text = ZelValidUtf8(pText, nLength);
    int underline = -1;
    if (!(nFormat & DT_NOPREFIX)) {
        text = StripPrefixes(text, &underline);
    }
    if (nFormat & DT_SINGLELINE) {
        RemoveBytes(text, "\r\n");
    }
    if (!(nFormat & DT_EXPANDTABS)) {
        RemoveBytes(text, "\t");
    }
    PrepareFont();
    const TEXTMETRIC& m = m_deviceMetrics;
    const int left = ToDeviceX(pRect->left), right = ToDeviceX(pRect->right);
    const int top = ToDeviceY(pRect->top), bottom = ToDeviceY(pRect->bottom);
    const int width = std::max(0, right - left);
    const bool wrap = (nFormat & DT_WORDBREAK) && !(nFormat & DT_SINGLELINE);

    // A measure of the same text in the same font, format and width is the
    // one made before.
    std::string measureKey;
    if ((nFormat & DT_CALCRECT) && underline < 0) {
        const LOGFONT& logFont = m_layoutFont->GetLogFont();
        const int keyWidth = wrap ? width : -1;
        const UINT keyFormat = nFormat & (DT_SINGLELINE | DT_WORDBREAK | DT_EXPANDTABS);
        measureKey.reserve(sizeof(LOGFONT) + 3 * sizeof(int) + text.size());
        measureKey.append(reinterpret_cast<const char*>(&logFont), offsetof(LOGFONT, lfFaceName));
        measureKey.append(logFont.lfFaceName, strnlen(logFont.lfFaceName, LF_FACESIZE));
        measureKey.push_back('\0');
        for (int value : {m_layoutEm, keyWidth, static_cast<int>(keyFormat)}) {
            measureKey.append(reinterpret_cast<const char*>(&value), sizeof(value));
        }
        measureKey += text;
        const auto found = m_measured.find(measureKey);
        if (found != m_measured.end()) {
            pRect->right = ToLogicalX(left + found->second.widest);
            pRect->bottom = ToLogicalY(top + found->second.lines * m.tmHeight);
            return LogicalLengthY(found->second.lines * m.tmHeight);
        }
    }

    // A stop every 8 average character widths from the line's start.
    const int wrapWidth = wrap ? std::max(1, width) * PANGO_SCALE : -1;
    const bool bSingleParagraph = (nFormat & DT_SINGLELINE) != 0;
    const int tabWidth = (nFormat & DT_EXPANDTABS) ? 8 * m.tmAveCharWidth : -1;
    if (underline < 0) {
        SetLayoutText(text, wrapWidth, bSingleParagraph, tabWidth);
    } else {
        // The mnemonic's character underlined, in the DC's own layout: a
        // marked text is not kept shaped.
        ShapedTextCache::Configure(m_layout, {m_layoutDescription, &m_layoutFontKey, wrapWidth, bSingleParagraph,
                                              tabWidth},
                                   text);
        PangoAttrList* attributes = pango_attr_list_new();
        PangoAttribute* mark = pango_attr_underline_new(PANGO_UNDERLINE_SINGLE);
        mark->start_index = static_cast<guint>(underline);
        mark->end_index = static_cast<guint>(g_utf8_next_char(text.c_str() + underline) - text.c_str());
        pango_attr_list_insert(attributes, mark);
        pango_layout_set_attributes(m_layout, attributes);
        pango_attr_list_unref(attributes);
        m_current = m_layout;
        m_currentLine = nullptr;
    }

    // Each line's width, and whether it was broken (not a paragraph's end).
    std::vector<std::pair<TextLine, int>> placed;
    int widest = 0;
    if (m_currentLine != nullptr) {
        widest = RoundPango(m_currentLine->RoundedWidth());
        placed.emplace_back(TextLine{nullptr, m_currentLine}, widest);
    } else {
        const char* layoutText = pango_layout_get_text(m_current);
        for (GSList* item = pango_layout_get_lines_readonly(m_current); item; item = item->next) {
            auto* line = static_cast<PangoLayoutLine*>(item->data);
            const bool broken = item->next && !static_cast<PangoLayoutLine*>(item->next->data)->is_paragraph_start;
            const int lineWidth = LineWidth(line, layoutText, broken);
            widest = std::max(widest, lineWidth);
            placed.emplace_back(TextLine{line, nullptr}, lineWidth);
        }
    }
    const int textHeight = static_cast<int>(placed.size()) * m.tmHeight;

    if (nFormat & DT_CALCRECT) {
        pRect->right = ToLogicalX(left + widest);
        pRect->bottom = ToLogicalY(top + textHeight);
        if (!measureKey.empty()) {
            // Bounded: a long run of different texts starts it again.
            if (m_measured.size() >= 4096) {
                m_measured.clear();
            }
            m_measured.emplace(std::move(measureKey), MeasuredText{widest, static_cast<int>(placed.size())});
        }
    } else if (m_hasOutput) {
        int y = top;
        if (nFormat & DT_SINGLELINE) {
            if (nFormat & DT_VCENTER) {
                y = top + (bottom - top - m.tmHeight) / 2;
            } else if (nFormat & DT_BOTTOM) {
                y = bottom - m.tmHeight;
            }
        }
        const auto lineX = [&](int lineWidth) {
            if (nFormat & DT_CENTER) {
                return left + (width - lineWidth) / 2;
            }
            return (nFormat & DT_RIGHT) ? right - lineWidth : left;
        };
        // A clip that cuts nothing is left out: on a PDF page each clip is
        // written into the page, and most cells fit their boxes.
        std::optional<RECT> clip;
        if (pClip != nullptr) {
            clip = ToDeviceRect(*pClip);
        } else if (!(nFormat & DT_NOCLIP)) {
            clip = RECT{left, top, left + width, std::max(top, bottom)};
        }
        if (clip) {
            int lineTop = y;
            for (const auto& [line, lineWidth] : placed) {
                if (!LineInside(line, lineX(lineWidth), lineTop, lineWidth, *clip)) {
                    break;
                }
                lineTop += m.tmHeight;
            }
            if (lineTop == y + textHeight) {
                clip.reset();
            }
        }
        if (clip) {
            FlushGlyphs();
            cairo_save(m_cr);
            cairo_rectangle(m_cr, clip->left, clip->top, std::max(0L, static_cast<long>(clip->right - clip->left)),
                            std::max(0L, static_cast<long>(clip->bottom - clip->top)));
            cairo_clip(m_cr);
        }
        for (const auto& [line, lineWidth] : placed) {
            const int x = lineX(lineWidth);
            if (m_state.bkMode == OPAQUE) {
                SetColor(m_state.bkColor);
                FillDeviceRect(RECT{x, y, x + lineWidth, y + m.tmHeight});
            }
            SetColor(m_state.textColor);
            ShowLine(line, x, y, lineWidth);
            y += m.tmHeight;
        }
        if (clip) {
            FlushGlyphs();
            cairo_restore(m_cr);
        }
    }
    if (underline >= 0) {
        pango_layout_set_attributes(m_layout, nullptr);
    }
    return LogicalLengthY(textHeight);
}

LONG CDC::TabbedText(int x, int y, const char* pText, int nLength, int nTabPositions, const int* pTabStops,
                     int nTabOrigin, bool bDraw) {
    const std::string text = ZelValidUtf8(pText, nLength);
    PrepareFont();
    const int start = ToDeviceX(x);
    const int origin = ToDeviceX(nTabOrigin);
    const int top = ToDeviceY(y);
    // The next stop after a device x.
    auto nextStop = [&](int at) {
        if (nTabPositions <= 1 || !pTabStops) {
            const int interval = (nTabPositions == 1 && pTabStops && pTabStops[0] > 0)
                                     ? std::max(1, DeviceLengthX(pTabStops[0]))
                                     : 8 * m_deviceMetrics.tmAveCharWidth;
            return origin + ((at - origin) / interval + 1) * interval;
        }
        for (int i = 0; i < nTabPositions; ++i) {
            const int stop = ToDeviceX(nTabOrigin + pTabStops[i]);
            if (stop > at) {
                return stop;
            }
        }
        return at + m_deviceMetrics.tmAveCharWidth;  // past the last stop: a blank's width
    };
    struct Segment {
        size_t begin, length;
        int x, width;
    };
    std::vector<Segment> segments;
    int at = start;
    size_t begin = 0;
    while (true) {
        const size_t tab = text.find('\t', begin);
        const size_t end = tab == std::string::npos ? text.size() : tab;
        SetLayoutLine(text.data() + begin, static_cast<int>(end - begin));
        const int segmentWidth = LayoutLineWidth();
        segments.push_back(Segment{begin, end - begin, at, segmentWidth});
        at += segmentWidth;
        if (tab == std::string::npos) {
            break;
        }
        at = nextStop(at);
        begin = tab + 1;
    }
    if (bDraw && m_hasOutput) {
        if (m_state.bkMode == OPAQUE) {
            SetColor(m_state.bkColor);
            FillDeviceRect(RECT{start, top, at, top + m_deviceMetrics.tmHeight});
        }
        const int mode = std::exchange(m_state.bkMode, TRANSPARENT);
        for (const Segment& segment : segments) {
            SetLayoutLine(text.data() + segment.begin, static_cast<int>(segment.length));
            ShowLayoutLine(segment.x, top, segment.width);
        }
        m_state.bkMode = mode;
    }
    return static_cast<LONG>(MAKELONG(static_cast<WORD>(LogicalLengthX(at - start)),
                                      static_cast<WORD>(LogicalLengthY(m_deviceMetrics.tmHeight))));
}

LONG CDC::TabbedTextOut(int x, int y, const char* pText, int nLength, int nTabPositions, const int* pTabStops,
                        int nTabOrigin) {
    if (!pText) {
        return 0;
    }
    return TabbedText(x, y, pText, nLength, nTabPositions, pTabStops, nTabOrigin, true);
}

DWORD CDC::GetTabbedTextExtent(const char* pText, int nLength, int nTabPositions, const int* pTabStops) {
    if (!pText) {
        return 0;
    }
    return static_cast<DWORD>(TabbedText(0, 0, pText, nLength, nTabPositions, pTabStops, 0, false));
}
