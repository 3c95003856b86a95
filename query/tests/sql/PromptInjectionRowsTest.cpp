// Answers are outside input: whatever an answer holds, it reaches the
// statement as a value and never changes the statement's text. Each prompt
// kind is answered with hostile texts on each road an answer takes into a
// filter (equality, IN list, LIKE, BETWEEN) and into a data set's
// sub-query, on SQLite and PostgreSQL; the rows must be those of a plain
// query that binds the same text as a parameter, and the tables must
// still be there afterwards.
#include <functional>
#include <string>
#include <vector>

#include "AtCatalogPickListPrompt.h"
#include "AtExprDataSetToken.h"
#include "AtExprPromptToken.h"
#include "AtFilePickListPrompt.h"
#include "AtReportPickListPrompt.h"
#include "AtTypeInPrompt.h"
#include "DataSetSubqueries.h"
#include "EngineQueryFixture.h"
#include "QueryReferenceScope.h"

using namespace sqlq;

namespace {

const char* const kHostileAnswers[] = {
    "x' or 'a'='a", "'); drop table customers; --", "Boston\" or \"1\"=\"1", ":P1",
    "?City?",       "%' or city like '%",
};

// A prompt of one kind answered with one text.
struct PromptKindCase {
    const char* kind;
    std::function<AtPrompt*()> make;
};

void Answer(AtPrompt& prompt, const CString& text) {
    if (AtPickListPrompt* pick = prompt.AsPickList()) {
        CStringArray values;
        values.Add(text);
        pick->SetSelectedValues(values);
    } else {
        prompt.SetValueText(text);
    }
}

const std::vector<PromptKindCase>& PromptKinds() {
    static const std::vector<PromptKindCase> kinds = {
        {"type-in", [] { return static_cast<AtPrompt*>(new AtTypeInPrompt); }},
        {"file pick list", [] { return static_cast<AtPrompt*>(new AtFilePickListPrompt); }},
        {"report pick list", [] { return static_cast<AtPrompt*>(new AtReportPickListPrompt); }},
        {"catalog pick list", [] { return static_cast<AtPrompt*>(new AtCatalogPickListPrompt); }},
    };
    return kinds;
}

// A road into a filter over the customers' city: the filter's tokens
// around the prompt's token, and the plain condition binding the answer.
struct FilterRoad {
    const char* road;
    std::function<std::vector<AtExprToken*>(AtQCol*, AtPromptHolder&)> tokens;
    const char* condition;
    int binds;
};

const std::vector<FilterRoad>& FilterRoads() {
    static const std::vector<FilterRoad> roads = {
        {"equality",
         [](AtQCol* c, AtPromptHolder& p) {
             return std::vector<AtExprToken*>{ColumnToken(c), Tok(TokId::Equal), new AtExprPromptToken(p)};
         },
         "city = ?", 1},
        {"IN",
         [](AtQCol* c, AtPromptHolder& p) {
             return std::vector<AtExprToken*>{ColumnToken(c), Tok(TokId::In), Tok(TokId::LeftParen),
                                              new AtExprPromptToken(p), Tok(TokId::RightParen)};
         },
         "city IN (?)", 1},
        {"LIKE",
         [](AtQCol* c, AtPromptHolder& p) {
             return std::vector<AtExprToken*>{ColumnToken(c), Tok(TokId::Like), new AtExprPromptToken(p)};
         },
         "city LIKE ?", 1},
        {"BETWEEN",
         [](AtQCol* c, AtPromptHolder& p) {
             return std::vector<AtExprToken*>{ColumnToken(c), Tok(TokId::Between), new AtExprPromptToken(p),
                                              Tok(TokId::And), new AtExprPromptToken(p)};
         },
         "city BETWEEN ? AND ?", 2},
    };
    return roads;
}

AtExpr* FilterOf(const std::vector<AtExprToken*>& tokens) {
    auto* expr = new AtExpr(AtExpr::KindFilter);
    for (AtExprToken* token : tokens) expr->AddToken(token);
    return expr;
}

class PromptInjectionRows : public EngineQueryTest {
protected:
    // Company name and city of the customers whose city passes the road
    // with the prompt, by name.
    void BuildCustomersOfCity(AtPowerQuery& query, const FilterRoad& road, AtPromptHolder& prompt) {
        query.SetOptionB(1);
        AtQCol* pName = AddColumn(query, "Customers", "Company Name");
        AtQCol* pCity = AddColumn(query, "Customers", "City");
        query.SetColumnSort(pName, 1, 1);
        query.SetDetailFilter(FilterOf(road.tokens(pCity, prompt)), TRUE);
    }

