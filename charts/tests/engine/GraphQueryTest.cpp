// Graph frames over real queries of the sample catalog on SQLite and
// PostgreSQL: the values the collectors hand the chart, read back from the
// engine's record log, against plain statements; the revenue by region and
// year drawn as a bar chart with a legend and as a pie, compared with their
// goldens; and one graph's picture on an image and on a PDF page.
#include "EngineQueryFixture.h"

#include "SampleQuery.h"
#include "charts/tests/GraphTestSupport.h"

#include "platform/charting/ChartRecordLog.h"
#include "query/mediators/ReportQueryMediator.h"
#include "platform/gdi/tests/GdiTestSupport.h"
#include "ZelTestFolder.h"

#include <cairo.h>

#include <filesystem>
#include <map>

using namespace sqlq;
using namespace graphtest;

namespace {

// What one chart received: its data, its labels and its title.
struct ChartSeen {
    int series = 0;
    int groups = 0;
    std::map<std::pair<int, int>, double> data;
    std::map<int, std::string> seriesLabels;
    std::map<int, std::string> groupLabels;
    std::string title;
    bool hasTitle = false;
};

ChartSeen Seen(const TDGChart& chart) {
    ChartSeen seen;
    for (const ChartRecord& record : GetGraphRecordLog(chart.GetEngineChart())->Records()) {
        switch (record.call) {
            case ChartRecord::Call::rowColData:
                seen.data[{record.index, record.column}] = record.number;
                seen.series = std::max(seen.series, record.index + 1);
                seen.groups = std::max(seen.groups, record.column + 1);
                break;
            case ChartRecord::Call::seriesLabel: seen.seriesLabels[record.index] = record.text; break;
            case ChartRecord::Call::groupsLabel: seen.groupLabels[record.index] = record.text; break;
            case ChartRecord::Call::title:
                seen.title = record.text;
                seen.hasTitle = true;
                break;
            default: break;
        }
    }
    return seen;
}

const std::vector<int> kYears = {2019, 2020, 2021, 2022};

class GraphQuery : public EngineQueryTest {
protected:
    void SetUp() override {
        EngineQueryTest::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        gditest::PinFonts();
        ASSERT_TRUE(InitChartLibrary());
        TakeChartFailures();
        // The revenue of each region and year, from the plain statement of
        // each year (its last column is the region's total of the year).
        for (int nYear : kYears) {
            for (const auto& row : m_oracle.Rows(PlainRevenueSql(nYear))) {
                m_revenue[row[0]][nYear] = std::strtod(row[4].c_str(), nullptr);
            }
        }
        for (const auto& entry : m_revenue) m_regions.push_back(entry.first);
        m_dc = CDC::CreateImage(480, 360);
        SetTenthMillimetreMapping(*m_dc);
    }
    void TearDown() override {
        m_pInstance.reset();
        m_pGraph.reset();  // with its query, while the statements' environment is there
        EndChartLibrary();
        EngineQueryTest::TearDown();
    }

    // A graph whose own query is the revenue by region of the years.
    void MakeGraph(const std::vector<int>& years, int nKind) {
        m_pGraph = NewGraph();
        auto* pQuery = new AtPowerQuery;
        m_pGraph->BindQuery(pQuery);  // the graph's mediator owns it
        std::string why;
        ASSERT_TRUE(BuildRevenueByYearQuery(m_catalog, *pQuery, years, why)) << why;
        m_pGraph->GetDataItems()->SetChartKind(nKind);
    }
    // The chart the formatting made (null when none).
    const TDGChart* FormatChart() {
        m_pInstance = Format(*m_pGraph, *m_dc);
        EXPECT_TRUE(TakeChartFailures().empty());
        return m_pInstance != nullptr ? m_pInstance->m_pChart : nullptr;
    }
    double Revenue(const std::string& region, int nYear) {
        auto found = m_revenue[region].find(nYear);
        return found == m_revenue[region].end() ? 0.0 : found->second;
    }

