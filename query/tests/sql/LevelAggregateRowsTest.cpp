// Aggregates "for" a coarser level than the rows a query delivers: a total
// for the report or for an outer group, beside the groups of a grouped query
// or beside the detail rows of a list. Every aggregate kind is run at both
// levels on SQLite and on PostgreSQL, and each value must equal what a plain
// grouped statement over the same order lines computes for that level: a
// count of rows counts the detail rows (not the groups), an average is over
// the detail rows (not an average of averages), and a total beside detail
// rows is taken once per row of its own level (not once per joined detail
// row).
#include "PlainSqlRows.h"

#include <algorithm>
#include <string>
#include <vector>


using namespace sqlq;

namespace {

// One aggregate kind: its tokens inside the call, and its plain SQL over the
// order lines' discount (x), which has missing and repeated values.
struct AggregateKind {
    const char* lpszName;
    int nToken;
    int nOption;  // 0, TokId::Distinct, or TokId::Rows in place of the argument
    const char* lpszPlain;
};

const AggregateKind kKinds[] = {
    {"sum", TokId::Sum, 0, "SUM(x)"},
    {"count", TokId::Count, 0, "COUNT(x)"},
    {"count of rows", TokId::Count, TokId::Rows, "COUNT(*)"},
    {"average", TokId::Avg, 0, "AVG(x)"},
    {"minimum", TokId::Min, 0, "MIN(x)"},
    {"maximum", TokId::Max, 0, "MAX(x)"},
    {"count distinct", TokId::Count, TokId::Distinct, "COUNT(DISTINCT x)"},
    {"standard deviation", TokId::StandardDeviation, 0, "STDDEV(x)"},
    {"variance", TokId::Variance, 0, "VARIANCE(x)"},
};

// The shapes of query the aggregates stand in.
enum class Shape {
    GroupedByRegion,         // region, quantity | kind for region | kind for report
    GroupedByRegionAndLine,  // region, line, quantity | kind for both | for region | for report
    DetailList,              // region, line, discount of every order line | for region | for report
};

const char* ShapeName(Shape shape) {
    switch (shape) {
        case Shape::GroupedByRegion: return "grouped by region";
        case Shape::GroupedByRegionAndLine: return "grouped by region and line";
        case Shape::DetailList: return "detail list";
    }
    return "";
}

// The plain statement of the rows the query must deliver.
std::string PlainSql(Shape shape, const AggregateKind& kind) {
    const std::string k = kind.lpszPlain;
    const std::string base = kPlainOrderLines;
    const std::string report = "(SELECT " + k + " AS v FROM " + base + " b) t";
    const std::string region = "(SELECT rg, SUM(q) AS q, " + k + " AS v FROM " + base + " b GROUP BY rg) s";
    switch (shape) {
        case Shape::GroupedByRegion:
            return "SELECT s.rg, s.q, s.v, t.v FROM " + region + ", " + report;
        case Shape::GroupedByRegionAndLine:
            return "SELECT g.rg, g.ln, g.q, g.v, s.v, t.v FROM (SELECT rg, ln, SUM(q) AS q, " + k + " AS v FROM " + base +
                   " b GROUP BY rg, ln) g, " + region + ", " + report + " WHERE g.rg = s.rg";
        case Shape::DetailList:
            return "SELECT d.rg, d.ln, d.x, s.v, t.v FROM " + base + " d, " + region + ", " + report +
                   " WHERE d.rg = s.rg";
    }
    return "";
}

class LevelAggregateRows : public SampleQueryTest, public ::testing::WithParamInterface<const char*> {
protected:
    // kind ( item ) for the columns, or for report when there are none.
    AtQCol* AddLevelAggregate(AtPowerQuery& query, const AggregateKind& kind, const std::vector<AtQCol*>& forColumns,
                              const char* lpszItem = "Discount") {
        SCOPED_TRACE(kind.lpszName);
        return AddAggregateFor(query, kind.nToken, kind.nOption,
                               kind.nOption == TokId::Rows ? nullptr : Item("Order Lines", lpszItem), forColumns);
    }

    void Build(AtPowerQuery& query, Shape shape, const AggregateKind& kind) {
        // The groups' quantities bring the order lines into a grouped query.
        static const AggregateKind quantitySum = kKinds[0];
        AtQCol* pRegion = AddColumn(query, "Regions", "Region Name");
        if (shape == Shape::GroupedByRegion) {
            Group(query, pRegion);
            AddLevelAggregate(query, quantitySum, {pRegion}, "Quantity");
        } else {
            AtQCol* pLine = AddColumn(query, "Product Lines", "Line Name");
            if (shape == Shape::DetailList) {
                AddColumn(query, "Order Lines", "Discount");
            } else {
                Group(query, pRegion);
                Group(query, pLine);
                AddLevelAggregate(query, quantitySum, {pRegion, pLine}, "Quantity");
                AddLevelAggregate(query, kind, {pRegion, pLine});
            }
        }
        AddLevelAggregate(query, kind, {pRegion});
        AddLevelAggregate(query, kind, {});
    }

