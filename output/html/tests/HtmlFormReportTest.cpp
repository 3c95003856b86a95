// A form report published as HTML: a report of 45 rows (three pages of a
// cell repeated 3 across by 5 down, a header and a footer with texts, the
// page number, the page count and a picture) gives the golden file set byte
// for byte, every file well formed, each body holding its page's row numbers
// and the page count that the run counted first and the picture's image
// tag, the picture written once as a JPEG file; published in part it still
// counts every page, and with the debugging comments on its files stay well
// formed.
#include "output/html/HtmlPublisher.h"

#include "output/instances/InstanceServices.h"

#include "layout/bitmaps/BMPLib.h"
#include "layout/model/AtRepBMP.h"
#include "layout/props/AtBorder.h"

#include "HtmlTestSupport.h"
#include "InTextFrTestSupport.h"
#include "PageTestReport.h"

#include "platform/gdi/tests/GdiTestSupport.h"

#include "BitmapTestDibs.h"

#include "ZelTextIds.h"

#include <gtest/gtest.h>

#include <cctype>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The drawing tests' own faces, before the first font is looked up.
class PinnedFonts : public ::testing::Environment {
public:
    void SetUp() override { gditest::PinFonts(); }
};
const ::testing::Environment* const g_pFonts = ::testing::AddGlobalTestEnvironment(new PinnedFonts);

class HtmlFormReport : public ::testing::Test {
protected:
    HtmlFormReport() { InstallInstanceServices(); }
    ~HtmlFormReport() override { fs::remove_all(m_folder); }

    std::unique_ptr<insttest::PageTestReport> Report(UINT nRows) {
        insttest::PageReportOptions options;
        options.nRows = nRows;
        options.bTexts = true;
        options.pFont = &m_text.font;
        auto r = std::make_unique<insttest::PageTestReport>(options);
        r->report.GetFooterFrame()->AddChild(insttest::NewSystemText(SIZE{200, 50}, IDS_SYS_PAGE_COUNT, &m_text.font),
                                             SIZE{360, 15});
        // A picture of the report's library at the footer's right end, on
        // every page: a blue field with a yellow lower half.
        bitmaptest::Bytes dib = bitmaptest::SolidRgbDib(24, 20, 0x20, 0x40, 0xC0);
        const size_t nRowBytes = 24 * 3;
        for (size_t at = 40; at < 40 + nRowBytes * 10; at += 3) {
            dib[at] = 0x20;
            dib[at + 1] = 0xD0;
            dib[at + 2] = 0xF0;
        }
        BMPEntry* pEntry = r->report.GetPictureLibrary()->AddEntry(bitmaptest::Block(dib), TRUE, nullptr, "", 0);
        auto* pPicture = new AtRepBMP(pEntry, m_pScreen.get());
        pPicture->SetSize(SIZE{60, 50});
        pPicture->SetBorder(AtBorder());
        r->report.GetFooterFrame()->AddChild(pPicture, SIZE{910, 15});
        return r;
    }
    // The texts of the cells of a body file, in order.
    static std::vector<std::string> CellTexts(const std::string& body) {
        static const std::regex cell("<font [^>]*>([^<]*)</font>");
        std::vector<std::string> texts;
        for (auto it = std::sregex_iterator(body.begin(), body.end(), cell); it != std::sregex_iterator(); ++it)
            texts.push_back((*it)[1]);
        return texts;
    }

    insttest::PlainLayoutServices m_layout;
    insttest::DrawingTextServices m_text;
    std::unique_ptr<CDC> m_pScreen = CDC::CreateScreenInformation();
    fs::path m_folder = htmltest::NewFolder("form-report");
};

