// Text on PDF pages: a page hands its lines to cairo in runs of one font and
// colour, and whatever else is drawn (fills, clips, the page's end) still
// lands in the order of the calls; the document reads as the texts drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GdiDC.h"
#include "GdiFontCache.h"
#include "GdiTestSupport.h"
#include "ZelFileSizeLimit.h"
#include "ZelRunProgram.h"
#include "ZelTestFolder.h"

namespace {

using gditest::Font;

constexpr int kPaperWidth = 1270, kPaperHeight = 635;  // 480 x 240 pixels at 96 dpi

uint32_t Pixel(cairo_surface_t* pSurface, int x, int y) {
    const unsigned char* data = cairo_image_surface_get_data(pSurface);
    return reinterpret_cast<const uint32_t*>(data + y * cairo_image_surface_get_stride(pSurface))[x] &
           0xFFFFFF;
}

// The pixels of a rectangle (right and bottom excluded) for which the test holds.
int Count(cairo_surface_t* pSurface, const RECT& box, const std::function<bool(int, int, int)>& test) {
    cairo_surface_flush(pSurface);
    int n = 0;
    for (int y = box.top; y < box.bottom; ++y)
        for (int x = box.left; x < box.right; ++x) {
            const uint32_t c = Pixel(pSurface, x, y);
            n += test(static_cast<int>(c >> 16), static_cast<int>((c >> 8) & 0xFF),
                      static_cast<int>(c & 0xFF));
        }
    return n;
}

bool Dark(int r, int g, int b) {
    return r < 100 && g < 100 && b < 100;
}
bool Red(int r, int g, int b) {
    return r > 160 && g < 100 && b < 100;
}
bool Green(int r, int g, int b) {
    return g > 100 && r < 100 && b < 100;
}
bool Blue(int r, int g, int b) {
    return b > 160 && r < 100 && g < 100;
}

class GdiPdfTextTest : public gditest::GdiTest {
protected:
    // A document of 480 x 240 pixels drawing transparent text in Arial of
    // the height given.
    std::unique_ptr<CDC> NewDocument(const std::string& path, LONG nHeight) {
        auto document = CDC::CreatePdf(path, kPaperWidth, kPaperHeight, 96);
        if (document != nullptr) {
            document->SelectObject(&m_fonts.Find(Font("Arial", nHeight)));
            document->SetBkMode(TRANSPARENT);
        }
        return document;
    }

