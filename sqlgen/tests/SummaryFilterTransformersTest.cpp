// Summary filters: nested under an outer select that filters the inner
// result by name (summary-filter pair), then moved into the HAVING clause
// of the grouped select whose grouping matches each conjunct (having pair).
#include <gtest/gtest.h>

#include <functional>

#include "CCondExpr.h"
#include "TransformerTestSupport.h"
#include "XformHaving.h"
#include "XformSFilter.h"
#include "XformSqlGrp.h"

using namespace xtest;

namespace {

// These are the texts as the generated SQL writes them, quoted and with the correlation name T1
// that Customers gives its table. The plain statements use the bare column names.
const char* const kRegion = "T1.\"region_code\"";
const char* const kCity = "T1.\"city\"";
const char* const kLimit = "T1.\"credit_limit\"";

CRqtSpecSelect* Customers(std::initializer_list<CExpr*> columns) {
    return Select(Table("\"customers\"", "T1"), columns);
}

// The condition goes into the summary filter slot and not the data filter slot; the summary-filter
// controller works on the former. The select is returned so that the call can be nested in a
// larger expression.
CRqtSpecSelect* Filtered(CRqtSpecSelect* pSelect, CExpr* pCondition) {
    auto* pFilter = new CRqtSpecSummaryFilter;
    pFilter->SetCondition(pCondition);
    pSelect->SetSlot(CRqtSpecSelect::SUMMARY_FILTER, pFilter);
    return pSelect;
}

// Each call builds a new node, so the select list and the condition never share one. The filter's
// copy is still recognised as the selected column: the second case expects it to become c2 in the
// outer WHERE clause.
CExpr* RegionTotal() {
    return Sum(Col(kLimit), List({kRegion}));
}
// Operator 64 is written as a greater-than sign, so a value equal to the bound does not pass.
CExpr* Above(CExpr* pValue, const char* lpszBound) {
    return MakeComparison(64, pValue, sqltest::Num(lpszBound));
}

// The groups that pass the filter's conjunct of their level.
#define CITY_GROUPS                                                                                         \
    "(SELECT region_code AS r, city AS c, SUM(credit_limit) AS t FROM customers GROUP BY region_code, city" \
    " HAVING SUM(credit_limit) > 1000)"
// Both macros must remain plain string literals, since the two-level case relies on the compiler
// joining them with the neighbouring literals. Their column names r, c and t are used there too.
#define REGION_GROUPS                                                                              \
    "(SELECT region_code AS r, SUM(credit_limit) AS t FROM customers GROUP BY region_code HAVING " \
    "SUM(credit_limit) > 80000)"

// One case serves both the text tests and the engine tests, so a change to its tree has to be
// carried into all three statements.
struct FilterCase {
    const char* lpszName;
    // A function and not a finished tree: the tree is built again for each use, at a time when a
    // run is installed to number its columns.
    std::function<CRqtSpecSelect*()> build;
    const char* lpszSummaryFilterSql;  // after the summary-filter pair alone
    const char* lpszPipelineSql;       // after the whole pipeline
    const char* lpszPlain;             // the same rows in plain SQL, or none
};

// The table is built once, on the first call, and holds no nodes, as the builders run later.
const std::vector<FilterCase>& FilterCases() {
    static const std::vector<FilterCase> cases = {
        {"a filter on a grouping column with a constant stays in the WHERE clause",
         [] {
             // The region code is the same for all rows of a group, so dropping rows before the
             // grouping leaves the totals of the remaining groups unchanged. That is why no
             // derived table is needed, even after the first step.
             return Filtered(Customers({Col(kRegion), RegionTotal()}),
                             MakeComparison(63, Col(kRegion), sqltest::Chars("NE")));
         },
         "SELECT T1.\"region_code\" AS c1,\n       XSUM(T1.\"credit_limit\" for T1.\"region_code\") AS "
         "c2\nFROM \"customers\" T1\nWHERE (T1.\"region_code\" = 'NE')\n",
         "SELECT T1.\"region_code\" AS c1,\n       SUM(T1.\"credit_limit\") AS c2\nFROM \"customers\" "
         "T1\nWHERE (T1.\"region_code\" = 'NE')\nGROUP BY T1.\"region_code\"\n",
         "SELECT region_code, SUM(credit_limit) FROM customers WHERE region_code = 'NE' GROUP BY "
         "region_code"},
        {"regions whose total exceeds a bound: the condition becomes the grouped select's HAVING clause",
         [] {
             // A total cannot be tested in the WHERE clause of the select that computes it. The
             // first step therefore wraps the select and tests c2 from outside; the whole pipeline
             // then folds both into one grouped select with a HAVING clause.
             return Filtered(Customers({Col(kRegion), RegionTotal()}), Above(RegionTotal(), "90000"));
         },
         "SELECT c1 AS c1,\n       c2 AS c2\nFROM \n(SELECT T1.\"region_code\" AS c1,\n       "
         "XSUM(T1.\"credit_limit\" for T1.\"region_code\") AS c2\nFROM \"customers\" T1\n) D1\nWHERE (c2 > "
         "90000)\n",
         "SELECT T1.\"region_code\" AS c1,\n       SUM(T1.\"credit_limit\") AS c2\nFROM \"customers\" "
         "T1\nGROUP BY T1.\"region_code\"\nHAVING SUM(T1.\"credit_limit\") > 90000\n",
         "SELECT region_code, SUM(credit_limit) FROM customers GROUP BY region_code HAVING SUM(credit_limit) "
         "> 90000"},
        {"a grand-total conjunct alone: the select of report totals takes it as its HAVING clause",
         [] { return Filtered(Customers({Sum(Col(kLimit))}), Above(Sum(Col(kLimit)), "100000")); },
         "SELECT c1 AS c1\nFROM \n(SELECT XSUM(T1.\"credit_limit\") AS c1\nFROM \"customers\" T1\n) "
         "D1\nWHERE (c1 > 100000)\n",
         "SELECT SUM(T1.\"credit_limit\") AS c1\nFROM \"customers\" T1\nHAVING SUM(T1.\"credit_limit\") > "
         "100000\n",
         "SELECT SUM(credit_limit) FROM customers HAVING SUM(credit_limit) > 100000"},
        {"two levels: each conjunct goes to the select of its level, an OR across levels stays",
         [] {
             // Take a region with a total of 90000. It passes 80000 in the HAVING clause of D3 but
             // not 100000 in the OR, so just its cities above 30000 remain. The OR mixes two
             // groupings, so neither grouped select can take it and it is tested after their join.
             // That join also accepts two NULL regions, because NULL = NULL is not true in SQL and
             // such groups would otherwise vanish.
             CExpr* pCondition = MakeAnd(MakeAnd(Above(RegionTotal(), "80000"),
                                                 Above(Sum(Col(kLimit), List({kRegion, kCity})), "1000")),
                                         MakeOr(Above(RegionTotal(), "100000"),
                                                Above(Sum(Col(kLimit), List({kRegion, kCity})), "30000")));
             // The selected region total becomes c3, a sum of c4 over the cities that pass. The
             // total the condition tests is a column of its own, c5, taken over the region's rows
             // before the OR is applied, so the two can differ.
             return Filtered(Customers({Col(kRegion), Col(kCity), RegionTotal(),
                                        Sum(Col(kLimit), List({kRegion, kCity}))}),
                             pCondition);
         },
         "SELECT c1 AS c1,\n       c2 AS c2,\n       XSUM(c4 at c1,c2 for c1) AS c3,\n       c4 AS c4\nFROM "
         "\n(SELECT T1.\"region_code\" AS c1,\n       T1.\"city\" AS c2,\n       XSUM(T1.\"credit_limit\" "
         "for T1.\"region_code\",T1.\"city\") AS c4,\n       XSUM(T1.\"credit_limit\" for "
         "T1.\"region_code\") AS c5\nFROM \"customers\" T1\n) D1\nWHERE (((c5 > 80000) and (c4 > 1000)) and "
         "((c5 > 100000) or (c4 > 30000)))\n",
         "SELECT c1 AS c1,\n       c2 AS c2,\n       XSUM(c4 at c1,c2 for c1) AS c3,\n       c4 AS c4\nFROM "
         "\n(SELECT c9 AS c1,\n       c8 AS c2,\n       c10 AS c4,\n       c7 AS c5\nFROM \n(SELECT "
         "T1.\"region_code\" AS c6,\n       SUM(T1.\"credit_limit\") AS c7\nFROM \"customers\" T1\nGROUP BY "
         "T1.\"region_code\"\nHAVING SUM(T1.\"credit_limit\") > 80000\n) D3,\n     \n(SELECT T1.\"city\" AS "
         "c8,\n       T1.\"region_code\" AS c9,\n       SUM(T1.\"credit_limit\") AS c10\nFROM \"customers\" "
         "T1\nGROUP BY T1.\"region_code\",T1.\"city\"\nHAVING SUM(T1.\"credit_limit\") > 1000\n) D2\nWHERE "
         "((c9 = c6) or ((c9 IS NULL) and (c6 IS NULL)))\n) D1\nWHERE ((c5 > 100000) or (c4 > 30000))\n",
         "SELECT g.r, g.c, (SELECT SUM(g2.t) FROM " CITY_GROUPS " g2, " REGION_GROUPS " rt2"
         " WHERE g2.r = rt2.r AND g2.r = g.r AND (rt2.t > 100000 OR g2.t > 30000)), g.t"
         " FROM " CITY_GROUPS " g, " REGION_GROUPS " rt WHERE g.r = rt.r AND (rt.t > 100000 OR g.t > 30000)"},
    };
    return cases;
}

// With FALSE the result still holds XSUM, the program's own notation, which no engine is given;
// with TRUE it is database SQL. The caller must have a run installed, since both the builder and
// the controllers take their numbers from it.
std::string Transformed(const FilterCase& c, BOOL bWholePipeline) {
    CRqtHandle root;
    root.AddChild(c.build());
    if (bWholePipeline)
        RunTransformationPipeline(root, FALSE, nullptr, nullptr);
    else
        RunControllers(root, {new CRqtXCtlrSFilter});
    return Text(root);
}

TEST(SummaryFilterTransformers, CasesGiveTheirTexts) {
    for (const FilterCase& c : FilterCases()) {
        {
            // The inner block ends this run before the next one is installed, so both texts start
            // again at c1 and D1. With a shared run the second text would carry on with higher
            // numbers and not match.
            sqltest::TestRun run;
            EXPECT_EQ(Transformed(c, FALSE), c.lpszSummaryFilterSql) << c.lpszName;
        }
        sqltest::TestRun run;
        EXPECT_EQ(Transformed(c, TRUE), c.lpszPipelineSql) << c.lpszName;
    }
}

// The select has no summary filter at all, so a flag met by the controller has nothing left to
// refer to and is expected to be cleared.
TEST(SummaryFilterTransformers, PrefilterFlagsCountOnlyUnderASummaryFilterStillToHandle) {
    sqltest::TestRun run;
    CRqtHandle root;
    auto* pFlagged = new CExprAggrSum;
    // The sixth argument, TRUE here and FALSE in the other builders, is the prefilter flag.
    pFlagged->Init(Col(kLimit), List({kRegion}), nullptr, FALSE, FALSE, TRUE, nullptr, FALSE);
    // An aggregate without the flag keeps the flags of those inside it.
    auto* pInside = new CExprAggrSum;
    pInside->Init(Col(kLimit), List({kRegion}), nullptr, FALSE, FALSE, TRUE, nullptr, FALSE);
    // The average carries no flag of its own, which shields the sum inside it. Both sums stay
    // reachable through the bare pointers after the run, because the root holds the tree.
    root.AddChild(Customers({Col(kRegion), pFlagged, Agg<CExprAggrAvg>(pInside)}));
    RunControllers(root, {new CRqtXCtlrSFilter});
    EXPECT_FALSE(pFlagged->GetPrefilter());
    EXPECT_TRUE(pInside->GetPrefilter());
}

TEST(SummaryFilterTransformers, BothBranchesOfAUnionAreNestedTheSecondFirst) {
    sqltest::TestRun run;
    CRqtHandle root;
    auto* pUnion = new CRqtSpecUnion;
    root.AddChild(pUnion);
    // The branches are built in one run, so this one gets c1 and c2 and the next one c3 and c4.
    // The two WHERE texts differ by that and can be told apart.
    pUnion->AddChild(Filtered(Customers({Col(kRegion), RegionTotal()}), Above(RegionTotal(), "90000")));
    pUnion->AddChild(Filtered(Customers({Col(kCity), Sum(Col(kLimit), List({kCity}))}),
                              Above(Sum(Col(kLimit), List({kCity})), "20000")));
    RunControllers(root, {new CRqtXCtlrSFilter});
    const std::string sql = Text(root);
    // The derived-table counter numbers the second branch's table first.
    const size_t nRegion = sql.find("WHERE (c2 > 90000)");
    const size_t nCity = sql.find("WHERE (c4 > 20000)");
    // These have to stop the test on failure: a position of npos passed to rfind would search the
    // whole text and could find D2 in the wrong place.
    ASSERT_NE(nRegion, std::string::npos) << sql;
    ASSERT_NE(nCity, std::string::npos) << sql;
    // The search runs backwards from the region's WHERE clause, so D2 must stand before it. The
    // city branch is pinned to D1 by the next check, which together show that the second branch
    // was handled first.
    EXPECT_NE(sql.rfind(") D2\n", nRegion), std::string::npos) << sql;
    EXPECT_NE(sql.find(") D1\nWHERE (c4 > 20000)"), std::string::npos) << sql;
}

// There is no run in this fixture, because a test goes through several trees and installs a new
// run for each.
class SummaryFiltersOnEngines : public ::testing::TestWithParam<const char*> {
protected:
    SampleEngine engine;
};

TEST_P(SummaryFiltersOnEngines, FilteredStatementsReturnThePlainQuerysRows) {
    ATTACH_ENGINE_OR_RETURN(engine, GetParam());
    for (const FilterCase& c : FilterCases()) {
        if (c.lpszPlain == nullptr) continue;
        sqltest::TestRun run;
        SCOPED_TRACE(c.lpszName);
        // The rows are sorted before they are compared, as these statements have no ORDER BY. An
        // empty plain result counts as a failure, so the bounds must leave some groups of the
        // sample data.
        ExpectSameRows(engine, Transformed(c, TRUE), c.lpszPlain);
    }
}

// A standard deviation or a variance of the region beside the groups of
// region and city, under a filter across both levels, is taken over the
// customers of the groups that pass: split like the region total of the
// two-level case, it would be the deviation of per-city deviations.
TEST_P(SummaryFiltersOnEngines, ADeviationOfTheOuterLevelReadsTheDetailRowsOfThePassingGroups) {
    ATTACH_ENGINE_OR_RETURN(engine, GetParam());
    for (const char* lpszKind : {"STDDEV", "VARIANCE"}) {
        SCOPED_TRACE(lpszKind);
        sqltest::TestRun run;
        CExprAggr* pDeviation = nullptr;
        // The conversion to std::string matters: comparing the two character pointers would
        // compare addresses and not the text.
        if (std::string(lpszKind) == "STDDEV") {
            auto* p = new CExprAggrStdDev;
            p->Init(Col(kLimit), List({kRegion}), nullptr, FALSE, FALSE);
            pDeviation = p;
        } else {
            auto* p = new CExprAggrVariance;
            p->Init(Col(kLimit), List({kRegion}), nullptr, FALSE, FALSE);
            pDeviation = p;
        }
        CRqtHandle root;
        // The OR spans both groupings, as in the two-level case, so the deviation cannot simply be
        // computed in a select grouped by region before the filter.
        root.AddChild(Filtered(Customers({Col(kRegion), Col(kCity), pDeviation, Sum(Col(kLimit), List({kRegion, kCity}))}),
                               MakeOr(Above(RegionTotal(), "100000"),
                                      Above(Sum(Col(kLimit), List({kRegion, kCity})), "30000"))));
        RunTransformationPipeline(root, FALSE, nullptr, nullptr);
        // These are the region and city pairs that satisfy the OR, worked out without any HAVING
        // clause since this filter has no conjunct of a single level.
        const std::string passing =
            "(SELECT g.r, g.c, g.t FROM (SELECT region_code AS r, city AS c, SUM(credit_limit) AS t FROM customers "
            "GROUP BY region_code, city) g, (SELECT region_code AS r, SUM(credit_limit) AS t FROM customers GROUP BY "
            "region_code) rt WHERE g.r = rt.r AND (rt.t > 100000 OR g.t > 30000))";
        // The customers are joined back to the passing pairs. A pair occurs once in that list, so
        // no customer is counted twice. If the passing cities of a region hold 10 and 20 in one
        // and 30 in the other, the function sees 10, 20 and 30, not two per-city results.
        ExpectSameRows(engine, Text(root),
                       "SELECT p.r, p.c, d.v, p.t FROM " + passing + " p, (SELECT cu.region_code AS r, " +
                           lpszKind + "(cu.credit_limit) AS v FROM customers cu, " + passing +
                           " q WHERE cu.region_code = q.r AND cu.city = q.c GROUP BY cu.region_code) d WHERE p.r = d.r");
    }
}

// The text tests above are plain tests and run once, without an engine; just the tests of this
// fixture are repeated per engine.
INSTANTIATE_TEST_SUITE_P(Engines, SummaryFiltersOnEngines, ::testing::Values("SQLite", "PostgreSQL"));

}  // namespace
