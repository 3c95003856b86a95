// The HTML publisher: a form report over a rows fake published page by page
// (the file set of the run, the range given backwards, a run the user
// cancels, a run a failing page ends, which leaves the report as it was),
// the file-name checks and the table-of-contents properties.
#include "output/html/HtmlPublisher.h"

#include "output/instances/InstanceServices.h"

#include "HtmlTestSupport.h"
#include "PageTestReport.h"

#include "ProcessController.h"
#include "ZelStatusBar.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Names = std::set<std::string>;

// A status bar that presses its cancel button once it has shown the given
// number of page texts, or fails to show the given one.
class CancellingStatusBar : public ZelEmptyStatusBar {
public:
    CancellingStatusBar(size_t nCancelAfter, size_t nFailAt = 0) : m_nCancelAfter(nCancelAfter), m_nFailAt(nFailAt) {}
    void SetActivityText(const char* lpszText) override {
        texts.emplace_back(lpszText);
        if (texts.size() == m_nFailAt) throw std::runtime_error("no memory");
    }
    BOOL IsCancelPressed() const override { return m_nCancelAfter != 0 && texts.size() >= m_nCancelAfter; }
    std::vector<std::string> texts;

private:
    size_t m_nCancelAfter;
    size_t m_nFailAt;
};

class HtmlPublisherTest : public ::testing::Test {
protected:
    HtmlPublisherTest() { InstallInstanceServices(); }
    ~HtmlPublisherTest() override { fs::remove_all(m_folder); }

    // A report of 15 rows a page.
    std::unique_ptr<insttest::PageTestReport> Report(UINT nRows) {
        insttest::PageReportOptions options;
        options.nRows = nRows;
        return std::make_unique<insttest::PageTestReport>(options);
    }
    HtmlPublisher Publisher(AtRepFr& report) {
        HtmlPublisher publisher(report, "Rows", HtmlReportInfo{"rows", "sample", fs::path()});
        publisher.SetGeneratorText("test");
        return publisher;
    }
    // The page files (navigation and body) of the folder, by label.
    Names PageLabels() const {
        Names labels;
        for (const auto& [name, text] : htmltest::FolderFiles(m_folder))
            if (name.rfind("rowsb", 0) == 0) labels.insert(name.substr(5, name.size() - 9));
        return labels;
    }

    insttest::PlainLayoutServices m_layout;
    htmltest::PlainTextServices m_text;
    fs::path m_folder = htmltest::NewFolder("publisher");
};

TEST_F(HtmlPublisherTest, AFormReportPublishesEveryPageWithItsTableOfContentsAndButtons) {
    auto r = Report(45);  // three pages
    HtmlPublisher publisher = Publisher(r->report);
    publisher.Publish(m_folder, "rows");
    EXPECT_EQ(publisher.GetPagesWritten(), 3u);
    EXPECT_FALSE(publisher.WasCancelled());
    EXPECT_TRUE(publisher.GetWarnings().empty());
    Names names;
    for (const auto& [name, text] : htmltest::FolderFiles(m_folder)) names.insert(name);
    Names expected{"rows.htm", "rows_toc.htm"};
    for (const char* pLabel : {"1", "2", "3"}) {
        expected.insert(std::string("rowsn") + pLabel + ".htm");
        expected.insert(std::string("rowsb") + pLabel + ".htm");
    }
    // Pages go down only: the up and down buttons, enabled and disabled.
    for (const char* pButton : {"tv47up.gif", "tv47upd.gif", "tv47dn.gif", "tv47dnd.gif"}) expected.emplace(pButton);
    EXPECT_EQ(names, expected);
    // Every body holds its page's table; every file is well formed.
    const std::string body = htmltest::ReadFile(m_folder / "rowsb2.htm");
    EXPECT_NE(body.find("<table"), std::string::npos);
    if (htmltest::HavePython()) {
        EXPECT_EQ(htmltest::CheckHtmlFolder(m_folder), "");
    }
}

