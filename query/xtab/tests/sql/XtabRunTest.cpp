// A crosstab over the sample catalog, made as a user makes one: a grouped
// list query of revenue by order year and region, its columns divided among
// the crosstab's edges, the crosstab made from it and run on SQLite and
// PostgreSQL. Its rows are read through its own statement over the pivot's
// local tables and compared with a pivot of the plain SQL totals: the
// revenue of every year, each year's share of the region's revenue, its
// part of the year's revenue over all regions, and the region's total
// across the years.
#include "EngineQueryFixture.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "AtExprAggregateTokens.h"
#include "AtExprToken.h"
#include "AtQRef.h"
#include "BrnTypes.h"
#include "DetailSpec.h"
#include "QColList.h"
#include "QueryServices.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "catalog/services/CatalogServices.h"
#include "QueryPlainValueFormat.h"
#include "data/errors/QueryExeError.h"
#include "data/sql/SqlQuery.h"
#include "query/snapshot/SnapshotServices.h"
#include "query/xtab/AtXtabQuery.h"

using namespace sqlq;

namespace {

struct Pivot;

class XtabRun : public EngineQueryTest {
protected:
    void SetUp() override {
        EngineQueryTest::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        // The pivot's files go to the test's own folder.
        m_temporaryFiles = std::make_unique<TemporaryFilesFolder>("zel-xtab-run");
    }
    void TearDown() override {
        m_temporaryFiles.reset();
        EngineQueryTest::TearDown();
    }

    // sum ( measure ) for the groups, placed in the detail band.
    AtQCol* AddSumFor(AtPowerQuery& query, const char* lpszName, std::vector<AtExprToken*> measure,
                      const std::vector<AtQCol*>& groups) {
        std::vector<AtExprToken*> tokens{Tok(TokId::Sum), Tok(TokId::LeftParen)};
        tokens.insert(tokens.end(), measure.begin(), measure.end());
        tokens.push_back(Tok(TokId::RightParen));
        tokens.push_back(Tok(TokId::BreakFor));
        for (AtQCol* pGroup : groups) {
            if (pGroup != groups.front()) tokens.push_back(Tok(TokId::Comma));
            tokens.push_back(ColumnToken(pGroup));
        }
        auto* pExpr = new AtExpr(AtExpr::KindCalculation);
        for (AtExprToken* pToken : tokens) pExpr->AddToken(pToken);
        pExpr->Parse();
        pExpr->SetName(lpszName);
        auto* pColumn = new AtQCol(pExpr);
        pColumn->SetName(lpszName);
        query.AddColumn(pColumn, -1, FALSE, FALSE);
        pColumn->AddPlacement(0, nullptr);
        return pColumn;
    }
    // sum ( quantity * unit price ) for the groups
    AtQCol* AddRevenue(AtPowerQuery& query, const char* lpszName, const std::vector<AtQCol*>& groups) {
        return AddSumFor(query, lpszName,
                         {ItemToken(Item("Order Lines", "Quantity")), Tok(TokId::Multiply),
                          ItemToken(Item("Products", "Unit Price"))},
                         groups);
    }
    AtQCol* AddRevenue(AtPowerQuery& query, const char* lpszName, AtQCol* pYear, AtQCol* pRegion) {
        return AddRevenue(query, lpszName, {pYear, pRegion});
    }
    // sum ( quantity ) for the groups
    AtQCol* AddQuantity(AtPowerQuery& query, const std::vector<AtQCol*>& groups) {
        return AddSumFor(query, "Quantity", {ItemToken(Item("Order Lines", "Quantity"))}, groups);
    }
    // The order year, grouped at the next level.
    AtQCol* AddYear(AtPowerQuery& query) {
        AtExpr* pYearExpr = MakeExpr(AtExpr::KindCalculation, {Tok(TokId::Year), Tok(TokId::LeftParen),
                                                               ItemToken(Item("Orders", "Order Date")),
                                                               Tok(TokId::RightParen)});
        pYearExpr->SetName("Year");
        auto* pYear = new AtQCol(pYearExpr);
        pYear->SetName("Year");
        query.AddColumn(pYear, -1, FALSE, FALSE);
        pYear->AddPlacement(0, nullptr);
        Group(query, pYear);
        return pYear;
    }
    // A new list query of the order year (level 1) and the region (level
    // 2), both sorted ascending in that order.
    AtPowerQuery* NewYearRegionList(AtQCol*& pYear, AtQCol*& pRegion) {
        auto* pList = new AtPowerQuery;
        pList->SetOptionB(1);
        pYear = AddYear(*pList);
        pRegion = AddColumn(*pList, "Customers", "Region Code");
        Group(*pList, pRegion);
        pList->SetColumnSort(pYear, 1, QColSort::Ascending);
        pList->SetColumnSort(pRegion, 2, QColSort::Ascending);
        return pList;
    }

    // A crosstab of the revenue by region (rows) and year (columns), summed
    // up at both edges' levels (with bRowOverall also over all rows), over a
    // new list query of the order year and the region; null when it could
    // not be made.
    std::unique_ptr<AtQuery> MakeRevenueByRegionAndYear(AtQCol*& pYear, AtQCol*& pRegion, AtQCol*& pRevenue,
                                                        BOOL bRowOverall = FALSE) {
        AtPowerQuery* pList = NewYearRegionList(pYear, pRegion);
        pRevenue = AddRevenue(*pList, "Revenue", pYear, pRegion);
        CObList marked;
        marked.AddTail(pRevenue);
        pList->MarkColumns(marked);
        CObList rows, columnItems, cells;
        rows.AddTail(pRegion);
        columnItems.AddTail(pYear);
        cells.AddTail(new DetailSpec(pRevenue, {1, 1}, 0, XtabAggregate::Sum, bRowOverall, FALSE, nullptr, 0));
        const CrosstabMakeResult made = AtXtabQuery::MakeCrosstab(pList, rows, columnItems, cells);
        std::unique_ptr<AtQuery> pMade(made.pQuery);
        if (!made.bMade) {
            ADD_FAILURE() << ::testing::PrintToString(Codes(*pMade));
            pMade.reset();
        }
        return pMade;
    }
    // The same crosstab, run once; null when it could not be made or run.
    std::unique_ptr<AtQuery> RunRevenueByRegionAndYear() {
        AtQCol* pYear = nullptr;
        AtQCol* pRegion = nullptr;
        AtQCol* pRevenue = nullptr;
        std::unique_ptr<AtQuery> pMade = MakeRevenueByRegionAndYear(pYear, pRegion, pRevenue);
        if (pMade != nullptr && !pMade->Execute(FALSE, TRUE)) {
            ADD_FAILURE() << ::testing::PrintToString(Codes(*pMade));
            pMade.reset();
        }
        return pMade;
    }
    // The order lines of orders from the date on leave the database.
    void DeleteOrderLinesSince(const std::string& date) {
        std::string error;
        EXPECT_TRUE(m_db.RunScript("DELETE FROM order_lines WHERE order_id IN "
                                   "(SELECT order_id FROM orders WHERE order_date >= '" + date + "')",
                                   error))
            << error;
    }

