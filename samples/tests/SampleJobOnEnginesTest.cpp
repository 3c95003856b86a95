// The main job run by the program on the SQLite sample file and on the
// PostgreSQL test server (the sample loaded by the program into a schema of
// this test): every output holds the same rows on both engines — the
// delimited text, the spreadsheet's cells, the PDF's text and the HTML's
// cells — and the password of the connection URI is in no output and
// nothing printed. Skipped when no server is configured (ZEL_PG_* from
// scripts/pg-test-server.sh).
#include "SampleQuery.h"
#include "SampleReport.h"

#include "BrnSampleData.h"
#include "BrnSqliteTools.h"
#include "ZelArchiveTestBytes.h"
#include "ZelRunProgram.h"
#include "ZelTestFolder.h"
#include "platform/brannoc/tests/BrnTestDb.h"
#include "platform/brannoc/tests/BrnTestOdbc.h"

#include <gtest/gtest.h>

#include <libpq-fe.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using zeltest::ReadFileText;
using Rows = std::vector<std::vector<std::string>>;

std::string Env(const char* lpszName) {
    const char* p = std::getenv(lpszName);
    return p != nullptr ? p : "";
}

// A URI component with everything but the unreserved characters escaped.
std::string UriPart(const std::string& text) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The delimited text's rows (the sample's values hold no comma or quote).
Rows CsvRows(const std::string& path) {
    Rows rows;
    for (std::string line : Lines(ReadFileText(path))) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        std::vector<std::string> fields;
        std::istringstream in(line);
        for (std::string field; std::getline(in, field, ',');) fields.push_back(field);
        rows.push_back(fields);
    }
    return rows;
}

// The spreadsheet's cells read by openpyxl, one line of tab-separated
// values per sheet row; empty when openpyxl is missing.
Rows XlsxRows(const std::string& path, bool& bNoReader) {
    const zeltest::ProgramRun run = zeltest::RunProgram(
        {"/usr/bin/python3", "-c",
         "import sys, openpyxl\n"
         "for row in openpyxl.load_workbook(sys.argv[1], read_only=True).active.iter_rows(values_only=True):\n"
         "    print('\\t'.join('' if v is None else str(v) for v in row))\n",
         path});
    bNoReader = run.status != 0 && run.err.find("openpyxl") != std::string::npos;
    EXPECT_TRUE(bNoReader || run.status == 0) << run.err;
    Rows rows;
    for (const std::string& line : Lines(run.out)) {
        std::vector<std::string> cells;
        std::istringstream in(line);
        for (std::string cell; std::getline(in, cell, '\t');) cells.push_back(cell);
        rows.push_back(cells);
    }
    return rows;
}

std::string PdfText(const std::string& path) {
    const zeltest::ProgramRun run = zeltest::RunProgram({"/usr/bin/pdftotext", "-layout", path, "-"});
    EXPECT_EQ(run.status, 0) << run.err;
    return run.out;
}

// The texts of the innermost cells of every HTML file of the folder, the
// files in name order, tags left out.
std::vector<std::string> HtmlCells(const std::string& folder) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == ".htm") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    std::vector<std::string> cells;
    for (const fs::path& file : files) {
        const std::string html = ReadFileText(file.string());
        for (size_t at = html.find("<td"); at != std::string::npos; at = html.find("<td", at + 3)) {
            const size_t open = html.find('>', at);
            const size_t close = html.find("</td", open);
            if (open == std::string::npos || close == std::string::npos || html.find("<td", open) < close) continue;
            std::string text;
            bool bInTag = false;
            for (size_t i = open + 1; i < close; ++i) {
                if (html[i] == '<') bInTag = true;
                if (!bInTag) text += html[i];
                if (html[i] == '>') bInTag = false;
            }
            if (text != "&nbsp;" && !text.empty()) cells.push_back(file.filename().string() + ": " + text);
        }
    }
    return cells;
}

