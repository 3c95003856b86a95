// Reports saved with ReportFile serve as the sources of other reports on
// SQLite and PostgreSQL: a pick list offers a column of a report's query, a
// data set makes the query a sub-query, a data-set definition lists the
// report's columns, a snapshot table that stands for a report saved without
// its data runs the report's query, and automation's batched answers go to
// and come from a report. Each report is built here over the sample
// catalog, saved, and then used as the source; the expected rows come from
// plain SQL over the same data. Answers that reach SQL stay values: hostile
// answers give the rows of a plain statement that binds them, and every
// table stands.
#include "EngineQueryFixture.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "AtDataSetPrompt.h"
#include "AtExprPromptToken.h"
#include "AtReportPickListPrompt.h"
#include "AtTypeInPrompt.h"
#include "DataSetColumns.h"
#include "Exceptions.h"
#include "PromptCatalog.h"
#include "PromptManager.h"
#include "PromptQueryServices.h"
#include "QueryReferenceScope.h"
#include "ReportFile.h"
#include "ReportRunStatistics.h"
#include "ReportSourceOpener.h"
#include "ZelDocumentServices.h"
#include "ZelTextIds.h"
#include "data/errors/QueryExeError.h"
#include "data/snapfile/SnapshotFileFormat.h"
#include "data/snapfile/tests/SnapshotFileTestSupport.h"
#include "layout/model/AtRepFr.h"
#include "query/snapshot/AtLocalSnapShotTable.h"

using namespace sqlq;

namespace {

const char* const kHostileAnswers[] = {
    "x' or 'a'='a", "'); drop table customers; --", "Boston\" or \"1\"=\"1", ":P1", "?City?", "%' or city like '%",
};

AtExpr* FilterOf(std::initializer_list<AtExprToken*> tokens) {
    auto* expr = new AtExpr(AtExpr::KindFilter);
    for (AtExprToken* token : tokens) expr->AddToken(token);
    return expr;
}

class ReportSources : public EngineQueryTest {
protected:
    void SetUp() override {
        EngineQueryTest::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        m_services = &InstallReportSourceServices();
        m_temporaryFiles = std::make_unique<TemporaryFilesFolder>("zel-repsrc");
        m_folder = m_temporaryFiles->Path();
    }
    void TearDown() override {
        if (m_services != nullptr) m_services->SetBatchReport(nullptr);
        m_temporaryFiles.reset();
        EngineQueryTest::TearDown();
    }

    // Customers (id, name, city) by name; with a city prompt, only those of
    // the city it is answered with.
    AtPowerQuery* CustomersQuery(bool bCityPrompt) {
        auto* query = new AtPowerQuery;
        query->SetOptionB(1);
        AddColumn(*query, "Customers", "Customer Id");
        AtQCol* pName = AddColumn(*query, "Customers", "Company Name");
        AddColumn(*query, "Customers", "City");
        query->SetColumnSort(pName, 1, 1);
        if (bCityPrompt) {
            const AtPromptHolder city = AddQueryPrompt(*query, "City", 3, nullptr);
            query->SetDetailFilter(
                FilterOf({ItemToken(Item("Customers", "City")), Tok(TokId::Equal), new AtExprPromptToken(city)}),
                TRUE);
        }
        return query;
    }

    // Saves a report whose report frame holds the query (taken) against the
    // sample catalog; layoutOnly: the file also says it was saved without
    // its data.
    // otherStamp: the report was made for another catalog.
    CString SaveReport(const char* lpszName, AtQuery* pQuery, bool bLayoutOnly = false, bool bOtherStamp = false) {
        const CString path = (m_folder + "/" + lpszName).c_str();
        if (bLayoutOnly) {
            std::vector<BYTE> snapshot(4 + SnapshotFile::kHeaderTextField + 2, 0);
            const DWORD dwVersion = SnapshotFile::kVersion;
            std::memcpy(snapshot.data(), &dwVersion, 4);
            snapshot[4 + SnapshotFile::kHeaderTextField] = 1;
            EXPECT_TRUE(snaptest::WriteCompoundFile(path, {{GetSnapshotHeaderStreamName(), snapshot}}));
        }
        ReportFileHeader header;
        header.strCatalogName = "sample.cat";
        header.dwCatalogStamp = static_cast<DWORD>(m_catalog.GetCreateTime().GetTime()) + (bOtherStamp ? 7u : 0u);
        ReportFileContents contents;
        auto* pReport = new AtRepFr(AtRepFr::NewReport{});
        // The new report's own query gives way to the one given.
        pReport->GetOwnQueryMediator().DeleteQuery();
        pReport->GetOwnQueryMediator().SetQuery(pQuery);
        contents.pReport = pReport;
        EXPECT_EQ(WriteReportFile(path, header, contents), REPORT_FILE_OK);
        return path;
    }

