// Fonts from LOGFONTs, their heights and metrics, text extents, DrawText's
// CALCRECT sizes, and text measured in UTF-8.
#include "GdiFontCache.h"
#include "GdiShapedText.h"
#include "GdiTestSupport.h"
#include "ZelTestFolder.h"

#include <gtest/gtest.h>

#include <cairo.h>
#include <pango/pangocairo.h>

#include <cstring>
#include <iterator>
#include <utility>
#include <vector>

using gditest::Font;
using gditest::GdiTest;

class GdiTextTest : public GdiTest {
protected:
    GdiFontCache m_fonts;
};

TEST_F(GdiTextTest, PointSizesBecomeNegativeCharacterHeights) {
    auto screen = CDC::CreateScreenInformation();
    EXPECT_EQ(PointsToLogicalHeight(*screen, 10), -13);  // 13.33 rounds down
    EXPECT_EQ(PointsToLogicalHeight(*screen, 8), -11);
    SetTenthMillimetreMapping(*screen);
    EXPECT_EQ(PointsToLogicalHeight(*screen, 10), -35);  // 3.53 mm
    auto printer = CDC::CreateReferencePrinter();
    EXPECT_EQ(PointsToLogicalHeight(*printer, 10), -83);
    SetTenthMillimetreMapping(*printer);
    EXPECT_EQ(PointsToLogicalHeight(*printer, 10), -35);
    printer->SetMapMode(MM_LOMETRIC);
    EXPECT_EQ(PointsToLogicalHeight(*printer, 10), 0);
}

TEST_F(GdiTextTest, StoredFacesMapToMetricCompatibleFreeFaces) {
    struct Case {
        const char* face;
        BYTE pitchAndFamily;
        const char* family;
    };
    const Case cases[] = {
        {"Arial", 0, "Liberation Sans"},           {"arial", 0, "Liberation Sans"},
        {"Times New Roman", 0, "Liberation Serif"}, {"Courier New", 0, "Liberation Mono"},
        {"", 0x10, "Liberation Serif"},             {"", 0x30, "Liberation Mono"},
        {"", 0x20, "Liberation Sans"},              {"DejaVu Sans", 0, "DejaVu Sans"},
    };
    for (const Case& c : cases) {
        LOGFONT font = Font(c.face, -13);
        font.lfPitchAndFamily = c.pitchAndFamily;
        EXPECT_EQ(MapFaceToFamily(font), c.family) << c.face;
    }
    // A face that fills all 32 bytes without a terminator is read to its end.
    LOGFONT full = Font("", -13);
    std::memset(full.lfFaceName, 'A', LF_FACESIZE);
    EXPECT_EQ(MapFaceToFamily(full), std::string(LF_FACESIZE, 'A'));
}

TEST_F(GdiTextTest, TheCacheMakesOneFontPerLogFont) {
    LOGFONT a = Font("Arial", -13);
    LOGFONT b = a;
    b.lfFaceName[10] = 'x';  // after the terminator: the same font
    const CFont& first = m_fonts.Find(a);
    EXPECT_EQ(&m_fonts.Find(b), &first);
    a.lfWeight = FW_BOLD;
    EXPECT_NE(&m_fonts.Find(a), &first);
    a.lfWeight = FW_NORMAL;
    a.lfItalic = 1;
    EXPECT_NE(&m_fonts.Find(a), &first);
    EXPECT_EQ(m_fonts.GetCount(), 3u);
}

TEST_F(GdiTextTest, MetricsFollowTheFontAndTheMapping) {
    auto dc = CDC::CreateScreenInformation();
    dc->SelectObject(&m_fonts.Find(Font("Arial", -13)));
    TEXTMETRIC m;
    dc->GetTextMetrics(&m);
    // The free face has Arial's metrics: 13 pixels give a 15-pixel line.
    EXPECT_EQ(m.tmAscent, 12);
    EXPECT_EQ(m.tmHeight, 15);
    EXPECT_EQ(m.tmInternalLeading, 2);
    EXPECT_GT(m.tmAveCharWidth, 4);
    EXPECT_LT(m.tmAveCharWidth, 9);

    // The same font in 0.1 mm: -35 units are 13 pixels at 38 pixels a
    // centimetre, and the metrics come back in 0.1 mm.
    SetTenthMillimetreMapping(*dc);
    dc->SelectObject(&m_fonts.Find(Font("Arial", -35)));
    dc->GetTextMetrics(&m);
    EXPECT_EQ(m.tmAscent, 32);  // 12 pixels
    EXPECT_EQ(m.tmHeight, 39);  // 15 pixels

    // A positive height is the cell: the line is that high.
    dc->SetMapMode(MM_TEXT);
    dc->SelectObject(&m_fonts.Find(Font("Arial", 15)));
    dc->GetTextMetrics(&m);
    EXPECT_NEAR(m.tmHeight, 15, 1);
    EXPECT_LT(m.tmAscent, 13);
}

