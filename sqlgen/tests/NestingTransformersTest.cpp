// Transformers that nest a select under a new one: aggregates over other
// aggregates, and aggregates grouped by an expression.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "CCondExpr.h"
#include "CExprArithmetic.h"
#include "CExprFunction.h"
#include "TransformerTestSupport.h"
#include "XformGroupByExpr.h"
#include "XformNestedAggr.h"

using namespace xtest;

namespace {

const char* const kRegion = "T1.\"region_code\"";
const char* const kCity = "T1.\"city\"";
const char* const kLimit = "T1.\"credit_limit\"";

CRqtSpecSelect* Customers(std::initializer_list<CExpr*> columns) {
    return Select(Table("\"customers\"", "T1"), columns);
}

// The field number 0 passed to Init is written as YEAR in the expected texts.
CExpr* YearOf(const char* lpszColumn) {
    auto* p = new CExprFnExtract;
    p->Init(Col(lpszColumn), 0);
    return p;
}

// Takes finished expressions, where List takes column names, so a grouping can contain an
// aggregate or an extracted year. Those are the groupings that most of the cases below depend on.
CExprColList* ListOf(std::initializer_list<CExpr*> items) {
    auto* p = new CExprColList;
    CObList nodes;
    for (CExpr* pItem : items) nodes.AddTail(pItem);
    p->SetItems(nodes);
    return p;
}

// One select, the controller under test and the expected text. The text test runs that controller
// alone; the engine test uses the whole pipeline instead.
struct NestingCase {
    const char* lpszName;
    std::function<CRqtSpecSelect*()> build;
    // A function, so that each run gets a controller of its own.
    std::function<CRqtTransformationController*()> controller;
    const char* lpszSql;
    // The same rows from plain SQL over the sample data, after the whole
    // pipeline; none when the statement is not run.
    const char* lpszPlain;
};

CRqtTransformationController* NestedAggregates() {
    return new CRqtXCtlrNestedAggr;
}
CRqtTransformationController* GroupByExpressions() {
    return new CRqtXCtlrGroupByExpr;
}

const std::vector<NestingCase>& NestingCases() {
    // In the first case the inner total is named c2 because c1 already names the outer column, and
    // the outer average has no grouping left. Its plain query repeats that one average for each
    // region.
    static const std::vector<NestingCase> cases = {
        {"the average of the region totals: one outer level averages the inner totals",
         [] { return Customers({Agg<CExprAggrAvg>(Sum(Col(kLimit), List({kRegion})))}); }, NestedAggregates,
         "SELECT XAVG(c2) AS c1\nFROM \n(SELECT XSUM(T1.\"credit_limit\" for T1.\"region_code\") AS c2\nFROM "
         "\"customers\" T1\n) D1\n",
         "SELECT (SELECT AVG(t) FROM (SELECT SUM(credit_limit) AS t FROM customers GROUP BY region_code) x)"
         " FROM customers GROUP BY region_code"},
        {"three levels: the largest of the region averages of city totals",
         [] {
             // Each aggregate gets a level: the city totals are c4 in D2, their averages per
             // region c3 in D1, and the maximum is taken outside. The region is passed up through
             // both levels as c1 because the select returns it. The city is needed only for the
             // innermost grouping, so it is not passed on.
             return Customers(
                 {Col(kRegion), Agg<CExprAggrMax>(Agg<CExprAggrAvg>(Sum(Col(kLimit), List({kRegion, kCity})),
                                                                    List({kRegion})))});
         },
         NestedAggregates,
         "SELECT c1 AS c1,\n       XMAX(c3) AS c2\nFROM \n(SELECT c1 AS c1,\n       XAVG(c4 for c1) AS "
         "c3\nFROM \n(SELECT T1.\"region_code\" AS c1,\n       XSUM(T1.\"credit_limit\" for "
         "T1.\"region_code\",T1.\"city\") AS c4\nFROM \"customers\" T1\n) D2\n) D1\n",
         "SELECT region_code, (SELECT MAX(a) FROM (SELECT AVG(t) AS a FROM (SELECT region_code, city, "
         "SUM(credit_limit) AS t"
         " FROM customers GROUP BY region_code, city) y GROUP BY region_code) z) FROM customers GROUP BY "
         "region_code, city"},
        {"two nesting aggregates in one column: the column is lifted once",
         [] {
             // The two region totals are separate but equal nodes, and they share a single inner
             // column, c2. Lifting the column once for each aggregate would instead add a second
             // level.
             auto* pPlus = new CExprAddition;
             pPlus->Init(Agg<CExprAggrMax>(Sum(Col(kLimit), List({kRegion}))),
                         Agg<CExprAggrMin>(Sum(Col(kLimit), List({kRegion}))));
             return Customers({pPlus});
         },
         NestedAggregates,
         "SELECT XMAX(c2) + XMIN(c2) AS c1\nFROM \n(SELECT XSUM(T1.\"credit_limit\" for T1.\"region_code\") "
         "AS c2\nFROM \"customers\" T1\n) D1\n",
         nullptr},
        {"an average grouped by a level that an aggregate names: the split average takes the original's "
         "place",
         [] {
             // Here the nesting comes from the grouping list, not from the operand. An average of
             // averages would weigh groups of different sizes alike, so the average is split into
             // a sum, c4, and a count, c5, which are added up separately and then divided. With
             // sums 10 over 1 row and 18 over 3 rows this gives 28 / 4 = 7, where averaging 10 and
             // 6 would give 8.
             CExprColList* pFor = ListOf({Col(kRegion), Agg<CExprAggrMax>(Col(kCity), List({kRegion}))});
             return Customers({Col(kRegion), Agg<CExprAggrAvg>(Col(kLimit), pFor)});
         },
         NestedAggregates,
         "SELECT c1 AS c1,\n       XSUM(c4 for c1,c3) / XSUM(c5 for c1,c3) AS c2\nFROM \n(SELECT "
         "T1.\"region_code\" AS c1,\n       XMAX(T1.\"city\" for T1.\"region_code\") AS c3,\n       "
         "XSUM(T1.\"credit_limit\" for T1.\"region_code\") AS c4,\n       XCOUNT(T1.\"credit_limit\" for "
         "T1.\"region_code\") AS c5\nFROM \"customers\" T1\n) D1\n",
         nullptr},
        {"aggregates without nesting are left alone",
         [] {
             // The total reads a plain column and is grouped by one, so the controller must leave
             // the text as it was.
             return Customers({Col(kRegion), Sum(Col(kLimit), List({kRegion}))});
         },
         NestedAggregates,
         "SELECT T1.\"region_code\" AS c1,\n       XSUM(T1.\"credit_limit\" for T1.\"region_code\") AS "
         "c2\nFROM \"customers\" T1\n",
         nullptr},
        {"a count grouped by the year of the order date: the year becomes an inner result column",
         [] {
             // The order id is already the inner column c1, so the count reuses it, and only the
             // year has to be added, as c3. The outer grouping can then name a plain column.
             return Select(
                 Table("\"orders\"", "T1"),
                 {Col("T1.\"order_id\""),
                  Agg<CExprAggrCount>(Col("T1.\"order_id\""), ListOf({YearOf("T1.\"order_date\"")}))});
         },
         GroupByExpressions,
         "SELECT c1 AS c1,\n       XCOUNT(c1 for c3) AS c2\nFROM \n(SELECT T1.\"order_id\" AS c1,\n       "
         "extract(YEAR FROM T1.\"order_date\") AS c3\nFROM \"orders\" T1\n) D1\n",
         "SELECT o.order_id, (SELECT COUNT(p.order_id) FROM orders p WHERE EXTRACT(YEAR FROM p.order_date) ="
         " EXTRACT(YEAR FROM o.order_date)) FROM orders o"},
        {"the same with a summary filter already handled: nested rather than pushed into the derived table",
         [] {
             // The derived table takes c1 and c2, so the outer columns are c3 and c4 and the added
             // year becomes c5.
             CRqtSpecSelect* pInner =
                 Select(Table("\"orders\"", "T1"), {Col("T1.\"order_id\""), Col("T1.\"order_date\"")});
             auto* pDerived = new CRqtSpecDerivedTable;
             pDerived->Init(pInner);
             CRqtSpecSelect* pOuter =
                 Select(pDerived, {Col("c1"), Agg<CExprAggrCount>(Col("c1"), ListOf({YearOf("c2")}))});
             auto* pFilter = new CRqtSpecSummaryFilter;
             // Operator 64 is written as > in the expected text, giving the condition c1 > 3.
             pFilter->SetCondition(MakeComparison(64, Col("c1"), sqltest::Num("3")));
             // This flag separates the case from the one further down that has no filter and puts
             // the year into the derived table. Here a new level is made between the two selects:
             // it computes the year from c2 and also takes over the filter as its WHERE clause.
             pFilter->SetHandled(TRUE);
             pOuter->SetSlot(CRqtSpecSelect::SUMMARY_FILTER, pFilter);
             return pOuter;
         },
         GroupByExpressions,
         "SELECT c3 AS c3,\n       XCOUNT(c3 for c5) AS c4\nFROM \n(SELECT c1 AS c3,\n       extract(YEAR "
         "FROM c2) AS c5\nFROM \n(SELECT T1.\"order_id\" AS c1,\n       T1.\"order_date\" AS c2\nFROM "
         "\"orders\" T1\n) D1\nWHERE (c1 > 3)\n) D2\n",
         nullptr},
        {"database aggregates and aggregates grouped by plain columns are left alone",
         [] {
             // The first count is written as COUNT and has no grouping; the second is an XCOUNT
             // grouped by a plain column. Neither has an expression in its grouping, so no level
             // is added.
             return Select(Table("\"orders\"", "T1"),
                           {Count(Col("T1.\"order_id\""), FALSE, TRUE),
                            Agg<CExprAggrCount>(Col("T1.\"order_id\""), List({"T1.\"customer_id\""}))});
         },
         GroupByExpressions,
         "SELECT COUNT(T1.\"order_id\") AS c1,\n       XCOUNT(T1.\"order_id\" for T1.\"customer_id\") AS "
         "c2\nFROM \"orders\" T1\n",
         nullptr},
        {"the same over one derived table: the year is computed in the derived table's select",
         [] {
             // The same two selects as in the filter case, but without a filter, so no level is
             // added.
             CRqtSpecSelect* pInner =
                 Select(Table("\"orders\"", "T1"), {Col("T1.\"order_id\""), Col("T1.\"order_date\"")});
             auto* pDerived = new CRqtSpecDerivedTable;
             pDerived->Init(pInner);
             // Outside, the year is asked for from c2. Inside the derived table that name does not
             // exist yet, so the expression is rewritten over the column behind it, T1.order_date,
             // and is added there as c5.
             return Select(pDerived, {Col("c1"), Agg<CExprAggrCount>(Col("c1"), ListOf({YearOf("c2")}))});
         },
         GroupByExpressions,
         "SELECT c1 AS c3,\n       XCOUNT(c1 for c5) AS c4\nFROM \n(SELECT T1.\"order_id\" AS c1,\n       "
         "T1.\"order_date\" AS c2,\n       extract(YEAR FROM T1.\"order_date\") AS c5\nFROM \"orders\" T1\n) "
         "D1\n",
         "SELECT o.order_id, (SELECT COUNT(p.order_id) FROM orders p WHERE EXTRACT(YEAR FROM p.order_date) ="
         " EXTRACT(YEAR FROM o.order_date)) FROM orders o"},
        {"the same over a derived table beside a table of the select's own: nested, since the year reads "
         "that table",
         [] {
             // The derived table offers only the region, so the year of T2.order_date cannot be
             // computed inside it.
             CRqtSpecSelect* pInner = Customers({Col(kRegion)});
             auto* pDerived = new CRqtSpecDerivedTable;
             pDerived->Init(pInner);
             CRqtSpecSelect* pOuter = Select(pDerived, {Col("c1"), Agg<CExprAggrCount>(Col("T2.\"order_id\""),
                                                                                   ListOf({YearOf("T2.\"order_date\"")}))});
             // The second table stands beside D1 without a join condition. Both move together into
             // the new level D2, which exports the year as c4 and the order id as c5 for the outer
             // count.
             pOuter->GetFromList()->AddChild(Plain(Table("\"orders\"", "T2")));
             return pOuter;
         },
         GroupByExpressions,
         "SELECT c2 AS c2,\n       XCOUNT(c5 for c4) AS c3\nFROM \n(SELECT c1 AS c2,\n       extract(YEAR FROM "
         "T2.\"order_date\") AS c4,\n       T2.\"order_id\" AS c5\nFROM \n(SELECT T1.\"region_code\" AS c1\nFROM "
         "\"customers\" T1\n) D1,\n     \"orders\" T2\n) D2\n",
         nullptr},
    };
    return cases;
}

std::string Transformed(const NestingCase& c, BOOL bWholePipeline) {
    CRqtHandle root;
    // The tree is built anew on each call, as the run below changes it.
    root.AddChild(c.build());
    // The pipeline chooses its own steps, so the case's controller is not used in this branch.
    if (bWholePipeline)
        RunTransformationPipeline(root, FALSE, nullptr, nullptr);
    else
        RunControllers(root, {c.controller()});
    return Text(root);
}

TEST(NestingTransformers, CasesGiveTheirTexts) {
    for (const NestingCase& c : NestingCases()) {
        // The run has to be open before Transformed builds the tree and must last until the text
        // is written.
        sqltest::TestRun run;
        EXPECT_EQ(Transformed(c, FALSE), c.lpszSql) << c.lpszName;
    }
}

class NestingOnEngines : public ::testing::TestWithParam<const char*> {
protected:
    SampleEngine engine;
};

TEST_P(NestingOnEngines, NestedStatementsReturnThePlainQuerysRows) {
    ATTACH_ENGINE_OR_RETURN(engine, GetParam());
    for (const NestingCase& c : NestingCases()) {
        // Cases without a plain query are checked by their text alone.
        if (c.lpszPlain == nullptr) continue;
        sqltest::TestRun run;
        SCOPED_TRACE(c.lpszName);
        // The rows are compared after the whole pipeline, so this also covers how the nesting
        // works together with the other steps.
        ExpectSameRows(engine, Transformed(c, TRUE), c.lpszPlain);
    }
}

// A standard deviation or a variance grouped by a level that an aggregate
// names is taken over the detail rows of its groups: split like the average
// above, it would be the deviation of one inner deviation per group.
TEST_P(NestingOnEngines, ADeviationGroupedByANamedLevelReadsTheDetailRows) {
    ATTACH_ENGINE_OR_RETURN(engine, GetParam());
    // The name is more than a label: it is also the SQL function called in the plain query below.
    const struct {
        const char* lpszName;
        std::function<CExprAggr*()> make;
    } kinds[] = {
        {"STDDEV", [] { return new CExprAggrStdDev; }},
        {"VARIANCE", [] { return new CExprAggrVariance; }},
    };
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.lpszName);
        sqltest::TestRun run;
        CExprAggr* pDeviation = kind.make();
        // The largest city of a region is the same for all rows of that region, so grouping by
        // region and that city gives the same groups as grouping by region alone. That is why the
        // plain query can group by region_code only.
        CExprColList* pFor = ListOf({Col(kRegion), Agg<CExprAggrMax>(Col(kCity), List({kRegion}))});
        // Init is called through the concrete type, so a kind added to the table above needs a
        // line of its own here; without one its node would be left with no operand or grouping.
        if (auto* p = dynamic_cast<CExprAggrStdDev*>(pDeviation)) p->Init(Col(kLimit), pFor, nullptr, FALSE, FALSE);
        if (auto* p = dynamic_cast<CExprAggrVariance*>(pDeviation)) p->Init(Col(kLimit), pFor, nullptr, FALSE, FALSE);
        CRqtHandle root;
        root.AddChild(Customers({Col(kRegion), pDeviation}));
        RunTransformationPipeline(root, FALSE, nullptr, nullptr);
        // Each region with its deviation (once per group or once per row).
        EngineRows got = engine.Rows(Text(root));
        // Sorting has to come first, because std::unique drops only neighbouring duplicates. Two
        // different deviations for one region would both survive and make the comparison fail.
        std::sort(got.begin(), got.end());
        got.erase(std::unique(got.begin(), got.end()), got.end());
        // The plain query returns one row per region in region order, to match the sorted rows
        // without duplicates.
        EXPECT_EQ(got, engine.Rows(std::string("SELECT region_code, ") + kind.lpszName +
                                   "(credit_limit) FROM customers GROUP BY region_code ORDER BY region_code"))
            << Text(root);
    }
}

// Each name reaches the tests through GetParam and selects the engine to attach, so both engine
// tests above run once for each name.
INSTANTIATE_TEST_SUITE_P(Engines, NestingOnEngines, ::testing::Values("SQLite", "PostgreSQL"));

}  // namespace