    // The list query a user builds: the order year and the region grouped,
    // the revenue summed up per year and region (once for the amounts, once
    // for the shares, and with bPart once for the parts).
    AtPowerQuery* BuildRevenueList(bool bPart = false) {
        AtQCol* pYear = nullptr;
        AtQCol* pRegion = nullptr;
        AtPowerQuery* pList = NewYearRegionList(pYear, pRegion);
        AddRevenue(*pList, "Revenue", pYear, pRegion);
        AddRevenue(*pList, "Share", pYear, pRegion);
        if (bPart) AddRevenue(*pList, "Part", pYear, pRegion);
        return pList;
    }

    // The report columns' values of the fetched rows as numbers (NaN for
    // a missing value), after the first (text) column.
    // The first nLabels columns are texts, joined by "|".
    struct Row {
        std::string region;
        std::vector<double> values;
    };
    static std::vector<Row> YearCellRows(const Pivot& pivot);
    static std::vector<Row> NumberRows(AtQuery& query, int nLabels = 1) {
        DWORD dwLast = 0;
        query.FetchAllRows(dwLast);
        CObList columns;
        query.GetReportColumns(columns);
        std::vector<Row> rows;
        for (DWORD r = 0; r < query.GetFetchedRowCount(); ++r) {
            Row row;
            int nColumn = 0;
            for (POSITION pos = columns.GetHeadPosition(); pos != nullptr; ++nColumn) {
                const auto* pColumn = static_cast<const AtQCol*>(columns.GetNext(pos));
                BOOL bNull = TRUE;
                pColumn->GetValuePointer(r, bNull, CTableBuffer::kRead);
                std::string text = bNull ? std::string() : std::string(PlainValueText(*pColumn, r));
                if (nColumn < nLabels) {
                    text.erase(text.find_last_not_of(' ') + 1);
                    row.region += (nColumn > 0 ? "|" : "") + text;
                } else {
                    row.values.push_back(bNull ? std::nan("") : std::strtod(text.c_str(), nullptr));
                }
            }
            rows.push_back(row);
        }
        return rows;
    }
    // The rows and their values equal the expected ones.
    static void ExpectRows(const std::vector<Row>& got, const std::vector<Row>& want);

    // A crosstab of revenue by region and product line (rows) and year
    // (columns) of a new list query, run; its region and line headings, and
    // one cell setting per year cell for a crosstab made from it
    // (summed up at its region level, and at its line level by the flag).
    struct RegionLineByYear {
        AtPowerQuery* pList = nullptr;
        AtQCol* pLine = nullptr;
        std::unique_ptr<AtQuery> pCrosstab;
        AtQCol* pRegionHeading = nullptr;
        AtQCol* pLineHeading = nullptr;
        CObList secondCells;
    };
    void MakeRegionLineByYear(RegionLineByYear& made, BYTE lineLevelFlag) {
        AtQCol* pYear = nullptr;
        AtQCol* pRegion = nullptr;
        AtPowerQuery* pList = NewYearRegionList(pYear, pRegion);
        made.pList = pList;
        AtQCol* pLine = AddColumn(*pList, "Product Lines", "Line Name");
        made.pLine = pLine;
        Group(*pList, pLine);
        pList->SetColumnSort(pLine, 3, QColSort::Ascending);
        AtQCol* pRevenue = AddRevenue(*pList, "Revenue", {pYear, pRegion, pLine});
        CObList marked;
        marked.AddTail(pRevenue);
        pList->MarkColumns(marked);
        CObList rows, columnItems, cells;
        rows.AddTail(pRegion);
        rows.AddTail(pLine);
        columnItems.AddTail(pYear);
        cells.AddTail(new DetailSpec(pRevenue, {1, 1, 1}, 0, XtabAggregate::Sum, FALSE, FALSE, nullptr, 0));
        const CrosstabMakeResult result = AtXtabQuery::MakeCrosstab(pList, rows, columnItems, cells);
        made.pCrosstab.reset(result.pQuery);
        ASSERT_TRUE(result.bMade) << ::testing::PrintToString(Codes(*made.pCrosstab));
        ASSERT_TRUE(made.pCrosstab->Execute(FALSE, TRUE)) << ::testing::PrintToString(Codes(*made.pCrosstab));
        // Its levels are the region's (1) and the line's (2).
        ForEachQCol(made.pCrosstab->GetOwnColumns(), [&](AtQCol* c) {
            if (c->GetAssociatedColumn() == pRegion) made.pRegionHeading = c;
            else if (c->GetAssociatedColumn() == pLine) made.pLineHeading = c;
            else
                made.secondCells.AddTail(
                    new DetailSpec(c, {1, lineLevelFlag}, 0, XtabAggregate::Sum, FALSE, FALSE, nullptr, 0));
        });
        ASSERT_NE(made.pRegionHeading, nullptr);
        ASSERT_NE(made.pLineHeading, nullptr);
        ASSERT_EQ(made.pLineHeading->GetLevel(), 2);
    }

    std::unique_ptr<TemporaryFilesFolder> m_temporaryFiles;
};

template <class Fn>
void ForEachCell(const CObList& columns, Fn&& fn) {
    for (POSITION pos = columns.GetHeadPosition(); pos != nullptr;) fn(static_cast<AtQCol*>(columns.GetNext(pos)));
}

bool Near(double got, double want) {
    if (std::isnan(want)) return std::isnan(got);
    return std::fabs(got - want) <= 1e-6 * std::max(1.0, std::fabs(want));
}

void XtabRun::ExpectRows(const std::vector<Row>& got, const std::vector<Row>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t r = 0; r < want.size(); ++r) {
        SCOPED_TRACE(want[r].region);
        EXPECT_EQ(got[r].region, want[r].region);
        ASSERT_EQ(got[r].values.size(), want[r].values.size());
        for (size_t c = 0; c < want[r].values.size(); ++c)
            EXPECT_TRUE(Near(got[r].values[c], want[r].values[c]))
                << "column " << c << ": " << got[r].values[c] << " where " << want[r].values[c] << " expected";
    }
}

// The amounts of a plain SQL query grouped by labels and year, pivoted:
// per label row (labels joined by "|"), per year its amount (NaN for
// none). The statement's last two columns are the year and the amount.
struct Pivot {
    std::vector<std::string> years;
    std::map<std::string, std::map<std::string, double>> amounts;
};
Pivot PivotOf(const EngineRows& rows) {
    Pivot pivot;
    for (const auto& row : rows) {
        std::string label;
        for (size_t c = 0; c + 2 < row.size(); ++c) {
            std::string text = row[c];
            text.erase(text.find_last_not_of(' ') + 1);
            label += (c > 0 ? "|" : "") + text;
        }
        const std::string& year = row[row.size() - 2];
        if (std::find(pivot.years.begin(), pivot.years.end(), year) == pivot.years.end()) pivot.years.push_back(year);
        pivot.amounts[label][year] = std::strtod(row.back().c_str(), nullptr);
    }
    std::sort(pivot.years.begin(), pivot.years.end());
    return pivot;
}

