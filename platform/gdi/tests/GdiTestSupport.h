// What the drawing tests share: the pinned fonts, golden images and
// pixel comparison, small DIBs.
//
// Goldens live in tests/data/golden/NAME.png (another folder's test program
// names its own folder in ZEL_GOLDEN_DIR). A missing golden is made only
// when ZEL_WRITE_GOLDENS=1 is set (the test then fails, saying so, until the
// image has been looked at and committed); a test never overwrites one. On a
// mismatch the test prints the number of differing pixels and the largest
// difference, and writes the actual image beside the golden as
// NAME.actual.png.
#pragma once

#include "GdiDC.h"
#include "ZelRunProgram.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#ifndef ZEL_GOLDEN_DIR
#define ZEL_GOLDEN_DIR ZEL_GDI_TEST_DATA "/golden"
#endif

namespace gditest {

// Every test sees only the free faces of tests/data/fonts.conf; set before
// the first font is looked up (fontconfig reads it once).
inline void PinFonts() {
    setenv("FONTCONFIG_FILE", ZEL_GDI_TEST_DATA "/fonts.conf", 1);
}

class GdiTest : public ::testing::Test {
protected:
    void SetUp() override { PinFonts(); }
};

// A LOGFONT of a face, height and weight.
inline LOGFONT Font(const char* face, LONG height, LONG weight = FW_NORMAL) {
    LOGFONT font{};
    font.lfHeight = height;
    font.lfWeight = weight;
    std::snprintf(font.lfFaceName, LF_FACESIZE, "%s", face);
    return font;
}

struct PixelDifference {
    int differing = 0;     // pixels with a channel off by more than the tolerance
    int largest = 0;       // the largest channel difference seen
    bool sameSize = true;
};

// Both surfaces' drawing flushed to their pixels; false, with the result
// marked, when they differ in size.
inline bool FlushedAtOneSize(cairo_surface_t* pActual, cairo_surface_t* pExpected, PixelDifference& result) {
    cairo_surface_flush(pActual);
    cairo_surface_flush(pExpected);
    result.sameSize = cairo_image_surface_get_width(pActual) == cairo_image_surface_get_width(pExpected) &&
                      cairo_image_surface_get_height(pActual) == cairo_image_surface_get_height(pExpected);
    return result.sameSize;
}

// Compares two RGB24/ARGB32 image surfaces channel by channel.
inline PixelDifference ComparePixels(cairo_surface_t* pActual, cairo_surface_t* pExpected, int nTolerance) {
    PixelDifference result;
    if (!FlushedAtOneSize(pActual, pExpected, result)) {
        return result;
    }
    const int width = cairo_image_surface_get_width(pActual);
    const int height = cairo_image_surface_get_height(pActual);
    const unsigned char* a = cairo_image_surface_get_data(pActual);
    const unsigned char* e = cairo_image_surface_get_data(pExpected);
    const int strideA = cairo_image_surface_get_stride(pActual);
    const int strideE = cairo_image_surface_get_stride(pExpected);
    for (int y = 0; y < height; ++y) {
        const auto* rowA = reinterpret_cast<const uint32_t*>(a + y * strideA);
        const auto* rowE = reinterpret_cast<const uint32_t*>(e + y * strideE);
        for (int x = 0; x < width; ++x) {
            int worst = 0;
            for (int shift = 0; shift < 24; shift += 8) {
                const int ca = static_cast<int>((rowA[x] >> shift) & 0xFF);
                const int ce = static_cast<int>((rowE[x] >> shift) & 0xFF);
                worst = std::max(worst, std::abs(ca - ce));
            }
            result.largest = std::max(result.largest, worst);
            if (worst > nTolerance) {
                ++result.differing;
            }
        }
    }
    return result;
}

// Compares two RGB24/ARGB32 image surfaces of one size where either may
// have its glyphs placed up to a pixel off (a PDF's unrounded glyphs
// against a raster drawing): a pixel differs when the other image holds no
// pixel within the tolerance at its place or next to it (one pixel away
// across or down), in either direction. A text moved by two pixels, a
// missing word or a missing line still differs.
inline PixelDifference ComparePixelsWithinAPixel(cairo_surface_t* pActual, cairo_surface_t* pExpected,
                                                 int nTolerance) {
    PixelDifference result;
    if (!FlushedAtOneSize(pActual, pExpected, result)) {
        return result;
    }
    const int width = cairo_image_surface_get_width(pActual);
    const int height = cairo_image_surface_get_height(pActual);
    const auto pixel = [](cairo_surface_t* pSurface, int x, int y) {
        const unsigned char* data = cairo_image_surface_get_data(pSurface);
        return reinterpret_cast<const uint32_t*>(data + y * cairo_image_surface_get_stride(pSurface))[x];
    };
    const auto distance = [](uint32_t a, uint32_t b) {
        int worst = 0;
        for (int shift = 0; shift < 24; shift += 8)
            worst = std::max(worst, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
        return worst;
    };
    // Whether the other image matches the pixel at (x, y) or next to it.
    const auto matched = [&](cairo_surface_t* pOne, cairo_surface_t* pOther, int x, int y) {
        const uint32_t own = pixel(pOne, x, y);
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const int nx = x + dx, ny = y + dy;
                if (nx >= 0 && ny >= 0 && nx < width && ny < height && distance(own, pixel(pOther, nx, ny)) <= nTolerance)
                    return true;
            }
        return false;
    };
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            result.largest = std::max(result.largest, distance(pixel(pActual, x, y), pixel(pExpected, x, y)));
            if (!matched(pActual, pExpected, x, y) || !matched(pExpected, pActual, x, y)) ++result.differing;
        }
    return result;
}