    FakeGraphInstances m_fakes;
    std::map<std::string, std::map<int, double>> m_revenue;
    std::vector<std::string> m_regions;
    std::unique_ptr<CDC> m_dc;
    std::unique_ptr<AtGraph> m_pGraph;
    std::unique_ptr<FakeGraphInstance> m_pInstance;
};

// The edges of the collectors, one chart each: which way the values reach
// the chart, and which labels name its series and groups.
TEST_P(GraphQuery, CollectorsHandTheChartItsSeriesAndGroups) {
    ASSERT_EQ(m_regions.size(), 4u);
    enum class Shape { yearsAreSeries, regionsAreSeries, firstYearOverRegions, currentRow };
    struct Case {
        const char* name;
        std::vector<int> years;
        int kind;
        bool swap;
        bool currentRow;
        Shape shape;
        int major;           // the wrapper made
        const char* title;   // null: the items' blank title
    };
    const Case cases[] = {
        // Three value columns over four groups, swap off: the columns are
        // the series, and the values collected group by group reach the
        // chart series by series.
        {"three years, swap off", {2019, 2020, 2021}, 3, false, false, Shape::yearsAreSeries, 2, nullptr},
        {"three years, swap on", {2019, 2020, 2021}, 3, true, false, Shape::yearsAreSeries, 2, nullptr},
        // As many columns as groups: the groups are the series...
        {"four years, swap off", {2019, 2020, 2021, 2022}, 3, false, false, Shape::regionsAreSeries, 2, nullptr},
        // ... unless swapped.
        {"four years, swap on", {2019, 2020, 2021, 2022}, 3, true, false, Shape::yearsAreSeries, 2, nullptr},
        // A pie takes the first column over the groups, titled by it.
        {"pie", {2019, 2020, 2021}, 1, false, false, Shape::firstYearOverRegions, 4, "2019"},
        // The row being formatted: one group named and titled by its value.
        {"current row", {2019, 2020, 2021}, 3, false, true, Shape::currentRow, 2, "first region"},
        // One value of a line chart draws as a bar of 0.
        {"line of one value", {2021}, 6, false, true, Shape::currentRow, 2, "first region"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeGraph(c.years, c.kind);
        m_pGraph->GetDataItems()->SetSwapped(c.swap);
        m_pGraph->GetDataItems()->SetCurrentRow(c.currentRow);
        const TDGChart* pChart = FormatChart();
        ASSERT_NE(pChart, nullptr);
        EXPECT_EQ(pChart->GetMajorType(), c.major);
        const ChartSeen seen = Seen(*pChart);
        const int nYears = static_cast<int>(c.years.size());
        const int nRegions = static_cast<int>(m_regions.size());
        switch (c.shape) {
            case Shape::yearsAreSeries:
                ASSERT_EQ(seen.series, nYears);
                ASSERT_EQ(seen.groups, nRegions);
                for (int i = 0; i < nYears; ++i) {
                    EXPECT_EQ(seen.seriesLabels.at(i), std::to_string(c.years[i]));
                    for (int j = 0; j < nRegions; ++j)
                        EXPECT_NEAR(seen.data.at({i, j}), Revenue(m_regions[j], c.years[i]), 1e-6) << i << "," << j;
                }
                for (int j = 0; j < nRegions; ++j) EXPECT_EQ(seen.groupLabels.at(j), m_regions[j]);
                break;
            case Shape::regionsAreSeries:
                ASSERT_EQ(seen.series, nRegions);
                ASSERT_EQ(seen.groups, nYears);
                for (int i = 0; i < nRegions; ++i) {
                    EXPECT_EQ(seen.seriesLabels.at(i), m_regions[i]);
                    for (int j = 0; j < nYears; ++j)
                        EXPECT_NEAR(seen.data.at({i, j}), Revenue(m_regions[i], c.years[j]), 1e-6) << i << "," << j;
                }
                break;
            case Shape::firstYearOverRegions:
                ASSERT_EQ(seen.series, 1);
                ASSERT_EQ(seen.groups, nRegions);
                for (int j = 0; j < nRegions; ++j)
                    EXPECT_NEAR(seen.data.at({0, j}), Revenue(m_regions[j], c.years[0]), 1e-6);
                break;
            case Shape::currentRow: {
                // The graph's own query: the row is its first.
                ASSERT_EQ(seen.series, nYears);
                ASSERT_EQ(seen.groups, 1);
                EXPECT_EQ(seen.groupLabels.at(0), m_regions[0]);
                const bool bOneValueLine = c.kind == 6;
                for (int i = 0; i < nYears; ++i)
                    EXPECT_NEAR(seen.data.at({i, 0}), bOneValueLine ? 0.0 : Revenue(m_regions[0], c.years[i]), 1e-6);
                break;
            }
        }
        if (c.title == nullptr) {
            EXPECT_EQ(seen.title, " ");
        } else {
            EXPECT_EQ(seen.title, std::string(c.title) == "first region" ? m_regions[0] : std::string(c.title));
        }
        // The labels of the drawing stay with the options.
        EXPECT_GT(m_pGraph->GetDataItems()->GetLabels().GetSeriesNames().GetSize(), 0);
        EXPECT_EQ(m_pInstance->m_renders, 1);
        EXPECT_FALSE(m_pInstance->m_picture.IsEmpty());
    }
}

// The column lists follow the query at every formatting: a chosen column
// taken out of the query is charted no more, the others keep their order;
// the text column is among the other columns.
TEST_P(GraphQuery, AColumnRemovedFromTheQueryIsNoLongerCharted) {
    MakeGraph({2019, 2020, 2021}, 3);
    m_pGraph->GetDataItems()->SetSwapped(TRUE);
    ASSERT_NE(FormatChart(), nullptr);
    const AtGraphQCols& lists = m_pGraph->GetDataItems()->GetColumns();
    EXPECT_EQ(lists.GetAvailable().GetCount(), 3);
    EXPECT_EQ(lists.GetChosen().GetCount(), 3);
    ASSERT_EQ(lists.GetOther().GetCount(), 1);
    EXPECT_STREQ(lists.GetOther().MediatorAt(lists.GetOther().GetHeadPosition())->GetName(), "Region Name");

    QMedList columns;
    m_pGraph->GetQueryMediator()->GetColumnAt(2, columns);  // "2020"
    ASSERT_EQ(columns.GetCount(), 1);
    ASSERT_STREQ(columns.MediatorAt(columns.GetHeadPosition())->GetName(), "2020");
    ReportQColMediator removed = *columns.MediatorAt(columns.GetHeadPosition());
    m_pGraph->GetQueryMediator()->RemoveColumn(removed);
    const TDGChart* pChart = FormatChart();
    ASSERT_NE(pChart, nullptr);
    const ChartSeen seen = Seen(*pChart);
    ASSERT_EQ(seen.series, 2);
    EXPECT_EQ(seen.seriesLabels.at(0), "2019");
    EXPECT_EQ(seen.seriesLabels.at(1), "2021");
    for (int j = 0; j < seen.groups; ++j) EXPECT_NEAR(seen.data.at({1, j}), Revenue(m_regions[j], 2021), 1e-6);
    removed.DeleteColumn();  // taken out of the query, the column is the caller's
}

// Column totals of an ungrouped query: one series whose groups are the
// columns, and the items' blank title kept.
TEST_P(GraphQuery, RowsChartTotalsEachColumn) {
    m_pGraph = NewGraph();
    auto* pQuery = new AtPowerQuery;
    m_pGraph->BindQuery(pQuery);
    pQuery->SetOptionB(1);
    AddColumn(*pQuery, "Order Lines", "Quantity");
    AddColumn(*pQuery, "Products", "Unit Price");
    m_pGraph->GetDataItems()->SetChartKind(3);
    const TDGChart* pChart = FormatChart();
    ASSERT_NE(pChart, nullptr);
    const ChartSeen seen = Seen(*pChart);
    const EngineRows want = m_oracle.Rows(
        "SELECT SUM(ol.quantity), SUM(p.unit_price) FROM order_lines ol, products p WHERE p.product_id = ol.product_id");
    ASSERT_EQ(want.size(), 1u);
    ASSERT_EQ(seen.series, 1);
    ASSERT_EQ(seen.groups, 2);
    EXPECT_NEAR(seen.data.at({0, 0}), std::strtod(want[0][0].c_str(), nullptr), 1e-6);
    EXPECT_NEAR(seen.data.at({0, 1}), std::strtod(want[0][1].c_str(), nullptr), 1e-6);
    EXPECT_EQ(seen.groupLabels.at(0), "Quantity");
    EXPECT_EQ(seen.groupLabels.at(1), "Unit Price");
    EXPECT_EQ(seen.seriesLabels.at(0), "Quantity");
    EXPECT_EQ(seen.title, " ");
}

// The revenue of the regions by year as a bar chart with a legend of the
// years, and the revenue of one year as a pie of the regions.
TEST_P(GraphQuery, RevenueByRegionAndYearMatchesItsGoldens) {
    MakeGraph(kYears, 3);
    AtGraphDataItems& items = *m_pGraph->GetDataItems();
    items.SetSwapped(TRUE);
    items.GetText(GRAPH_TEXT_TITLE).SetText("Revenue by region and year");
    items.GetText(GRAPH_TEXT_X_TITLE).SetText("Region");
    items.GetText(GRAPH_TEXT_Y_TITLE).SetText("Revenue");
    ASSERT_NE(FormatChart(), nullptr);
    auto image = CDC::CreateImage(480, 360);
    SetTenthMillimetreMapping(*image);
    m_pInstance->PlayInto(*image);
    gditest::ExpectMatchesGolden(*image, "graph-revenue-bar");

    MakeGraph({2021}, 1);
    ASSERT_NE(FormatChart(), nullptr);
    auto pie = CDC::CreateImage(480, 360);
    SetTenthMillimetreMapping(*pie);
    m_pInstance->PlayInto(*pie);
    gditest::ExpectMatchesGolden(*pie, "graph-revenue-pie");
}

// One graph's picture, played on an image and on a PDF page read back to
// pixels, is the same chart.
TEST_P(GraphQuery, AGraphOnAPdfPageLooksAsOnTheImage) {
    MakeGraph(kYears, 3);
    m_pGraph->GetDataItems()->SetSwapped(TRUE);
    ASSERT_NE(FormatChart(), nullptr);
    auto image = CDC::CreateImage(480, 360);
    SetTenthMillimetreMapping(*image);
    m_pInstance->PlayInto(*image);

    zeltest::TempFolder folder("graph-pdf");
    const std::string pdf = folder.File("graph.pdf");
    auto document = CDC::CreatePdf(pdf, 1270, 952, 96);
    ASSERT_NE(document, nullptr);
    SetTenthMillimetreMapping(*document);
    m_pInstance->PlayInto(*document);
    document->EndPage();
    ASSERT_TRUE(document->EndDoc());

    cairo_surface_t* rendered = gditest::RenderPdfPage(pdf, 96);
    ASSERT_NE(rendered, nullptr);
    // The renderer antialiases text and edges on its own, and widens the
    // chart's hairlines (outlines of bars and of the legend box, thinner
    // than a pixel at this scale) to a whole pixel: up to 5 % of the page
    // may differ by more than the tolerance (about 4 % do).
    const int tolerance = 48, allowed = 480 * 360 * 5 / 100;
    const gditest::PixelDifference diff = gditest::ComparePixels(rendered, image->GetSurface(), tolerance);
    std::printf("[graph pdf against image] differing pixels %d (allowed %d), largest %d\n", diff.differing, allowed,
                diff.largest);
    EXPECT_TRUE(diff.sameSize);
    EXPECT_LE(diff.differing, allowed);
    if (!diff.sameSize || diff.differing > allowed) {
        cairo_surface_write_to_png(rendered, ZEL_GOLDEN_DIR "/graph-pdf.actual.png");
        cairo_surface_write_to_png(image->GetSurface(), ZEL_GOLDEN_DIR "/graph-image.actual.png");
    }
    cairo_surface_destroy(rendered);
}

INSTANTIATE_TEST_SUITE_P(Engines, GraphQuery, ::testing::Values("SQLite", "PostgreSQL"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
