// Exports of the sample query through the filter libraries of the filter
// folder, on SQLite and PostgreSQL: the delimited-text plug-in's file read
// back by Python's csv module equals the plain statement's rows; a filter of
// the tests shows the calls of each export mode; failures leave no file and
// keep an existing one.
#include "EngineQueryFixture.h"
#include "ExportFakeDocument.h"
#include "SampleQuery.h"
#include "OutputFiles.h"
#include "ZelCsvReadBack.h"
#include "ZelStrings.h"
#include "ZelTestFolder.h"
#include "ZelTextIds.h"
#include "catalog/logon/CatalogArgumentChecks.h"
#include "output/export/DocumentExport.h"
#include "output/export/ExportFilterHost.h"
#include "output/export/ExportFormatInfo.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

using namespace sqlq;

namespace {

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The rows of a delimited file as Python's csv module reads them.
EngineRows CsvRows(const std::string& path, const std::string& delimiter) {
    const auto readBack = zeltest::ReadCsvWithPython(path, delimiter);
    EXPECT_TRUE(readBack.ok) << readBack.error;
    return readBack.rows;
}

EngineRows WithoutNulls(EngineRows rows) {
    for (auto& row : rows)
        for (auto& value : row)
            if (value == "NULL") value.clear();
    return rows;
}

class ExportHost : public EngineQueryTest {
protected:
    void SetUp() override {
        EngineQueryTest::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        // Made once the fixture has attached the database: a query takes
        // its run resource when it is made.
        m_pQuery = std::make_unique<AtPowerQuery>();
        m_document.m_pQuery = m_pQuery.get();
        std::string why;
        ASSERT_TRUE(BuildRevenueQuery(m_catalog, *m_pQuery, why)) << why;
        ASSERT_TRUE(AnswerSampleQuery(*m_pQuery, {"2021"}, why)) << why;
        ASSERT_TRUE(m_pQuery->Execute(FALSE, TRUE));
    }
    void TearDown() override {
        m_pQuery.reset();  // its statement belongs to the environment the fixture ends
        EngineQueryTest::TearDown();
    }
    // Runs the recording filter in a mode; answers its file.
    std::string Recorded(int nMode, const char* lpszFlags = "8") {
        setenv("ZEL_TEST_FILTER_MODE", std::to_string(nMode).c_str(), 1);
        setenv("ZEL_TEST_FILTER_FLAGS", lpszFlags, 1);
        const std::string target = m_folder.File("calls" + std::to_string(nMode) + ".rec");
        BOOL bDone = FALSE;
        ExportReport(m_document, target.c_str(), "Testrecording.flt", &bDone, ZEL_TEST_PLUGIN_DIR);
        unsetenv("ZEL_TEST_FILTER_MODE");
        unsetenv("ZEL_TEST_FILTER_FLAGS");
        EXPECT_TRUE(bDone);
        return ReadAll(target);
    }

    std::unique_ptr<AtPowerQuery> m_pQuery;
    FakeExportDocument m_document{nullptr};
    zeltest::TempFolder m_folder{"zel-export"};
};

TEST_P(ExportHost, TheDelimitedFileHoldsThePlainStatementsRows) {
    const std::string target = m_folder.File("revenue.csv");
    BOOL bDone = FALSE;
    ExportReport(m_document, target.c_str(), "Plaintab.flt", &bDone);
    ASSERT_TRUE(bDone);
    EngineRows rows = CsvRows(target, ",");
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.front(), (std::vector<std::string>{"Region Name", "Line Name", "Revenue", "Orders", "Region Revenue"}));
    rows.erase(rows.begin());
    const EngineRows plain = WithoutNulls(m_oracle.Rows(PlainRevenueSql(2021)));
    EXPECT_TRUE(SameRows(rows, plain));
    EXPECT_EQ(m_document.m_status.back(), "Rows exported: " + std::to_string(plain.size()));
}

