// Prompts answered in code filter queries over the sample catalog on SQLite
// and PostgreSQL: the query collects and asks its prompts through the
// prompt layer installed at start-up, and its rows equal those of a plain
// query written here over the same data.
#include "EngineQueryFixture.h"

#include <strings.h>

#include <algorithm>
#include <string>
#include <vector>

#include "AtCatalogPickListPrompt.h"
#include "AtExprDataSetToken.h"
#include "AtExprPromptToken.h"
#include "AtFilePickListPrompt.h"
#include "AtParameterPrompt.h"
#include "AtTypeInPrompt.h"
#include "DataSetSubqueries.h"
#include "PromptErrors.h"
#include "PromptQueryServices.h"
#include "PromptServices.h"
#include "QueryPlainValueFormat.h"
#include "QueryPromptRun.h"
#include "QueryReferenceScope.h"
#include "SqlGenerationRun.h"
#include "data/sql/SqlQuery.h"
#include "data/errors/QueryExeError.h"

using namespace sqlq;

namespace {

class QueryPromptRows : public EngineQueryTest {
protected:
    static std::string ErrorCodes(AtQuery& query) { return ::testing::PrintToString(Codes(query)); }

    // Company name and region code of the customers, by name; answers the
    // region code column for a filter.
    AtQCol* BuildCustomerRegions(AtPowerQuery& query) {
        query.SetOptionB(1);
        AtQCol* pName = AddColumn(query, "Customers", "Company Name");
        AtQCol* pRegion = AddColumn(query, "Customers", "Region Code");
        query.SetColumnSort(pName, 1, 1);
        return pRegion;
    }