inline std::string GoldenPath(const std::string& name) {
    return std::string(ZEL_GOLDEN_DIR) + "/" + name + ".png";
}

// The tolerance a pixel may be off (per channel) and how many pixels may be
// off by more (text antialiasing differs a little between library builds).
constexpr int kPixelTolerance = 16;
constexpr int kDifferingPixels = 40;

inline void ExpectMatchesGolden(const CDC& dc, const std::string& name, int nTolerance = kPixelTolerance,
                                int nDifferingPixels = kDifferingPixels) {
    const std::string golden = GoldenPath(name);
    if (!std::filesystem::exists(golden)) {
        const char* write = std::getenv("ZEL_WRITE_GOLDENS");
        if (write && std::string(write) == "1") {
            std::filesystem::create_directories(std::filesystem::path(golden).parent_path());
            ASSERT_TRUE(dc.WritePng(golden));
            FAIL() << "wrote the new golden " << golden << ": look at it and commit it";
        }
        FAIL() << "no golden " << golden << " (make it once with ZEL_WRITE_GOLDENS=1)";
    }
    cairo_surface_t* expected = cairo_image_surface_create_from_png(golden.c_str());
    ASSERT_EQ(cairo_surface_status(expected), CAIRO_STATUS_SUCCESS) << golden;
    const PixelDifference diff = ComparePixels(dc.GetSurface(), expected, nTolerance);
    cairo_surface_destroy(expected);
    std::printf("[golden %s] differing pixels %d (allowed %d), largest channel difference %d (tolerance %d)\n",
                name.c_str(), diff.differing, nDifferingPixels, diff.largest, nTolerance);
    if (!diff.sameSize || diff.differing > nDifferingPixels) {
        const std::string actual = std::string(ZEL_GOLDEN_DIR) + "/" + name + ".actual.png";
        dc.WritePng(actual);
        ADD_FAILURE() << "image differs from " << golden << (diff.sameSize ? "" : " in size") << ": "
                      << diff.differing << " pixels off by more than " << nTolerance << "; actual image in "
                      << actual;
    }
}

// A packed DIB of 8 bits per pixel with a 40-byte header, rows given top
// first as palette indexes, the palette as 0x00RRGGBB values.
inline std::vector<BYTE> PackedDib8(const std::vector<std::vector<int>>& rows, const std::vector<uint32_t>& palette) {
    const int height = static_cast<int>(rows.size());
    const int width = static_cast<int>(rows[0].size());
    const int stride = (width + 3) / 4 * 4;
    std::vector<BYTE> bytes(40 + palette.size() * 4 + static_cast<size_t>(stride) * height, 0);
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<BYTE>(v >> (8 * i));
    };
    put32(0, 40);
    put32(4, static_cast<uint32_t>(width));
    put32(8, static_cast<uint32_t>(height));
    bytes[12] = 1;   // planes
    bytes[14] = 8;   // bits per pixel
    put32(32, static_cast<uint32_t>(palette.size()));
    for (size_t i = 0; i < palette.size(); ++i) {
        bytes[40 + i * 4] = static_cast<BYTE>(palette[i]);            // blue
        bytes[40 + i * 4 + 1] = static_cast<BYTE>(palette[i] >> 8);   // green
        bytes[40 + i * 4 + 2] = static_cast<BYTE>(palette[i] >> 16);  // red
    }
    const size_t bits = 40 + palette.size() * 4;
    for (int y = 0; y < height; ++y) {
        const int stored = height - 1 - y;  // bottom-up
        for (int x = 0; x < width; ++x) {
            bytes[bits + static_cast<size_t>(stored) * stride + x] = static_cast<BYTE>(rows[y][x]);
        }
    }
    return bytes;
}

// The colour of a device pixel of an image DC (0x00RRGGBB).
inline uint32_t PixelAt(const CDC& dc, int x, int y) {
    cairo_surface_t* surface = dc.GetSurface();
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    return reinterpret_cast<const uint32_t*>(data + y * cairo_image_surface_get_stride(surface))[x] & 0xFFFFFF;
}

// A page (from 1; the first unless given) of a PDF file rendered to pixels
// at the resolution by the system's renderer (poppler-utils), as a new image
// surface the caller destroys; the rendered PNG goes beside the PDF. A
// failure fails the test and answers null.
inline cairo_surface_t* RenderPdfPage(const std::string& pdf, int nDpi, int nPage = 1) {
    const char* renderer = "/usr/bin/pdftoppm";
    if (!std::filesystem::exists(renderer)) {
        ADD_FAILURE() << "pdftoppm is missing (poppler-utils, scripts/install-deps.sh)";
        return nullptr;
    }
    const std::string stem = nPage == 1 ? pdf + ".rendered" : pdf + ".rendered-" + std::to_string(nPage);
    const zeltest::ProgramRun run = zeltest::RunProgram({renderer, "-r", std::to_string(nDpi), "-png", "-f",
                                                         std::to_string(nPage), "-l", std::to_string(nPage),
                                                         "-singlefile", pdf, stem});
    if (run.status != 0) {
        ADD_FAILURE() << run.err;
        return nullptr;
    }
    cairo_surface_t* rendered = cairo_image_surface_create_from_png((stem + ".png").c_str());
    if (cairo_surface_status(rendered) != CAIRO_STATUS_SUCCESS) {
        ADD_FAILURE() << "the rendered page cannot be read";
        cairo_surface_destroy(rendered);
        return nullptr;
    }
    return rendered;
}

}  // namespace gditest