TEST_P(ExportHost, AutomationSettingsReachTheDelimitedFilter) {
    const std::string target = m_folder.File("revenue.txt");
    BOOL bDone = FALSE;
    ExportReportAsDelimitedText(m_document, target.c_str(), 0, -1, ";", 3, &bDone);
    ASSERT_TRUE(bDone);
    const std::string text = ReadAll(target);
    EXPECT_EQ(text.substr(0, text.find('\n') + 1).front(), '"') << "text columns are quoted";
    EXPECT_EQ(text.find('\r'), std::string::npos) << "LF line ends";
    EXPECT_TRUE(SameRows(CsvRows(target, ";"), WithoutNulls(m_oracle.Rows(PlainRevenueSql(2021)))));
}

TEST_P(ExportHost, EachExportModeMakesItsCallsInOrder) {
    // Mode 0: headings with class, width, precision, summary; then the cells.
    const std::string formatted = Recorded(0);
    EXPECT_EQ(formatted.substr(0, formatted.find('\n')), "Initialize 5 mode 0");
    EXPECT_NE(formatted.find("DatabaseInfo \"Sample\" \"sample.cat\" \"/reports/revenue.rep\""), std::string::npos);
    EXPECT_NE(formatted.find("ColumnHeader 0 \"Region Name\" 0 "), std::string::npos);
    EXPECT_NE(formatted.find("ColumnCell 0 \"Mid West\"\nColumnCell 1 \"Hand Tools\""), std::string::npos);
    EXPECT_EQ(formatted.substr(formatted.size() - 10), "Terminate\n");
    // Upper-cased headings without the keep-case flag.
    EXPECT_NE(Recorded(0, "0").find("ColumnHeader 0 \"REGION NAME\""), std::string::npos);
    // Modes 1 and 2 send the SQL text once; 3 the raw values, 4 typed ones.
    EXPECT_NE(Recorded(1).find("SqlText SELECT...\nTerminate"), std::string::npos);
    EXPECT_NE(Recorded(2).find("SqlText SELECT..."), std::string::npos);
    EXPECT_NE(Recorded(3).find("ColumnValue 0 bytes "), std::string::npos);
    const std::string typed = Recorded(4);
    EXPECT_NE(typed.find("ColumnValue 0 text \"Mid West\""), std::string::npos) << typed.substr(0, 600);
}

TEST_P(ExportHost, UniqueShortHeadingsAndTheRowCap) {
    CObList& columns = m_pQuery->GetColumnList();
    static_cast<AtQCol*>(columns.GetAt(columns.FindIndex(0)))->SetName("Order Date");
    static_cast<AtQCol*>(columns.GetAt(columns.FindIndex(1)))->SetName("Order Dates");
    setenv("ZEL_TEST_FILTER_TITLE_LENGTH", "8", 1);
    setenv("ZEL_TEST_FILTER_ROW_CAP", "5", 1);
    m_document.m_bInteractive = TRUE;
    const std::string calls = Recorded(0, "6");
    unsetenv("ZEL_TEST_FILTER_TITLE_LENGTH");
    unsetenv("ZEL_TEST_FILTER_ROW_CAP");
    EXPECT_NE(calls.find("ColumnHeader 0 \"ORDER_DA\""), std::string::npos) << calls.substr(0, 400);
    EXPECT_NE(calls.find("ColumnHeader 1 \"ORDER_D2\""), std::string::npos);
    size_t cells = 0;
    for (size_t at = 0; (at = calls.find("ColumnCell 0 ", at)) != std::string::npos; ++at) ++cells;
    EXPECT_EQ(cells, 5u);
    EXPECT_EQ(m_document.m_status.back(), "Rows exported: 5");
    const auto boxes = m_presenter.Boxes();
    ASSERT_FALSE(boxes.empty());
    EXPECT_NE(boxes.back().text.find("at most 5 rows"), std::string::npos);
}