// The rows a crosstab of the pivot's amounts shows: per label, one cell per
// year (NaN where the label has none).
std::vector<XtabRun::Row> XtabRun::YearCellRows(const Pivot& pivot) {
    std::vector<Row> rows;
    for (const auto& [label, byYear] : pivot.amounts) {
        Row row{label, {}};
        for (const std::string& year : pivot.years)
            row.values.push_back(byYear.count(year) == 0 ? std::nan("") : byYear.at(year));
        rows.push_back(row);
    }
    return rows;
}

TEST_P(XtabRun, RevenueByRegionAndYearEqualsThePlainPivot) {
    // The pivot of the plain totals: per region, per year its revenue and
    // share, and the region's total.
    const EngineRows totals = m_oracle.Rows(
        "SELECT c.region_code, CAST(EXTRACT(YEAR FROM o.order_date) AS INTEGER) AS y, SUM(ol.quantity * p.unit_price) "
        "FROM order_lines ol JOIN orders o ON o.order_id = ol.order_id JOIN products p ON p.product_id = ol.product_id "
        "JOIN customers c ON c.customer_id = o.customer_id GROUP BY c.region_code, y ORDER BY 1, 2");
    ASSERT_FALSE(totals.empty());
    std::vector<std::string> years;
    std::map<std::string, std::map<std::string, double>> revenue;
    for (const auto& row : totals) {
        if (std::find(years.begin(), years.end(), row[1]) == years.end()) years.push_back(row[1]);
        revenue[row[0]][row[1]] = std::strtod(row[2].c_str(), nullptr);
    }
    std::sort(years.begin(), years.end());
    std::map<std::string, double> yearTotals;
    for (const auto& [region, byYear] : revenue)
        for (const auto& [year, amount] : byYear) yearTotals[year] += amount;
    std::vector<Row> want;
    for (const auto& [region, byYear] : revenue) {
        double total = 0;
        for (const auto& [year, amount] : byYear) total += amount;
        Row row{region, {}};
        for (const std::string& year : years) {
            const auto it = byYear.find(year);
            const bool bNone = it == byYear.end();
            row.values.push_back(bNone ? std::nan("") : it->second);
            row.values.push_back(bNone ? std::nan("") : it->second / total);
            row.values.push_back(bNone ? std::nan("") : it->second / yearTotals[year]);
        }
        row.values.push_back(total);
        row.values.push_back(total);
        want.push_back(row);
    }

    // The user's road: the list query's columns divided among the edges.
    AtPowerQuery* pList = BuildRevenueList(true);
    CObList none, cellColumns, columnItems, rowItems;
    ASSERT_TRUE(pList->SplitForCrosstab(none, none, cellColumns, columnItems, rowItems));
    ASSERT_EQ(rowItems.GetCount(), 1);
    ASSERT_EQ(columnItems.GetCount(), 1);
    ASSERT_EQ(cellColumns.GetCount(), 3);
    EXPECT_EQ(static_cast<AtQCol*>(rowItems.GetHead())->GetName(), "Region Code");
    EXPECT_EQ(static_cast<AtQCol*>(columnItems.GetHead())->GetName(), "Year");
    // Amounts with a total across the years; shares of that total; parts
    // of the year's revenue over all regions.
    CObList cells;
    cells.AddTail(new DetailSpec(static_cast<AtQCol*>(cellColumns.GetHead()), {1, 1}, 0, XtabAggregate::Sum, TRUE,
                                 TRUE, nullptr, 0));
    cells.AddTail(new DetailSpec(static_cast<AtQCol*>(cellColumns.GetAt(cellColumns.FindIndex(1))), {1, 1}, 9,
                                 XtabAggregate::Sum, TRUE, FALSE, nullptr, 0));
    cells.AddTail(new DetailSpec(static_cast<AtQCol*>(cellColumns.GetTail()), {1, 1}, 7, XtabAggregate::Sum, TRUE,
                                 FALSE, nullptr, 0));
    const CrosstabMakeResult made = AtXtabQuery::CreateFromQuery(pList, rowItems, columnItems, cells);
    AtQuery* pMade = made.pQuery;
    ASSERT_NE(pMade, nullptr);
    std::unique_ptr<AtQuery> pOwned(pMade);
    ASSERT_TRUE(made.bMade) << ::testing::PrintToString(Codes(*pMade));
    EXPECT_TRUE(cells.IsEmpty());
    auto* pCrosstab = static_cast<AtXtabQuery*>(pMade);
    EXPECT_EQ(pCrosstab->GetInnerQuery(), pList);
    // Region, then per year its revenue, share and part, then the totals
    // of the revenue and of the shares' base.
    EXPECT_EQ(pCrosstab->GetColumnCount(), static_cast<int>(1 + 3 * years.size() + 2));

    ASSERT_TRUE(pCrosstab->Execute(FALSE, TRUE)) << ::testing::PrintToString(Codes(*pCrosstab));
    ExpectRows(NumberRows(*pCrosstab), want);
}

