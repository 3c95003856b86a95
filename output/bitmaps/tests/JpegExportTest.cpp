// DIBs written as JPEG files through the imaging binding, read back by an
// independent reader (Python's imaging library), and exports that fail.
#include <gtest/gtest.h>

#include "BitmapTestDibs.h"
#include "output/bitmaps/ImagingBinding.h"
#include "platform/config/ZelAtomicFile.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

using namespace bitmaptest;
namespace fs = std::filesystem;

namespace {

constexpr const char* kPython = "/usr/bin/python3";

bool HavePil() {
    return fs::exists(kPython) && std::system("/usr/bin/python3 -c 'import PIL' 2>/dev/null") == 0;
}

// What PIL sees in the file: "FORMAT WIDTH HEIGHT R G B" of the centre pixel.
std::string ReadBackWithPil(const fs::path& path) {
    const std::string command = std::string(kPython) +
                                " -c 'import sys; from PIL import Image; im = Image.open(sys.argv[1]); "
                                "r, g, b = im.convert(\"RGB\").getpixel((im.size[0] // 2, im.size[1] // 2)); "
                                "print(im.format, im.size[0], im.size[1], r, g, b)' '" +
                                path.string() + "'";
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        while (fgets(buffer, sizeof buffer, pipe) != nullptr) out += buffer;
        pclose(pipe);
    }
    return out;
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class JpegExport : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = fs::temp_directory_path() / ("zel-jpeg-" + std::to_string(getpid()));
        fs::create_directories(m_dir);
    }
    void TearDown() override {
        fs::remove_all(m_dir);
        CImageGearDll::DestroyInstance();
    }
    // Only the named files are in the folder (no temporary file left over).
    void ExpectFolderHolds(std::initializer_list<const char*> names) {
        size_t n = 0;
        for (const auto& item : fs::directory_iterator(m_dir)) {
            ++n;
            EXPECT_NE(std::find_if(names.begin(), names.end(),
                                   [&](const char* name) { return item.path().filename() == name; }),
                      names.end())
                << item.path();
        }
        EXPECT_EQ(n, names.size());
    }
    fs::path m_dir;
};

TEST_F(JpegExport, WritesAJpegThatAnotherReaderReads) {
    if (!HavePil()) GTEST_SKIP() << "python3-pil is not installed";
    struct Case {
        const char* name;
        Bytes dib;
        const char* expected;  // format and size
        int red, green, blue;  // the centre pixel
    };
    const Case cases[] = {
        {"solid.jpg", SolidRgbDib(37, 21, 200, 30, 60), "JPEG 37 21", 200, 30, 60},
        // 8 bits through the colour table: green in the top row (the second
        // stored row), red in the bottom row.
        {"indexed.jpg", TwoColourDib(), "JPEG 2 2", -1, -1, -1},
    };
    for (const Case& c : cases) {
        const fs::path path = m_dir / c.name;
        CString error;
        ASSERT_EQ(ExportDibAsJpeg(Block(c.dib).get(), path.c_str(), &error), 0) << error.GetString();
        EXPECT_TRUE(error.IsEmpty());
        const std::string seen = ReadBackWithPil(path);
        EXPECT_EQ(seen.rfind(c.expected, 0), 0u) << seen;
        if (c.red >= 0) {
            int r = 0, g = 0, b = 0;
            ASSERT_EQ(std::sscanf(seen.c_str() + std::strlen(c.expected), "%d %d %d", &r, &g, &b), 3) << seen;
            EXPECT_NEAR(r, c.red, 6);
            EXPECT_NEAR(g, c.green, 6);
            EXPECT_NEAR(b, c.blue, 6);
        }
    }
    ExpectFolderHolds({"solid.jpg", "indexed.jpg"});
    // The images were deleted after saving.
    EXPECT_EQ(CImageGearDll::Instance().GetImageCount(), 0);
}

