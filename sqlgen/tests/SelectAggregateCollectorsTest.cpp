// The select-list questions the transformers ask about aggregates: which
// running aggregates follow the result order, which still wait for their
// own ordering, which are not running at all, and whether the program must
// compute one of them. Nested aggregates count as much as top-level ones.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "TransformerTestSupport.h"

using namespace xtest;

namespace {

// One select whose columns hold every kind of aggregate, each known by a
// label, and the collectors' answers in labels.
class SelectAggregateCollectorsTest : public ::testing::Test {
protected:
    // Labels are kept by node address, so an aggregate has to be labelled as the very node that
    // goes into the tree. The return value allows labelling in the middle of a nested expression.
    CExpr* Named(const char* lpszLabel, CExprAggr* pAggregate) {
        m_labels[pAggregate] = lpszLabel;
        return pAggregate;
    }

    // The select belongs to m_root and is released with the fixture. The result is child 0 of the
    // root, so a second call in the same test would return the first select again.
    CRqtSpecSelect& Build(std::initializer_list<CExpr*> columns) {
        m_root.AddChild(Select(Table("\"orders\"", "T1"), columns));
        return *static_cast<CRqtSpecSelect*>(m_root.GetChild(0));
    }

    std::vector<std::string> Labels(const std::vector<CExprAggr*>& list) {
        std::vector<std::string> labels;
        // An aggregate nobody labelled shows up as "?" and fails the comparison visibly; reading
        // the map without the check would quietly insert an empty label.
        for (CExprAggr* pAggregate : list) labels.push_back(m_labels.count(pAggregate) ? m_labels[pAggregate] : "?");
        return labels;
    }