    // A report pick list over the report: use and display column by name
    // and position.
    static std::unique_ptr<AtReportPickListPrompt> PickList(const CString& path, const char* lpszUse, int nUse,
                                                            const char* lpszDisplay, int nDisplay) {
        auto pick = std::make_unique<AtReportPickListPrompt>();
        pick->SetName("Customer");
        pick->SetDataType(2);
        pick->SetReportPath(path);
        pick->SetUseColumnName(lpszUse);
        pick->SetUseColumnNumber(nUse);
        pick->SetDisplayColumnName(lpszDisplay);
        pick->SetDisplayColumnNumber(nDisplay);
        return pick;
    }

    // The loaded (use, display) pairs, in the order the rows came.
    static std::vector<std::pair<std::string, std::string>> Pairs(const AtPickListPrompt& pick) {
        std::vector<std::pair<std::string, std::string>> pairs;
        for (INT_PTR i = 0; i < pick.GetPickValues().GetSize(); ++i)
            pairs.emplace_back(pick.GetPickValues()[i].Str(),
                               i < pick.GetDisplayValues().GetSize() ? pick.GetDisplayValues()[i].Str() : "");
        return pairs;
    }
    static std::vector<std::pair<std::string, std::string>> PairsOf(const EngineRows& rows) {
        std::vector<std::pair<std::string, std::string>> pairs;
        for (const auto& row : rows) pairs.emplace_back(row[0], row[1]);
        return pairs;
    }

    // The orders of the customers that a data-set prompt over the report's
    // first column names: the outer query, its statement and its rows.
    struct DataSetRun {
        std::unique_ptr<AtPowerQuery> query;
        AtPromptHolder prompt;
    };
    DataSetRun OrdersOfDataSet(const CString& path, const char* lpszColumn, int nPosition) {
        DataSetRun run;
        run.query = std::make_unique<AtPowerQuery>();
        run.query->SetOptionB(1);
        AtQCol* pOrder = AddColumn(*run.query, "Orders", "Order Id");
        run.query->SetColumnSort(pOrder, 1, 1);
        auto* set = new AtDataSetPrompt(2);
        set->SetReportPath(path);
        set->SetColumnName(lpszColumn);
        set->SetColumnNumber(nPosition);
        run.prompt = AtPromptHolder(set);
        run.query->SetDetailFilter(MakeExpr(AtExpr::KindFilter, {ItemToken(Item("Orders", "Customer Id")),
                                                                 Tok(TokId::In), new AtExprPromptToken(run.prompt)}),
                                   TRUE);
        return run;
    }
    // The query's codes of errors and its statement, for a failure message.
    static std::string Why(AtQuery& query) {
        CString sql;
        query.BuildSqlText(sql);
        return ::testing::PrintToString(Codes(query)) + " " + sql.Str();
    }
    static AtDataSetPrompt& DataSet(DataSetRun& run) { return *static_cast<AtDataSetPrompt*>(run.prompt.Get()); }

    void ExpectTablesStand() {
        EXPECT_FALSE(m_oracle.Rows("SELECT COUNT(*) FROM customers").empty());
        EXPECT_FALSE(m_oracle.Rows("SELECT COUNT(*) FROM orders").empty());
    }

    std::string FirstCity() {
        const EngineRows cities = m_oracle.Rows("SELECT city FROM customers WHERE city IS NOT NULL ORDER BY city");
        return cities.empty() ? std::string() : cities[0][0];
    }