TEST_F(JpegExport, FailuresAreReportedAndLeaveTheOldFile) {
    const fs::path path = m_dir / "picture.jpg";
    { std::ofstream(path) << "old"; }
    const Bytes zeroHigh = InfoHeader(4, 0, 24, 0, 0, 0);
    const Bytes shortBits = Cat({InfoHeader(4, 4, 24, 0, 0, 0), Bytes(10, 0)});
    for (const Bytes* pDib : {static_cast<const Bytes*>(nullptr), &zeroHigh, &shortBits}) {
        CString error;
        EXPECT_EQ(ExportDibAsJpeg(pDib != nullptr ? Block(*pDib).get() : nullptr, path.c_str(), &error),
                  kJpegExportFailed);
        EXPECT_FALSE(error.IsEmpty());
        EXPECT_EQ(ReadFile(path), "old");
    }
    // A folder that does not exist: the write fails and says why.
    CString error;
    const fs::path missing = m_dir / "no-such-folder" / "picture.jpg";
    EXPECT_EQ(ExportDibAsJpeg(Block(SolidRgbDib(2, 2, 0, 0, 0)).get(), missing.c_str(), &error),
              kJpegExportFailed);
    EXPECT_NE(std::string(error.GetString()).find("cannot write"), std::string::npos) << error.GetString();
    // The JPEG is encoded in full, then goes to a temporary file renamed
    // over the old one: a rename that fails leaves the old file and no
    // temporary file.
    ZelSetAtomicWriteFaultHook([](const char* step) { return std::strcmp(step, "rename") != 0; });
    EXPECT_EQ(ExportDibAsJpeg(Block(SolidRgbDib(2, 2, 0, 0, 0)).get(), path.c_str(), &error), kJpegExportFailed);
    ZelSetAtomicWriteFaultHook(nullptr);
    EXPECT_EQ(ReadFile(path), "old");
    ExpectFolderHolds({"picture.jpg"});
    EXPECT_EQ(CImageGearDll::Instance().GetImageCount(), 0);
    // Without the fault the same export replaces it.
    EXPECT_EQ(ExportDibAsJpeg(Block(SolidRgbDib(2, 2, 0, 0, 0)).get(), path.c_str(), &error), 0);
    EXPECT_EQ(ReadFile(path).substr(0, 2), "\xFF\xD8");  // the JPEG start-of-image marker
}

TEST_F(JpegExport, BindingAnswersErrorCodesOfItsOwn) {
    CImageGearDll& imaging = CImageGearDll::Instance();
    EXPECT_EQ(&imaging, &CImageGearDll::Instance());
    HIGEAR hImage = 0;
    ASSERT_EQ(imaging.ImportDIB(Block(SolidRgbDib(3, 3, 1, 2, 3)).get(), &hImage), kImagingOk);
    EXPECT_NE(hImage, 0u);
    EXPECT_EQ(imaging.GetImageCount(), 1);
    const fs::path path = m_dir / "p.png";
    EXPECT_EQ(imaging.SaveFile(hImage, path.c_str(), 22), kImagingBadFormat);
    EXPECT_FALSE(fs::exists(path));
    EXPECT_EQ(imaging.SaveFile(hImage, nullptr, kImagingFormatJpeg), kImagingBadArgument);
    EXPECT_EQ(imaging.SaveFile(hImage + 1, path.c_str(), kImagingFormatJpeg), kImagingBadHandle);
    EXPECT_EQ(imaging.ImportDIB(nullptr, &hImage), kImagingBadBitmap);
    EXPECT_EQ(hImage, 0u);  // a failed import hands out no handle
    EXPECT_EQ(imaging.ImportDIB(Block(TwoColourDib()).get(), nullptr), kImagingBadArgument);
    EXPECT_EQ(imaging.DeleteImage(1), kImagingOk);
    EXPECT_TRUE(imaging.GetLastErrorText().IsEmpty());
    EXPECT_EQ(imaging.DeleteImage(1), kImagingBadHandle);
    EXPECT_EQ(imaging.GetImageCount(), 0);
}

}  // namespace
