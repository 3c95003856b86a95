// Pictures drawn through the layer against golden PNGs: line styles and
// widths at two zooms, pattern brushes, text in each alignment, a stretched
// DIB; the same page on an image and in a PDF; recorded pictures played
// back scaled.
#include "GdiFontCache.h"
#include "GdiTestSupport.h"
#include "ZelRunProgram.h"
#include "ZelTestFolder.h"

#include "platform/gdi/bitmap/DibBlock.h"

#include <gtest/gtest.h>

#include <filesystem>

using gditest::ExpectMatchesGolden;
using gditest::Font;
using gditest::GdiTest;
using gditest::PixelAt;

namespace {

// Lines of the border styles in 0.1 mm: solid widths from one pixel to a
// millimetre, a dotted guide, rectangles with wide pens.
void DrawLines(CDC& dc) {
    // Width 0 asks for a line one pixel wide at every zoom, while the other widths scale: 10 units
    // are 1 mm, about 3.8 pixels at 96 dpi and twice that at zoom 200.
    const CPen hairline(PS_SOLID, 0, RGB(0, 0, 0));
    const CPen thin(PS_SOLID, 3, RGB(0, 0, 128));
    const CPen medium(PS_SOLID, 6, RGB(0, 128, 0));
    const CPen thick(PS_SOLID, 10, RGB(128, 0, 0));
    const CPen guide(PS_DOT, 0, RGB(0x7D, 0x7D, 0x7D));
    const CPen* pens[] = {&hairline, &thin, &medium, &thick, &guide};
    // Each pen draws one horizontal and one vertical line, 30 units apart, so both directions of
    // every width and style are in the picture.
    for (int i = 0; i < 5; ++i) {
        dc.SelectObject(pens[i]);
        dc.MoveTo(20, 20 + i * 30);
        dc.LineTo(220, 20 + i * 30);
        dc.MoveTo(250 + i * 30, 20);
        dc.LineTo(250 + i * 30, 160);
    }
    // A slanted line, where the edge can't fall on whole pixels as it can in the grid above.
    dc.SelectObject(&medium);
    dc.MoveTo(420, 20);
    dc.LineTo(500, 160);
    const CBrush hollow = CBrush::Hollow();
    const CBrush yellow(RGB(255, 255, 160));
    dc.SelectObject(&thick);
    dc.SelectObject(&yellow);
    dc.Rectangle(20, 180, 140, 240);
    dc.SelectObject(&guide);
    // The hollow brush replaces the yellow one and stays selected for the last rectangle too, so
    // both show only their outlines.
    dc.SelectObject(&hollow);
    dc.Rectangle(160, 180, 280, 240);
    dc.SelectObject(&hairline);
    dc.Rectangle(300, 180, 420, 240);
}

// The two-colour patterns of backgrounds: hatches, checks and dots.
const std::array<BYTE, 8> kPatterns[] = {
    {0xFF, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00},  // horizontal
    {0x88, 0x88, 0x88, 0x88, 0x88, 0x88, 0x88, 0x88},  // vertical
    {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01},  // diagonal
    {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55},  // checks
    {0x88, 0x00, 0x22, 0x00, 0x88, 0x00, 0x22, 0x00},  // dots
    {0xFF, 0x88, 0x88, 0x88, 0xFF, 0x88, 0x88, 0x88},  // grid
};

// Works in whatever mapping the caller has set and expects one unit to be a pixel. It leaves black
// text, a white background and brush origin 0 behind, and DrawPage relies on the black for its
// text.
void DrawPatterns(CDC& dc) {
    const COLORREF fore[] = {RGB(0, 0, 0), RGB(0, 0, 160), RGB(160, 0, 0)};
    const COLORREF back[] = {RGB(255, 255, 255), RGB(255, 255, 200), RGB(200, 255, 255)};
    for (int i = 0; i < 6; ++i) {
        // The brush holds just the 8 x 8 bits. Its two colours come from the DC's text and
        // background colours, which is why both are set before each fill.
        const CBrush brush = CBrush::Pattern(kPatterns[i]);
        dc.SetTextColor(fore[i % 3]);
        dc.SetBkColor(back[i % 3]);
        // Squares of 56 with gaps of 8, three to a row: i = 4 is column 1 of row 1, so left and
        // top are both 72.
        const int left = 8 + (i % 3) * 64, top = 8 + (i / 3) * 64;
        dc.FillRect(RECT{left, top, left + 56, top + 56}, brush);
    }
    // The same pattern from another brush origin is shifted with it.
    const CBrush diagonal = CBrush::Pattern(kPatterns[2]);
    dc.SetTextColor(RGB(0, 0, 0));
    dc.SetBkColor(RGB(255, 255, 255));
    // The two squares share their left edge and lie 64 rows apart, a multiple of the pattern's 8,
    // so without this shift they would look the same. The origin goes back to 0 before the second
    // fill.
    dc.SetBrushOrg(3, 0);
    dc.FillRect(RECT{200, 8, 256, 64}, diagonal);
    dc.SetBrushOrg(0, 0);
    dc.FillRect(RECT{200, 72, 256, 128}, diagonal);
}

// Text in boxes in 0.1 mm: each alignment with word breaks, one line
// centred vertically, tab stops, an opaque label, font styles.
void DrawTexts(CDC& dc, GdiFontCache& fonts) {
    // The height is worked out from the DC's present mapping, so the caller has to set that
    // mapping before calling this function.
    const int height = PointsToLogicalHeight(dc, 10);
    const CPen box(PS_SOLID, 0, RGB(160, 160, 160));
    const CBrush hollow = CBrush::Hollow();
    dc.SelectObject(&box);
    dc.SelectObject(&hollow);
    dc.SetBkMode(TRANSPARENT);
    dc.SelectObject(&fonts.Find(Font("Arial", height)));
    const char* words = "Revenue by region and product line, largest first";
    const UINT alignments[] = {DT_LEFT, DT_CENTER, DT_RIGHT};
    for (int i = 0; i < 3; ++i) {
        // Boxes 320 units wide and 20 apart: 20 to 340, 360 to 680 and 700 to 1020. All have the
        // same text, so only the alignment differs.
        RECT rect{20 + i * 340, 20, 340 + i * 340, 200};
        dc.Rectangle(rect);
        dc.DrawText(words, -1, &rect, alignments[i] | DT_WORDBREAK | DT_NOPREFIX);
    }
    RECT single{20, 220, 660, 320};
    dc.Rectangle(single);
    // The string is UTF-8, and the three escaped bytes are a single dash. DT_VCENTER takes effect
    // only together with DT_SINGLELINE.
    dc.DrawText("Mid West \xE2\x80\x94 one line, centred", -1, &single,
                DT_SINGLELINE | DT_VCENTER | DT_CENTER | DT_NOPREFIX);
    RECT tabs{680, 220, 1040, 420};
    dc.Rectangle(tabs);
    // The line feeds break the lines without DT_WORDBREAK, and DT_EXPANDTABS is what turns the
    // tabs into column stops.
    dc.DrawText("Region\tLine\nPacific\tFasteners\nSouth West\tTools", -1, &tabs, DT_EXPANDTABS | DT_NOPREFIX);

    // With an opaque background the label's grey box is painted by the text call itself, in the
    // background colour, so no rectangle is drawn for it.
    dc.SetBkMode(OPAQUE);
    dc.SetBkColor(RGB(0xDF, 0xDF, 0xDF));
    dc.SetTextColor(RGB(0x7F, 0x7F, 0x7F));
    LOGFONT label = Font("Arial", 32, 200);
    // A negative height asks for the character height, without the internal leading that a
    // positive cell height includes.
    label.lfHeight = -32;
    dc.SelectObject(&fonts.Find(label));
    dc.TextOut(24, 340, "Data Frame");
    // Mode and colour go back to transparent and black, or the styled samples below would come out
    // grey on grey boxes.
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(0, 0, 0));

