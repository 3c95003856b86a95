// Queries over the sample catalog run end to end on SQLite and PostgreSQL:
// prepared, opened and fetched into their row buffers, their columns read
// row by row; the governor's row limit, row warning and time limit (a
// cancelled query leaves the connection serving), group-break levels
// over the fetched rows, and a run again after the rows were cleared. The
// expected rows come from a plain query written here over the same data.
#include "EngineQueryFixture.h"

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "../../../sqlgen/tests/EngineTestSupport.h"
#include "ArchiveMode.h"
#include "AtExprPromptToken.h"
#include "BrnSampleData.h"
#include "BrnTypes.h"
#include "AtTypeInPrompt.h"
#include "Cloning.h"
#include "PromptLayer.h"
#include "QueryPlainValueFormat.h"
#include "PrefStore.h"
#include "ZelPreferences.h"
#include "ZelSupport.h"
#include "ZelTextIds.h"
#include "catalog/admin/AtCatalogAdmin.h"
#include "catalog/admin/AtGovernor.h"
#include "catalog/admin/AtUserProfile.h"
#include "catalog/joins/AtMap.h"
#include "catalog/joins/AtPath.h"
#include "catalog/metareader/ConnectInfo.h"
#include "data/errors/QueryExeError.h"
#include "query/resource/QueryResource.h"
#include "data/sql/SqlEnvironment.h"
#include "data/sql/SqlLog.h"
#include "platform/config/ZelRegistry.h"
#include "platform/security/ZelAudit.h"
#include "ZelProduct.h"

#include <fstream>
#include <sstream>

using namespace sqlq;

