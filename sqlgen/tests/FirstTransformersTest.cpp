// The projection-deleting, client/server aggregate and explicit running
// aggregate transformers on trees built by hand: their exact SQL texts.
#include <gtest/gtest.h>

#include "TransformerTestSupport.h"
#include "CCondExpr.h"
#include "XformClientServerAggr.h"
#include "XformDelProj.h"
#include "XformExplicitRAggr.h"

using namespace xtest;

namespace {

class FirstTransformers : public ::testing::Test {
protected:
    sqltest::TestRun run;
};

// outer(<names>) over inner(T1.a AS c1, T1.b AS c2, T1.c AS c3).
CRqtSpecSelect* OverThreeColumns(CRqtHandle& root, std::initializer_list<const char*> outerNames) {
    CRqtSpecSelect* pInner = Select(Table("\"t\"", "T1"), {Col("T1.\"a\""), Col("T1.\"b\""), Col("T1.\"c\"")});
    auto* pOuter = new CRqtSpecSelect;
    root.AddChild(pOuter);
    pOuter->Init(FALSE);
    pOuter->GetFromList()->AddDerivedTable(pInner);
    for (const char* lpszName : outerNames) {
        BOOL bReused = FALSE;
        pOuter->AddColumn(Col(lpszName), nullptr, TRUE, bReused);
    }
    return pOuter;
}

TEST_F(FirstTransformers, AProjectingOuterSelectGivesWayToTheInnerOne) {
    CRqtHandle root;
    CRqtSpecSelect* pOuter = OverThreeColumns(root, {"c3", "c1"});
    pOuter->GetSingleDerivedSelect()->SetSlot(CRqtSpecSelect::ORDER_BY, OrderByNames({"c1"}));
    RunControllers(root, {new CRqtXCtlrDelProj});
    // The inner select lists (c3, c1) under the outer names c4, c5 and sorts
    // by the outer name of c1; c2 is gone.
    EXPECT_EQ(Text(root), "SELECT T1.\"c\" AS c4,\n       T1.\"a\" AS c5\nFROM \"t\" T1\nORDER BY c5 ASC\n");
}

TEST_F(FirstTransformers, AnOuterSelectThatFiltersSortsOrIsDistinctStays) {
    for (int nCase = 0; nCase < 3; ++nCase) {
        run->SetColumnCounter(1);
        run->SetDerivedTableCounter(1);
        CRqtHandle root;
        CRqtSpecSelect* pOuter = OverThreeColumns(root, {"c1"});
        if (nCase == 0) {
            auto* pFilter = new CRqtSpecDataFilter;
            pFilter->SetCondition(MakeComparison(63, Col("c1"), sqltest::Num("1")));
            pOuter->SetSlot(CRqtSpecSelect::DATA_FILTER, pFilter);
        }
        if (nCase == 1) pOuter->SetSlot(CRqtSpecSelect::ORDER_BY, OrderByNames({"c1"}));
        if (nCase == 2) pOuter->SetDistinct(TRUE);
        const std::string before = Text(root);
        RunControllers(root, {new CRqtXCtlrDelProj});
        EXPECT_EQ(Text(root), before) << nCase;
    }
}

// A deviation or variance in the database form.
template <class Aggregate>
CExprAggr* DatabaseForm(CExpr* pArgument) {
    auto* p = new Aggregate;
    p->Init(pArgument, nullptr, nullptr, FALSE, FALSE);
    p->SetDatabaseComputed(TRUE);
    return p;
}

// outer(c1 of D1, c3 of D2) over D1 = grand total S(SUM(T1.x)) and D2 =
// the select grouped by T1.a (T1.a, SUM(T1.x)).
CRqtSpecSelect* TotalsBesideGroups(CRqtHandle& root, CExpr* pTotal, BOOL bOuterGrouped) {
    CRqtSpecSelect* pTotalSelect = Select(Table("\"t\"", "T1"), {pTotal});
    auto* pGrand = new CRqtSpecGroupBy;
    pGrand->SetGrandTotal(TRUE);
    pTotalSelect->SetSlot(CRqtSpecSelect::GROUP_BY, pGrand);
    CRqtSpecSelect* pGroups = Select(Table("\"t\"", "T1"), {Col("T1.\"a\""), Sum(Col("T1.\"x\""), nullptr, TRUE)});
    auto* pGroupBy = new CRqtSpecGroupBy;
    pGroupBy->CopyColumnsFrom(*std::unique_ptr<CExpr>(List({"T1.\"a\""})));
    pGroupBy->SetOutput(TRUE);
    if (!bOuterGrouped) pGroupBy->SetGrandTotal(FALSE);
    pGroups->SetSlot(CRqtSpecSelect::GROUP_BY, pGroupBy);
    auto* pOuter = new CRqtSpecSelect;
    root.AddChild(pOuter);
    pOuter->Init(FALSE);
    pOuter->GetFromList()->AddDerivedTable(pTotalSelect);
    pOuter->GetFromList()->AddDerivedTable(pGroups);
    BOOL bReused = FALSE;
    pOuter->AddColumn(Col("c1"), nullptr, TRUE, bReused);
    pOuter->AddColumn(Col("c3"), nullptr, TRUE, bReused);
    return pOuter;
}

TEST_F(FirstTransformers, ADatabaseTotalMovesOverTheFinerGroups) {
    CRqtHandle root;
    TotalsBesideGroups(root, Sum(Col("T1.\"x\""), nullptr, TRUE), TRUE);
    RunControllers(root, {new CRqtXCtlrClientServerAggr});
    // The total is summed over the groups' sums; its own select left the
    // FROM list.
    EXPECT_EQ(Text(root),
              "SELECT XSUM(c6) AS c4,\n       c3 AS c5\nFROM \n(SELECT T1.\"a\" AS c2,\n       SUM(T1.\"x\") AS c3,\n"
              "       SUM(T1.\"x\") AS c6\nFROM \"t\" T1\nGROUP BY T1.\"a\"\n) D2\n");
}

TEST_F(FirstTransformers, ACountOfRowsOverTheFinerGroupsSumsTheirCounts) {
    CRqtHandle root;
    TotalsBesideGroups(root, Count(nullptr, FALSE, TRUE), TRUE);
    RunControllers(root, {new CRqtXCtlrClientServerAggr});
    // Not a count of the groups: each group counts its rows.
    EXPECT_EQ(Text(root),
              "SELECT XSUM(c6 at c2) AS c4,\n       c3 AS c5\nFROM \n(SELECT T1.\"a\" AS c2,\n       SUM(T1.\"x\") AS c3,\n"
              "       COUNT(*) AS c6\nFROM \"t\" T1\nGROUP BY T1.\"a\"\n) D2\n");
}

TEST_F(FirstTransformers, TotalsBesideDetailRowsReadTheDetailSelectNotTheCoarserGroups) {
    // outer(c1 of D1, c3 of D2, c5 of D3): the report total D1, the totals
    // for T1.a D2 joined on T1.a to the detail rows D3.
    CRqtHandle root;
    CRqtSpecSelect* pTotal = Select(Table("\"t\"", "T1"), {Sum(Col("T1.\"x\""), nullptr, TRUE)});
    auto* pGrand = new CRqtSpecGroupBy;
    pGrand->SetGrandTotal(TRUE);
    pTotal->SetSlot(CRqtSpecSelect::GROUP_BY, pGrand);
    CRqtSpecSelect* pGroups =
        Select(Table("\"t\"", "T1"), {Col("T1.\"a\""), Sum(Col("T1.\"x\""), List({"T1.\"a\""}), TRUE)});
    auto* pGroupBy = new CRqtSpecGroupBy;
    pGroupBy->CopyColumnsFrom(*std::unique_ptr<CExpr>(List({"T1.\"a\""})));
    pGroupBy->SetOutput(TRUE);
    pGroups->SetSlot(CRqtSpecSelect::GROUP_BY, pGroupBy);
    CRqtSpecSelect* pDetail = Select(Table("\"t\"", "T1"), {Col("T1.\"a\""), Col("T1.\"x\"")});
    auto* pOuter = new CRqtSpecSelect;
    root.AddChild(pOuter);
    pOuter->Init(FALSE);
    for (CRqtSpecSelect* pSelect : {pTotal, pGroups, pDetail}) pOuter->GetFromList()->AddDerivedTable(pSelect);
    static_cast<CRqtSpecTableReference*>(pOuter->GetFromList()->GetChild(1))
        ->SetChild(2, MakeComparison(63, Col("c4"), Col("c2")));
    for (const char* lpszName : {"c1", "c3", "c5"}) {
        BOOL bReused = FALSE;
        pOuter->AddColumn(Col(lpszName), nullptr, TRUE, bReused);
    }
    RunControllers(root, {new CRqtXCtlrClientServerAggr});
    // Both totals are taken over the detail rows, once each; summing the
    // groups' totals on every detail row would multiply them.
    EXPECT_EQ(Text(root),
              "SELECT XSUM(c5) AS c6,\n       XSUM(c5 for c4) AS c7,\n       c5 AS c8\nFROM \n"
              "(SELECT T1.\"a\" AS c2,\n       SUM(T1.\"x\") AS c3\nFROM \"t\" T1\nGROUP BY T1.\"a\"\n) D2,\n     \n"
              "(SELECT T1.\"a\" AS c4,\n       T1.\"x\" AS c5\nFROM \"t\" T1\n) D3\nWHERE (c4 = c2)\n");
}

// The level select of totals for T1.a over the rows the detail select reads
// (the SQL grouping shares their FROM list), joined to the detail rows:
// once its sum is taken over the details, the join reads nothing of it.
// It leaves only when nothing else reads it and the join kept every detail
// row once (a null-safe term on each of its grouping columns).
TEST_F(FirstTransformers, ALevelSelectThatNothingReadsAfterTheMoveLeavesWithItsJoin) {
    struct Case {
        const char* what;
        bool bNullSafe;
        bool bReadsGroupColumn;
        bool bLeaves;
    };
    const Case cases[] = {
        {"joined null-safely, read by nothing", true, false, true},
        {"joined by equality, which drops the rows without a value", false, false, false},
        {"its grouping column read by the outer select", true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        run->SetColumnCounter(1);
        run->SetDerivedTableCounter(1);
        CRqtHandle root;
        // D1 = (T1.a AS c1, SUM(T1.x) AS c2) grouped by T1.a; D2 = the
        // details (T1.a AS c3, T1.x AS c4).
        CRqtSpecSelect* pGroups =
            Select(Table("\"t\"", "T1"), {Col("T1.\"a\""), Sum(Col("T1.\"x\""), List({"T1.\"a\""}), TRUE)});
        auto* pGroupBy = new CRqtSpecGroupBy;
        pGroupBy->CopyColumnsFrom(*std::unique_ptr<CExpr>(List({"T1.\"a\""})));
        pGroupBy->SetOutput(TRUE);
        pGroups->SetSlot(CRqtSpecSelect::GROUP_BY, pGroupBy);
        CRqtSpecSelect* pDetail = Select(Table("\"t\"", "T1"), {Col("T1.\"a\""), Col("T1.\"x\"")});
        pGroups->SetSlot(CRqtSpecSelect::FROM_LIST, pDetail->GetFromList());
        auto* pOuter = new CRqtSpecSelect;
        root.AddChild(pOuter);
        pOuter->Init(FALSE);
        for (CRqtSpecSelect* pSelect : {pGroups, pDetail}) pOuter->GetFromList()->AddDerivedTable(pSelect);
        CExpr* pJoin = MakeComparison(63, Col("c3"), Col("c1"));
        if (c.bNullSafe) {
            auto* pDetailNull = new CCondExprNullPred;
            pDetailNull->Init(Col("c3"), FALSE);
            auto* pLevelNull = new CCondExprNullPred;
            pLevelNull->Init(Col("c1"), FALSE);
            pJoin = MakeOr(pJoin, MakeAnd(pDetailNull, pLevelNull));
        }
        static_cast<CRqtSpecTableReference*>(pOuter->GetFromList()->GetChild(0))->SetChild(2, pJoin);
        BOOL bReused = FALSE;
        pOuter->AddColumn(Col("c2"), nullptr, TRUE, bReused);
        if (c.bReadsGroupColumn) pOuter->AddColumn(Col("c1"), nullptr, TRUE, bReused);
        RunControllers(root, {new CRqtXCtlrClientServerAggr});
        const std::string text = Text(root);
        // The total is taken over the detail rows in every case.
        EXPECT_NE(text.find("XSUM(c4 for c3)"), std::string::npos) << text;
        EXPECT_EQ(text.find("GROUP BY") == std::string::npos, c.bLeaves) << text;
        if (c.bLeaves) {
            EXPECT_EQ(text, "SELECT XSUM(c4 for c3) AS c5\nFROM \n(SELECT T1.\"a\" AS c3,\n       T1.\"x\" AS c4\n"
                            "FROM \"t\" T1\n) D2\n");
        }
    }
}

TEST_F(FirstTransformers, ADistinctCountOrADeviationOverGroupsOrAProgramAggregateStaysWhereItIs) {
    {
        CRqtHandle root;
        TotalsBesideGroups(root, Count(Col("T1.\"x\""), TRUE, TRUE), TRUE);
        const std::string before = Text(root);
        RunControllers(root, {new CRqtXCtlrClientServerAggr});
        EXPECT_EQ(Text(root), before);
    }
    for (CExprAggr* pDeviation : {DatabaseForm<CExprAggrStdDev>(Col("T1.\"x\"")),
                                  DatabaseForm<CExprAggrVariance>(Col("T1.\"x\""))}) {
        // The deviation of the groups' deviations is not the deviation of
        // their rows.
        run->SetColumnCounter(1);
        CRqtHandle root;
        TotalsBesideGroups(root, pDeviation, TRUE);
        const std::string before = Text(root);
        RunControllers(root, {new CRqtXCtlrClientServerAggr});
        EXPECT_EQ(Text(root), before);
    }
    {
        run->SetColumnCounter(1);
        CRqtHandle root;
        TotalsBesideGroups(root, Sum(Col("T1.\"x\""), nullptr, FALSE), TRUE);
        const std::string before = Text(root);
        RunControllers(root, {new CRqtXCtlrClientServerAggr});
        EXPECT_EQ(Text(root), before);
    }
    {
        // A select at the top has no outer select.
        run->SetColumnCounter(1);
        CRqtHandle root;
        root.AddChild(Select(Table("\"t\"", "T1"), {Sum(Col("T1.\"x\""), nullptr, TRUE)}));
        const std::string before = Text(root);
        RunControllers(root, {new CRqtXCtlrClientServerAggr});
        EXPECT_EQ(Text(root), before);
    }
}

TEST_F(FirstTransformers, CompatibleOrderingsShareOneSplitWhoseInnerSelectSortsByTheLonger) {
    CRqtHandle root;
    root.AddChild(Select(Table("\"t\"", "T1"),
                         {Col("T1.\"yr\""), Col("T1.\"mo\""),
                          RunningSum(Col("T1.\"amt\""), Ordering({"T1.\"yr\"", "T1.\"mo\""})),
                          RunningSum(Col("T1.\"amt\""), Ordering({"T1.\"yr\""}))}));
    RunControllers(root, {new CRqtXCtlrExplicitRAggr});
    EXPECT_EQ(Text(root),
              "SELECT c1 AS c1,\n       c2 AS c2,\n       RSUM(c5) AS c3,\n       RSUM(c5) AS c4\nFROM \n"
              "(SELECT T1.\"yr\" AS c1,\n       T1.\"mo\" AS c2,\n       T1.\"amt\" AS c5\nFROM \"t\" T1\n"
              "ORDER BY c1 ASC,c2 ASC\n) D1\n");
}

}  // namespace
