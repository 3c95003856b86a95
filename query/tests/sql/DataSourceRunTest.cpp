// Where a query's rows come from, on SQLite and PostgreSQL: a result a
// batch left on the server, read back through the remote snapshot with the
// server's types for dates, times, date-times and intervals; the text the
// query shows then; a grouped query whose summary filter its rows passed
// before they went into a local snapshot; and the copy of a template that
// gives its sample rows. Expected rows come from plain SQL over the data.
#include "EngineQueryFixture.h"

#include <cstring>
#include <memory>
#include <string>

#include "CRqtSpecClauses.h"
#include "CRqtSpecTable.h"
#include "QColList.h"
#include "QuerySnapshotTable.h"
#include "StringUtils.h"
#include "catalog/admin/AtGovernor.h"
#include "query/snapshot/AtBaseSnapShotTable.h"
#include "data/sql/SqlQuery.h"

using namespace sqlq;

namespace {

class DataSourceRuns : public EngineQueryTest {
protected:
    void SetUp() override {
        EngineQueryTest::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        m_temporaryFiles = std::make_unique<TemporaryFilesFolder>("zel-datasrc");
    }
    void TearDown() override {
        m_temporaryFiles.reset();
        EngineQueryTest::TearDown();
    }

    AtClientServer& ClientServer() { return m_catalog.GetCatalogAdmin()->GetActiveProfile()->GetClientServer(); }

    // The orders' temporal columns, as a batch run left them on the server:
    // the result table RT with one numbered row per order.
    void CreateOrdersResult() {
        std::string error;
        ASSERT_TRUE(m_db.RunScript(
            "CREATE TABLE RT (C1 integer, C2 date, C3 timestamp, C4 time, C5 interval, BI_RETAIN_ORDER integer);"
            "INSERT INTO RT SELECT order_id, order_date, shipped_at, delivery_window, payment_terms, order_id "
            "FROM orders;",
            error))
            << error;
    }
    // A query over the orders' columns whose result is RT; the report it
    // came from holds the types the batch described: the server's numbers.
    struct OrdersColumns {
        AtQCol* pId;
        AtQCol* pDate;
        AtQCol* pShipped;
        AtQCol* pWindow;
        AtQCol* pTerms;
    };
    OrdersColumns BuildOrdersResultQuery(AtPowerQuery& query) {
        query.SetOptionB(1);
        OrdersColumns c{AddColumn(query, "Orders", "Order Id"), AddColumn(query, "Orders", "Order Date"),
                        AddColumn(query, "Orders", "Shipped At"), AddColumn(query, "Orders", "Delivery Window"),
                        AddColumn(query, "Orders", "Payment Terms")};
        for (AtQCol* pColumn : {c.pId, c.pDate, c.pWindow}) pColumn->SetSqlType(BRN_TYPE_INTEGER);
        for (AtQCol* pColumn : {c.pShipped, c.pTerms}) pColumn->SetSqlType(BRN_TYPE_BIGINT);
        query.SetBatchedResult("RT", "", 0, "SELECT order_id, order_date, shipped_at, delivery_window, payment_terms "
                                            "FROM orders");
        query.SetBatchedConnection("Sample", m_db.connect.c_str(), m_db.code.c_str(), m_db.user.c_str(),
                                   m_db.password.c_str());
        return c;
    }
    // The orders' rows as plain SQL gives them. The engines write
    // time-stamps with their milliseconds and intervals with "days"; the
    // query's plain values have neither.
    EngineRows OrdersRows() {
        EngineRows rows = m_oracle.Rows(kOrdersSql);
        for (auto& row : rows)
            for (auto& value : row) {
                if (value.size() > 4 && value.compare(value.size() - 4, 4, ".000") == 0) value.resize(value.size() - 4);
                for (const char* lpszDays : {" days ", " day "}) {
                    const size_t at = value.find(lpszDays);
                    if (at != std::string::npos) value.replace(at, std::strlen(lpszDays), " ");
                }
            }
        return rows;
    }
    static constexpr const char* kOrdersSql =
        "SELECT order_id, order_date, shipped_at, delivery_window, payment_terms FROM orders ORDER BY order_id";