namespace {

class QueryExecution : public EngineQueryTest {
protected:
    // Customers with a credit limit above 30000, by name descending.
    void BuildCreditList(AtPowerQuery& query) {
        query.SetOptionB(1);  // rows are retrieved
        AtQCol* pName = AddColumn(query, "Customers", "Company Name");
        AtQCol* pLimit = AddColumn(query, "Customers", "Credit Limit");
        query.SetColumnSort(pName, 1, 2);
        query.SetDetailFilter(
            MakeExpr(AtExpr::KindFilter, {ColumnToken(pLimit), Tok(TokId::GreaterThan), Num("30000")}), TRUE);
    }
    static constexpr const char* kCreditListSql =
        "SELECT company_name, credit_limit FROM customers WHERE credit_limit > 30000 ORDER BY company_name DESC";
    // Every order line with its product, in a fixed order.
    void BuildOrderLines(AtPowerQuery& query) {
        query.SetOptionB(1);
        AtQCol* pLine = AddColumn(query, "Product Lines", "Line Name");
        AtQCol* pProduct = AddColumn(query, "Products", "Product Name");
        AtQCol* pQuantity = AddColumn(query, "Order Lines", "Quantity");
        query.SetColumnSort(pLine, 1, 1);
        query.SetColumnSort(pProduct, 2, 1);
        query.SetColumnSort(pQuantity, 3, 1);
    }
    static constexpr const char* kOrderLinesSql =
        "SELECT l.line_name, p.product_name, o.quantity FROM product_lines l, products p, order_lines o "
        "WHERE l.line_id = p.line_id AND o.product_id = p.product_id "
        "ORDER BY l.line_name, p.product_name, o.quantity";

};

TEST_P(QueryExecution, AListQueryRunsAndItsColumnsHoldThePlainQuerysRows) {
    AtPowerQuery query;
    BuildCreditList(query);
    ASSERT_TRUE(query.Execute(FALSE, TRUE)) << ::testing::PrintToString(Codes(query));
    EXPECT_TRUE(query.IsExecuted());
    EXPECT_TRUE(query.HasEnded());
    const EngineRows want = m_oracle.Rows(kCreditListSql);
    ASSERT_FALSE(want.empty());
    EXPECT_TRUE(SameRows(FetchedRows(query), want));
    EXPECT_TRUE(Codes(query).empty());
    // The rows stay readable, and a second run needs no new statement.
    EXPECT_FALSE(query.IsRunNeeded());
    // The rows fetched are one sample of the row statistics.
    ASSERT_TRUE(query.GetRowStatistics().HasSamples());
    EXPECT_EQ(query.GetRowStatistics().GetMean(), static_cast<double>(want.size()));
}

TEST_P(QueryExecution, ANewQueryRetrievesRowsUnlessThePreferenceTurnsRetrievalOff) {
    // Nothing set: a new query (as a report frame makes one) fetches its
    // rows when it runs.
    {
        AtPowerQuery query(FALSE);
        AtQCol* pName = AddColumn(query, "Customers", "Company Name");
        query.SetColumnSort(pName, 1, 1);
        EXPECT_EQ(query.GetOptionB(), 1);
        ASSERT_TRUE(query.Execute(FALSE, TRUE)) << ::testing::PrintToString(Codes(query));
        const EngineRows want = m_oracle.Rows("SELECT company_name FROM customers ORDER BY company_name");
        ASSERT_FALSE(want.empty());
        EXPECT_TRUE(SameRows(AllRows(query), want));
    }
    // The preference is a flag read by the profile's integer rule: 0 turns
    // retrieval off, any other number on; a text that is no number reads as 0.
    const struct {
        const char* lpszStored;
        WORD wOption;
    } cases[] = {{"0", 0}, {"1", 1}, {"5", 1}, {"-1", 1}, {"", 0}, {"yes", 0}};
    for (const auto& test : cases) {
        SCOPED_TRACE(test.lpszStored);
        ASSERT_TRUE(PrefWriteNumbered(IDS_SECTION_OPTIONS, IDS_KEY_NEW_QUERY_OPTION_WORD_B, test.lpszStored));
        PrefReload();  // a new query takes what the store loaded
        AtPowerQuery query(FALSE);
        EXPECT_EQ(query.GetOptionB(), test.wOption);
    }
    PrefWriteNumbered(IDS_SECTION_OPTIONS, IDS_KEY_NEW_QUERY_OPTION_WORD_B, nullptr);
    PrefReload();
}

// A list query made with the plain constructor (as the report wizard, the
// query dialogs and a test build one) and never told anything about
// retrieval fetches the rows of the plain statement. The retrieval word a
// stored query carries still wins over the new default: one stored with
// retrieval off runs without rows, one stored with it on fetches them.
TEST_P(QueryExecution, APlainListQueryOfCatalogItemsFetchesItsRowsAndAStoredRetrievalWordHolds) {
    static constexpr const char* kProductsSql =
        "SELECT l.line_name, p.product_name FROM product_lines l, products p "
        "WHERE l.line_id = p.line_id ORDER BY l.line_name, p.product_name";
    const EngineRows want = m_oracle.Rows(kProductsSql);
    ASSERT_FALSE(want.empty());
    auto build = [&](AtPowerQuery& query) {
        AtQCol* pLine = AddColumn(query, "Product Lines", "Line Name");
        AtQCol* pProduct = AddColumn(query, "Products", "Product Name");
        query.SetColumnSort(pLine, 1, 1);
        query.SetColumnSort(pProduct, 2, 1);
    };
    {
        AtPowerQuery query;
        build(query);
        EXPECT_EQ(query.GetOptionB(), 1);
        ASSERT_TRUE(query.Execute(FALSE, TRUE)) << ::testing::PrintToString(Codes(query));
        EXPECT_EQ(AllRows(query), want) << Sql(query);
    }
    for (const WORD wStored : {WORD(0), WORD(1)}) {
        SCOPED_TRACE(wStored);
        AtPowerQuery source;
        build(source);
        source.SetOptionB(wStored);
        std::unique_ptr<AtPowerQuery> pRead(
            dynamic_cast<AtPowerQuery*>(Clone(&source, ZEL_ARCHIVE_DEEP_COPY, 0)));
        ASSERT_NE(pRead, nullptr);
        EXPECT_EQ(pRead->GetOptionB(), wStored);
        ASSERT_TRUE(pRead->Execute(FALSE, TRUE)) << ::testing::PrintToString(Codes(*pRead));
        EXPECT_EQ(AllRows(*pRead), wStored != 0 ? want : EngineRows{});
    }
}

TEST_P(QueryExecution, RowsAreFetchedOnDemandOneBatchAtATime) {
    AtPowerQuery query;
    BuildOrderLines(query);
    query.SetIncrementalRetrieval(1);
    ASSERT_TRUE(query.Execute(TRUE, TRUE));
    const EngineRows want = m_oracle.Rows(kOrderLinesSql);
    ASSERT_GT(want.size(), 1u);
    // The first batch is held; the rest comes when asked for.
    EXPECT_GE(query.GetFetchedRowCount(), 1u);
    DWORD dwLast = 0;
    EXPECT_TRUE(query.FetchAllRows(dwLast));
    EXPECT_EQ(dwLast + 1, want.size());
    EXPECT_TRUE(SameRows(FetchedRows(query), want));
}

TEST_P(QueryExecution, AuditingSwitchedOnDuringARunAuditsItsFollowingFetches) {
    // The governor's settings are read once a run, but the audit switch is
    // read for every fetch: a run that began with auditing off has its
    // later fetches audited once an administrator switches it on.
    const std::string key = ZelGetProductFullRegistryKey() + "\\Audit";
    const auto fetchEvents = [] {
        std::ifstream in(ZelAuditLogPath());
        std::size_t n = 0;
        for (std::string line; std::getline(in, line);) n += line.find("\tFetched Query\t") != std::string::npos;
        return n;
    };
    std::filesystem::remove(ZelAuditLogPath());
    ASSERT_TRUE(ZelRegWriteString(HKEY_LOCAL_MACHINE, key, "Auditing", "false"));
    // Batches of five rows, so that the rest of the rows takes more fetches.
    ASSERT_TRUE(PrefWriteNumbered(IDS_SECTION_QUERY, IDS_KEY_ROWS_PER_FETCH, "5"));
    PrefReload();
    AtPowerQuery query;
    BuildOrderLines(query);
    query.SetIncrementalRetrieval(1);
    ASSERT_TRUE(query.Execute(TRUE, TRUE));
    ASSERT_FALSE(query.HasEnded());
    ASSERT_TRUE(ZelRegWriteString(HKEY_LOCAL_MACHINE, key, "Auditing", "true"));
    DWORD dwLast = 0;
    ASSERT_TRUE(query.FetchAllRows(dwLast));
    const std::size_t nAudited = fetchEvents();
    EXPECT_GT(nAudited, 0u);
    ASSERT_TRUE(ZelRegWriteString(HKEY_LOCAL_MACHINE, key, "Auditing", "false"));
    query.Invalidate(FALSE);
    ASSERT_TRUE(query.Execute(TRUE, TRUE));
    ASSERT_TRUE(query.FetchAllRows(dwLast));
    EXPECT_EQ(fetchEvents(), nAudited);
    ZelRegWriteString(HKEY_LOCAL_MACHINE, key, "Auditing", "false");
    PrefWriteNumbered(IDS_SECTION_QUERY, IDS_KEY_ROWS_PER_FETCH, nullptr);
    PrefReload();
}

TEST_P(QueryExecution, ARowLimitOfTenFetchesTenRowsAndSaysSo) {
    // The query's own limit and the user class's cap end the fetch alike:
    // with nobody to ask, the end is said in the error list (501).
    struct LimitCase {
        const char* lpszName;
        bool bUserClass;  // else the query's own
    };
    const LimitCase cases[] = {{"the query's limit", false}, {"the user class's cap", true}};
    EngineRows want = m_oracle.Rows(kOrderLinesSql);
    ASSERT_GT(want.size(), 10u);
    want.resize(10);
    for (const LimitCase& c : cases) {
        AtPowerQuery query;
        BuildOrderLines(query);
        if (c.bUserClass) {
            Governor().SetMaxRowsRetrieved(10);
        } else {
            query.SetRetrieveRowLimitOn(TRUE);
            query.SetRetrieveRowLimit(10);
        }
        ASSERT_TRUE(query.Execute(FALSE, TRUE)) << c.lpszName;
        EXPECT_EQ(query.GetFetchedRowCount(), 10u) << c.lpszName;
        EXPECT_TRUE(query.HasEnded()) << c.lpszName;
        EXPECT_EQ(Codes(query), (std::vector<int>{QueryErrorCode::RowsToRetrieveReached})) << c.lpszName;
        EXPECT_TRUE(SameRows(FetchedRows(query), want)) << c.lpszName;
        // Asking for more rows gets none beyond the limit.
        DWORD dwLast = 0;
        query.FetchAllRows(dwLast);
        EXPECT_EQ(query.GetFetchedRowCount(), 10u) << c.lpszName;
        Governor().SetMaxRowsRetrieved(0);
    }
}

TEST_P(QueryExecution, ATimeLimitCancelsALongQueryAndTheConnectionServesTheNext) {
    // Eight thousand further orders (about twenty thousand lines) and no
    // joins: the tables form a cross product of about 10^11 rows, which a
    // sum reads for far longer than the user class's limit of one minute
    // (the sum keeps no rows, so the engines hold no sort or spill files).
    std::string why;
    ASSERT_TRUE(m_db.RunScript("BEGIN;\n" + BrnSampleGrowthSql(8000) + "COMMIT;\n", why)) << why;
    AtMap* pMap = m_catalog.GetMap();
    while (!pMap->GetJoins().IsEmpty()) pMap->RemoveJoin(static_cast<AtPath*>(pMap->GetJoins().GetHead()), TRUE);
    Governor().SetCrossProductPermission(AT_PERMISSION_ALLOWED);
    Governor().SetMaxQueryExecutionTime(1);  // minutes
    auto* pTotal = new AtExpr(AtExpr::KindCalculation);
    pTotal->AddToken(Tok(TokId::Sum));
    pTotal->AddToken(Tok(TokId::LeftParen));
    const std::pair<const char*, const char*> items[] = {{"Order Lines", "Quantity"}, {"Orders", "Order Id"},
                                                         {"Customers", "Customer Id"}, {"Products", "Product Id"},
                                                         {"Sales Staff", "Staff Id"},  {"Product Lines", "Line Id"}};
    for (const auto& [lpszFolder, lpszItem] : items) {
        if (pTotal->GetTokens().size() > 2) pTotal->AddToken(Tok(TokId::Plus));
        AtExpr* pItem = Item(lpszFolder, lpszItem);
        ASSERT_NE(pItem, nullptr) << lpszItem;
        pTotal->AddToken(ItemToken(pItem));
    }
    pTotal->AddToken(Tok(TokId::RightParen));
    pTotal->SetName("Total");
    ASSERT_TRUE(pTotal->Parse());
    AtPowerQuery slow;
    slow.SetOptionB(1);
    auto* pColumn = new AtQCol(pTotal);
    slow.AddColumn(pColumn, -1, FALSE, FALSE);
    pColumn->AddPlacement(0, nullptr);

    // A run whose preparation used up the limit opens nothing.
    EXPECT_FALSE(slow.BindAndOpen(60));
    EXPECT_FALSE(slow.Execute(FALSE, TRUE));
    EXPECT_EQ(slow.GetFetchedRowCount(), 0u);
    ASSERT_NE(slow.GetStatement(), nullptr);
    EXPECT_TRUE(slow.GetStatement()->WasCancelled());
    // The user is told why: the time limit, as a warning.
    const auto boxes = m_presenter.Boxes();
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back().style & MB_ICONMASK, MB_ICONWARNING);
    // Without a user the reason is in the query's errors as well.
    const std::vector<int> codes = Codes(slow);
    EXPECT_NE(std::find(codes.begin(), codes.end(), 500), codes.end()) << ::testing::PrintToString(codes);