    zeltest::TempFolder m_folder{"gdi-pdf-text"};
    GdiFontCache m_fonts;
};

TEST_F(GdiPdfTextTest, TextsKeepTheirPlaceAmongFillsClipsAndPages) {
    const std::string pdf = m_folder.File("texts.pdf");
    auto document = NewDocument(pdf, -40);
    ASSERT_NE(document, nullptr);
    CDC& dc = *document;

    // A text and then a fill over it: the fill hides it.
    dc.TextOut(10, 10, "MMMM");
    dc.FillRect(RECT{0, 0, 240, 65}, CBrush(RGB(255, 255, 255)));
    // A fill and then a text on it: the text shows on the fill.
    dc.FillRect(RECT{0, 70, 240, 130}, CBrush(RGB(255, 0, 0)));
    dc.SetTextColor(RGB(0, 0, 255));
    dc.TextOut(10, 75, "MMMM");
    // A text inside a clip of the DC's state: cut where the clip ends.
    dc.SetTextColor(RGB(0, 0, 0));
    const int saved = dc.SaveDC();
    dc.IntersectClipRect(250, 0, 330, 65);
    dc.TextOut(250, 10, "MMMMMM");
    dc.RestoreDC(saved);
    // A text clipped by DrawText: cut the same way, and the next text is not.
    RECT cell{250, 75, 480, 130};
    const RECT clip{250, 70, 330, 130};
    dc.DrawTextClipped("MMMMMM", 6, &cell, DT_SINGLELINE | DT_NOPREFIX, &clip);
    // Two colours side by side in one font.
    dc.SetTextColor(RGB(255, 0, 0));
    dc.TextOut(10, 150, "MMM");
    dc.SetTextColor(RGB(0, 160, 0));
    dc.TextOut(140, 150, "MMM");
    dc.EndPage();
    // The second page holds only its own text.
    dc.SetTextColor(RGB(0, 0, 0));
    dc.TextOut(10, 10, "MMM");
    dc.EndPage();
    ASSERT_TRUE(dc.EndDoc());

    cairo_surface_t* page = gditest::RenderPdfPage(pdf, 96);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(Count(page, RECT{0, 0, 240, 65}, Dark), 0);
    EXPECT_GT(Count(page, RECT{0, 70, 240, 130}, Blue), 100);
    EXPECT_GT(Count(page, RECT{250, 0, 330, 65}, Dark), 100);
    EXPECT_EQ(Count(page, RECT{335, 0, 480, 65}, Dark), 0);
    EXPECT_GT(Count(page, RECT{250, 70, 330, 130}, Dark), 100);
    EXPECT_EQ(Count(page, RECT{335, 70, 480, 130}, Dark), 0);
    EXPECT_GT(Count(page, RECT{10, 150, 135, 200}, Red), 100);
    EXPECT_EQ(Count(page, RECT{10, 150, 135, 200}, Green), 0);
    EXPECT_GT(Count(page, RECT{140, 150, 270, 200}, Green), 100);
    EXPECT_EQ(Count(page, RECT{140, 150, 270, 200}, Red), 0);
    cairo_surface_destroy(page);

    cairo_surface_t* second = gditest::RenderPdfPage(pdf, 96, 2);
    ASSERT_NE(second, nullptr);
    EXPECT_GT(Count(second, RECT{0, 0, 240, 65}, Dark), 100);
    EXPECT_EQ(Count(second, RECT{0, 66, 480, 240}, Dark), 0);
    cairo_surface_destroy(second);
}

// A document's glyphs are not rounded to whole pixels, yet a long line
// stays within a pixel of where the image draws it all along its length
// (the image's glyphs, each rounded alone, drift from their advances by
// several pixels over the line), and a right-aligned text ends where the
// image's does.
TEST_F(GdiPdfTextTest, ALongLineKeepsItsPlaceAgainstTheImageToItsEnd) {
    const std::string pdf = m_folder.File("long-line.pdf");
    const auto draw = [&](CDC& dc) {
        dc.SelectObject(&m_fonts.Find(Font("Arial", -13)));
        dc.SetBkMode(TRANSPARENT);
        dc.TextOut(4, 10, "1111111111111111111111111111111111111111111111111111111111111111111111111111");
        dc.TextOut(4, 40, "Mid West Power Tools 12/23/2021 193.30 Pacific Hand Tools 05/30/2019 161.06");
        RECT right{4, 70, 470, 90};
        dc.DrawText("0.00 11.11 22.22 33.33 44.44 55.55 66.66 77.77 88.88 99.99", -1, &right,
                    DT_RIGHT | DT_SINGLELINE | DT_NOPREFIX);
    };
    auto document = CDC::CreatePdf(pdf, kPaperWidth, kPaperHeight, 96);
    ASSERT_NE(document, nullptr);
    draw(*document);
    document->EndPage();
    ASSERT_TRUE(document->EndDoc());
    auto image = CDC::CreateImage(480, 240);
    draw(*image);

    cairo_surface_t* page = gditest::RenderPdfPage(pdf, 96);
    ASSERT_NE(page, nullptr);
    const gditest::PixelDifference diff = gditest::ComparePixelsWithinAPixel(page, image->GetSurface(), 64);
    EXPECT_TRUE(diff.sameSize);
    // The renderer's own antialiasing of glyphs off the pixels leaves about
    // an eighth of the text's dark pixels unmatched; glyphs left to drift
    // from their rounded places (several pixels by a line's end) leave more
    // than half.
    const int nDark = Count(image->GetSurface(), RECT{0, 0, 480, 240}, Dark);
    EXPECT_LT(diff.differing, nDark / 4) << "of " << nDark << " dark pixels";
    cairo_surface_destroy(page);
}

// Pages are written on the document's own thread while the next is drawn:
// a page ended inside a saved state starts the next page with that state's
// clip, which goes with the state as before.
TEST_F(GdiPdfTextTest, APageEndedInsideASavedStateKeepsItsClipOnTheNextPage) {
    const std::string pdf = m_folder.File("saved-clip.pdf");
    auto document = NewDocument(pdf, -40);
    ASSERT_NE(document, nullptr);
    CDC& dc = *document;
    const int saved = dc.SaveDC();
    dc.IntersectClipRect(0, 0, 200, 240);
    dc.TextOut(10, 10, "MMMMMMMMMM");
    dc.EndPage();
    dc.TextOut(10, 10, "MMMMMMMMMM");
    dc.RestoreDC(saved);
    dc.TextOut(10, 120, "MMMMMMMMMM");
    dc.EndPage();
    ASSERT_TRUE(dc.EndDoc());
    for (int nPage = 1; nPage <= 2; ++nPage) {
        SCOPED_TRACE("page " + std::to_string(nPage));
        cairo_surface_t* page = gditest::RenderPdfPage(pdf, 96, nPage);
        ASSERT_NE(page, nullptr);
        EXPECT_GT(Count(page, RECT{0, 0, 200, 65}, Dark), 100);
        EXPECT_EQ(Count(page, RECT{205, 0, 480, 65}, Dark), 0);
        EXPECT_EQ(Count(page, RECT{0, 110, 480, 240}, Dark) > 100, nPage == 2);
        cairo_surface_destroy(page);
    }
}

// The words pdftotext reads from a PDF document, sorted.
std::vector<std::string> PdfWords(const std::string& pdf) {
    const zeltest::ProgramRun run =
        zeltest::RunProgram({"/usr/bin/pdftotext", "-enc", "UTF-8", pdf, pdf + ".txt"});
    EXPECT_EQ(run.status, 0) << run.err;
    std::ifstream in(pdf + ".txt", std::ios::binary);
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    std::sort(words.begin(), words.end());
    return words;
}

TEST_F(GdiPdfTextTest, ADocumentReadsAsTheTextsDrawnOnIt) {
    const std::string pdf = m_folder.File("words.pdf");
    auto document = NewDocument(pdf, -16);
    ASSERT_NE(document, nullptr);
    CDC& dc = *document;
    // Plain and accented words, letters that fonts may join, a run in the
    // fallback face inside a line, a marked mnemonic (drawn by Pango), an
    // underlined font and an opaque background (fills between texts).
    dc.TextOut(10, 10, "Fasteners office affluent");
    dc.TextOut(10, 35,
               "Z\xC3\xBCrich \xC3\x86r\xC3\xB8sk\xC3\xB8"
               "bing");
    dc.TextOut(10, 60, "Total \xE4\xB8\xAD\xE6\x96\x87 sum");
    RECT menu{10, 85, 300, 105};
    dc.DrawText("&File", 5, &menu, DT_SINGLELINE);
    LOGFONT underlined = Font("Arial", -16);
    underlined.lfUnderline = TRUE;
    dc.SelectObject(&m_fonts.Find(underlined));
    dc.TextOut(10, 110, "Underlined");
    dc.SelectObject(&m_fonts.Find(Font("Arial", -16)));
    dc.SetBkMode(OPAQUE);
    dc.TextOut(10, 135, "Opaque");
    dc.TextOut(150, 135, "again");
    dc.EndPage();
    ASSERT_TRUE(dc.EndDoc());

    std::vector<std::string> expected = {"Fasteners",
                                         "office",
                                         "affluent",
                                         "Z\xC3\xBCrich",
                                         "\xC3\x86r\xC3\xB8sk\xC3\xB8"
                                         "bing",
                                         "Total",
                                         "\xE4\xB8\xAD\xE6\x96\x87",
                                         "sum",
                                         "File",
                                         "Underlined",
                                         "Opaque",
                                         "again"};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(PdfWords(pdf), expected);
}

// A transparent text in a cell lower than its line needs no clip where its
// glyphs fit, and keeps the clip where they do not: the descenders of a
// line that reaches below the cell are cut on every surface.
TEST_F(GdiPdfTextTest, ACellLowerThanItsLineCutsOnlyGlyphsThatReachOut) {
    auto image = CDC::CreateImage(240, 80);
    image->SelectObject(&m_fonts.Find(Font("Arial", -40)));
    image->SetBkMode(TRANSPARENT);
    TEXTMETRIC metrics{};
    image->GetTextMetrics(&metrics);
    // The cell ends a little below the baseline, above the descenders' ends.
    const int bottom = 5 + metrics.tmAscent + 3;
    RECT cell{5, 5, 235, bottom};
    image->DrawText("yyyy", 4, &cell, DT_SINGLELINE | DT_NOPREFIX);
    EXPECT_GT(Count(image->GetSurface(), RECT{5, 5, 235, bottom}, Dark), 50);
    EXPECT_EQ(Count(image->GetSurface(), RECT{0, bottom, 240, 80}, Dark), 0);

    // The same cell without descenders: the whole text, as drawn unclipped.
    auto clipped = CDC::CreateImage(240, 80);
    auto unclipped = CDC::CreateImage(240, 80);
    for (CDC* pDC : {clipped.get(), unclipped.get()}) {
        pDC->SelectObject(&m_fonts.Find(Font("Arial", -40)));
        pDC->SetBkMode(TRANSPARENT);
    }
    RECT low{5, 5, 235, bottom};
    clipped->DrawText("mmmm", 4, &low, DT_SINGLELINE | DT_NOPREFIX);
    RECT high{5, 5, 235, 80};
    unclipped->DrawText("mmmm", 4, &high, DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP);
    EXPECT_EQ(gditest::ComparePixels(clipped->GetSurface(), unclipped->GetSurface(), 0).differing, 0);
}

// The document reaches its file in blocks: a write that fails, at the first
// block, in the middle of the document or with its very last bytes, still
// fails the document.
TEST_F(GdiPdfTextTest, ADocumentThatOutgrowsTheDiskIsRefused) {
    const auto write = [&](const std::string& path) {
        auto document = NewDocument(path, -16);
        if (document == nullptr) return false;
        for (int page = 0; page < 120; ++page) {
            for (int line = 0; line < 12; ++line)
                document->TextOut(10, 10 + 18 * line,
                                  "Order " + std::to_string(page * 12 + line) + " of 05/28/2019");
            document->EndPage();
        }
        return document->EndDoc();
    };
    ASSERT_TRUE(write(m_folder.File("whole.pdf")));
    const auto size = static_cast<rlim_t>(std::filesystem::file_size(m_folder.File("whole.pdf")));
    ASSERT_GT(size, rlim_t{70000});  // more than one block
    for (const rlim_t room : {rlim_t{0}, size / 2, size - 1}) {
        SCOPED_TRACE(room);
        ZelFileSizeLimit limit(room);
        ASSERT_TRUE(limit.Ok());
        EXPECT_FALSE(write(m_folder.File("full.pdf")));
    }
}

}  // namespace
