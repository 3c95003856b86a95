// A running total in a query grouped at two levels, beside a count for the
// outer level: the query's statement reads one grouped select per level,
// joined on the outer grouping column, and the running total runs through
// the rows of that join. Its rows, in their order, must be those of a plain
// statement that sums the groups in the order the query delivers them, on
// SQLite and on PostgreSQL: a running value that ran in one order while the
// rows came out in another would show totals that do not add up down the
// page.
#include "PlainSqlRows.h"

#include <string>


using namespace sqlq;

namespace {

class RunningOrderRows : public SampleQueryTest, public ::testing::WithParamInterface<const char*> {
protected:
    // kind ( [DISTINCT] Quantity ) for the columns.
    AtQCol* AddQuantityAggregate(AtPowerQuery& query, int nKind, const std::vector<AtQCol*>& forColumns,
                                 bool bDistinct = false) {
        return AddAggregateFor(query, nKind, bDistinct ? TokId::Distinct : 0, Item("Order Lines", "Quantity"),
                               forColumns);
    }

    // rsum ( column ) for report: the running total down the query's rows.
    AtQCol* AddRunningSum(AtPowerQuery& query, AtQCol* pOf) {
        AtExpr* pExpr = MakeExpr(AtExpr::KindCalculation, {Tok(TokId::RSum), Tok(TokId::LeftParen), ColumnToken(pOf),
                                                           Tok(TokId::RightParen), Tok(TokId::BreakFor),
                                                           Tok(TokId::Report)});
        return AddCalculation(query, pExpr);
    }

    static AtQCol* AddCalculation(AtPowerQuery& query, AtExpr* pExpr) {
        auto* pColumn = new AtQCol(pExpr);
        query.AddColumn(pColumn, -1, FALSE, FALSE);
        pColumn->AddPlacement(0, nullptr);
        return pColumn;
    }

    SampleEngine m_engine;
};

TEST_P(RunningOrderRows, ARunningTotalThroughTwoGroupingLevelsRunsInTheOrderTheRowsAreDelivered) {
    ATTACH_ENGINE_OR_RETURN(m_engine, GetParam());
    AtPowerQuery query;
    AtQCol* pRegion = AddColumn(query, "Regions", "Region Name");
    AtQCol* pLine = AddColumn(query, "Product Lines", "Line Name");
    Group(query, pRegion);
    Group(query, pLine);
    AtQCol* pLineQuantity = AddQuantityAggregate(query, TokId::Sum, {pRegion, pLine});
    // A count of distinct quantities cannot be had from the line groups: the
    // region level is a grouped select of its own, joined to the lines.
    AddQuantityAggregate(query, TokId::Count, {pRegion}, true);
    AddRunningSum(query, pLineQuantity);
    const std::string sql = Sql(query);
    ASSERT_EQ(sql.rfind("<failed>", 0), std::string::npos) << sql;
    // The statement joins a grouped select per level.
    size_t nGroupings = 0;
    for (size_t at = sql.find("GROUP BY"); at != std::string::npos; at = sql.find("GROUP BY", at + 1)) ++nGroupings;
    ASSERT_EQ(nGroupings, 2u) << sql;

    // The groups come out in the order of their grouping columns, and the
    // running total adds each group's quantity in that order.
    const std::string base = kPlainOrderLines;
    const std::string plain =
        "SELECT g.rg, g.ln, g.q, s.q, SUM(g.q) OVER (ORDER BY g.rg, g.ln ROWS BETWEEN UNBOUNDED PRECEDING AND CURRENT "
        "ROW) FROM (SELECT rg, ln, SUM(q) AS q FROM " + base + " b GROUP BY rg, ln) g, (SELECT rg, COUNT(DISTINCT q) AS q FROM " +
        base + " b GROUP BY rg) s WHERE g.rg = s.rg ORDER BY g.rg, g.ln";
    const EngineRows want = m_engine.Rows(plain);
    ASSERT_EQ(want.size(), 14u);
    EXPECT_TRUE(SameRowsInOrder(m_engine.Rows(sql), want)) << sql;
}

INSTANTIATE_TEST_SUITE_P(Engines, RunningOrderRows, ::testing::Values("SQLite", "PostgreSQL"));

}  // namespace
