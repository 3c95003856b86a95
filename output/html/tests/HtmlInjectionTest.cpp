// Hostile texts in every place a report's data reaches the HTML: column
// values, prompt answers, column names (table-of-contents headings and
// meta comments), titles (the page title and column titles), object names
// (debugging comments) and the font face. Each comes out escaped, no
// include of such a text reads a file, and no file is written outside the
// output folder. A constant literal frame keeps its own HTML and its
// include inside the report's folder.
#include "output/html/HtmlWriter.h"
#include "output/instances/HtmlText.h"

#include "HtmlTestSupport.h"

#include "ZelStrings.h"
#include "ZelTextIds.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

namespace fs = std::filesystem;
using htmltest::FolderFiles;
using htmltest::NewFolder;
using htmltest::ReadFile;

struct Hostile {
    const char* text;
    const char* escaped;  // as it must appear in element content
};

const Hostile kHostile[] = {
    {"<script>alert(1)</script>", "&lt;script&gt;alert(1)&lt;/script&gt;"},
    {"\"><img src=x onerror=alert(1)>", "&quot;&gt;&lt;img src=x onerror=alert(1)&gt;"},
    {"--><marquee>", "--&gt;&lt;marquee&gt;"},
    {"<html><include=/etc/passwd>", "&lt;html&gt;&lt;include=/etc/passwd&gt;"},
    {"<html><include=../outside.txt>", "&lt;html&gt;&lt;include=../outside.txt&gt;"},
    {"../../escape", "../../escape"},
};

class HtmlInjectionTest : public ::testing::Test {
protected:
    HtmlInjectionTest() {
        ::setenv("ZEL_HTML_COMMENTS", "1", 1);
        m_root = NewFolder("injection");
        m_report = m_root / "report";
        m_output = m_report / "out";
        fs::create_directories(m_output);
        std::ofstream(m_root / "outside.txt") << "OUTSIDE-SECRET";
        std::ofstream(m_report / "header.htm") << "<p>Header</p>\n";
    }
    ~HtmlInjectionTest() override {
        ::unsetenv("ZEL_HTML_COMMENTS");
        fs::remove_all(m_root);
    }

    // Publishes two pages in which the hostile text is a value, a prompt
    // answer, a column name, a column title, an object name, a font face
    // and the report's title.
    void Publish(const char* pHostile) {
        htmltest::PlainTextServices services;
        htmltest::PageBuilder layout;
        AtQCol column(1, pHostile, 40);
        ReportQColMediator mediator(&column);
        AtTextFr& value = layout.Frame(pHostile, nullptr, {new htmltest::FixedValueSegment(mediator, pHostile)});
        AtFont face = services.font;
        LOGFONT logFont{};
        logFont.lfHeight = -16;
        std::snprintf(logFont.lfFaceName, sizeof logFont.lfFaceName, "%s", pHostile);
        face.SetFromLogFont(nullptr, logFont, 12, 0);
        value.SetFont(face);
        AtTextFr& prompt = layout.Frame("Prompt", nullptr, {new htmltest::FixedPromptSegment(pHostile)});
        AtTitleFr& title = layout.Title("Title", pHostile);
        AtTextFr& constant = layout.Frame("Constant", "<HTML><INCLUDE=header.htm> and after");
        HtmlWriter writer(m_output, "r", pHostile, HtmlReportInfo{pHostile, pHostile, m_report});
        writer.SetPageToc(true);
        writer.SetExportMetaTags(true);
        writer.SetSuppressDuplicates(false);
        writer.AddTocColumn(mediator);
        auto pFirst = layout.Page({&value, &prompt, &title, &constant}, 0, TRUE);
        auto pSecond = layout.Page({&value}, 1, FALSE);
        writer.WritePage(*pFirst, 0, 0);
        writer.WritePage(*pSecond, 1, 0);
    }

    fs::path m_root;
    fs::path m_report;
    fs::path m_output;
};

