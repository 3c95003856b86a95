// The first page of a published PDF, rendered at 96 dots an inch by the
// system's renderer, against a golden image of app/tests/data/golden: the
// report documents' tests without windows and the desktop's window tests
// compare the same report with the same golden, so both publish the same
// page. A missing golden is made only with ZEL_WRITE_GOLDENS=1 (the test
// then fails until the image has been looked at and committed).
#pragma once

#include "platform/gdi/tests/GdiTestSupport.h"

#include <cairo.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace apptest {

inline void ExpectFirstPageMatchesGolden(const std::string& pdf, const std::string& name) {
    cairo_surface_t* pPage = gditest::RenderPdfPage(pdf, 96);
    ASSERT_NE(pPage, nullptr);
    const std::string golden = gditest::GoldenPath(name);
    if (!std::filesystem::exists(golden)) {
        const char* write = std::getenv("ZEL_WRITE_GOLDENS");
        if (write != nullptr && std::string(write) == "1") {
            std::filesystem::create_directories(std::filesystem::path(golden).parent_path());
            cairo_surface_write_to_png(pPage, golden.c_str());
            cairo_surface_destroy(pPage);
            FAIL() << "wrote the new golden " << golden << ": look at it and commit it";
        }
        cairo_surface_destroy(pPage);
        FAIL() << "no golden " << golden << " (make it once with ZEL_WRITE_GOLDENS=1)";
    }
    cairo_surface_t* pExpected = cairo_image_surface_create_from_png(golden.c_str());
    const gditest::PixelDifference diff = gditest::ComparePixels(pPage, pExpected, gditest::kPixelTolerance);
    cairo_surface_destroy(pExpected);
    std::printf("[golden %s] differing pixels %d (allowed %d)\n", name.c_str(), diff.differing,
                gditest::kDifferingPixels);
    EXPECT_TRUE(diff.sameSize) << golden;
    EXPECT_LE(diff.differing, gditest::kDifferingPixels) << "the page differs from " << golden << "; it is in " << pdf;
    if (!diff.sameSize || diff.differing > gditest::kDifferingPixels)
        cairo_surface_write_to_png(pPage, (golden.substr(0, golden.size() - 4) + "-actual.png").c_str());
    cairo_surface_destroy(pPage);
}

}  // namespace apptest
