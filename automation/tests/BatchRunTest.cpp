// The batch road: a script opens the sample catalog and the revenue report,
// its prompt answered from the command line's answers, publishes it as
// PDF, HTML and XLSX, exports its rows as delimited text and saves it,
// without a window; the rows equal the plain statement's. A script that
// reaches for files or loops for ever ends with its error and status 1.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "AutoClientFixture.h"
#include "BatchRun.h"
#include "SampleQuery.h"
#include "ZelCsvReadBack.h"
#include "ZelRegistry.h"
#include "ZelRunProgram.h"
#include "ZelTestFolder.h"
#include "ZelTextIds.h"

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The text of a PDF document as pdftotext lays it out.
std::string PdfText(const std::string& path) {
    const zeltest::ProgramRun run = zeltest::RunProgram({"/usr/bin/pdftotext", "-layout", path, "-"});
    EXPECT_EQ(run.status, 0) << path << ": " << run.err;
    return run.out;
}

class BatchRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(zeltest::AutoSampleCatalogPath().empty());
        const std::string config = m_folder.Path() + "/config";
        fs::create_directories(config);
        setenv("XDG_CONFIG_HOME", config.c_str(), 1);
        ZelRegResetCache();
        m_catalogPath = m_folder.Path() + "/sample.cat";
        fs::copy_file(zeltest::AutoSampleCatalogPath(), m_catalogPath);
        m_reportPath = m_folder.Path() + "/revenue.zmr";
        m_out = m_folder.Path() + "/out";
        fs::create_directories(m_out);
    }
    void TearDown() override { ZelRegResetCache(); }
    void WriteReport(const std::string& dbUser, const std::string& dbPassword) {
        zeltest::WriteSampleReportFile(m_catalogPath, m_reportPath, dbUser, dbPassword);
    }
    void RunTheJob(const std::string& dbUser, const std::string& dbPassword);

    // Writes the script (with CATALOG, REPORT and OUT defined before it)
    // and runs it with the answers.
    int Run(const std::string& body, std::vector<std::pair<std::string, std::string>> answers = {}) {
        const std::string path = m_folder.Path() + "/job.lua";
        std::ofstream(path) << "local CATALOG = [[" << m_catalogPath << "]]\n"
                            << "local REPORT = [[" << m_reportPath << "]]\n"
                            << "local OUT = [[" << m_out << "]]\n"
                            << body;
        BatchRunRequest request{path, std::move(answers)};
        m_err.str("");
        return RunBatchScript(request, m_err);
    }

    zeltest::TempFolder m_folder{"zel-batch-run"};
    std::string m_catalogPath;
    std::string m_reportPath;
    std::string m_out;
    std::ostringstream m_err;
};

// The job of a batch run: the catalog opened with the database logon
// given, the report with its prompt answered from the run's answers, each
// output written, the report saved; the rows equal the plain statement's
// over the sample (the same rows on every engine the sample is loaded in).
void BatchRunTest::RunTheJob(const std::string& dbUser, const std::string& dbPassword) {
    const int rc = Run("local DBUSER = [[" + dbUser + "]]\nlocal DBPASSWORD = [[" + dbPassword + "]]\n" + R"(
        assert(Application:OpenCatalog(CATALOG, "", "", DBUSER, DBPASSWORD, true))
        local report = Application:OpenReport(REPORT)
        assert(report:RetrieveAll() > 0)
        report:PublishPDF():Publish(OUT .. "/revenue.pdf")
        assert(report:PublishHTML():Publish(OUT, "revenue"))
        report:PublishExcel():Publish(OUT .. "/revenue.xlsx")
        report:Export(OUT .. "/revenue.csv", "Plaintab.flt")
        report:SaveAs(OUT .. "/saved.zmr")
        assert(report.Name == "saved.zmr", report.Name)
        Application:Quit()
    )",
                       {{"Order Year", "2021"}});
    ASSERT_EQ(rc, 0) << m_err.str();

    EXPECT_EQ(ReadAll(fs::path(m_out) / "revenue.pdf").substr(0, 5), "%PDF-");
    EXPECT_EQ(ReadAll(fs::path(m_out) / "revenue.xlsx").substr(0, 2), "PK");
    // A frameset: the page's body holds the report's table.
    EXPECT_NE(ReadAll(fs::path(m_out) / "revenue.htm").find("revenueb1.htm"), std::string::npos);
    const std::string body = ReadAll(fs::path(m_out) / "revenueb1.htm");
    // The head names the report's file, not the name published under; the
    // folder holds the button pictures the pages show, and no other.
    const std::string reportTag = "<meta name= \"Report\" content=\"" + fs::path(m_reportPath).stem().string() + "\">";
    EXPECT_NE(body.find(reportTag), std::string::npos) << body;
    std::string pages;
    for (const auto& entry : fs::directory_iterator(m_out))
        if (entry.path().extension() == ".htm") pages += ReadAll(entry.path());
    for (const auto& entry : fs::directory_iterator(m_out))
        if (entry.path().extension() == ".gif") {
            EXPECT_NE(pages.find("src=\"" + entry.path().filename().string() + "\""), std::string::npos)
                << entry.path().filename() << " is shown by no page";
        }
    EXPECT_TRUE(fs::is_regular_file(fs::path(m_out) / "saved.zmr"));

    const zeltest::CsvReadBack csv = zeltest::ReadCsvWithPython(m_out + "/revenue.csv", ",");
    ASSERT_TRUE(csv.ok) << csv.error;
    ASSERT_FALSE(csv.rows.empty());
    std::vector<std::vector<std::string>> rows(csv.rows.begin() + 1, csv.rows.end());
    SampleTable plain;
    std::string why;
    ASSERT_TRUE(PlainRevenueRows(zeltest::AutoSampleDatabasePath(), 2021, plain, why)) << why;
    for (auto& row : rows) row.resize(plain.rows.empty() ? 0 : plain.rows.front().size());
    EXPECT_TRUE(SameRows(rows, plain.rows, why)) << why;
    for (const auto& row : plain.rows) EXPECT_NE(body.find(row.front()), std::string::npos) << row.front();
}