// Every output of a run on a database server holds the rows of the run on
// the SQLite file (numbers by value: the engines sum in binary or in
// decimal). bNoReader: python3-openpyxl is missing, the spreadsheets were
// not compared.
void ExpectTheSameOutputs(const std::string& sqlite, const std::string& postgres, bool& bNoReader) {
    // The same rows, output by output (numbers by value: the engines sum in
    // binary or in decimal).
    std::string why;
    const Rows csv = CsvRows(sqlite + "/" + SAMPLE_REPORT_CSV);
    ASSERT_EQ(csv.size(), 17u);  // the heading and the 16 rows
    EXPECT_TRUE(SameRows(CsvRows(postgres + "/" + SAMPLE_REPORT_CSV), csv, why)) << why;
    EXPECT_TRUE(SameRows(CsvRows(postgres + "/" + SAMPLE_QUERY_FILE), CsvRows(sqlite + "/" + SAMPLE_QUERY_FILE), why))
        << why;
    const std::string pdf = PdfText(sqlite + "/" + SAMPLE_REPORT_PDF);
    EXPECT_NE(pdf.find("Grand total"), std::string::npos) << pdf;
    EXPECT_EQ(PdfText(postgres + "/" + SAMPLE_REPORT_PDF), pdf);
    const std::vector<std::string> cells = HtmlCells(sqlite + "/" + SAMPLE_REPORT_HTML_FOLDER);
    EXPECT_GT(cells.size(), 16u * 4u);
    EXPECT_EQ(HtmlCells(postgres + "/" + SAMPLE_REPORT_HTML_FOLDER), cells);
    bNoReader = false;
    const Rows sheet = XlsxRows(sqlite + "/" + SAMPLE_REPORT_XLSX, bNoReader);
    if (!bNoReader) {
        EXPECT_EQ(sheet.size(), 17u);
        EXPECT_TRUE(SameRows(XlsxRows(postgres + "/" + SAMPLE_REPORT_XLSX, bNoReader), sheet, why)) << why;
    }

}

class SampleJobOnEnginesTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::getenv("ZEL_PG_START_FAILED") != nullptr)
            FAIL() << "the PostgreSQL test server did not start (scripts/pg-test-server.sh)";
        if (!BrnTestDb::PgAvailable()) GTEST_SKIP() << "ZEL_PG_* not set (scripts/pg-test-server.sh)";
        ASSERT_TRUE(m_temp.Ok());
        m_script = std::string(ZEL_SAMPLES_DIR) + "/sample-db.sql";
        std::string why;
        // The size `make run` builds, on both engines.
        ASSERT_TRUE(BrnCreateSqliteDatabase(m_db, ReadFileText(m_script) + BrnSampleGrowthSql(200), why)) << why;
        m_program = zeltest::BuiltProgram("zelsample");
        ASSERT_TRUE(fs::exists(m_program));
    }
    void TearDown() override {
        if (PGconn* pConnection = BrnTestPgAdmin()) {
            PQclear(PQexec(pConnection, ("SET client_min_messages = warning; DROP SCHEMA IF EXISTS " + m_schema + " CASCADE").c_str()));
            PQfinish(pConnection);
        }
    }

    zeltest::TempFolder m_temp{"sample-job-engines"};
    std::string m_db = m_temp.Path() + "/sample.db";
    std::string m_script, m_program;
    std::string m_schema = "zelsample_test_" + std::to_string(getpid());
};

TEST_F(SampleJobOnEnginesTest, EveryOutputHoldsTheSameRowsOnPostgreSqlAsOnSqlite) {
    const std::string password = Env("ZEL_PG_PASSWORD");
    const std::string uri = "postgresql://" + UriPart(Env("ZEL_PG_USER")) + (password.empty() ? "" : ":" + UriPart(password)) +
                            "@" + Env("ZEL_PG_HOST") + ":" + Env("ZEL_PG_PORT") + "/" + UriPart(Env("ZEL_PG_DB"));
    const std::string sqlite = m_temp.Path() + "/sqlite", postgres = m_temp.Path() + "/postgres";
    const zeltest::ProgramRun onSqlite = zeltest::RunProgram({m_program, "--answer", "2021", m_db, sqlite});
    ASSERT_EQ(onSqlite.status, 0) << onSqlite.out << onSqlite.err;
    const zeltest::ProgramRun onPostgres =
        zeltest::RunProgram({m_program, "--answer", "2021", "--database", uri, "--schema", m_schema, "--orders", "200",
                             m_script, postgres});
    ASSERT_EQ(onPostgres.status, 0) << onPostgres.out << onPostgres.err;
    EXPECT_NE(onPostgres.out.find("Loaded the sample into the schema " + m_schema), std::string::npos)
        << onPostgres.out;
    EXPECT_NE(onPostgres.out.find("Open the report in the program: " +
                                  (fs::path(m_program).parent_path() / "zelvorant").string() + " " + postgres +
                                  "/sample-report.zmr"),
              std::string::npos)
        << onPostgres.out;

    bool bNoReader = false;
    ExpectTheSameOutputs(sqlite, postgres, bNoReader);

    // The URI's password: neither printed nor kept in a file.
    if (!password.empty()) {
        EXPECT_EQ((onPostgres.out + onPostgres.err).find(password), std::string::npos);
        for (const auto& entry : fs::recursive_directory_iterator(postgres)) {
            if (!entry.is_regular_file()) continue;
            EXPECT_EQ(ReadFileText(entry.path().string()).find(password), std::string::npos) << entry.path();
        }
    }
    if (bNoReader) GTEST_SKIP() << "the spreadsheets were not compared: python3-openpyxl is not installed";
}