    // Company name and credit limit of the customers whose limit is above
    // the answer of a number prompt, by name.
    AtPromptHolder BuildCreditAbove(AtPowerQuery& query) {
        AtPromptHolder minimum(new AtTypeInPrompt);
        minimum->SetName("Minimum credit");
        minimum->SetDataType(2);
        query.SetOptionB(1);
        AtQCol* pName = AddColumn(query, "Customers", "Company Name");
        AtQCol* pLimit = AddColumn(query, "Customers", "Credit Limit");
        query.SetColumnSort(pName, 1, 1);
        query.SetDetailFilter(
            MakeExpr(AtExpr::KindFilter, {ColumnToken(pLimit), Tok(TokId::GreaterThan), new AtExprPromptToken(minimum)}),
            TRUE);
        return minimum;
    }
};

TEST_P(QueryPromptRows, ANumberPromptAnsweredInCodeFiltersTheRows) {
    AtPowerQuery query;
    BuildCreditAbove(query);
    const char* kSql =
        "SELECT company_name, credit_limit FROM customers WHERE credit_limit > ? ORDER BY company_name";
    for (const char* lpszAnswer : {"30000", "10000"}) {
        ASSERT_TRUE(AnswerQueryPrompts(query, {lpszAnswer}));
        query.Invalidate(FALSE);
        ASSERT_TRUE(query.Execute(FALSE, TRUE)) << lpszAnswer;
        const EngineRows want = m_oracle.Rows(kSql, {lpszAnswer});
        ASSERT_FALSE(want.empty()) << lpszAnswer;
        EXPECT_TRUE(SameRows(FetchedRows(query), want)) << lpszAnswer;
    }
    // Unanswered, a run without a user stops with the answer error.
    AtPowerQuery unanswered;
    BuildCreditAbove(unanswered);
    EXPECT_THROW(unanswered.AskPrompts(FALSE, FALSE, nullptr), PromptAnswerError);
}

TEST_P(QueryPromptRows, APickListInAnInListTakesSeveralAnsweredValues) {
    auto* pRegions = new AtFilePickListPrompt;
    AtPromptHolder regions(pRegions);
    regions->SetName("Regions");
    regions->SetDataType(3);
    const EngineRows codes = m_oracle.Rows("SELECT region_code FROM regions ORDER BY region_code");
    ASSERT_GE(codes.size(), 3u);
    CStringArray values;
    for (const auto& row : codes) values.Add(row[0].c_str());
    pRegions->SetPickValues(values, values);

    AtPowerQuery query;
    AtQCol* pRegion = BuildCustomerRegions(query);
    query.SetDetailFilter(
        MakeExpr(AtExpr::KindFilter, {ColumnToken(pRegion), Tok(TokId::In), Tok(TokId::LeftParen), new AtExprPromptToken(regions),
                                       Tok(TokId::RightParen)}), TRUE);
    const std::string answer = codes[0][0] + "," + codes[2][0];
    ASSERT_TRUE(AnswerQueryPrompts(query, {answer.c_str()})) << ErrorCodes(query);
    EXPECT_TRUE(regions->IsMultiSelect());
    ASSERT_TRUE(query.Execute(FALSE, TRUE));
    const EngineRows want = m_oracle.Rows(
        "SELECT company_name, region_code FROM customers WHERE region_code IN (?, ?) ORDER BY company_name",
        {codes[0][0], codes[2][0]});
    ASSERT_FALSE(want.empty());
    EXPECT_TRUE(SameRows(FetchedRows(query), want));
}

// On a server database that takes markers, the SQL shown is the prepared
// statement's own text: its markers show the prompts' values, or their
// names inside a run that writes markers.
TEST_P(QueryPromptRows, TheSqlShownIsThePreparedStatementWithItsPromptsFilledIn) {
    AtPowerQuery query;
    BuildCreditAbove(query);
    ASSERT_TRUE(AnswerQueryPrompts(query, {"30000"}));
    ASSERT_FALSE(query.IsPrepared());
    CString shown;
    ASSERT_TRUE(query.GetSqlText(shown));
    EXPECT_TRUE(query.IsPrepared());
    ASSERT_NE(query.GetStatement(), nullptr);
    // The statement holds a marker; the text shown holds the value.
    EXPECT_EQ(std::string(query.GetStatement()->GetSqlText().Str()).find("30000"), std::string::npos);
    EXPECT_NE(std::string(shown.Str()).find("30000"), std::string::npos) << shown.Str();
    // The text runs as it is, with the rows of the plain query.
    const EngineRows want = m_oracle.Rows(
        "SELECT company_name, credit_limit FROM customers WHERE credit_limit > ? ORDER BY company_name", {"30000"});
    ASSERT_FALSE(want.empty());
    EXPECT_TRUE(SameRows(m_oracle.Rows(std::string(shown.Str())), want)) << shown.Str();

    SqlGenerationRun run;
    run.SetParameterMarkerMode(TRUE);
    CString named;
    {
        const SqlGenerationScope scope(run);
        ASSERT_TRUE(query.GetSqlText(named));
    }
    EXPECT_NE(std::string(named.Str()).find("?Minimum credit?"), std::string::npos) << named.Str();
}

TEST_P(QueryPromptRows, ACatalogPickListLoadsItsPairsFromTheDatabaseAndMapsADisplayedAnswer) {
    AtExpr* pCode = Item("Regions", "Region Code");
    AtExpr* pName = Item("Regions", "Region Name");
    ASSERT_NE(pCode, nullptr);
    ASSERT_NE(pName, nullptr);
    auto* pPick = new AtCatalogPickListPrompt;
    AtPromptHolder region(pPick);
    pPick->SetName("Region");
    pPick->SetDataType(3);
    pPick->SetUseItem(pCode->GetID());
    pPick->SetDisplayItem(pName->GetID());
    pPick->SetSortValues(TRUE);
    ASSERT_TRUE(pPick->LoadPickValues(nullptr, nullptr));

    // The pairs of the regions table, sorted by name as the list sorts.
    EngineRows want = m_oracle.Rows("SELECT region_name, region_code FROM regions");
    ASSERT_GE(want.size(), 2u);
    std::sort(want.begin(), want.end(),
              [](const auto& a, const auto& b) { return strcasecmp(a[0].c_str(), b[0].c_str()) < 0; });
    EngineRows got;
    for (INT_PTR i = 0; i < pPick->GetPickValues().GetSize(); ++i)
        got.push_back({pPick->GetDisplayValues()[i].GetString(), pPick->GetPickValues()[i].GetString()});
    EXPECT_EQ(got, want);

    // An answer by the shown name selects the code, which filters the rows.
    AtPowerQuery query;
    AtQCol* pRegion = BuildCustomerRegions(query);
    query.SetDetailFilter(
        MakeExpr(AtExpr::KindFilter, {ColumnToken(pRegion), Tok(TokId::Equal), new AtExprPromptToken(region)}), TRUE);
    ASSERT_TRUE(AnswerQueryPrompts(query, {want[1][0].c_str()})) << ErrorCodes(query);
    EXPECT_EQ(pPick->GetSelectedValue(0), want[1][1].c_str());
    ASSERT_TRUE(query.Execute(FALSE, TRUE)) << ErrorCodes(query);
    const EngineRows rows = m_oracle.Rows(
        "SELECT company_name, region_code FROM customers WHERE region_code = ? ORDER BY company_name", {want[1][1]});
    ASSERT_FALSE(rows.empty());
    EXPECT_TRUE(SameRows(FetchedRows(query), rows));
}

TEST_P(QueryPromptRows, APickListQueryGivesAtMostTheRowsAskedForAndNoMissingValues) {
    AtPowerQuery query;
    AtQCol* pCity = AddColumn(query, "Customers", "City");
    query.SetColumnSort(pCity, 1, 1);
    std::vector<PicklistPair> rows;
    ASSERT_TRUE(GetPromptServices().FetchPickListRows(query, *pCity, nullptr, 2, rows));
    const EngineRows cities =
        m_oracle.Rows("SELECT city FROM customers WHERE city IS NOT NULL ORDER BY city");
    ASSERT_GE(cities.size(), 2u);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].use, cities[0][0].c_str());
    EXPECT_EQ(rows[1].use, cities[1][0].c_str());

    AtPowerQuery all;
    AtQCol* pAllCities = AddColumn(all, "Customers", "City");
    ASSERT_TRUE(GetPromptServices().FetchPickListRows(all, *pAllCities, nullptr, 1000, rows));
    EXPECT_EQ(rows.size(), cities.size());
}

