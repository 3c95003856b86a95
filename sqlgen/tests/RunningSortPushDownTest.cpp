// The running-sort push-down pair: the ORDER BY of the outermost select
// moves down to the select that computes running aggregates following the
// result order, or a sorted select is put under one that cannot sort.
#include <gtest/gtest.h>

#include <functional>

#include "CExprFunction.h"
#include "CVerticalTransformer.h"
#include "TransformerTestSupport.h"
#include "XformPushRSort.h"

using namespace xtest;

namespace {

// The column texts carry the alias T1 because Customers names its table T1. Col takes them as
// ready text, so the two have to be changed together.
const char* const kRegion = "T1.\"region_code\"";
const char* const kId = "T1.\"customer_id\"";
const char* const kLimit = "T1.\"credit_limit\"";

// Builds the select each case starts from. Its columns take the names c1, c2 and so on in list
// order, and the ORDER BY keys of the cases rely on that.
CRqtSpecSelect* Customers(std::initializer_list<CExpr*> columns, BOOL bDistinct = FALSE) {
    return Select(Table("\"customers\"", "T1"), columns, bDistinct);
}

// Its empty Transform exists only to make the class concrete, so that a case can call the base
// class's NestUnderNewSelect directly and build nested trees without a controller.
class NestOnly : public CVerticalTransformer {
public:
    NestOnly() : CVerticalTransformer(nullptr, 0) {}
    void Transform() override {}
};

// The names are select-list names such as c1, not table columns, so the columns must already be in
// the select. Returning the same pointer lets a case pass the sorted select straight into AddChild
// or NestedOnce.
CRqtSpecSelect* Sorted(CRqtSpecSelect* pSelect, std::initializer_list<const char*> names) {
    pSelect->SetSlot(CRqtSpecSelect::ORDER_BY, OrderByNames(names));
    return pSelect;
}

// The select nested once under a plain outer select, which takes its ORDER BY.
CRqtSpecSelect* NestedOnce(CRqtSpecSelect* pSelect, CRqtHandle& root) {
    // The select has to hang in the tree before it is nested: the new outer select then stands in
    // its place under root, and the text of root starts with the outer level.
    root.AddChild(pSelect);
    NestOnly().NestUnderNewSelect(*pSelect);
    // This is the inner select. NestUnderNewSelect itself returns the new outer one, which the
    // last case needs and therefore calls directly.
    return pSelect;
}

// The filter comes back unattached; the caller puts it into the DATA_FILTER slot of a select.
CRqtSpecDataFilter* Where(CExpr* pCondition) {
    auto* p = new CRqtSpecDataFilter;
    p->SetCondition(pCondition);
    return p;
}

// One tree and the exact text expected after the push-down. A null lpszPlain keeps the case out of
// the engine test, while its text is still compared.
struct PushCase {
    const char* lpszName;
    std::function<void(CRqtHandle&)> build;
    const char* lpszSql;
    const char* lpszPlain;  // the rows in order from plain SQL, or none
};

// The table is built once but keeps functions instead of finished trees. Building draws column
// names from the run that is open at that moment, and each test needs nodes of its own, so a case
// is built anew for every use.
const std::vector<PushCase>& PushCases() {
    static const std::vector<PushCase> cases = {
        {"a flat select with running totals and its own ORDER BY is only marked done",
         [](CRqtHandle& root) {
             // There is no outer select here, so the ORDER BY already sits where the running sum
             // reads it and the text keeps a single level.
             root.AddChild(Sorted(
                 Customers({Col(kRegion), Col(kId), RunningInResultOrder(Col(kLimit), List({kRegion}))}),
                 {"c1", "c2"}));
         },
         "SELECT T1.\"region_code\" AS c1,\n       T1.\"customer_id\" AS c2,\n       "
         "RSUM(T1.\"credit_limit\" for T1.\"region_code\") AS c3\nFROM \"customers\" T1\nORDER BY c1 ASC,c2 "
         "ASC\n",
         "SELECT region_code, customer_id, SUM(credit_limit) OVER (PARTITION BY region_code ORDER BY "
         "customer_id"
         " ROWS BETWEEN UNBOUNDED PRECEDING AND CURRENT ROW) FROM customers ORDER BY region_code, "
         "customer_id"},
        {"the outer ORDER BY moves down under the select that computes the running totals, into a new sorted "
         "select",
         [](CRqtHandle& root) {
             // The columns first get c1 to c3 and the nesting takes D1. The push then adds a level
             // below, whose columns draw the next names, c4 to c6, and whose table is D2. The keys
             // c1 and c2 are therefore written as c4 and c5 there, and RSUM reads c6 from rows
             // that arrive sorted.
             NestedOnce(Sorted(Customers({Col(kRegion), Col(kId),
                                          RunningInResultOrder(Col(kLimit), List({kRegion}))}),
                               {"c1", "c2"}),
                        root);
         },
         "SELECT c1 AS c1,\n       c2 AS c2,\n       c3 AS c3\nFROM \n(SELECT c4 AS c1,\n       c5 AS c2,\n  "
         "     RSUM(c6 for c4) AS c3\nFROM \n(SELECT T1.\"region_code\" AS c4,\n       T1.\"customer_id\" AS "
         "c5,\n       T1.\"credit_limit\" AS c6\nFROM \"customers\" T1\nORDER BY c4 ASC,c5 ASC\n) D2\n) D1\n",
         "SELECT region_code, customer_id, SUM(credit_limit) OVER (PARTITION BY region_code ORDER BY "
         "customer_id"
         " ROWS BETWEEN UNBOUNDED PRECEDING AND CURRENT ROW) FROM customers ORDER BY region_code, "
         "customer_id"},
        {"a grouped select: its running count stops following the result order, and it takes the sort itself",
         [](CRqtHandle& root) {
             CRqtSpecSelect* pSelect =
                 Sorted(Customers({Col(kRegion), RunningInResultOrder<CExprAggrCount>(Col(kId))}), {"c1"});
             auto* pGroupBy = new CRqtSpecGroupBy;
             pSelect->SetSlot(CRqtSpecSelect::GROUP_BY, pGroupBy);
             CObList items;
             items.AddTail(Col(kRegion));
             pGroupBy->SetItems(items);
             // Without the output flag the select would write no GROUP BY at all, and the case
             // would no longer be a grouped one.
             pGroupBy->SetOutput(TRUE);
             NestedOnce(pSelect, root);
         },
         "SELECT c1 AS c1,\n       c2 AS c2\nFROM \n(SELECT T1.\"region_code\" AS c1,\n       "
         "RCOUNT(T1.\"customer_id\") AS c2\nFROM \"customers\" T1\nGROUP BY T1.\"region_code\"\nORDER BY c1 "
         "ASC\n) D1\n",
         nullptr},
        {"a rank beside the running total: the total stops following the result order and the select takes "
         "the sort",
         [](CRqtHandle& root) {
             // Unlike the plain running total above, this select gets no new level below it: the
             // expected text keeps two levels, with ORDER BY written directly after the FROM of
             // the select that holds both RSUM and XRANK.
             auto* pRank = new CExprAggrRank;
             pRank->Init(Col(kLimit), List({kRegion}), nullptr, FALSE, FALSE);
             NestedOnce(Sorted(Customers({Col(kRegion), Col(kId), RunningInResultOrder(Col(kLimit)), pRank}),
                               {"c1", "c2"}),
                        root);
         },
         "SELECT c1 AS c1,\n       c2 AS c2,\n       c3 AS c3,\n       c4 AS c4\nFROM \n(SELECT "
         "T1.\"region_code\" AS c1,\n       T1.\"customer_id\" AS c2,\n       RSUM(T1.\"credit_limit\") AS "
         "c3,\n       XRANK(T1.\"credit_limit\" for T1.\"region_code\") AS c4\nFROM \"customers\" T1\nORDER "
         "BY c1 ASC,c2 ASC\n) D1\n",
         nullptr},
        {"a DISTINCT select of two columns cannot take the sort",
         [](CRqtHandle& root) {
             // In the expected text DISTINCT stands on the outer select and ORDER BY stays beside
             // it; the inner select keeps only the running count.
             NestedOnce(
                 Sorted(Customers({Col(kRegion), RunningInResultOrder<CExprAggrCount>(Col(kRegion))}, TRUE),
                        {"c1"}),
                 root);
         },
         "SELECT DISTINCT c1 AS c1,\n       c2 AS c2\nFROM \n(SELECT T1.\"region_code\" AS c1,\n       "
         "RCOUNT(T1.\"region_code\") AS c2\nFROM \"customers\" T1\n) D1\nORDER BY c1 ASC\n",
         nullptr},
        {"without running totals, a place below a filtered level does not take the sort",
         [](CRqtHandle& root) {
             CRqtSpecSelect* pSelect = Customers({Col(kRegion), Col(kId)});
             root.AddChild(pSelect);
             // The middle select is needed by hand here, to receive both the sort and the filter.
             // The second nesting then takes its ORDER BY to the top and leaves WHERE behind,
             // which gives D1 for the innermost level and D2 for the filtered one.
             CRqtSpecSelect* pOuter = NestOnly().NestUnderNewSelect(*pSelect);
             pOuter->SetSlot(CRqtSpecSelect::ORDER_BY, OrderByNames({"c1"}));
             pOuter->SetSlot(CRqtSpecSelect::DATA_FILTER,
                             Where(MakeComparison(68, Col("c1"), sqltest::Chars("NE"))));
             NestOnly().NestUnderNewSelect(*pOuter);
         },
         "SELECT c1 AS c1,\n       c2 AS c2\nFROM \n(SELECT c1 AS c1,\n       c2 AS c2\nFROM \n(SELECT "
         "T1.\"region_code\" AS c1,\n       T1.\"customer_id\" AS c2\nFROM \"customers\" T1\n) D1\nWHERE (c1 "
         "<> 'NE')\n) D2\nORDER BY c1 ASC\n",
         nullptr},
    };
    return cases;
}

// Builds the case into a root of its own and returns the text, taken before the root releases the
// tree. A run must be open in the caller. With bWholePipeline FALSE only CRqtXCtlrPushRSort walks
// the tree, so the text shows this one step and nothing later stages would change.
std::string Transformed(const PushCase& c, BOOL bWholePipeline) {
    CRqtHandle root;
    c.build(root);
    if (bWholePipeline)
        RunTransformationPipeline(root, FALSE, nullptr, nullptr);
    else
        RunControllers(root, {new CRqtXCtlrPushRSort});
    return Text(root);
}

TEST(RunningSortPushDown, CasesGiveTheirTexts) {
    for (const PushCase& c : PushCases()) {
        // A run per case restarts the c<n> and D<n> names. With one run for the whole loop the
        // second case would not begin at c1 and D1.
        sqltest::TestRun run;
        EXPECT_EQ(Transformed(c, FALSE), c.lpszSql) << c.lpszName;
    }
}

class RunningSortsOnEngines : public ::testing::TestWithParam<const char*> {
protected:
    SampleEngine engine;
};

// Compares the rows of the transformed statement with those of hand-written window SQL, which
// computes the same running sums without relying on the order of a derived table.
TEST_P(RunningSortsOnEngines, RunningSumsComeInTheDeliveredOrder) {
    ATTACH_ENGINE_OR_RETURN(engine, GetParam());
    for (const PushCase& c : PushCases()) {
        if (c.lpszPlain == nullptr) continue;
        sqltest::TestRun run;
        // The comparison reports failures from inside a helper, so the trace is what tells which
        // case was running.
        SCOPED_TRACE(c.lpszName);
        // After this pair alone: the SQL grouping pair would compute these
        // totals, which matter at the last row of their group only, per
        // group.
        ExpectSameRows(engine, Transformed(c, FALSE), c.lpszPlain, true);
    }
}

// Each engine is a test of its own, so a failure on one does not keep the other from running.
INSTANTIATE_TEST_SUITE_P(Engines, RunningSortsOnEngines, ::testing::Values("SQLite", "PostgreSQL"));

}  // namespace
