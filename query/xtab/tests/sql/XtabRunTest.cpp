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
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "AtQRef.h"
#include "BrnTypes.h"
#include "DetailSpec.h"
#include "QueryServices.h"
#include "catalog/services/CatalogServices.h"
#include "QueryPlainValueFormat.h"
#include "data/errors/QueryExeError.h"
#include "data/snapshot/SnapshotServices.h"
#include "query/xtab/AtXtabQuery.h"

using namespace sqlq;

namespace {

class XtabRun : public EngineQueryTest {
protected:
    void SetUp() override {
        EngineQueryTest::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        // The pivot's files go to the test's own folder.
        std::filesystem::create_directories(m_cache);
        if (const char* lpszOld = std::getenv("TMPDIR")) m_oldTemp = lpszOld;
        setenv("TMPDIR", m_cache.c_str(), 1);
    }
    void TearDown() override {
        m_oldTemp.empty() ? (void)unsetenv("TMPDIR") : (void)setenv("TMPDIR", m_oldTemp.c_str(), 1);
        EngineQueryTest::TearDown();
    }

    // sum ( quantity * unit price ) for year , region
    AtQCol* AddRevenue(AtPowerQuery& query, const char* lpszName, AtQCol* pYear, AtQCol* pRegion) {
        AtExpr* pExpr = MakeExpr(AtExpr::KindCalculation,
                                 {Tok(TokId::Sum), Tok(TokId::LeftParen), ItemToken(Item("Order Lines", "Quantity")),
                                  Tok(TokId::Multiply), ItemToken(Item("Products", "Unit Price")),
                                  Tok(TokId::RightParen), Tok(TokId::BreakFor), ColumnToken(pYear), Tok(TokId::Comma),
                                  ColumnToken(pRegion)});
        pExpr->SetName(lpszName);
        auto* pColumn = new AtQCol(pExpr);
        pColumn->SetName(lpszName);
        query.AddColumn(pColumn, -1, FALSE, FALSE);
        pColumn->AddPlacement(0, nullptr);
        return pColumn;
    }

    // The list query a user builds: the order year and the region grouped,
    // the revenue summed up per year and region (once for the amounts, once
    // for the shares, and with bPart once for the parts).
    AtPowerQuery* BuildRevenueList(bool bPart = false) {
        auto* pList = new AtPowerQuery;
        pList->SetOptionB(1);
        AtExpr* pYearExpr = MakeExpr(AtExpr::KindCalculation, {Tok(TokId::Year), Tok(TokId::LeftParen),
                                                               ItemToken(Item("Orders", "Order Date")),
                                                               Tok(TokId::RightParen)});
        pYearExpr->SetName("Year");
        auto* pYear = new AtQCol(pYearExpr);
        pYear->SetName("Year");
        pList->AddColumn(pYear, -1, FALSE, FALSE);
        pYear->AddPlacement(0, nullptr);
        AtQCol* pRegion = AddColumn(*pList, "Customers", "Region Code");
        Group(*pList, pYear);
        Group(*pList, pRegion);
        pList->SetColumnSort(pYear, 1, QColSort::Ascending);
        pList->SetColumnSort(pRegion, 2, QColSort::Ascending);
        AddRevenue(*pList, "Revenue", pYear, pRegion);
        AddRevenue(*pList, "Share", pYear, pRegion);
        if (bPart) AddRevenue(*pList, "Part", pYear, pRegion);
        return pList;
    }

    // The report columns' values of the fetched rows as numbers (NaN for
    // a missing value), after the first (text) column.
    struct Row {
        std::string region;
        std::vector<double> values;
    };
    static std::vector<Row> NumberRows(AtQuery& query) {
        CObList columns;
        query.GetReportColumns(columns);
        std::vector<Row> rows;
        for (DWORD r = 0; r < query.GetFetchedRowCount(); ++r) {
            Row row;
            bool bFirst = true;
            for (POSITION pos = columns.GetHeadPosition(); pos != nullptr; bFirst = false) {
                const auto* pColumn = static_cast<const AtQCol*>(columns.GetNext(pos));
                BOOL bNull = TRUE;
                pColumn->GetValuePointer(r, bNull, CTableBuffer::kRead);
                const std::string text = bNull ? std::string() : std::string(PlainValueText(*pColumn, r));
                if (bFirst)
                    row.region = text;
                else
                    row.values.push_back(bNull ? std::nan("") : std::strtod(text.c_str(), nullptr));
            }
            rows.push_back(row);
        }
        return rows;
    }

    std::string m_oldTemp;
};

template <class Fn>
void ForEachCell(const CObList& columns, Fn&& fn) {
    for (POSITION pos = columns.GetHeadPosition(); pos != nullptr;) fn(static_cast<AtQCol*>(columns.GetNext(pos)));
}

bool Near(double got, double want) {
    if (std::isnan(want)) return std::isnan(got);
    return std::fabs(got - want) <= 1e-6 * std::max(1.0, std::fabs(want));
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
    AtQuery* pMade = AtXtabQuery::CreateFromQuery(pList, rowItems, columnItems, cells);
    ASSERT_NE(pMade, nullptr);
    std::unique_ptr<AtQuery> pOwned(pMade);
    ASSERT_TRUE(pMade->IsKindOf(RUNTIME_CLASS(AtXtabQuery))) << ::testing::PrintToString(Codes(*pMade));
    EXPECT_TRUE(cells.IsEmpty());
    auto* pCrosstab = static_cast<AtXtabQuery*>(pMade);
    EXPECT_EQ(pCrosstab->GetInnerQuery(), pList);
    // Region, then per year its revenue, share and part, then the totals
    // of the revenue and of the shares' base.
    EXPECT_EQ(pCrosstab->GetColumnCount(), static_cast<int>(1 + 3 * years.size() + 2));

    ASSERT_TRUE(pCrosstab->Execute(FALSE, TRUE)) << ::testing::PrintToString(Codes(*pCrosstab));
    const std::vector<Row> got = NumberRows(*pCrosstab);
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

TEST_P(XtabRun, AnUpdateRunsAgainOnlyWhenTheRowsChangeAndARevertKeepsTheListQuery) {
    AtPowerQuery* pList = BuildRevenueList();
    CObList none, cellColumns, columnItems, rowItems;
    ASSERT_TRUE(pList->SplitForCrosstab(none, none, cellColumns, columnItems, rowItems));
    CObList cells;
    ForEachCell(cellColumns, [&](AtQCol* c) {
        cells.AddTail(new DetailSpec(c, {1, 1}, 0, XtabAggregate::Sum, TRUE, FALSE, nullptr, 0));
    });
    auto* pCrosstab = dynamic_cast<AtXtabQuery*>(AtXtabQuery::MakeCrosstab(pList, rowItems, columnItems, cells));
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
