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

std::string Sql(CExpr& node) {
    CString text;
    node.GenerateSql(text);
    return std::string(text);
}

std::unique_ptr<CExpr> Convert(AtExpr& expr) { return std::unique_ptr<CExpr>(expr.BuildRequestExpr()); }

// An aggregate that records what the conversion hands it and writes a
// marker node.
template <class Base>
class Recording : public Base {
public:
    CExpr* BuildRequestNode(CObArray& operands, WORD flags) override {
        seenFlags = flags;
        seenOperands.clear();
        auto* node = new CExprOpaque;
        node->SetSqlText("agg", TRUE);
        node->SetOperandCount(static_cast<int>(operands.GetSize()));
        for (INT_PTR i = 0; i < operands.GetSize(); ++i) {
            auto* operand = static_cast<CExpr*>(operands.GetAt(i));
            seenOperands.push_back(operand != nullptr ? Sql(*operand) : "null");
            node->SetOperand(static_cast<int>(i), operand);
        }
        return node;
    }
    WORD seenFlags = 0xFFFF;
    std::vector<std::string> seenOperands;
};

TEST(ExprConversion, ConditionsAndConstantsBecomeTheirNodes) {
    std::unique_ptr<AtExpr> expr(MakeExpr(AtExpr::KindFilter, {Ref("Name", 3), Tok(TokId::Equal), Str("O'Neil"),
                                                                Tok(TokId::And), Ref("Amount", 2),
                                                                Tok(TokId::GreaterEqual), Num("1.5")}));
    std::unique_ptr<CExpr> tree(Convert(*expr));
    ASSERT_FALSE(IsFailedConversion(tree.get()));
    EXPECT_EQ(Sql(*tree), "(Name = 'O''Neil') and (Amount >= 1.5)");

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
    ASSERT_TRUE(tree->IsKindOf(RUNTIME_CLASS(CExprIfCase))) << Sql(*tree);
    EXPECT_EQ(tree->GetOperandCount(), 5);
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
    EXPECT_TRUE(tree->GetOperand(1)->IsKindOf(RUNTIME_CLASS(CExprNullLiteral)));
    EXPECT_EQ(Sql(*tree), "CASE k WHEN 1 THEN 'a' WHEN 2 THEN 'b' ELSE case 1 when 2 then '' end END");
}

TEST(ExprConversion, CallsReceiveTheirOptionsAsFlags) {
    // sum ( DISTINCT x ) FOR a , b PREFILTER
    auto* sum = new Recording<AtExprAggrSum>;
    std::unique_ptr<AtExpr> expr(MakeExpr(AtExpr::KindCalculation,
                                          {sum, Tok(TokId::LeftParen), Tok(TokId::Distinct), Ref("x", 2),
                                           Tok(TokId::RightParen), Tok(TokId::BreakFor), Ref("a", 2), Tok(TokId::Comma),
                                           Ref("b", 2), Tok(TokId::Prefilter)}));
    std::unique_ptr<CExpr> tree(Convert(*expr));
    ASSERT_FALSE(IsFailedConversion(tree.get()));
    EXPECT_EQ(sum->seenFlags, 1 + 4);
    EXPECT_EQ(sum->seenOperands, (std::vector<std::string>{"x", "a,b"}));

    // count ( ROWS ) FOR REPORT
    auto* count = new Recording<AtExprAggrCount>;
    std::unique_ptr<AtExpr> rows(MakeExpr(AtExpr::KindCalculation,
                                          {count, Tok(TokId::LeftParen), Tok(TokId::Rows), Tok(TokId::RightParen),
                                           Tok(TokId::BreakFor), Tok(TokId::Report)}));
    std::unique_ptr<CExpr> rowsTree(Convert(*rows));
    ASSERT_FALSE(IsFailedConversion(rowsTree.get()));
    EXPECT_EQ(count->seenFlags, 256 + 1 + 128);
    EXPECT_TRUE(count->seenOperands.empty());
}

TEST(ExprConversion, FailuresGiveANodeThatCannotBeWritten) {
    // Not valid: a comparison without its right side.
    std::unique_ptr<AtExpr> invalid(MakeExpr(AtExpr::KindFilter, {Ref("a", 2), Tok(TokId::Equal)}));
    std::unique_ptr<CExpr> failed(Convert(*invalid));
    ASSERT_TRUE(IsFailedConversion(failed.get()));
    try {
        Sql(*failed);
        ADD_FAILURE() << "a failed conversion was written";
    } catch (CSqlGenerationError& e) {
        EXPECT_EQ(e.GetMessageId(), CSqlGenerationError::nFailedConversion);
    }
    // Valid, but a value whose own conversion failed.
    std::unique_ptr<AtExpr> inner(MakeExpr(AtExpr::KindCalculation, {Ref("x", 2), Tok(TokId::Equal)}));
    struct FailingValue : TestValue {
        using TestValue::TestValue;
        CExpr* BuildRequestExpr() override { return new CExprFailedConversion(CString("x =")); }
    };
    std::unique_ptr<AtExpr> outer(MakeExpr(AtExpr::KindFilter, {new AtExprAtValue(new FailingValue("calc", 2)),
                                                                Tok(TokId::GreaterThan), Num("1")}));
    EXPECT_TRUE(IsFailedConversion(std::unique_ptr<CExpr>(Convert(*outer)).get()));
    // A literal whose value its grammar refuses (a date keeps only its first
    // ten characters, so a time serves here).
    std::unique_ptr<AtExpr> badTime(MakeExpr(
        AtExpr::KindFilter, {Ref("t", 5), Tok(TokId::Equal), new AtExprTimeConstant("12:00' or '1'='1")}));
    EXPECT_TRUE(IsFailedConversion(std::unique_ptr<CExpr>(Convert(*badTime)).get()));
}

}  // namespace