    LOGFONT styled = Font("Times New Roman", height, FW_BOLD);
    dc.SelectObject(&fonts.Find(styled));
    dc.TextOut(20, 400, "Bold serif");
    // Starting again from a fresh font drops the bold weight, so each sample shows one style.
    styled = Font("Times New Roman", height);
    styled.lfItalic = 1;
    dc.SelectObject(&fonts.Find(styled));
    dc.TextOut(240, 400, "Italic serif");
    styled = Font("Courier New", height);
    styled.lfUnderline = 1;
    dc.SelectObject(&fonts.Find(styled));
    dc.TextOut(20, 460, "Underlined mono");
    // This sample reuses the font above, so the underline has to be cleared or the text would have
    // both lines.
    styled.lfUnderline = 0;
    styled.lfStrikeOut = 1;
    dc.SelectObject(&fonts.Find(styled));
    dc.TextOut(360, 460, "Struck out");
}

// A 4 x 3 DIB of 8 bits per pixel with a four-colour palette.
std::vector<BYTE> SampleDib() {
    // The first row given is the top one, and the colours are written 0xRRGGBB. The block is 40
    // header bytes, 16 of palette and 12 of pixels, 68 in all; the test of damaged DIBs counts on
    // these offsets.
    return gditest::PackedDib8({{0, 1, 2, 3}, {1, 2, 3, 0}, {2, 3, 0, 1}},
                               {0xC00000, 0x00A000, 0x0000C0, 0xF0F000});
}

