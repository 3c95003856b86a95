// The conversion of token lists into SQL trees: the operands and flags each
// token receives, the conditional and lookup forms, the literals, and the
// failures, which always give a failed-conversion node that cannot be
// written into a statement.
#include "ExprTestSupport.h"

#include "CExprLiteral.h"
#include "CExprStructural.h"
#include "CollArrays.h"
#include "SqlGenerationErrors.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// A failed-conversion node throws CSqlGenerationError out of GenerateSql, so callers check
// IsFailedConversion before they ask for the text, unless the throw itself is under test.
std::string Sql(CExpr& node) {
    CString text;
    node.GenerateSql(text);
    return std::string(text);
}

// BuildRequestExpr hands back a newly built tree, which the unique_ptr deletes. The expression
// stays with the caller and can be read after the conversion.
std::unique_ptr<CExpr> Convert(AtExpr& expr) { return std::unique_ptr<CExpr>(expr.BuildRequestExpr()); }

// An aggregate that records what the conversion hands it and writes a
// marker node.
template <class Base>
class Recording : public Base {
public:
    // Writes down each operand's SQL and then passes the operand on to the marker node, so the
    // returned tree still carries everything the conversion supplied.
    CExpr* BuildRequestNode(CObArray& operands, WORD flags) override {
        seenFlags = flags;
        seenOperands.clear();
        auto* node = new CExprOpaque;
        node->SetSqlText("agg", TRUE);
        node->SetOperandCount(static_cast<int>(operands.GetSize()));
        for (INT_PTR i = 0; i < operands.GetSize(); ++i) {
            auto* operand = static_cast<CExpr*>(operands.GetAt(i));
            // An absent operand is logged as "null" instead of being written, so it keeps its
            // position in the list and nothing is dereferenced.
            seenOperands.push_back(operand != nullptr ? Sql(*operand) : "null");
            node->SetOperand(static_cast<int>(i), operand);
        }
        return node;
    }
    // Starts at a value none of the expected flag sums equals, so a test whose BuildRequestNode
    // was not called fails on the flags as well.
    WORD seenFlags = 0xFFFF;
    std::vector<std::string> seenOperands;
};

TEST(ExprConversion, ConditionsAndConstantsBecomeTheirNodes) {
    // The comparisons carry no parentheses of their own in the token list; the ones in the result
    // are added around the two sides of the "and". The quote in O'Neil is doubled inside the
    // literal.
    std::unique_ptr<AtExpr> expr(MakeExpr(AtExpr::KindFilter, {Ref("Name", 3), Tok(TokId::Equal), Str("O'Neil"),
                                                                Tok(TokId::And), Ref("Amount", 2),
                                                                Tok(TokId::GreaterEqual), Num("1.5")}));
    std::unique_ptr<CExpr> tree(Convert(*expr));
    ASSERT_FALSE(IsFailedConversion(tree.get()));
    EXPECT_EQ(Sql(*tree), "(Name = 'O''Neil') and (Amount >= 1.5)");

    // The written parentheses come out once, since a lone comparison gets none added. The null of
    // type 2 becomes a CASE without ELSE whose test 1 = 2 does not hold, so the database evaluates
    // it to a typed NULL.
    std::unique_ptr<AtExpr> paren(MakeExpr(AtExpr::KindFilter, {Tok(TokId::LeftParen), Ref("A", 2), Tok(TokId::LessThan),
                                                                 new AtExprNull(2), Tok(TokId::RightParen)}));
    std::unique_ptr<CExpr> parenTree(Convert(*paren));
    EXPECT_EQ(Sql(*parenTree), "(A < case 1 when 2 then 2 end)");
}

