// A window's screenshot against its golden PNG, for the window tests: a
// channel may differ by a little, and a few pixels may differ more (text
// anti-aliasing). A missing golden is made once with ZEL_WRITE_GOLDENS=1; a
// failing one leaves the actual image beside the build's output.
#pragma once

#include <gtest/gtest.h>

#include <wx/image.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

inline void ExpectMatchesWindowGolden(const wxImage& actual, const std::string& golden, const std::string& name) {
    namespace fs = std::filesystem;
    if (!fs::exists(golden)) {
        const char* write = std::getenv("ZEL_WRITE_GOLDENS");
        if (write != nullptr && std::string(write) == "1") {
            fs::create_directories(fs::path(golden).parent_path());
            ASSERT_TRUE(actual.SaveFile(wxString::FromUTF8(golden), wxBITMAP_TYPE_PNG));
            FAIL() << "wrote the new golden " << golden << ": look at it and commit it";
        }
        FAIL() << "no golden " << golden << " (make it once with ZEL_WRITE_GOLDENS=1)";
    }
    wxImage expected(wxString::FromUTF8(golden), wxBITMAP_TYPE_PNG);
    ASSERT_TRUE(expected.IsOk());
    const std::string actualPath = fs::current_path() / (name + "-actual.png");
    if (expected.GetWidth() != actual.GetWidth() || expected.GetHeight() != actual.GetHeight()) {
        actual.SaveFile(wxString::FromUTF8(actualPath), wxBITMAP_TYPE_PNG);
        FAIL() << name << ": size " << actual.GetWidth() << "x" << actual.GetHeight() << ", golden "
               << expected.GetWidth() << "x" << expected.GetHeight() << "; actual image in " << actualPath;
    }
    constexpr int kTolerance = 24;
    const int nAllowed = actual.GetWidth() * actual.GetHeight() / 200;
    int nDiffering = 0, nLargest = 0;
    const unsigned char* a = actual.GetData();
    const unsigned char* e = expected.GetData();
    for (int i = 0; i < actual.GetWidth() * actual.GetHeight(); ++i) {
        int nWorst = 0;
        for (int c = 0; c < 3; ++c) nWorst = std::max(nWorst, std::abs(int(a[3 * i + c]) - int(e[3 * i + c])));
        nLargest = std::max(nLargest, nWorst);
        if (nWorst > kTolerance) ++nDiffering;
    }
    if (nDiffering > nAllowed) actual.SaveFile(wxString::FromUTF8(actualPath), wxBITMAP_TYPE_PNG);
    EXPECT_LE(nDiffering, nAllowed) << name << ": " << nDiffering << " pixels differ by more than " << kTolerance
                                    << " (largest " << nLargest << "); actual image in " << actualPath;
}