void DrawDib(CDC& dc) {
    const DibBlock dib(SampleDib());
    // Each source pixel becomes a square of 30 x 30, and in the second call, which takes 2 x 2
    // pixels, one of 50 x 50.
    dc.StretchDIBits(10, 10, 120, 90, 0, 0, 4, 3, dib);
    // Part of it, larger.
    dc.StretchDIBits(140, 10, 100, 100, 1, 1, 2, 2, dib);
}

// One page with a bit of everything, for the PNG and the PDF.
void DrawPage(CDC& dc, GdiFontCache& fonts) {
    // The page changes between 0.1 mm and pixels, and each part relies on the mapping set just
    // before it. The lines end at 500 units, about 189 pixels, so the patterns start clear of them
    // at pixel 205; the DIB goes below the lines at 100.
    SetTenthMillimetreMapping(dc);
    DrawLines(dc);
    dc.SetMapMode(MM_TEXT);
    dc.SetViewportOrg(205, 0);
    DrawPatterns(dc);
    dc.SetViewportOrg(0, 100);
    DrawDib(dc);
    // The shift made for the DIB has to go first, or the text would land 100 pixels too low.
    dc.SetViewportOrg(0, 0);
    SetTenthMillimetreMapping(dc);
    // A window origin of -560 moves logical y 0 down by 560 units, to about pixel 212, below the
    // DIB's last row at 200.
    dc.SetWindowOrg(0, -560);
    dc.SelectObject(&fonts.Find(Font("Arial", PointsToLogicalHeight(dc, 10))));
    dc.SetBkMode(TRANSPARENT);
    RECT rect{20, 0, 1200, 80};
    dc.DrawText("The same page on an image and in a PDF, centred in its box.", -1, &rect,
                DT_WORDBREAK | DT_CENTER | DT_NOPREFIX);
}

}  // namespace

class GdiGoldenTest : public GdiTest {
protected:
    // Belongs to the fixture and so outlives the DCs made inside a test, which are given pointers
    // to its fonts.
    GdiFontCache m_fonts;
};

// At 96 dpi the drawing reaches 500 x 240 units, about 189 x 91 pixels, and so fits the image.
TEST_F(GdiGoldenTest, LineStylesAndWidthsAtZoom100) {
    auto dc = CDC::CreateImage(220, 100);
    SetTenthMillimetreMapping(*dc);
    DrawLines(*dc);
    ExpectMatchesGolden(*dc, "lines-zoom100", 0, 0);
}

// The same units at twice the scale reach about 378 x 181 pixels. Zero-width pens should still be
// one pixel wide here.
TEST_F(GdiGoldenTest, LineStylesAndWidthsAtZoom200) {
    auto dc = CDC::CreateImage(420, 190);
    SetTenthMillimetreMapping(*dc, 200);
    DrawLines(*dc);
    ExpectMatchesGolden(*dc, "lines-zoom200", 0, 0);
}

// The last squares end at 256 and 128, which leaves the same margin of 8 pixels on every side.
TEST_F(GdiGoldenTest, PatternBrushes) {
    auto dc = CDC::CreateImage(264, 136);
    DrawPatterns(*dc);
    ExpectMatchesGolden(*dc, "pattern-brushes", 0, 0);
}

TEST_F(GdiGoldenTest, TextInEachAlignmentWithWordBreaksAndTabs) {
    auto dc = CDC::CreateImage(400, 200);
    SetTenthMillimetreMapping(*dc);
    DrawTexts(*dc, m_fonts);
    ExpectMatchesGolden(*dc, "text-alignment");
}

TEST_F(GdiGoldenTest, DibStretchedIntoRectangles) {
    auto dc = CDC::CreateImage(250, 120);
    DrawDib(*dc);
    ExpectMatchesGolden(*dc, "dib-stretched", 0, 0);
}

