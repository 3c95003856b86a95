// The picture files of a run: a picture-library entry is written once
// however often it shows, another entry gets a file of its own (names by
// the run's counter), an entry without pixels fails with error 3, and the
// image tag names the bare file with its size in pixels.
#include "output/html/HtmlWriter.h"

#include "layout/bitmaps/BMPEntry.h"

#include "HtmlTestSupport.h"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

// A 2 x 2 DIB of 24 bits in one colour.
DibBlockPtr SolidDib(BYTE red, BYTE green, BYTE blue) {
    std::vector<BYTE> bytes(40 + 2 * 8, 0);
    const auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes[at + static_cast<size_t>(i)] = static_cast<BYTE>(v >> (8 * i));
    };
    put32(0, 40);
    put32(4, 2);
    put32(8, 2);
    bytes[12] = 1;
    bytes[14] = 24;
    for (size_t row = 0; row < 2; ++row)
        for (size_t x = 0; x < 2; ++x) {
            const size_t at = 40 + row * 8 + x * 3;
            bytes[at] = blue;
            bytes[at + 1] = green;
            bytes[at + 2] = red;
        }
    return std::make_unique<DibBlock>(std::move(bytes));
}

// A page that shows one picture through the writer.
class PicturePage : public InFrame {
public:
    PicturePage(HtmlWriter& writer, const BMPEntry& entry) : m_writer(writer), m_entry(entry) {}
    void WriteHtml(IHtmlOutput&) override { m_writer.WriteImageTag(m_writer.WriteInstanceImage(m_entry), 240, 119); }

private:
    HtmlWriter& m_writer;
    const BMPEntry& m_entry;
};

TEST(HtmlPictureTest, EachEntryIsWrittenOncePerRun) {
    htmltest::PlainTextServices services;
    const fs::path folder = htmltest::NewFolder("pictures");
    HtmlWriter writer(folder, "pic", "T", HtmlReportInfo{});
    BMPEntry red(SolidDib(0xFF, 0, 0), TRUE, nullptr, CString(), 0);
    BMPEntry blue(SolidDib(0, 0, 0xFF), TRUE, nullptr, CString(), 0);
    const fs::path first = writer.WriteInstanceImage(red);
    EXPECT_EQ(first, folder / "pic0.jpg");
    EXPECT_EQ(writer.WriteInstanceImage(red), first);
    EXPECT_EQ(writer.WriteInstanceImage(blue), folder / "pic1.jpg");
    EXPECT_TRUE(fs::is_regular_file(folder / "pic0.jpg"));
    EXPECT_TRUE(fs::is_regular_file(folder / "pic1.jpg"));

    BMPEntry empty;
    try {
        writer.WriteInstanceImage(empty);
        ADD_FAILURE() << "an entry without pixels was written";
    } catch (const HtmlException& e) {
        EXPECT_EQ(e.GetCode(), HTML_ERROR_FILE);
    }

    PicturePage page(writer, red);
    writer.WritePage(page, 0, 0);
    EXPECT_NE(htmltest::ReadFile(folder / "pic.htm").find("<img src=\"pic0.jpg\" width=100 height=49>"),
              std::string::npos);
    fs::remove_all(folder);
}

}  // namespace