TEST_P(XtabRun, AnUpdateRunsAgainOnlyWhenTheRowsChangeAndARevertKeepsTheListQuery) {
    AtPowerQuery* pList = BuildRevenueList();
    CObList none, cellColumns, columnItems, rowItems;
    ASSERT_TRUE(pList->SplitForCrosstab(none, none, cellColumns, columnItems, rowItems));
    CObList cells;
    ForEachCell(cellColumns, [&](AtQCol* c) {
        cells.AddTail(new DetailSpec(c, {1, 1}, 0, XtabAggregate::Sum, TRUE, FALSE, nullptr, 0));
    });
    AtXtabQuery* pCrosstab = AtXtabQuery::MakeCrosstab(pList, rowItems, columnItems, cells).GetCrosstab();
    ASSERT_NE(pCrosstab, nullptr);
    ASSERT_TRUE(pCrosstab->Execute(FALSE, TRUE)) << ::testing::PrintToString(Codes(*pCrosstab));
    const std::vector<Row> first = NumberRows(*pCrosstab);
    ASSERT_FALSE(first.empty());
    const int nColumns = pCrosstab->GetColumnCount();

    // The same lists with only the column overall switched on: taken over
    // in place, no run (the results stay valid).
    CObList same;
    ForEachCell(cellColumns, [&](AtQCol* c) {
        same.AddTail(new DetailSpec(c, {1, 1}, 0, XtabAggregate::Sum, TRUE, TRUE, nullptr, 0));
    });
    EXPECT_EQ(AtXtabQuery::UpdateCrosstab(pCrosstab, rowItems, columnItems, same, FALSE), pCrosstab);
    EXPECT_TRUE(same.IsEmpty());
    EXPECT_TRUE(pCrosstab->IsResultsValid());
    EXPECT_TRUE(static_cast<DetailSpec*>(pCrosstab->GetCellSpecs().GetHead())->GetColumnOverall());
    // Forced, it runs again and its columns keep their identity.
    const ObjectID firstId = static_cast<AtQCol*>(pCrosstab->GetOwnColumns().GetHead())->GetObjectID();
    CObList again;
    ForEachCell(cellColumns, [&](AtQCol* c) {
        again.AddTail(new DetailSpec(c, {1, 1}, 0, XtabAggregate::Sum, TRUE, TRUE, nullptr, 0));
    });
    AtXtabQuery::UpdateCrosstab(pCrosstab, rowItems, columnItems, again, TRUE);
    // The column overall adds the totals now.
    EXPECT_EQ(pCrosstab->GetColumnCount(), nColumns + 2);
    EXPECT_EQ(static_cast<AtQCol*>(pCrosstab->GetOwnColumns().GetHead())->GetObjectID(), firstId);
    ASSERT_TRUE(pCrosstab->Execute(FALSE, TRUE)) << ::testing::PrintToString(Codes(*pCrosstab));
    EXPECT_EQ(NumberRows(*pCrosstab).size(), first.size());

    // A condition on a column the pivot does not make stops the next run
    // with error 311.
    AtQCol stray(BRN_TYPE_INTEGER, "Stray", 4);
    pCrosstab->SetSummaryFilter(new AtExpr(new AtQRef(&stray), nullptr, "Stray", 0), TRUE);
    pCrosstab->SetRefreshNeeded();
    EXPECT_FALSE(pCrosstab->Execute(FALSE, TRUE));
    EXPECT_EQ(Codes(*pCrosstab), (std::vector<int>{311}));
    pCrosstab->SetSummaryFilter(nullptr, TRUE);

    // Back to the list query, which runs on its own again.
    std::unique_ptr<AtQuery> pBack(AtXtabQuery::RevertToInnerQuery(pCrosstab));
    ASSERT_EQ(pBack.get(), pList);
    EXPECT_EQ(pBack->GetQueryUse(), QueryUse::Ordinary);
    pBack->Invalidate(TRUE);
    ASSERT_TRUE(pBack->Execute(FALSE, TRUE)) << ::testing::PrintToString(Codes(*pBack));
    EXPECT_GT(pBack->GetFetchedRowCount(), 0u);
}

// The revenue of the sample's order lines by the grouping columns, in SQL.
constexpr const char* kRevenueFrom =
    "FROM order_lines ol JOIN orders o ON o.order_id = ol.order_id JOIN products p ON p.product_id = ol.product_id "
    "JOIN customers c ON c.customer_id = o.customer_id JOIN product_lines pl ON pl.line_id = p.line_id ";

TEST_P(XtabRun, TwoRowLevelsWithTotalsAcrossTheYearsEqualThePlainPivot) {
    // Region and product line as rows, the year as columns: per year the
    // revenue and its part of the year's revenue over all rows, and each
    // row's total over the years.
    AtQCol* pYear = nullptr;
    AtQCol* pRegion = nullptr;
    AtPowerQuery* pList = NewYearRegionList(pYear, pRegion);
    AtQCol* pLine = AddColumn(*pList, "Product Lines", "Line Name");
    Group(*pList, pLine);
    pList->SetColumnSort(pLine, 3, QColSort::Ascending);
    AtQCol* pRevenue = AddRevenue(*pList, "Revenue", {pYear, pRegion, pLine});
    AtQCol* pPart = AddRevenue(*pList, "Part", {pYear, pRegion, pLine});
    CObList marked;
    marked.AddTail(pRevenue);
    marked.AddTail(pPart);
    pList->MarkColumns(marked);
    CObList rows, columnItems, cells;
    rows.AddTail(pRegion);
    rows.AddTail(pLine);
    columnItems.AddTail(pYear);
    cells.AddTail(new DetailSpec(pRevenue, {1, 1, 1}, 0, XtabAggregate::Sum, TRUE, TRUE, nullptr, 0));
    cells.AddTail(new DetailSpec(pPart, {1, 1, 1}, 7, XtabAggregate::Sum, TRUE, FALSE, nullptr, 0));
    const CrosstabMakeResult made = AtXtabQuery::MakeCrosstab(pList, rows, columnItems, cells);
    std::unique_ptr<AtQuery> pMade(made.pQuery);
    ASSERT_TRUE(made.bMade) << ::testing::PrintToString(Codes(*pMade));
    ASSERT_TRUE(pMade->Execute(FALSE, TRUE)) << ::testing::PrintToString(Codes(*pMade));

    const Pivot pivot = PivotOf(m_oracle.Rows(
        std::string("SELECT c.region_code, pl.line_name, CAST(EXTRACT(YEAR FROM o.order_date) AS INTEGER) AS y, "
                    "SUM(ol.quantity * p.unit_price) ") +
        kRevenueFrom + "GROUP BY c.region_code, pl.line_name, y"));
    ASSERT_FALSE(pivot.amounts.empty());
    std::map<std::string, double> yearTotals;
    for (const auto& [label, byYear] : pivot.amounts)
        for (const auto& [year, amount] : byYear) yearTotals[year] += amount;
    std::vector<Row> want;
    for (const auto& [label, byYear] : pivot.amounts) {
        Row row{label, {}};
        double total = 0;
        for (const std::string& year : pivot.years) {
            const auto it = byYear.find(year);
            const bool bNone = it == byYear.end();
            row.values.push_back(bNone ? std::nan("") : it->second);
            row.values.push_back(bNone ? std::nan("") : it->second / yearTotals[year]);
            if (!bNone) total += it->second;
        }
        row.values.push_back(total);
        want.push_back(row);
    }
    ExpectRows(NumberRows(*pMade, 2), want);
}