TEST_P(QueryPromptRows, AMasterRowGivesItsValueToTheParameterPromptOfADetailQuery) {
    AtPowerQuery master;
    master.SetOptionB(1);
    AtQCol* pCustomer = AddColumn(master, "Customers", "Customer Id");
    master.SetColumnSort(pCustomer, 1, 1);
    ASSERT_TRUE(master.Execute(FALSE, TRUE)) << ErrorCodes(master);
    ASSERT_GE(master.GetFetchedRowCount(), 3u);

    AtPowerQuery detail;
    detail.SetOptionB(1);
    AtQCol* pOrder = AddColumn(detail, "Orders", "Order Id");
    AtQCol* pOrderCustomer = AddColumn(detail, "Orders", "Customer Id");
    detail.SetColumnSort(pOrder, 1, 1);
    auto* pParameter = new AtParameterPrompt;
    AtPromptHolder parameter(pParameter);
    pParameter->SetName("Customer");
    pParameter->SetColumnID(pCustomer->GetObjectID());
    PromptHoldersOf(detail)->AddTail(parameter);
    detail.SetDetailFilter(MakeExpr(AtExpr::KindFilter, {ColumnToken(pOrderCustomer), Tok(TokId::Equal),
                                                         new AtExprPromptToken(parameter)}),
                           TRUE);
    IQueryPromptRun& run = GetQueryPromptRun();
    ASSERT_TRUE(run.HasParameterPrompts(detail));
    ASSERT_TRUE(run.SharesParameterPrompts(master, detail));

    const char* kSql = "SELECT order_id, customer_id FROM orders WHERE customer_id = ? ORDER BY order_id";
    for (DWORD dwRow : {2u, 0u}) {
        run.PropagateRowToParameters(master, dwRow, {&detail});
        const std::string id = PlainValueText(*pCustomer, dwRow).GetString();
        EXPECT_EQ(pParameter->GetValueText(), id.c_str());
        EXPECT_EQ(pParameter->GetDataType(), 2);  // taken from the column
        ASSERT_TRUE(detail.Execute(FALSE, TRUE)) << ErrorCodes(detail);
        EXPECT_TRUE(SameRows(FetchedRows(detail), m_oracle.Rows(kSql, {id})));
    }
    // The same value again leaves the detail query's rows as they are.
    run.PropagateRowToParameters(master, 0, {&detail});
    EXPECT_FALSE(detail.IsRunNeeded());
}

