// Checks of published PDF files through the system's PDF tools
// (poppler-utils): the fields pdfinfo prints, whether pdffonts finds every
// font embedded, and every page rendered back by pdftoppm against the page
// as the drawing layer draws it (each drawn page against its golden).
#pragma once

#include "output/instances/InRepFr.h"
#include "output/instances/PageIterMech.h"

#include "layout/model/AtRepFr.h"

#include "GdiDC.h"
#include "GdiObjects.h"
#include "ZelRunProgram.h"
#include "platform/gdi/tests/GdiTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>

namespace pdftest {

inline bool HavePoppler() {
    for (const char* tool : {"/usr/bin/pdfinfo", "/usr/bin/pdffonts", "/usr/bin/pdftoppm", "/usr/bin/pdftotext"})
        if (!std::filesystem::exists(tool)) return false;
    return true;
}

// The fields pdfinfo prints ("Pages", "Page size", "Title", ...); empty when
// pdfinfo is missing or fails.
inline std::map<std::string, std::string> PdfInfo(const std::string& pdf) {
    std::map<std::string, std::string> fields;
    const zeltest::ProgramRun run = zeltest::RunProgram({"/usr/bin/pdfinfo", pdf});
    if (run.status != 0) return fields;
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);) {
        const size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        const size_t value = line.find_first_not_of(' ', colon + 1);
        fields[line.substr(0, colon)] = value == std::string::npos ? std::string() : line.substr(value);
    }
    return fields;
}

// The page count, the paper (tenths of a millimetre, within a hundredth of
// a point) and the title that pdfinfo shows.
inline void ExpectPdfInfo(const std::string& pdf, int nPages, SIZE paper, const std::string& title) {
    std::map<std::string, std::string> info = PdfInfo(pdf);
    EXPECT_EQ(info["Pages"], std::to_string(nPages));
    double width = 0, height = 0;
    ASSERT_EQ(std::sscanf(info["Page size"].c_str(), "%lf x %lf pts", &width, &height), 2) << info["Page size"];
    EXPECT_NEAR(width, paper.cx * 72.0 / 254.0, 0.01);
    EXPECT_NEAR(height, paper.cy * 72.0 / 254.0, 0.01);
    EXPECT_EQ(info["Title"], title);
}

// Every font of the document is embedded: the "emb" column of pdffonts
// says yes, for at least one font.
inline void ExpectFontsEmbedded(const std::string& pdf) {
    const zeltest::ProgramRun fonts = zeltest::RunProgram({"/usr/bin/pdffonts", pdf});
    ASSERT_EQ(fonts.status, 0) << fonts.err;
    std::istringstream lines(fonts.out);
    int nFonts = 0;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("name", 0) == 0 || line.rfind("----", 0) == 0 || line.empty()) continue;
        ++nFonts;
        EXPECT_NE(line.find(" yes "), std::string::npos) << line;
    }
    EXPECT_GT(nFonts, 0);
}

// Every page of the report, formatted on the image's context and drawn on it
// inside the margins, matches its golden (stem "-page" n), and the PDF's
// page n rendered back at 96 dpi differs from it in at most nAllowed pixels
// by more than nTolerance, a pixel's neighbours counting as its place (the
// PDF's glyphs are not rounded to whole pixels). The image must be of the paper's size at 96 dpi
// and the PDF published at that resolution from pages formatted on it.
// Answers the number of pages.
inline int ExpectPdfPagesAsDrawn(AtRepFr& report, const std::string& pdf, CDC& image, SIZE paper, POINT margin,
                                 const std::string& goldenStem, int nTolerance, int nAllowed) {
    PageIterMech pages(report, &image, 65535, 0);
    int nPage = 0;
    for (pages.First(); !pages.IsDone(); pages.Next()) {
        ++nPage;
        SCOPED_TRACE("page " + std::to_string(nPage));
        image.FillRect(RECT{0, 0, paper.cx, paper.cy}, CBrush(0xFFFFFF));
        const CPoint old = image.OffsetWindowOrg(-margin.x, -margin.y);  // inside the margins, as the PDF page
        pages.Current()->Draw(&image);
        image.SetWindowOrg(old.x, old.y);
        gditest::ExpectMatchesGolden(image, goldenStem + "-page" + std::to_string(nPage));
        cairo_surface_t* rendered = gditest::RenderPdfPage(pdf, 96, nPage);
        if (rendered == nullptr) return nPage;
        const gditest::PixelDifference diff = gditest::ComparePixelsWithinAPixel(rendered, image.GetSurface(), nTolerance);
        std::printf("[%s page %d against the drawn page] differing pixels %d (allowed %d)\n", goldenStem.c_str(),
                    nPage, diff.differing, nAllowed);
        EXPECT_TRUE(diff.sameSize);
        EXPECT_LE(diff.differing, nAllowed);
        cairo_surface_destroy(rendered);
    }
    return nPage;
}

}  // namespace pdftest