TEST_P(XtabRun, AnAverageOverASecondColumnIsTheRatioOfTheTwoCells) {
    // The average price per piece: the revenue over the quantity of each
    // year, and over the years; the quantity cells are there for it alone.
    AtQCol* pYear = nullptr;
    AtQCol* pRegion = nullptr;
    AtPowerQuery* pList = NewYearRegionList(pYear, pRegion);
    AtQCol* pRevenue = AddRevenue(*pList, "Revenue", pYear, pRegion);
    AtQCol* pQuantity = AddQuantity(*pList, {pYear, pRegion});
    CObList marked;
    marked.AddTail(pRevenue);
    marked.AddTail(pQuantity);
    pList->MarkColumns(marked);
    CObList rows, columnItems, cells;
    rows.AddTail(pRegion);
    columnItems.AddTail(pYear);
    cells.AddTail(new DetailSpec(pRevenue, {1, 1}, 1, XtabAggregate::Average, TRUE, TRUE, pQuantity, 0));
    cells.AddTail(new DetailSpec(pQuantity, {1, 1}, 0, XtabAggregate::Sum, TRUE, TRUE, nullptr, 0));
    const CrosstabMakeResult made = AtXtabQuery::MakeCrosstab(pList, rows, columnItems, cells);
    std::unique_ptr<AtQuery> pMade(made.pQuery);
    ASSERT_TRUE(made.bMade) << ::testing::PrintToString(Codes(*pMade));
    ASSERT_TRUE(pMade->Execute(FALSE, TRUE)) << ::testing::PrintToString(Codes(*pMade));

    const Pivot revenue = PivotOf(m_oracle.Rows(
        "SELECT c.region_code, CAST(EXTRACT(YEAR FROM o.order_date) AS INTEGER) AS y, SUM(ol.quantity * p.unit_price) " +
        std::string(kRevenueFrom) + "GROUP BY c.region_code, y"));
    const Pivot quantity = PivotOf(m_oracle.Rows(
        "SELECT c.region_code, CAST(EXTRACT(YEAR FROM o.order_date) AS INTEGER) AS y, SUM(ol.quantity) " +
        std::string(kRevenueFrom) + "GROUP BY c.region_code, y"));
    ASSERT_FALSE(revenue.amounts.empty());
    std::vector<Row> want;
    for (const auto& [region, byYear] : revenue.amounts) {
        Row row{region, {}};
        double totalRevenue = 0, totalQuantity = 0;
        for (const std::string& year : revenue.years) {
            const auto it = byYear.find(year);
            const bool bNone = it == byYear.end();
            const double pieces = bNone ? 0 : quantity.amounts.at(region).at(year);
            row.values.push_back(bNone ? std::nan("") : it->second / pieces);
            row.values.push_back(bNone ? std::nan("") : pieces);
            if (!bNone) totalRevenue += it->second, totalQuantity += pieces;
        }
        row.values.push_back(totalRevenue / totalQuantity);
        row.values.push_back(totalQuantity);
        want.push_back(row);
    }
    ExpectRows(NumberRows(*pMade), want);
    // Every quantity cell is marked: the report does not show it.
    int nMarked = 0;
    ForEachCell(pMade->GetOwnColumns(), [&](AtQCol* c) {
        if (c->GetAssociatedColumn() == pQuantity) {
            EXPECT_TRUE(c->GetRemovalMark()) << c->GetName();
            ++nMarked;
        } else {
            EXPECT_FALSE(c->GetRemovalMark()) << c->GetName();
        }
    });
    EXPECT_EQ(nMarked, static_cast<int>(revenue.years.size()) + 1);
}

TEST_P(XtabRun, ACrosstabOfACrosstabPivotsTheListQueryWithItsEdgesRearranged) {
    // Revenue by region and product line (rows) and year (columns); that
    // crosstab's line heading then goes to the columns of a second one: per
    // region, per line each year the line has revenue in, and, when the
    // second crosstab's cells ask for a summary at the line's level, the
    // line's total over its years. Its first result and every refresh are
    // the same pivot of the list query.
    const Pivot pivot = PivotOf(m_oracle.Rows(
        std::string("SELECT c.region_code, pl.line_name, CAST(EXTRACT(YEAR FROM o.order_date) AS INTEGER) AS y, "
                    "SUM(ol.quantity * p.unit_price) ") +
        kRevenueFrom + "GROUP BY c.region_code, pl.line_name, y"));
    ASSERT_FALSE(pivot.amounts.empty());
    // Per region, per line, per year its revenue; the years of each line.
    std::map<std::string, std::map<std::string, std::map<std::string, double>>> byRegion;
    std::map<std::string, std::vector<std::string>> yearsOfLine;
    for (const auto& [label, byYear] : pivot.amounts) {
        const std::string region = label.substr(0, label.find('|'));
        const std::string line = label.substr(label.find('|') + 1);
        byRegion[region][line] = byYear;
        for (const auto& [year, amount] : byYear) {
            std::vector<std::string>& years = yearsOfLine[line];
            if (std::find(years.begin(), years.end(), year) == years.end()) years.push_back(year);
        }
    }
    for (auto& [line, years] : yearsOfLine) std::sort(years.begin(), years.end());
    // The sample has a year that not every line has revenue in.
    ASSERT_TRUE(std::any_of(yearsOfLine.begin(), yearsOfLine.end(),
                            [&](const auto& entry) { return entry.second.size() < pivot.years.size(); }));

    const struct {
        const char* lpszCase;
        BYTE lineLevelFlag;  // of the second crosstab's cells
    } cases[] = {{"line totals", 1}, {"no line totals", 0}};
    for (const auto& test : cases) {
        SCOPED_TRACE(test.lpszCase);
        std::vector<Row> want;
        for (const auto& [region, byLine] : byRegion) {
            Row row{region, {}};
            for (const auto& [line, years] : yearsOfLine) {
                const auto itLine = byLine.find(line);
                double total = 0;
                for (const std::string& year : years) {
                    const bool bNone = itLine == byLine.end() || itLine->second.count(year) == 0;
                    row.values.push_back(bNone ? std::nan("") : itLine->second.at(year));
                    if (!bNone) total += itLine->second.at(year);
                }
                if (test.lineLevelFlag != 0) row.values.push_back(itLine == byLine.end() ? std::nan("") : total);
            }
            want.push_back(row);
        }

        RegionLineByYear first;
        MakeRegionLineByYear(first, test.lineLevelFlag);
        if (HasFatalFailure()) return;
        std::unique_ptr<AtQuery> pFirst(std::move(first.pCrosstab));
        AtQCol* pLine = first.pLine;
        ASSERT_EQ(first.secondCells.GetCount(), static_cast<INT_PTR>(pivot.years.size()));
        CObList& secondCells = first.secondCells;
        CObList secondRows, secondColumns;
        secondRows.AddTail(first.pRegionHeading);
        secondColumns.AddTail(first.pLineHeading);
        const CrosstabMakeResult made = AtXtabQuery::MakeCrosstab(pFirst.get(), secondRows, secondColumns, secondCells);
        AtQuery* pSecond = made.pQuery;
        ASSERT_TRUE(made.bMade && pSecond != pFirst.get()) << ::testing::PrintToString(Codes(*pFirst));
        EXPECT_TRUE(secondCells.IsEmpty());
        // The second crosstab took the first one's place over the list query.
        pFirst.release();
        std::unique_ptr<AtQuery> pOwned(pSecond);
        auto* pCrosstab = static_cast<AtXtabQuery*>(pSecond);
        EXPECT_EQ(pCrosstab->GetInnerQuery(), first.pList);
        EXPECT_EQ(pCrosstab->GetColumnItems().GetCount(), 2);
        EXPECT_EQ(pCrosstab->GetColumnItems().GetHead(), pLine);
        ASSERT_EQ(pCrosstab->GetCellSpecs().GetCount(), 1);
        EXPECT_EQ(static_cast<DetailSpec*>(pCrosstab->GetCellSpecs().GetHead())->GetLevels(),
                  (std::vector<BYTE>{1, 1, test.lineLevelFlag}));
        ASSERT_TRUE(pSecond->Execute(FALSE, TRUE)) << ::testing::PrintToString(Codes(*pSecond));
        ExpectRows(NumberRows(*pSecond), want);

        // Refreshed, the same pivot, its columns keeping their identity.
        std::vector<ObjectID> ids;
        ForEachCell(pSecond->GetOwnColumns(), [&](AtQCol* c) { ids.push_back(c->GetObjectID()); });
        pSecond->SetRefreshNeeded();
        ASSERT_TRUE(pSecond->Execute(FALSE, TRUE)) << ::testing::PrintToString(Codes(*pSecond));
        ExpectRows(NumberRows(*pSecond), want);
        std::vector<ObjectID> again;
        ForEachCell(pSecond->GetOwnColumns(), [&](AtQCol* c) { again.push_back(c->GetObjectID()); });
        EXPECT_EQ(again, ids);
    }
}