TEST_P(QueryPromptRows, ADataSetReducesItsReportsQueryToTheColumnItNames) {
    AtPowerQuery source;
    source.SetOptionB(1);
    AtQCol* pName = AddColumn(source, "Customers", "Company Name");
    AddColumn(source, "Customers", "City");
    AddColumn(source, "Customers", "City");
    source.SetColumnSort(pName, 1, 1);
    AtExprDataSetToken token;
    token.SetFileName("/reports/customers.rep");
    token.SetColumnName("City");
    token.SetColumnPosition(3);

    // The query being prepared collects the errors of its data sets.
    AtPowerQuery outer;
    ReportReferenceScope scope(&outer);
    DataSetSubqueryTexts texts;
    ASSERT_TRUE(BuildDataSetSubqueryOfQuery(source, token, FALSE, texts)) << ErrorCodes(outer);
    EXPECT_EQ(texts.sqlText, texts.secondText);
    EXPECT_EQ(std::string(texts.sqlText).find("ORDER BY"), std::string::npos) << texts.sqlText;
    ASSERT_EQ(source.GetColumnCount(), 1);
    EXPECT_EQ(source.GetColumnAt(1)->GetName(), "City");
    // Its rows are the column's values.
    ASSERT_TRUE(source.Execute(FALSE, TRUE)) << ErrorCodes(source);
    EngineRows got = FetchedRows(source), want = m_oracle.Rows("SELECT city FROM customers");
    std::sort(got.begin(), got.end());
    std::sort(want.begin(), want.end());
    EXPECT_EQ(got, want);

    // A column the report's query lacks is error 503 of the query being
    // prepared.
    token.SetColumnName("Region Name");
    EXPECT_FALSE(BuildDataSetSubqueryOfQuery(source, token, FALSE, texts));
    ASSERT_EQ(outer.GetOwnErrorList().GetCount(), 1);
    EXPECT_EQ(static_cast<QueryExeError*>(outer.GetOwnErrorList().GetHead())->GetCodeValue(), 503);
}

TEST_P(QueryPromptRows, ADataSetKeepsTheReportsFilterOnAColumnItDrops) {
    // The report shows the customers of credit limit above 30000; its data
    // set of cities keeps that condition, though the limit column goes.
    AtPowerQuery source;
    source.SetOptionB(1);
    AtQCol* pLimit = AddColumn(source, "Customers", "Credit Limit");
    AddColumn(source, "Customers", "City");
    source.SetDetailFilter(
        MakeExpr(AtExpr::KindFilter, {ColumnToken(pLimit), Tok(TokId::GreaterThan), Num("30000")}), TRUE);
    AtExprDataSetToken token;
    token.SetFileName("/reports/customers.rep");
    token.SetColumnName("City");
    token.SetColumnPosition(2);

    AtPowerQuery outer;
    ReportReferenceScope scope(&outer);
    DataSetSubqueryTexts texts;
    ASSERT_TRUE(BuildDataSetSubqueryOfQuery(source, token, FALSE, texts)) << ErrorCodes(outer);
    ASSERT_EQ(source.GetColumnCount(), 1);
    EXPECT_NE(std::string(texts.sqlText).find("30000"), std::string::npos) << texts.sqlText;
    ASSERT_TRUE(source.Execute(FALSE, TRUE)) << ErrorCodes(source);
    EngineRows got = FetchedRows(source), want = m_oracle.Rows("SELECT city FROM customers WHERE credit_limit > 30000");
    ASSERT_FALSE(want.empty());
    std::sort(got.begin(), got.end());
    std::sort(want.begin(), want.end());
    EXPECT_EQ(got, want);
}

INSTANTIATE_TEST_SUITE_P(Engines, QueryPromptRows, ::testing::Values("SQLite", "PostgreSQL"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
