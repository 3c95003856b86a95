// PDF publishing: a report over a rows fake published to PDF has a page per
// formatted page of the report's paper size (swapped in landscape) and the
// title given, its first page renders as the same page drawn on an image,
// the visitor gets its calls in order with the overrides as fractions, and
// a failed publish leaves the old file as it was and no temporary file.
#include "output/publish/PdfPublisher.h"
#include "output/publish/tests/PdfToolChecks.h"

#include "output/instances/InRepFr.h"
#include "output/instances/InTextFr.h"
#include "output/instances/InstanceServices.h"
#include "output/instances/PageIterMech.h"
#include "output/instances/PageLayout.h"
#include "output/instances/tests/InTextFrTestSupport.h"
#include "output/instances/tests/PageTestReport.h"

#include "ZelRunProgram.h"
#include "ZelTestFolder.h"
#include "ZelTextIds.h"
#include "ZelStrings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace {

using insttest::PageReportOptions;
using insttest::PageTestReport;

using pdftest::PdfInfo;

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class PdfPublisherTest : public insttest::DrawingTest {
protected:
    PdfPublisherTest() {
        m_pPrevious = SetTextInstanceFactory(nullptr);
        InstallInstanceServices();
        m_font = insttest::DrawingTextServices::MakeFont("Arial", 10);
    }
    ~PdfPublisherTest() override { SetTextInstanceFactory(m_pPrevious); }

    std::unique_ptr<PageTestReport> Report(UINT nRows) {
        PageReportOptions options;
        options.nRows = nRows;
        options.bTexts = true;
        options.pFont = &m_font;
        return std::make_unique<PageTestReport>(options);
    }
    int CountPages(AtRepFr& report) {
        PageIterMech pages(report, m_pDC.get(), 65535, 0);
        int nPages = 0;
        for (pages.First(); !pages.IsDone(); pages.Next()) ++nPages;
        return nPages;
    }
    PdfPublishOptions Options() {
        PdfPublishOptions options;
        options.title = "Rows of the query";
        options.author = "scott";
        options.creator = "report writer";
        options.pFormatDC = m_pDC.get();
        return options;
    }
    static void SkipWithoutPoppler() {
        if (!std::filesystem::exists("/usr/bin/pdfinfo") || !std::filesystem::exists("/usr/bin/pdftoppm"))
            GTEST_SKIP() << "pdfinfo and pdftoppm are missing (poppler-utils, scripts/install-deps.sh)";
    }

    insttest::PlainLayoutServices m_layout;
    insttest::DrawingTextServices m_text;
    AtFont m_font;
    std::unique_ptr<CDC> m_pDC = insttest::TenthMmImage(378, 303);
    zeltest::TempFolder m_folder{"pdfpublish"};

private:
    TextInstanceFactory* m_pPrevious = nullptr;
};