TEST_P(XtabRun, ACrosstabOfACrosstabKeepsTheConditionSetOnTheSourceCrosstab) {
    // The first crosstab shows one region only (a condition on its region
    // heading); the crosstab made from it, the lines moved to the columns,
    // shows that region only too, its condition reading its own heading.
    RegionLineByYear first;
    MakeRegionLineByYear(first, 1);
    if (HasFatalFailure()) return;
    std::unique_ptr<AtQuery> pFirst(std::move(first.pCrosstab));
    EngineRows regions = m_oracle.Rows("SELECT DISTINCT region_code FROM customers ORDER BY 1");
    ASSERT_GE(regions.size(), 2u);
    std::string region = regions.front()[0];
    region.erase(region.find_last_not_of(' ') + 1);
    auto* pSource = static_cast<AtXtabQuery*>(pFirst.get());
    pSource->SetDetailFilter(
        MakeExpr(AtExpr::KindFilter, {ColumnToken(first.pRegionHeading), Tok(TokId::Equal), Str(region.c_str())}),
        TRUE);
    pFirst->SetRefreshNeeded();
    ASSERT_TRUE(pFirst->Execute(FALSE, TRUE)) << ::testing::PrintToString(Codes(*pFirst));
    const std::vector<Row> firstRows = NumberRows(*pFirst, 2);
    ASSERT_FALSE(firstRows.empty());
    for (const Row& row : firstRows) EXPECT_EQ(row.region.substr(0, row.region.find('|')), region);

    // The headings go with the first crosstab; the region column they
    // stand for stays in the list query.
    AtQCol* pInnerRegion = first.pRegionHeading->GetAssociatedColumn();
    CObList secondRows, secondColumns;
    secondRows.AddTail(first.pRegionHeading);
    secondColumns.AddTail(first.pLineHeading);
    const CrosstabMakeResult made = AtXtabQuery::MakeCrosstab(pFirst.get(), secondRows, secondColumns, first.secondCells);
    ASSERT_TRUE(made.bMade) << ::testing::PrintToString(Codes(*pFirst));
    pFirst.release();
    std::unique_ptr<AtQuery> pOwned(made.pQuery);
    AtXtabQuery* pSecond = made.GetCrosstab();
    ASSERT_NE(pSecond->GetDetailFilter(), nullptr);
    AtQCol* pHeading = FindQCol(pSecond->GetOwnColumns(), [&](AtQCol* c) {
        return c->GetGroupingKind() == QColGrouping::Grouped &&
               c->GetAssociatedColumn() == pInnerRegion;
    });
    ASSERT_NE(pHeading, nullptr);
    EXPECT_TRUE(pSecond->GetDetailFilter()->RefersToColumn(pHeading));
    for (int nRun = 0; nRun < 2; ++nRun) {
        SCOPED_TRACE(nRun == 0 ? "first result" : "refreshed");
        if (nRun > 0) pSecond->SetRefreshNeeded();
        ASSERT_TRUE(pSecond->Execute(FALSE, TRUE)) << ::testing::PrintToString(Codes(*pSecond));
        const std::vector<Row> rows = NumberRows(*pSecond);
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows.front().region, region);
    }
}

TEST_P(XtabRun, ACrosstabOfACrosstabThatCannotBeBuiltLeavesTheSourceCrosstabAsItWas) {
    // The order lines leave the database: the new crosstab's run of the
    // list query fails, and the first crosstab comes back with its list
    // query, its lists and its columns; the caller keeps its cells.
    RegionLineByYear first;
    MakeRegionLineByYear(first, 1);
    if (HasFatalFailure()) return;
    std::unique_ptr<AtQuery> pFirst(std::move(first.pCrosstab));
    auto* pCrosstab = static_cast<AtXtabQuery*>(pFirst.get());
    std::vector<ObjectID> ids;
    ForEachCell(pFirst->GetOwnColumns(), [&](AtQCol* c) { ids.push_back(c->GetObjectID()); });
    std::string error;
    ASSERT_TRUE(m_db.RunScript("DROP TABLE order_lines", error)) << error;
    pFirst->SetRefreshNeeded();

    CObList secondRows, secondColumns;
    secondRows.AddTail(first.pRegionHeading);
    secondColumns.AddTail(first.pLineHeading);
    const INT_PTR nCells = first.secondCells.GetCount();
    // The make says it failed, though what comes back is a crosstab.
    const CrosstabMakeResult made = AtXtabQuery::MakeCrosstab(pFirst.get(), secondRows, secondColumns, first.secondCells);
    EXPECT_FALSE(made.bMade);
    EXPECT_EQ(made.pQuery, pFirst.get());
    EXPECT_EQ(made.GetCrosstab(), nullptr);
    EXPECT_EQ(first.secondCells.GetCount(), nCells);
    for (POSITION pos = first.secondCells.GetHeadPosition(); pos != nullptr;) delete first.secondCells.GetNext(pos);
    EXPECT_EQ(pCrosstab->GetInnerQuery(), first.pList);
    EXPECT_EQ(first.pList->GetQueryUse(), QueryUse::XtabInner);
    EXPECT_EQ(pCrosstab->GetRowItems().GetCount(), 2);
    EXPECT_EQ(pCrosstab->GetColumnItems().GetCount(), 1);
    EXPECT_EQ(pCrosstab->GetCellSpecs().GetCount(), 1);
    std::vector<ObjectID> after;
    ForEachCell(pFirst->GetOwnColumns(), [&](AtQCol* c) { after.push_back(c->GetObjectID()); });
    EXPECT_EQ(after, ids);
    // Its run fails as the list query's does, and leaves it no columns.
    EXPECT_FALSE(pFirst->Execute(FALSE, TRUE));
    EXPECT_EQ(pFirst->GetColumnCount(), 0);
}