    // The same connection runs the next query, under the same limit.
    AtPowerQuery next;
    BuildCreditList(next);
    ASSERT_TRUE(next.Execute(FALSE, TRUE)) << ::testing::PrintToString(Codes(next));
    EXPECT_TRUE(SameRows(FetchedRows(next), m_oracle.Rows(kCreditListSql)));
}

TEST_P(QueryExecution, AWarningOfTheGenerationStopsTheRunOnlyWhenNotAccepted) {
    // Three tables where the user class warns above two.
    Governor().SetTablesPerReportWarnAfter(2);
    {
        AtPowerQuery query;
        BuildOrderLines(query);
        query.SetGoOnAtWarnings(TRUE);
        ASSERT_TRUE(query.Execute(FALSE, TRUE));
        EXPECT_EQ(query.GetFetchedRowCount(), m_oracle.Rows(kOrderLinesSql).size());
    }
    {
        AtPowerQuery query;
        BuildOrderLines(query);
        query.SetGoOnAtWarnings(FALSE);
        EXPECT_FALSE(query.Execute(FALSE, TRUE));
        EXPECT_EQ(query.GetFetchedRowCount(), 0u);
        EXPECT_EQ(Codes(query), (std::vector<int>{QueryErrorCode::TooManyTablesWarning}));
    }
    // An error stops it: nothing is prepared.
    Governor().SetTablesPerReportWarnAfter(0);
    Governor().SetMaxTablesPerReport(2);
    AtPowerQuery query;
    BuildOrderLines(query);
    EXPECT_FALSE(query.Execute(FALSE, TRUE));
    EXPECT_FALSE(query.IsSqlPrepared());
    EXPECT_EQ(query.GetFetchedRowCount(), 0u);
}

