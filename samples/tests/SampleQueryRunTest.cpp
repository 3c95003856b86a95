// The main job's query, as `make run` runs it: the program answers the
// order-year prompt, prints the rows, writes them as tab-separated text, and
// those rows equal a plain SQL statement read with SQLite's own calls over
// the same database file.
#include "SampleCatalog.h"
#include "SampleQuery.h"
#include "SampleReport.h"
#include "SampleSteps.h"
#include "SampleWrittenList.h"

#include "BrnSampleData.h"
#include "BrnSqliteTools.h"
#include "ZelArchiveTestBytes.h"
#include "ZelRunProgram.h"
#include "ZelTestFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

namespace {

using zeltest::ReadFileText;

std::vector<std::string> SplitAt(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator)) parts.push_back(part);
    if (!text.empty() && text.back() == separator) parts.emplace_back();
    return parts;
}

class SampleQueryRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_temp.Ok());
        const std::string script = ReadFileText(std::string(ZEL_SAMPLES_DIR) + "/sample-db.sql");
        ASSERT_FALSE(script.empty());
        std::string why;
        // The size `make run` builds.
        ASSERT_TRUE(BrnCreateSqliteDatabase(m_db, script + BrnSampleGrowthSql(200), why)) << why;
        const char* lpszBin = std::getenv("ZEL_BIN_DIR");
        ASSERT_NE(lpszBin, nullptr);
        m_program = std::string(lpszBin) + "/zelsample";
        ASSERT_TRUE(std::filesystem::exists(m_program));
    }
    zeltest::TempFolder m_temp{"sample-query"};
    std::string m_db = m_temp.Path() + "/sample.db";
    std::string m_program;
};