TEST_F(BatchRunTest, AScriptPublishesExportsAndSavesTheReportWithItsPromptAnswered) {
    WriteReport("", "");
    RunTheJob("", "");
}

TEST_F(BatchRunTest, AScriptPublishesTheReportOverPostgres) {
    if (std::getenv("ZEL_PG_START_FAILED") != nullptr)
        FAIL() << "the PostgreSQL test server did not start (scripts/pg-test-server.sh)";
    if (!BrnTestDb::PgAvailable()) GTEST_SKIP() << "no PostgreSQL test server (ZEL_PG_TEST_PORT unset)";
    BrnTestDb pg;
    std::string why;
    ASSERT_TRUE(pg.Create("PostgreSQL", why)) << why;
    zeltest::PointCatalogAtDatabase(m_catalogPath, pg);
    if (HasFatalFailure()) return;
    WriteReport(pg.user, pg.password);
    RunTheJob(pg.user, pg.password);
    pg.Destroy();
}

// The same script on a catalog whose database is the data source of the
// MariaDB test server (as Catalog > Databases defines one), signed on with
// the user id and password the script gives.
TEST_F(BatchRunTest, AScriptPublishesTheReportOverAnOdbcDataSource) {
    if (std::getenv("ZEL_MY_START_FAILED") != nullptr)
        FAIL() << "the MariaDB test server did not start (scripts/mariadb-test-server.sh)";
    const char* lpszDsn = std::getenv("ZEL_MY_DSN");
    if (!BrnTestDb::MariaDbAvailable() || lpszDsn == nullptr)
        GTEST_SKIP() << "no MariaDB test server (ZEL_MY_* unset)";
    BrnTestDb maria;
    std::string why;
    ASSERT_TRUE(maria.Create("MariaDbOdbc", why)) << why;
    BrnTestDb source;
    source.code = maria.code;
    source.connect = std::string("DSN=") + lpszDsn + ";Database=" + maria.database;
    zeltest::PointCatalogAtDatabase(m_catalogPath, source);
    if (!HasFatalFailure()) {
        WriteReport(maria.user, maria.password);
        RunTheJob(maria.user, maria.password);
    }
    maria.Destroy();
}

// The script's budget bounds its own work, not the program's on its
// behalf: a job publishes a hundred PDFs of the report.
TEST_F(BatchRunTest, AJobPublishesAHundredPdfsOfTheReport) {
    WriteReport("", "");
    const int rc = Run(R"(
        assert(Application:OpenCatalog(CATALOG, "", "", "", "", true))
        local report = Application:OpenReport(REPORT)
        for i = 1, 100 do report:PublishPDF():Publish(OUT .. "/revenue-" .. i .. ".pdf") end
        Application:Quit()
    )",
                       {{"Order Year", "2021"}});
    ASSERT_EQ(rc, 0) << m_err.str();
    for (int i = 1; i <= 100; ++i)
        EXPECT_EQ(ReadAll(fs::path(m_out) / ("revenue-" + std::to_string(i) + ".pdf")).substr(0, 5), "%PDF-") << i;
}

// One open report published in every format in a row: the PDF after them
// is the PDF before them, its title and page footer in place.
TEST_F(BatchRunTest, APdfPublishedAfterTheOtherFormatsIsTheFirstOnesText) {
    WriteReport("", "");
    const int rc = Run(R"(
        assert(Application:OpenCatalog(CATALOG, "", "", "", "", true))
        local report = Application:OpenReport(REPORT)
        report:PublishPDF():Publish(OUT .. "/first.pdf")
        report:PublishExcel():Publish(OUT .. "/between.xlsx")
        assert(report:PublishHTML():Publish(OUT, "between"))
        report:Export(OUT .. "/between.csv", "Plaintab.flt")
        report:PublishPDF():Publish(OUT .. "/again.pdf")
        Application:Quit()
    )",
                       {{"Order Year", "2021"}});
    ASSERT_EQ(rc, 0) << m_err.str();
    const std::string first = PdfText(m_out + "/first.pdf");
    EXPECT_NE(first.find("Page 1 of 1"), std::string::npos) << first;
    EXPECT_EQ(PdfText(m_out + "/again.pdf"), first);
}