TEST_F(GdiTextTest, ExtentsScaleWithTheFontAndGrowWithWeight) {
    auto dc = CDC::CreateScreenInformation();
    dc->SelectObject(&m_fonts.Find(Font("Arial", -13)));
    const CSize small = dc->GetTextExtent("Revenue by region");
    dc->SelectObject(&m_fonts.Find(Font("Arial", -26)));
    const CSize large = dc->GetTextExtent("Revenue by region");
    EXPECT_NEAR(large.cx, 2 * small.cx, 2);
    dc->SelectObject(&m_fonts.Find(Font("Arial", -13, FW_BOLD)));
    EXPECT_GT(dc->GetTextExtent("Revenue by region").cx, small.cx);
    dc->SelectObject(&m_fonts.Find(Font("Courier New", -13)));
    // A fixed-pitch face: every character is as wide as the next.
    EXPECT_EQ(dc->GetTextExtent("iiiiiiiiii").cx, dc->GetTextExtent("MMMMMMMMMM").cx);
}

TEST_F(GdiTextTest, TextIsMeasuredInWholeUtf8Characters) {
    auto dc = CDC::CreateScreenInformation();
    dc->SelectObject(&m_fonts.Find(Font("Arial", -13)));
    const std::string text = "Gr\xC3\xBC\xC3\x9F\x65";  // "Grüße"
    SIZE whole{}, cut{}, before{};
    dc->GetTextExtentPoint(text.data(), static_cast<int>(text.size()), &whole);
    // A length that ends inside "ü" measures the characters before it.
    dc->GetTextExtentPoint(text.data(), 3, &cut);
    dc->GetTextExtentPoint("Gr", 2, &before);
    EXPECT_EQ(cut.cx, before.cx);
    EXPECT_GT(whole.cx, before.cx);
    // A byte that starts no character shows as one replacement character.
    SIZE broken{}, replaced{};
    dc->GetTextExtentPoint("a\xFF" "b", 3, &broken);
    dc->GetTextExtentPoint("a\xEF\xBF\xBD" "b", 5, &replaced);
    EXPECT_EQ(broken.cx, replaced.cx);

    // Word breaks in multi-byte text: every line starts on a character.
    RECT rect{0, 0, 40, 0};
    const std::string words = "\xC3\x84pfel \xC3\x96l \xC3\x9C" "ber \xE2\x82\xAC" "uro";
    const int height = dc->DrawText(words, &rect, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    TEXTMETRIC m;
    dc->GetTextMetrics(&m);
    EXPECT_GE(height, 2 * m.tmHeight);
    EXPECT_EQ(height % m.tmHeight, 0);
}

TEST_F(GdiTextTest, CalcRectGivesTheSizeOfTheText) {
    auto dc = CDC::CreateScreenInformation();
    dc->SelectObject(&m_fonts.Find(Font("Arial", -13)));
    TEXTMETRIC m;
    dc->GetTextMetrics(&m);
    const int oneLine = dc->GetTextExtent("Region Name").cx;
    const int word = dc->GetTextExtent("Region").cx;
    struct Case {
        const char* what;
        const char* text;
        RECT rect;
        UINT format;
        int width, height;
    };
    const Case cases[] = {
        {"one line shrinks to the text", "Region Name", {10, 5, 500, 100}, DT_SINGLELINE, oneLine, m.tmHeight},
        {"one line grows to the text", "Region Name", {10, 5, 20, 6}, DT_SINGLELINE, oneLine, m.tmHeight},
        {"word breaks make lines", "Region Name", {10, 5, 10 + word + 2, 6}, DT_WORDBREAK, word, 2 * m.tmHeight},
        {"a word wider than the line keeps its width", "Region Name", {10, 5, 15, 6}, DT_WORDBREAK, word,
         2 * m.tmHeight},
        {"line ends", "Region\nName", {0, 0, 500, 0}, 0, word, 2 * m.tmHeight},
        {"line ends in one line", "Region\nName", {0, 0, 500, 0}, DT_SINGLELINE,
         dc->GetTextExtent("RegionName").cx, m.tmHeight},
        {"blank lines count", "a\n\nb", {0, 0, 500, 0}, 0, dc->GetTextExtent("a").cx, 3 * m.tmHeight},
        {"a tab goes to 8 average widths", "a\tb", {0, 0, 500, 0}, DT_EXPANDTABS | DT_SINGLELINE,
         8 * m.tmAveCharWidth + dc->GetTextExtent("b").cx, m.tmHeight},
        {"without expansion tabs take no room", "a\tb", {0, 0, 500, 0}, DT_SINGLELINE, dc->GetTextExtent("ab").cx,
         m.tmHeight},
        {"prefixes are taken out", "&Region", {0, 0, 500, 0}, DT_SINGLELINE, word, m.tmHeight},
        {"no prefix keeps the mark", "&&Region", {0, 0, 500, 0}, DT_SINGLELINE | DT_NOPREFIX,
         dc->GetTextExtent("&&Region").cx, m.tmHeight},
    };
    for (const Case& c : cases) {
        RECT rect = c.rect;
        const int height = dc->DrawText(c.text, -1, &rect, c.format | DT_CALCRECT);
        EXPECT_EQ(rect.left, c.rect.left) << c.what;
        EXPECT_EQ(rect.top, c.rect.top) << c.what;
        EXPECT_NEAR(rect.right - rect.left, c.width, 1) << c.what;
        EXPECT_EQ(rect.bottom - rect.top, c.height) << c.what;
        EXPECT_EQ(height, c.height) << c.what;
    }
}

// What a DC measured or drew before never changes a measure: every step
// on one DC, twice over (the second time from what the DC kept), equals the
// same step on a DC of its own.
TEST_F(GdiTextTest, AMeasureDoesNotDependOnWhatTheDcDidBefore) {
    struct Step {
        const char* text;
        UINT format;
        int right;
        LONG height;    // of the font
        bool bExtent;   // GetTextExtent instead of DrawText
        bool bDraw;     // drawn, not measured
    };
    const Step steps[] = {
        {"a\tb", DT_EXPANDTABS | DT_SINGLELINE, 500, -13, false, false},
        {"a\tb", 0, 0, -13, true, false},
        {"a\tb", DT_EXPANDTABS | DT_SINGLELINE, 500, -13, false, true},
        {"Region\nName", DT_SINGLELINE, 500, -13, false, false},
        {"Region\nName", 0, 500, -13, false, false},
        {"Region Name", DT_WORDBREAK, 60, -13, false, false},
        {"Region Name", DT_WORDBREAK, 500, -13, false, false},
        {"Region Name", DT_WORDBREAK, 60, -20, false, false},
        {"Region Name", 0, 0, -20, true, false},
        {"a\tb", DT_EXPANDTABS | DT_SINGLELINE, 500, -20, false, false},
    };
    auto run = [this](CDC& dc, const Step& step) {
        dc.SelectObject(&m_fonts.Find(Font("Arial", step.height)));
        if (step.bExtent) {
            const CSize size = dc.GetTextExtent(step.text);
            return std::make_pair(static_cast<int>(size.cx), static_cast<int>(size.cy));
        }
        RECT rect{0, 0, step.right, 0};
        const int height = dc.DrawText(step.text, -1, &rect, step.format | (step.bDraw ? 0u : UINT{DT_CALCRECT}));
        return std::make_pair(step.bDraw ? 0 : static_cast<int>(rect.right), height);
    };
    std::vector<std::pair<int, int>> alone;
    for (const Step& step : steps) alone.push_back(run(*CDC::CreateImage(600, 100), step));
    auto shared = CDC::CreateImage(600, 100);
    for (int pass = 0; pass < 2; ++pass)
        for (size_t n = 0; n < std::size(steps); ++n)
            EXPECT_EQ(run(*shared, steps[n]), alone[n]) << "step " << n << ", pass " << pass;
}

// A DC keeps a bounded number of texts shaped and reuses their layouts once
// it is full: a layout set up again for another text, wrap width, paragraph
// mode or tab stops measures and draws as a new one.
TEST_F(GdiTextTest, AReusedLayoutMeasuresAndDrawsAsANewOne) {
    const LOGFONT font = Font("Arial", -13);
    auto shared = CDC::CreateImage(300, 60);
    shared->SelectObject(&m_fonts.Find(font));
    // More texts than the DC keeps, in every shape.
    for (int n = 0; n < 3000; ++n) {
        const std::string text = std::to_string(n) + (n % 3 == 0 ? "\tRegion Name" : n % 3 == 1 ? " Line\nName" : "");
        RECT rect{0, 0, n % 2 == 0 ? 40 : 500, 0};
        shared->DrawText(text, &rect, DT_CALCRECT | (n % 4 == 0 ? DT_WORDBREAK | DT_EXPANDTABS : DT_SINGLELINE));
        shared->GetTextExtent(text + "!");
    }
    const struct {
        const char* text;
        UINT format;
    } cases[] = {{"Region Name", DT_SINGLELINE}, {"Region Name", DT_WORDBREAK}, {"a\tb", DT_EXPANDTABS | DT_SINGLELINE}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto alone = CDC::CreateImage(300, 60);
        alone->SelectObject(&m_fonts.Find(font));
        EXPECT_EQ(shared->GetTextExtent(c.text), alone->GetTextExtent(c.text));
        shared->FillRect(RECT{0, 0, 300, 60}, CBrush(RGB(255, 255, 255)));
        RECT a{5, 5, 60, 55}, b{5, 5, 60, 55};
        EXPECT_EQ(shared->DrawText(c.text, &a, c.format), alone->DrawText(c.text, &b, c.format));
        EXPECT_EQ(gditest::ComparePixels(shared->GetSurface(), alone->GetSurface(), 0).differing, 0);
    }
}

// Texts that recur among a long run of texts met once (a date among row
// keys) stay shaped: their layout is never set up again, and the cache
// never holds more layouts than its room.
TEST_F(GdiTextTest, RecurringTextsStayShapedAmongTextsMetOnce) {
    PangoContext* pContext = pango_font_map_create_context(pango_cairo_font_map_get_default());
    PangoFontDescription* pFont = pango_font_description_from_string("Arial 10");
    const std::string fontKey = "Arial 10";
    const ShapedTextCache::Shape shape{pFont, &fontKey, -1, true, -1};
    {
        ShapedTextCache cache(pContext, 8);
        PangoLayout* pDate = cache.Layout(shape, "12/23/2019");
        const guint serial = pango_layout_get_serial(pDate);
        for (int n = 0; n < 100; ++n) {
            cache.Layout(shape, std::to_string(1000 + n));
            if (n % 3 == 0) {
                PangoLayout* pAgain = cache.Layout(shape, "12/23/2019");
                EXPECT_EQ(pAgain, pDate) << n;
                EXPECT_EQ(pango_layout_get_serial(pAgain), serial) << n;
                EXPECT_STREQ(pango_layout_get_text(pAgain), "12/23/2019");
            }
            EXPECT_LE(cache.Size(), 8u);
        }
    }
    pango_font_description_free(pFont);
    g_object_unref(pContext);
}

TEST_F(GdiTextTest, CalcRectInTenthsOfAMillimetre) {
    auto dc = CDC::CreateScreenInformation();
    SetTenthMillimetreMapping(*dc);
    dc->SelectObject(&m_fonts.Find(Font("Arial", PointsToLogicalHeight(*dc, 10))));
    TEXTMETRIC m;
    dc->GetTextMetrics(&m);
    RECT rect{100, 200, 400, 200};
    const int height = dc->DrawText("North East Power Tools", -1, &rect, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    EXPECT_EQ(rect.left, 100);
    EXPECT_EQ(rect.top, 200);
    EXPECT_LE(rect.right, 400);
    EXPECT_NEAR(height, 2 * m.tmHeight, 2);  // two lines of 15 pixels
    EXPECT_EQ(rect.bottom - rect.top, height);
}

TEST_F(GdiTextTest, TabbedTextGoesToTheStopsGiven) {
    auto dc = CDC::CreateScreenInformation();
    dc->SelectObject(&m_fonts.Find(Font("Arial", -13)));
    TEXTMETRIC m;
    dc->GetTextMetrics(&m);
    const int b = dc->GetTextExtent("b").cx;
    EXPECT_EQ(LOWORD(dc->GetTabbedTextExtent("a\tb", -1, 0, nullptr)), 8 * m.tmAveCharWidth + b);
    const int every[] = {30};
    EXPECT_EQ(LOWORD(dc->GetTabbedTextExtent("a\tb\tc", -1, 1, every)), 60 + dc->GetTextExtent("c").cx);
    const int stops[] = {25, 100};
    EXPECT_EQ(LOWORD(dc->GetTabbedTextExtent("a\tb\tc", -1, 2, stops)), 100 + dc->GetTextExtent("c").cx);
    EXPECT_EQ(HIWORD(dc->GetTabbedTextExtent("a\tb", -1, 2, stops)), m.tmHeight);
}

TEST_F(GdiTextTest, TextMeasuresTheSameOnEverySurface) {
    zeltest::TempFolder folder("gdi-text");
    cairo_surface_t* window = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 400, 100);
    cairo_t* cr = cairo_create(window);
    cairo_scale(cr, 0.5, 0.5);  // a context whose user space is not its pixels
    std::unique_ptr<CDC> dcs[] = {
        CDC::CreateImage(480, 240),
        CDC::CreatePdf(folder.File("measure.pdf"), 1270, 635, 96),
        CDC::CreateRecording(480, 240),
        CDC::Attach(cr, 480, 240),
        CDC::CreateScreenInformation(),
    };
    const CFont& font = m_fonts.Find(Font("Arial", -13));
    TEXTMETRIC first{};
    CSize firstExtent;
    for (size_t i = 0; i < std::size(dcs); ++i) {
        ASSERT_NE(dcs[i], nullptr);
        dcs[i]->SelectObject(&font);
        TEXTMETRIC m;
        dcs[i]->GetTextMetrics(&m);
        const CSize extent = dcs[i]->GetTextExtent("South West Power Tools");
        if (i == 0) {
            first = m;
            firstExtent = extent;
            continue;
        }
        EXPECT_EQ(m.tmAscent, first.tmAscent) << i;
        EXPECT_EQ(m.tmHeight, first.tmHeight) << i;
        EXPECT_EQ(extent.cx, firstExtent.cx) << i;
    }
    dcs[1]->EndDoc();
    for (auto& dc : dcs) {
        dc.reset();
    }
    cairo_destroy(cr);
    cairo_surface_destroy(window);
}

// Chinese, Japanese and Korean text, which the metric-compatible free faces
// have no glyphs for, falls back through fontconfig to a face that has them
// (WenQuanYi Micro Hei, scripts/install-deps.sh) on every surface: drawn in
// Arial on an image or a window's context it is the same picture as drawn
// in that face itself (not boxes), and a PDF embeds that face and gives the
// text back.
TEST_F(GdiTextTest, TextInScriptsTheFreeFacesLackFallsBackToAFaceWithItsGlyphs) {
    const std::string text = "日本語中文한국어";
    const CFont& arial = m_fonts.Find(Font("Arial", -20));
    const CFont& cjk = m_fonts.Find(Font("WenQuanYi Micro Hei", -20));
    // Image surfaces, and a window's cairo context over one.
    const auto draw = [&](const CFont& font, bool bWindow, cairo_surface_t*& rpKept) {
        cairo_surface_t* pSurface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 240, 40);
        cairo_t* cr = cairo_create(pSurface);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        std::unique_ptr<CDC> dc = bWindow ? CDC::Attach(cr, 240, 40) : CDC::CreateImage(240, 40);
        dc->SelectObject(&font);
        dc->SetBkMode(TRANSPARENT);
        dc->TextOut(4, 4, text);
        if (!bWindow) {
            cairo_set_source_surface(cr, dc->GetSurface(), 0, 0);
            cairo_paint(cr);
        }
        dc.reset();
        cairo_destroy(cr);
        rpKept = pSurface;
    };
    for (bool bWindow : {false, true}) {
        SCOPED_TRACE(bWindow ? "a window's context" : "an image");
        cairo_surface_t* pArial = nullptr;
        cairo_surface_t* pFace = nullptr;
        draw(arial, bWindow, pArial);
        draw(cjk, bWindow, pFace);
        const gditest::PixelDifference d = gditest::ComparePixels(pArial, pFace, 0);
        EXPECT_TRUE(d.sameSize);
        EXPECT_EQ(d.differing, 0) << "largest difference " << d.largest;
        // Something was drawn.
        cairo_surface_t* pBlank = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 240, 40);
        cairo_t* cr = cairo_create(pBlank);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        cairo_destroy(cr);
        EXPECT_GT(gditest::ComparePixels(pArial, pBlank, 64).differing, 100);
        for (cairo_surface_t* p : {pArial, pFace, pBlank}) cairo_surface_destroy(p);
    }
    // A PDF document.
    zeltest::TempFolder folder("gdi-cjk");
    const std::string pdf = folder.File("cjk.pdf");
    {
        std::unique_ptr<CDC> dc = CDC::CreatePdf(pdf, 1270, 635, 96);
        ASSERT_NE(dc, nullptr);
        dc->SelectObject(&arial);
        dc->TextOut(20, 20, text);
        dc->EndDoc();
    }
    const zeltest::ProgramRun fonts = zeltest::RunProgram({"/usr/bin/pdffonts", pdf});
    ASSERT_EQ(fonts.status, 0) << fonts.err;
    EXPECT_NE(fonts.out.find("WenQuanYi"), std::string::npos) << fonts.out;
    const zeltest::ProgramRun back = zeltest::RunProgram({"/usr/bin/pdftotext", pdf, "-"});
    ASSERT_EQ(back.status, 0) << back.err;
    EXPECT_NE(back.out.find(text), std::string::npos) << back.out;
}