TEST_F(SampleQueryRunTest, TheProgramWritesThePlainStatementsRows) {
    const std::string out = m_temp.Path() + "/out";
    const zeltest::ProgramRun run = zeltest::RunProgram({m_program, "--answer", "2021", m_db, out});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("Checked the rows against plain SQL"), std::string::npos) << run.out;
    const std::string tsv = out + "/" + SAMPLE_QUERY_FILE;
    EXPECT_NE(run.out.find("Rows written to: " + tsv), std::string::npos) << run.out;

    const std::vector<std::string> lines = SplitAt(ReadFileText(tsv), '\n');
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Region Name\tLine Name\tRevenue\tOrders\tRegion Revenue");
    std::vector<std::vector<std::string>> rows;
    for (size_t i = 1; i < lines.size(); ++i)
        if (!lines[i].empty()) rows.push_back(SplitAt(lines[i], '\t'));
    SampleTable plain;
    std::string why;
    ASSERT_TRUE(PlainRevenueRows(m_db, 2021, plain, why)) << why;
    // Every region with every line sold in 2021.
    ASSERT_EQ(plain.rows.size(), 16u);
    EXPECT_TRUE(SameRows(rows, plain.rows, why)) << why;
    // The printed table holds each row's region and line.
    for (const auto& row : plain.rows) {
        EXPECT_NE(run.out.find(row[0]), std::string::npos);
        EXPECT_NE(run.out.find(row[1]), std::string::npos);
    }
    // The report: saved as a report file, closed and opened again, then
    // published as PDF, its text checked by the program itself (rows and
    // totals against the plain statement).
    const std::string reportFile = out + "/sample-report.zmr";
    EXPECT_NE(run.out.find("Saved the report, closed it and opened it again from its file"), std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("Report saved to: " + reportFile), std::string::npos) << run.out;
    // The program beside the job, a command that works as it stands.
    EXPECT_NE(run.out.find("Open the report in the program: " +
                           (std::filesystem::path(m_program).parent_path() / "zelvorant").string() + " " + reportFile),
              std::string::npos)
        << run.out;
    const std::string pdf = out + "/" + SAMPLE_REPORT_PDF;
    EXPECT_NE(run.out.find("Checked the report's text against plain SQL: all 16 rows and 5 totals"), std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("Report published to: " + pdf + " (1 page)"), std::string::npos) << run.out;
    EXPECT_EQ(ReadFileText(pdf).substr(0, 5), "%PDF-");
    // The rows exported through the delimited-text plug-in, checked too.
    const std::string csv = out + "/" + SAMPLE_REPORT_CSV;
    EXPECT_NE(run.out.find("Exported the rows through the delimited-text filter and checked them against plain SQL"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("Rows exported to: " + csv), std::string::npos) << run.out;
    EXPECT_EQ(ReadFileText(csv).substr(0, 22), "Region Name,Line Name,");
    // The spreadsheet, read back with openpyxl against those rows, and the
    // HTML, whose cells the program checked.
    const std::string xlsx = out + "/" + SAMPLE_REPORT_XLSX;
    EXPECT_NE(run.out.find("Spreadsheet written to: " + xlsx), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Published the report as HTML and checked its cells against plain SQL"), std::string::npos)
        << run.out;
    EXPECT_TRUE(std::filesystem::exists(out + "/" + SAMPLE_REPORT_HTML_FOLDER + "/sample-report.htm"));
    const zeltest::ProgramRun check =
        zeltest::RunProgram({"/usr/bin/python3", std::string(ZEL_SAMPLES_DIR) + "/check_xlsx.py", xlsx, csv});
    if (check.status == 2 && check.err.find("openpyxl") != std::string::npos)
        GTEST_SKIP() << check.err;
    EXPECT_EQ(check.status, 0) << check.out << check.err;
    EXPECT_NE(check.out.find("Checked the spreadsheet with openpyxl: 16 rows"), std::string::npos) << check.out;
}

TEST(SampleReportAmounts, ShowTwoDecimalsAndGroupedDigits) {
    const struct {
        double value;
        const char* text;
    } cases[] = {{0, "0.00"}, {999.999, "1,000.00"}, {1234.5, "1,234.50"},
                 {1234567.891, "1,234,567.89"}, {-12.3, "-12.30"}, {-123456, "-123,456.00"},
                 // Rounded as the report rounds its digits, not as the binary
                 // double nearest to them (7819.94499...) would round.
                 {7819.945, "7,819.95"}, {0.125, "0.13"}, {-2.675, "-2.68"}};
    for (const auto& c : cases) EXPECT_EQ(FormatSampleAmount(c.value), c.text) << c.value;
}

// A step that fails is an error on standard error and a non-zero status,
// and no output of an earlier run is left to look like this run's: a
// prompt answer that is no year (an empty one, a fraction the binding
// would round to another year, a text) stops the job at its query with the
// prompt's message, and an output folder that cannot be made stops it at
// its first file.
TEST_F(SampleQueryRunTest, AFailingStepIsAnErrorAndLeavesNoOlderOutput) {
    const std::string out = m_temp.Path() + "/bad";
    const zeltest::ProgramRun earlier = zeltest::RunProgram({m_program, "--answer", "2021", m_db, out});
    ASSERT_EQ(earlier.status, 0) << earlier.out << earlier.err;
    SampleWrittenFile earlierCatalog;
    ASSERT_TRUE(SampleFileAsItIs(out + "/" + SAMPLE_CATALOG_FILE, earlierCatalog));
    std::ofstream(m_temp.Path() + "/a-file") << "not a folder";
    const struct {
        std::vector<std::string> args;
        const char* lpszError;
    } cases[] = {
        {{"--answer", "2021 or 1=1", m_db, out},
         "error: Answering the prompts: the answer \"2021 or 1=1\" is no answer to the prompt \"Order Year\": The "
         "year of the orders"},
        {{"--answer", "", m_db, out},
         "error: Answering the prompts: the answer \"\" is no answer to the prompt \"Order Year\": The year"},
        {{"--answer", "2021.5", m_db, out},
         "error: Answering the prompts: the answer \"2021.5\" is no answer to the prompt \"Order Year\": The year"},
        {{"--answer", "2021", m_db, m_temp.Path() + "/a-file/out"}, "error: Making the output folder: the folder "},
    };
    for (const auto& c : cases) {
        std::vector<std::string> argv{m_program};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        const zeltest::ProgramRun run = zeltest::RunProgram(argv);
        EXPECT_EQ(run.status, 1) << c.lpszError;
        EXPECT_NE(run.err.find(c.lpszError), std::string::npos) << run.out << run.err;
        EXPECT_EQ(run.out.find("failed"), std::string::npos) << run.out;
        EXPECT_EQ(run.out.find("Open the report in the program"), std::string::npos) << run.out;
    }
    // The catalog and its contents report are this run's (they come before
    // the query); nothing else is left.
    SampleWrittenFile catalog;
    ASSERT_TRUE(SampleFileAsItIs(out + "/" + SAMPLE_CATALOG_FILE, catalog));
    EXPECT_NE(catalog, earlierCatalog);
    for (const std::string& name : SampleOutputNames()) {
        if (name == SAMPLE_CATALOG_FILE || name == SAMPLE_REPORT_FILE) continue;
        EXPECT_FALSE(std::filesystem::exists(out + "/" + name)) << name;
    }
}

// The job removes only what an earlier run wrote: a folder of the user's
// at one of its names stops it before anything is touched, and the user's
// files in the HTML folder stay through runs, while every file an earlier
// run wrote there goes.
TEST_F(SampleQueryRunTest, WhatTheUserMadeInTheOutputFolderStays) {
    const std::string out = m_temp.Path() + "/mine";
    const std::string html = out + "/" + SAMPLE_REPORT_HTML_FOLDER;
    std::filesystem::create_directories(out + "/" + SAMPLE_REPORT_PDF);
    std::ofstream(out + "/" + SAMPLE_REPORT_PDF + "/notes.txt") << "mine";
    zeltest::ProgramRun run = zeltest::RunProgram({m_program, "--answer", "2021", m_db, out});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("error: Clearing the output folder: " + out + "/" + SAMPLE_REPORT_PDF +
                           " is not a file an earlier run wrote"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(ReadFileText(out + "/" + SAMPLE_REPORT_PDF + "/notes.txt"), "mine");

    std::filesystem::remove_all(out + "/" + SAMPLE_REPORT_PDF);
    std::filesystem::create_directories(html);
    std::ofstream(html + "/notes.txt") << "mine";
    run = zeltest::RunProgram({m_program, "--answer", "2021", m_db, out});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    // A file the first run wrote, and a stray one of an even earlier run.
    ASSERT_TRUE(std::filesystem::exists(html + "/sample-report_toc.htm"));
    run = zeltest::RunProgram({m_program, "--answer", "2021 or 1=1", m_db, out});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(ReadFileText(html + "/notes.txt"), "mine");
    EXPECT_FALSE(std::filesystem::exists(html + "/sample-report_toc.htm"));
    EXPECT_FALSE(std::filesystem::exists(html + "/sample-report.htm"));
    EXPECT_FALSE(std::filesystem::exists(out + "/" + SAMPLE_REPORT_PDF));
}

// A folder of the user's at the job's last output name stops the job
// before it removes any earlier output: they are all checked first.
TEST_F(SampleQueryRunTest, AFolderAtAnOutputNameStopsTheJobBeforeAnyEarlierOutputGoes) {
    namespace fs = std::filesystem;
    const std::string out = m_temp.Path() + "/again";
    zeltest::ProgramRun run = zeltest::RunProgram({m_program, "--answer", "2021", m_db, out});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    std::map<std::string, std::string> before;
    for (const std::string& name : SampleOutputNames())
        if (fs::is_regular_file(out + "/" + name)) before[name] = ReadFileText(out + "/" + name);
    ASSERT_GE(before.size(), 6u);
    const std::string last = SampleOutputNames().back();
    fs::remove(out + "/" + last);
    before.erase(last);
    fs::create_directories(out + "/" + last);
    run = zeltest::RunProgram({m_program, "--answer", "2021", m_db, out});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("error: Clearing the output folder: " + out + "/" + last +
                           " is not a file an earlier run wrote"),
              std::string::npos)
        << run.err;
    for (const auto& [name, text] : before) EXPECT_EQ(ReadFileText(out + "/" + name), text) << name;
    EXPECT_TRUE(fs::exists(out + "/" + SAMPLE_REPORT_HTML_FOLDER + "/sample-report.htm"));
    EXPECT_TRUE(fs::exists(out + "/" + SAMPLE_WRITTEN_LIST));
}

// The list of what a run wrote is a file anyone could have changed: a line
// that names a file of the user's, leads through a link or out of the
// folder removes nothing, nor does a job's own name in an HTML folder that
// is a link to the user's folder.
TEST_F(SampleQueryRunTest, AListThatNamesOtherFilesRemovesNoneOfThem) {
    namespace fs = std::filesystem;
    const std::string out = m_temp.Path() + "/listed";
    const std::string victims = m_temp.Path() + "/victims";
    fs::create_directories(out);
    fs::create_directories(victims);
    const std::vector<std::string> users = {out + "/notes.txt", victims + "/victim.txt",
                                            victims + "/sample-reportb1.htm", m_temp.Path() + "/outside.txt"};
    for (const std::string& path : users) std::ofstream(path) << "mine";
    fs::create_directory_symlink(victims, out + "/lnk");
    std::ofstream(out + "/" + SAMPLE_WRITTEN_LIST)
        << "lnk/victim.txt\nnotes.txt\n./notes.txt\nlnk/../notes.txt\n../outside.txt\n" << m_temp.Path()
        << "/outside.txt\n" << SAMPLE_REPORT_HTML_FOLDER << "/../notes.txt\n";
    // Any answer: the outputs of earlier runs go before the first step.
    zeltest::ProgramRun run = zeltest::RunProgram({m_program, "--answer", "2021 or 1=1", m_db, out});
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(run.err.find("Clearing the output folder"), std::string::npos) << run.err;
    for (const std::string& path : users) EXPECT_EQ(ReadFileText(path), "mine") << path;

    fs::create_directory_symlink(victims, out + "/" + SAMPLE_REPORT_HTML_FOLDER);
    std::ofstream(out + "/" + SAMPLE_WRITTEN_LIST) << SAMPLE_REPORT_HTML_FOLDER << "/sample-reportb1.htm\n";
    run = zeltest::RunProgram({m_program, "--answer", "2021", m_db, out});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("is not the folder an earlier run wrote"), std::string::npos) << run.err;
    for (const std::string& path : users) EXPECT_EQ(ReadFileText(path), "mine") << path;
}

