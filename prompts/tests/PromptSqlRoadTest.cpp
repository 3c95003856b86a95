// Prompt answers on their way into statements over the sample database, on
// SQLite and on PostgreSQL: a prompt token's node in a filter, bound as a
// parameter; pick-list values in an IN list; LIKE over a literal; the range
// and pair values of a drill filter. The expected rows come from plain SQL
// with the values written out; the injection table never changes a
// statement outside its values.
#include <string>

#include "AtExprPromptToken.h"
#include "AtFilePickListPrompt.h"
#include "AtParameterPrompt.h"
#include "AtQCol.h"
#include "AtTypeInPrompt.h"
#include "CCondExpr.h"
#include "CExprLiteral.h"
#include "CExprPromptMarker.h"
#include "CExprStructural.h"
#include "ParameterMarkers.h"
#include "PromptTestSupport.h"
#include "PromptValueExpr.h"
#include "SqlGenerationErrors.h"
#include "sqlgen/tests/EngineTestSupport.h"

using namespace prompttest;

namespace {

const char* const kInjections[] = {"1 or 1=1", "x' or 'a'='a", "'); drop table orders; --", ":P1"};

CExprDbCol* Column(const char* text) {
    auto* column = new CExprDbCol;
    column->InitText(text);
    return column;
}

CExpr* Equal(CExpr* left, CExpr* right) {
    auto* node = new CCondExprCmpEqual;
    node->Init(left, right);
    return node;
}

// The statement text of a select with a condition (which it deletes).
std::string Select(const char* columns, const char* from, CExpr* condition) {
    CExprHolder keep(condition);
    CString text;
    condition->GenerateSql(text);
    return std::string("SELECT ") + columns + " FROM " + from + " WHERE " + static_cast<const char*>(text) +
           " ORDER BY 1";
}

// The value of a prompt behind a marker of the run, as the statement binds it.
std::string Bound(const char* marker) {
    AtPrompt* prompt = FindMarkedPrompt(marker);
    return prompt != nullptr ? std::string(prompt->GetValueText()) : std::string();
}

// A query column over a column of the sample database.
class SampleColumn : public AtQCol {
public:
    SampleColumn(int sqlType, const char* name, const char* sql) : AtQCol(sqlType, name, 0), m_sql(sql) {}
    CExpr* BuildSqlExpression() override { return Column(m_sql); }

private:
    CString m_sql;
};

class PromptSqlRoadTest : public PromptTest, public ::testing::WithParamInterface<const char*> {
protected:
    SampleEngine engine;
};

TEST_P(PromptSqlRoadTest, AnsweredPromptFiltersThroughItsBoundMarker) {
    ATTACH_ENGINE_OR_RETURN(engine, GetParam());
    AtPromptHolder holder(new AtTypeInPrompt);
    holder->SetName("Customer");
    holder->SetDataType(2);
    holder->SetValueText("3");
    AtExprPromptToken token(holder);
    MarkersOn();
    CObArray none;
    const std::string sql = Select("O.\"order_id\"", "\"orders\" O",
                                   Equal(Column("O.\"customer_id\""), token.BuildRequestNode(none, 0)));
    EXPECT_NE(sql.find(":P1"), std::string::npos);
    const EngineRows expected = engine.Rows("SELECT order_id FROM orders WHERE customer_id = 3 ORDER BY 1");
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(engine.Rows(sql, {Bound("P1")}), expected);

    // Whatever the answer holds, it is a value: the statement stays as it
    // is and finds no order.
    for (const char* injection : kInjections) {
        holder->SetDataType(3);
        holder->SetValueText(injection);
        NewRun();
        MarkersOn();
        const std::string injected = Select("C.\"customer_id\"", "\"customers\" C",
                                            Equal(Column("C.\"city\""), token.BuildRequestNode(none, 0)));
        EXPECT_EQ(injected, "SELECT C.\"customer_id\" FROM \"customers\" C WHERE C.\"city\" = :P1 ORDER BY 1");
        EXPECT_EQ(engine.Rows(injected, {Bound("P1")}), EngineRows{}) << injection;
    }
}

TEST_P(PromptSqlRoadTest, WithoutMarkersAnswersAreCheckedLiterals) {
    ATTACH_ENGINE_OR_RETURN(engine, GetParam());
    AtPromptHolder number(new AtTypeInPrompt), text(new AtParameterPrompt);
    number->SetDataType(2);
    text->SetDataType(3);
    for (const char* injection : kInjections) {
        number->SetValueText(injection);
        EXPECT_THROW(delete number->CreateValueExpr(), CCExprGenerationException) << injection;
        text->SetValueText(injection);
        const std::string sql =
            Select("C.\"customer_id\"", "\"customers\" C", Equal(Column("C.\"city\""), text->CreateValueExpr()));
        EXPECT_EQ(engine.Rows(sql), EngineRows{}) << injection;
        // LIKE over the literal keeps the answer inside its quotes.
        auto* like = new CCondExprLike;
        like->Init(Column("C.\"city\""), text->CreateValueExpr(), FALSE, nullptr);
        EXPECT_EQ(engine.Rows(Select("C.\"customer_id\"", "\"customers\" C", like)), EngineRows{}) << injection;
    }
}

TEST_P(PromptSqlRoadTest, PickListValuesBecomeAnInList) {
    ATTACH_ENGINE_OR_RETURN(engine, GetParam());
    AtPromptHolder holder(new AtFilePickListPrompt);
    auto& pick = static_cast<AtFilePickListPrompt&>(*holder.Get());
    pick.SetMultiSelect(TRUE);
    pick.SetDataType(3);
    CStringArray values;
    values.Add("NE");
    values.Add("SW");
    values.Add("x') or ('1'='1");
    pick.SetSelectedValues(values);
    MarkersOn();  // several values: literals, even with markers on
    // The IN of a converted expression puts the prompt's list between
    // parentheses.
    auto* list = new CExprParenthesis;
    list->Init(pick.CreateValueExpr());
    auto* in = new CCondExprIn;
    in->Init(Column("R.\"region_code\""), list, FALSE);
    const std::string sql = Select("R.\"region_name\"", "\"regions\" R", in);
    EXPECT_EQ(engine.Rows(sql),
              engine.Rows("SELECT region_name FROM regions WHERE region_code IN ('NE', 'SW') ORDER BY 1"));
    values.RemoveAll();
    values.Add("1");
    values.Add("2 or 1=1");
    pick.SetDataType(2);
    pick.SetSelectedValues(values);
    EXPECT_THROW(delete pick.CreateValueExpr(), CCExprGenerationException);
}

TEST_P(PromptSqlRoadTest, DrillValuesResolveIntoTheirConditions) {
    ATTACH_ENGINE_OR_RETURN(engine, GetParam());
    SampleColumn quantity(5, "Quantity", "L.\"quantity\"");
    SampleColumn order(5, "Order", "L.\"order_id\"");
    CObList columns;
    columns.AddTail(&order);
    columns.AddTail(&quantity);
    PromptValueRange range(" quantity ", "2", "5", nullptr);
    PromptValuePair pair("ORDER", "1", FALSE, nullptr);
    CObList markers;
    CExprHolder first(range.BuildCondition(markers, columns));
    CExprHolder second(pair.BuildCondition(markers, columns));
    ASSERT_TRUE(first);
    ASSERT_TRUE(second);
    EXPECT_EQ(markers.GetCount(), 2);
    EXPECT_EQ(range.GetColumn(), &quantity);  // by name, blanks and case aside
    CObList values;
    values.AddTail(&range);
    values.AddTail(&pair);
    CExprHolder both;
    {
        PromptMarkerResolution resolution(values);
        auto* node = new CCondExprAnd;
        node->Init(first->ResolvePromptMarkers(0), second->ResolvePromptMarkers(0));
        both.Reset(node);
    }
    EXPECT_TRUE(range.IsUsed());
    EXPECT_TRUE(pair.IsUsed());
    EXPECT_EQ(engine.Rows(Select("L.\"line_no\"", "\"order_lines\" L", both.Release())),
              engine.Rows("SELECT line_no FROM order_lines WHERE quantity BETWEEN 2 AND 5 AND order_id = 1 "
                          "ORDER BY 1"));
    // A value that is not a value of its column's type resolves to nothing.
    for (const char* injection : kInjections) {
        PromptValueRange bad("Quantity", "1", injection, nullptr);
        CObList badMarkers;
        CExprHolder condition(bad.BuildCondition(badMarkers, columns));
        CObList badValues;
        badValues.AddTail(&bad);
        PromptMarkerResolution resolution(badValues);
        CExprHolder resolved(condition->ResolvePromptMarkers(0));
        EXPECT_FALSE(resolved) << injection;
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, PromptSqlRoadTest, ::testing::Values("SQLite", "PostgreSQL"));

}  // namespace