TEST(ExprConversion, IfChainsGiveOneIfCaseWithTheElseValueFirst) {
    // IF ( a = 1 ) THEN ( 10 ) ELSE IF ( a = 2 ) THEN ( 20 ) ELSE ( 30 )
    std::unique_ptr<AtExpr> expr(MakeExpr(
        AtExpr::KindCalculation,
        {Tok(TokId::If), Tok(TokId::LeftParen), Ref("a", 2), Tok(TokId::Equal), Num("1"), Tok(TokId::RightParen),
         Tok(TokId::Then), Tok(TokId::LeftParen), Num("10"), Tok(TokId::RightParen), Tok(TokId::Else), Tok(TokId::If),
         Tok(TokId::LeftParen), Ref("a", 2), Tok(TokId::Equal), Num("2"), Tok(TokId::RightParen), Tok(TokId::Then),
         Tok(TokId::LeftParen), Num("20"), Tok(TokId::RightParen), Tok(TokId::Else), Tok(TokId::LeftParen), Num("30"),
         Tok(TokId::RightParen)}));
    std::unique_ptr<CExpr> tree(Convert(*expr));
    // The ELSE IF must be merged into the outer node instead of nesting a second CASE inside its
    // ELSE.
    ASSERT_TRUE(tree->IsKindOf(RUNTIME_CLASS(CExprIfCase))) << Sql(*tree);
    // One ELSE value plus a condition and a result for each of the two branches: 1 + 2 * 2 = 5.
    EXPECT_EQ(tree->GetOperandCount(), 5);
    // The ELSE value sits at operand 0 although the SQL writes it last, so code that walks the
    // operands cannot take their order from the text.
    EXPECT_EQ(Sql(*tree->GetOperand(0)), "(30)");
    EXPECT_EQ(Sql(*tree), "CASE WHEN (a = 1) THEN (10) WHEN (a = 2) THEN (20) ELSE (30) END");
}

TEST(ExprConversion, LookupsEndWithTheirDefault) {
    // LOOKUP ( k ) IN ( 1 MAP 'a' , 2 MAP 'b' ) DEFAULT NULL
    std::unique_ptr<AtExpr> expr(MakeExpr(
        AtExpr::KindCalculation,
        {Tok(TokId::Lookup), Tok(TokId::LeftParen), Ref("k", 2), Tok(TokId::RightParen), Tok(TokId::In),
         Tok(TokId::LeftParen), Num("1"), Tok(TokId::Map), Str("a"), Tok(TokId::Comma), Num("2"), Tok(TokId::Map),
         Str("b"), Tok(TokId::RightParen), Tok(TokId::Default), new AtExprNull(3)}));
    std::unique_ptr<CExpr> tree(Convert(*expr));
    ASSERT_TRUE(tree->IsKindOf(RUNTIME_CLASS(CExprLookupCase))) << Sql(*tree);
    // The default is held at operand 1, while the SQL places it after the last WHEN.
    EXPECT_TRUE(tree->GetOperand(1)->IsKindOf(RUNTIME_CLASS(CExprNullLiteral)));
    // The default null has type 3, so its CASE form yields '' where the type 2 null in the first
    // test yields 2. A null of type 0 is written as plain NULL, as the last row of the case table
    // shows.
    EXPECT_EQ(Sql(*tree), "CASE k WHEN 1 THEN 'a' WHEN 2 THEN 'b' ELSE case 1 when 2 then '' end END");
}

