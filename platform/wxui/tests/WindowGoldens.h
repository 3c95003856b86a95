// Pictures of windows and controls against their goldens, for the window test
// programs. A program names its golden folder's parent in ZEL_WINDOW_TEST_DATA
// (its pictures are in ZEL_WINDOW_TEST_DATA/golden).
#pragma once

#include <gtest/gtest.h>

#include <wx/image.h>
#include <wx/imagpng.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

inline std::string GoldenPath(const std::string& name) {
    return std::string(ZEL_WINDOW_TEST_DATA) + "/golden/" + name + ".png";
}

// The toolkit's PNG handler for as long as the scope lives, for programs
// that do not start the whole toolkit.
class PngHandlerScope {
public:
    PngHandlerScope() : m_added(wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr) {
        if (m_added) wxImage::AddHandler(new wxPNGHandler);
    }
    ~PngHandlerScope() {
        if (m_added) wxImage::RemoveHandler("PNG file");
    }
    PngHandlerScope(const PngHandlerScope&) = delete;
    PngHandlerScope& operator=(const PngHandlerScope&) = delete;

private:
    bool m_added;
};

// The picture against its golden: a channel may differ by up to nTolerance,
// and one pixel in 200 may differ more (text anti-aliasing). A missing golden
// is made once with ZEL_WRITE_GOLDENS=1; a failing one leaves the actual
// image beside the build's output.
inline void ExpectMatchesGolden(const wxImage& actual, const std::string& name, int nTolerance = 24) {
    PngHandlerScope png;
    const std::string golden = GoldenPath(name);
    if (!std::filesystem::exists(golden)) {
        const char* write = std::getenv("ZEL_WRITE_GOLDENS");
        if (write != nullptr && std::string(write) == "1") {
            std::filesystem::create_directories(std::filesystem::path(golden).parent_path());
            ASSERT_TRUE(actual.SaveFile(wxString::FromUTF8(golden), wxBITMAP_TYPE_PNG));
            FAIL() << "wrote the new golden " << golden << ": look at it and commit it";
        }
        FAIL() << "no golden " << golden << " (make it once with ZEL_WRITE_GOLDENS=1)";
    }
    wxImage expected(wxString::FromUTF8(golden), wxBITMAP_TYPE_PNG);
    ASSERT_TRUE(expected.IsOk());
    const std::string actualPath = std::filesystem::current_path() / (name + "-actual.png");
    if (expected.GetWidth() != actual.GetWidth() || expected.GetHeight() != actual.GetHeight()) {
        actual.SaveFile(wxString::FromUTF8(actualPath), wxBITMAP_TYPE_PNG);
        FAIL() << name << ": size " << actual.GetWidth() << "x" << actual.GetHeight() << ", golden "
               << expected.GetWidth() << "x" << expected.GetHeight() << "; actual image in " << actualPath;
    }
    const int nAllowed = actual.GetWidth() * actual.GetHeight() / 200;
    int nDiffering = 0, nLargest = 0;
    const unsigned char* a = actual.GetData();
    const unsigned char* e = expected.GetData();
    for (int i = 0; i < actual.GetWidth() * actual.GetHeight(); ++i) {
        int nWorst = 0;
        for (int c = 0; c < 3; ++c) nWorst = std::max(nWorst, std::abs(int(a[3 * i + c]) - int(e[3 * i + c])));
        nLargest = std::max(nLargest, nWorst);
        if (nWorst > nTolerance) ++nDiffering;
    }
    if (nDiffering > nAllowed) actual.SaveFile(wxString::FromUTF8(actualPath), wxBITMAP_TYPE_PNG);
    EXPECT_LE(nDiffering, nAllowed) << name << ": " << nDiffering << " pixels differ by more than " << nTolerance
                                    << " (largest " << nLargest << "); actual image in " << actualPath;
}
