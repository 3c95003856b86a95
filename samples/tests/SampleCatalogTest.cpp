// The first main job on the sample database: the contents report of the
// sample catalog against its checked-in text, and the catalog that the
// program writes opened by an independent compound-file reader.
//
// The expected report is samples/tests/expected/sample-contents.txt. After
// a deliberate change to the report or the sample, regenerate it with
//   ZEL_REGENERATE_GOLDEN=1 ctest -R SampleCatalog
// and review the difference before committing it.
#include "SampleCatalog.h"

#include "BrnSampleData.h"
#include "BrnSqliteTools.h"
#include "ZelAppContext.h"
#include "ZelArchiveTestBytes.h"
#include "ZelSupport.h"
#include "ZelRunProgram.h"
#include "ZelTestFolder.h"
#include "ZelTextIds.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

using zeltest::ReadFileText;

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); !from.empty() && at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// Runs the program with its arguments (no shell); answers its exit status
// and what it printed.
int RunProgram(const std::vector<std::string>& argv, std::string& output) {
    const zeltest::ProgramRun run = zeltest::RunProgram(argv);
    output = run.out + run.err;
    return run.status;
}

class SampleCatalogTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_temp.Ok());
        m_db = m_folder + "/sample.db";
        const std::string script = ReadFileText(std::string(ZEL_SAMPLES_DIR) + "/sample-db.sql");
        ASSERT_FALSE(script.empty());
        std::string why;
        ASSERT_TRUE(BrnCreateSqliteDatabase(m_db, script + BrnSampleGrowthSql(20), why)) << why;
    }
    zeltest::TempFolder m_temp{"sample-catalog"};
    std::string m_folder = m_temp.Path();
    std::string m_db;
};

TEST_F(SampleCatalogTest, ContentsReportMatchesTheCheckedInText) {
    ZelRecordingPresenter presenter;
    ZelScopedMessagePresenter scope(&presenter);
    // As the program runs: no user answers questions (re-opening checks the
    // catalog's database definition, which this computer does not have).
    InteractiveScope batch(FALSE);
    SampleCatalogOptions options;
    options.createTime = 994248000;  // 4 July 2001, 12:00 UTC
    std::ostringstream log;
    const SampleCatalogResult result = BuildSampleCatalog(m_db, m_folder + "/out", options, log);
    ASSERT_TRUE(result.ok) << log.str();
    EXPECT_TRUE(presenter.Boxes().empty()) << presenter.Boxes()[0].text;
    EXPECT_EQ(result.tables, 7);
    EXPECT_GT(result.joins, 0);
    EXPECT_EQ(result.folders, result.tables);

    // The folders of this run are the only text that differs between runs.
    std::string text = ReadFileText(result.reportPath);
    ReplaceAll(text, m_folder, "@FOLDER@");

    const std::string expectedPath = std::string(ZEL_SAMPLES_DIR) + "/tests/expected/sample-contents.txt";
    if (const char* regen = std::getenv("ZEL_REGENERATE_GOLDEN"); regen != nullptr && std::string(regen) == "1") {
        std::filesystem::create_directories(std::filesystem::path(expectedPath).parent_path());
        std::ofstream(expectedPath, std::ios::binary) << text;
        GTEST_SKIP() << "regenerated " << expectedPath;
    }
    const std::string expected = ReadFileText(expectedPath);
    ASSERT_FALSE(expected.empty()) << "missing " << expectedPath << " (ZEL_REGENERATE_GOLDEN=1 writes it)";
    EXPECT_EQ(text, expected) << "the contents report changed; if on purpose, regenerate " << expectedPath;
}

TEST_F(SampleCatalogTest, ProgramWritesACatalogThatOleFileOpens) {
    const char* lpszBin = std::getenv("ZEL_BIN_DIR");
    ASSERT_NE(lpszBin, nullptr);
    const std::string program = std::string(lpszBin) + "/zelsample";
    ASSERT_TRUE(std::filesystem::exists(program));
    const std::string out = m_folder + "/run";
    std::string printed;
    ASSERT_EQ(RunProgram({program, m_db, out}, printed), 0) << printed;
    const std::string catalog = out + "/" + SAMPLE_CATALOG_FILE;
    const std::string report = out + "/" + SAMPLE_REPORT_FILE;
    EXPECT_NE(printed.find("Catalog written to: " + catalog), std::string::npos) << printed;
    EXPECT_NE(printed.find("Contents report written to: " + report), std::string::npos) << printed;
    ASSERT_TRUE(std::filesystem::exists(catalog));
    ASSERT_TRUE(std::filesystem::exists(report));

    if (!std::filesystem::exists("/usr/bin/python3")) GTEST_SKIP() << "/usr/bin/python3 is not installed";
    std::string probe;
    if (RunProgram({"/usr/bin/python3", "-c", "import olefile"}, probe) != 0) GTEST_SKIP() << "python3-olefile is not installed";
    std::vector<std::string> check{
        "/usr/bin/python3", std::string(ZEL_SAMPLES_DIR) + "/tests/check_catalog.py", catalog,
        ZelGetString(IDS_CATFILE_HEADER_STREAM), ZelGetString(IDS_CATFILE_CONTENTS_STORAGE)};
    for (UINT id : {IDS_CATFILE_ROOT_STREAM, IDS_CATFILE_MAP_STREAM, IDS_CATFILE_CATLIST_STREAM,
                    IDS_CATFILE_ADMIN_STREAM, IDS_CATFILE_VALUEDEPS_STREAM, IDS_CATFILE_IDSMAP_STREAM})
        check.emplace_back(ZelGetString(id));
    std::string listing;
    EXPECT_EQ(RunProgram(check, listing), 0) << listing;

    // A database that does not exist: nothing is written, and the program
    // says why and fails.
    std::string failed;
    EXPECT_NE(RunProgram({program, m_folder + "/none/missing.db", m_folder + "/run2"}, failed), 0);
    EXPECT_NE(failed.find("error: Reading the metadata: "), std::string::npos) << failed;
    // Said once, with the reason.
    const std::string attached = "could not be attached";
    ASSERT_NE(failed.find(attached), std::string::npos) << failed;
    EXPECT_EQ(failed.find(attached, failed.find(attached) + 1), std::string::npos) << failed;
    EXPECT_NE(failed.find("there is no database file at"), std::string::npos) << failed;
    EXPECT_FALSE(std::filesystem::exists(m_folder + "/run2/" + SAMPLE_CATALOG_FILE));
}

}  // namespace