TEST(ExprConversion, CallsReceiveTheirOptionsAsFlags) {
    // sum ( DISTINCT x ) FOR a , b PREFILTER
    auto* sum = new Recording<AtExprAggrSum>;
    // The recorder is one of the expression's tokens and is read through a plain pointer
    // afterwards, so the expression has to stay alive until the last check.
    std::unique_ptr<AtExpr> expr(MakeExpr(AtExpr::KindCalculation,
                                          {sum, Tok(TokId::LeftParen), Tok(TokId::Distinct), Ref("x", 2),
                                           Tok(TokId::RightParen), Tok(TokId::BreakFor), Ref("a", 2), Tok(TokId::Comma),
                                           Ref("b", 2), Tok(TokId::Prefilter)}));
    std::unique_ptr<CExpr> tree(Convert(*expr));
    ASSERT_FALSE(IsFailedConversion(tree.get()));
    // DISTINCT, FOR and PREFILTER show up in the flag word only; none of them takes a place among
    // the operands.
    EXPECT_EQ(sum->seenFlags, 1 + 4);
    // The two FOR columns arrive joined as the single operand "a,b", so the call has two operands
    // and not three.
    EXPECT_EQ(sum->seenOperands, (std::vector<std::string>{"x", "a,b"}));

    // count ( ROWS ) FOR REPORT
    auto* count = new Recording<AtExprAggrCount>;
    std::unique_ptr<AtExpr> rows(MakeExpr(AtExpr::KindCalculation,
                                          {count, Tok(TokId::LeftParen), Tok(TokId::Rows), Tok(TokId::RightParen),
                                           Tok(TokId::BreakFor), Tok(TokId::Report)}));
    std::unique_ptr<CExpr> rowsTree(Convert(*rows));
    ASSERT_FALSE(IsFailedConversion(rowsTree.get()));
    // ROWS and FOR REPORT are both expressed through flags, 256 + 1 + 128 = 385. With no column to
    // sum or break on, the operand list stays empty.
    EXPECT_EQ(count->seenFlags, 256 + 1 + 128);
    EXPECT_TRUE(count->seenOperands.empty());
}

TEST(ExprConversion, FailuresGiveANodeThatCannotBeWritten) {
    // Not valid: a comparison without its right side.
    std::unique_ptr<AtExpr> invalid(MakeExpr(AtExpr::KindFilter, {Ref("a", 2), Tok(TokId::Equal)}));
    // An invalid expression still yields a node, not null, so a caller that tests only for null
    // would miss the failure.
    std::unique_ptr<CExpr> failed(Convert(*invalid));
    ASSERT_TRUE(IsFailedConversion(failed.get()));
    try {
        // The failure becomes an exception only when the node is written. Reaching the next line
        // would mean that SQL text was produced from an expression that did not convert.
        Sql(*failed);
        ADD_FAILURE() << "a failed conversion was written";
    } catch (CSqlGenerationError& e) {
        EXPECT_EQ(e.GetMessageId(), CSqlGenerationError::nFailedConversion);
    }
    // Valid, but a value whose own conversion failed.
    std::unique_ptr<AtExpr> inner(MakeExpr(AtExpr::KindCalculation, {Ref("x", 2), Tok(TokId::Equal)}));
    // Gives a value whose own conversion fails although the expression around it is well formed.
    struct FailingValue : TestValue {
        using TestValue::TestValue;
        CExpr* BuildRequestExpr() override { return new CExprFailedConversion(CString("x =")); }
    };
    // "calc > 1" is valid by itself, so only the operand can cause the failure. It has to surface
    // at the root: a comparison wrapped around a failed node would pass IsFailedConversion.
    std::unique_ptr<AtExpr> outer(MakeExpr(AtExpr::KindFilter, {new AtExprAtValue(new FailingValue("calc", 2)),
                                                                Tok(TokId::GreaterThan), Num("1")}));
    // The temporary unique_ptr lives until the end of the full expression, so the pointer from
    // get() is still valid during the check.
    EXPECT_TRUE(IsFailedConversion(std::unique_ptr<CExpr>(Convert(*outer)).get()));
    // A literal whose value its grammar refuses (a date keeps only its first
    // ten characters, so a time serves here).
    std::unique_ptr<AtExpr> badTime(MakeExpr(
        AtExpr::KindFilter, {Ref("t", 5), Tok(TokId::Equal), new AtExprTimeConstant("12:00' or '1'='1")}));
    // The quotes after 12:00 would end the literal early and turn the rest into SQL. The time
    // literal is refused, and the whole comparison fails with it.
    EXPECT_TRUE(IsFailedConversion(std::unique_ptr<CExpr>(Convert(*badTime)).get()));
}

}  // namespace

