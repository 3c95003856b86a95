// Lines shaped without a layout: glyph for glyph, measure for measure and
// ink for ink what a layout makes of the same text, and refused wherever a
// layout would make something else; a PDF page and a measuring DC that
// shape them give the texts, sizes and places a layout gives.
#include "GdiFontCache.h"
#include "GdiShapedLine.h"
#include "GdiTestSupport.h"
#include "ZelTestFolder.h"

#include <gtest/gtest.h>

#include <pango/pangocairo.h>

#include <cstring>
#include <string>
#include <vector>

using gditest::Font;
using gditest::GdiTest;

namespace {

class GdiShapedLineTest : public GdiTest {
protected:
    void SetUp() override {
        GdiTest::SetUp();
        m_pFont = pango_font_description_from_string("Liberation Sans");
        pango_font_description_set_absolute_size(m_pFont, 35 * PANGO_SCALE);
    }
    void TearDown() override { pango_font_description_free(m_pFont); }
    // A context as a DC sets one up, its glyphs rounded or not.
    static PangoContext* Context(bool bRounded) {
        PangoContext* pContext = pango_font_map_create_context(pango_cairo_font_map_get_default());
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
        pango_cairo_context_set_font_options(pContext, options);
        cairo_font_options_destroy(options);
        pango_context_set_round_glyph_positions(pContext, bRounded);
        return pContext;
    }
    PangoLayout* LayoutOf(PangoContext* pContext, const std::string& text, int nWrapWidth) const {
        PangoLayout* pLayout = pango_layout_new(pContext);
        pango_layout_set_font_description(pLayout, m_pFont);
        pango_layout_set_wrap(pLayout, PANGO_WRAP_WORD);
        pango_layout_set_width(pLayout, nWrapWidth);
        pango_layout_set_text(pLayout, text.data(), static_cast<int>(text.size()));
        return pLayout;
    }
    // The layout's only line agrees with the shaped line in every glyph,
    // cluster, measure and the ink.
    static void ExpectSameLine(PangoLayout* pLayout, const ShapedLine& line) {
        ASSERT_EQ(pango_layout_get_line_count(pLayout), 1);
        PangoLayoutLine* pLine = pango_layout_get_line_readonly(pLayout, 0);
        std::vector<const PangoGlyphItem*> runs;
        for (GSList* p = pLine->runs; p != nullptr; p = p->next) runs.push_back(static_cast<PangoGlyphItem*>(p->data));
        ASSERT_EQ(runs.size(), line.Runs().size());
        int rounded = 0;
        for (size_t r = 0; r < runs.size(); ++r) {
            const PangoGlyphItem& mine = line.Runs()[r];
            EXPECT_EQ(runs[r]->item->offset, mine.item->offset);
            EXPECT_EQ(runs[r]->item->length, mine.item->length);
            EXPECT_EQ(runs[r]->item->num_chars, mine.item->num_chars);
            EXPECT_EQ(runs[r]->item->analysis.font, mine.item->analysis.font);
            EXPECT_EQ(runs[r]->item->analysis.script, mine.item->analysis.script);
            EXPECT_EQ(runs[r]->item->analysis.language, mine.item->analysis.language);
            EXPECT_EQ(runs[r]->item->analysis.level, mine.item->analysis.level);
            EXPECT_EQ(runs[r]->item->analysis.flags, mine.item->analysis.flags);
            const PangoGlyphString& a = *runs[r]->glyphs;
            const PangoGlyphString& b = *mine.glyphs;
            ASSERT_EQ(a.num_glyphs, b.num_glyphs);
            for (int i = 0; i < a.num_glyphs; ++i) {
                EXPECT_EQ(a.glyphs[i].glyph, b.glyphs[i].glyph) << i;
                EXPECT_EQ(a.glyphs[i].geometry.width, b.glyphs[i].geometry.width) << i;
                EXPECT_EQ(a.glyphs[i].geometry.x_offset, b.glyphs[i].geometry.x_offset) << i;
                EXPECT_EQ(a.log_clusters[i], b.log_clusters[i]) << i;
                rounded += PANGO_UNITS_ROUND(a.glyphs[i].geometry.width);
            }
        }
        EXPECT_EQ(line.RoundedWidth(), rounded);
        PangoRectangle ink;
        pango_layout_line_get_pixel_extents(pLine, &ink, nullptr);
        EXPECT_EQ(line.InkPixels().x, ink.x);
        EXPECT_EQ(line.InkPixels().y, ink.y);
        EXPECT_EQ(line.InkPixels().width, ink.width);
        EXPECT_EQ(line.InkPixels().height, ink.height);
    }