TEST_F(BatchRunTest, AnUnansweredPromptAnAutomationErrorAndTheSandboxEndTheRunWithStatusOne) {
    struct Case {
        const char* body;
        const char* said;
    };
    const Case cases[] = {
        // No --answer for the report's prompt: nobody can answer it.
        {"Application:OpenCatalog(CATALOG, '', '', '', '', true)\nApplication:OpenReport(REPORT)", "prompt"},
        {"Application:OpenReport(OUT .. '/none.zmr')", "none.zmr"},
        {"io.open('/etc/passwd')", "io"},
        {"os.execute('true')", "os"},
        {"while true do end", "too long"},
        {"error('stopped here')", "stopped here"},
        {"this is not Lua", "syntax error"},
    };
    WriteReport("", "");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        EXPECT_EQ(Run(c.body), 1);
        EXPECT_NE(m_err.str().find(c.said), std::string::npos) << m_err.str();
    }
}

// A publish into a folder that does not exist, from a script the program
// runs with --script: the run ends with status 1 and says which folder,
// whatever the output's kind.
TEST_F(BatchRunTest, APublishIntoAFolderThatIsNotThereNamesTheFolder) {
    WriteReport("", "");
    const std::string missing = m_out + "/no/such/folder";
    const struct {
        const char* what;
        std::string call;
    } cases[] = {
        {"HTML", "report:PublishHTML():Publish([[" + missing + "]], 'orders')"},
        {"PDF", "report:PublishPDF():Publish([[" + missing + "/orders.pdf]])"},
        {"XLSX", "report:PublishExcel():Publish([[" + missing + "/orders.xlsx]])"},
        {"CSV", "report:Export([[" + missing + "/orders.csv]], 'Plaintab.flt')"},
    };
    // The program's library's dynamic TLS blocks, as in every run of it
    // under the address checker; no display, as for a scheduled job.
    const char* asan = std::getenv("ASAN_OPTIONS");
    const std::string previousAsan = asan != nullptr ? asan : "";
    const char* display = std::getenv("DISPLAY");
    const std::string previousDisplay = display != nullptr ? display : "";
    ::setenv("ASAN_OPTIONS", (previousAsan + (previousAsan.empty() ? "" : ":") + "intercept_tls_get_addr=0").c_str(), 1);
    ::unsetenv("DISPLAY");
    std::vector<zeltest::ProgramRun> runs;
    for (const auto& c : cases) {
        const std::string path = m_folder.Path() + "/publish.lua";
        std::ofstream(path) << "assert(Application:OpenCatalog([[" << m_catalogPath << "]], '', '', '', '', true))\n"
                            << "local report = Application:OpenReport([[" << m_reportPath << "]])\n"
                            << c.call << "\n";
        runs.push_back(zeltest::RunProgram(
            {zeltest::BuiltProgram("zelvorant"), "--script", path, "--answer", "Order Year=2021"}));
    }
    if (display != nullptr) ::setenv("DISPLAY", previousDisplay.c_str(), 1);
    if (asan != nullptr)
        ::setenv("ASAN_OPTIONS", previousAsan.c_str(), 1);
    else
        ::unsetenv("ASAN_OPTIONS");
    for (size_t n = 0; n < runs.size(); ++n) {
        SCOPED_TRACE(cases[n].what);
        EXPECT_EQ(runs[n].status, 1) << runs[n].err;
        EXPECT_NE(runs[n].err.find(std::to_string(IDS_AUTO_OUTPUT_FOLDER_MISSING) + ": The folder " + missing +
                                   " does not exist"),
                  std::string::npos)
            << runs[n].err;
    }
    EXPECT_FALSE(fs::exists(m_out + "/no"));
}

TEST_F(BatchRunTest, AScriptThatCannotBeReadIsRefused) {
    BatchRunRequest request{m_folder.Path() + "/missing.lua", {}};
    EXPECT_EQ(RunBatchScript(request, m_err), 1);
    EXPECT_NE(m_err.str().find("cannot read the script"), std::string::npos) << m_err.str();
    request.scriptPath = m_folder.Path();
    EXPECT_EQ(RunBatchScript(request, m_err), 1);
    EXPECT_NE(m_err.str().find("not a regular file"), std::string::npos) << m_err.str();
}

TEST(BatchAnswerTest, AnAnswerIsANameAnEqualsSignAndAValue) {
    std::pair<std::string, std::string> answer;
    EXPECT_TRUE(ParseBatchAnswer("Order Year=2021", answer));
    EXPECT_EQ(answer, (std::pair<std::string, std::string>{"Order Year", "2021"}));
    EXPECT_TRUE(ParseBatchAnswer("Regions=East,West=North", answer));
    EXPECT_EQ(answer.second, "East,West=North");
    EXPECT_TRUE(ParseBatchAnswer("Empty=", answer));
    EXPECT_EQ(answer.second, "");
    EXPECT_FALSE(ParseBatchAnswer("=2021", answer));
    EXPECT_FALSE(ParseBatchAnswer("no equals sign", answer));
}

}  // namespace
