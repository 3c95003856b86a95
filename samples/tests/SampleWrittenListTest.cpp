// The sample job's list of what a run wrote, as text: each line gives a
// file's size, modification time, inode and path; any other line names
// nothing the job can show it wrote. The paths a line may lead to are the
// job's own names only.
#include <gtest/gtest.h>

#include <filesystem>

#include "SampleWrittenList.h"
#include "ZelTestFolder.h"

namespace {

TEST(SampleWrittenListTest, OnlyWholeRecordsNameFilesAndTheyReadBackAsWritten) {
    const std::vector<SampleWrittenFile> files = {{"sample.zmc", 10240, 1798724157472937420, 10957662},
                                                  {"sample-report-html/sample-report b1.htm", 0, -5, 0}};
    EXPECT_EQ(ParseSampleWrittenList(SampleWrittenListText(files)), files);
    const struct {
        const char* text;
        size_t nFiles;
    } cases[] = {
        {"sample.zmc\n", 0},                           // a name alone (an older list)
        {"1 2 3 \n", 0},                               // no path
        {"1 2 sample.zmc\n", 0},                       // a field short
        {"-1 2 3 sample.zmc\n", 0},                    // a size below zero
        {"1 2 18446744073709551616 sample.zmc\n", 0},  // an inode out of range
        {"1  2 3 sample.zmc\n", 0},                    // two blanks
        {"+1 2 3 sample.zmc\n", 0},
        {"1 2 3 sample.zmc", 1},  // the last line without its end
        {"1 2 3 sample.zmc\r\n1 2 3 a\n\n", 2},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseSampleWrittenList(c.text).size(), c.nFiles) << c.text;
}

TEST(SampleWrittenListTest, ALineLeadsOnlyToTheJobsOwnNames) {
    zeltest::TempFolder folder("written-list");
    ASSERT_TRUE(folder.Ok());
    const std::filesystem::path out = folder.Path();
    std::filesystem::create_directory(out / "report-html");
    const SampleListNames names{{"report.zmc", "report.pdf"}, "report-html", "report", {"up.gif"}};
    const struct {
        const char* line;
        bool bJobs;
    } cases[] = {
        {"report.zmc", true},
        {"report-html/report.htm", true},
        {"report-html/report_toc.htm", true},
        {"report-html/up.gif", true},
        {"notes.txt", false},
        {"./report.zmc", false},
        {"report-html/../report.zmc", false},
        {"report-html/report-notes.txt", false},
        {"report-html/report.htm/x", false},
        {"/report.zmc", false},
        {"report-html//report.htm", false},
        {"report-html/report.html", false},
        {"report.zmc\r", false},
    };
    for (const auto& c : cases) EXPECT_EQ(!SampleListedPath(out, c.line, names).empty(), c.bJobs) << c.line;
}

}  // namespace
