// The SQL grouping pair: one grouping becomes a GROUP BY of the select with
// database aggregates; several levels become grouped selects joined on
// their grouping columns.
#include <gtest/gtest.h>

#include <functional>

#include "SqlTransformQuery.h"
#include "TransformerTestSupport.h"
#include "XformSqlGrp.h"
#include "ZelPreferences.h"
#include "ZelTextIds.h"

using namespace xtest;

namespace {

const char* const kCustomers = "\"customers\"";
const char* const kRegion = "T1.\"region_code\"";
const char* const kCity = "T1.\"city\"";
const char* const kLimit = "T1.\"credit_limit\"";

// The table is always T1, matching the prefix in the column constants above. Each call builds new
// nodes.
CRqtSpecSelect* Customers(std::initializer_list<CExpr*> columns) {
    return Select(Table(kCustomers, "T1"), columns);
}

// Holds a builder rather than a finished tree because the controllers rewrite the tree in place;
// every test that uses a case needs a fresh one.
struct GroupingCase {
    const char* lpszName;
    std::function<CRqtSpecSelect*()> build;
    const char* lpszSql;
};

// The order of the cases matters to other tests: one picks index 4, and the engine test pairs the
// first five with its plain queries by position. Add new cases at the end.
const std::vector<GroupingCase>& GroupingCases() {
    static const std::vector<GroupingCase> cases = {
        {"a total per region: one GROUP BY, a database SUM, no derived table",
         [] {
             // The for-list names the same column that is selected as it is, so one grouping level
             // serves both and the statement stays a single select.
             return Customers({Col(kRegion), Sum(Col(kLimit), List({kRegion}))});
         },
         "SELECT T1.\"region_code\" AS c1,\n       SUM(T1.\"credit_limit\") AS c2\nFROM \"customers\" "
         "T1\nGROUP BY T1.\"region_code\"\n"},
        {"report totals only: no GROUP BY, database aggregates over all rows",
         [] {
             return Customers({Sum(Col(kLimit)), Agg<CExprAggrCount>(Col(kCity))});
         },
         "SELECT SUM(T1.\"credit_limit\") AS c1,\n       COUNT(T1.\"city\") AS c2\nFROM \"customers\" T1\n"},
        {"detail columns only: unchanged",
         [] {
             return Customers({Col(kRegion), Col(kLimit)});
         },
         "SELECT T1.\"region_code\" AS c1,\n       T1.\"credit_limit\" AS c2\nFROM \"customers\" T1\n"},
        {"a group total and a report total: the report level joins without a condition",
         [] {
             // Two levels, region and report. The report select D2 yields exactly one row, so
             // listing it without a WHERE repeats the total on each region row and multiplies
             // nothing. Numbers are handed out in text order: c1 to c3 outside, c4 in D2, then c5
             // and c6 in D1.
             return Customers({Col(kRegion), Sum(Col(kLimit), List({kRegion})), Sum(Col(kLimit))});
         },
         "SELECT c5 AS c1,\n       c6 AS c2,\n       c4 AS c3\nFROM \n(SELECT SUM(T1.\"credit_limit\") AS "
         "c4\nFROM \"customers\" T1\n) D2,\n     \n(SELECT T1.\"region_code\" AS c5,\n       "
         "SUM(T1.\"credit_limit\") AS c6\nFROM \"customers\" T1\nGROUP BY T1.\"region_code\"\n) D1\n"},
        {"two levels that do not extend each other: a detail select carries both grouping columns",
         [] {
             // Neither region nor city contains the other, so no grouped select can carry the
             // rest. The detail select D1 supplies both columns as c7 and c8, and the result has
             // one row per customer, with that customer's region sum and city count.
             return Customers(
                 {Sum(Col(kLimit), List({kRegion})), Agg<CExprAggrCount>(Col(kLimit), List({kCity}))});
         },
         "SELECT c6 AS c1,\n       c4 AS c2\nFROM \n(SELECT T1.\"city\" AS c3,\n       "
         "COUNT(T1.\"credit_limit\") AS c4\nFROM \"customers\" T1\nGROUP BY T1.\"city\"\n) D3,\n     "
         "\n(SELECT T1.\"region_code\" AS c5,\n       SUM(T1.\"credit_limit\") AS c6\nFROM \"customers\" "
         "T1\nGROUP BY T1.\"region_code\"\n) D2,\n     \n(SELECT T1.\"city\" AS c7,\n       "
         "T1.\"region_code\" AS c8\nFROM \"customers\" T1\n) D1\nWHERE ((c7 = c3) or ((c7 IS NULL) and (c3 "
         "IS NULL))) AND ((c8 = c5) or ((c8 IS NULL) and (c5 IS NULL)))\n"},
        {"a rank is computed over a detail select; the group total still takes the database form",
         [] {
             // XRANK needs the single credit limits, so D1 returns ungrouped rows with region as
             // c6 and limit as c7. The SUM is still grouped in D2 and joined on region, which
             // repeats it on each row of that region.
             auto* pRank = new CExprAggrRank;
             pRank->Init(Col(kLimit), List({kRegion}), nullptr, FALSE, FALSE);
             return Customers({Col(kRegion), Sum(Col(kLimit), List({kRegion})), pRank});
         },
         "SELECT c6 AS c1,\n       c5 AS c2,\n       XRANK(c7 for c6) AS c3\nFROM \n(SELECT "
         "T1.\"region_code\" AS c4,\n       SUM(T1.\"credit_limit\") AS c5\nFROM \"customers\" T1\nGROUP BY "
         "T1.\"region_code\"\n) D2,\n     \n(SELECT T1.\"region_code\" AS c6,\n       T1.\"credit_limit\" AS "
         "c7\nFROM \"customers\" T1\n) D1\nWHERE ((c6 = c4) or ((c6 IS NULL) and (c4 IS NULL)))\n"},
        {"an at-list the database cannot compute: the count is computed over a detail select",
         [] {
             // D1 has to carry every column the count refers to: region as c6 for the for-list,
             // city as c7 for the at-list and the limit as c8.
             return Customers({Col(kRegion), Sum(Col(kLimit), List({kRegion})),
                               Agg<CExprAggrCount>(Col(kLimit), List({kRegion}), List({kCity}))});
         },
         "SELECT c6 AS c1,\n       c5 AS c2,\n       XCOUNT(c8 at c7 for c6) AS c3\nFROM \n(SELECT "
         "T1.\"region_code\" AS c4,\n       SUM(T1.\"credit_limit\") AS c5\nFROM \"customers\" T1\nGROUP BY "
         "T1.\"region_code\"\n) D2,\n     \n(SELECT T1.\"region_code\" AS c6,\n       T1.\"city\" AS c7,\n   "
         "    T1.\"credit_limit\" AS c8\nFROM \"customers\" T1\n) D1\nWHERE ((c6 = c4) or ((c6 IS NULL) and "
         "(c4 IS NULL)))\n"},
    };
    return cases;
}

class SqlGrouping : public ::testing::Test {
protected:
    // Each call opens its own run, so column and derived table numbers start at 1 and the expected
    // texts do not depend on which cases ran before. The run is opened before the tree is built.
    std::string Transformed(const GroupingCase& c) {
        sqltest::TestRun run;
        CRqtHandle root;
        root.AddChild(c.build());
        RunControllers(root, {new CRqtXCtlrSqlGrp});
        return Text(root);
    }
};

TEST_F(SqlGrouping, CasesGiveTheirTexts) {
    // The case name is printed on failure, because the loop runs all cases inside one test.
    for (const GroupingCase& c : GroupingCases()) EXPECT_EQ(Transformed(c), c.lpszSql) << c.lpszName;
}

TEST_F(SqlGrouping, WithoutNullMatchingTheLevelsJoinOnEqualityAlone) {
    // The setting is read during the transformation, so it must be written first. It is put back
    // to 1 before the expectations, as the texts of cases 4 to 6 contain the IS NULL branches and
    // a leftover 0 would change them.
    ASSERT_TRUE(PrefWriteNumbered(IDS_SECTION_OPTIONS, IDS_KEY_MATCH_NULL_GROUPING_VALUES, "0"));
    // Index 4 is the case with two levels that do not extend each other, which has two join
    // conditions to check.
    const std::string sql = Transformed(GroupingCases()[4]);
    PrefWriteNumbered(IDS_SECTION_OPTIONS, IDS_KEY_MATCH_NULL_GROUPING_VALUES, "1");
    // With plain equality a row whose region or city is null finds no partner, since null = null
    // is not true in SQL; the longer form exists to keep such rows.
    EXPECT_NE(sql.find("WHERE (c7 = c3) AND (c8 = c5)\n"), std::string::npos) << sql;
    EXPECT_EQ(sql.find("IS NULL"), std::string::npos) << sql;
}

TEST_F(SqlGrouping, ASelectOverADerivedTableWithReportTotalsIsLeftAlone) {
    sqltest::TestRun run;
    CRqtHandle root;
    CRqtSpecSelect* pInner = Customers({Col(kLimit)});
    auto* pDerived = new CRqtSpecDerivedTable;
    pDerived->Init(pInner);
    // The total has no for-list, so it is a report total, and its source is a derived table
    // instead of a plain table. This combination must come out with the text unchanged.
    CRqtSpecSelect* pOuter = Select(pDerived, {Sum(Col("c1"))});
    root.AddChild(pOuter);
    const std::string before = Text(root);
    RunControllers(root, {new CRqtXCtlrSqlGrp});
    EXPECT_EQ(Text(root), before);
}

// The parameter is the engine name. Both TEST_P tests on this fixture, including the crosstab one
// near the end, run once per engine.
class SqlGroupingOnEngines : public ::testing::TestWithParam<const char*> {
protected:
    SampleEngine engine;
};

TEST_P(SqlGroupingOnEngines, GroupedStatementsReturnThePlainQuerysRows) {
    // The macro stands in the test body itself because a return inside a helper would leave only
    // the helper.
    ATTACH_ENGINE_OR_RETURN(engine, GetParam());
    const std::vector<GroupingCase>& cases = GroupingCases();
    // One hand-written query for each of the first five cases, in the same order. The last two
    // cases are left out because their texts hold XRANK and XCOUNT, which the program computes
    // itself. The fifth query uses a subquery per customer row, since the generated statement also
    // returns one row per customer rather than one per group.
    const char* const plain[] = {
        "SELECT region_code, SUM(credit_limit) FROM customers GROUP BY region_code",
        "SELECT SUM(credit_limit), COUNT(city) FROM customers",
        "SELECT region_code, credit_limit FROM customers",
        "SELECT region_code, SUM(credit_limit), (SELECT SUM(credit_limit) FROM customers) FROM customers "
        "GROUP BY region_code",
        "SELECT (SELECT SUM(b.credit_limit) FROM customers b WHERE b.region_code = a.region_code),"
        " (SELECT COUNT(b.credit_limit) FROM customers b WHERE b.city = a.city OR (b.city IS NULL AND a.city "
        "IS NULL))"
        " FROM customers a",
    };
    // Bounded by the plain queries, not by the cases, of which there are two more.
    for (size_t i = 0; i < std::size(plain); ++i) {
        // A new run and tree per pass keep the numbering and the rewritten nodes of one case out
        // of the next.
        sqltest::TestRun run;
        CRqtHandle root;
        root.AddChild(cases[i].build());
        RunControllers(root, {new CRqtXCtlrSqlGrp});
        SCOPED_TRACE(cases[i].lpszName);
        ExpectSameRows(engine, Text(root), plain[i]);
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, SqlGroupingOnEngines, ::testing::Values("SQLite", "PostgreSQL"));

// A crosstab query over its two local tables: the main table of the pivot
// and the table of its cells, both starting with the pivot's row number.
class CrosstabQuery : public ISqlTransformQuery {
public:
    // Derives from CObject because the query interface passes tables around as CObject pointers.
    // The casts back to NamedTable below hold only for objects that CollectSqlSourceTables put
    // into the list. The texts are kept as pointers, so they must be literals or outlive the
    // object.
    struct NamedTable : CObject {
        NamedTable(const char* lpszText, const char* lpszCorrelation) : text(lpszText), correlation(lpszCorrelation) {}
        const char* text;
        const char* correlation;
    };

    BOOL IsCrosstabQuery() const override { return TRUE; }
    BOOL IsSqlProcessingRestricted() override { return FALSE; }
    BOOL ReadsSqlSnapshotSource() override { return FALSE; }
    BOOL GetSqlSummaryFilterOption() override { return FALSE; }
    // No group levels and no group columns come from the query, so in these tests the grouping is
    // given by the for-lists of the aggregates.
    int GetSqlGroupLevelCount() override { return 0; }
    void BuildSqlGroupColumns(CObList&) override {}
    // The list gets the addresses of members, so it owns nothing and is valid only while the query
    // lives. The main table goes first, then the cells.
    void CollectSqlSourceTables(CObList& tables) override {
        tables.AddTail(&m_main);
        tables.AddTail(&m_cells);
    }
    // Makes a new tree node on each call, so the same table can appear in several selects without
    // sharing a node.
    CRqtSpecTable* MakeSqlTableEntry(CObject* pTable) override {
        auto* pNamed = static_cast<NamedTable*>(pTable);
        return Table(pNamed->text, pNamed->correlation);
    }
    // Both tables start with order_id, so the references differ only in the correlation: T1 for
    // the main table, T2 for the cells. These two columns form the condition that joins the
    // subtotals back.
    CExpr* MakeSqlFirstColumnReference(CObject* pTable) override {
        return Col(CString(static_cast<NamedTable*>(pTable)->correlation) + ".\"order_id\"");
    }
    CRqtSpecJoin* BuildSqlJoinList(const CObList& tables) override {
        auto* pJoin = new CRqtSpecJoin;
        // GetNext returns the current element and moves pos on, which is why the loop header has
        // no step of its own.
        for (POSITION pos = tables.GetHeadPosition(); pos != nullptr;)
            pJoin->AddChild(Plain(MakeSqlTableEntry(tables.GetNext(pos))));
        return pJoin;
    }

private:
    // Names and correlations must match the tables and columns written out in CrosstabSubtotals,
    // otherwise the query and the select describe different tables.
    NamedTable m_main{"\"orders\"", "T1"};
    NamedTable m_cells{"\"order_lines\"", "T2"};
};

// The crosstab's statement lists the main table's row labels and a
// subtotal of the cells per row: only the subtotal level is grouped, over
// the cells table by the row number, and the main table joins it on that
// number.
CRqtSpecSelect* CrosstabSubtotals(CrosstabQuery& query) {
    // Select gets no table because it takes just one; the two tables are added to the from-list by
    // hand, main table first.
    CRqtSpecSelect* pSelect = Select(nullptr, {Col("T1.\"order_date\""),
                                               Sum(Col("T2.\"quantity\""), List({"T2.\"order_id\""}))});
    pSelect->GetFromList()->AddChild(Plain(Table("\"orders\"", "T1")));
    pSelect->GetFromList()->AddChild(Plain(Table("\"order_lines\"", "T2")));
    // The select is given the address of the caller's query, so the caller must keep it alive as
    // long as the tree. The tests declare query before root for that reason.
    pSelect->SetQuery(&query);
    return pSelect;
}

// The cells table moves entirely into D1 and leaves the outer FROM, while orders stays there
// directly and c1 is read from it. The join is a plain equality without the IS NULL branches that
// the other grouped joins have.
const char* const kCrosstabSubtotals =
    "SELECT T1.\"order_date\" AS c1,\n       c4 AS c2\nFROM \n(SELECT T2.\"order_id\" AS c3,\n       "
    "SUM(T2.\"quantity\") AS c4\nFROM \"order_lines\" T2\nGROUP BY T2.\"order_id\"\n) D1,\n     \"orders\" "
    "T1\nWHERE (T1.\"order_id\" = c3)\n";

TEST(SqlGroupingCrosstab, TheSubtotalsGroupTheCellsByRowAndJoinTheMainTable) {
    sqltest::TestRun run;
    CrosstabQuery query;
    CRqtHandle root;
    root.AddChild(CrosstabSubtotals(query));
    RunControllers(root, {new CRqtXCtlrSqlGrp});
    EXPECT_EQ(Text(root), kCrosstabSubtotals);
}

TEST(SqlGroupingCrosstab, WithoutDetailColumnsTheSubtotalsStillGetTheGroupedSelect) {
    // A report total of the main table and a subtotal of the cells, and no
    // value read as it is: two levels, the grand total first. The grouped
    // select is the subtotals' (the cells table joined back to the main
    // table); the report total stays for the program to compute over the
    // main table's rows.
    sqltest::TestRun run;
    CrosstabQuery query;
    CRqtHandle root;
    // The first total has no for-list and reads the main table; the second is grouped by the
    // cells' row number.
    CRqtSpecSelect* pSelect =
        Select(nullptr, {Sum(Col("T1.\"customer_id\"")), Sum(Col("T2.\"quantity\""), List({"T2.\"order_id\""}))});
    pSelect->GetFromList()->AddChild(Plain(Table("\"orders\"", "T1")));
    pSelect->GetFromList()->AddChild(Plain(Table("\"order_lines\"", "T2")));
    pSelect->SetQuery(&query);
    root.AddChild(pSelect);
    RunControllers(root, {new CRqtXCtlrSqlGrp});
    // XSUM marks the total left to the program, so no select is made for the report level. Because
    // D1 has one row per order, an order with three lines contributes its customer_id once; over
    // the raw cells it would be added three times.
    EXPECT_EQ(Text(root),
              "SELECT XSUM(T1.\"customer_id\") AS c1,\n       c4 AS c2\nFROM \n(SELECT T2.\"order_id\" AS c3,\n       "
              "SUM(T2.\"quantity\") AS c4\nFROM \"order_lines\" T2\nGROUP BY T2.\"order_id\"\n) D1,\n     "
              "\"orders\" T1\nWHERE (T1.\"order_id\" = c3)\n");
}

TEST_P(SqlGroupingOnEngines, TheCrosstabSubtotalsReturnThePlainQuerysRows) {
    ATTACH_ENGINE_OR_RETURN(engine, GetParam());
    sqltest::TestRun run;
    CrosstabQuery query;
    CRqtHandle root;
    root.AddChild(CrosstabSubtotals(query));
    RunControllers(root, {new CRqtXCtlrSqlGrp});
    // The plain query groups by order_id as well as order_date, so two orders of the same day stay
    // two rows, as they do in the generated statement. Its inner join drops orders without lines,
    // and so does the equality with c3.
    ExpectSameRows(engine, Text(root),
                   "SELECT o.order_date, SUM(l.quantity) FROM orders o JOIN order_lines l ON l.order_id = o.order_id "
                   "GROUP BY o.order_id, o.order_date");
}

}  // namespace
