// A crosstab report made by the report wizard's road (the new report's
// set-up runs the wizard, whose Finish builds the report from its choices
// with BuildWizardReport) over the sample database, on SQLite and
// PostgreSQL: the quantity of each region (rows) by product line (columns),
// then each region's sum, and (its column summary on, as the wizard starts)
// the totals row of each line and of the sums. Published as a spreadsheet,
// PDF and HTML, each holds the plain SQL pivot's cells under the heading
// "Region Name", the PDF and HTML pages also the totals row below them;
// exported as delimited text every row carries the totals beside its cells;
// saved without its data, closed and opened again from its file, the report runs
// its crosstab again and publishes the same cells. The same holds for the
// crosstab built by a program on a report that no document holds (a new
// report frame whose data frame is a list), published as it is built and
// after it was saved through a report document and opened again with
// OpenReportFile.
#include "SampleCatalogReportTest.h"

#include "NewReportSetup.h"
#include "ReportFile.h"
#include "ReportOpen.h"
#include "dialogs/report/model/WizardReport.h"
#include "output/html/HtmlPublisher.h"
#include "output/instances/tests/InTextFrTestSupport.h"
#include "output/instances/tests/PlainLayoutServices.h"
#include "output/publish/PublishReport.h"
#include "sqlgen/tests/EngineTestSupport.h"

#include "catalog/catfile/CatFile.h"
#include "layout/model/AtFormFr.h"
#include "layout/model/AtListFr.h"
#include "layout/model/AtRepFr.h"
#include "query/mediators/ReportQueryMediator.h"