TEST_F(HtmlPublisherTest, PagesFiveToThreePublishThreeToFive) {
    auto r = Report(95);  // seven pages
    HtmlPublisher publisher = Publisher(r->report);
    ASSERT_TRUE(publisher.SetFromPage(5));
    ASSERT_TRUE(publisher.SetToPage(3));
    publisher.Publish(m_folder, "rows");
    EXPECT_EQ(PageLabels(), (Names{"3", "4", "5"}));
    // The range as set stays as it was.
    EXPECT_EQ(publisher.GetFromPage(), 5);
    EXPECT_EQ(publisher.GetToPage(), 3);
}

TEST_F(HtmlPublisherTest, ACancelledRunKeepsThePagesWrittenAndClosesItsTables) {
    auto r = Report(95);
    CancellingStatusBar bar(2);
    ZelStatusBarScope scope(&bar);
    HtmlPublisher publisher = Publisher(r->report);
    publisher.Publish(m_folder, "rows");
    EXPECT_TRUE(publisher.WasCancelled());
    EXPECT_EQ(publisher.GetPagesWritten(), 2u);
    EXPECT_EQ(PageLabels(), (Names{"1", "2"}));
    ASSERT_EQ(bar.texts.size(), 2u);
    EXPECT_NE(bar.texts[1].find('2'), std::string::npos);
    const std::string toc = htmltest::ReadFile(m_folder / "rows_toc.htm");
    EXPECT_NE(toc.find("</html>"), std::string::npos);
    // The default controller is back: nothing cancels the next operation.
    EXPECT_TRUE(IsProcessControllerKind(ProcessControllerInfo()));
}

TEST_F(HtmlPublisherTest, AFailingRunLeavesTheReportsLayoutModeZoomAndPageSettingsAsTheyWere) {
    auto r = Report(95);
    // An earlier run's files, which the failing run must leave as they are.
    {
        auto earlier = Report(30);
        HtmlPublisher publisher = Publisher(earlier->report);
        publisher.Publish(m_folder, "rows");
    }
    const std::map<std::string, std::string> before = htmltest::FolderFiles(m_folder);
    ASSERT_EQ(PageLabels(), (Names{"1", "2"}));
    CancellingStatusBar bar(0, 2);  // fails on the second page
    ZelStatusBarScope scope(&bar);
    r->report.SetScreenLayout(TRUE);
    r->report.SetZoom(ZOOM_FIT_WIDTH, 150);
    r->report.SetPaperCode(9);
    r->report.SetPortrait(FALSE);
    HtmlPublisher publisher = Publisher(r->report);
    EXPECT_THROW(publisher.Publish(m_folder, "rows"), std::runtime_error);
    EXPECT_TRUE(r->report.IsScreenLayout());
    EXPECT_EQ(r->report.GetZoomMode(), ZOOM_FIT_WIDTH);
    EXPECT_EQ(r->report.GetZoomPercent(), 150);
    EXPECT_EQ(r->report.GetPaperCode(), 9);
    EXPECT_FALSE(r->report.IsPortrait());
    EXPECT_EQ(r->report.GetPageSize().cx, 1000);
    EXPECT_TRUE(IsProcessControllerKind(ProcessControllerInfo()));
    // Nothing of the failed run took the place of the earlier one's files,
    // and nothing of it is left.
    EXPECT_EQ(htmltest::FolderFiles(m_folder), before);
    size_t nEntries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(m_folder)) ++nEntries;
    EXPECT_EQ(nEntries, before.size());
}