// The list is read only when it is a plain file of a list's size: a pipe
// (which would wait for a writer), a link (to /dev/zero, which never ends)
// or a huge file stops the job at once with its line, left where it is.
TEST_F(SampleQueryRunTest, AListThatIsNoPlainFileStopsTheJobAtOnce) {
    namespace fs = std::filesystem;
    struct Case {
        const char* name;
        std::function<void(const std::string&)> make;
        const char* why;
    };
    const std::vector<Case> cases = {
        {"pipe", [](const std::string& list) { ASSERT_EQ(::mkfifo(list.c_str(), 0600), 0); },
         "is not the list an earlier run wrote; the job leaves it as it is: move it away"},
        {"link to /dev/zero", [](const std::string& list) { fs::create_symlink("/dev/zero", list); },
         "is a link, not the list an earlier run wrote; the job leaves it as it is: move it away"},
        {"folder", [](const std::string& list) { fs::create_directory(list); },
         "is not the list an earlier run wrote"},
        {"huge file",
         [](const std::string& list) {
             std::ofstream(list) << "1 2 3 sample.zmc\n";
             fs::resize_file(list, 64u * 1024 * 1024);
         },
         "is larger than any list of outputs the job writes; the job leaves it as it is: move it away"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string out = m_temp.Path() + "/odd-" + std::to_string(&c - cases.data());
        fs::create_directories(out);
        const std::string list = out + "/" + SAMPLE_WRITTEN_LIST;
        c.make(list);
        const fs::file_type type = fs::symlink_status(list).type();
        // A job that waited on the pipe or read on without end is ended here.
        const zeltest::ProgramRun run =
            zeltest::RunProgram({"/usr/bin/timeout", "60", m_program, "--answer", "2021", m_db, out});
        EXPECT_EQ(run.status, 1) << run.out << run.err;
        EXPECT_NE(run.err.find("error: Clearing the output folder: " + list + " " + c.why), std::string::npos)
            << run.err;
        EXPECT_EQ(fs::symlink_status(list).type(), type);
        EXPECT_FALSE(fs::exists(out + "/" + SAMPLE_CATALOG_FILE));
    }
}

// Only a file the list shows the last run wrote goes: at the path it names,
// of the size, time and inode it recorded. A file of the user's named in the
// list stays, even with its true record; a page changed since stays with a
// line that says so; a changed file at a name the job writes again stops the
// job before anything goes.
TEST_F(SampleQueryRunTest, OnlyFilesAsTheLastRunWroteThemGo) {
    namespace fs = std::filesystem;
    const std::string out = m_temp.Path() + "/kept";
    const std::string html = out + "/" + SAMPLE_REPORT_HTML_FOLDER;
    const std::string list = out + "/" + SAMPLE_WRITTEN_LIST;
    zeltest::ProgramRun run = zeltest::RunProgram({m_program, "--answer", "2021", m_db, out});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    const std::vector<SampleWrittenFile> written = ParseSampleWrittenList(ReadFileText(list));
    ASSERT_GE(written.size(), 10u);
    for (const SampleWrittenFile& file : written) {
        SampleWrittenFile now;
        ASSERT_TRUE(SampleFileAsItIs(out + "/" + file.path, now)) << file.path;
        now.path = file.path;
        EXPECT_EQ(now, file);
    }

    const std::string notes = html + "/sample-report-notes.txt";
    std::ofstream(notes) << "mine";
    SampleWrittenFile user;
    ASSERT_TRUE(SampleFileAsItIs(notes, user));
    user.path = std::string(SAMPLE_REPORT_HTML_FOLDER) + "/sample-report-notes.txt";
    const std::string page = html + "/sample-reportb1.htm";
    std::ofstream(page, std::ios::app) << "<!-- mine -->";
    const std::string changed = ReadFileText(page);
    std::ofstream(list, std::ios::app) << SampleWrittenListText({user}) << user.path << "\n";
    run = zeltest::RunProgram({m_program, "--answer", "2021 or 1=1", m_db, out});
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(run.err.find("Clearing the output folder"), std::string::npos) << run.err;
    EXPECT_NE(run.out.find("Kept " + page + ": it was changed since an earlier run wrote it\n"), std::string::npos)
        << run.out;
    EXPECT_EQ(ReadFileText(notes), "mine");
    EXPECT_EQ(ReadFileText(page), changed);
    EXPECT_FALSE(fs::exists(html + "/sample-report_toc.htm"));
    EXPECT_FALSE(fs::exists(out + "/" + SAMPLE_REPORT_PDF));

    // Written again; then a file at one of the job's names changed.
    run = zeltest::RunProgram({m_program, "--answer", "2021", m_db, out});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(ReadFileText(notes), "mine");
    const std::string query = out + "/" + SAMPLE_QUERY_FILE;
    std::ofstream(query, std::ios::app) << "mine\n";
    std::map<std::string, std::string> before;
    for (const SampleWrittenFile& file : ParseSampleWrittenList(ReadFileText(list)))
        before[file.path] = ReadFileText(out + "/" + file.path);
    run = zeltest::RunProgram({m_program, "--answer", "2021", m_db, out});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("error: Clearing the output folder: " + query +
                           " was changed since an earlier run wrote it; the job leaves it as it is: move it away"),
              std::string::npos)
        << run.err;
    for (const auto& [name, text] : before) EXPECT_EQ(ReadFileText(out + "/" + name), text) << name;
}

}  // namespace