TEST_F(HtmlInjectionTest, HostileTextsAreEscapedEverywhere) {
    for (const Hostile& hostile : kHostile) {
        SCOPED_TRACE(hostile.text);
        fs::remove_all(m_output);
        fs::create_directories(m_output);
        Publish(hostile.text);

        // Nothing was written beside the output folder or above it.
        std::vector<std::string> beside;
        for (const auto& entry : fs::directory_iterator(m_report)) beside.push_back(entry.path().filename().string());
        std::sort(beside.begin(), beside.end());
        EXPECT_EQ(beside, (std::vector<std::string>{"header.htm", "out"}));

        const auto files = FolderFiles(m_output);
        ASSERT_EQ(files.count("rb1.htm"), 1u);
        const std::string& body = files.at("rb1.htm");
        std::string all;
        for (const auto& [name, bytes] : files) all += bytes;
        // The value, the prompt answer and the title's text as escaped text;
        // the constant frame's own HTML and include.
        size_t nCount = 0;
        for (size_t at = body.find(hostile.escaped); at != std::string::npos; at = body.find(hostile.escaped, at + 1))
            ++nCount;
        EXPECT_GE(nCount, 3u) << body;
        EXPECT_NE(body.find("<p>Header</p>\r\n and after"), std::string::npos);
        EXPECT_EQ(all.find("OUTSIDE-SECRET"), std::string::npos);
        EXPECT_EQ(all.find("root:"), std::string::npos);
        EXPECT_EQ(all.find(ZelGetString(IDS_HTML_INCLUDE_NOT_READ)), std::string::npos);
        // The column name in its meta comment, sanitised; in the TOC heading
        // escaped; the title in <title> escaped.
        EXPECT_NE(body.find("<!--#" + HtmlCommentName(hostile.text) + "-->"), std::string::npos);
        EXPECT_NE(files.at("r_toc.htm").find(std::string("<title>") + hostile.escaped), std::string::npos);
        EXPECT_EQ(files.count("r_ctoc.htm"), 1u);
        EXPECT_NE(files.at("r_ctoc.htm").find(std::string("<th>") + hostile.escaped + "</th>"), std::string::npos);
        // The font face in its attribute.
        EXPECT_NE(body.find("<font face=\"" + HtmlEscape(hostile.text, HtmlContext::Attribute) + "\""),
                  std::string::npos);
        // Parsed: no markup of the hostile text, every table closed.
        if (htmltest::HavePython()) {
            EXPECT_EQ(htmltest::CheckHtmlFolder(m_output), "");
        }
    }
    if (!htmltest::HavePython()) GTEST_SKIP() << "python3 is missing: the files were not parsed";
}

TEST_F(HtmlInjectionTest, OnlyAConstantLiteralFrameIncludesAndOnlyInsideTheFolder) {
    htmltest::PlainTextServices services;
    htmltest::PageBuilder layout;
    struct IncludeCase {
        const char* text;
        const char* expected;
    } cases[] = {
        {"<html><b>bold</b>", "<b>bold</b></font>"},
        {"<Html><Include=header.htm>!", "<p>Header</p>\r\n!</font>"},
        {"<html><include=../outside.txt>", ZelGetString(IDS_HTML_INCLUDE_NOT_READ)},
        {"<html><include=/etc/passwd>", ZelGetString(IDS_HTML_INCLUDE_NOT_READ)},
        {"<html><include=header.htm", ZelGetString(IDS_HTML_INCLUDE_UNCLOSED)},
        {"plain <b>", "plain &lt;b&gt;</font>"},
    };
    std::vector<AtTextFr*> frames;
    for (const IncludeCase& c : cases) frames.push_back(&layout.Frame("Literal", c.text));
    HtmlWriter writer(m_output, "lit", "T", HtmlReportInfo{"r", "c", m_report});
    auto pPage = layout.Page(frames, 0, FALSE);
    writer.WritePage(*pPage, 0, 0);
    const std::string main = ReadFile(m_output / "lit.htm");
    for (const IncludeCase& c : cases) EXPECT_NE(main.find(c.expected), std::string::npos) << c.text << "\n" << main;
    EXPECT_EQ(main.find("OUTSIDE-SECRET"), std::string::npos);

    // Without a report folder nothing is included.
    const fs::path other = m_root / "other";
    fs::create_directories(other);
    HtmlWriter noFolder(other, "lit", "T", HtmlReportInfo{"r", "c", fs::path()});
    AtTextFr& include = layout.Frame("Literal", "<html><include=header.htm>");
    auto pOther = layout.Page({&include}, 0, FALSE);
    noFolder.WritePage(*pOther, 0, 0);
    EXPECT_NE(ReadFile(other / "lit.htm").find(ZelGetString(IDS_HTML_INCLUDE_NOT_READ)), std::string::npos);
}

}  // namespace
