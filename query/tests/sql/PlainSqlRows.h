// What the query tests compare a generated statement's rows against: the
// sample's order lines as plain SQL, rows compared by value (in order or as
// sets), and aggregate columns "for" a list of grouping columns.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "SampleQueryFixture.h"

#include "../../../sqlgen/tests/EngineTestSupport.h"

namespace sqlq {

// The order lines with their region (rg), product line (ln), discount (x)
// and quantity (q), as plain SQL.
inline const char* const kPlainOrderLines =
    "(SELECT r.region_name AS rg, l.line_name AS ln, ol.discount AS x, ol.quantity AS q "
    "FROM regions r, customers c, orders o, order_lines ol, products p, product_lines l "
    "WHERE c.region_code = r.region_code AND o.customer_id = c.customer_id AND ol.order_id = o.order_id "
    "AND p.product_id = ol.product_id AND l.line_id = p.line_id)";

// Numbers compare by value within rounding (the engines write 3, 3.0 or
// 3.000000; an average of sums divides in another order), the rest as text.
inline bool CloseValue(const std::string& a, const std::string& b) {
    if (a == b) return true;
    char* endA = nullptr;
    char* endB = nullptr;
    const double x = std::strtod(a.c_str(), &endA);
    const double y = std::strtod(b.c_str(), &endB);
    if (a.empty() || b.empty() || *endA != '\0' || *endB != '\0') return false;
    return std::fabs(x - y) <= 1e-5 * std::max({1.0, std::fabs(x), std::fabs(y)});
}

inline ::testing::AssertionResult SameRowsInOrder(const EngineRows& got, const EngineRows& want) {
    if (got.size() != want.size())
        return ::testing::AssertionFailure() << got.size() << " rows, " << want.size() << " expected";
    for (size_t r = 0; r < got.size(); ++r) {
        if (got[r].size() != want[r].size()) return ::testing::AssertionFailure() << "row " << r << " has other columns";
        for (size_t c = 0; c < got[r].size(); ++c)
            if (!CloseValue(got[r][c], want[r][c]))
                return ::testing::AssertionFailure() << "row " << r << " column " << c << ": " << got[r][c] << " where "
                                                     << want[r][c] << " expected";
    }
    return ::testing::AssertionSuccess();
}

inline ::testing::AssertionResult SameRowSets(EngineRows got, EngineRows want) {
    std::sort(got.begin(), got.end());
    std::sort(want.begin(), want.end());
    return SameRowsInOrder(got, want);
}

// kind ( [option] item ) for the columns, or for report when there are
// none; option is 0, TokId::Distinct, or TokId::Rows in place of the
// argument (item is then null). The column is placed in the detail band.
inline AtQCol* AddAggregateFor(AtPowerQuery& query, int nKind, int nOption, AtExpr* pItem,
                               const std::vector<AtQCol*>& forColumns) {
    auto* pExpr = new AtExpr(AtExpr::KindCalculation);
    pExpr->AddToken(Tok(nKind));
    pExpr->AddToken(Tok(TokId::LeftParen));
    if (nOption != 0) pExpr->AddToken(Tok(nOption));
    if (nOption != TokId::Rows) pExpr->AddToken(ItemToken(pItem));
    pExpr->AddToken(Tok(TokId::RightParen));
    pExpr->AddToken(Tok(TokId::BreakFor));
    if (forColumns.empty()) pExpr->AddToken(Tok(TokId::Report));
    for (size_t i = 0; i < forColumns.size(); ++i) {
        if (i > 0) pExpr->AddToken(Tok(TokId::Comma));
        pExpr->AddToken(ColumnToken(forColumns[i]));
    }
    EXPECT_TRUE(pExpr->Parse());
    auto* pColumn = new AtQCol(pExpr);
    query.AddColumn(pColumn, -1, FALSE, FALSE);
    pColumn->AddPlacement(0, nullptr);
    return pColumn;
}

}  // namespace sqlq