    ReportSourceServices* m_services = nullptr;
    std::unique_ptr<TemporaryFilesFolder> m_temporaryFiles;
    std::string m_folder;
};

// The opener reads the report whole and hands out its query; the copy runs
// as the report's own query would; files that are not reports give none.
TEST_P(ReportSources, ASavedReportOpensWithItsQuery) {
    const CString path = SaveReport("customers.rep", CustomersQuery(false));
    std::unique_ptr<OpenedReportSource> opened = OpenedReportSource::Open(path);
    ASSERT_NE(opened, nullptr);
    ASSERT_EQ(opened->GetQueryList().size(), 1u);
    ASSERT_NE(opened->GetQueryFrameQuery(), nullptr);
    EXPECT_EQ(opened->GetQueryFrameQuery()->GetColumnCount(), 3);
    EXPECT_EQ(opened->GetPathName(), path);

    std::unique_ptr<AtQuery> copy(GetReportSourceOpener().OpenReportQuery(path));
    ASSERT_NE(copy, nullptr);
    opened.reset();
    ASSERT_TRUE(copy->Execute(FALSE, FALSE)) << ::testing::PrintToString(Codes(*copy));
    EXPECT_TRUE(SameRows(AllRows(*copy),
                         m_oracle.Rows("SELECT customer_id, company_name, city FROM customers ORDER BY company_name")));

    ReportFileStatus status = REPORT_FILE_OK;
    EXPECT_EQ(OpenedReportSource::Open((m_folder + "/none.rep").c_str(), &status), nullptr);
    EXPECT_EQ(status, REPORT_FILE_NOT_FOUND);
    const CString notReport = (m_folder + "/plain.rep").c_str();
    ASSERT_TRUE(snaptest::WriteCompoundFile(notReport, {{"Other", {1, 2, 3}}}));
    EXPECT_EQ(GetReportSourceOpener().OpenReportQuery(notReport), nullptr);

    CTime stamp;
    EXPECT_EQ(m_services->ReadReportHeader(path, stamp), PromptReportFileKind::Report);
    EXPECT_TRUE(m_services->IsCompatibleCatalogStamp(stamp));
    EXPECT_EQ(m_services->ReadReportHeader(notReport, stamp), PromptReportFileKind::Unreadable);
    EXPECT_EQ(m_services->ReadReportHeader((m_folder + "/none.rep").c_str(), stamp), PromptReportFileKind::CannotOpen);
}

// A data-set definition lists the report's columns with their positions; a
// type mask leaves out the others, and the positions stay.
TEST_P(ReportSources, ADataSetDefinitionListsTheReportsColumns) {
    const CString path = SaveReport("customers.rep", CustomersQuery(false));
    std::vector<DataSetColumnEntry> columns;
    ASSERT_TRUE(ListDataSetColumns(path, 0, columns));
    ASSERT_EQ(columns.size(), 3u);
    EXPECT_EQ(columns[0].name, CString("Customer Id"));
    EXPECT_EQ(columns[2].name, CString("City"));
    EXPECT_EQ(columns[2].number, 3);
    ASSERT_TRUE(ListDataSetColumns(path, 1u << 3, columns));
    ASSERT_EQ(columns.size(), 2u);
    EXPECT_EQ(columns[0].name, CString("Company Name"));
    EXPECT_EQ(columns[0].number, 2);
    EXPECT_EQ(columns[1].number, 3);
    EXPECT_FALSE(ListDataSetColumns((m_folder + "/none.rep").c_str(), 0, columns));
    EXPECT_TRUE(columns.empty());

    // The manager's column list of a source report reads the same file.
    PromptManager manager(GetPromptCatalogFolders(), kAllPromptTypes, FALSE);
    std::vector<std::pair<CString, int>> named;
    manager.CollectSourceColumns(path, named);
    ASSERT_EQ(named.size(), 3u);
    EXPECT_EQ(named[1].first, CString("Company Name"));
}

// A report pick list offers the use and display columns of the report's
// query; the report's own prompt takes its answer from the caller's list,
// and a later load runs the kept copy again without opening the report.
TEST_P(ReportSources, AReportPickListLoadsTheColumnsOfTheReportsQuery) {
    const std::string city = FirstCity();
    ASSERT_FALSE(city.empty());
    const CString path = SaveReport("customers.rep", CustomersQuery(true));
    auto pick = PickList(path, "Customer Id", 1, "Company Name", 2);
    ASSERT_TRUE(pick->HasUseValues());
    CStringList answers;
    answers.AddTail(city.c_str());
    answers.AddTail("next");
    POSITION position = answers.GetHeadPosition();
    ASSERT_TRUE(pick->LoadPickValues(&answers, &position)) << ::testing::PrintToString(m_presenter.Boxes().size());
    // The source's prompt took one answer; the next stays for the caller.
    ASSERT_NE(position, nullptr);
    EXPECT_EQ(answers.GetAt(position), CString("next"));
    const auto want = PairsOf(m_oracle.Rows(
        "SELECT customer_id, company_name FROM customers WHERE city = ? ORDER BY company_name", {city}));
    ASSERT_FALSE(want.empty());
    EXPECT_EQ(Pairs(*pick), want);
    ASSERT_NE(pick->GetSourceQuery(), nullptr);

    // The kept copy runs again: a report saved since over the same path
    // (all customers, no prompt) is not opened.
    SaveReport("customers.rep", CustomersQuery(false));
    CStringList again;
    again.AddTail(city.c_str());
    position = again.GetHeadPosition();
    ASSERT_TRUE(pick->LoadPickValues(&again, &position));
    EXPECT_EQ(Pairs(*pick), want);

    // Use and display on one column: the use values alone (of every
    // customer, from the report saved last).
    auto single = PickList(path, "Company Name", 2, "Company Name", 2);
    single->SetDataType(3);
    EXPECT_FALSE(single->HasUseValues());
    ASSERT_TRUE(single->LoadPickValues(nullptr, nullptr));
    EXPECT_EQ(single->GetPickValues().GetSize(),
              static_cast<INT_PTR>(m_oracle.Rows("SELECT company_name FROM customers").size()));
    EXPECT_EQ(single->GetDisplayValues().GetSize(), 0);
}

// What keeps a report pick list from loading: a column the report lacks
// (an error of the query whose run loads it), a source whose prompt nobody
// answers (error 116), a crosstab source, and a report that is not there.
TEST_P(ReportSources, AReportPickListThatCannotLoadSaysWhy) {
    const CString path = SaveReport("customers.rep", CustomersQuery(true));
    const std::string city = FirstCity();
    struct Case {
        const char* what;
        const char* use;
        int nUse;
        const char* display;
        int nDisplay;
        bool bAnswers;
        int code;
    };
    const Case cases[] = {
        {"no use column", "Region", 4, "Company Name", 2, true, QueryErrorCode::PickListUseColumnMissing},
        {"no display column", "Customer Id", 1, "Contact", 7, true, QueryErrorCode::PickListDisplayColumnMissing},
        {"an unanswered prompt", "Customer Id", 1, "Company Name", 2, false, QueryErrorCode::PickListSourceFailed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AtPowerQuery outer;
        ReportReferenceScope scope(&outer);
        CStringList answers;
        answers.AddTail(city.c_str());
        POSITION position = answers.GetHeadPosition();
        auto pick = PickList(path, c.use, c.nUse, c.display, c.nDisplay);
        EXPECT_FALSE(c.bAnswers ? pick->LoadPickValues(&answers, &position) : pick->LoadPickValues(nullptr, nullptr));
        EXPECT_FALSE(pick->AreValuesLoaded());
        EXPECT_TRUE(pick->GetPickValues().IsEmpty());
        EXPECT_EQ(Codes(outer), std::vector<int>{c.code});
    }
    auto gone = PickList((m_folder + "/gone.rep").c_str(), "Customer Id", 1, "Company Name", 2);
    EXPECT_FALSE(gone->LoadPickValues(nullptr, nullptr));
    // A report made for another catalog is no source.
    auto foreign = PickList(SaveReport("foreign.rep", CustomersQuery(false), false, true), "Customer Id", 1,
                            "Company Name", 2);
    m_presenter.Clear();
    EXPECT_FALSE(foreign->LoadPickValues(nullptr, nullptr));
    EXPECT_EQ(m_presenter.Boxes().size(), 1u);
}

// Hostile answers to the source report's prompt, through a pick list and
// through a data set, stay values: the rows are those of plain statements
// that bind them, and the tables stand.
TEST_P(ReportSources, AnswersGivenToASourceReportStayValues) {
    const CString path = SaveReport("customers.rep", CustomersQuery(true));
    std::vector<std::string> answers(std::begin(kHostileAnswers), std::end(kHostileAnswers));
    answers.insert(answers.begin(), FirstCity());
    for (const std::string& answer : answers) {
        SCOPED_TRACE(answer);
        auto pick = PickList(path, "Customer Id", 1, "Company Name", 2);
        CStringList list;
        list.AddTail(answer.c_str());
        POSITION position = list.GetHeadPosition();
        ASSERT_TRUE(pick->LoadPickValues(&list, &position));
        EXPECT_EQ(Pairs(*pick),
                  PairsOf(m_oracle.Rows(
                      "SELECT customer_id, company_name FROM customers WHERE city = ? ORDER BY company_name", {answer})));

        DataSetRun run = OrdersOfDataSet(path, "Customer Id", 1);
        CStringArray values;
        values.Add(answer.c_str());
        DataSet(run).SetValues(values);
        ASSERT_TRUE(run.query->Execute(FALSE, FALSE)) << Why(*run.query);
        const EngineRows want = m_oracle.Rows(
            "SELECT order_id FROM orders WHERE customer_id IN (SELECT customer_id FROM customers WHERE city = ?) "
            "ORDER BY order_id",
            {answer});
        if (answer == answers[0]) {
            EXPECT_FALSE(want.empty());
        }
        EXPECT_TRUE(SameRows(AllRows(*run.query), want)) << run.query->GetStatement()->GetSqlText().Str();
    }
    ExpectTablesStand();
}

// A data set over a report's column filters the outer query by the values
// of that column; the report is opened once and then answered from the
// kept sub-query. A missing column, or a report that is not there, is an
// error of the outer query; a data set on its own report leads back to
// itself.
TEST_P(ReportSources, ADataSetMakesTheReportsQueryASubquery) {
    const CString path = SaveReport("customers.rep", CustomersQuery(false));
    {
        DataSetRun run = OrdersOfDataSet(path, "Customer Id", 1);
        ASSERT_TRUE(run.query->Execute(FALSE, FALSE)) << Why(*run.query);
        EXPECT_TRUE(SameRows(AllRows(*run.query),
                             m_oracle.Rows("SELECT order_id FROM orders WHERE customer_id IN "
                                           "(SELECT customer_id FROM customers) ORDER BY order_id")));
        EXPECT_TRUE(GetReportNameChain().IsEmpty());
    }
    {
        DataSetRun run = OrdersOfDataSet(path, "Customer Number", 1);
        EXPECT_FALSE(run.query->Execute(FALSE, FALSE));
        const std::vector<int> codes = Codes(*run.query);
        EXPECT_NE(std::find(codes.begin(), codes.end(), QueryErrorCode::NestedReportItemMissing), codes.end())
            << ::testing::PrintToString(codes);
    }
    {
        DataSetRun run = OrdersOfDataSet((m_folder + "/gone.rep").c_str(), "Customer Id", 1);
        run.query->Execute(FALSE, FALSE);
        const std::vector<int> codes = Codes(*run.query);
        EXPECT_NE(std::find(codes.begin(), codes.end(), QueryErrorCode::NestedReportNotOpened), codes.end())
            << ::testing::PrintToString(codes);
    }
    {
        // The report's own query holds a data set on the report itself.
        const CString loop = (m_folder + "/loop.rep").c_str();
        DataSetRun inner = OrdersOfDataSet(loop, "Order Id", 1);
        SaveReport("loop.rep", inner.query.release());
        // Under another spelling of its path it is still the same report.
        for (const CString& spelling : {loop, CString((m_folder + "/./loop.rep").c_str())}) {
            DataSetRun run = OrdersOfDataSet(spelling, "Order Id", 1);
            EXPECT_FALSE(run.query->Execute(FALSE, FALSE));
            const std::vector<int> codes = Codes(*run.query);
            EXPECT_NE(std::find(codes.begin(), codes.end(), QueryErrorCode::CircularReportReference), codes.end())
                << ::testing::PrintToString(codes);
            EXPECT_TRUE(GetReportNameChain().IsEmpty());
        }
    }
    {
        DataSetRun run =
            OrdersOfDataSet(SaveReport("foreign.rep", CustomersQuery(false), false, true), "Customer Id", 1);
        EXPECT_FALSE(run.query->Execute(FALSE, FALSE));
    }
}

// Answers applied from a list: a data set takes the remaining answers as
// its values, its report's prompt takes its own from the list, and the
// next prompt of the query the one after it.
TEST_P(ReportSources, AListOfAnswersReachesADataSetsReport) {
    const std::string city = FirstCity();
    const CString path = SaveReport("customers.rep", CustomersQuery(true));
    DataSetRun run = OrdersOfDataSet(path, "Customer Id", 1);
    AtPromptHolder after(new AtTypeInPrompt);
    after->SetName("After");
    after->SetDataType(3);
    AtPromptHolder::List prompts;
    prompts.AddTail(run.prompt);
    prompts.AddTail(after);
    CStringList answers;
    answers.AddTail(city.c_str());
    answers.AddTail("later");
    POSITION position = answers.GetHeadPosition();
    AtQueryPromptOwner owner(*run.query);
    PromptManager manager(&owner, kAllPromptTypes, FALSE, FALSE);
    manager.ApplyAnswerList(prompts, answers, position);
    ASSERT_EQ(DataSet(run).GetValues().GetSize(), 2);
    EXPECT_EQ(DataSet(run).GetValues()[0], CString(city.c_str()));
    EXPECT_EQ(after->GetValueText(), CString("later"));
    ASSERT_TRUE(run.query->Execute(FALSE, FALSE)) << Why(*run.query);
    EXPECT_TRUE(SameRows(AllRows(*run.query),
                         m_oracle.Rows("SELECT order_id FROM orders WHERE customer_id IN (SELECT customer_id FROM "
                                       "customers WHERE city = ?) ORDER BY order_id",
                                       {city})));
}

// Automation's batch: answers copied into the batch report and back; a
// data set whose report runs inside the batch takes its prompts' answers
// from the batch report and leaves them there.
TEST_P(ReportSources, BatchedAnswersGoToAndComeFromTheBatchReport) {
    const std::string city = FirstCity();
    const CString path = SaveReport("customers.rep", CustomersQuery(true));
    std::unique_ptr<OpenedReportSource> batch = OpenedReportSource::Open(path);
    ASSERT_NE(batch, nullptr);
    BatchedPromptValues given;
    given["City"].valueText = city.c_str();
    given["City"].dataType = 3;
    PromptManager::CopyBatchedValuesToReport(given);  // no batch yet: nothing
    EXPECT_TRUE(batch->GetBatchedPromptValues()->empty());
    m_services->SetBatchReport(batch.get());
    PromptManager::CopyBatchedValuesToReport(given);
    ASSERT_EQ(batch->GetBatchedPromptValues()->count("City"), 1u);
    BatchedPromptValues back;
    PromptManager::CopyBatchedValuesFromReport(back);
    ASSERT_EQ(back.count("City"), 1u);
    EXPECT_EQ(back["City"].valueText, CString(city.c_str()));

    batch->SetUsesBatchedValues(TRUE);
    DataSetRun run = OrdersOfDataSet(path, "Customer Id", 1);
    ASSERT_TRUE(run.query->Execute(FALSE, FALSE)) << Why(*run.query);
    EXPECT_TRUE(SameRows(AllRows(*run.query),
                         m_oracle.Rows("SELECT order_id FROM orders WHERE customer_id IN (SELECT customer_id FROM "
                                       "customers WHERE city = ?) ORDER BY order_id",
                                       {city})));
    EXPECT_EQ((*batch->GetBatchedPromptValues())["City"].valueText, CString(city.c_str()));
}

// A report saved without its data, used as a table, is opened through the
// report opener: its query runs and the table reads its rows.
TEST_P(ReportSources, AReportSavedWithoutDataIsReadAsATable) {
    const CString path = SaveReport("customers.rep", CustomersQuery(false), true);
    AtLocalSnapShotTable table(path, nullptr, "");
    table.KeepFile();
    ASSERT_TRUE(table.IsLayoutOnlySource());
    ASSERT_TRUE(table.RefreshFromSource());
    CString text;
    table.GetSqlTableText(text);
    EXPECT_TRUE(SameRows(m_oracle.Rows(std::string("SELECT * FROM ") + text.Str()),
                         m_oracle.Rows("SELECT customer_id, company_name, city FROM customers ORDER BY company_name")));
}

// Reports open at once are told apart: each report's query runs for its own
// document whichever report is active. A data set names its report
// relative to the report whose query holds it, and when automation made
// that report, the data set's report takes its prompts' answers from that
// report's pending answers, not the active one's. A pick list over one
// report loads while the other is active and leaves the active report's
// answers alone.
TEST_P(ReportSources, ReportsOpenAtOnceAreToldApart) {
    const EngineRows cities = m_oracle.Rows("SELECT DISTINCT city FROM customers WHERE city IS NOT NULL ORDER BY city");
    ASSERT_GE(cities.size(), 2u);
    const std::string cityA = cities[0][0], cityB = cities[1][0];
    std::filesystem::create_directories(m_folder + "/a");
    std::filesystem::create_directories(m_folder + "/b");
    // Under a/ the data set's report asks for a city; under b/ it has no
    // prompt and lists every customer.
    SaveReport("a/customers.rep", CustomersQuery(true));
    SaveReport("b/customers.rep", CustomersQuery(false));
    auto openMain = [&](const char* lpszName, const std::string& answers) {
        DataSetRun run = OrdersOfDataSet("customers.rep", "Customer Id", 1);
        std::unique_ptr<OpenedReportSource> opened = OpenedReportSource::Open(SaveReport(lpszName, run.query.release()));
        if (opened == nullptr) return opened;
        CZelDoc& doc = opened->GetDocument();
        doc.m_bOpenedByAutomation = TRUE;
        doc.m_bPromptAnswersPending = TRUE;
        doc.m_strPromptAnswers = answers.c_str();
        return opened;
    };
    std::unique_ptr<OpenedReportSource> reportA = openMain("a/main.rep", cityA);
    std::unique_ptr<OpenedReportSource> reportB = openMain("b/main.rep", cityB);
    ASSERT_NE(reportA, nullptr);
    ASSERT_NE(reportB, nullptr);
    CZelDoc& docA = reportA->GetDocument();
    CZelDoc& docB = reportB->GetDocument();
    struct ActiveDocument : ZelDocumentServices {
        explicit ActiveDocument(CZelDoc& d) : doc(d) {}
        ZelLinkDocument* GetActiveReport() override { return &doc; }
        CZelDoc& doc;
    } documents(docB);
    ZelDocumentServicesScope scope(&documents);

    AtQuery* pQueryA = reportA->GetQueryFrameQuery();
    AtQuery* pQueryB = reportB->GetQueryFrameQuery();
    ASSERT_NE(pQueryA, nullptr);
    ASSERT_NE(pQueryB, nullptr);
    EXPECT_EQ(pQueryA->GetReportDocument(), &docA);
    EXPECT_EQ(pQueryB->GetReportDocument(), &docB);
    EXPECT_EQ(m_services->GetReportOf(&docA)->GetPathName(), docA.GetPathName());
    EXPECT_NE(m_services->GetReportOf(&docA), m_services->GetReportOf(&docB));

    const char* const kOrdersOfCity =
        "SELECT order_id FROM orders WHERE customer_id IN (SELECT customer_id FROM customers WHERE city = ?) "
        "ORDER BY order_id";
    // A's data set is a/customers.rep (a city prompt) answered from A's
    // pending answers; B's is b/customers.rep (every customer).
    ASSERT_TRUE(pQueryA->Execute(FALSE, FALSE)) << Why(*pQueryA);
    EXPECT_TRUE(SameRows(AllRows(*pQueryA), m_oracle.Rows(kOrdersOfCity, {cityA})));
    EXPECT_FALSE(docA.m_bPromptAnswersPending);
    // The active report's answers are still waiting for its own queries.
    EXPECT_TRUE(docB.m_bPromptAnswersPending);
    EXPECT_EQ(docB.m_strPromptAnswers, CString(cityB.c_str()));

    // A pick list over report A's source loads while B is active.
    auto pick = PickList((m_folder + "/a/customers.rep").c_str(), "Customer Id", 1, "Company Name", 2);
    CStringList answers;
    answers.AddTail(cityB.c_str());
    POSITION position = answers.GetHeadPosition();
    ASSERT_TRUE(pick->LoadPickValues(&answers, &position));
    EXPECT_EQ(Pairs(*pick), PairsOf(m_oracle.Rows("SELECT customer_id, company_name FROM customers WHERE city = ? "
                                                  "ORDER BY company_name",
                                                  {cityB})));
    EXPECT_TRUE(docB.m_bPromptAnswersPending);

    ASSERT_TRUE(pQueryB->Execute(FALSE, FALSE)) << Why(*pQueryB);
    EXPECT_TRUE(SameRows(AllRows(*pQueryB),
                         m_oracle.Rows("SELECT order_id FROM orders WHERE customer_id IN "
                                       "(SELECT customer_id FROM customers) ORDER BY order_id")));

    // A report that lets its layout go takes its queries' binding with it.
    AtRepObj* pTaken = docA.TakeReport();
    EXPECT_EQ(pQueryA->GetReportDocument(), nullptr);
    docA.SetReport(pTaken);
    EXPECT_EQ(pQueryA->GetReportDocument(), &docA);
}

// A report's run statistics outlive the document: written at close under
// its path, read at the next open into its query; a template keeps none.
TEST_P(ReportSources, AReportsRunStatisticsGoWithItsPath) {
    zeltest::TempFolder config("zel-repsrc-config");
    const char* lpszOld = std::getenv("XDG_CONFIG_HOME");
    const std::string old = lpszOld != nullptr ? lpszOld : "";
    setenv("XDG_CONFIG_HOME", config.Path().c_str(), 1);
    const CString path = SaveReport("customers.rep", CustomersQuery(false));
    {
        std::unique_ptr<OpenedReportSource> opened = OpenedReportSource::Open(path);
        ASSERT_NE(opened, nullptr);
        AtQuery* pQuery = opened->GetQueryFrameQuery();
        pQuery->GetExecutionStatistics().Set(5, 510, 52100);
        pQuery->GetRowStatistics().Set(2, 3000.5, 4500000.25);
        EXPECT_TRUE(WriteDocumentRunStatistics(opened->GetDocument()));
    }
    std::unique_ptr<OpenedReportSource> opened = OpenedReportSource::Open(path);
    ASSERT_NE(opened, nullptr);
    AtQuery* pQuery = opened->GetQueryFrameQuery();
    EXPECT_FALSE(pQuery->GetExecutionStatistics().HasSamples());
    ReadDocumentRunStatistics(opened->GetDocument());
    EXPECT_EQ(pQuery->GetExecutionStatistics().GetCount(), 5u);
    EXPECT_DOUBLE_EQ(pQuery->GetRowStatistics().GetTotal(), 3000.5);

    opened->GetDocument().GetHeader().wTemplate = 1;
    pQuery->GetExecutionStatistics().Clear();
    ReadDocumentRunStatistics(opened->GetDocument());
    EXPECT_FALSE(pQuery->GetExecutionStatistics().HasSamples());
    if (old.empty()) {
        unsetenv("XDG_CONFIG_HOME");
    } else {
        setenv("XDG_CONFIG_HOME", old.c_str(), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, ReportSources, ::testing::Values("SQLite", "PostgreSQL"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