    EngineRows Want(const FilterRoad& road, const std::string& answer) {
        const std::vector<std::string> binds(static_cast<size_t>(road.binds), answer);
        return m_oracle.Rows(std::string("SELECT company_name, city FROM customers WHERE ") + road.condition +
                                 " ORDER BY company_name",
                             binds);
    }

    void ExpectTablesStand() {
        EXPECT_FALSE(m_oracle.Rows("SELECT COUNT(*) FROM customers").empty());
        EXPECT_FALSE(m_oracle.Rows("SELECT COUNT(*) FROM orders").empty());
    }
};

TEST_P(PromptInjectionRows, EveryKindOnEveryFilterRoadFiltersByTheAnswerAsAValue) {
    const EngineRows cities =
        m_oracle.Rows("SELECT city FROM customers WHERE city IS NOT NULL ORDER BY city");
    ASSERT_FALSE(cities.empty());
    std::vector<std::string> answers(std::begin(kHostileAnswers), std::end(kHostileAnswers));
    answers.insert(answers.begin(), cities[0][0]);  // a real city shows the road filters at all
    for (const PromptKindCase& kind : PromptKinds()) {
        for (const FilterRoad& road : FilterRoads()) {
            for (const std::string& answer : answers) {
                SCOPED_TRACE(std::string(kind.kind) + ", " + road.road + ": " + answer);
                AtPromptHolder prompt(kind.make());
                prompt->SetName("City");
                prompt->SetDataType(3);
                Answer(*prompt.Get(), answer.c_str());
                AtPowerQuery query;
                BuildCustomersOfCity(query, road, prompt);
                ASSERT_TRUE(query.Execute(FALSE, TRUE)) << ::testing::PrintToString(Codes(query));
                const EngineRows want = Want(road, answer);
                if (answer == cities[0][0]) {
                    EXPECT_FALSE(want.empty());
                }
                EXPECT_TRUE(SameRows(FetchedRows(query), want));
            }
        }
    }
    ExpectTablesStand();
}

TEST_P(PromptInjectionRows, AnswersOfADataSetsReportStayValuesOfItsSubquery) {
    const EngineRows cities =
        m_oracle.Rows("SELECT city FROM customers WHERE city IS NOT NULL ORDER BY city");
    ASSERT_FALSE(cities.empty());
    std::vector<std::string> answers(std::begin(kHostileAnswers), std::end(kHostileAnswers));
    answers.insert(answers.begin(), cities[0][0]);
    for (const PromptKindCase& kind : PromptKinds()) {
        for (const std::string& answer : answers) {
            SCOPED_TRACE(std::string(kind.kind) + ": " + answer);
            // The data set's report: the customer ids of a city that its
            // own prompt asks for, answered by the data set's values.
            AtPromptHolder prompt(kind.make());
            prompt->SetName("City");
            prompt->SetDataType(3);
            Answer(*prompt.Get(), answer.c_str());
            AtPowerQuery source;
            source.SetOptionB(1);
            AddColumn(source, "Customers", "Customer Id");
            AddColumn(source, "Customers", "City");
            // The filter names the catalog item, as a report's filters do.
            AtExpr* pCityItem = Item("Customers", "City");
            ASSERT_NE(pCityItem, nullptr);
            source.SetDetailFilter(
                FilterOf({ItemToken(pCityItem), Tok(TokId::Equal), new AtExprPromptToken(prompt)}), TRUE);
            AtExprDataSetToken token;
            token.SetFileName("/reports/customers-of-city.rep");
            token.SetColumnName("Customer Id");
            token.SetColumnPosition(1);

            AtPowerQuery outer;
            ReportReferenceScope scope(&outer);
            DataSetSubqueryTexts texts;
            ASSERT_TRUE(BuildDataSetSubqueryOfQuery(source, token, FALSE, texts))
                << ::testing::PrintToString(Codes(outer));
            const std::string sql = "SELECT order_id FROM orders WHERE customer_id IN (" +
                                    std::string(texts.sqlText) + ") ORDER BY order_id";
            const EngineRows want = m_oracle.Rows(
                "SELECT order_id FROM orders WHERE customer_id IN (SELECT customer_id FROM customers WHERE "
                "city = ?) "
                "ORDER BY order_id",
                {answer});
            if (answer == cities[0][0]) {
                EXPECT_FALSE(want.empty());
            }
            EXPECT_EQ(m_oracle.Rows(sql), want) << texts.sqlText;
        }
    }
    ExpectTablesStand();
}

INSTANTIATE_TEST_SUITE_P(Engines, PromptInjectionRows, ::testing::Values("SQLite", "PostgreSQL"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
