// Aggregate nodes: the database form and the program's notation, the
// database decision, equivalence, the splits over an inner select and over
// a finer list, the running order, the grouping analysis, the level
// analysis and the stored form.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CExprAggr.h"
#include "CExprArithmetic.h"
#include "CRqtSpecClauses.h"
#include "CRqtSpecSelect.h"
#include "SqlGroupAnalyzer.h"
#include "SqlTestSupport.h"
#include "ZelAppContext.h"
#include "ZelArchiveTestSupport.h"

using namespace sqltest;

namespace {

CExprColList* List(std::initializer_list<const char*> names) {
    auto* p = new CExprColList;
    CObList items;
    for (const char* n : names) items.AddTail(Col(n));
    p->SetItems(items);
    return p;
}

// Mind the argument order: this helper takes distinct before running and the at-list last, while
// Init wants the at-list third and running before distinct. A null expression makes a count of
// rows, and a null for-list means one value over everything.
template <class T>
T* Aggr(CExpr* pExpression, CExpr* pFor, BOOL bDistinct = FALSE, BOOL bRunning = FALSE, CExpr* pAt = nullptr) {
    auto* p = new T;
    p->Init(pExpression, pFor, pAt, bRunning, bDistinct, FALSE, nullptr, FALSE);
    return p;
}

CExpr* F2Add(CExpr* a, CExpr* b) {
    auto* p = new CExprAddition;
    p->Init(a, b);
    return p;
}

// Direction 1 is written asc and 2 desc; 0 leaves the direction open.
CExprROrderedBy* Ordering(std::initializer_list<std::pair<const char*, int>> keys) {
    auto* p = new CExprROrderedBy;
    std::vector<CExprRSortSpec*> specs;
    for (const auto& [name, direction] : keys) {
        auto* pKey = new CExprRSortSpec;
        pKey->Init(Col(name), direction);
        specs.push_back(pKey);
    }
    p->SetSortSpecs(specs);
    return p;
}

TEST(AggregateNodesTest, DatabaseFormAndProgramNotation) {
    std::unique_ptr<CExprAggrSum> distinct(Aggr<CExprAggrSum>(Col("x"), nullptr, TRUE));
    // Distinct has no keyword in the program's notation. It shows as an at-list holding the
    // expression itself, one value per x.
    EXPECT_EQ(Text(*distinct), "XSUM(x at x)");
    distinct->SetDatabaseComputed(TRUE);
    EXPECT_EQ(Text(*distinct), "SUM(DISTINCT x)");

    std::unique_ptr<CExprAggrSum> running(Aggr<CExprAggrSum>(Col("x"), List({"a", "b"}), FALSE, TRUE));
    EXPECT_EQ(Text(*running), "RSUM(x for a,b)");
    running->SetDatabaseComputed(TRUE);
    // The database form shows neither the running mark nor the for-list; the grouping has to come
    // from the statement.
    EXPECT_EQ(Text(*running), "SUM(x)");

    std::unique_ptr<CExprAggrCount> rows(Aggr<CExprAggrCount>(nullptr, List({"a"})));
    // The quoted 'a' is a constant standing in for the absent expression, not the column a of the
    // for-list. It appears without a for-list as well.
    EXPECT_EQ(Text(*rows), "XCOUNT('a' for a)");
    rows->SetDatabaseComputed(TRUE);
    EXPECT_EQ(Text(*rows), "COUNT(*)");

    std::unique_ptr<CExprAggrSum> levels(Aggr<CExprAggrSum>(Col("x"), List({"a", "b"}), FALSE, FALSE, List({"a", "b", "x"})));
    // The at-list is written before the for-list, although Init receives them the other way round.
    EXPECT_EQ(Text(*levels), "XSUM(x at a,b,x for a,b)");

    auto* pMoving = new CExprAggrMovAvg;
    std::unique_ptr<CExpr> moving(pMoving);
    pMoving->Init(Col("x"), Num("3"), List({"a"}), nullptr, FALSE, FALSE);
    // The request has no effect on a moving average: the text keeps the program's notation. It
    // also counts as running although both flags given to Init are FALSE.
    pMoving->SetDatabaseComputed(TRUE);
    EXPECT_EQ(Text(*moving), "XMOVINGAVG(x,3 for a)");
    EXPECT_TRUE(pMoving->IsRunning());

    auto* pRatio = new CExprAggrPercentage;
    std::unique_ptr<CExpr> ratio(pRatio);
    pRatio->Init(Col("x"), List({"a"}), nullptr, FALSE, FALSE);
    EXPECT_EQ(Text(*ratio), "XRATIO(x for a)");
    EXPECT_TRUE(pRatio->MustComputeInProgram());

    // A running sum with an order of its own writes it; once the order is
    // applied to the statement it does not.
    auto* pOrdered = new CExprAggrSum;
    std::unique_ptr<CExpr> ordered(pOrdered);
    pOrdered->Init(Col("x"), List({"a"}), nullptr, TRUE, FALSE, FALSE, Ordering({{"d", 1}, {"e", 2}}), FALSE);
    EXPECT_EQ(Text(*ordered), "RSUM(x for a)<CExprROrderedBy> [d asc],[e desc]");
    pOrdered->SetOrderingApplied();
    EXPECT_EQ(Text(*ordered), "RSUM(x for a)");
}

TEST(AggregateNodesTest, TheDatabaseTakesOnlyTheDistinctAtList) {
    // The at-list is the for-list plus the summed column, so within one a each x counts once. That
    // is what DISTINCT does under a GROUP BY a: x values 5, 5, 7 give 12.
    std::unique_ptr<CExprAggrSum> sum(Aggr<CExprAggrSum>(Col("x"), List({"a"}), FALSE, FALSE, List({"a", "x"})));
    EXPECT_TRUE(sum->IsDistinctForm());
    EXPECT_FALSE(sum->MustComputeInProgram());
    EXPECT_FALSE(sum->IsDatabaseComputed());  // the probe leaves the flag
    // The return value tells whether the database form was taken, so callers must check it; the
    // sum at b below refuses.
    EXPECT_TRUE(sum->SetDatabaseComputed(TRUE));
    EXPECT_TRUE(sum->IsDistinct());
    EXPECT_EQ(Text(*sum), "SUM(DISTINCT x)");

    // One x per b is neither the plain nor the distinct sum of a group, so this one stays with the
    // program.
    std::unique_ptr<CExprAggrSum> other(Aggr<CExprAggrSum>(Col("x"), List({"a"}), FALSE, FALSE, List({"b"})));
    EXPECT_TRUE(other->MustComputeInProgram());
    EXPECT_FALSE(other->SetDatabaseComputed(TRUE));

    // Running flags matter while the program computes; not in the
    // database form.
    std::unique_ptr<CExprAggrSum> plain(Aggr<CExprAggrSum>(Col("x"), List({"a"})));
    std::unique_ptr<CExprAggrSum> running(Aggr<CExprAggrSum>(Col("x"), List({"a"}), FALSE, TRUE));
    EXPECT_FALSE(IsEquivalentExpr(plain.get(), running.get()));
    plain->SetDatabaseComputed(TRUE);
    running->SetDatabaseComputed(TRUE);
    EXPECT_TRUE(IsEquivalentExpr(plain.get(), running.get()));
    // An explicit running sum keeps its flags against an implicit request.
    std::unique_ptr<CExprAggrSum> explicitRunning(Aggr<CExprAggrSum>(Col("x"), List({"a"}), FALSE, TRUE));
    // Only a running state set implicitly can be withdrawn this way; this one was asked for in
    // Init.
    explicitRunning->SetRunning(FALSE);
    EXPECT_TRUE(explicitRunning->IsRunning());
    EXPECT_TRUE(explicitRunning->MustComputeInProgram());
}

// Aliases are numbered through a whole test, not per select: a second inner select goes on at c3
// when the first used c1 and c2. Adding a split in the middle of a test therefore shifts the
// expected names after it.
class SplitTest : public ::testing::Test {
protected:
    // A select over T grouped by the given columns (T1.a, T1.b ...).
    CRqtSpecSelect* Grouped(std::initializer_list<const char*> columns) {
        auto* pSelect = new CRqtSpecSelect;
        pSelect->Init(FALSE);
        // An empty list leaves the GROUP_BY slot unset, which makes the select one over detail
        // rows rather than one with an empty grouping.
        if (columns.size() > 0) {
            auto* pGroupBy = new CRqtSpecGroupBy;
            CObList items;
            for (const char* c : columns) items.AddTail(Col(c));
            pGroupBy->SetItems(items);
            pSelect->SetSlot(CRqtSpecSelect::GROUP_BY, pGroupBy);
        }
        return pSelect;
    }
    std::string Projection(CRqtSpecSelect& select) { return Text(*select.GetProjection()); }