#include "ZelRunProgram.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace apptest {
namespace {

namespace fs = std::filesystem;

// The rows of a table, each a list of cell texts.
using Table = std::vector<std::vector<std::string>>;

std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// What the wizard's windows hand on at Finish: the report built from the
// choices, as the program's set-up does it.
class WizardSetupUi : public INewReportSetupUi {
public:
    explicit WizardSetupUi(WizardReportChoices choices) : m_choices(std::move(choices)) {}
    int RunReportWizard(CZelDoc& document, ReportWizardResult& result) override {
        std::vector<AtQCol*> added;
        if (!BuildWizardReport(*document.GetReport(), m_choices, added, why)) return IDCANCEL;
        result.bCrosstab = true;
        return REPORT_WIZARD_FINISH;
    }
    int RunQueryDialog(CZelDoc&) override { return IDCANCEL; }
    void Message(UINT, UINT) override {}
    void PostFileClose() override {}
    bool HasSelection() override { return false; }
    void ApplySumToSelection() override {}
    void ClearSelection() override {}
    void ClearUndo() override {}
    void UpdateViews(int) override {}
    std::string why;

private:
    WizardReportChoices m_choices;
};

class WizardCrosstabPublish : public SampleCatalogReportTest, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        CatalogSessionTest::SetUp();
        if (HasFatalFailure()) return;
        OpenSampleCatalog(GetParam());
        if (HasFatalFailure() || IsSkipped()) return;
        bool bSkipped = false;
        ASSERT_TRUE(m_oracle.Attach(GetParam(), bSkipped));
        m_want = PlainPivot();
    }

    // A new report as the default template gives it (a list across its
    // body is its data frame, on US Letter), set up by the wizard.
    std::unique_ptr<CZelDoc> NewWizardCrosstab() {
        auto pDoc = std::make_unique<CZelDoc>();
        int nScreen = 1;
        pDoc->LoadReportFromTemplate("", nScreen);
        EXPECT_TRUE(pDoc->OnNewDocument(m_context));
        auto* pReport = dynamic_cast<AtRepFr*>(pDoc->GetReport());
        if (pReport == nullptr) {
            ADD_FAILURE() << "a new document has its report";
            return pDoc;
        }
        AddDataList(*pReport);
        WizardSetupUi ui(Choices());
        RunNewReportSetup(*pDoc, false, true, ui);
        EXPECT_TRUE(ui.why.empty()) << ui.why;
        return pDoc;
    }
    // The crosstab a program builds on a report no document holds: a new
    // report frame with the same list as its data frame, the same choices.
    std::unique_ptr<AtRepFr> BareWizardCrosstab() {
        auto pReport = std::make_unique<AtRepFr>(AtRepFr::NewReport{});
        AddDataList(*pReport);
        std::vector<AtQCol*> added;
        std::string why;
        EXPECT_TRUE(BuildWizardReport(*pReport, Choices(), added, why)) << why;
        return pReport;
    }
    // A list across the body of a US Letter page, the report's data frame.
    static void AddDataList(AtRepFr& report) {
        report.SetPageSize(SIZE{2159, 2794});
        auto* pList = new AtListFr(SIZE{1500, 1000});
        pList->SetHorizontalMode(SIZE_MODE_PARENT);
        pList->SetVerticalMode(SIZE_MODE_PARENT);
        report.GetBodyFrame()->AddChild(pList, SIZE{0, 0});
        report.SetDataFrame(pList);
    }
    // Quantities by region (rows) and product line (columns).
    WizardReportChoices Choices() {
        WizardReportChoices choices;
        choices.nKind = WizardReportChoices::Crosstab;
        choices.items = {Item("Order Lines", "Quantity"), Item("Regions", "Region Name"),
                         Item("Product Lines", "Line Name")};
        choices.rows = {1};
        choices.columns = {2};
        choices.cells = {0};
        return choices;
    }
    AtExpr* Item(const char* lpszFolder, const char* lpszItem) {
        AtExpr* pItem = FindSampleItem(m_session->Catalog(), lpszFolder, lpszItem);
        EXPECT_NE(pItem, nullptr) << lpszFolder << " / " << lpszItem;
        return pItem;
    }

    // The plain SQL pivot as the report lays it out: the heading row, then
    // per region its quantity of each line (empty where it sold none) and
    // its sum.
    Table PlainPivot() {
        const EngineRows sums = m_oracle.Rows(
            "SELECT r.region_name, pl.line_name, SUM(ol.quantity) FROM order_lines ol "
            "JOIN orders o ON o.order_id = ol.order_id JOIN customers c ON c.customer_id = o.customer_id "
            "JOIN regions r ON r.region_code = c.region_code JOIN products p ON p.product_id = ol.product_id "
            "JOIN product_lines pl ON pl.line_id = p.line_id GROUP BY r.region_name, pl.line_name");
        std::map<std::string, std::map<std::string, long>> byRegion;
        std::set<std::string> lines;
        for (const auto& row : sums) {
            byRegion[row[0]][row[1]] = std::stol(row[2]);
            lines.insert(row[1]);
        }
        Table table{{"Region Name"}};
        table[0].insert(table[0].end(), lines.begin(), lines.end());
        table[0].push_back("Sum");
        for (const auto& [region, cells] : byRegion) {
            std::vector<std::string> row{region};
            long total = 0;
            for (const std::string& line : lines) {
                const auto found = cells.find(line);
                row.push_back(found != cells.end() ? std::to_string(found->second) : "");
                if (found != cells.end()) total += found->second;
            }
            row.push_back(std::to_string(total));
            table.push_back(row);
        }
        // The totals row: each line's quantity over the regions, then all of them.
        m_totals.clear();
        long all = 0;
        for (const std::string& line : lines) {
            long total = 0;
            for (const auto& [region, cells] : byRegion)
                if (const auto found = cells.find(line); found != cells.end()) total += found->second;
            m_totals.push_back(std::to_string(total));
            all += total;
        }
        m_totals.push_back(std::to_string(all));
        return table;
    }

    // The report run (as its window runs it) and published in each format;
    // every one holds the plain pivot. Exported as delimited text, every row
    // of the crosstab holds its region's cells and, in the totals' columns,
    // the totals row.
    void ExpectEveryFormatHoldsThePivot(CZelDoc& doc, const std::string& name) {
        auto* pReport = dynamic_cast<AtRepFr*>(doc.GetReport());
        ASSERT_NE(pReport, nullptr);
        ASSERT_EQ(doc.GetQueryFrame()->EnsureQueryData(), 1);
        ExpectEveryFormatHoldsThePivot(*pReport, name);
        SCOPED_TRACE("the delimited text");
        const std::string csv = Folder() + "/" + name + ".csv";
        m_docUi.saveAsAnswers.push_back({TRUE, csv.c_str(), REPORT_SAVE_EXPORT_FILTER, FALSE, "Plaintab.flt"});
        ASSERT_TRUE(doc.DoSaveAs(nullptr, m_context)) << ::testing::PrintToString(m_docUi.messages);
        std::istringstream in(ReadText(csv));
        Table got;
        for (std::string line; std::getline(in, line);) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            std::vector<std::string> cells;
            std::istringstream fields(line + ",");
            for (std::string cell; std::getline(fields, cell, ',');) cells.push_back(cell);
            got.push_back(cells);
        }
        ASSERT_EQ(got.size(), m_want.size());
        const size_t nCells = m_want[0].size();
        ASSERT_EQ(got[0].size(), nCells + m_totals.size()) << ::testing::PrintToString(got[0]);
        // Each total's column names the column it sums: "Sum of (Fasteners) #1".
        std::vector<std::string> totals;
        for (size_t c = nCells; c < got[0].size(); ++c) {
            const std::string& heading = got[0][c];
            const size_t open = heading.find('('), close = heading.find(')');
            const std::string summed = open != std::string::npos && close != std::string::npos
                                           ? heading.substr(open + 1, close - open - 1)
                                           : heading;
            const auto at = std::find(m_want[0].begin() + 1, m_want[0].end(), summed);
            ASSERT_NE(at, m_want[0].end()) << heading;
            totals.push_back(m_totals[static_cast<size_t>(at - m_want[0].begin()) - 1]);
        }
        for (size_t r = 0; r < got.size(); ++r) {
            ASSERT_EQ(got[r].size(), nCells + m_totals.size()) << ::testing::PrintToString(got[r]);
            EXPECT_EQ(std::vector<std::string>(got[r].begin(), got[r].begin() + static_cast<long>(nCells)), m_want[r]);
            if (r > 0) {
                EXPECT_EQ(std::vector<std::string>(got[r].begin() + static_cast<long>(nCells), got[r].end()), totals);
            }
        }
    }
    // The report published in each format as it stands (a publish runs a
    // query that has not run).
    void ExpectEveryFormatHoldsThePivot(AtRepFr& report, const std::string& name) {
        AtRepFr* pReport = &report;
        CString error;
        ReportPublishRequest xlsx;
        xlsx.format = PublishFormat::Xlsx;
        xlsx.path = Folder() + "/" + name + ".xlsx";
        ASSERT_TRUE(PublishReportToFile(*pReport, xlsx, error)) << error.GetString();
        ReportPublishRequest pdf;
        pdf.format = PublishFormat::Pdf;
        pdf.path = Folder() + "/" + name + ".pdf";
        ASSERT_TRUE(PublishReportToFile(*pReport, pdf, error)) << error.GetString();
        const fs::path html = fs::path(Folder()) / (name + "-html");
        fs::create_directories(html);
        HtmlPublisher publisher(*pReport, "Quantities", HtmlReportInfo{name, "sample", fs::path()});
        publisher.Publish(html, name);

        {
            SCOPED_TRACE("the spreadsheet");
            ExpectPivot(SheetRows(xlsx.path));
        }
        // The spreadsheet holds the list's rows; the page formats also show
        // the footer's totals row below them.
        Table withTotals = m_want;
        withTotals.push_back(m_totals);
        {
            SCOPED_TRACE("the PDF document");
            ExpectPivotLines(PdfLines(pdf.path), withTotals);
        }
        {
            SCOPED_TRACE("the HTML page");
            EXPECT_EQ(HtmlRows(ReadText(html / (name + "b1.htm"))), withTotals);
        }
    }

    // The sheet's rows, each cell as its text (a number as the integer it
    // holds), read back with openpyxl.
    static Table SheetRows(const std::string& path) {
        static const char* kReader =
            "import sys, openpyxl\n"
            "sheet = openpyxl.load_workbook(sys.argv[1]).worksheets[0]\n"
            "for row in sheet.iter_rows(values_only=True):\n"
            "    print('\\t'.join('' if v is None else ('%g' % v if isinstance(v, (int, float)) else str(v))"
            " for v in row))\n";
        const zeltest::ProgramRun run = zeltest::RunProgram({"/usr/bin/python3", "-c", kReader, path});
        EXPECT_EQ(run.status, 0) << run.err;
        Table rows;
        std::istringstream in(run.out);
        for (std::string line; std::getline(in, line);) {
            std::vector<std::string> cells;
            std::istringstream fields(line + "\t");
            for (std::string cell; std::getline(fields, cell, '\t');) cells.push_back(cell);
            rows.push_back(cells);
        }
        return rows;
    }
    static std::vector<std::string> PdfLines(const std::string& path) {
        const zeltest::ProgramRun run = zeltest::RunProgram({"/usr/bin/pdftotext", "-layout", path, "-"});
        EXPECT_EQ(run.status, 0) << run.err;
        std::vector<std::string> lines;
        std::istringstream in(run.out);
        for (std::string line; std::getline(in, line);)
            if (!Words(line).empty()) lines.push_back(line);
        return lines;
    }
    // The list's rows of a body file: its title row, the rows of cells and
    // the footer's totals row (each total in a table of its own inside the
    // row), each cell's text ("&nbsp;" for an empty one). A row that holds
    // the list's table is none of them.
    static Table HtmlRows(const std::string& body) {
        Table rows;
        for (size_t at = body.find("<tr"); at != std::string::npos;) {
            // The row's end: its own "</tr>", past the rows of the tables inside it.
            size_t end = at + 3;
            for (int nDepth = 1; nDepth > 0 && end != std::string::npos;) {
                const size_t open = body.find("<tr", end);
                const size_t close = body.find("</tr>", end);
                if (close == std::string::npos) {
                    end = std::string::npos;
                } else if (open != std::string::npos && open < close) {
                    ++nDepth;
                    end = open + 3;
                } else {
                    --nDepth;
                    end = close + 5;
                }
            }
            if (end == std::string::npos) break;
            const std::string row = body.substr(at, end - at);
            size_t next = end;
            // A total's own table is "<table cellspacing=0 cellpadding=0 border=0>".
            bool bHoldsList = false;
            for (size_t t = row.find("<table"); t != std::string::npos; t = row.find("<table", t + 1))
                bHoldsList |= row.compare(t, 44, "<table cellspacing=0 cellpadding=0 border=0>") != 0;
            if (bHoldsList) {
                // The list's table: its rows follow inside it.
                next = at + 3;
            } else {
                std::vector<std::string> cells;
                for (size_t f = row.find("<font "); f != std::string::npos; f = row.find("<font ", f + 1)) {
                    const size_t begin = row.find('>', f) + 1;
                    const std::string text = row.substr(begin, row.find("</font>", begin) - begin);
                    cells.push_back(text == "&nbsp;" ? "" : text);
                }
                if (!cells.empty()) rows.push_back(cells);
            }
            at = body.find("<tr", next);
        }
        return rows;
    }

    void ExpectPivot(const Table& got) { EXPECT_EQ(got, m_want); }
    // pdftotext lays the cells out in columns: a line's words are the
    // heading's (the lines' names split at their blanks) or a region's
    // cells without the empty ones.
    static void ExpectPivotLines(const std::vector<std::string>& lines, const Table& table) {
        std::vector<std::vector<std::string>> want;
        for (const auto& row : table) {
            std::vector<std::string> words;
            for (const std::string& cell : row)
                for (const std::string& word : Words(cell)) words.push_back(word);
            want.push_back(words);
        }
        std::vector<std::vector<std::string>> got;
        for (const std::string& line : lines) got.push_back(Words(line));
        // The page holds nothing else (no page header or footer texts).
        EXPECT_EQ(got, want);
    }

    insttest::PlainLayoutServices m_layout;
    insttest::DrawingTextServices m_text;
    SampleEngine m_oracle;
    Table m_want;
    // The list footer's totals: of each line's column, then of the sums.
    std::vector<std::string> m_totals;
};