TEST_P(QueryExecution, RowWarningsAskOnceAndAStopKeepsTheRowsSoFar) {
    // The user class warns after 5 rows; the run is not interactive, so a
    // warning lets it go on unless the query says otherwise.
    // The warning falls inside the first batch: the rows on both sides of
    // it are stored in order.
    Governor().SetRowsRetrievedWarnAfter(5);
    EngineRows want = m_oracle.Rows(kOrderLinesSql);
    ASSERT_GT(want.size(), 5u);
    {
        AtPowerQuery query;
        BuildOrderLines(query);
        query.SetGoOnAtWarnings(TRUE);
        ASSERT_TRUE(query.Execute(FALSE, TRUE));
        EXPECT_EQ(query.GetRowWarningAnswer(), 1);
        EXPECT_EQ(query.GetFetchedRowCount(), want.size());
        EXPECT_TRUE(SameRows(FetchedRows(query), want));
    }
    {
        AtPowerQuery query;
        BuildOrderLines(query);
        query.SetGoOnAtWarnings(FALSE);
        query.Execute(FALSE, TRUE);
        EXPECT_EQ(query.GetRowWarningAnswer(), 2);
        EXPECT_EQ(query.GetFetchedRowCount(), 5u);
        EXPECT_TRUE(query.HasEnded());
        want.resize(5);
        EXPECT_TRUE(SameRows(FetchedRows(query), want));
    }
}