TEST_P(ExportHost, FailuresLeaveNoFileAndKeepAnExistingOne) {
    const std::string target = m_folder.Write("kept.csv", "the old export");
    // A library outside the filter folder is never loaded.
    const std::string outside = m_folder.File("Plaintab.flt");
    std::filesystem::copy_file(FindScannedFilterLibrary("Plaintab.flt"), outside);
    EXPECT_THROW(ExportReport(m_document, target.c_str(), outside.c_str()), CatalogAutomationError);
    EXPECT_THROW(ExportReport(m_document, target.c_str(), "Missing.flt"), CatalogAutomationError);
    // A run that fails, with nobody at the screen to see the filter's
    // messages, hands them to its caller.
    const auto failure = [&](const std::string& file, const char* lpszLibrary) {
        BOOL bDone = TRUE;
        try {
            ExportReport(m_document, file.c_str(), lpszLibrary, &bDone, ZEL_TEST_PLUGIN_DIR);
            ADD_FAILURE() << lpszLibrary << ": the run did not fail";
        } catch (const CatalogAutomationError& e) {
            EXPECT_FALSE(bDone);
            return std::string(e.GetDescription().GetString());
        }
        return std::string();
    };
    // A library without the entry points runs nothing.
    EXPECT_NE(failure(target, "Testnoentries.flt").find("does not offer the calls"), std::string::npos);
    // A filter that reports a file error in Terminate has failed.
    EXPECT_NE(failure(target, "Testfailing.flt").find(ZelGetString(IDS_EXPORT_FAILED)), std::string::npos);
    EXPECT_EQ(ReadAll(target), "the old export");
    const std::string fresh = m_folder.File("fresh.fail");
    failure(fresh, "Testfailing.flt");
    EXPECT_FALSE(std::filesystem::exists(fresh));
    // Only the two files of the test are in the folder: no temporary file stays.
    size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(m_folder.Path())) ++files;
    EXPECT_EQ(files, 2u);
    // A template has no data; without a connection the data cannot be had.
    m_document.m_bTemplate = TRUE;
    EXPECT_THROW(ExportReport(m_document, target.c_str(), "Plaintab.flt"), CatalogAutomationError);
    m_document.m_bTemplate = FALSE;
    m_document.m_bConnected = FALSE;
    EXPECT_THROW(ExportReport(m_document, target.c_str(), "Plaintab.flt"), CatalogAutomationError);
    EXPECT_EQ(ReadAll(target), "the old export");
}

// The export gets the mode any new file of the user gets (not its temporary
// file's 0600), and a target the user may not write is refused as writing
// into it would be, and kept.
TEST_P(ExportHost, TheExportHasTheModeOfANewFileAndAReadOnlyTargetIsRefused) {
    const std::string target = m_folder.File("rows.csv");
    BOOL bDone = FALSE;
    ExportReport(m_document, target.c_str(), "Plaintab.flt", &bDone);
    ASSERT_TRUE(bDone);
    struct stat st {};
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, NewOutputFileMode());

    const std::string kept = m_folder.Write("kept.csv", "the old export");
    std::filesystem::permissions(kept, std::filesystem::perms::owner_read);
    try {
        ExportReport(m_document, kept.c_str(), "Plaintab.flt", &bDone);
        ADD_FAILURE() << "a read-only target was replaced";
    } catch (const CatalogAutomationError& e) {
        EXPECT_NE(std::string(e.GetDescription().GetString()).find("Permission denied"), std::string::npos)
            << e.GetDescription().GetString();
    }
    EXPECT_EQ(ReadAll(kept), "the old export");
}