TEST_P(WizardCrosstabPublish, EveryFormatHoldsThePlainPivotBeforeAndAfterReopening) {
    if (zeltest::RunProgram({"/usr/bin/python3", "-c", "import openpyxl"}).status != 0)
        GTEST_SKIP() << "python3-openpyxl is missing (scripts/install-deps.sh)";
    ASSERT_GT(m_want.size(), 2u);
    std::unique_ptr<CZelDoc> pDoc = NewWizardCrosstab();
    ASSERT_TRUE(pDoc->GetQuery() != nullptr && pDoc->GetQuery()->IsXtabQuery());
    {
        SCOPED_TRACE("as the wizard built it");
        ExpectEveryFormatHoldsThePivot(*pDoc, "built");
    }
    const std::string path = Folder() + "/wizard.zmr";
    m_docUi.saveAsAnswers.push_back({TRUE, path.c_str(), REPORT_SAVE_REPORT, FALSE, ""});
    m_docUi.saveWithDataAnswers.push_back(IDNO);
    ASSERT_TRUE(pDoc->DoSaveAs(nullptr, m_context)) << ::testing::PrintToString(m_docUi.messages);
    pDoc->OnCloseDocument();
    pDoc.reset();

    CZelDoc reopened;
    ASSERT_TRUE(reopened.OnOpenDocument(path.c_str(), m_context)) << ::testing::PrintToString(m_docUi.messages);
    ASSERT_TRUE(reopened.GetQuery() != nullptr && reopened.GetQuery()->IsXtabQuery());
    {
        SCOPED_TRACE("saved and opened again");
        ExpectEveryFormatHoldsThePivot(reopened, "reopened");
    }
    reopened.OnCloseDocument();
}

