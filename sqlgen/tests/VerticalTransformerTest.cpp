// The building blocks of the vertical transformers: one nesting step, the
// lift of a column into the outer select, and expressions rewritten over an
// inner projection.
#include <gtest/gtest.h>

#include "CExprArithmetic.h"
#include "CVerticalTransformer.h"
#include "TransformerTestSupport.h"

using namespace xtest;

namespace {

// A vertical transformer that does nothing of its own.
class PlainVertical : public CVerticalTransformer {
public:
    explicit PlainVertical(BOOL bWhole = FALSE) : CVerticalTransformer(nullptr, 0) { SetWholeExpressionMatching(bWhole); }
    void Transform() override {}
};

CExpr* Times(CExpr* a, CExpr* b) {
    auto* p = new CExprMultiplication;
    p->Init(a, b);
    return p;
}

class VerticalTransformer : public ::testing::Test {
protected:
    sqltest::TestRun run;
};

TEST_F(VerticalTransformer, NestingMovesDistinctAndOrderUpUnderTheInnerNames) {
    CRqtHandle root;
    CRqtSpecSelect* pSelect = Select(Table("\"t\"", "T1"), {Col("T1.\"a\""), Col("T1.\"b\"")}, TRUE);
    root.AddChild(pSelect);
    pSelect->SetSlot(CRqtSpecSelect::ORDER_BY, OrderByNames({"c2"}));
    PlainVertical vertical;
    vertical.NestUnderNewSelect(*pSelect);
    EXPECT_EQ(Text(root), "SELECT DISTINCT c1 AS c1,\n       c2 AS c2\nFROM \n(SELECT T1.\"a\" AS c1,\n       T1.\"b\" AS c2\n"
                          "FROM \"t\" T1\n) D1\nORDER BY c2 ASC\n");
}

TEST_F(VerticalTransformer, ALiftedColumnIsComputedOverTheInnerNames) {
    CRqtHandle root;
    CRqtSpecSelect* pInner = Select(Table("\"t\"", "T1"), {Col("T1.\"a\""), Col("T1.\"b\""), Sum(Col("T1.\"x\""))});
    root.AddChild(pInner);
    PlainVertical vertical;
    CRqtSpecSelect* pOuter = vertical.NestUnderNewSelect(*pInner);
    BOOL bReused = FALSE;
    pOuter->AddColumn(Times(Col("c3"), sqltest::Num("2")), nullptr, TRUE, bReused);
    CDerivedColumn* pSum = pInner->GetProjection()->GetColumn(2);
    ASSERT_TRUE(vertical.LiftColumn(pSum, *pInner->GetProjection(), *pOuter->GetProjection()));
    EXPECT_EQ(Text(root),
              "SELECT c1 AS c1,\n       c2 AS c2,\n       XSUM(c5) AS c3,\n       XSUM(c5) * 2 AS c4\nFROM \n"
              "(SELECT T1.\"a\" AS c1,\n       T1.\"b\" AS c2,\n       T1.\"x\" AS c5\nFROM \"t\" T1\n) D1\n");
    // A column no outer column reads stays where it is.
    CDerivedColumn* pFirst = pInner->GetProjection()->GetColumn(0);
    BOOL bLifted = TRUE;
    CRqtSpecProject other;
    bLifted = vertical.LiftColumn(pFirst, *pInner->GetProjection(), other);
    EXPECT_FALSE(bLifted);
    EXPECT_EQ(pInner->GetProjection()->GetColumn(0), pFirst);
}

TEST_F(VerticalTransformer, ExpressionsAreRewrittenOverTheProjection) {
    CRqtHandle root;
    CRqtSpecSelect* pInner = Select(Table("\"t\"", "T1"), {Plus(Col("T1.\"a\""), Col("T1.\"b\""))});
    root.AddChild(pInner);
    CRqtSpecProject* pP = pInner->GetProjection();
    PlainVertical plain;
    // A name of the projection stays the same node.
    std::unique_ptr<CExpr> name(Col("c1"));
    EXPECT_EQ(plain.RewriteOverProjection(pP, name.get(), FALSE), name.get());
    // A plain column is added once.
    CExpr* pFirst = plain.RewriteOverProjection(pP, Col("T1.\"c\""), FALSE);
    CExprHolder again(Col("T1.\"c\""));
    CExpr* pSecond = plain.RewriteOverProjection(pP, again.Get(), FALSE);
    EXPECT_EQ(Text(*pFirst), "c2");
    EXPECT_EQ(Text(*pSecond), "c2");
    EXPECT_EQ(pP->GetColumnCount(), 2);
    // Matching the whole sum finds its column; otherwise the operands are
    // named one by one.
    CExprHolder whole(Plus(Col("T1.\"a\""), Col("T1.\"b\"")));
    EXPECT_EQ(Text(*plain.RewriteOverProjection(pP, whole.Get(), TRUE)), "c1");
    CExprHolder parts(Plus(Col("T1.\"a\""), Col("T1.\"b\"")));
    EXPECT_EQ(Text(*plain.RewriteOverProjection(pP, parts.Get(), FALSE)), "c3 + c4");
    // Constants and aggregates are never columns of their own.
    CExprHolder aggregate(Times(Sum(Col("T1.\"d\"")), sqltest::Num("3")));
    EXPECT_EQ(Text(*plain.RewriteOverProjection(pP, aggregate.Get(), TRUE)), "XSUM(c5) * 3");
    EXPECT_EQ(pP->GetColumnCount(), 5);
}

}  // namespace
