// The one escaper in each of its contexts, the names of meta comments, the
// colour and pixel forms, the border and background attributes, and which
// include names lead to a file.
#include "output/instances/HtmlInclude.h"
#include "output/instances/HtmlText.h"
#include "output/instances/PropertyHtml.h"

#include "layout/props/AtBorder.h"
#include "layout/props/AtPattrn.h"
#include "layout/props/CLine.h"

#include "HtmlTestSupport.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

struct EscapeCase {
    const char* input;
    HtmlContext context;
    const char* expected;
};

// Each context escapes what could end it. Text leaves the single quote alone, Attribute does not.
// Url encodes byte by byte, including the colon, so a value cannot start with a scheme, but keeps
// "/" and "#" for paths and anchors. Comment splits every pair of hyphens and adds a space after a
// final one, which could otherwise join the closing mark.
TEST(HtmlEscapeTest, EachContextKeepsAValueInsideIt) {
    const EscapeCase cases[] = {
        {"<script>a&b</script>", HtmlContext::Text, "&lt;script&gt;a&amp;b&lt;/script&gt;"},
        {"\"><img onerror=x>", HtmlContext::Text, "&quot;&gt;&lt;img onerror=x&gt;"},
        {"it's \xC3\xA9t\xC3\xA9", HtmlContext::Text, "it's \xC3\xA9t\xC3\xA9"},
        {"\"><img onerror='x'>", HtmlContext::Attribute, "&quot;&gt;&lt;img onerror=&#39;x&#39;&gt;"},
        {"a\nb\tc", HtmlContext::Attribute, "a&#10;b&#9;c"},
        {"page b1.htm", HtmlContext::Url, "page%20b1.htm"},
        {"javascript:alert(1)", HtmlContext::Url, "javascript%3Aalert%281%29"},
        {"x\"><b>", HtmlContext::Url, "x%22%3E%3Cb%3E"},
        {"sub/f_1-2.htm#A", HtmlContext::Url, "sub/f_1-2.htm#A"},
        {"\xC3\xA9", HtmlContext::Url, "%C3%A9"},
        {"a-->b", HtmlContext::Comment, "a- -&gt;b"},
        {"a--b---c", HtmlContext::Comment, "a- -b- - -c"},
        {"->x", HtmlContext::Comment, "-&gt;x"},
        {"x-", HtmlContext::Comment, "x- "},
        {"<!--", HtmlContext::Comment, "&lt;!- - "},
        {"", HtmlContext::Text, ""},
    };
    for (const EscapeCase& c : cases)
        EXPECT_EQ(HtmlEscape(c.input, c.context), c.expected) << c.input << " in context " << static_cast<int>(c.context);
}

TEST(HtmlEscapeTest, NamesColoursAndPixels) {
    EXPECT_EQ(HtmlCommentName("ORDER_YEAR2"), "ORDER_YEAR2");
    // Six characters lie between x and y, and each becomes one underscore; an empty name still
    // yields one, so the result is never empty.
    EXPECT_EQ(HtmlCommentName("x-->< \"y"), "x______y");
    EXPECT_EQ(HtmlCommentName(""), "_");
    // A colour value holds red in its lowest byte, so 255 is pure red, while the HTML form puts
    // red first.
    EXPECT_EQ(ColorToHtml(255), "#FF0000");
    EXPECT_EQ(ColorToHtml(RGB(0x12, 0xAB, 0xEF)), "#12ABEF");
    // 24 and 23 lie on either side of a step from 10 to 9 pixels; -24 mirrors 24.
    EXPECT_EQ(TenthsMmToPixels(24), 10);
    EXPECT_EQ(TenthsMmToPixels(23), 9);
    EXPECT_EQ(TenthsMmToPixels(15), 6);
    EXPECT_EQ(TenthsMmToPixels(-24), -10);
}