TEST_P(XtabRun, ARefreshAfterAYearLeftTheDataPivotsTheYearsThatAreLeft) {
    // Revenue by region and year; then the last year's order lines leave
    // the database, and a refresh pivots the years that are left. The old
    // year's cell finds no match among the new cells (it read the old
    // pivot's columns, which the refresh replaced).
    std::unique_ptr<AtQuery> pMade = RunRevenueByRegionAndYear();
    ASSERT_NE(pMade, nullptr);

    // Per region, per year its revenue (NaN for none), from plain SQL.
    const auto plainPivot = [&](const std::string& where) {
        const Pivot pivot = PivotOf(m_oracle.Rows(
            "SELECT c.region_code, CAST(EXTRACT(YEAR FROM o.order_date) AS INTEGER) AS y, "
            "SUM(ol.quantity * p.unit_price) " +
            std::string(kRevenueFrom) + where + " GROUP BY c.region_code, y"));
        return std::make_pair(pivot.years, YearCellRows(pivot));
    };
    const auto [years, before] = plainPivot("");
    ASSERT_GE(years.size(), 2u);
    ExpectRows(NumberRows(*pMade), before);

    const std::string since = years.back() + "-01-01";
    DeleteOrderLinesSince(since);
    if (HasFailure()) return;
    pMade->SetRefreshNeeded();
    ASSERT_TRUE(pMade->Execute(FALSE, TRUE)) << ::testing::PrintToString(Codes(*pMade));
    const auto [yearsLeft, after] = plainPivot("WHERE o.order_date < '" + since + "' ");
    ASSERT_EQ(yearsLeft.size(), years.size() - 1);
    ExpectRows(NumberRows(*pMade), after);
}

TEST_P(XtabRun, AFilterOnACellWhoseYearLeftTheDataStopsTheRefreshWithItsError) {
    // A condition on the last year's revenue cell: once that year's order
    // lines are gone the refresh makes no such cell, and the condition
    // (which read only the old pivot's column) fails with 310 as the detail
    // filter and 311 as the summary filter.
    const struct {
        bool bDetail;
        int nCode;
    } cases[] = {{true, 310}, {false, 311}};
    for (const auto& test : cases) {
        SCOPED_TRACE(test.nCode);
        std::unique_ptr<AtQuery> pMade = RunRevenueByRegionAndYear();
        ASSERT_NE(pMade, nullptr);
        // The cells are named by their year, the last one last.
        AtQCol* pLastCell = nullptr;
        ForEachCell(pMade->GetOwnColumns(), [&](AtQCol* c) {
            if (c->GetFlags() != 0) pLastCell = c;
        });
        ASSERT_NE(pLastCell, nullptr);
        const std::string last = pLastCell->GetName().Str();
        ASSERT_EQ(last.size(), 4u) << last;
        DeleteOrderLinesSince(last + "-01-01");
        auto* pCrosstab = static_cast<AtXtabQuery*>(pMade.get());
        AtExpr* pCondition = MakeExpr(test.bDetail ? AtExpr::KindFilter : AtExpr::KindCondition,
                                      {ColumnToken(pLastCell), Tok(TokId::GreaterThan), Num("0")});
        if (test.bDetail)
            pCrosstab->SetDetailFilter(pCondition, TRUE);
        else
            pCrosstab->SetSummaryFilter(pCondition, TRUE);
        pMade->SetRefreshNeeded();
        EXPECT_FALSE(pMade->Execute(FALSE, TRUE));
        EXPECT_EQ(Codes(*pMade), (std::vector<int>{test.nCode}));
    }
}

TEST_P(XtabRun, ACrosstabWithRowItemsOnlyDerivesItsColumnItemsAndCellsAtTheRun) {
    // As a crosstab of a file from before column items and cells were
    // stored: the grouped column that is no row item becomes the column
    // item, and each marked column a cell summed up at the edges' levels.
    AtQCol* pYear = nullptr;
    AtQCol* pRegion = nullptr;
    AtQCol* pRevenue = nullptr;
    std::unique_ptr<AtQuery> pMade = MakeRevenueByRegionAndYear(pYear, pRegion, pRevenue);
    ASSERT_NE(pMade, nullptr);
    auto* pCrosstab = static_cast<AtXtabQuery*>(pMade.get());
    pCrosstab->GetColumnItems().RemoveAll();
    while (!pCrosstab->GetCellSpecs().IsEmpty()) delete pCrosstab->GetCellSpecs().RemoveHead();

    pMade->SetRefreshNeeded();
    ASSERT_TRUE(pMade->Execute(FALSE, TRUE)) << ::testing::PrintToString(Codes(*pMade));
    ASSERT_EQ(pCrosstab->GetColumnItems().GetCount(), 1);
    EXPECT_EQ(pCrosstab->GetColumnItems().GetHead(), pYear);
    ASSERT_EQ(pCrosstab->GetCellSpecs().GetCount(), 1);
    const auto* pCell = static_cast<const DetailSpec*>(pCrosstab->GetCellSpecs().GetHead());
    EXPECT_EQ(pCell->GetColumn(), pRevenue);
    EXPECT_EQ(pCell->GetLevels(), (std::vector<BYTE>{1, 1}));
    EXPECT_EQ(pCell->GetAggregateKind(), XtabAggregate::None);
    EXPECT_FALSE(pCell->GetColumnOverall());

    const Pivot pivot = PivotOf(m_oracle.Rows(
        "SELECT c.region_code, CAST(EXTRACT(YEAR FROM o.order_date) AS INTEGER) AS y, SUM(ol.quantity * p.unit_price) " +
        std::string(kRevenueFrom) + "GROUP BY c.region_code, y"));
    ASSERT_FALSE(pivot.amounts.empty());
    ExpectRows(NumberRows(*pMade), YearCellRows(pivot));
}

// The report's summaries of a crosstab's cells, as the report adds them:
// a summary of one pivot column with no levels to sum at but the report's.
class ReportTotalsOnly : public IQuerySummaryLayout {
public:
    CString GetFirstFormatPattern() override { return CString(); }
    BOOL IsInListFrame() override { return TRUE; }
    void AddSummaryFrames(const CObList& columns, const std::vector<AtQCol*>&, const CString&) override {
        ForEachCell(columns, [](AtQCol* c) { c->SetReportLevelSummary(TRUE, TRUE); });
    }
    void AddColumnFrames(const CObList&, const CString&) override {}
};