    // Customers grouped by region with each region's credit total; the
    // regions whose total exceeds the bound pass the summary filter.
    AtQCol* BuildRegionTotals(AtPowerQuery& query) {
        query.SetOptionB(1);
        AtQCol* pRegion = AddColumn(query, "Customers", "Region Code");
        AtQCol* pName = AddColumn(query, "Customers", "Company Name");
        AtQCol* pLimit = AddColumn(query, "Customers", "Credit Limit");
        Group(query, pRegion);
        query.SetColumnSort(pName, 1, 1);
        AtQCol* pTotal = AddAggregate(query, Tok(TokId::Sum), pLimit, {pRegion});
        query.SetSummaryFilter(
            MakeExpr(AtExpr::KindCondition, {ColumnToken(pTotal), Tok(TokId::GreaterThan), Num(kTotalBound)}), TRUE);
        return pTotal;
    }
    static constexpr const char* kTotalBound = "90000";
    static constexpr const char* kRegionTotalsSql =
        "SELECT c.region_code, c.company_name, c.credit_limit, t.total FROM customers c, "
        "(SELECT region_code, SUM(credit_limit) AS total FROM customers GROUP BY region_code "
        "HAVING SUM(credit_limit) > 90000) t WHERE c.region_code = t.region_code ORDER BY c.region_code, "
        "c.company_name";