TEST_F(HtmlFormReport, ThreePagesMatchTheGoldenFilesAndHoldTheirRowsAndThePageCount) {
    auto r = Report(45);
    HtmlPublisher publisher(r->report, "Rows", HtmlReportInfo{"rows", "sample", fs::path()});
    publisher.SetGeneratorText("test");
    publisher.Publish(m_folder, "rows");
    ASSERT_EQ(publisher.GetPagesWritten(), 3u);
    htmltest::ExpectGoldenFolder(m_folder, "form-report");
    for (int nPage = 1; nPage <= 3; ++nPage) {
        SCOPED_TRACE(nPage);
        const std::vector<std::string> texts =
            CellTexts(htmltest::ReadFile(m_folder / ("rowsb" + std::to_string(nPage) + ".htm")));
        // The rows of the page in order, then the footer's page number and
        // the page count.
        std::vector<std::string> rows;
        for (const std::string& text : texts)
            if (!text.empty() && (std::isdigit(static_cast<unsigned char>(text.front())) || text.rfind("Page", 0) == 0))
                rows.push_back(text);
        std::vector<std::string> want;
        for (int n = 1; n <= 15; ++n) want.push_back(std::to_string((nPage - 1) * 15 + n));
        want.push_back("Page " + std::to_string(nPage));
        want.push_back("3 pages");
        EXPECT_EQ(rows, want);
        // 60 x 50 units are 25 x 20 pixels.
        EXPECT_NE(htmltest::ReadFile(m_folder / ("rowsb" + std::to_string(nPage) + ".htm"))
                      .find("<img src=\"rows0.jpg\" width=25 height=20>"),
                  std::string::npos);
    }
    // The picture's one file; no other picture was written.
    EXPECT_TRUE(fs::is_regular_file(m_folder / "rows0.jpg"));
    EXPECT_FALSE(fs::exists(m_folder / "rows1.jpg"));
    htmltest::ExpectValidHtml(m_folder);
}

// An empty page footer of no height stands at the bottom edge of the body:
// the body's rows are still published.
TEST_F(HtmlFormReport, AnEmptyFooterOfNoHeightLeavesTheBodyOnItsPage) {
    insttest::PageReportOptions options;
    options.nRows = 15;
    options.bTexts = true;
    options.pFont = &m_text.font;
    insttest::PageTestReport r(options);
    AtFormFr& footer = *r.report.GetFooterFrame();
    CObList children;
    footer.GetChildren(children);
    while (!children.IsEmpty()) {
        auto* pChild = static_cast<AtRepObj*>(children.RemoveHead());
        footer.RemoveChild(pChild);
        delete pChild;
    }
    footer.SetSize(SIZE{1000, 0});
    HtmlPublisher publisher(r.report, "Rows", HtmlReportInfo{"rows", "sample", fs::path()});
    publisher.Publish(m_folder, "rows");
    ASSERT_EQ(publisher.GetPagesWritten(), 1u);
    const std::vector<std::string> texts = CellTexts(htmltest::ReadFile(m_folder / "rowsb1.htm"));
    // The header's texts, then the body's row numbers.
    std::vector<std::string> want;
    for (int nRow = 1; nRow <= 15; ++nRow) want.push_back(std::to_string(nRow));
    ASSERT_GT(texts.size(), want.size());
    EXPECT_EQ(texts.front(), "Rows of the query");
    EXPECT_EQ(std::vector<std::string>(texts.end() - static_cast<long>(want.size()), texts.end()), want);
}

// The page count is of the whole report, also when a part of it is
// published; with the debugging comments on, the rows of the frames are
// marked and every file is still well formed.
TEST_F(HtmlFormReport, APartOfTheReportCountsAllPagesAndCommentsKeepTheFilesWellFormed) {
    auto r = Report(45);
    // The font layer reads the environment on a thread of its own while it
    // starts; a measured text waits for that start before the switch is set.
    EXPECT_GT(m_pScreen->GetTextExtent("0").cx, 0);
    ::setenv("ZEL_HTML_COMMENTS", "1", 1);
    HtmlPublisher publisher(r->report, "Rows", HtmlReportInfo{"rows", "sample", fs::path()});
    publisher.SetGeneratorText("test");
    ASSERT_TRUE(publisher.SetFromPage(2));
    ASSERT_TRUE(publisher.SetToPage(3));
    publisher.Publish(m_folder, "rows");
    ::unsetenv("ZEL_HTML_COMMENTS");
    ASSERT_EQ(publisher.GetPagesWritten(), 2u);
    const std::string body = htmltest::ReadFile(m_folder / "rowsb2.htm");
    const std::vector<std::string> texts = CellTexts(body);
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.back(), "3 pages");
    for (const char* pComment : {"<!-- BEG Aligned Form Row -->", "<!-- BEG Form Row -->", "<!-- Row Element -->"})
        EXPECT_NE(body.find(pComment), std::string::npos) << pComment;
    EXPECT_FALSE(fs::exists(m_folder / "rowsb1.htm"));
    htmltest::ExpectValidHtml(m_folder);
}

}  // namespace