    // Declared before the tree, the run is opened before any column asks for a name and is closed
    // only after the tree is gone.
    sqltest::TestRun m_run;
    CRqtHandle m_root;
    std::map<const CExprAggr*, std::string> m_labels;
};

// Each list must hold exactly the labels of its kind, in the expected order. Three running sums
// belong in none of them: "applied", "unordered" and "db-running".
TEST_F(SelectAggregateCollectorsTest, EachCollectorTakesItsKindFromEveryColumnAtAnyDepth) {
    auto* pApplied = RunningSum(Col("T1.\"d\""), Ordering({"T1.\"k\""}));
    // This sum has an ordering of its own, like "ordered", but the mark says it no longer waits
    // for it. That alone keeps it out of the second list.
    pApplied->SetOrderingApplied();
    auto* pDatabaseRunning = RunningInResultOrder(Col("T1.\"e\""));
    // It is made like "rsum", yet computing it in the database takes it out of the result-order
    // list, and being a running one it does not enter the non-running list either.
    pDatabaseRunning->SetDatabaseComputed(TRUE);
    // The inner sum of the running one is found inside its argument; the
    // running one inside the outer sum's argument.
    auto* pOuter = Agg<CExprAggrMax>(
        static_cast<CExprAggr*>(Named("rsum-in-max", RunningInResultOrder(Col("T1.\"f\"")))));
    // Nesting is tested in both directions: a running sum inside a plain maximum, and a plain
    // minimum inside a running sum that itself sits in an addition. Each must be reported by its
    // own kind, whatever encloses it.
    CRqtSpecSelect& select = Build({
        Col("T1.\"a\""),
        Named("rsum", RunningInResultOrder(Col("T1.\"a\""))),
        Named("ordered", RunningSum(Col("T1.\"b\""), Ordering({"T1.\"k\""}))),
        Named("applied", pApplied),
        Named("unordered", RunningSum(Col("T1.\"c\""), new CExprROrderedBy)),
        Named("db-running", pDatabaseRunning),
        Plus(Named("xsum", Sum(Col("T1.\"g\""))),
             Named("ordered-over-xmin",
                   RunningSum(Named("xmin", Agg<CExprAggrMin>(Col("T1.\"h\""))), Ordering({"T1.\"k\""})))),
        Named("max", pOuter),
    });

    std::vector<CExprAggr*> list;
    select.CollectResultOrderAggregates(list);
    EXPECT_EQ(Labels(list), (std::vector<std::string>{"rsum", "rsum-in-max"}));
    EXPECT_TRUE(select.HasResultOrderAggregate());

    // Emptied between the questions so that each comparison sees the answer of one collector only.
    list.clear();
    select.CollectOrderedRunningAggregates(list);
    EXPECT_EQ(Labels(list), (std::vector<std::string>{"ordered", "ordered-over-xmin"}));

    list.clear();
    select.CollectNonRunningAggregates(list);
    EXPECT_EQ(Labels(list), (std::vector<std::string>{"xsum", "xmin", "max"}));
    // One non-running aggregate is enough for FALSE, and here there are three: xsum, xmin and max.
    EXPECT_FALSE(select.HasOnlyRunningAggregates());
}

// Both columns hold the same node, so a walk over the list meets it twice. Asking twice with the
// same list also checks that an entry from an earlier call is not repeated.
TEST_F(SelectAggregateCollectorsTest, AnAggregateSharedByTwoColumnsIsCollectedOnce) {
    CExprAggr* pShared = RunningInResultOrder(Col("T1.\"a\""));
    Named("shared", pShared);
    CRqtSpecSelect& select = Build({Plus(pShared, sqltest::Num("1")), Col("T1.\"b\"")});
    BOOL bReused = FALSE;
    // The added constant differs from the first column's, so this is a second expression over the
    // shared node and not an equal column.
    select.AddColumn(Plus(pShared, sqltest::Num("2")), nullptr, TRUE, bReused);
    std::vector<CExprAggr*> list;
    select.CollectResultOrderAggregates(list);
    select.CollectResultOrderAggregates(list);
    EXPECT_EQ(Labels(list), (std::vector<std::string>{"shared"}));
}

// The columns come from a function because they must be created while the test's run is open and
// then belong to its select. lpszName becomes part of the test name, so it must be unique and made
// of letters, digits and underscores.
struct SelectListCase {
    const char* lpszName;
    std::function<std::vector<CExpr*>()> columns;
    BOOL bOnlyRunning;
    BOOL bResultOrder;
    BOOL bLocal;
};

class SelectListQuestionsTest : public ::testing::TestWithParam<SelectListCase> {};

TEST_P(SelectListQuestionsTest, AnswersFromEveryAggregateOfTheList) {
    sqltest::TestRun run;
    CRqtHandle root;
    // The select starts with an empty list because the case supplies a vector, which the
    // initializer list parameter cannot take.
    auto* pSelect = Select(Table("\"orders\"", "T1"), {});
    root.AddChild(pSelect);
    for (CExpr* pColumn : GetParam().columns()) {
        BOOL bReused = FALSE;
        pSelect->AddColumn(pColumn, nullptr, TRUE, bReused);
    }
    // A list without aggregates counts as having only running ones, as the NoAggregate case
    // expects: nothing in it contradicts the answer.
    EXPECT_EQ(pSelect->HasOnlyRunningAggregates(), GetParam().bOnlyRunning);
    EXPECT_EQ(pSelect->HasResultOrderAggregate(), GetParam().bResultOrder);
    // A running sum that follows the result order is not local, while one with an ordering of its
    // own is. The two running cases of the table differ in exactly this.
    EXPECT_EQ(pSelect->ProjectsLocalAggregate(), GetParam().bLocal);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SelectListQuestionsTest,
    ::testing::Values(
        SelectListCase{"NoAggregate", [] { return std::vector<CExpr*>{Col("T1.\"a\"")}; }, TRUE, FALSE, FALSE},
        SelectListCase{"ResultOrderRunningOnly",
                       [] { return std::vector<CExpr*>{Col("T1.\"a\""), RunningInResultOrder(Col("T1.\"b\""))}; }, TRUE,
                       TRUE, FALSE},
        SelectListCase{"OrderedRunningIsComputedByTheProgram",
                       [] { return std::vector<CExpr*>{RunningSum(Col("T1.\"b\""), Ordering({"T1.\"k\""}))}; },
                       TRUE, FALSE, TRUE},
        SelectListCase{"ADatabaseSum", [] { return std::vector<CExpr*>{Sum(Col("T1.\"b\""), nullptr, TRUE)}; },
                       FALSE, FALSE, FALSE},
        // The first aggregate met is running, but the one inside it is not.
        SelectListCase{"ARunningSumOverAPlainOne",
                       [] {
                           // A check that stopped at the outermost aggregate would answer TRUE for
                           // bOnlyRunning; the plain sum in the argument makes it FALSE.
                           return std::vector<CExpr*>{
                               RunningSum(Sum(Col("T1.\"b\"")), Ordering({"T1.\"k\""}))};
                       },
                       FALSE, FALSE, TRUE},
        SelectListCase{"ARankIsAlwaysTheProgramsOwn",
                       [] {
                           // The rank is neither running nor a follower of the result order, so of
                           // the three answers only the local one is TRUE, with no partition list
                           // or other setting needed.
                           auto* pRank = new CExprAggrRank;
                           pRank->Init(Col("T1.\"b\""), nullptr, nullptr, FALSE, FALSE);
                           return std::vector<CExpr*>{pRank};
                       },
                       FALSE, FALSE, TRUE}),
    [](const ::testing::TestParamInfo<SelectListCase>& info) { return std::string(info.param.lpszName); });

}  // namespace