TEST_P(QueryExecution, GroupBreakLevelsFollowTheGroupedValues) {
    AtPowerQuery query;
    BuildOrderLines(query);
    CObList& columns = query.GetOwnColumns();
    auto* pLine = static_cast<AtQCol*>(columns.GetAt(columns.FindIndex(0)));
    auto* pProduct = static_cast<AtQCol*>(columns.GetAt(columns.FindIndex(1)));
    Group(query, pLine);
    Group(query, pProduct);
    ASSERT_TRUE(query.Execute(FALSE, TRUE));
    const EngineRows want = m_oracle.Rows(kOrderLinesSql);
    ASSERT_EQ(query.GetFetchedRowCount(), want.size());
    for (DWORD r = 0; r < want.size(); ++r) {
        BYTE expected = 0;
        if (r == 0 || want[r][0] != want[r - 1][0])
            expected = 1;
        else if (want[r][1] != want[r - 1][1])
            expected = 2;
        EXPECT_EQ(query.GetGroupBreakLevel(r), expected) << "row " << r;
        // The level is kept: asking again answers the same.
        EXPECT_EQ(query.GetGroupBreakLevel(r), expected) << "row " << r;
    }
    // The end of the first product line's group, and the start of the next.
    DWORD dwEnd = 0;
    BOOL bCancelled = FALSE;
    ASSERT_TRUE(query.FindGroupEnd(pLine, 0, dwEnd, bCancelled));
    DWORD dwFirstOther = 0;
    while (dwFirstOther < want.size() && want[dwFirstOther][0] == want[0][0]) ++dwFirstOther;
    EXPECT_EQ(dwEnd + 1, dwFirstOther);
    if (dwFirstOther < want.size()) {
        DWORD dwNext = 0;
        ASSERT_TRUE(query.FindNextGroupBreak(pLine, 0, dwNext, bCancelled));
        EXPECT_EQ(dwNext, dwFirstOther);
    }
}