TEST_P(XtabRun, RowSummariesOfACrosstabWithATotalColumnGiveTheGrandTotalOfEveryColumn) {
    // Revenue by region (rows) and year (columns) with the report's sum of
    // each year's column over the regions (the row summaries); then each
    // region's total across the years switched on (the column summaries)
    // and summed over the regions too: the total column's sum is the grand
    // total.
    AtQCol* pYear = nullptr;
    AtQCol* pRegion = nullptr;
    AtQCol* pRevenue = nullptr;
    std::unique_ptr<AtQuery> pMade = MakeRevenueByRegionAndYear(pYear, pRegion, pRevenue, TRUE);
    ASSERT_NE(pMade, nullptr);
    ASSERT_TRUE(pMade->Execute(FALSE, TRUE)) << ::testing::PrintToString(Codes(*pMade));
    auto* pCrosstab = static_cast<AtXtabQuery*>(pMade.get());
    CObList rows, columnItems;
    rows.AddTail(pRegion);
    columnItems.AddTail(pYear);

    // The report's sum over the regions of each pivot column of the cell
    // that has none yet.
    ReportTotalsOnly layout;
    std::unique_ptr<AtExprToken> pSum(new AtExprAggrSum);
    const auto addGrandTotals = [&] {
        std::vector<AtQCol*> pivotColumns;
        ForEachCell(pCrosstab->GetColumnList(), [&](AtQCol* c) {
            if (c->GetAssociatedColumn() == pRevenue && !c->IsAggregate()) pivotColumns.push_back(c);
        });
        for (AtQCol* pColumn : pivotColumns) {
            bool bSummed = false;
            ForEachCell(pCrosstab->GetColumnList(),
                        [&](AtQCol* c) { bSummed = bSummed || (c->IsAggregate() && c->RefersToColumn(pColumn)); });
            if (!bSummed) pCrosstab->AddSummaryColumnsAtLevels(layout, pColumn, pSum.get(), {}, TRUE);
        }
        pCrosstab->Invalidate(FALSE);
    };
    addGrandTotals();
    ASSERT_TRUE(pMade->Execute(FALSE, TRUE)) << ::testing::PrintToString(Codes(*pMade));

    CObList withTotals;
    withTotals.AddTail(new DetailSpec(pRevenue, {1, 1}, 0, XtabAggregate::Sum, TRUE, TRUE, nullptr, 0));
    AtXtabQuery::UpdateCrosstab(pCrosstab, rows, columnItems, withTotals, TRUE);
    ASSERT_TRUE(pMade->Execute(FALSE, TRUE)) << ::testing::PrintToString(Codes(*pMade));
    addGrandTotals();
    ASSERT_TRUE(pMade->Execute(FALSE, TRUE)) << ::testing::PrintToString(Codes(*pMade));

    // The pivot is the plain one, the total column last; on the last row
    // (where the report's footer reads them) each pivot column's sum over
    // the regions is the plain total, the total column's the grand total.
    const Pivot pivot = PivotOf(m_oracle.Rows(
        "SELECT c.region_code, CAST(EXTRACT(YEAR FROM o.order_date) AS INTEGER) AS y, SUM(ol.quantity * p.unit_price) " +
        std::string(kRevenueFrom) + "GROUP BY c.region_code, y"));
    ASSERT_FALSE(pivot.amounts.empty());
    std::vector<Row> want = YearCellRows(pivot);
    for (Row& row : want) {
        double total = 0;
        for (double value : row.values)
            if (!std::isnan(value)) total += value;
        row.values.push_back(total);
    }
    std::vector<double> grandTotals(pivot.years.size() + 1, 0);
    for (const Row& row : want)
        for (size_t c = 0; c < row.values.size(); ++c)
            if (!std::isnan(row.values[c])) grandTotals[c] += row.values[c];

    CObList shown;
    pMade->GetReportColumns(shown);
    std::vector<AtQCol*> columns;
    ForEachCell(shown, [&](AtQCol* c) { columns.push_back(c); });
    const std::vector<Row> got = NumberRows(*pMade);
    ASSERT_EQ(got.size(), want.size());
    std::vector<Row> pivotRows;
    std::vector<AtQCol*> pivotColumns;
    for (size_t c = 1; c < columns.size(); ++c)
        if (!columns[c]->IsAggregate()) pivotColumns.push_back(columns[c]);
    for (const Row& row : got) {
        Row cells{row.region, {}};
        for (size_t c = 1; c < columns.size(); ++c)
            if (!columns[c]->IsAggregate()) cells.values.push_back(row.values[c - 1]);
        pivotRows.push_back(cells);
    }
    ExpectRows(pivotRows, want);
    ASSERT_EQ(pivotColumns.size(), grandTotals.size());
    for (size_t p = 0; p < pivotColumns.size(); ++p) {
        SCOPED_TRACE(pivotColumns[p]->GetName().Str());
        int nSums = 0;
        for (size_t c = 1; c < columns.size(); ++c) {
            if (!columns[c]->IsAggregate() || !columns[c]->RefersToColumn(pivotColumns[p])) continue;
            ++nSums;
            EXPECT_TRUE(Near(got.back().values[c - 1], grandTotals[p]))
                << got.back().values[c - 1] << " where " << grandTotals[p] << " expected";
        }
        EXPECT_EQ(nSums, 1);
    }
}

TEST_P(XtabRun, ACrosstabReadFromItsLocalSnapshotGivesThePlainGroupedRows) {
    // Revenue by region and year, its data source switched to the local
    // snapshot after a first run: the list query under it reads the rows
    // from its snapshot, and the crosstab pivots them as it pivots rows
    // from the database (its statement used to fail to generate, error
    // 117, looking for its pivot's columns in the list query's snapshot).
    std::unique_ptr<AtQuery> pMade = RunRevenueByRegionAndYear();
    ASSERT_NE(pMade, nullptr);
    pMade->SetDataSourceKind(2, FALSE);
    pMade->Invalidate(TRUE);
    ASSERT_TRUE(pMade->Execute(FALSE, TRUE)) << ::testing::PrintToString(Codes(*pMade));
    AtQuery* pInner = static_cast<AtXtabQuery*>(pMade.get())->GetInnerQuery();
    ASSERT_NE(pInner, nullptr);
    EXPECT_TRUE(pInner->UsesSnapshotSource());
    ASSERT_NE(pInner->GetStatement(), nullptr);
    // What ran: a select of the snapshot's table (a virtual table over the
    // file on SQLite, a temporary table loaded from it on PostgreSQL).
    std::string ran = pInner->GetStatement()->GetSqlText().Str();
    std::transform(ran.begin(), ran.end(), ran.begin(), [](unsigned char c) { return std::tolower(c); });
    EXPECT_NE(ran.find("qss"), std::string::npos) << ran;
    const Pivot pivot = PivotOf(m_oracle.Rows(
        "SELECT c.region_code, CAST(EXTRACT(YEAR FROM o.order_date) AS INTEGER) AS y, SUM(ol.quantity * p.unit_price) " +
        std::string(kRevenueFrom) + "GROUP BY c.region_code, y"));
    ASSERT_FALSE(pivot.amounts.empty());
    ExpectRows(NumberRows(*pMade), YearCellRows(pivot));
}

INSTANTIATE_TEST_SUITE_P(Engines, XtabRun, ::testing::Values("SQLite", "PostgreSQL"));

}  // namespace

namespace {

// The program runs with the services the application installs at start.
class XtabRunEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        InstallCatalogServices();
        InstallQueryServices();
        InstallSnapshotServices();
    }
};

const ::testing::Environment* const g_pEnvironment = ::testing::AddGlobalTestEnvironment(new XtabRunEnvironment);

}  // namespace