TEST_P(WizardCrosstabPublish, ACrosstabBuiltOnAReportNoDocumentHoldsPublishesThePlainPivotBeforeAndAfterReopening) {
    if (zeltest::RunProgram({"/usr/bin/python3", "-c", "import openpyxl"}).status != 0)
        GTEST_SKIP() << "python3-openpyxl is missing (scripts/install-deps.sh)";
    ASSERT_GT(m_want.size(), 2u);
    std::unique_ptr<AtRepFr> pReport = BareWizardCrosstab();
    ASSERT_TRUE(pReport->GetQueryOfMediator() != nullptr && pReport->GetQueryOfMediator()->IsXtabQuery());
    {
        SCOPED_TRACE("as the program built it");
        ExpectEveryFormatHoldsThePivot(*pReport, "bare");
    }
    const std::string path = Folder() + "/bare.zmr";
    {
        CZelDoc document;
        ASSERT_TRUE(document.OnNewDocument(m_context));
        document.SetReport(pReport.release());
        m_docUi.saveAsAnswers.push_back({TRUE, path.c_str(), REPORT_SAVE_REPORT, FALSE, ""});
        m_docUi.saveWithDataAnswers.push_back(IDNO);
        ASSERT_TRUE(document.OnFileSave(m_context)) << ::testing::PrintToString(m_docUi.messages);
        document.OnCloseDocument();
    }
    BOOL bCatalogOpened = FALSE;
    std::unique_ptr<CZelDoc> pReopened = OpenReportFile(path.c_str(), *m_session, TRUE, &bCatalogOpened);
    ASSERT_NE(pReopened, nullptr);
    EXPECT_TRUE(bCatalogOpened);
    ASSERT_TRUE(pReopened->GetQuery() != nullptr && pReopened->GetQuery()->IsXtabQuery());
    auto* pReopenedReport = dynamic_cast<AtRepFr*>(pReopened->GetReport());
    ASSERT_NE(pReopenedReport, nullptr);
    {
        SCOPED_TRACE("saved and opened again with OpenReportFile");
        ExpectEveryFormatHoldsThePivot(*pReopenedReport, "bare-reopened");
    }
    pReopened->OnCloseDocument();
}