// Each case changes one byte of a good DIB, and the call must return 0 and draw nothing.
TEST_F(GdiGoldenTest, DibsThatTheirBytesDoNotHoldAreRefused) {
    auto dc = CDC::CreateImage(20, 20);
    std::vector<BYTE> bytes = SampleDib();
    struct Damage {
        const char* what;
        size_t at;
        BYTE value;
    };
    // The offsets are those of the 40-byte header. Byte 33 is the second byte of the colour count,
    // so 4 becomes 260; byte 8 is the low byte of the height, and 200 rows of 4 bytes need 800
    // where 12 are present.
    const Damage damages[] = {
        {"more colours than 8 bits index", 33, 0x01},   // 256 + 4 colours
        {"a header size of neither form", 0, 41},
        {"rows beyond the bytes", 8, 200},
        {"a bit count that is none", 14, 7},
    };
    for (const Damage& d : damages) {
        // A fresh copy for each case, so that one damage can't hide behind another.
        std::vector<BYTE> damaged = bytes;
        damaged[d.at] = d.value;
        EXPECT_EQ(dc->StretchDIBits(0, 0, 20, 20, 0, 0, 4, 3, DibBlock(damaged)), 0) << d.what;
    }
    std::vector<BYTE> truncated(bytes.begin(), bytes.end() - 1);
    EXPECT_EQ(dc->StretchDIBits(0, 0, 20, 20, 0, 0, 4, 3, DibBlock(truncated)), 0);
    // Samples the diagonal at 0, 5, 10 and 15: the image is still white, so no refused call
    // painted there before giving up.
    for (int y = 0; y < 20; y += 5) {
        EXPECT_EQ(PixelAt(*dc, y, y), 0xFFFFFFu);
    }
    // The undamaged bytes do draw and give the 3 source rows as the result, which shows that the
    // damage caused the refusals.
    EXPECT_EQ(dc->StretchDIBits(0, 0, 20, 20, 0, 0, 4, 3, DibBlock(bytes)), 3);
    EXPECT_EQ(PixelAt(*dc, 0, 0), 0xC00000u);
}

TEST_F(GdiGoldenTest, ThePageInAPdfLooksAsOnTheImage) {
    const int paperWidth = 1270, paperHeight = 635;  // 480 x 240 pixels at 96 dpi
    // 1270 x 96 / 254 = 480 and 635 x 96 / 254 = 240, so image and PDF page have the same size in
    // pixels and can be compared one to one.
    auto image = CDC::CreateImage(MulDiv(paperWidth, 96, 254), MulDiv(paperHeight, 96, 254));
    DrawPage(*image, m_fonts);
    ExpectMatchesGolden(*image, "page");

    zeltest::TempFolder folder("gdi-pdf");
    const std::string pdf = folder.File("page.pdf");
    auto document = CDC::CreatePdf(pdf, paperWidth, paperHeight, 96);
    ASSERT_NE(document, nullptr);
    DrawPage(*document, m_fonts);
    // The page and the document have to be ended before the file is rendered below, since the PDF
    // is complete only then.
    document->EndPage();
    ASSERT_TRUE(document->EndDoc());

    cairo_surface_t* rendered = gditest::RenderPdfPage(pdf, 96);
    ASSERT_NE(rendered, nullptr);
    // The renderer antialiases text and the edges of one-pixel pattern
    // squares on its own: up to 3 % of the page may be off by more than the
    // tolerance (about 2 % are).
    const int tolerance = 48, allowed = 480 * 240 * 3 / 100;
    const gditest::PixelDifference diff = gditest::ComparePixels(rendered, image->GetSurface(), tolerance);
    std::printf("[pdf against image] differing pixels %d (allowed %d), largest channel difference %d (tolerance %d)\n",
                diff.differing, allowed, diff.largest, tolerance);
    // These are EXPECTs because an ASSERT would leave the function here, skipping both the saved
    // pictures and the release of the surface.
    EXPECT_TRUE(diff.sameSize);
    EXPECT_LE(diff.differing, allowed);
    if (!diff.sameSize || diff.differing > allowed) {
        cairo_surface_write_to_png(rendered, ZEL_GDI_TEST_DATA "/golden/page.pdf.actual.png");
        // Without overwrite_existing the copy would throw when an earlier failure had left its
        // file there.
        std::filesystem::copy_file(pdf, ZEL_GDI_TEST_DATA "/golden/page.actual.pdf",
                                   std::filesystem::copy_options::overwrite_existing);
    }
    cairo_surface_destroy(rendered);
}