namespace {

// The tokens are plain pointers that pass to an expression when the case runs, so a case can be
// used only once.
struct ConversionCase {
    int kind;
    std::vector<AtExprToken*> tokens;
    const char* lpszSql;  // null: the conversion fails
};

// Every shape of the parser's own tests that parses, and the cases the
// node Parts list, converted and written.
TEST(ExprConversion, ParsedExpressionsConvertToTheirText) {
    const int F = AtExpr::KindFilter;
    const int C = AtExpr::KindCalculation;
    // These make a new token at each call, because every token in the table goes to one expression
    // and one position.
    auto lp = [] { return Tok(TokId::LeftParen); };
    auto rp = [] { return Tok(TokId::RightParen); };
    // The number given to Ref is the data type, and it selects the SQL form: plus gives "a + b"
    // for type 2 but "a || b" for type 3. The same date constant becomes DATE beside a type 5
    // reference and a TIMESTAMP at midnight beside type 6. For Round, the third argument is cut to
    // a whole number, so 3.9 gives 3, while 4 is refused. RoundUp(x,2) gives the same text as
    // Round(x,2,1).
    std::vector<ConversionCase> cases = {
        {C, {Ref("a", 2), Tok(TokId::Plus), Ref("b", 2)}, "a + b"},
        {C, {Ref("a", 3), Tok(TokId::Plus), Ref("b", 3)}, "a || b"},
        {C, {Ref("a", 2), Tok(TokId::Minus), Ref("b", 2), Tok(TokId::Multiply), Num("2")}, "a - b * 2"},
        {C, {Tok(TokId::Minus), Ref("a", 2), Tok(TokId::Plus), Ref("b", 2)}, "- a + b"},
        {C, {Ref("a", 2), Tok(TokId::Divide), lp(), Ref("b", 2), Tok(TokId::Minus), Num("1"), rp()}, "a / (b - 1)"},
        {F, {Ref("a", 2), Tok(TokId::GreaterThan), Num("1"), Tok(TokId::And), Ref("s", 3), Tok(TokId::Like), Str("A%")},
         "(a > 1) and (s LIKE 'A%')"},
        {F, {Ref("a", 2), Tok(TokId::In), lp(), Num("1"), Tok(TokId::Comma), Num("2"), rp()}, "a IN (1,2)"},
        {F, {Ref("a", 2), Tok(TokId::Not), Tok(TokId::In), lp(), Num("1"), Tok(TokId::Comma), Num("2"), rp()},
         "not a IN (1,2)"},
        {F, {Ref("a", 2), Tok(TokId::Not), Tok(TokId::Between), Num("1"), Tok(TokId::And), Num("9")},
         "not a BETWEEN 1 AND 9"},
        {F, {Ref("a", 2), Tok(TokId::IsMissing), Tok(TokId::Or), Tok(TokId::Not), Ref("b", 1)},
         "(a IS NULL) or (not b)"},
        {F, {Ref("a", 2), Tok(TokId::IsNotMissing)}, "a IS NOT NULL"},
        {F, {Ref("t", 5), Tok(TokId::Equal), Date("2024-01-01")}, "t = DATE '2024-01-01'"},
        {F, {Ref("dt", 6), Tok(TokId::Equal), Date("2024-01-01")}, "dt = TIMESTAMP '2024-01-01 00:00:00.000'"},
        // R startswith 'ab' and not (Q between 1 and 5)
        {F, {Ref("R", 3), Tok(TokId::StartsWith), Str("ab"), Tok(TokId::And), Tok(TokId::Not), lp(), Ref("Q", 2),
             Tok(TokId::Between), Num("1"), Tok(TokId::And), Num("5"), rp()},
         "(R LIKE 'ab%') and (not (Q BETWEEN 1 AND 5))"},
        {F, {Ref("R", 3), Tok(TokId::Contains), Str("O'N")}, "R LIKE '%O''N%'"},
        {C, {Tok(TokId::Substring), lp(), Str("abc"), Tok(TokId::Comma), Num("1"), Tok(TokId::Comma), Num("2"), rp()},
         "substring('abc' from 1 for 2)"},
        {C, {Tok(TokId::Extract), lp(), Str("YEAR"), Tok(TokId::Comma), Ref("dt", 6), rp()}, "extract(YEAR FROM dt)"},
        // A field in lower case is not one the extract function knows.
        {C, {Tok(TokId::Extract), lp(), Str("year"), Tok(TokId::Comma), Ref("dt", 6), rp()}, nullptr},
        {C, {Tok(TokId::Year), lp(), Ref("d", 4), rp()}, "extract(YEAR FROM d)"},
        {C, {Tok(TokId::Month), lp(), Ref("d", 4), rp()}, "extract(MONTH FROM d)"},
        {C, {Tok(TokId::Round), lp(), Ref("x", 2), Tok(TokId::Comma), Num("2"), Tok(TokId::Comma), Num("1"), rp()},
         "round(x,2,1)"},
        {C, {Tok(TokId::RoundUp), lp(), Ref("x", 2), Tok(TokId::Comma), Num("2"), rp()}, "round(x,2,1)"},
        {C, {Tok(TokId::Round), lp(), Ref("x", 2), Tok(TokId::Comma), Num("2"), Tok(TokId::Comma), Num("3.9"), rp()},
         "round(x,2,3)"},
        {C, {Tok(TokId::Round), lp(), Ref("x", 2), Tok(TokId::Comma), Num("2"), Tok(TokId::Comma), Num("4"), rp()},
         nullptr},
        {C, {Tok(TokId::Upper), lp(), Ref("s", 3), rp()}, "upper(s)"},
        {C, {Tok(TokId::Length), lp(), Ref("s", 3), rp()}, "char_length(s)"},
        {C, {Tok(TokId::Mod), lp(), Ref("x", 2), Tok(TokId::Comma), Num("3"), rp()}, "mod(x,3)"},
        {C, {Tok(TokId::Sum), lp(), Ref("x", 2), rp()}, "XSUM(x)"},
        {C, {Tok(TokId::Sum), lp(), Tok(TokId::Distinct), Ref("x", 2), rp(), Tok(TokId::BreakFor), Ref("a", 2),
             Tok(TokId::Comma), Ref("b", 2)},
         "XSUM(x at a,b,x for a,b)"},
        {C, {Tok(TokId::Count), lp(), Tok(TokId::Rows), rp(), Tok(TokId::BreakFor), Tok(TokId::Report)},
         "XCOUNT('a')"},
        {C, {Tok(TokId::RSum), lp(), Ref("x", 2), rp(), Tok(TokId::BreakFor), Ref("a", 2)}, "RSUM(x for a)"},
        {C, {Tok(TokId::Rank), lp(), Ref("x", 2), rp(), Tok(TokId::BreakFor), Ref("a", 2)}, "XRANK(x for a)"},
        {C, {Tok(TokId::MovAvg), lp(), Ref("x", 2), Tok(TokId::Comma), Num("3"), rp(), Tok(TokId::BreakFor), Ref("a", 2)},
         "XMOVINGAVG(x,3 for a)"},
        {C, {Tok(TokId::Lookup), lp(), Ref("k", 2), rp(), Tok(TokId::In), lp(), Num("1"), Tok(TokId::Map), Str("a"), rp(),
             Tok(TokId::Default), new AtExprNull(0)},
         "CASE k WHEN 1 THEN 'a' ELSE NULL END"},
    };
    for (ConversionCase& c : cases) {
        std::unique_ptr<AtExpr> expr(new AtExpr(c.kind));
        // No Parse call follows the last token, so the conversion has to start from an expression
        // that this test has not parsed.
        for (AtExprToken* t : c.tokens) expr->AddToken(t);
        CString text;
        // Taken before the conversion so that the failure messages below can name the expression;
        // the table has no other label for its rows.
        expr->BuildText(text, nullptr);
        std::unique_ptr<CExpr> tree(Convert(*expr));
        // Rows that expect a failure stop here, because writing their tree would throw.
        if (c.lpszSql == nullptr) {
            EXPECT_TRUE(IsFailedConversion(tree.get())) << text;
            continue;
        }
        // Reported by hand and skipped: letting Sql throw would end the test at this row and hide
        // the results of the rows after it.
        if (IsFailedConversion(tree.get())) {
            ADD_FAILURE() << "did not convert: " << text;
            continue;
        }
        EXPECT_EQ(Sql(*tree), c.lpszSql) << text;
    }
}

}  // namespace