// Both functions write their attribute and answer whether there is something to show. Border style
// 0 still writes border=0 but answers false; styles 1, 3 and 5 serve as the width, and 7 falls
// back to 1.
TEST(HtmlEscapeTest, BorderAndBackgroundAttributes) {
    struct LineCase {
        int style;
        const char* expected;
        bool written;
    } lines[] = {
        {0, " border=0", false},
        {1, " border=1 bordercolor=\"#0000FF\"", true},
        {3, " border=3 bordercolor=\"#0000FF\"", true},
        {5, " border=5 bordercolor=\"#0000FF\"", true},
        {7, " border=1 bordercolor=\"#0000FF\"", true},
    };
    for (const LineCase& c : lines) {
        AtBorder border;
        border.SetAll(c.style, RGB(0, 0, 0xFF));
        std::ostringstream out;
        EXPECT_EQ(WriteHtmlBorder(out, border), c.written) << c.style;
        EXPECT_EQ(out.str(), c.expected) << c.style;
    }
    struct PatternCase {
        int style;
        const char* expected;
    } patterns[] = {
        {0, ""}, {13, ""}, {1, " bgcolor=\"#FF0000\""}, {12, " bgcolor=\"#FF0000\""},
        {2, " bgcolor=\"#00FF00\""}, {9, " bgcolor=\"#00FF00\""}, {5, " bgcolor=\"#FFFF00\""},
    };
    for (const PatternCase& c : patterns) {
        AtPattrn pattern;
        // The first colour is red and the second green, again with red in the lowest byte. Styles
        // 1 and 12 show the first, 2 and 9 the second, and 5 a yellow with both at full strength;
        // 0 and 13 write nothing.
        pattern.Set(c.style, 0x0000FF, 0x00FF00);
        std::ostringstream out;
        EXPECT_EQ(WriteHtmlBackground(out, pattern), *c.expected != '\0') << c.style;
        EXPECT_EQ(out.str(), c.expected) << c.style;
    }
}

TEST(HtmlEscapeTest, AnIncludeNamesOnlyAFileInsideTheReportFolder) {
    namespace fs = std::filesystem;
    const fs::path root = htmltest::NewFolder("include");
    const fs::path folder = root / "report";
    fs::create_directories(folder / "parts");
    // Each temporary stream closes at the end of its statement, so the files are complete before
    // they are read.
    std::ofstream(folder / "head.htm") << "<b>head</b>\r\n";
    std::ofstream(folder / "parts" / "foot.htm") << "foot";
    // Lies beside the report folder and really exists, so the names that climb to it are refused
    // for where they lead and not because the file is missing.
    std::ofstream(root / "secret.txt") << "secret";
    // The name has no ".." and lies inside the folder; only following the link shows that its
    // target is outside.
    fs::create_symlink(root / "secret.txt", folder / "link.txt");

    // A backslash counts as a separator on every platform, both in a name that is found and in one
    // that climbs out. A folder such as "parts" is refused, as only files can be included.
    struct IncludeCase {
        const char* name;
        const char* found;  // relative to the folder; null when refused
    } cases[] = {
        {"head.htm", "head.htm"},
        {"parts/foot.htm", "parts/foot.htm"},
        {"parts\\foot.htm", "parts/foot.htm"},
        {"./head.htm", "head.htm"},
        {"", nullptr},
        {"missing.htm", nullptr},
        {"parts", nullptr},
        {"/etc/passwd", nullptr},
        {"../secret.txt", nullptr},
        {"parts/../../secret.txt", nullptr},
        {"..\\secret.txt", nullptr},
        {"link.txt", nullptr},
    };
    for (const IncludeCase& c : cases) {
        const auto found = ResolveHtmlInclude(folder, c.name);
        if (c.found == nullptr)
            EXPECT_FALSE(found.has_value()) << c.name;
        else
            EXPECT_EQ(found.value_or(fs::path()), fs::canonical(folder / c.found)) << c.name;
    }
    // Without a report folder, even a name that was found above is refused.
    EXPECT_FALSE(ResolveHtmlInclude(fs::path(), "head.htm").has_value());

    std::ostringstream out;
    ASSERT_TRUE(CopyHtmlInclude(folder / "head.htm", out));
    // The file's CR LF arrives as a bare LF, the line end the writer's own code puts into its
    // streams.
    EXPECT_EQ(out.str(), "<b>head</b>\n");
    fs::remove_all(root);
}

}  // namespace