TEST_F(PdfPublisherTest, EveryPageOfThePaperSizeWithTheTitle) {
    SkipWithoutPoppler();
    if (IsSkipped()) return;
    struct Case {
        const char* what;
        BOOL bPortrait;
        const char* pageSize;  // 1000 x 800 tenths of a millimetre in points
    };
    const Case cases[] = {
        {"portrait", TRUE, "283.465 x 226.772 pts"},
        {"landscape", FALSE, "226.772 x 283.465 pts"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto r = Report(95);
        r->report.SetPortrait(c.bPortrait);
        const int nExpected = CountPages(r->report);
        EXPECT_GT(nExpected, 1);

        BuiltInRenderingVisitorFactory factory;
        PdfPublisher publisher(r->report, factory);
        publisher.Reset();
        const std::string pdf = m_folder.File(std::string(c.what) + ".pdf");
        CString error;
        ASSERT_TRUE(publisher.Publish(pdf, Options(), error)) << error.GetString();

        std::map<std::string, std::string> info = PdfInfo(pdf);
        EXPECT_EQ(info["Pages"], std::to_string(nExpected));
        EXPECT_EQ(info["Page size"], c.pageSize);
        EXPECT_EQ(info["Title"], "Rows of the query");
        EXPECT_EQ(info["Author"], "scott");
        EXPECT_EQ(info["Creator"], "report writer");
        EXPECT_FALSE(info["CreationDate"].empty());

        pdftest::ExpectFontsEmbedded(pdf);
    }
}

// Each page keeps the size it was begun with, whether the one before had the
// same or another: a run of pages of one size, a page turned, and back.
TEST_F(PdfPublisherTest, EachPageKeepsTheSizeItWasBegunWith) {
    SkipWithoutPoppler();
    if (IsSkipped()) return;
    const SIZE sizes[] = {{1000, 800}, {1000, 800}, {800, 1000}, {1000, 800}};
    PdfRenderingVisitor visitor(96);
    visitor.outputFile = m_folder.File("sizes.pdf");
    for (const SIZE& size : sizes) ASSERT_TRUE(visitor.BeginPage(size.cx, size.cy));
    ASSERT_TRUE(visitor.EndDocument());
    const zeltest::ProgramRun run =
        zeltest::RunProgram({"/usr/bin/pdfinfo", "-f", "1", "-l", "4", visitor.outputFile});
    ASSERT_EQ(run.status, 0) << run.err;
    for (size_t n = 0; n < std::size(sizes); ++n) {
        const std::string wide = "283.465 x 226.772 pts", tall = "226.772 x 283.465 pts";
        const std::string line =
            "Page    " + std::to_string(n + 1) + " size:  " + (sizes[n].cx == 1000 ? wide : tall);
        EXPECT_NE(run.out.find(line), std::string::npos) << line << "\n" << run.out;
    }
}

TEST_F(PdfPublisherTest, TheFirstPageLooksAsOnTheImage) {
    SkipWithoutPoppler();
    if (IsSkipped()) return;
    auto r = Report(95);
    std::unique_ptr<InRepFr> pFirst(FormatReportPage(r->report, m_pDC.get(), 0, FORM_PAGE_FIRST, nullptr));
    auto pImage = insttest::TenthMmImage(378, 303);
    pFirst->Draw(pImage.get());

    // The PDF's pixels are those of the image: 96 dots per inch.
    BuiltInRenderingVisitorFactory factory(96);
    PdfPublisher publisher(r->report, factory);
    publisher.Reset();
    const std::string pdf = m_folder.File("first.pdf");
    CString error;
    ASSERT_TRUE(publisher.Publish(pdf, Options(), error)) << error.GetString();

    cairo_surface_t* rendered = gditest::RenderPdfPage(pdf, 96);
    ASSERT_NE(rendered, nullptr);
    // The renderer antialiases text and edges on its own (about 0.7 % of
    // the page is off by more than the tolerance); the tolerance is below
    // the cells' light fill, so a page drawn without them fails.
    const int tolerance = 24, allowed = 378 * 303 * 2 / 100;
    const gditest::PixelDifference diff = gditest::ComparePixels(rendered, pImage->GetSurface(), tolerance);
    std::printf("[pdf page 1 against image] differing pixels %d (allowed %d), largest difference %d\n",
                diff.differing, allowed, diff.largest);
    EXPECT_TRUE(diff.sameSize) << cairo_image_surface_get_width(rendered) << " x "
                               << cairo_image_surface_get_height(rendered);
    EXPECT_LE(diff.differing, allowed);
    cairo_surface_destroy(rendered);
}

// A visitor that records its calls, and can fail at the end after writing.
struct CallLog {
    std::vector<std::string> calls;
    std::vector<double> fractions;
    bool bFailAtEnd = false;
    bool bNoVisitor = false;
};

class RecordingVisitor : public PdfRenderingVisitor {
public:
    explicit RecordingVisitor(CallLog& log, const PdfVisitorOverrides& overrides = {})
        : PdfRenderingVisitor(96, overrides), m_log(log) {}
    bool BeginPage(int nWidth, int nHeight) override {
        m_log.calls.push_back("begin " + std::to_string(nWidth) + "x" + std::to_string(nHeight));
        return PdfRenderingVisitor::BeginPage(nWidth, nHeight);
    }
    void SetMargins(int nTop, int nLeft, int nBottom, int nRight) override {
        m_log.calls.push_back("margins " + std::to_string(nTop) + " " + std::to_string(nLeft) + " " +
                              std::to_string(nBottom) + " " + std::to_string(nRight));
        PdfRenderingVisitor::SetMargins(nTop, nLeft, nBottom, nRight);
    }
    void VisitPage(InRepFr& page) override {
        m_log.calls.push_back("page");
        PdfRenderingVisitor::VisitPage(page);
    }
    bool EndDocument() override {
        m_log.calls.push_back("end");
        return PdfRenderingVisitor::EndDocument() && !m_log.bFailAtEnd;
    }

private:
    CallLog& m_log;
};

class RecordingFactory : public RenderingVisitorFactory {
public:
    explicit RecordingFactory(CallLog& log) : m_log(log) {}
    std::unique_ptr<PdfVisitor> GetPDFRenderingVisitorDefault() override {
        m_log.calls.push_back("default visitor");
        if (m_log.bNoVisitor) return nullptr;
        return std::make_unique<RecordingVisitor>(m_log);
    }
    std::unique_ptr<PdfVisitor> GetPDFRenderingVisitor(bool b1, bool b2, bool b3, double d1, double d2,
                                                       double d3) override {
        m_log.calls.push_back(std::string("visitor ") + (b1 ? "1" : "0") + (b2 ? "1" : "0") + (b3 ? "1" : "0"));
        m_log.fractions = {d1, d2, d3};
        return std::make_unique<RecordingVisitor>(m_log, PdfVisitorOverrides{b1, b2, b3, d1, d2, d3});
    }

private:
    CallLog& m_log;
};

TEST_F(PdfPublisherTest, TheVisitorGetsItsCallsInOrder) {
    auto r = Report(20);  // two pages
    r->report.SetMargins(RECT{10, 20, 30, 40});  // left, top, right, bottom
    r->report.SetPortrait(FALSE);
    const SIZE page = r->report.GetPageSize();
    CallLog log;
    RecordingFactory factory(log);
    PdfPublisher publisher(r->report, factory);
    publisher.Reset();
    CString error;
    ASSERT_TRUE(publisher.Publish(m_folder.File("calls.pdf"), Options(), error)) << error.GetString();
    const std::string begin = "begin " + std::to_string(page.cy) + "x" + std::to_string(page.cx);
    const std::vector<std::string> expected = {"default visitor", begin, "margins 20 10 40 30", "page",
                                               begin, "margins 20 10 40 30", "page", "end"};
    EXPECT_EQ(log.calls, expected);

    // With overrides the visitor is made with the values as fractions of 255.
    log = CallLog{};
    publisher.SetDocOverrides(TRUE, FALSE, TRUE, 255, 0, 128);
    ASSERT_TRUE(publisher.Publish(m_folder.File("overrides.pdf"), Options(), error)) << error.GetString();
    ASSERT_FALSE(log.calls.empty());
    EXPECT_EQ(log.calls.front(), "visitor 101");
    EXPECT_EQ(log.fractions, (std::vector<double>{1.0, 0.0, 128 / 255.0}));

    // The page range: the last page before the first is swapped; one page
    // row only.
    log = CallLog{};
    publisher.SetPageRange(1, 1);
    ASSERT_TRUE(publisher.Publish(m_folder.File("range.pdf"), Options(), error)) << error.GetString();
    EXPECT_EQ(std::count(log.calls.begin(), log.calls.end(), "page"), 1);
}

TEST_F(PdfPublisherTest, AFailedPublishLeavesTheOldFile) {
    auto r = Report(20);
    struct Case {
        const char* what;
        bool bFailAtEnd, bNoVisitor;
        std::string path;
        std::string error;
    };
    const std::string old = m_folder.Write("old.pdf", "the old document");
    const Case cases[] = {
        {"the document fails at the end", true, false, old, "The PDF document could not be written to " + old + "."},
        {"no visitor", false, true, old, ZelGetString(IDS_PDF_UNKNOWN_EXCEPTION)},
        {"a folder that is none", false, false, m_folder.File("none/new.pdf"),
         "The PDF document could not be written to " + m_folder.File("none/new.pdf") + ". No such file or directory."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CallLog log;
        log.bFailAtEnd = c.bFailAtEnd;
        log.bNoVisitor = c.bNoVisitor;
        RecordingFactory factory(log);
        PdfPublisher publisher(r->report, factory);
        publisher.Reset();
        CString error;
        EXPECT_FALSE(publisher.Publish(c.path, Options(), error));
        EXPECT_EQ(std::string(error.GetString()), c.error);
        EXPECT_EQ(ReadFile(old), "the old document");
        // Nothing but the old file is left in the folder.
        int nFiles = 0;
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(m_folder.Path())) ++nFiles;
        EXPECT_EQ(nFiles, 1);
    }
}

// Every page of a report with more page rows than the last possible page
// takes is no document: the run fails, names the limit and leaves the old
// file. A report that ends there, or a range asked to end before it, is
// published.
TEST_F(PdfPublisherTest, AReportPastTheLastPossiblePageIsNotPublished) {
    auto r = Report(95);
    const int nRows = CountPages(r->report);  // one panel a row
    ASSERT_GT(nRows, 2);
    const WORD wLimit = static_cast<WORD>(nRows - 2);
    struct Case {
        const char* what;
        WORD wLastPossiblePage;
        WORD wLastPage;  // the range's end
        bool bPublished;
    };
    const Case cases[] = {
        {"every page, more rows than the limit", wLimit, kLastPossiblePage, false},
        {"every page, the report ends at the limit", static_cast<WORD>(nRows - 1), kLastPossiblePage, true},
        {"a range ending before the limit", wLimit, 0, true},
    };
    const std::string old = m_folder.Write("old.pdf", "the old document");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CallLog log;
        RecordingFactory factory(log);
        PdfPublisher publisher(r->report, factory);
        publisher.SetPageRange(0, c.wLastPage);
        PdfPublishOptions options = Options();
        options.wLastPossiblePage = c.wLastPossiblePage;
        CString error;
        EXPECT_EQ(publisher.Publish(old, options, error), c.bPublished) << error.GetString();
        if (c.bPublished) continue;
        EXPECT_EQ(std::string(error.GetString()), "The PDF document could not be written to " + old +
                                                      ". The report has more than " + std::to_string(wLimit + 1) +
                                                      " pages, the most one publish can hold.");
        EXPECT_EQ(ReadFile(old), "the old document");
        int nFiles = 0;
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(m_folder.Path())) ++nFiles;
        EXPECT_EQ(nFiles, 1);
    }
}

}  // namespace