// The same job on MariaDB through its ODBC driver (the test server of
// scripts/mariadb-test-server.sh and its test odbcinst.ini), the sample
// loaded by the program into a database of this test.
TEST(SampleJobOnMariaDbTest, EveryOutputHoldsTheSameRowsOnMariaDbThroughOdbcAsOnSqlite) {
    if (std::getenv("ZEL_MY_START_FAILED") != nullptr)
        FAIL() << "the MariaDB test server did not start (scripts/mariadb-test-server.sh)";
    if (Env("ZEL_MY_HOST").empty()) GTEST_SKIP() << "ZEL_MY_* not set (scripts/mariadb-test-server.sh)";
    zeltest::TempFolder temp("sample-job-mariadb");
    ASSERT_TRUE(temp.Ok());
    const std::string script = std::string(ZEL_SAMPLES_DIR) + "/sample-db.sql", db = temp.Path() + "/sample.db";
    std::string why;
    ASSERT_TRUE(BrnCreateSqliteDatabase(db, ReadFileText(script) + BrnSampleGrowthSql(200), why)) << why;
    const std::string program = zeltest::BuiltProgram("zelsample");
    const std::string database = "zelsample_test_" + std::to_string(getpid());
    const std::string password = Env("ZEL_MY_PASSWORD");
    const std::string connect = "odbc:Driver=ZelTest MariaDB;Server=" + Env("ZEL_MY_HOST") + ";Port=" + Env("ZEL_MY_PORT") +
                                ";UID=" + Env("ZEL_MY_USER") + ";PWD=" + password + ";";
    const std::string sqlite = temp.Path() + "/sqlite", maria = temp.Path() + "/mariadb";
    const zeltest::ProgramRun onSqlite = zeltest::RunProgram({program, "--answer", "2021", db, sqlite});
    ASSERT_EQ(onSqlite.status, 0) << onSqlite.out << onSqlite.err;
    const zeltest::ProgramRun onMaria = zeltest::RunProgram(
        {program, "--answer", "2021", "--database", connect, "--schema", database, "--orders", "200", script, maria});
    std::string ignored;
    BrnTestOdbcRun(BrnTestMariaDbConnect(Env("ZEL_MY_DB")), Env("ZEL_MY_USER"), password,
                   "DROP DATABASE IF EXISTS " + database + ";\n", ignored);
    ASSERT_EQ(onMaria.status, 0) << onMaria.out << onMaria.err;
    EXPECT_NE(onMaria.out.find("Loaded the sample into the database " + database), std::string::npos) << onMaria.out;
    bool bNoReader = false;
    ExpectTheSameOutputs(sqlite, maria, bNoReader);
    // The password: neither printed nor kept in a file.
    EXPECT_EQ((onMaria.out + onMaria.err).find("PWD=" + password), std::string::npos);
    for (const auto& entry : fs::recursive_directory_iterator(maria)) {
        if (!entry.is_regular_file()) continue;
        EXPECT_EQ(ReadFileText(entry.path().string()).find(password), std::string::npos) << entry.path();
    }
    if (bNoReader) GTEST_SKIP() << "the spreadsheets were not compared: python3-openpyxl is not installed";
}

// The words of the PDF's first page with their boxes (pdftotext -bbox).
struct PdfWord {
    std::string text;
    double xMin = 0, xMax = 0, yMin = 0;
};
std::vector<PdfWord> PdfWords(const std::string& path) {
    const zeltest::ProgramRun run = zeltest::RunProgram({"/usr/bin/pdftotext", "-bbox", "-l", "1", path, "-"});
    EXPECT_EQ(run.status, 0) << run.err;
    std::vector<PdfWord> words;
    auto number = [](const std::string& line, const char* lpszName) {
        const size_t at = line.find(std::string(lpszName) + "=\"");
        return at == std::string::npos ? 0.0 : std::strtod(line.c_str() + at + std::strlen(lpszName) + 2, nullptr);
    };
    for (const std::string& line : Lines(run.out)) {
        const size_t open = line.find("<word ");
        const size_t text = line.find('>', open);
        const size_t close = line.find("</word>", text);
        if (open == std::string::npos || text == std::string::npos || close == std::string::npos) continue;
        words.push_back({line.substr(text + 1, close - text - 1), number(line, "xMin"), number(line, "xMax"),
                         number(line, "yMin")});
    }
    return words;
}

