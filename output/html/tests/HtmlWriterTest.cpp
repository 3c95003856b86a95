// The files of HTML publish runs over pages of text instances: the whole
// folder of a two-page run with a table of contents by page against a
// golden folder, a single page as one main file, the navigation buttons as
// pictures, the debugging comments and their switch, the column table of
// contents, and the failures the writer reports.
#include "output/html/HtmlButtons.h"
#include "output/html/HtmlWriter.h"

#include "HtmlTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

namespace fs = std::filesystem;
using htmltest::FolderFiles;
using htmltest::NewFolder;
using htmltest::PageBuilder;
using htmltest::ReadFile;

const HtmlReportInfo kReport{"sales", "sample", fs::path()};

// The comments switch for one test.
class CommentsSwitch {
public:
    // Null removes the variable, so a value inherited from the shell cannot change a test's
    // output. Declare the switch ahead of the writer: it has to be in place for the writer's whole
    // life.
    explicit CommentsSwitch(const char* pValue) {
        if (pValue != nullptr)
            ::setenv("ZEL_HTML_COMMENTS", pValue, 1);
        else
            ::unsetenv("ZEL_HTML_COMMENTS");
    }
    // Unsets the variable instead of restoring its earlier value, so later tests start without it
    // whatever the shell had set.
    ~CommentsSwitch() { ::unsetenv("ZEL_HTML_COMMENTS"); }
};

// GoogleTest builds a new fixture for each test, so frames and columns never carry over from one
// test to another. Within one test they are shared: pages built in a loop all come from the same
// layout.
class HtmlWriterTest : public ::testing::Test {
protected:
    htmltest::PlainTextServices services;
    PageBuilder layout;
    // The columns are members because the mediators of the segments are built from their
    // addresses; they must outlive the pages and the writer of the test body.
    AtQCol regionColumn{1, "REGION", 20};
    AtQCol amountColumn{8, "AMOUNT", 8};

    // Two pages of a heading, a bordered value of a column and a number.
    void PublishTwoPages(HtmlWriter& writer) {
        AtTextFr& heading = layout.Frame("Heading", "Revenue by region");
        AtTextFr& region = layout.Frame(
            "Region", nullptr, {new htmltest::FixedValueSegment(ReportQColMediator(&regionColumn), "Mid West")});
        AtBorder border;
        border.SetAll(1, RGB(0x40, 0x40, 0x40));
        region.SetBorder(border);
        AtTextFr& amount = layout.Frame(
            "Amount", nullptr, {new htmltest::FixedValueSegment(ReportQColMediator(&amountColumn), "15,959.85")});
        amount.SetAlignment(2);
        AtPattrn pattern;
        pattern.Set(1, RGB(0xFF, 0xFF, 0xE0), 0xFFFFFF);
        amount.SetPattern(pattern);
        // The last argument says whether more pages follow below. TRUE here and FALSE on the
        // second page decide which direction each page's navigation offers.
        auto pFirst = layout.Page({&heading, &region, &amount}, 0, TRUE);
        auto pSecond = layout.Page({&heading, &region}, 1, FALSE);
        // Page indices count from zero while file names count from one: index 0 gives salesb1.htm,
        // index 1 gives salesb2.htm and salesn2.htm.
        writer.WritePage(*pFirst, 0, 0);
        writer.WritePage(*pSecond, 1, 0);
    }
};

using htmltest::ExpectGoldenFolder;
using htmltest::ExpectValidHtml;

TEST_F(HtmlWriterTest, TwoPagesWithAPageTableOfContentsMatchTheGoldenFolder) {
    CommentsSwitch comments(nullptr);
    const fs::path folder = NewFolder("two-pages");
    {
        // The block destroys the writer before the folder is read, so anything it completes or
        // flushes at its end is already on disk.
        HtmlWriter writer(folder, "sales", "Sample & Co", kReport);
        writer.SetGeneratorText("Zelvorant test");
        writer.SetPageToc(true);
        PublishTwoPages(writer);
        EXPECT_TRUE(writer.HasNavigation());
        EXPECT_TRUE(writer.GetWarnings().empty());
    }
    ExpectGoldenFolder(folder, "two-pages");
    const std::string main = ReadFile(folder / "sales.htm");
    EXPECT_NE(main.find("<frameset cols=\"20%,*\">\r\n<frameset rows=\"35,*\">\r\n"), std::string::npos);
    // The title was passed with a bare ampersand; it has to arrive escaped.
    EXPECT_NE(main.find("<title>Sample &amp; Co</title>"), std::string::npos);
    const std::string second = ReadFile(folder / "salesn2.htm");
    // On the last page the up button is a link to the first body file, while the down button is
    // the disabled picture without a link, because that page was built with FALSE.
    EXPECT_NE(second.find("<a href=\"salesb1.htm\" target=\"body\"><img src=\"tv47up.gif\" border=0></a>"
                          "<img src=\"tv47dnd.gif\" border=0>"),
              std::string::npos);
    EXPECT_NE(ReadFile(folder / "sales_toc.htm").find("<!--TOC=1-->"), std::string::npos);
    ExpectValidHtml(folder);
    fs::remove_all(folder);
}

