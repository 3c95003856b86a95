// The cells of a spreadsheet published from the sample's customers and their
// sales staff on SQLite and PostgreSQL, read back with an independent reader
// (openpyxl) against the plain SQL's values: a text keeps its blanks as the
// query returned it (a customer's notes end in one), a floating number in
// its default display format (the commission rate, DOUBLE PRECISION) is a
// number in the sheet's general format.
#include "EngineQueryFixture.h"

#include "output/publish/PublishReport.h"

#include "output/instances/InstanceServices.h"
#include "output/instances/tests/InTextFrTestSupport.h"
#include "output/instances/tests/PlainLayoutServices.h"

#include "layout/model/AtListFr.h"
#include "layout/model/AtRepFr.h"
#include "layout/model/AtTextFr.h"
#include "layout/model/AtTextSeg.h"
#include "layout/model/ReportInstanceFactory.h"
#include "query/mediators/ReportQueryMediator.h"

#include "ZelRunProgram.h"
#include "ZelTestFolder.h"

#include <sstream>

using namespace sqlq;

namespace {

// Prints each cell of the first sheet as repr(value) and its number format,
// cells separated by tabs, a line per row.
constexpr const char* kReader =
    "import sys, openpyxl\n"
    "sheet = openpyxl.load_workbook(sys.argv[1]).worksheets[0]\n"
    "for row in sheet.iter_rows():\n"
    "    print('\\t'.join('%r|%s' % (c.value, c.number_format) for c in row))\n";

std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> fields;
    std::string field;
    std::istringstream in(text);
    while (std::getline(in, field, separator)) fields.push_back(field);
    return fields;
}

// repr() of a text as python3 prints it, for the texts of the sample
// (no quote characters or escapes but the apostrophe).
std::string Repr(const std::string& text) {
    if (text.find('\'') != std::string::npos) return "\"" + text + "\"";
    return "'" + text + "'";
}

class SpreadsheetCellsPublish : public EngineQueryTest {
protected:
    void SetUp() override {
        EngineQueryTest::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        m_pPrevious = SetTextInstanceFactory(nullptr);
        InstallInstanceServices();
        m_pQuery = new AtPowerQuery;  // the list's mediator owns it
        m_pQuery->SetOptionB(1);
        AtQCol* pCompany = AddColumn(*m_pQuery, "Customers", "Company Name");
        m_pCompany = pCompany;
        AtQCol* pNotes = AddColumn(*m_pQuery, "Customers", "Notes");
        AtQCol* pRate = AddColumn(*m_pQuery, "Sales Staff", "Commission Rate");
        m_pQuery->SetColumnSort(pCompany, 1, QColSort::Ascending);
        m_pList = new AtListFr(SIZE{1450, 1000});
        m_pList->BindQuery(m_pQuery);
        CObList columns;
        for (AtQCol* pColumn : {pCompany, pNotes, pRate}) {
            auto* pText = new AtTextFr(SIZE{400, 40}, ReportQColMediator(pColumn), FALSE);
            pText->SetFont(m_text.font);
            columns.AddTail(pText);
        }
        m_pList->InsertObjects(columns, TRUE);
        m_report.SetPageSize(SIZE{1600, 1200});
        m_report.SetMargins(RECT{60, 40, 60, 40});
        m_report.GetBodyFrame()->AddChild(m_pList, SIZE{0, 0});
    }
    void TearDown() override {
        if (m_pList != nullptr) m_pList->GetQueryMediator()->DeleteQuery();
        SetTextInstanceFactory(m_pPrevious);
        EngineQueryTest::TearDown();
    }
    static bool HasReader() { return zeltest::RunProgram({"/usr/bin/python3", "-c", "import openpyxl"}).status == 0; }
    // The published sheet's rows, each a list of "value|format" cells.
    std::vector<std::vector<std::string>> PublishAndRead() {
        const std::string path = m_folder.File("customers.xlsx");
        ReportPublishRequest request;
        request.format = PublishFormat::Xlsx;
        request.path = path;
        CString error;
        EXPECT_TRUE(PublishReportToFile(m_report, request, error)) << error.GetString();
        const zeltest::ProgramRun run = zeltest::RunProgram({"/usr/bin/python3", "-c", kReader, path});
        EXPECT_EQ(run.status, 0) << run.err;
        std::vector<std::vector<std::string>> rows;
        for (const std::string& line : Split(run.out, '\n')) rows.push_back(Split(line, '\t'));
        return rows;
    }