// The sample report as published: each total ends where the amounts and
// counts above it end, the region is named once per group in its header,
// and the page
// footer's date has a four-digit year.
TEST(SampleReportLookTest, TotalsStandUnderTheirColumnsAndEachRegionIsNamedOnceInItsHeader) {
    zeltest::TempFolder temp("sample-report-look");
    ASSERT_TRUE(temp.Ok());
    const std::string db = temp.Path() + "/sample.db", out = temp.Path() + "/out";
    std::string why;
    ASSERT_TRUE(BrnCreateSqliteDatabase(db, ReadFileText(std::string(ZEL_SAMPLES_DIR) + "/sample-db.sql") +
                                                BrnSampleGrowthSql(200),
                                        why))
        << why;
    const zeltest::ProgramRun run = zeltest::RunProgram({zeltest::BuiltProgram("zelsample"), "--answer", "2021", db, out});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    const std::vector<PdfWord> words = PdfWords(out + "/" + SAMPLE_REPORT_PDF);
    ASSERT_FALSE(words.empty());
    // Amounts have a decimal point and a comma; counts are short numbers.
    auto isAmount = [](const std::string& text) { return text.find('.') != std::string::npos && text.find(',') != std::string::npos; };
    auto isCount = [](const std::string& text) {
        return !text.empty() && text.size() <= 3 && std::all_of(text.begin(), text.end(), ::isdigit);
    };
    // Each region is named once, in its group's header: on a line of its
    // own (no product line beside it), just above its group's first row.
    auto isLineName = [](const std::string& text) {
        return text == "Fasteners" || text == "Hand" || text == "Power" || text == "Safety";
    };
    for (const char* lpszRegion : {"Mid", "North", "Pacific", "South"}) {
        EXPECT_EQ(std::count_if(words.begin(), words.end(), [&](const PdfWord& w) { return w.text == lpszRegion; }), 1)
            << lpszRegion;
        auto region = std::find_if(words.begin(), words.end(), [&](const PdfWord& w) { return w.text == lpszRegion; });
        if (region == words.end()) continue;
        double dFirstRow = 1e9;
        for (const PdfWord& word : words) {
            if (!isLineName(word.text)) continue;
            EXPECT_GT(std::abs(word.yMin - region->yMin), 1.0) << lpszRegion << " stands in a row beside " << word.text;
            if (word.yMin > region->yMin) dFirstRow = std::min(dFirstRow, word.yMin);
        }
        // The header's height, a row's and a little more.
        EXPECT_LT(dFirstRow - region->yMin, 30.0) << lpszRegion << " is not just above its rows";
    }
    std::vector<double> amountEnds, countEnds;
    int nTotals = 0;
    for (size_t n = 0; n < words.size(); ++n) {
        if (!isAmount(words[n].text) && !isCount(words[n].text)) continue;
        if (words[n].yMin < 60) continue;  // the title's year
        if (isAmount(words[n].text)) amountEnds.push_back(words[n].xMax);
        if (n >= 1 && words[n - 1].text == "total" && isAmount(words[n].text)) ++nTotals;
    }
    // The counts: the numbers right of the amounts (the page footer's
    // "Page 1 of 1" stands left).
    for (const PdfWord& word : words)
        if (isCount(word.text) && !amountEnds.empty() && word.xMin > amountEnds.front()) countEnds.push_back(word.xMax);
    EXPECT_EQ(nTotals, 5);
    ASSERT_GE(amountEnds.size(), 21u);  // 16 rows and 5 totals
    for (double d : amountEnds) EXPECT_NEAR(d, amountEnds.front(), 0.5);
    ASSERT_GE(countEnds.size(), 21u);
    for (double d : countEnds) EXPECT_NEAR(d, countEnds.front(), 0.5);
    // The page footer's date: month, day and all four digits of the year.
    EXPECT_TRUE(std::any_of(words.begin(), words.end(), [](const PdfWord& w) {
        return w.text.size() == 10 && w.text[2] == '/' && w.text[5] == '/';
    }));
}

}  // namespace