// A main file that may not be written refuses the run as writing into it
// would; the other files of an earlier run stay as they were.
TEST_F(HtmlPublisherTest, AReadOnlyMainFileIsRefused) {
    {
        auto earlier = Report(30);
        HtmlPublisher publisher = Publisher(earlier->report);
        publisher.Publish(m_folder, "rows");
    }
    fs::permissions(m_folder / "rows.htm", fs::perms::owner_read);
    const std::map<std::string, std::string> before = htmltest::FolderFiles(m_folder);
    auto r = Report(45);
    HtmlPublisher publisher = Publisher(r->report);
    try {
        publisher.Publish(m_folder, "rows");
        ADD_FAILURE() << "the run replaced a read-only main file";
    } catch (const HtmlException& e) {
        EXPECT_NE(std::string(e.what()).find("Permission denied"), std::string::npos) << e.what();
    }
    EXPECT_EQ(htmltest::FolderFiles(m_folder), before);
}

// The files a run replaces are checked before any moves, also when the
// folder is read once for them: a read-only page of an earlier run refuses
// the run and every file stays as it was, while a first run into a folder
// of other files leaves those alone.
TEST_F(HtmlPublisherTest, AReadOnlyPageOfAnEarlierRunRefusesTheRun) {
    std::ofstream(m_folder / "notes.txt") << "kept";
    {
        auto earlier = Report(30);
        HtmlPublisher publisher = Publisher(earlier->report);
        publisher.Publish(m_folder, "rows");
    }
    ASSERT_TRUE(fs::exists(m_folder / "rowsb1.htm"));
    EXPECT_EQ(htmltest::FolderFiles(m_folder).at("notes.txt"), "kept");
    fs::permissions(m_folder / "rowsb1.htm", fs::perms::owner_read);
    const std::map<std::string, std::string> before = htmltest::FolderFiles(m_folder);
    auto r = Report(45);
    HtmlPublisher publisher = Publisher(r->report);
    try {
        publisher.Publish(m_folder, "rows");
        ADD_FAILURE() << "the run replaced a read-only page";
    } catch (const HtmlException& e) {
        EXPECT_NE(std::string(e.what()).find("rowsb1.htm"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("Permission denied"), std::string::npos) << e.what();
    }
    EXPECT_EQ(htmltest::FolderFiles(m_folder), before);
}

// A write the system refuses part-way (a full disk, here the file-size
// limit) fails the run with the system's reason, and the files of the
// earlier run stay as they were.
TEST_F(HtmlPublisherTest, AFileTheSystemCannotWriteWholeFailsTheRunAndKeepsTheEarlierFiles) {
    {
        auto earlier = Report(30);
        HtmlPublisher publisher = Publisher(earlier->report);
        publisher.Publish(m_folder, "rows");
    }
    const std::map<std::string, std::string> before = htmltest::FolderFiles(m_folder);
    // Room for every file but a page's body.
    size_t nLargestOther = 0;
    for (const auto& [name, text] : before)
        if (name.rfind("rowsb", 0) != 0) nLargestOther = std::max(nLargestOther, text.size());
    ASSERT_LT(nLargestOther + 1, before.at("rowsb1.htm").size());
    auto r = Report(45);
    HtmlPublisher publisher = Publisher(r->report);
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit small = old;
    small.rlim_cur = nLargestOther + 1;
    void (*oldHandler)(int) = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    std::string failure;
    try {
        publisher.Publish(m_folder, "rows");
    } catch (const HtmlException& e) {
        failure = e.what();
    } catch (...) {
        failure = "another failure";
    }
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_NE(failure.find("rowsb1.htm"), std::string::npos) << failure;
    EXPECT_NE(failure.find("File too large"), std::string::npos) << failure;
    EXPECT_EQ(htmltest::FolderFiles(m_folder), before);
}

// Pages with names new in the folder take their places while the run goes
// on; a run that fails after them takes them back, and the folder holds
// what it held before.
TEST_F(HtmlPublisherTest, AFirstRunThatFailsPartWayLeavesNoPageBehind) {
    std::ofstream(m_folder / "notes.txt") << "kept";
    auto r = Report(95);  // seven pages
    CancellingStatusBar bar(0, 6);
    ZelStatusBarScope scope(&bar);
    HtmlPublisher publisher = Publisher(r->report);
    EXPECT_THROW(publisher.Publish(m_folder, "rows"), HtmlException);
    EXPECT_EQ(htmltest::FolderFiles(m_folder), (std::map<std::string, std::string>{{"notes.txt", "kept"}}));
}

// Every page of a report whose pages go on past the last possible page is
// no publish: the run names the limit and the main file and leaves the
// earlier run's files as they were; a range ending before the limit is
// published.
TEST_F(HtmlPublisherTest, PagesPastTheLastPossiblePageFailTheRunAndKeepTheEarlierFiles) {
    {
        auto earlier = Report(30);
        HtmlPublisher publisher = Publisher(earlier->report);
        publisher.Publish(m_folder, "rows");
    }
    const std::map<std::string, std::string> before = htmltest::FolderFiles(m_folder);
    auto r = Report(95);  // seven pages
    HtmlPublisher publisher = Publisher(r->report);
    publisher.SetLastPossiblePage(4);
    std::string failure;
    try {
        publisher.Publish(m_folder, "rows");
    } catch (const HtmlException& e) {
        failure = e.what();
    }
    EXPECT_EQ(failure, "The HTML files could not be written to " + (m_folder / "rows.htm").string() +
                           ". The report has more than 5 pages, the most one publish can hold.");
    EXPECT_EQ(htmltest::FolderFiles(m_folder), before);

    ASSERT_TRUE(publisher.SetToPage(3));
    publisher.Publish(m_folder, "rows");
    EXPECT_EQ(PageLabels(), (Names{"1", "2", "3"}));
}

// A status bar that reads the publisher's view flags at every page.
class FlagReadingStatusBar : public ZelEmptyStatusBar {
public:
    explicit FlagReadingStatusBar(size_t nFailAt = 0) : m_nFailAt(nFailAt) {}
    void SetActivityText(const char*) override {
        seen.emplace_back(pPublisher->IsPublishing(), pPublisher->IsViewDrawingSuppressed());
        if (seen.size() == m_nFailAt) throw std::runtime_error("no memory");
    }
    const HtmlPublisher* pPublisher = nullptr;
    std::vector<std::pair<bool, bool>> seen;

private:
    size_t m_nFailAt;
};

// While the pages are written the view is marked as publishing, and its
// drawing is off for a report shown in screen layout; both flags are
// cleared when the run ends, also when it fails.
TEST_F(HtmlPublisherTest, TheViewFlagsHoldWhileThePagesAreWritten) {
    struct Case {
        BOOL bScreen;
        size_t nFailAt;
    };
    for (const Case& c : {Case{FALSE, 0}, Case{TRUE, 0}, Case{TRUE, 2}}) {
        auto r = Report(30);
        r->report.SetScreenLayout(c.bScreen);
        HtmlPublisher publisher = Publisher(r->report);
        FlagReadingStatusBar bar(c.nFailAt);
        bar.pPublisher = &publisher;
        ZelStatusBarScope scope(&bar);
        EXPECT_FALSE(publisher.IsPublishing());
        if (c.nFailAt != 0)
            EXPECT_THROW(publisher.Publish(m_folder, "rows"), std::runtime_error);
        else
            publisher.Publish(m_folder, "rows");
        ASSERT_EQ(bar.seen.size(), c.nFailAt != 0 ? c.nFailAt : 2u);
        for (const auto& [bPublishing, bSuppressed] : bar.seen) {
            EXPECT_TRUE(bPublishing);
            EXPECT_EQ(bSuppressed, c.bScreen != FALSE);
        }
        EXPECT_FALSE(publisher.IsPublishing());
        EXPECT_FALSE(publisher.IsViewDrawingSuppressed());
        EXPECT_EQ(r->report.IsScreenLayout(), c.bScreen);
    }
}

TEST(HtmlFileName, OnlyBareNamesWithoutTheRejectedCharactersPass) {
    struct Case {
        std::string name;
        bool valid;
    };
    const Case cases[] = {
        {"sales", true}, {"sales.htm", true}, {"sales-2021_q1", true},
        {"", false}, {".htm", false}, {"..", false}, {"a..b", false}, {"../up", false}, {"/etc/passwd", false},
        {"dir/sales", false}, {"dir\\sales", false}, {std::string("a\0b", 3), false}, {"a\tb", false},
        {"a\x7f", false}, {"my sales", false}, {"a<b", false}, {"a>b", false}, {"a^b", false}, {"a{b", false},
        {"a}b", false}, {"a[b", false}, {"a]b", false}, {"a'b", false}, {"a|b", false}, {"a~b", false},
        {"a\"b", false},
    };
    for (const Case& c : cases) EXPECT_EQ(ValidateHtmlFileName(c.name), c.valid) << '"' << c.name << '"';
}

TEST(HtmlFileName, TheProposedNameIsTheTitleUpToItsDotWithoutSpaces) {
    const std::pair<const char*, const char*> cases[] = {
        {"Sales by Region.zrp", "SalesbyRegion"}, {"Sales", "Sales"},      {".hidden", ".hidden"},
        {"a  b c", "abc"},                       {" lead ing", " lead ing"}, {"two.dots.zrp", "two"},
        {"", ""},
    };
    for (const auto& [title, name] : cases) EXPECT_EQ(ProposeHtmlFileName(title), name) << '"' << title << '"';
}

TEST(HtmlFileName, TheOutputPathNeedsAFolderAndRoomForTheLongestName) {
    const fs::path folder = htmltest::NewFolder("paths");
    EXPECT_TRUE(ValidateOutputPath(folder, "sales"));
    EXPECT_FALSE(ValidateOutputPath(fs::path(), "sales"));
    EXPECT_FALSE(ValidateOutputPath(folder / "missing", "sales"));
    EXPECT_FALSE(ValidateOutputPath(folder, "../sales"));
    // The full path with 14 more characters may have 260.
    const size_t nPrefix = (folder / "").string().size();
    EXPECT_TRUE(ValidateOutputPath(folder, std::string(246 - nPrefix, 'a')));
    EXPECT_FALSE(ValidateOutputPath(folder, std::string(247 - nPrefix, 'a')));
    fs::remove_all(folder);
}

TEST_F(HtmlPublisherTest, AnInvalidNameIsRefusedBeforeAnythingIsWritten) {
    auto r = Report(15);
    HtmlPublisher publisher = Publisher(r->report);
    EXPECT_THROW(publisher.Publish(m_folder, "../rows"), HtmlException);
    EXPECT_TRUE(htmltest::FolderFiles(m_folder).empty());
    EXPECT_TRUE(htmltest::FolderFiles(m_folder.parent_path()).count("rows.htm") == 0);
}

TEST_F(HtmlPublisherTest, TheTableOfContentsProperties) {
    auto r = Report(15);
    HtmlPublisher publisher = Publisher(r->report);
    EXPECT_FALSE(publisher.SetFromPage(0));
    EXPECT_FALSE(publisher.SetToPage(65536));
    EXPECT_TRUE(publisher.SetToPage(65535));
    EXPECT_EQ(publisher.GetToPage(), 65535);
    // TOCInFrame FALSE turns the table on and links it.
    publisher.SetToc(false);
    publisher.SetTocInFrame(false);
    EXPECT_TRUE(publisher.GetToc());
    EXPECT_FALSE(publisher.GetTocInFrame());
    // TOCByPageNumber FALSE leaves the table as it was; TRUE while it is off
    // turns it on in a frame.
    publisher.SetToc(false);
    publisher.SetTocByPageNumber(false);
    EXPECT_FALSE(publisher.GetToc());
    publisher.SetTocByPageNumber(true);
    EXPECT_TRUE(publisher.GetToc());
    EXPECT_TRUE(publisher.GetTocInFrame());
    EXPECT_TRUE(publisher.GetTocByPageNumber());
}

}  // namespace