    PangoFontDescription* m_pFont = nullptr;
};

// Report texts, accented and with ligatures, a face's fallback for other
// scripts (several runs), blanks at either end, an invisible space.
const char* const kPlainTexts[] = {
    "Region Name", "12/23/2019", "1234.50", "", "North East Power Tools", "caf\xC3\xA9 fa\xC3\xA7" "ade",
    "office fjord", "  padded  ", "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E text", "a\xE2\x80\x8B" "b", "#####",
};

// Each text itemized, and each ASCII text also from the items found once
// for its font (texts with and without letters, met in either order).
TEST_F(GdiShapedLineTest, PlainTextsShapeAsTheirLayoutsDo) {
    const std::string fontKey = "Liberation Sans 35px";
    std::vector<std::string> texts(std::begin(kPlainTexts), std::end(kPlainTexts));
    for (const char* text : {"()[]{}", "x", "0", "'quoted' \"marks\"", "~!@#$%^&*_+=|<>?", "12 ab 34", "a1-b2.c3"})
        texts.push_back(text);
    for (bool bRounded : {true, false}) {
        PangoContext* pContext = Context(bRounded);
        AsciiItems items;
        for (const std::string& text : texts) {
            for (AsciiItems* pItems : {static_cast<AsciiItems*>(nullptr), &items}) {
                SCOPED_TRACE(text + (bRounded ? " rounded" : " unrounded") + (pItems ? " items kept" : ""));
                const auto line = ShapedLine::Make(pContext, m_pFont, text, -1, pItems, &fontKey);
                ASSERT_NE(line, nullptr);
                EXPECT_EQ(line->Text(), text);
                EXPECT_EQ(line->IsRounded(), bRounded);
                PangoLayout* pLayout = LayoutOf(pContext, text, -1);
                ExpectSameLine(pLayout, *line);
                g_object_unref(pLayout);
            }
        }
        // The face has every printable ASCII character: such texts took
        // their item from what was found once.
        for (const char* text : {"Region Name", "1234.50"}) {
            PangoItem* pItem = items.ItemOf(pContext, m_pFont, fontKey, text);
            ASSERT_NE(pItem, nullptr) << text;
            EXPECT_EQ(pItem->num_chars, static_cast<int>(std::strlen(text)));
            pango_item_free(pItem);
        }
        g_object_unref(pContext);
    }
}

// A text a layout breaks, formats or turns is the layout's: tabs, line and
// paragraph ends, separators, a soft hyphen, controls, right-to-left text.
TEST_F(GdiShapedLineTest, TextsOnlyALayoutShapesAreRefused) {
    PangoContext* pContext = Context(false);
    for (const char* text : {"a\tb", "a\nb", "a\rb", "line\xE2\x80\xA8sep", "para\xE2\x80\xA9sep", "soft\xC2\xADhyphen",
                             "bell\x07", "next\xC2\x85line", "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D",
                             "Order \xD8\xB1\xD9\x82\xD9\x85 12"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(ShapedLine::Make(pContext, m_pFont, text, -1), nullptr);
    }
    g_object_unref(pContext);
}

// A wrapped text is one line as long as it fits its width, to the unit;
// one unit narrower, its layout breaks it and the text is refused.
TEST_F(GdiShapedLineTest, AWrappedTextIsALineWhileItFitsItsWidth) {
    PangoContext* pContext = Context(true);
    for (const char* text : {"North East Power Tools", "Region Name", "1234.50", "padded  "}) {
        SCOPED_TRACE(text);
        const auto natural = ShapedLine::Make(pContext, m_pFont, text, -1);
        ASSERT_NE(natural, nullptr);
        const int width = natural->RoundedWidth();
        const auto fitting = ShapedLine::Make(pContext, m_pFont, text, width);
        ASSERT_NE(fitting, nullptr);
        PangoLayout* pLayout = LayoutOf(pContext, text, width);
        ExpectSameLine(pLayout, *fitting);
        g_object_unref(pLayout);
        EXPECT_EQ(ShapedLine::Make(pContext, m_pFont, text, width - 1), nullptr);
    }
    g_object_unref(pContext);
}

// A DC that shapes lines directly (the measuring reference printer, a PDF
// document) measures every text as an image DC at the same resolution,
// which lays every text out: one-line texts and those that are not.
TEST_F(GdiShapedLineTest, DirectLinesMeasureAsLayoutsOnEveryDc) {
    GdiFontCache fonts;
    const zeltest::TempFolder folder("gdi-shaped-line");
    const std::string pdf = folder.Path() + "/measure.pdf";
    auto printer = CDC::CreateReferencePrinter();
    auto document = CDC::CreatePdf(pdf, 2159, 2794);
    auto image = CDC::CreateImage(100, 100, 600);
    std::vector<std::string> texts(std::begin(kPlainTexts), std::end(kPlainTexts));
    for (const char* text : {"a\tb", "two\nlines", "soft\xC2\xADhyphen", "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D"})
        texts.push_back(text);
    const UINT formats[] = {DT_SINGLELINE | DT_NOPREFIX, DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS,
                            DT_SINGLELINE | DT_EXPANDTABS};
    for (CDC* pDC : {printer.get(), document.get(), image.get()}) pDC->SelectObject(&fonts.Find(Font("Arial", -83)));
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        const CSize expected = image->GetTextExtent(text);
        EXPECT_EQ(printer->GetTextExtent(text), expected);
        EXPECT_EQ(document->GetTextExtent(text), expected);
        for (UINT format : formats) {
            for (int width : {2000, expected.cx, 150}) {
                RECT want{0, 0, width, 0}, onPrinter = want, onDocument = want;
                const int height = image->DrawText(text, &want, format | DT_CALCRECT);
                EXPECT_EQ(printer->DrawText(text, &onPrinter, format | DT_CALCRECT), height);
                EXPECT_EQ(document->DrawText(text, &onDocument, format | DT_CALCRECT), height);
                EXPECT_EQ(onPrinter.right, want.right) << format << " " << width;
                EXPECT_EQ(onDocument.right, want.right) << format << " " << width;
            }
        }
    }
    EXPECT_TRUE(document->EndDoc());
}

}  // namespace
