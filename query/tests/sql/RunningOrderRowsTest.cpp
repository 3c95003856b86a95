// A running total in a query grouped at two levels, beside a count for the
// outer level: the query's statement reads one grouped select per level,
// joined on the outer grouping column, and the running total runs through
// the rows of that join. Its rows, in their order, must be those of a plain
// statement that sums the groups in the order the query delivers them, on
// SQLite and on PostgreSQL: a running value that ran in one order while the
// rows came out in another would show totals that do not add up down the
// page.
#include "SampleQueryFixture.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "../../../sqlgen/tests/EngineTestSupport.h"

using namespace sqlq;

namespace {

// The order lines with their region and product line, as plain SQL.
const char* const kBase =
    "(SELECT r.region_name AS rg, l.line_name AS ln, ol.quantity AS q "
    "FROM regions r, customers c, orders o, order_lines ol, products p, product_lines l "
    "WHERE c.region_code = r.region_code AND o.customer_id = c.customer_id AND ol.order_id = o.order_id "
    "AND p.product_id = ol.product_id AND l.line_id = p.line_id)";

// Numbers compare by value (the engines write 3, 3.0 or 3.000000), the rest
// as text.
bool SameValue(const std::string& a, const std::string& b) {
    if (a == b) return true;
    char* endA = nullptr;
    char* endB = nullptr;
    const double x = std::strtod(a.c_str(), &endA);
    const double y = std::strtod(b.c_str(), &endB);
    if (a.empty() || b.empty() || *endA != '\0' || *endB != '\0') return false;
    return std::fabs(x - y) <= 1e-6 * std::max(1.0, std::fabs(x));
}

::testing::AssertionResult SameRowsInOrder(const EngineRows& got, const EngineRows& want) {
    if (got.size() != want.size())
        return ::testing::AssertionFailure() << got.size() << " rows, " << want.size() << " expected";
    for (size_t r = 0; r < got.size(); ++r) {
        if (got[r].size() != want[r].size()) return ::testing::AssertionFailure() << "row " << r << " has other columns";
        for (size_t c = 0; c < got[r].size(); ++c)
            if (!SameValue(got[r][c], want[r][c]))
                return ::testing::AssertionFailure() << "row " << r << " column " << c << ": " << got[r][c] << " where "
                                                     << want[r][c] << " expected";
    }
    return ::testing::AssertionSuccess();
}

class RunningOrderRows : public SampleQueryTest, public ::testing::WithParamInterface<const char*> {
protected:
    // kind ( [DISTINCT] Quantity ) for the columns.
    AtQCol* AddQuantityAggregate(AtPowerQuery& query, int nKind, const std::vector<AtQCol*>& forColumns,
                                 bool bDistinct = false) {
        auto* pExpr = new AtExpr(AtExpr::KindCalculation);
        pExpr->AddToken(Tok(nKind));
        pExpr->AddToken(Tok(TokId::LeftParen));
        if (bDistinct) pExpr->AddToken(Tok(TokId::Distinct));
        pExpr->AddToken(ItemToken(Item("Order Lines", "Quantity")));
        pExpr->AddToken(Tok(TokId::RightParen));
        pExpr->AddToken(Tok(TokId::BreakFor));
        for (size_t i = 0; i < forColumns.size(); ++i) {
            if (i > 0) pExpr->AddToken(Tok(TokId::Comma));
            pExpr->AddToken(ColumnToken(forColumns[i]));
        }
        EXPECT_TRUE(pExpr->Parse());
        return AddCalculation(query, pExpr);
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
    const std::string base = kBase;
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