// The comparison that lets a PDF's unrounded glyphs sit up to a pixel off
// still finds a text two pixels off, a missing word and a missing line.
TEST_F(GdiGoldenTest, APixelsNeighboursCountAsItsPlaceButNoFurther) {
    const CFont& font = m_fonts.Find(Font("Arial", -16));
    // dx and dy move only the text; the line stays at row 45, so a shifted case differs in its
    // glyphs alone.
    const auto draw = [&](int dx, int dy, const char* lpszText, bool bLine) {
        auto dc = CDC::CreateImage(240, 60);
        dc->SelectObject(&font);
        dc->SetBkMode(TRANSPARENT);
        dc->TextOut(10 + dx, 10 + dy, lpszText);
        if (bLine) dc->FillRect(RECT{10, 45, 200, 46}, CBrush(RGB(0, 0, 0)));
        return dc;
    };
    const auto page = draw(0, 0, "North East 1234 12/23/2021", true);
    // Each case owns its DC, which keeps the surface alive until the loop has compared it.
    const struct {
        const char* what;
        std::unique_ptr<CDC> other;
        bool bSame;
    } cases[] = {
        {"the same", draw(0, 0, "North East 1234 12/23/2021", true), true},
        {"a pixel across", draw(1, 0, "North East 1234 12/23/2021", true), true},
        {"a pixel down", draw(0, 1, "North East 1234 12/23/2021", true), true},
        {"two pixels across", draw(2, 0, "North East 1234 12/23/2021", true), false},
        {"two pixels down", draw(0, 2, "North East 1234 12/23/2021", true), false},
        {"a word missing", draw(0, 0, "North East 12/23/2021", true), false},
        {"the line missing", draw(0, 0, "North East 1234 12/23/2021", false), false},
    };
    for (const auto& c : cases) {
        const gditest::PixelDifference diff =
            gditest::ComparePixelsWithinAPixel(c.other->GetSurface(), page->GetSurface(), gditest::kPixelTolerance);
        // A real difference must show clearly, not by a stray pixel or two: the missing line alone
        // is 190 pixels long.
        if (c.bSame)
            EXPECT_EQ(diff.differing, 0) << c.what;
        else
            EXPECT_GT(diff.differing, 40) << c.what;
    }
}

TEST_F(GdiGoldenTest, RecordedPicturePlaysScaledIntoARectangle) {
    auto recording = CDC::CreateRecording(100, 100);
    EXPECT_EQ(recording->GetDeviceCaps(TECHNOLOGY), DT_METAFILE);
    recording->FillRect(RECT{0, 0, 50, 50}, CBrush(RGB(255, 0, 0)));
    recording->FillRect(RECT{50, 50, 100, 100}, CBrush(RGB(0, 0, 255)));
    const GdiMetafile picture = recording->CloseRecording();
    recording.reset();  // the picture lives on without its DC
    ASSERT_FALSE(picture.IsEmpty());

    auto dc = CDC::CreateImage(240, 240);
    SetTenthMillimetreMapping(*dc);  // 38 pixels a centimetre
    // The 100 x 100 recording fills 500 x 500 units, so one recorded unit becomes 5 and the
    // middle, at 350, falls near pixel 132. Pixel (150, 150) is therefore in the blue quarter, and
    // (200, 60) in the top right one, where nothing was recorded.
    dc->PlayMetaFile(picture, RECT{100, 100, 600, 600});  // pixels 38..228
    EXPECT_EQ(PixelAt(*dc, 37, 37), 0xFFFFFFu);
    EXPECT_EQ(PixelAt(*dc, 40, 40), 0xFF0000u);
    EXPECT_EQ(PixelAt(*dc, 150, 150), 0x0000FFu);
    EXPECT_EQ(PixelAt(*dc, 200, 60), 0xFFFFFFu);
    EXPECT_EQ(PixelAt(*dc, 230, 230), 0xFFFFFFu);
    // A DC that isn't recording gives an empty picture.
    EXPECT_TRUE(CDC::CreateImage(10, 10)->CloseRecording().IsEmpty());
}

