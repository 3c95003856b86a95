// Publish as HTML without windows: the names the publish dialog takes, and
// the options dialog's page range.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "HtmlPublishCommand.h"

namespace fs = std::filesystem;

namespace {

TEST(HtmlPublishCommandTest, ANameIsUsableBadOrAskedAboutWhenItsMainFileIsThere) {
    const fs::path folder = fs::temp_directory_path() / ("zel-html-names-" + std::to_string(getpid()));
    fs::create_directories(folder);
    std::ofstream(folder / "taken.htm") << "<html></html>";
    const struct {
        std::string name;
        HtmlNameCheck expected;
    } cases[] = {
        {"sales.htm", HtmlNameCheck::Usable},
        // The main file is the name with ".htm", whatever extension was typed.
        {"taken.html", HtmlNameCheck::MainExists},
        {"taken.htm", HtmlNameCheck::MainExists},
        {"two words.htm", HtmlNameCheck::BadName},
        {"braces{}.htm", HtmlNameCheck::BadName},
        {".htm", HtmlNameCheck::BadName},
        {std::string(250, 'a') + ".htm", HtmlNameCheck::BadName},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CheckHtmlPublishPath((folder / c.name).string()), c.expected) << c.name;
    // A folder that is not there is no place to publish into.
    EXPECT_EQ(CheckHtmlPublishPath((folder / "missing" / "sales.htm").string()), HtmlNameCheck::BadName);
    EXPECT_EQ(HtmlMainFileOf((folder / "taken.html").string()), (folder / "taken.htm").string());
    fs::remove_all(folder);
}

TEST(HtmlPublishCommandTest, AllPagesResetsTheRangeAndPagesOutsideTheReportAreRefused) {
    HtmlOptionsDialogData data;
    data.SetPageRangeMode(1);
    data.fromPage = 3;
    data.toPage = 7;
    EXPECT_TRUE(data.AreRangeEditsEnabled());
    EXPECT_TRUE(data.ArePagesValid());
    data.SetPageRangeMode(0);
    EXPECT_EQ(data.fromPage, 1);
    EXPECT_EQ(data.toPage, 65535);
    EXPECT_FALSE(data.AreRangeEditsEnabled());
    for (const auto& [from, to] : {std::pair{0L, 5L}, std::pair{1L, 65536L}}) {
        data.fromPage = from;
        data.toPage = to;
        EXPECT_FALSE(data.ArePagesValid()) << from << ".." << to;
    }
    data.bToc = false;
    EXPECT_FALSE(data.AreTocControlsEnabled());
}

}  // namespace