    // The temporary snapshot files go to a folder of this test's own.
    std::unique_ptr<TemporaryFilesFolder> m_temporaryFiles;
};

// The server keeps dates, times, date-times and intervals that the batch
// described as numbers: the remote snapshot's columns take their own types
// for them, and the rows read back carry those types and the stored values.
TEST_P(DataSourceRuns, ARemoteSnapshotReadsTheServersTemporalColumnsWithTheirTypes) {
    CreateOrdersResult();
    AtPowerQuery query;
    const OrdersColumns c = BuildOrdersResultQuery(query);
    query.SetDataSourceKind(0, FALSE);
    ASSERT_TRUE(query.HasRemoteSnapshot());
    auto* pRemote = dynamic_cast<AtBaseSnapShotTable*>(query.GetSnapshotTable());
    ASSERT_NE(pRemote, nullptr);
    const struct {
        AtQCol* pColumn;
        int nType;
    } want[] = {{c.pId, BRN_TYPE_INTEGER},
                {c.pDate, BRN_TYPE_DATE},
                {c.pShipped, BRN_TYPE_TIMESTAMP},
                {c.pWindow, BRN_TYPE_TIME},
                {c.pTerms, BRN_TYPE_INTERVAL}};
    for (const auto& w : want) {
        SCOPED_TRACE(w.pColumn->GetName().Str());
        const AtColumn* pSnapshotColumn = pRemote->FindColumn(w.pColumn);
        ASSERT_NE(pSnapshotColumn, nullptr);
        EXPECT_EQ(pSnapshotColumn->GetType(), w.nType);
    }

    ASSERT_TRUE(query.Execute(FALSE, TRUE)) << ::testing::PrintToString(Codes(query));
    const std::string statement = query.GetStatement()->GetSqlText().Str();
    EXPECT_NE(statement.find("FROM RT IR"), std::string::npos) << statement;
    EXPECT_EQ(statement.find("orders"), std::string::npos) << statement;
    const EngineRows rows = OrdersRows();
    ASSERT_GT(rows.size(), 5u);
    EXPECT_TRUE(SameRows(AllRows(query), rows));
    // The fetched values carry the types the server keeps (the order id's
    // width is the engine's).
    for (const auto& w : want) {
        if (w.pColumn == c.pId) continue;
        EXPECT_EQ(w.pColumn->GetSqlType(), w.nType) << w.pColumn->GetName().Str();
    }
}

// After the switch to the result on the server, the query's own SQL text
// is the one that reads that result: the detail filter and the sorts the
// batch applied are no longer in it, and the filter is kept aside. A query
// builder that asks for it keeps the detail filter in place.
TEST_P(DataSourceRuns, ARemoteSnapshotRebuildsTheQuerysTextAndSetsItsDetailFilterAside) {
    CreateOrdersResult();
    for (const DWORD dwBuilderOption : {0u, 1u}) {
        SCOPED_TRACE(dwBuilderOption);
        AtPowerQuery query;
        const OrdersColumns c = BuildOrdersResultQuery(query);
        query.SetColumnSort(c.pDate, 1, 2);
        AtExpr* pFilter = MakeExpr(AtExpr::KindFilter, {ColumnToken(c.pId), Tok(TokId::GreaterThan), Num("3")});
        query.SetDetailFilter(pFilter, TRUE);
        query.SetBuilderOption(dwBuilderOption);
        query.SetDataSourceKind(0, FALSE);
        ASSERT_TRUE(query.HasRemoteSnapshot());
        EXPECT_EQ(std::string(query.GetSourceSqlText().Str()),
                  "SELECT T1.\"C1\" AS c1,\n       T1.\"C2\" AS c2,\n       T1.\"C3\" AS c3,\n       T1.\"C4\" AS c4,\n"
                  "       T1.\"C5\" AS c5\nFROM ( select IR.C1 as \"C1\", IR.C2 as \"C2\", IR.C3 as \"C3\", IR.C4 as "
                  "\"C4\", IR.C5 as \"C5\", IR.BI_RETAIN_ORDER from RT IR order by IR.BI_RETAIN_ORDER ) T1\n");
        CString shown;
        ASSERT_TRUE(query.GetSqlText(shown));
        EXPECT_EQ(shown, query.GetSourceSqlText());
        EXPECT_EQ(c.pDate->GetSortOrder(), QColSort::None);
        if (dwBuilderOption == 0) {
            EXPECT_EQ(query.GetDetailFilter(), nullptr);
            EXPECT_EQ(query.GetKeptDetailFilter(), pFilter);
        } else {
            EXPECT_EQ(query.GetDetailFilter(), pFilter);
        }
        ASSERT_TRUE(query.Execute(FALSE, TRUE)) << ::testing::PrintToString(Codes(query));
        EXPECT_TRUE(SameRows(AllRows(query), OrdersRows()));
    }
}

// A grouped query with a summary filter, read through a local snapshot
// (the user's choice, or the class that minimizes its connect time): the
// rows passed the filter once, when they were fetched; the snapshot's own
// copy of the query forgets the filter, the user's query keeps it, and a
// later run from the database still applies it.
TEST_P(DataSourceRuns, ASummaryFilterPassesTheRowsOnceThroughASnapshotAndStaysForTheDatabase) {
    const EngineRows want = m_oracle.Rows(kRegionTotalsSql);
    ASSERT_FALSE(want.empty());
    ASSERT_LT(want.size(), m_oracle.Rows("SELECT company_name FROM customers").size());
    for (const int nKind : {1, 3}) {
        SCOPED_TRACE(nKind);
        ClientServer().SetMinimizeConnectTime(nKind == 3);
        AtPowerQuery query;
        BuildRegionTotals(query);
        if (nKind == 1) query.SetDataSourceKind(1, FALSE);
        ASSERT_EQ(query.GetDataSourceKind(), nKind);
        AtExpr* pFilter = query.GetSummaryFilter();
        ASSERT_NE(pFilter, nullptr);

        ASSERT_TRUE(query.Execute(FALSE, TRUE)) << ::testing::PrintToString(Codes(query));
        EXPECT_TRUE(SameRows(AllRows(query), want));
        const std::string statement = query.GetStatement()->GetSqlText().Str();
        EXPECT_EQ(statement.find("customers"), std::string::npos) << statement;
        IQuerySnapshotTable* pSnapshot = QuerySnapshotOf(query.GetSnapshotTable());
        ASSERT_NE(pSnapshot, nullptr);
        auto* pCopy = dynamic_cast<AtPowerQuery*>(pSnapshot->GetSourceQuery());
        ASSERT_NE(pCopy, nullptr);
        ASSERT_NE(pCopy, &query);
        EXPECT_EQ(pCopy->GetSummaryFilter(), nullptr);
        EXPECT_FALSE(pCopy->GetOptionState());
        // The copy keeps the parts of the statement it sends: the FROM
        // list, the summary filter and the order (no detail filter).
        auto* pJoin = dynamic_cast<CRqtSpecJoin*>(pCopy->GetSavedJoin());
        ASSERT_NE(pJoin, nullptr);
        CString from;
        pJoin->GenerateFromList(from);
        EXPECT_NE(std::string(from.Str()).find("\"customers\""), std::string::npos) << from.Str();
        EXPECT_NE(dynamic_cast<CRqtSpecSummaryFilter*>(pCopy->GetSavedSummaryFilter()), nullptr);
        EXPECT_EQ(pCopy->GetSavedDataFilter(), nullptr);
        EXPECT_NE(dynamic_cast<CRqtSpecOrderBy*>(pCopy->GetSavedOrder()), nullptr);
        EXPECT_EQ(query.GetSummaryFilter(), pFilter);
        // The SQL shown is still the statement the rows came from.
        CString shown;
        ASSERT_TRUE(query.GetSqlText(shown));
        EXPECT_NE(std::string(shown.Str()).find("WHERE (c4 > 90000)"), std::string::npos) << shown.Str();

        // A refresh fills a new snapshot from the database: the filter
        // applies again.
        query.SetRefreshNeeded();
        query.SetResultsValid(FALSE);
        ASSERT_TRUE(query.Execute(FALSE, TRUE)) << ::testing::PrintToString(Codes(query));
        EXPECT_TRUE(SameRows(AllRows(query), want));

        // The same query read from the database.
        ClientServer().SetMinimizeConnectTime(FALSE);
        query.SetDataSourceKind(0, TRUE);
        query.Invalidate(TRUE);
        ASSERT_EQ(query.GetDataSourceKind(), 0);
        ASSERT_TRUE(query.Execute(FALSE, TRUE)) << ::testing::PrintToString(Codes(query));
        const std::string fromDatabase = query.GetStatement()->GetSqlText().Str();
        EXPECT_NE(fromDatabase.find("WHERE (c4 > 90000)"), std::string::npos) << fromDatabase;
        EXPECT_TRUE(SameRows(AllRows(query), want)) << fromDatabase;
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, DataSourceRuns, ::testing::Values("SQLite", "PostgreSQL"),
                         [](const auto& info) { return std::string(info.param); });

// A template's copy for its sample rows keeps the described columns alone:
// the columns added since (and the extra columns) go, and the filters that
// named them now hold their expressions.
class TemplateSourceQuery : public SampleQueryTest {
protected:
    // The filter's tokens, a reference to a column of the query written as
    // [name] and one to a column elsewhere as [?name].
    static std::string FilterText(const AtQuery& query, const AtExpr* pFilter) {
        if (pFilter == nullptr) return "<none>";
        std::string text;
        for (const AtExprToken* pToken : pFilter->GetTokens()) {
            if (!text.empty()) text += ' ';
            const AtValue* pValue = pToken->GetReferencedValue();
            const AtQCol* pColumn = pValue != nullptr ? pValue->GetQueryColumn() : nullptr;
            if (pColumn != nullptr) {
                const bool bOwn = query.GetOwnColumns().Find(const_cast<AtQCol*>(pColumn)) != nullptr ||
                                  query.GetExtraColumns().Find(const_cast<AtQCol*>(pColumn)) != nullptr;
                text += std::string(bOwn ? "[" : "[?") + pColumn->GetName().Str() + "]";
                continue;
            }
            CString token;
            pToken->GetDefinitionText(token);
            text += TrimWhiteSpace(token).Str();
        }
        return text;
    }
};

TEST_F(TemplateSourceQuery, TheSampleRowCopyInlinesTheColumnsItDropsIntoItsFilters) {
    AtPowerQuery query(TRUE);
    AddColumn(query, "Customers", "Company Name");
    AtQCol* pLimit = AddColumn(query, "Customers", "Credit Limit");
    query.FixColumnList();
    ASSERT_TRUE(pLimit->IsDescribedColumn());
    // A calculation added to the template, and a hidden column over it.
    auto* pDouble = new AtQCol(MakeExpr(AtExpr::KindCalculation, {ColumnToken(pLimit), Tok(TokId::Multiply), Num("2")}));
    pDouble->SetName("Double Limit");
    query.AddColumn(pDouble, -1, FALSE, FALSE);
    auto* pHidden =
        new AtQCol(MakeExpr(AtExpr::KindCalculation, {ColumnToken(pDouble), Tok(TokId::Plus), Num("1")}));
    pHidden->SetName("Hidden");
    query.AddColumn(pHidden, -1, TRUE, FALSE);
    query.SetDetailFilter(
        MakeExpr(AtExpr::KindFilter, {ColumnToken(pDouble), Tok(TokId::GreaterThan), Num("1000")}), TRUE);
    query.SetSummaryFilter(
        MakeExpr(AtExpr::KindCondition, {ColumnToken(pHidden), Tok(TokId::LessThan), Num("50000")}), TRUE);
    ASSERT_EQ(query.GetDataSourceKind(), 4);
    const std::string detailBefore = FilterText(query, query.GetDetailFilter());
    const std::string summaryBefore = FilterText(query, query.GetSummaryFilter());

    std::unique_ptr<AtQuery> pCopy(query.MakeSourceQuery());
    auto* pTemplate = dynamic_cast<AtPowerQuery*>(pCopy.get());
    ASSERT_NE(pTemplate, nullptr);
    ASSERT_EQ(pTemplate->GetColumnCount(), 2);
    ForEachQCol(pTemplate->GetOwnColumns(), [](AtQCol* c) { EXPECT_TRUE(c->IsDescribedColumn()) << c->GetName().Str(); });
    EXPECT_TRUE(pTemplate->GetExtraColumns().IsEmpty());
    EXPECT_EQ(FilterText(*pTemplate, pTemplate->GetDetailFilter()), "( [Credit Limit] * 2 ) > 1000");
    EXPECT_EQ(FilterText(*pTemplate, pTemplate->GetSummaryFilter()), "( ( [Credit Limit] * 2 ) + 1 ) < 50000");
    // The template itself is as it was.
    EXPECT_EQ(query.GetColumnCount(), 3);
    EXPECT_EQ(query.GetExtraColumns().GetCount(), 1);
    EXPECT_EQ(FilterText(query, query.GetDetailFilter()), detailBefore);
    EXPECT_EQ(FilterText(query, query.GetSummaryFilter()), summaryBefore);
}

}  // namespace