    insttest::PlainLayoutServices m_layout;
    insttest::DrawingTextServices m_text;
    AtRepFr m_report{AtRepFr::NewReport{}};
    AtPowerQuery* m_pQuery = nullptr;
    AtQCol* m_pCompany = nullptr;
    AtListFr* m_pList = nullptr;
    zeltest::TempFolder m_folder{"sheetcells"};

private:
    TextInstanceFactory* m_pPrevious = nullptr;
};

TEST_P(SpreadsheetCellsPublish, TextsKeepTheirBlanksAndFloatingNumbersTheGeneralFormat) {
    if (!HasReader()) GTEST_SKIP() << "python3-openpyxl is missing (scripts/install-deps.sh)";
    const std::vector<std::vector<std::string>> rows = PublishAndRead();
    const EngineRows plain = m_oracle.Rows(
        "SELECT c.company_name, c.notes, s.commission_rate FROM customers c JOIN sales_staff s "
        "ON s.staff_id = c.staff_id ORDER BY c.company_name");
    ASSERT_EQ(rows.size(), plain.size() + 1);
    EXPECT_EQ(rows[0], (std::vector<std::string>{"'Company Name'|General", "'Notes'|General",
                                                 "'Commission Rate'|General"}));
    bool bTrailingBlank = false;
    for (size_t r = 0; r < plain.size(); ++r) {
        SCOPED_TRACE(plain[r][0]);
        const std::vector<std::string>& got = rows[r + 1];
        ASSERT_EQ(got.size(), 3u);
        EXPECT_EQ(got[0], Repr(plain[r][0]) + "|General");
        const std::string notes = plain[r][1] == "NULL" ? "None" : Repr(plain[r][1]);
        EXPECT_EQ(got[1], notes + "|General");
        bTrailingBlank |= plain[r][1].size() > 1 && plain[r][1].back() == ' ';
        if (plain[r][2] == "NULL") {
            EXPECT_EQ(got[2], "None|General");
        } else {
            const size_t bar = got[2].find('|');
            ASSERT_NE(bar, std::string::npos) << got[2];
            EXPECT_DOUBLE_EQ(std::stod(got[2].substr(0, bar)), std::stod(plain[r][2])) << got[2];
            EXPECT_EQ(got[2].substr(bar + 1), "General");
        }
    }
    // The fixture holds what the test is about.
    EXPECT_TRUE(bTrailingBlank);
}

INSTANTIATE_TEST_SUITE_P(Engines, SpreadsheetCellsPublish, ::testing::Values("SQLite", "PostgreSQL"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace

// A cell that shows more than one column's value (here the company's name
// and a literal) is written as the text it shows, beside the cells read
// from their columns; once published, the report's pages make their texts
// again.
TEST_P(SpreadsheetCellsPublish, ACellOfSeveralPartsIsItsTextBesideTheValues) {
    if (!HasReader()) GTEST_SKIP() << "python3-openpyxl is missing (scripts/install-deps.sh)";
    auto* pMarked = new AtTextFr(SIZE{400, 40}, ReportQColMediator(m_pCompany), FALSE);
    pMarked->AddSegment(new AtTextTxt(" *"));
    pMarked->SetFont(m_text.font);
    CObList added;
    added.AddTail(pMarked);
    m_pList->InsertObjects(added, TRUE);
    const std::vector<std::vector<std::string>> rows = PublishAndRead();
    const EngineRows plain = m_oracle.Rows(
        "SELECT c.company_name, c.notes FROM customers c JOIN sales_staff s ON s.staff_id = c.staff_id "
        "ORDER BY c.company_name");
    ASSERT_EQ(rows.size(), plain.size() + 1);
    for (size_t r = 0; r < plain.size(); ++r) {
        SCOPED_TRACE(plain[r][0]);
        const std::vector<std::string>& got = rows[r + 1];
        ASSERT_EQ(got.size(), 4u);
        EXPECT_EQ(got[0], Repr(plain[r][0]) + "|General");
        EXPECT_EQ(got[1], (plain[r][1] == "NULL" ? "None" : Repr(plain[r][1])) + "|General");
        EXPECT_EQ(got[3], Repr(plain[r][0] + " *") + "|General");
    }
    EXPECT_FALSE(m_report.ReadsCellValuesOnly());
}