TEST_F(HtmlWriterTest, ASinglePageWithoutTableOfContentsIsOneMainFile) {
    CommentsSwitch comments(nullptr);
    const fs::path folder = NewFolder("single");
    {
        HtmlWriter writer(folder, "one", "Title", kReport);
        // The index is zero-based, so page 0 is both first and last. This limit outweighs the
        // page's own flag for more pages below, which is why no navigation is expected.
        writer.SetLastPage(0);
        AtTextFr& text = layout.Frame("Text", "a\nb");
        auto pPage = layout.Page({&text}, 0, TRUE);  // more down, but the last published page
        writer.WritePage(*pPage, 0, 0);
        EXPECT_FALSE(writer.HasNavigation());
    }
    // No navigation: no button picture beside the page.
    auto files = FolderFiles(folder);
    // Fatal on purpose: with another set of files the lookup by name that follows would have
    // nothing sound to check.
    ASSERT_EQ(files.size(), 1u);
    const std::string& main = files.at("one.htm");
    EXPECT_NE(main.find("<body>\r\n<table width=\"100%\"><tr><td align=center>\r\n"), std::string::npos);
    // The newline in the frame's text becomes a br tag inside a single font element.
    EXPECT_NE(main.find(">a<br>b</font>"), std::string::npos);
    EXPECT_EQ(main.find("<script"), std::string::npos);
    ExpectValidHtml(folder);
    fs::remove_all(folder);
}

TEST_F(HtmlWriterTest, ButtonsAreGifPicturesOfTheirSize) {
    for (const HtmlButtonImage& image : HtmlButtonImages()) {
        const std::vector<BYTE> gif = MakeHtmlButtonGif(image.button, image.bEnabled);
        // Fatal, since the checks below read fixed offsets and would run past the end of a shorter
        // picture.
        ASSERT_GT(gif.size(), 30u) << image.fileName;
        EXPECT_EQ(std::string(gif.begin(), gif.begin() + 6), "GIF89a") << image.fileName;
        // A GIF header keeps width and then height as two bytes each, low byte first: 0x0F, 0x00
        // reads as 15 | (0 << 8) = 15.
        EXPECT_EQ(gif[6] | (gif[7] << 8), 15);
        EXPECT_EQ(gif[8] | (gif[9] << 8), 15);
        // 0x3B is the GIF trailer, so the picture is known to be complete and not cut short.
        EXPECT_EQ(gif.back(), 0x3B);
    }
    EXPECT_NE(MakeHtmlButtonGif(HtmlButton::Up, true), MakeHtmlButtonGif(HtmlButton::Up, false));
    EXPECT_NE(MakeHtmlButtonGif(HtmlButton::Up, true), MakeHtmlButtonGif(HtmlButton::Down, true));
}

TEST_F(HtmlWriterTest, AButtonThatCannotBeWrittenIsReported) {
    const fs::path folder = NewFolder("blocked-button");
    // A directory under the file's name makes the write fail whatever rights the test runs with,
    // which a read-only folder would not.
    fs::create_directories(folder / "tv47up.gif");  // a folder in the button's place
    HtmlWriter writer(folder, "r", "T", kReport);
    EXPECT_TRUE(writer.GetWarnings().empty());  // nothing is written before a page shows a button
    PublishTwoPages(writer);
    ASSERT_EQ(writer.GetWarnings().size(), 1u);  // once, though both pages show it
    EXPECT_NE(writer.GetWarnings()[0].find("tv47up.gif"), std::string::npos) << writer.GetWarnings()[0];
    fs::remove_all(folder);
}

TEST_F(HtmlWriterTest, DebuggingCommentsOnlyWithTheSwitchSetToOne) {
    // Only the exact value 1 turns the comments on; "yes" and "0" stand for set but different
    // values and must behave like no switch.
    for (const char* pValue : {"1", "yes", "0"}) {
        CommentsSwitch comments(pValue);
        const fs::path folder = NewFolder("comments");
        {
            HtmlWriter writer(folder, "c", "T", kReport);
            // The name could close the HTML comment early and start a tag. The expected text
            // breaks the double hyphen with a space and escapes the angle brackets, giving Name-
            // -&gt;&lt;marquee&gt;.
            AtTextFr& text = layout.Frame("Name--><marquee>", "x");
            // With this mode the comment shows DYNAMIC in place of a width, so the 480 set next
            // must not appear in the size.
            text.SetHorizontalMode(2);
            text.SetWidthOnly(480);
            auto pPage = layout.Page({&text}, 0, FALSE);
            writer.WritePage(*pPage, 0, 0);
        }
        const std::string main = ReadFile(folder / "c.htm");
        if (std::string(pValue) == "1") {
            EXPECT_NE(main.find("<!-- BEG ** Page at (0,0) size (1900,2700) -->\r\n"), std::string::npos);
            EXPECT_NE(main.find("<!-- BEG ** Name- -&gt;&lt;marquee&gt; at (0,0) size (DYNAMIC,60) -->\r\n"),
                      std::string::npos)
                << main;
            EXPECT_NE(main.find("<!-- END ** Page -->\r\n"), std::string::npos);
            ExpectValidHtml(folder);
        } else {
            EXPECT_EQ(main.find("<!-- BEG"), std::string::npos) << pValue;
        }
        fs::remove_all(folder);
    }
}