    SampleEngine m_engine;
};

TEST_P(LevelAggregateRows, EveryKindForTheReportAndAnOuterGroupEqualsPlainSql) {
    ATTACH_ENGINE_OR_RETURN(m_engine, GetParam());
    for (Shape shape : {Shape::GroupedByRegion, Shape::GroupedByRegionAndLine, Shape::DetailList})
        for (const AggregateKind& kind : kKinds) {
            SCOPED_TRACE(std::string(ShapeName(shape)) + ", " + kind.lpszName);
            AtPowerQuery query;
            Build(query, shape, kind);
            const std::string sql = Sql(query);
            const EngineRows want = m_engine.Rows(PlainSql(shape, kind));
            ASSERT_FALSE(want.empty());
            EXPECT_TRUE(SameRowSets(m_engine.Rows(sql), want)) << sql;
        }
}

// A summary filter on the count of rows of an outer level keeps the groups
// of a region (or of the report) by the number of its order lines, not by
// the number of its groups (each region has 12 order lines in at most 4
// product lines).
TEST_P(LevelAggregateRows, ASummaryFilterOnTheCountOfRowsOfAnOuterLevelCountsTheDetailRows) {
    ATTACH_ENGINE_OR_RETURN(m_engine, GetParam());
    const std::string base = kPlainOrderLines;
    const std::string groups = "SELECT rg, ln, SUM(q) FROM " + base + " b GROUP BY rg, ln";
    const struct {
        bool bForReport;
        const char* lpszMore;
        std::string plain;
    } cases[] = {
        {false, "11", groups + " HAVING rg IN (SELECT rg FROM " + base + " c GROUP BY rg HAVING COUNT(*) > 11)"},
        {true, "47", groups + " HAVING (SELECT COUNT(*) FROM " + base + " c) > 47"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bForReport ? "for report" : "for region");
        AtPowerQuery query;
        AtQCol* pRegion = AddColumn(query, "Regions", "Region Name");
        AtQCol* pLine = AddColumn(query, "Product Lines", "Line Name");
        Group(query, pRegion);
        Group(query, pLine);
        AddLevelAggregate(query, kKinds[0], {pRegion, pLine}, "Quantity");
        query.SetSummaryFilter(MakeExpr(AtExpr::KindFilter,
                                        {Tok(TokId::Count), Tok(TokId::LeftParen), Tok(TokId::Rows),
                                         Tok(TokId::RightParen), Tok(TokId::BreakFor),
                                         c.bForReport ? Tok(TokId::Report) : ColumnToken(pRegion),
                                         Tok(TokId::GreaterThan), Num(c.lpszMore)}),
                               TRUE);
        const std::string sql = Sql(query);
        const EngineRows want = m_engine.Rows(c.plain);
        ASSERT_FALSE(want.empty());
        EXPECT_TRUE(SameRowSets(m_engine.Rows(sql), want)) << sql;
    }
}


// A percentage for named groups is the share of its group in the group
// around it. Beside the groups of a grouped query it keeps the query at one
// row per group (it once made the query deliver every order line, each
// group's row repeated); beside detail rows each row carries its group's
// share.
TEST_P(LevelAggregateRows, APercentageForGroupsGivesTheShareOfEachGroupOncePerRow) {
    ATTACH_ENGINE_OR_RETURN(m_engine, GetParam());
    const AggregateKind percentage{"percentage", TokId::Percentage, 0, ""};
    const std::string base = kPlainOrderLines;
    const std::string lines = "(SELECT rg, ln, SUM(q) AS q FROM " + base + " b GROUP BY rg, ln) g";
    const std::string regions = "(SELECT rg, SUM(q) AS q FROM " + base + " b GROUP BY rg) s";
    const std::string report = "(SELECT SUM(q) AS q FROM " + base + " b) t";
    for (const bool bGrouped : {true, false}) {
        SCOPED_TRACE(bGrouped ? "grouped by region and line" : "detail list");
        AtPowerQuery query;
        AtQCol* pRegion = AddColumn(query, "Regions", "Region Name");
        AtQCol* pLine = AddColumn(query, "Product Lines", "Line Name");
        if (bGrouped) {
            Group(query, pRegion);
            Group(query, pLine);
            AddLevelAggregate(query, kKinds[0], {pRegion, pLine}, "Quantity");
        } else {
            AddColumn(query, "Order Lines", "Quantity");
        }
        AddLevelAggregate(query, percentage, {pRegion, pLine}, "Quantity");
        AddLevelAggregate(query, percentage, {pRegion}, "Quantity");
        const std::string shares = "1.0 * g.q / s.q, 1.0 * s.q / t.q FROM " + lines + ", " + regions + ", " + report;
        const std::string plain =
            bGrouped ? "SELECT g.rg, g.ln, g.q, " + shares + " WHERE g.rg = s.rg"
                     : "SELECT d.rg, d.ln, d.q, " + shares + ", " + base + " d WHERE g.rg = s.rg AND d.rg = g.rg AND d.ln = g.ln";
        const std::string sql = Sql(query);
        const EngineRows want = m_engine.Rows(plain);
        ASSERT_EQ(want.size(), bGrouped ? 14u : 48u);
        EXPECT_TRUE(SameRowSets(m_engine.Rows(sql), want)) << sql;
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, LevelAggregateRows, ::testing::Values("SQLite", "PostgreSQL"));

}  // namespace
