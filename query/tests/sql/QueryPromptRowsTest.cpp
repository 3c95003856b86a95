// Prompts answered in code filter queries over the sample catalog on SQLite
// and PostgreSQL: the query collects and asks its prompts through the
// prompt layer installed at start-up, and its rows equal those of a plain
// query written here over the same data.
#include "EngineQueryFixture.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "../../../sqlgen/tests/EngineTestSupport.h"
#include "AtExprPromptToken.h"
#include "AtFilePickListPrompt.h"
#include "AtTypeInPrompt.h"
#include "PromptErrors.h"
#include "PromptLayer.h"
#include "QueryPlainValueFormat.h"
#include "QueryPromptRun.h"
#include "ZelSupport.h"
#include "catalog/metareader/ConnectInfo.h"
#include "data/errors/QueryExeError.h"
#include "data/resource/QueryResource.h"
#include "data/sql/SqlEnvironment.h"

using namespace sqlq;

namespace {

class QueryPromptRows : public EngineQueryTest {
protected:
    // The fetched rows as texts, numbers written with as few digits as
    // they need, so that both engines' forms compare.
    static EngineRows Fetched(AtQuery& query) {
        CObList columns;
        query.GetReportColumns(columns);
        EngineRows rows;
        for (DWORD r = 0; r < query.GetFetchedRowCount(); ++r) {
            std::vector<std::string> row;
            for (POSITION pos = columns.GetHeadPosition(); pos != nullptr;)
                row.push_back(Normal(PlainValueText(*static_cast<const AtQCol*>(columns.GetNext(pos)), r).GetString()));
            rows.push_back(row);
        }
        return rows;
    }
    static EngineRows Normal(EngineRows rows) {
        for (auto& row : rows)
            for (auto& value : row) value = Normal(value);
        return rows;
    }
    static std::string Normal(const std::string& value) {
        char* end = nullptr;
        const double number = std::strtod(value.c_str(), &end);
        if (value.empty() || *end != '\0') return value;
        char text[64];
        std::snprintf(text, sizeof text, "%.10g", number);
        return text;
    }
    static std::string ErrorCodes(AtQuery& query) {
        std::string codes;
        CObList& errors = query.GetErrorList();
        for (POSITION pos = errors.GetHeadPosition(); pos != nullptr;) {
            const auto* pError = static_cast<const QueryExeError*>(errors.GetNext(pos));
            codes += std::to_string(pError->GetCodeValue()) + " " + pError->MessageText().GetString() + "; ";
        }
        return codes;
    }
    EngineRows Plain(const std::string& sql, const std::vector<std::string>& parameters = {}) {
        return Normal(m_oracle.Rows(sql, parameters));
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
        const EngineRows want = Plain(kSql, {lpszAnswer});
        ASSERT_FALSE(want.empty()) << lpszAnswer;
        EXPECT_EQ(Fetched(query), want) << lpszAnswer;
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
    query.SetOptionB(1);
    AtQCol* pName = AddColumn(query, "Customers", "Company Name");
    AtQCol* pRegion = AddColumn(query, "Customers", "Region Code");
    query.SetColumnSort(pName, 1, 1);
    query.SetDetailFilter(
        MakeExpr(AtExpr::KindFilter, {ColumnToken(pRegion), Tok(TokId::In), Tok(TokId::LeftParen), new AtExprPromptToken(regions),
                                       Tok(TokId::RightParen)}), TRUE);
    const std::string answer = codes[0][0] + "," + codes[2][0];
    ASSERT_TRUE(AnswerQueryPrompts(query, {answer.c_str()})) << ErrorCodes(query);
    EXPECT_TRUE(regions->IsMultiSelect());
    ASSERT_TRUE(query.Execute(FALSE, TRUE));
    const EngineRows want = Plain(
        "SELECT company_name, region_code FROM customers WHERE region_code IN (?, ?) ORDER BY company_name",
        {codes[0][0], codes[2][0]});
    ASSERT_FALSE(want.empty());
    EXPECT_EQ(Fetched(query), want);
}

INSTANTIATE_TEST_SUITE_P(Engines, QueryPromptRows, ::testing::Values("SQLite", "PostgreSQL"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