TEST_F(HtmlWriterTest, TheColumnTableOfContentsLinksEachValueToItsAnchor) {
    CommentsSwitch comments(nullptr);
    const fs::path folder = NewFolder("column-toc");
    {
        HtmlWriter writer(folder, "t", "T", kReport);
        writer.SetPageToc(true);
        writer.SetTocLinked();
        // Both pages carry the same region value, "Mid West". Keeping duplicates gives each page
        // its own entry, which the links to tb1.htm and tb2.htm below depend on.
        writer.SetSuppressDuplicates(false);
        writer.AddTocColumn(ReportQColMediator(&regionColumn));
        PublishTwoPages(writer);
    }
    const auto files = FolderFiles(folder);
    for (const char* pName : {"t_toc.htm", "t_ctoc.htm", "t_ptoc.htm", "tb1.htm", "tb2.htm", "tn1.htm", "tn2.htm"})
        EXPECT_EQ(files.count(pName), 1u) << pName;
    // With a table by column and one by page, t_toc.htm is only a frameset; the entries themselves
    // are in t_ctoc.htm and t_ptoc.htm.
    EXPECT_NE(files.at("t_toc.htm").find("<frameset cols=\"50%,*\">"), std::string::npos);
    const std::string& columns = files.at("t_ctoc.htm");
    EXPECT_NE(columns.find("<th>REGION</th>"), std::string::npos);
    // The anchor name in the body file and the fragment of the link checked next must agree, or
    // the entry would open the page without reaching the value.
    EXPECT_NE(files.at("tb1.htm").find("<a name=\"1\"></a>"), std::string::npos);
    EXPECT_NE(columns.find("<a href=\"tb1.htm#1\" target=\"body\">"), std::string::npos);
    // The fragment is left open, so the test does not fix how anchors are numbered on the second
    // page.
    EXPECT_NE(columns.find("<a href=\"tb2.htm#"), std::string::npos);
    EXPECT_NE(files.at("tn1.htm").find("      <a href=\"t_toc.htm\" target=\"body\">"), std::string::npos);
    EXPECT_NE(files.at("t_ptoc.htm").find("<td><a href=\"tb2.htm\" target=\"body\">2</a></td>"), std::string::npos);
    ExpectValidHtml(folder);
    fs::remove_all(folder);
}

TEST_F(HtmlWriterTest, NamesAndRefusals) {
    // The first index is shown plus one. A second index of 0 adds no letter, and 1 to 25 add b to
    // z, so (0, 1) gives 1b.
    EXPECT_EQ(FormatPageLabel(0, 0), "1");
    EXPECT_EQ(FormatPageLabel(0, 1), "1b");
    EXPECT_EQ(FormatPageLabel(0, 25), "1z");
    EXPECT_EQ(FormatPageLabel(0, 26), "1a");
    EXPECT_EQ(FormatPageLabel(4, 27), "5bb");
    for (const char* pBad : {"", "..", "a/b", "a\\b", "x..y", "tab\tname", "."})
        EXPECT_FALSE(IsValidHtmlBaseName(pBad)) << pBad;
    // Spaces inside a base name are allowed, unlike the tab refused above.
    EXPECT_TRUE(IsValidHtmlBaseName("sales report 2021"));
    const fs::path folder = NewFolder("refused");
    // The name is refused in the constructor, before any page is written, so the folder must hold
    // no button picture afterwards.
    EXPECT_THROW(HtmlWriter(folder, "../escape", "T", kReport), HtmlException);
    EXPECT_FALSE(fs::exists(folder / "tv47up.gif"));
    fs::remove_all(folder);

    // A folder that cannot be written: the first page fails with error 3
    // and leaves no file behind.
    const fs::path missing = NewFolder("gone") / "missing";
    // Constructing over a missing folder does not throw; the failure comes only with the first
    // page.
    HtmlWriter writer(missing, "m", "T", kReport);
    EXPECT_TRUE(writer.GetWarnings().empty());  // no button before a page shows one
    AtTextFr& text = layout.Frame("Text", "x");
    auto pPage = layout.Page({&text}, 0, FALSE);
    // Caught by hand, as EXPECT_THROW would check the type but not the error code.
    try {
        writer.WritePage(*pPage, 0, 0);
        // A non-fatal failure, so the folder is still removed at the end.
        ADD_FAILURE() << "the page was written into a missing folder";
    } catch (const HtmlException& e) {
        EXPECT_EQ(e.GetCode(), HTML_ERROR_FILE);
    }
    fs::remove_all(missing.parent_path());
}

}  // namespace