TEST_F(GdiGoldenTest, ACallersContextIsDrawnOnAndLeftAsItWas) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 40, 40);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_translate(cr, 10, 10);  // the window's client area starts here
    {
        // The inner scope destroys the DC before the context is checked, as its settings are
        // undone only then.
        auto dc = CDC::Attach(cr, 30, 30);
        EXPECT_EQ(dc->GetDeviceCaps(TECHNOLOGY), DT_RASDISPLAY);
        dc->IntersectClipRect(0, 0, 20, 20);
        dc->FillRect(RECT{0, 0, 5, 5}, CBrush(RGB(255, 0, 0)));
        // The clip ends at 20, so of this square only 15 to 20 is painted, which is 25 to 30 on
        // the surface after the shift by 10.
        dc->FillRect(RECT{15, 15, 30, 30}, CBrush(RGB(0, 0, 255)));
    }
    EXPECT_EQ(cairo_get_antialias(cr), CAIRO_ANTIALIAS_DEFAULT);
    // Lands on surface pixel (35, 35), outside the DC's clip, so it turns green only if the clip
    // has gone and the caller's shift by 10 is still there.
    cairo_rectangle(cr, 25, 25, 1, 1);  // the DC's clip is gone with it
    cairo_set_source_rgb(cr, 0, 1, 0);
    cairo_fill(cr);
    // Cairo requires a flush before the pixels are read directly.
    cairo_surface_flush(surface);
    auto pixel = [&](int x, int y) {
        const unsigned char* data = cairo_image_surface_get_data(surface);
        // The stride counts bytes, so the row is found before the cast to 32-bit pixels. The top
        // byte of this format is unused and is masked off.
        return reinterpret_cast<const uint32_t*>(data + y * cairo_image_surface_get_stride(surface))[x] & 0xFFFFFF;
    };
    EXPECT_EQ(pixel(10, 10), 0xFF0000u);
    EXPECT_EQ(pixel(9, 9), 0xFFFFFFu);
    EXPECT_EQ(pixel(29, 29), 0x0000FFu);
    EXPECT_EQ(pixel(30, 30), 0xFFFFFFu);  // clipped
    EXPECT_EQ(pixel(35, 35), 0x00FF00u);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

TEST_F(GdiGoldenTest, TheImageOfADcBecomesADibThatDrawsTheSame) {
    auto dc = CDC::CreateImage(250, 120);
    DrawDib(*dc);
    const std::unique_ptr<DibBlock> dib = dc->CopyToDib();
    ASSERT_NE(dib, nullptr);
    EXPECT_EQ(CheckDib(*dib), DibCheck::ok);
    EXPECT_EQ(GetDibWidth(*dib), 250);
    auto copy = CDC::CreateImage(250, 120);
    // Drawn at its own size, so nothing is resampled and the copy can be held to the same golden
    // picture as the original drawing.
    EXPECT_EQ(copy->StretchDIBits(0, 0, 250, 120, 0, 0, 250, 120, *dib), 120);
    ExpectMatchesGolden(*copy, "dib-stretched", 0, 0);
    // The reference printer has no image to copy, and the result is null.
    EXPECT_EQ(CDC::CreateReferencePrinter()->CopyToDib(), nullptr);
}

TEST_F(GdiGoldenTest, TextIsClippedToItsRectangleUnlessAskedNotTo) {
    auto dc = CDC::CreateImage(120, 40);
    dc->SelectObject(&m_fonts.Find(Font("Arial", -20)));
    dc->SetBkMode(TRANSPARENT);
    auto darkRightOf = [&](int x0) {
        int dark = 0;
        for (int y = 0; y < 40; ++y) {
            for (int x = x0; x < 120; ++x) {
                // Compares the whole 0xRRGGBB number, which separates dark from light only because
                // the text is black on white and its edges are grey.
                dark += PixelAt(*dc, x, y) < 0x808080;
            }
        }
        return dark;
    };
    RECT rect{0, 0, 30, 40};
    // The clipped text has to come first: both calls draw on the same image, and the unclipped one
    // leaves dark pixels right of 30.
    dc->DrawText("Clipped text", -1, &rect, DT_SINGLELINE | DT_NOPREFIX);
    EXPECT_EQ(darkRightOf(30), 0);
    dc->DrawText("Clipped text", -1, &rect, DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP);
    EXPECT_GT(darkRightOf(30), 20);
}