    TestRun run;
};

TEST_F(SplitTest, AClientServerSumSplitsIntoADatabaseAndAProgramAggregate) {
    std::unique_ptr<CRqtSpecSelect> inner(Grouped({"T1.a"}));
    CExprAggrSum* pSum = Aggr<CExprAggrSum>(Col("T1.x"), List({"T1.a"}));
    CRqtHandle keeper;
    keeper.AddChild(pSum);
    // The split works on the aggregate in place and returns it here, but other kinds return a new
    // expression. Callers must go on with the result, not with the pointer they started from.
    CExpr* pResult = pSum->SplitForInnerSelect(*inner, inner.get(), CExprAggr::SPLIT_CLIENT_SERVER);
    EXPECT_EQ(pResult, pSum);
    // The lists are mapped first, then the inner aggregate is projected.
    EXPECT_EQ(Projection(*inner), "T1.a AS c1,\n       SUM(T1.x) AS c2");
    EXPECT_EQ(Text(*pResult), "XSUM(c2 for c1)");
}

TEST_F(SplitTest, CountsBecomeSumsAndAveragesDivisions) {
    std::unique_ptr<CRqtSpecSelect> inner(Grouped({"T1.a"}));
    // The inner select counts per group and the outer side has to add those counts. Groups of 3
    // and 2 rows must give 5, where counting the inner rows again would give 2.
    std::unique_ptr<CExprAggrCount> count(Aggr<CExprAggrCount>(Col("T1.x"), List({"T1.a"}), FALSE, TRUE));
    std::unique_ptr<CExpr> sum(count->SplitForInnerSelect(*inner, inner.get(), CExprAggr::SPLIT_CLIENT_SERVER));
    ASSERT_TRUE(sum->IsKindOf(RUNTIME_CLASS(CExprAggrSum)));
    EXPECT_EQ(Text(*sum), "RSUM(c2 at c1 for c1)");
    // The running state carried over from the count is marked implicit on the new sum, unlike one
    // requested through Init.
    EXPECT_TRUE(static_cast<CExprAggr*>(sum.get())->IsImplicitRunning());

    std::unique_ptr<CRqtSpecSelect> inner2(Grouped({"T1.a"}));
    // Averages cannot be averaged again: groups 1, 2, 3 and 10 have averages 2 and 10, whose
    // average is 6, while the rows give 16 / 4 = 4. So the sum and the count travel separately and
    // are divided outside.
    std::unique_ptr<CExprAggrAvg> avg(Aggr<CExprAggrAvg>(Col("T1.x"), List({"T1.a"})));
    std::unique_ptr<CExpr> division(avg->SplitForInnerSelect(*inner2, inner2.get(), CExprAggr::SPLIT_CLIENT_SERVER));
    ASSERT_TRUE(division->IsKindOf(RUNTIME_CLASS(CExprDivision)));
    // In client/server mode the inner count has no for-list.
    EXPECT_EQ(Projection(*inner2), "T1.a AS c3,\n       SUM(T1.x) AS c4,\n       COUNT(T1.x) AS c5");
    EXPECT_EQ(Text(*division), "XSUM(c4 for c3) / XSUM(c5 for c3)");

    // A count of rows over groups sums the groups' row counts; over detail
    // rows it stays a count of rows.
    std::unique_ptr<CRqtSpecSelect> inner3(Grouped({"T1.a"}));
    CRqtHandle keeper;
    CExprAggrCount* pRows = Aggr<CExprAggrCount>(nullptr, nullptr);
    keeper.AddChild(pRows);
    CExpr* pRowSum = pRows->SplitForInnerSelect(*inner3, inner3.get(), CExprAggr::SPLIT_CLIENT_SERVER);
    // pRows is already in the keeper, so the result is added only when it is another object.
    if (pRowSum != pRows) keeper.AddChild(pRowSum);
    ASSERT_TRUE(pRowSum->IsKindOf(RUNTIME_CLASS(CExprAggrSum)));
    EXPECT_EQ(Projection(*inner3), "T1.a AS c6,\n       COUNT(*) AS c7");
    EXPECT_EQ(Text(*pRowSum), "XSUM(c7 at c6)");
    std::unique_ptr<CRqtSpecSelect> flat(Grouped({}));
    std::unique_ptr<CExprAggrCount> flatRows(Aggr<CExprAggrCount>(nullptr, nullptr));
    // With no grouping inside, the inner rows are the rows to be counted, so the same aggregate
    // comes back unchanged.
    EXPECT_EQ(flatRows->SplitForInnerSelect(*flat, flat.get(), CExprAggr::SPLIT_CLIENT_SERVER), flatRows.get());
    EXPECT_EQ(Text(*flatRows), "XCOUNT('a')");
}

TEST_F(SplitTest, DistinctSumsLoseTheFlagAndUngroupedSelectsNeedNoInnerAggregate) {
    // The extra column b can repeat the same x within one a. The at-list of the result takes over
    // the work of the distinct flag: x = 5 under two values of b is added once, not as 10.
    std::unique_ptr<CRqtSpecSelect> inner(Grouped({"T1.a", "T1.x", "T1.b"}));
    std::unique_ptr<CExprAggrSum> sum(Aggr<CExprAggrSum>(Col("T1.x"), List({"T1.a"}), TRUE));
    sum->SplitForInnerSelect(*inner, inner.get(), CExprAggr::SPLIT_NESTED);
    EXPECT_FALSE(sum->IsDistinct());
    EXPECT_EQ(Text(*sum), "XSUM(c3 at c1,c2 for c1)");

    std::unique_ptr<CRqtSpecSelect> flat(Grouped({}));
    std::unique_ptr<CExprAggrMax> max(Aggr<CExprAggrMax>(Col("T1.x"), nullptr));
    // Detail rows need no inner aggregate, so the bare column is projected and the maximum is left
    // to the outer side.
    max->SplitForInnerSelect(*flat, flat.get(), CExprAggr::SPLIT_SUMMARY_FILTER);
    EXPECT_EQ(Projection(*flat), "T1.x AS c4");
    EXPECT_EQ(Text(*max), "XMAX(c4)");

    std::unique_ptr<CExprAggrSum> constant(Aggr<CExprAggrSum>(Num("1"), nullptr));
    std::unique_ptr<CExprColList> list(List({"a"}));
    // Null means that no split over the list exists, and the caller has to keep the aggregate
    // whole. SplitForInnerSelect signals the same for a rank by returning the aggregate itself.
    EXPECT_EQ(constant->SplitByList(*list), nullptr);
    std::unique_ptr<CExprAggrRank> rank(new CExprAggrRank);
    rank->Init(Col("x"), nullptr, nullptr, FALSE, FALSE);
    EXPECT_EQ(rank->SplitByList(*list), nullptr);
    EXPECT_EQ(rank->SplitForInnerSelect(*flat, flat.get(), CExprAggr::SPLIT_NESTED), rank.get());
    // The deviation of per-group deviations is not the deviation of the rows.
    std::unique_ptr<CExprAggrStdDev> deviation(new CExprAggrStdDev);
    deviation->Init(Col("x"), nullptr, nullptr, FALSE, FALSE);
    EXPECT_EQ(deviation->SplitByList(*list), nullptr);
    // The same holds for the variance: groups 1, 3 and 11, 13 have equal variances, so the
    // variance of those is 0 although the rows differ widely.
    std::unique_ptr<CExprAggrVariance> variance(new CExprAggrVariance);
    variance->Init(Col("x"), nullptr, nullptr, FALSE, FALSE);
    EXPECT_EQ(variance->SplitByList(*list), nullptr);
}

TEST(AggregateOrderingTest, RankOrderingsAndCompatibility) {
    auto* pRank = new CExprAggrRank;
    std::unique_ptr<CExpr> rank(pRank);
    pRank->Init(Col("x"), List({"a"}), nullptr, FALSE, FALSE);
    CExprROrderedBy ordering;
    ordering.SetSortSpecs({});
    // A rank needs its rows sorted by the for-list first and by the ranked expression within it;
    // the merge adds both keys to the empty ordering.
    EXPECT_TRUE(pRank->MergeRequiredOrdering(ordering));
    EXPECT_EQ(Text(ordering), "<CExprROrderedBy> [a asc],[x asc]");
    auto* pOwn = new CExprAggrRank;
    std::unique_ptr<CExpr> own(pOwn);
    pOwn->Init(Col("x"), List({"x"}), nullptr, FALSE, FALSE);
    CExprROrderedBy second;
    second.SetSortSpecs({});
    pOwn->MergeRequiredOrdering(second);
    // Here x is both the for-list and the ranked expression, and the merge adds it once.
    EXPECT_EQ(second.GetSpecCount(), 1);

    std::unique_ptr<CExprROrderedBy> a(Ordering({{"a", 1}})), ab(Ordering({{"a", 1}, {"b", 2}})), b(Ordering({{"b", 1}}));
    // An ordering fits a longer one that begins with the same keys; a different first key does not
    // fit.
    EXPECT_TRUE(a->IsCompatibleWith(*ab));
    EXPECT_FALSE(a->IsCompatibleWith(*b));
    // An open direction fits the ascending key, yet the ordering is written desc afterwards, so
    // its text does not show that the direction was open.
    std::unique_ptr<CExprROrderedBy> open(Ordering({{"a", 0}}));
    EXPECT_TRUE(open->IsCompatibleWith(*a));
    EXPECT_EQ(Text(*open), "<CExprROrderedBy> [a desc]");

    // An explicit running aggregate without sort node never conflicts.
    std::unique_ptr<CExprAggrSum> running(Aggr<CExprAggrSum>(Col("x"), List({"z"}), FALSE, TRUE));
    CRqtSpecOrderBy orderBy;
    auto* pKey = new CRqtSpecSortSpec;
    pKey->Init(Col("a"), SORT_ASCENDING);
    orderBy.AddSpec(pKey);
    // The statement sorts by a while both sums group by z. The explicit running sum accepts the
    // order it is given; the plain sum does not.
    EXPECT_FALSE(running->ConflictsWithOrderBy(orderBy));
    std::unique_ptr<CExprAggrSum> plain(Aggr<CExprAggrSum>(Col("x"), List({"z"})));
    EXPECT_TRUE(plain->ConflictsWithOrderBy(orderBy));
}

TEST(AggregateAnalysisTest, GroupSpecificationsOfExpressions) {
    MSqlGrpExprAnalyzer analyzer;
    std::vector<CSqlGroupSpec*> specs;
    // The analyzer hands out specifications that the caller must delete. The vector is emptied
    // between cases because the sizes checked below count one case at a time.
    auto clear = [&] {
        for (CSqlGroupSpec* p : specs) delete p;
        specs.clear();
    };
    std::unique_ptr<CExpr> constant(F2Add(Num("1"), Num("2")));
    // Constants fit every grouping, so the call succeeds without adding a specification.
    EXPECT_TRUE(analyzer.CollectGroupSpecs(constant.get(), specs));
    EXPECT_TRUE(specs.empty());

    std::unique_ptr<CExpr> column(Col("x"));
    analyzer.CollectGroupSpecs(column.get(), specs);
    ASSERT_EQ(specs.size(), 1u);
    // A bare column asks for detail rows, the level 32767; the grand total below is at the other
    // end with level 0.
    EXPECT_EQ(specs[0]->GetLevel(), 32767);
    clear();

    std::unique_ptr<CExpr> total(Aggr<CExprAggrSum>(Col("x"), nullptr));
    analyzer.CollectGroupSpecs(total.get(), specs);
    ASSERT_EQ(specs.size(), 1u);
    EXPECT_EQ(specs[0]->GetLevel(), 0);
    clear();

    // x + sum(y): a detail and an aggregate specification, no replacement.
    std::unique_ptr<CExpr> mixed(F2Add(Col("x"), Aggr<CExprAggrSum>(Col("y"), List({"a"}))));
    analyzer.CollectGroupSpecs(mixed.get(), specs);
    ASSERT_EQ(specs.size(), 2u);
    clear();

    // sum(x) / count(y) over one for-list: one specification, the division.
    auto* pDivision = new CExprDivision;
    pDivision->Init(Aggr<CExprAggrSum>(Col("x"), List({"a"})), Aggr<CExprAggrCount>(Col("y"), List({"a"})));
    std::unique_ptr<CExpr> division(pDivision);
    analyzer.CollectGroupSpecs(division.get(), specs);
    ASSERT_EQ(specs.size(), 1u);
    ASSERT_EQ(specs[0]->GetFound().size(), 1u);
    // Both operands group by a, so the division as a whole is recorded instead of its two
    // aggregates. In the mixed case above the operands differ in grouping and stay two
    // specifications.
    EXPECT_EQ(specs[0]->GetFound()[0].pNode, division.get());
    EXPECT_TRUE(specs[0]->GetFound()[0].bFromAggregate);
    clear();
}

TEST(AggregateAnalysisTest, LevelsGiveCoarserValuesTheirAtList) {
    // A sum over a column grouped at level 2 takes one value per group of
    // levels 1 and 2.
    FakeQueryColumn column(1);
    column.nLevel = 2;
    column.nGroupingKind = 1;
    auto* pValue = Col("v");
    pValue->SetSourceColumn(&column);
    std::unique_ptr<CExprAggrSum> sum(Aggr<CExprAggrSum>(pValue, nullptr));
    // A limit of 0 cuts nothing. The v of one group is repeated on its detail rows, and the
    // at-list g1,g2 keeps the sum from adding it more than once.
    sum->AnalyzeLevels(0);
    EXPECT_EQ(Text(*sum), "XSUM(v at g1,g2)");
    // A level limit cuts the levels.
    auto* pLimited = Col("v");
    pLimited->SetSourceColumn(&column);
    std::unique_ptr<CExprAggrSum> limited(Aggr<CExprAggrSum>(pLimited, nullptr));
    // The limit itself is excluded: with 2, level 1 remains and g2 is dropped.
    limited->AnalyzeLevels(2);
    EXPECT_EQ(Text(*limited), "XSUM(v at g1)");
    // Distinct aggregates are left alone.
    auto* pDistinct = Col("v");
    pDistinct->SetSourceColumn(&column);
    std::unique_ptr<CExprAggrSum> distinct(Aggr<CExprAggrSum>(pDistinct, nullptr, TRUE));
    distinct->AnalyzeLevels(0);
    EXPECT_EQ(Text(*distinct), "XSUM(v at v)");
}

TEST(AggregateStoredFormTest, FieldsRoundTripAndOlderFilesLackTheirs) {
    auto* pSum = new CExprAggrSum;
    std::unique_ptr<CExprAggr> sum(pSum);
    // The running flag, the prefilter and an ordering are all set, so that a field lost in storing
    // shows up in the checks below.
    pSum->Init(Col("x"), List({"a"}), nullptr, TRUE, FALSE, TRUE, Ordering({{"d", 1}}), FALSE);
    pSum->SetOrderingFromSortBy(TRUE);
    std::unique_ptr<CExprAggrSum> read(zeltest::LoadObject<CExprAggrSum>(zeltest::StoreObject(pSum)));
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(IsEquivalentExpr(read.get(), pSum));
    EXPECT_EQ(Text(*read), Text(*pSum));
    EXPECT_TRUE(read->IsOrderingFromSortBy());
    EXPECT_TRUE(read->GetPrefilter());

    // Files of build 15167 have no ordering-from-sort-by flag.
    zeltest::Bytes bytes = zeltest::StoreObject(pSum);
    // The flag is the last field stored and takes two bytes, so cutting them gives the older
    // layout. A field added after it would break this step.
    bytes.resize(bytes.size() - 2);
    zeltest::TestReport report(15167);
    // The build number must be in place before loading, since it tells the reader not to expect
    // the flag. The result is FALSE although the stored sum had it TRUE.
    zeltest::ReportBeingRead loading(&report);
    std::unique_ptr<CExprAggrSum> old(zeltest::LoadObject<CExprAggrSum>(bytes));
    ASSERT_NE(old, nullptr);
    EXPECT_FALSE(old->IsOrderingFromSortBy());
}

}  // namespace