// A program that runs the crosstab's query itself (not through the report's
// mediator) before it publishes: the run made the crosstab's columns anew,
// and every format still holds the cells the run fetched, also after the
// report was saved and opened again and its query run the same way.
TEST_P(WizardCrosstabPublish, ACrosstabRunByItsQueryPublishesThePlainPivotBeforeAndAfterReopening) {
    if (zeltest::RunProgram({"/usr/bin/python3", "-c", "import openpyxl"}).status != 0)
        GTEST_SKIP() << "python3-openpyxl is missing (scripts/install-deps.sh)";
    ASSERT_GT(m_want.size(), 2u);
    std::unique_ptr<AtRepFr> pReport = BareWizardCrosstab();
    AtQuery* pQuery = pReport->GetQueryOfMediator();
    ASSERT_TRUE(pQuery != nullptr && pQuery->IsXtabQuery());
    ASSERT_TRUE(pQuery->Execute(FALSE, FALSE));
    {
        SCOPED_TRACE("run by its query as the program built it");
        ExpectEveryFormatHoldsThePivot(*pReport, "run");
    }
    const std::string path = Folder() + "/run.zmr";
    {
        CZelDoc document;
        ASSERT_TRUE(document.OnNewDocument(m_context));
        document.SetReport(pReport.release());
        m_docUi.saveAsAnswers.push_back({TRUE, path.c_str(), REPORT_SAVE_REPORT, FALSE, ""});
        m_docUi.saveWithDataAnswers.push_back(IDNO);
        ASSERT_TRUE(document.OnFileSave(m_context)) << ::testing::PrintToString(m_docUi.messages);
        document.OnCloseDocument();
    }
    BOOL bCatalogOpened = FALSE;
    std::unique_ptr<CZelDoc> pReopened = OpenReportFile(path.c_str(), *m_session, TRUE, &bCatalogOpened);
    ASSERT_NE(pReopened, nullptr);
    ASSERT_TRUE(pReopened->GetQuery() != nullptr && pReopened->GetQuery()->IsXtabQuery());
    auto* pReopenedReport = dynamic_cast<AtRepFr*>(pReopened->GetReport());
    ASSERT_NE(pReopenedReport, nullptr);
    ASSERT_TRUE(pReopened->GetQuery()->Execute(FALSE, FALSE));
    {
        SCOPED_TRACE("saved, opened again and run by its query");
        ExpectEveryFormatHoldsThePivot(*pReopenedReport, "run-reopened");
    }
    pReopened->OnCloseDocument();
}