TEST_P(ExportHost, TheOtherExportsNameTheirLibrariesAndRefuseWhatTheyCannotExport) {
    const std::string target = m_folder.File("other.out");
    // None of these filter libraries is installed: each is refused as a
    // format that cannot be used, and nothing is written.
    EXPECT_THROW(ExportReportAsSql(m_document, target.c_str()), CatalogAutomationError);
    EXPECT_THROW(ExportReportAsText(m_document, target.c_str()), CatalogAutomationError);
    EXPECT_THROW(ExportReportAsQueryDefinition(m_document, target.c_str()), CatalogAutomationError);
    const BOOL bFlag = TRUE;
    EXPECT_THROW(ExportReportAsLotus(m_document, target.c_str(), &bFlag), CatalogAutomationError);
    EXPECT_FALSE(std::filesystem::exists(target));
    // The hot file is the document's own.
    BOOL bDone = FALSE;
    ExportReportAsHotfile(m_document, target.c_str(), &bDone);
    EXPECT_TRUE(bDone);
    EXPECT_EQ(m_document.m_hotfiles, std::vector<std::string>{target});
    m_document.m_bTemplate = TRUE;
    EXPECT_THROW(ExportReportAsHotfile(m_document, target.c_str()), CatalogAutomationError);
    // A library of the folder without the calls of a filter says so.
    m_document.m_bTemplate = FALSE;
    m_document.m_bInteractive = TRUE;
    ExportReport(m_document, target.c_str(), "Testnoentries.flt", &bDone, ZEL_TEST_PLUGIN_DIR);
    EXPECT_FALSE(bDone);
    const auto boxes = m_presenter.Boxes();
    ASSERT_FALSE(boxes.empty());
    EXPECT_NE(boxes.back().text.find("does not offer the calls"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Engines, ExportHost, ::testing::Values("SQLite", "PostgreSQL"),
                         [](const auto& info) { return std::string(info.param); });

TEST(ExportCellTextTest, CellsLoseTheirWhiteSpaceAndTakeTheDecimalSeparator) {
    const struct {
        const char* in;
        int typeClass;
        BOOL neutral;
        const char* separator;
        const char* out;
    } cases[] = {
        {"  12.5 \t", 4, FALSE, ",", "12.5"},
        {" \r\n ", 0, FALSE, ".", ""},
        {"12.5", 4, TRUE, ",", "12,5"},
        {"12.5", 3, TRUE, ",", "12,5"},
        {"12.5", 2, TRUE, ",", "12.5"},
        {"1.2.3", 4, TRUE, ",", "1,2.3"},
        {"12.5", 4, TRUE, ".", "12.5"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExportCellText(c.in, c.typeClass, c.neutral, c.separator), c.out) << c.in;
}

}  // namespace

namespace {

// Under the four-digit-year preference a date column is exported with the
// short date picture's year widened; a picture that has four year letters
// already, or no year, keeps the General format (the empty pattern), and so
// does every column that is no date.
TEST(FourDigitYearExport, TheShortDatePicturesYearBecomesFourLetters) {
    const struct {
        int nDataType;
        const char* lpszPicture;
        BOOL b24Hour;
        const char* lpszWant;
    } cases[] = {
        {4, "MM/dd/yy", TRUE, "mm/dd/yyyy"},
        {4, "yy-mm-dd", TRUE, "yyyy-mm-dd"},
        // Only the first two-letter year widens.
        {4, "dd.mm.yy (yy)", TRUE, "dd.mm.yyyy (yy)"},
        {6, "dd/mm/yy", TRUE, "dd/mm/yyyy hh.mm"},
        {6, "dd/mm/yy", FALSE, "dd/mm/yyyy hh.mm am/pm"},
        {4, "mm/dd/yyyy", TRUE, ""},
        {4, "dd mmmm", TRUE, ""},
        {5, "mm/dd/yy", TRUE, ""},
        {2, "mm/dd/yy", TRUE, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FourDigitYearExportPattern(c.nDataType, c.lpszPicture, c.b24Hour, "."), c.lpszWant)
            << c.nDataType << " " << c.lpszPicture;
}

}  // namespace