// A clip rectangle of its own cuts right-aligned text where the box would
// not; a text that fits, drawn clipped, unclipped and again after enough
// other texts to empty the DC's store of shaped texts, sets the same pixels.
TEST_F(GdiGoldenTest, TextKeptShapedAndLeftUnclippedWhereItFitsDrawsTheSame) {
    auto image = [&](auto draw) {
        auto dc = CDC::CreateImage(160, 40);
        dc->SetBkMode(TRANSPARENT);
        draw(*dc);
        return dc;
    };
    const auto select = [&](CDC& dc, bool bItalic, bool bUnderline) {
        LOGFONT font = Font("Arial", -20);
        font.lfItalic = bItalic;
        font.lfUnderline = bUnderline;
        dc.SelectObject(&m_fonts.Find(font));
    };
    for (const bool bItalic : {false, true}) {
        for (const bool bUnderline : {false, true}) {
            const auto draw = [&](UINT extra, int nOthers) {
                return image([&](CDC& dc) {
                    select(dc, bItalic, bUnderline);
                    for (int n = 0; n < nOthers; ++n) {
                        // An empty box without DT_NOCLIP clips these texts away entirely, so they
                        // fill the store of shaped texts and leave no pixels to upset the
                        // comparison.
                        RECT other{0, 0, 0, 0};
                        dc.DrawText("other " + std::to_string(n), &other, DT_SINGLELINE | DT_NOPREFIX);
                    }
                    RECT rect{10, 5, 150, 35};
                    dc.DrawText("Fits well", &rect, DT_SINGLELINE | DT_NOPREFIX | DT_CENTER | extra);
                });
            };
            const auto clipped = draw(0, 0);
            const auto unclipped = draw(DT_NOCLIP, 0);
            // 3000 different texts come first, so "Fits well" is drawn after the store has been
            // emptied.
            const auto reshaped = draw(0, 3000);
            const gditest::PixelDifference same = gditest::ComparePixels(clipped->GetSurface(), unclipped->GetSurface(), 0);
            EXPECT_EQ(same.differing, 0) << bItalic << bUnderline;
            EXPECT_EQ(gditest::ComparePixels(reshaped->GetSurface(), clipped->GetSurface(), 0).differing, 0)
                << bItalic << bUnderline;
        }
    }
    // A slanted last letter reaching past the right edge of its box is cut
    // there, though the line's width fits.
    const auto slanted = image([&](CDC& dc) {
        select(dc, true, false);
        RECT box{10, 5, 150, 35};
        dc.DrawText("Fits well", &box, DT_SINGLELINE | DT_NOPREFIX | DT_RIGHT);
    });
    int darkPast = 0;
    // The limit is close to white here, so that even the faint edge of a cut letter would count.
    for (int y = 0; y < 40; ++y)
        for (int x = 150; x < 160; ++x) darkPast += PixelAt(*slanted, x, y) < 0xF0F0F0;
    EXPECT_EQ(darkPast, 0);
    // In a 30-unit box, clipped to a wider rectangle: the text runs past
    // its box but stops at the clip.
    const auto overrun = image([&](CDC& dc) {
        select(dc, false, false);
        // The text starts at 70 and is too long for the 30 units of its box. The clip reaches from
        // 40 to 130, wider than the box on both sides, so the end at 130 can only come from the
        // clip.
        RECT box{70, 0, 100, 40};
        dc.DrawTextClipped("Clipped text", &box, DT_SINGLELINE | DT_NOPREFIX, RECT{40, 0, 130, 40});
    });
    auto darkIn = [&](int x0, int x1) {
        int dark = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = x0; x < x1; ++x) dark += PixelAt(*overrun, x, y) < 0x808080;
        return dark;
    };
    EXPECT_GT(darkIn(100, 130), 20);  // past the box, inside the clip
    EXPECT_EQ(darkIn(0, 40), 0);      // left of the clip
    EXPECT_EQ(darkIn(130, 160), 0);
}

TEST_F(GdiGoldenTest, APdfThatCannotBeWrittenIsRefused) {
    EXPECT_EQ(CDC::CreatePdf("/nonexistent-folder/page.pdf", 2159, 2794), nullptr);
    zeltest::TempFolder folder("gdi-pdf");
    // The folder exists here, so the refusal comes from the resolution of 0, and in the next call
    // from the width of 0.
    EXPECT_EQ(CDC::CreatePdf(folder.File("page.pdf"), 2159, 2794, 0), nullptr);
    EXPECT_EQ(CDC::CreatePdf(folder.File("page.pdf"), 0, 2794), nullptr);
}