// A template whose query is a crosstab, saved without its query having run
// and saved after a run: a new report made from it (as File > New makes
// one) has the crosstab, the template's list as its data frame, and
// publishes the plain pivot.
TEST_P(WizardCrosstabPublish, ACrosstabTemplateGivesANewReportItsCrosstabAndItsDataFrame) {
    if (zeltest::RunProgram({"/usr/bin/python3", "-c", "import openpyxl"}).status != 0)
        GTEST_SKIP() << "python3-openpyxl is missing (scripts/install-deps.sh)";
    ASSERT_GT(m_want.size(), 2u);
    CTime created;
    ASSERT_TRUE(CatFile::ReadCreateTimeFromFile(m_catalog.c_str(), created));
    for (const bool bRun : {false, true}) {
        SCOPED_TRACE(bRun ? "saved after a run" : "never run");
        const std::string name = bRun ? "run-template" : "unrun-template";
        const std::string path = Folder() + "/" + name + ".zmt";
        {
            std::unique_ptr<AtRepFr> pReport = BareWizardCrosstab();
            AtQuery* pQuery = pReport->GetQueryOfMediator();
            ASSERT_TRUE(pQuery != nullptr && pQuery->IsXtabQuery());
            if (bRun) {
                ASSERT_TRUE(pQuery->Execute(FALSE, FALSE));
            }
            ReportFileHeader header;
            header.SetVersionText("Zelvorant test");
            header.strLinkTarget = m_catalog.c_str();
            header.dwCatalogStamp = static_cast<DWORD>(created.GetTime());
            header.wTemplate = 1;
            ReportFileContents contents;
            contents.pReport = pReport.release();
            ASSERT_EQ(WriteReportFile(path.c_str(), header, contents), REPORT_FILE_OK);
        }
        CZelDoc doc;
        int nScreen = 1;
        ASSERT_EQ(doc.LoadReportFromTemplate(path.c_str(), nScreen), REPORT_FILE_KIND_TEMPLATE);
        ASSERT_TRUE(doc.OnNewDocument(m_context));
        auto* pReport = dynamic_cast<AtRepFr*>(doc.GetReport());
        ASSERT_NE(pReport, nullptr);
        EXPECT_NE(dynamic_cast<AtListFr*>(pReport->GetDataFrame()), nullptr);
        ASSERT_TRUE(doc.GetQuery() != nullptr && doc.GetQuery()->IsXtabQuery());
        ExpectEveryFormatHoldsThePivot(*pReport, name);
        doc.OnCloseDocument();
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, WizardCrosstabPublish, ::testing::Values("SQLite", "PostgreSQL"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace apptest