TEST_P(QueryExecution, AQueryRunsAgainAfterItsResultWasCleared) {
    AtPowerQuery query;
    BuildCreditList(query);
    ASSERT_TRUE(query.Execute(FALSE, TRUE));
    const EngineRows first = FetchedRows(query);
    query.Invalidate(FALSE);
    EXPECT_TRUE(query.IsRunNeeded());
    ASSERT_TRUE(query.Execute(FALSE, TRUE));
    EXPECT_TRUE(SameRows(FetchedRows(query), first));
    // Rows before the first held one come back through a restart.
    ASSERT_TRUE(query.Restart());
    DWORD dwLast = 0;
    query.FetchAllRows(dwLast);
    EXPECT_TRUE(SameRows(FetchedRows(query), first));
}

TEST_P(QueryExecution, EachPreparationAppendsItsStatementToTheSqlLog) {
    std::filesystem::create_directories(m_cache);
    const std::string log = m_cache + "/sql.log";
    ASSERT_TRUE(PrefWriteNumbered(IDS_SECTION_SQL_LOG, IDS_PREF_SQL_LOG_FILE, log.c_str()));
    SqlLogStart();
    ASSERT_TRUE(IsSqlLogUsable());
    AtPowerQuery query;
    BuildCreditList(query);
    ASSERT_TRUE(query.Execute(FALSE, TRUE));
    query.Invalidate(FALSE);
    ASSERT_TRUE(query.Execute(FALSE, TRUE));
    PrefWriteNumbered(IDS_SECTION_SQL_LOG, IDS_PREF_SQL_LOG_FILE, "");
    SqlLogStart();
    std::ifstream in(log, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const std::string contents = text.str();
    // The start line, then a time header and the statement per preparation.
    auto count = [&](const std::string& what) {
        size_t n = 0;
        for (size_t at = contents.find(what); at != std::string::npos; at = contents.find(what, at + 1)) ++n;
        return n;
    };
    EXPECT_EQ(count("------ "), 3u) << contents;
    EXPECT_EQ(count("\r\n------ "), 2u) << contents;
    CString statement;
    ASSERT_TRUE(query.BuildSqlText(statement));
    ASSERT_FALSE(statement.IsEmpty());
    EXPECT_EQ(count(std::string(statement)), 2u) << contents;
}

TEST_P(QueryExecution, ABatchFillsAtMostSixtyFourKilobytesOfSlots) {
    AtPowerQuery query;
    CTableBuffer* pRows = query.GetRunResource()->GetTableBuffer();
    ASSERT_NE(pRows, nullptr);
    pRows->SetRowGeometry(1000, 999, 999);
    EXPECT_EQ(query.GetFetchBatchSize(0xFFFFFFFFu), 65u);
    EXPECT_EQ(query.GetFetchBatchSize(10), 10u);
    EXPECT_EQ(query.GetFetchBatchSizeFrom(10, 10), 0u);
    EXPECT_EQ(query.GetFetchBatchSizeFrom(10, 7), 3u);
    pRows->SetRowGeometry(20, 19, 19);
    EXPECT_EQ(query.GetFetchBatchSize(0xFFFFFFFFu), 100u);  // the preference's default
}

TEST_P(QueryExecution, PromptAnswersAreBoundToTheStatementsMarkers) {
    AtPromptHolder holder(new AtTypeInPrompt);
    holder->SetName("Customer");
    holder->SetDataType(3);
    const EngineRows names = m_oracle.Rows("SELECT company_name FROM customers ORDER BY customer_id");
    ASSERT_GT(names.size(), 2u);
    AtPowerQuery query;
    query.SetOptionB(1);
    AtQCol* pName = AddColumn(query, "Customers", "Company Name");
    AddColumn(query, "Customers", "City");
    query.SetDetailFilter(MakeExpr(AtExpr::KindFilter, {ColumnToken(pName), Tok(TokId::Equal), new AtExprPromptToken(holder)}),
                          TRUE);
    holder->SetValueText(names[1][0].c_str());
    ASSERT_TRUE(query.Execute(FALSE, TRUE)) << ::testing::PrintToString(Codes(query));
    ASSERT_EQ(query.GetStatementMarkers().size(), 1u);
    EXPECT_EQ(query.GetStatementMarkers().begin()->first, "P1");
    EXPECT_TRUE(SameRows(FetchedRows(query),
                         m_oracle.Rows("SELECT company_name, city FROM customers WHERE company_name = ?", {names[1][0]})));
    // Whatever an answer holds stays a value: the statement finds nothing
    // and the tables are all there afterwards.
    for (const char* lpszAnswer : {"x' or 'a'='a", "1 or 1=1", "'); drop table customers; --", ":P1"}) {
        holder->SetValueText(lpszAnswer);
        query.Invalidate(FALSE);
        ASSERT_TRUE(query.Execute(FALSE, TRUE)) << lpszAnswer;
        EXPECT_EQ(query.GetFetchedRowCount(), 0u) << lpszAnswer;
    }
    EXPECT_EQ(m_oracle.Rows("SELECT company_name FROM customers ORDER BY customer_id"), names);
}

// Preparing a query has the database describe its result columns, with
// no row fetched: each column's type, size, scale and precision are those
// of the table's definition (the sample's VARCHAR(80), INT and
// DECIMAL(11,2)). A run afterwards fetches the plain query's rows.
TEST_P(QueryExecution, APreparedQueryHasItsColumnsDescribedWithNoRowFetched) {
    AtPowerQuery query;
    AtQCol* pId = AddColumn(query, "Customers", "Customer Id");
    AtQCol* pName = AddColumn(query, "Customers", "Company Name");
    AtQCol* pLimit = AddColumn(query, "Customers", "Credit Limit");
    query.SetColumnSort(pId, 1, 1);
    for (const AtQCol* pColumn : {pId, pName, pLimit}) EXPECT_EQ(pColumn->GetSqlType(), BRN_TYPE_NONE);
    ASSERT_TRUE(query.PrepareIgnoringState()) << ::testing::PrintToString(Codes(query));
    EXPECT_TRUE(query.IsPrepared());
    EXPECT_FALSE(query.IsExecuted());
    EXPECT_EQ(query.GetFetchedRowCount(), 0u);
    const struct {
        const AtQCol* pColumn;
        int nType;
        int nMinLength;  // the buffer holds at least this many bytes
        int nScale, nPrecision;  // -1: not checked
    } kDescribed[] = {{pId, BRN_TYPE_INTEGER, 4, -1, -1},
                      {pName, BRN_TYPE_VARCHAR, 80, -1, -1},
                      {pLimit, BRN_TYPE_DECIMAL, 1, 2, 11}};
    for (const auto& want : kDescribed) {
        SCOPED_TRACE(want.pColumn->GetName().GetString());
        EXPECT_EQ(want.pColumn->GetSqlType(), want.nType);
        EXPECT_GE(want.pColumn->GetBufferLength(), want.nMinLength);
        if (want.nScale >= 0) {
            EXPECT_EQ(want.pColumn->GetScale(), want.nScale);
        }
        if (want.nPrecision >= 0) {
            EXPECT_EQ(want.pColumn->GetPrecision(), want.nPrecision);
        }
    }
    ASSERT_TRUE(query.Execute(FALSE, TRUE)) << ::testing::PrintToString(Codes(query));
    const EngineRows want = m_oracle.Rows("SELECT customer_id, company_name, credit_limit FROM customers ORDER BY customer_id");
    ASSERT_FALSE(want.empty());
    EXPECT_TRUE(SameRows(AllRows(query), want));
}

INSTANTIATE_TEST_SUITE_P(Engines, QueryExecution, ::testing::Values("SQLite", "PostgreSQL"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
