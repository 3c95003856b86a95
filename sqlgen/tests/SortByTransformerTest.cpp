// The sort-by pair: a running aggregate that has no ordering of its own and
// does not follow the result order takes its select's ORDER BY.
#include <gtest/gtest.h>

#include "CCondExpr.h"
#include "TransformerTestSupport.h"
#include "XformSortBy.h"

using namespace xtest;

namespace {

// The column texts reach the output verbatim, so the T1 prefix must equal the correlation name
// given to Table in every test, and the expected strings repeat the same spelling.
const char* const kRegion = "T1.\"region_code\"";
const char* const kId = "T1.\"customer_id\"";
const char* const kLimit = "T1.\"credit_limit\"";

// An explicit running total without an ordering of its own.
CExprAggrSum* Unordered(CExpr* pArgument, CExpr* pForList = nullptr) {
    // The null second argument is the missing ordering, which is the state the transformer looks
    // for. Tests that need an ordered aggregate call RunningSum with an Ordering instead.
    return RunningSum(pArgument, nullptr, pForList);
}

// Builds an ORDER BY whose keys are result column names such as c1, not source columns. The
// transformer therefore has to look each name up in the select list. List order is sort priority.
CRqtSpecOrderBy* Keys(std::initializer_list<std::pair<const char*, int>> keys) {
    auto* p = new CRqtSpecOrderBy;
    for (const auto& [lpszName, nDirection] : keys) {
        auto* pKey = new CRqtSpecSortSpec;
        pKey->InitWithName(lpszName, nDirection);
        p->AddSpec(pKey);
    }
    return p;
}

// Since run is declared before root, it is constructed first and destroyed last, so the tree never
// outlives the run it was built under.
class SortBy : public ::testing::Test {
protected:
    // The tree stays alive until the test ends, so that its nodes can be
    // asked afterwards.
    std::string Transformed(CRqtSpecSelect* pSelect) {
        root.AddChild(pSelect);
        RunControllers(root, {new CRqtXCtlrSortBy});
        return Text(root);
    }
    sqltest::TestRun run;
    CRqtHandle root;
};

// Keys c1, c3, c2 show the mapping: c1 becomes region_code asc, c3 is the aggregate itself and is
// skipped, c2 becomes customer_id desc. Ordering a running total by its own value would be
// circular. The statement's own ORDER BY keeps all three keys.
TEST_F(SortBy, TheRunningOrderFollowsTheOrderByWithoutTheAggregatesOwnColumn) {
    CExprAggrSum* pRunning = Unordered(Col(kLimit));
    CRqtSpecSelect* pSelect = Select(Table("\"customers\"", "T1"), {Col(kRegion), Col(kId), pRunning});
    pSelect->SetSlot(CRqtSpecSelect::ORDER_BY,
                     Keys({{"c1", SORT_ASCENDING}, {"c3", SORT_ASCENDING}, {"c2", SORT_DESCENDING}}));
    EXPECT_EQ(Transformed(pSelect),
              "SELECT T1.\"region_code\" AS c1,\n       T1.\"customer_id\" AS c2,\n       "
              "RSUM(T1.\"credit_limit\")<CExprROrderedBy> [T1.\"region_code\" asc],[T1.\"customer_id\" desc] "
              "AS c3\nFROM \"customers\" T1\nORDER BY c1 ASC,c3 ASC,c2 DESC\n");
    EXPECT_TRUE(pRunning->IsOrderingFromSortBy());
}

TEST_F(SortBy, OrderedOrResultOrderAggregatesAreLeftAlone) {
    auto* pImplicit = new CExprAggrSum;
    // Init is called directly because this aggregate has to be of the kind that follows the result
    // order. It has no explicit ordering either, so a missing ordering alone must not be enough to
    // get it served.
    pImplicit->Init(Col(kLimit), nullptr, nullptr, TRUE, FALSE, FALSE, nullptr, TRUE);
    CRqtSpecSelect* pSelect = Select(Table("\"customers\"", "T1"),
                                     {Col(kRegion), RunningSum(Col(kLimit), Ordering({kId})), pImplicit});
    pSelect->SetSlot(CRqtSpecSelect::ORDER_BY, Keys({{"c1", SORT_ASCENDING}}));
    root.AddChild(pSelect);
    // Any ordering the transformer added would show up in the text as a CExprROrderedBy part, so
    // equal texts before and after mean neither aggregate was touched.
    const std::string before = Text(root);
    RunControllers(root, {new CRqtXCtlrSortBy});
    EXPECT_EQ(Text(root), before);
}

TEST_F(SortBy, WithoutAnOrderByTheAggregateGetsAnEmptyOrderingAndTheMark) {
    CExprAggrSum* pRunning = Unordered(Col(kLimit));
    EXPECT_EQ(
        Transformed(Select(Table("\"customers\"", "T1"), {Col(kRegion), pRunning})),
        "SELECT T1.\"region_code\" AS c1,\n       RSUM(T1.\"credit_limit\") AS c2\nFROM \"customers\" T1\n");
    // The text looks the same as for an untouched aggregate, so only the mark shows that it was
    // served.
    EXPECT_TRUE(pRunning->IsOrderingFromSortBy());
}

TEST_F(SortBy, AnAggregateInTheListAndTheSummaryConditionIsOrderedOnce) {
    CExprAggrSum* pRunning = Unordered(Col(kLimit));
    CRqtSpecSelect* pSelect = Select(Table("\"customers\"", "T1"), {Col(kRegion), Col(kId), pRunning});
    pSelect->SetSlot(CRqtSpecSelect::ORDER_BY, Keys({{"c2", SORT_ASCENDING}}));
    auto* pFilter = new CRqtSpecSummaryFilter;
    // The same node hangs in the select list and in the condition, so a walk over the tree meets
    // it twice. The expected text prints it in both places, each time with the single key
    // customer_id asc.
    pFilter->SetCondition(MakeComparison(64, pRunning, sqltest::Num("1000")));
    pSelect->SetSlot(CRqtSpecSelect::SUMMARY_FILTER, pFilter);
    EXPECT_EQ(Transformed(pSelect),
              "SELECT T1.\"region_code\" AS c1,\n       T1.\"customer_id\" AS c2,\n       "
              "RSUM(T1.\"credit_limit\")<CExprROrderedBy> [T1.\"customer_id\" asc] AS c3\nFROM \"customers\" "
              "T1\nWHERE (RSUM(T1.\"credit_limit\")<CExprROrderedBy> [T1.\"customer_id\" asc] > 1000)\nORDER "
              "BY c2 ASC\n");
}

TEST_F(SortBy, RunningAggregatesInsideAServedOneAreServedInASecondPass) {
    // A running total of running totals: the inner one is found inside the
    // outer one's argument once the outer one is served.
    CExprAggrSum* pInner = Unordered(Col(kLimit));
    CExprAggrSum* pOuter = Unordered(pInner);
    CRqtSpecSelect* pSelect = Select(Table("\"customers\"", "T1"), {Col(kId), pOuter});
    pSelect->SetSlot(CRqtSpecSelect::ORDER_BY, Keys({{"c1", SORT_DESCENDING}}));
    // Both levels take the same key: c1 DESC resolves to customer_id desc for the outer total and
    // again for the inner one.
    EXPECT_EQ(Transformed(pSelect),
              "SELECT T1.\"customer_id\" AS c1,\n       RSUM(RSUM(T1.\"credit_limit\")<CExprROrderedBy> "
              "[T1.\"customer_id\" desc])<CExprROrderedBy> [T1.\"customer_id\" desc] AS c2\nFROM "
              "\"customers\" T1\nORDER BY c1 DESC\n");
    EXPECT_TRUE(pInner->IsOrderingFromSortBy());
}

}  // namespace
