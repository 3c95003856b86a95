// Graph frames without a database: the stored form on both sides of the
// frame part's build, what PlayGraphDraw gives each chart kind (read back
// from the engine's record log), the sample chart, the placeholder when
// the engine has not started, and the faults a graph must not make (boxes
// while drawing, endless remapping, objects deleted on refusal, damaged
// indexes and divisions).
#include "ChartTestSupport.h"
#include "GraphTestSupport.h"

#include "charts/ChartRecords.h"

#include "AtQCol.h"
#include "BuildNumbers.h"
#include "MFCArchive.h"
#include "ZelAppContext.h"
#include "ZelArchiveTestSupport.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "layout/model/AtRect.h"

#include <cmath>
#include <map>

using namespace charttest;
using namespace chartattr;
using namespace graphtest;
using Words = std::vector<std::vector<SHORT>>;

namespace {

class GraphFrame : public ChartTest {
protected:
    void SetUp() override {
        ChartTest::SetUp();
        m_dc = CDC::CreateImage(480, 360);
        SetTenthMillimetreMapping(*m_dc);
        m_pGraph = NewGraph();
    }
    // Draws through PlayGraphDraw into the graph's own slot.
    TDGChart& Play(const std::vector<double>& values, int nSeries, int nGroups,
                   const std::vector<std::string>* pSeries = nullptr, const std::vector<std::string>* pGroups = nullptr) {
        EXPECT_TRUE(m_pGraph->PlayGraphDraw(values, nSeries, nGroups, pSeries, pGroups, &m_pSlot.chart));
        return *m_pSlot.chart;
    }
    AtGraphDataItems& Items() { return *m_pGraph->GetDataItems(); }

    struct Slot {
        TDGChart* chart = nullptr;
        ~Slot() { delete chart; }
    };
    FakeGraphInstances m_fakes;
    std::unique_ptr<CDC> m_dc;
    std::unique_ptr<AtGraph> m_pGraph;
    Slot m_pSlot;
};

std::map<std::pair<int, int>, double> DataOf(const TDGChart& chart) {
    std::map<std::pair<int, int>, double> data;
    for (const ChartRecord& record : LogOf(chart).Records())
        if (record.call == ChartRecord::Call::rowColData) data[{record.index, record.column}] = record.number;
    return data;
}

std::string TitleOf(const TDGChart& chart) {
    std::string title = "(none)";
    for (const ChartRecord& record : LogOf(chart).Records())
        if (record.call == ChartRecord::Call::title) title = record.text;
    return title;
}

template <class T>
bool Is(const TDGChart& chart) {
    return dynamic_cast<const T*>(&chart) != nullptr;
}

// ---- the stored form ----

template <class T>
std::unique_ptr<T> ReadAt(const zeltest::Bytes& bytes, WORD wBuild, ULONGLONG& rnLeft) {
    zeltest::TestReport report(wBuild);
    zeltest::ReportBeingRead loading(&report);
    std::unique_ptr<T> pObject;
    rnLeft = zeltest::LoadBytesLeft(bytes, [&](MFCArchive& ar) { pObject.reset(ReadTypedOwnedObject<T>(ar)); });
    return pObject;
}

TEST_F(GraphFrame, StoredFormRoundTripsOnBothSidesOfTheFramePartsBuild) {
    m_pGraph->SetName("Sales");
    Items().SetChartKind(9);
    Items().GetText(GRAPH_TEXT_TITLE).SetText("Revenue");
    const zeltest::Bytes current = zeltest::StoreObject(m_pGraph.get());

    // A file of the build before the frame part holds the report-object
    // part alone: the bytes without the frame's default-format count,
    // which closes the frame part of a frame of the same fields (the two
    // class names are equally long).
    AtFrame frame;
    frame.SetName("Sales");
    frame.SetSize(m_pGraph->GetSize());
    const zeltest::Bytes framePart = zeltest::StoreObject(&frame);
    ASSERT_EQ(framePart[framePart.size() - 2], 0);
    ASSERT_EQ(framePart[framePart.size() - 1], 0);
    zeltest::Bytes older = current;
    older.erase(older.begin() + static_cast<std::ptrdiff_t>(framePart.size()) - 2,
                older.begin() + static_cast<std::ptrdiff_t>(framePart.size()));

    struct Side {
        WORD build;
        const zeltest::Bytes* bytes;
    };
    for (const Side& side : {Side{ZEL_BUILD_GRAPH_FRAME_PART, &current}, Side{ZEL_CURRENT_BUILD, &current},
                             Side{static_cast<WORD>(ZEL_BUILD_GRAPH_FRAME_PART - 1), &older}}) {
        SCOPED_TRACE(side.build);
        ULONGLONG nLeft = 1;
        std::unique_ptr<AtGraph> pRead = ReadAt<AtGraph>(*side.bytes, side.build, nLeft);
        ASSERT_NE(pRead, nullptr);
        EXPECT_EQ(nLeft, 0u);
        ASSERT_NE(pRead->GetDataItems(), nullptr);
        EXPECT_EQ(pRead->GetDataItems()->GetChartKind(), 9);
        EXPECT_STREQ(pRead->GetName(), "Sales");
        EXPECT_STREQ(pRead->GetDataItems()->GetText(GRAPH_TEXT_TITLE).GetText(), "Revenue");
        // Written again in today's form, byte for byte.
        EXPECT_EQ(zeltest::StoreObject(pRead.get()), current);
        EXPECT_TRUE(pRead->TakeDataPageFirst());
        EXPECT_FALSE(pRead->TakeDataPageFirst());
    }
}

TEST_F(GraphFrame, AGraphWithoutOptionsInTheFileIsRefused) {
    // The graph's record with a null object where its options belong.
    zeltest::Bytes bytes = zeltest::StoreObject(m_pGraph.get());
    const zeltest::Bytes options = zeltest::StoreObject(m_pGraph->GetDataItems());
    ASSERT_GT(bytes.size(), options.size());
    bytes.resize(bytes.size() - options.size());
    const zeltest::Bytes null = zeltest::StoreObject(nullptr);
    bytes.insert(bytes.end(), null.begin(), null.end());
    ULONGLONG nLeft = 0;
    EXPECT_THROW(ReadAt<AtGraph>(bytes, ZEL_CURRENT_BUILD, nLeft), CArchiveException);
}

// ---- formatting ----

TEST_F(GraphFrame, WithoutDataTheSampleChartIsDrawn) {
    std::unique_ptr<FakeGraphInstance> pInstance = Format(*m_pGraph, *m_dc);
    ASSERT_NE(pInstance, nullptr);
    ASSERT_NE(pInstance->m_pChart, nullptr);
    EXPECT_TRUE(Is<TDGBar>(*pInstance->m_pChart));
    const auto data = DataOf(*pInstance->m_pChart);
    ASSERT_EQ(data.size(), 12u);
    EXPECT_EQ(data.at({0, 0}), 300);
    EXPECT_EQ(data.at({1, 2}), 680);
    EXPECT_EQ(data.at({3, 2}), 1250);
    EXPECT_EQ(pInstance->m_renders, 1);
    EXPECT_FALSE(pInstance->m_picture.IsEmpty());
    EXPECT_EQ(pInstance->m_pChart->GetDepthFlag(), TRUE);  // the default kind 4
    std::vector<std::string> series;
    for (const ChartRecord& record : LogOf(*pInstance->m_pChart).Records())
        if (record.call == ChartRecord::Call::seriesLabel) series.push_back(record.text);
    EXPECT_EQ(series, (std::vector<std::string>{ZelGetString(IDS_GRAPH_SAMPLE_SERIES_1), ZelGetString(IDS_GRAPH_SAMPLE_SERIES_2),
                                                ZelGetString(IDS_GRAPH_SAMPLE_SERIES_3), ZelGetString(IDS_GRAPH_SAMPLE_SERIES_4)}));
}

TEST_F(GraphFrame, WithoutTheEngineThePlaceholderIsShownAndNoBox) {
    zeltest::RecordedMessages boxes;
    FiniTDGLIB();
    ASSERT_FALSE(IsChartLibraryLoaded());
    std::unique_ptr<FakeGraphInstance> pInstance = Format(*m_pGraph, *m_dc);
    ASSERT_NE(pInstance, nullptr);
    EXPECT_EQ(pInstance->m_pChart, nullptr);
    EXPECT_EQ(pInstance->m_placeholders, 1);
    ASSERT_FALSE(pInstance->m_picture.IsEmpty());
    // The placeholder: the red and the blue bar on white.
    auto image = CDC::CreateImage(480, 360);
    SetTenthMillimetreMapping(*image);
    pInstance->PlayInto(*image);
    const RECT rect = pInstance->Rect();
    auto at = [&](int x, int y) {  // a point of the 90 by 90 picture
        POINT point{rect.left + (rect.right - rect.left) * x / 90, rect.top + (rect.bottom - rect.top) * y / 90};
        image->LPtoDP(&point);
        return gditest::PixelAt(*image, point.x, point.y);
    };
    EXPECT_EQ(at(37, 60), 0xFF0000u);
    EXPECT_EQ(at(67, 65), 0x0000FFu);
    EXPECT_EQ(at(50, 20), 0xFFFFFFu);
    EXPECT_TRUE(boxes.Texts().empty());
    ASSERT_EQ(InitTDGLIB(), 0);
}

TEST_F(GraphFrame, AChartThatCannotLoadFallsBackToThePlaceholderWithoutABox) {
    zeltest::RecordedMessages boxes;
    // A gantt chart of one group has no pair of values: nothing to load.
    Items().SetChartKind(5);
    EXPECT_FALSE(m_pGraph->PlayGraphDraw({1.0, 2.0}, 2, 1, nullptr, nullptr, &m_pSlot.chart));
    ASSERT_NE(m_pSlot.chart, nullptr);
    EXPECT_FALSE(m_pSlot.chart->IsLoaded());
    const std::vector<std::string> failures = TakeChartFailures();
    ASSERT_FALSE(failures.empty());
    EXPECT_EQ(failures.back(), "Failed to Draw the Chart in PlayGraphDraw()");
    EXPECT_TRUE(boxes.Texts().empty());
}

// ---- PlayGraphDraw ----

TEST_F(GraphFrame, OneValueOfALineOrAreaDrawsAsABarOfZero) {
    const struct {
        int kind;
        bool depth;
    } cases[] = {{6, false}, {7, false}, {8, false}, {13, true}, {14, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        Items().SetChartKind(c.kind);
        TDGChart& chart = Play({42.0}, 1, 1);
        EXPECT_TRUE(Is<TDGBar>(chart));
        EXPECT_EQ(DataOf(chart).at({0, 0}), 0.0);
        EXPECT_EQ(Items().GetChartKind(), c.kind);  // the stored kind stays
    }
    // A bar of one value keeps it.
    Items().SetChartKind(3);
    EXPECT_EQ(DataOf(Play({42.0}, 1, 1)).at({0, 0}), 42.0);
}

TEST_F(GraphFrame, NegativeValuesBecomeZeroWhereTheKindCannotShowThem) {
    const double nan = std::nan("");
    const struct {
        int kind;
        int style4;
        bool clipped;
    } cases[] = {{1, 0, true}, {2, 0, true}, {8, 0, true}, {14, 0, true}, {3, 0, false}, {4, 0, false},
                 {3, 1, true},  {4, 1, true}, {6, 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "kind " << c.kind << " style flag 4 " << c.style4);
        Items().SetChartKind(c.kind);
        Items().GetStyle().SetFlag(4, c.style4);
        const auto data = DataOf(Play({-5.0, 7.0, nan}, 1, 3));
        EXPECT_EQ(data.at({0, 0}), c.clipped ? 0.0 : -5.0);
        EXPECT_EQ(data.at({0, 1}), 7.0);
        if (c.clipped) {
            EXPECT_EQ(data.at({0, 2}), 0.0);
        }
    }
}

TEST_F(GraphFrame, ABlankTitleIsReplacedByTheSeriesOrTheCurrentRowsGroup) {
    const std::vector<std::string> column{"Revenue"};
    const std::vector<std::string> groups{"East", "West", "North"};
    Items().SetChartKind(1);
    EXPECT_EQ(TitleOf(Play({1, 2, 3}, 1, 3, &column, &groups)), "Revenue");
    // One array for both (the column totals): the blank stays.
    const std::vector<std::string> names{"A", "B", "C"};
    EXPECT_EQ(TitleOf(Play({1, 2, 3}, 1, 3, &names, &names)), " ");
    // The current row: its group's value.
    Items().SetChartKind(3);
    Items().SetCurrentRow(TRUE);
    const std::vector<std::string> row{"Pacific"};
    EXPECT_EQ(TitleOf(Play({1, 2}, 2, 1, &names, &row)), "Pacific");
    // A title of its own is kept.
    Items().GetText(GRAPH_TEXT_TITLE).SetText("Mine");
    EXPECT_EQ(TitleOf(Play({1, 2, 3}, 1, 3, &column, &groups)), "Mine");
}

TEST_F(GraphFrame, RiserColoursComeFromTheKeyTable) {
    EXPECT_EQ(GetRiserColor(7), 0u);
    EXPECT_EQ(GetRiserColor(15), 0u);
    EXPECT_EQ(GetRiserColor(0), 0u);
    EXPECT_EQ(GetRiserColor(-1), 0u);
    EXPECT_EQ(GetRiserColor(6), 0x008080u);
    EXPECT_EQ(GetRiserColor(9), 0xFF0000u);
    Items().SetChartKind(3);
    Items().SetCustomRiserColors(TRUE);
    Items().GetRiserColorIndexes().Add(9);
    Items().GetRiserColorIndexes().Add(7);
    const Words colours = WordsOf(Play(std::vector<double>(kSample, kSample + 12), 4, 3), kColor);
    // The risers' colours after the background's three.
    ASSERT_GE(colours.size(), 5u);
    EXPECT_EQ(colours[3], (std::vector<SHORT>{0, 0, static_cast<SHORT>(0xFF00)}));
    EXPECT_EQ(colours[4], (std::vector<SHORT>{0, 0, 0}));
}

TEST_F(GraphFrame, AGanttChartTakesPairsAsStartAndDuration) {
    Items().SetChartKind(5);
    TDGChart& chart = Play({1, 4, 6, 9, 99}, 1, 5);  // the fifth group is dropped
    EXPECT_TRUE(Is<TDGGantt>(chart));
    const auto data = DataOf(chart);
    ASSERT_EQ(data.size(), 4u);
    EXPECT_EQ(data.at({0, 0}), 1);
    EXPECT_EQ(data.at({0, 1}), 3);
    EXPECT_EQ(data.at({0, 2}), 6);
    EXPECT_EQ(data.at({0, 3}), 3);
}

TEST_F(GraphFrame, ABubbleTakesXYAndSize) {
    Items().SetChartKind(12);
    // One series over three groups: three bubbles at x 10, 20, 30.
    auto data = DataOf(Play({5, 6, 7}, 1, 3));
    ASSERT_EQ(data.size(), 9u);
    EXPECT_EQ(data.at({0, 0}), 10);
    EXPECT_EQ(data.at({2, 0}), 30);
    EXPECT_EQ(data.at({1, 1}), 6);
    EXPECT_EQ(data.at({1, 2}), 6);
    // Two groups: the first value is y, the second the size.
    data = DataOf(Play({5, 50, 6, 60}, 2, 2));
    EXPECT_EQ(data.at({1, 0}), 20);
    EXPECT_EQ(data.at({1, 1}), 6);
    EXPECT_EQ(data.at({1, 2}), 60);
    // More than three groups: the first three are x, y and size.
    data = DataOf(Play({1, 2, 3, 4, 5, 6, 7, 8}, 2, 4));
    EXPECT_EQ(data.at({1, 0}), 5);
    EXPECT_EQ(data.at({1, 2}), 7);
}

TEST_F(GraphFrame, TheStockChartNeverHasALegend) {
    for (int kind : {11, 3}) {
        SCOPED_TRACE(kind);
        Items().SetChartKind(kind);
        const Words legend = WordsOf(Play(std::vector<double>(kSample, kSample + 12), 4, 3), kLegendShown);
        ASSERT_FALSE(legend.empty());
        EXPECT_EQ(legend.back(), (std::vector<SHORT>{static_cast<SHORT>(kind == 11 ? 0 : 1)}));
    }
}

TEST_F(GraphFrame, DamagedIndexesAndDivisionsAreHeldToTheirTables) {
    // A face index of a damaged file names a face of the table.
    AtGraphText text;
    text.SetFace(9);
    EXPECT_STREQ(AtGraph::GetFontFace(text), "Script");
    EXPECT_EQ(AtGraph::GetFontFamily(text), 0x42);
    text.SetFace(-4);
    EXPECT_STREQ(AtGraph::GetFontFace(text), "Swiss");
    EXPECT_EQ(AtGraph::GetFontFamily(text), 0x02);
    Items().GetText(GRAPH_TEXT_TITLE).SetFace(1000);
    Items().SetBackgroundColorIndex(99);
    Items().SetChartKind(3);
    // A manual scale of 40000 divisions stays within 16 bits; none become one.
    AtGraphAxis& axis = Items().GetValueAxis();
    axis.SetManualScale(1);
    axis.SetBounds(100.0, 0.0);
    for (const auto& c : {std::pair<int, SHORT>{40000, 32766}, {0, 0}, {6, 5}}) {
        SCOPED_TRACE(c.first);
        axis.SetDivisions(c.first);
        TDGChart& chart = Play(std::vector<double>(kSample, kSample + 12), 4, 3);
        const Words scale = WordsOf(chart, kYScale);
        ASSERT_FALSE(scale.empty());
        EXPECT_EQ(scale.back()[1], 1);  // manual
        EXPECT_EQ(scale.back()[5], c.second);
        const Words colours = WordsOf(chart, kColor);
        ASSERT_FALSE(colours.empty());
        EXPECT_EQ(colours[0], (std::vector<SHORT>{static_cast<SHORT>(0xFF00), static_cast<SHORT>(0xFF00),
                                                  static_cast<SHORT>(0xFF00)}));  // palette 15, white
    }
}

// ---- the frame's column lists ----

TEST_F(GraphFrame, RemapWalksOnlyTheEntriesThatWereThere) {
    AtQCol revenue(4, "REVENUE", 8);
    AtQCol orders(4, "ORDERS", 4);
    QMedList& chosen = Items().GetColumns().GetChosen();
    chosen.AddQCol(&revenue);
    chosen.AddQCol(&orders);
    // A map that takes a column to itself would add entries for ever if
    // the added ones were walked too.
    ReportQColMediator self(&revenue);
    ReportColumnRemap map{{&self, &self}};
    ReportColumnFanOut fanOut = OneEach(map);
    m_pGraph->RemapColumnsForQuery(fanOut, 0);
    ASSERT_EQ(chosen.GetCount(), 3);
    EXPECT_EQ(chosen.MediatorAt(chosen.GetTailPosition())->GetQCol(), &revenue);
    // A removed column leaves every list.
    QMedList removed;
    removed.AddQCol(&orders);
    CObList changed;
    EXPECT_FALSE(m_pGraph->RemoveColumnReferences(removed, changed, FALSE));
    ASSERT_EQ(chosen.GetCount(), 2);
    // Deep remapping rebinds the entries in place.
    ReportQColMediator to(&orders);
    ReportColumnRemap deep{{&self, &to}};
    m_pGraph->RemapReferencesDeep(deep);
    ASSERT_EQ(chosen.GetCount(), 2);
    EXPECT_EQ(chosen.MediatorAt(chosen.GetHeadPosition())->GetQCol(), &orders);
    EXPECT_EQ(chosen.MediatorAt(chosen.GetTailPosition())->GetQCol(), &orders);
    chosen.RemoveAll();
}

TEST_F(GraphFrame, ANewGraphHasTheGraphNameThatPlacingMessagesShow) {
    const AtGraph graph(AtGraph::NewGraph{});
    EXPECT_FALSE(graph.GetName().IsEmpty());
    EXPECT_EQ(std::string(graph.GetName().GetString()), ZelGetString(IDS_GRAPH_DEFAULT_NAME));
}

TEST_F(GraphFrame, InsertingObjectsIsRefusedAndDeletesNothing) {
    CObList objects;
    auto* pRect = new AtRect;
    objects.AddTail(pRect);
    EXPECT_FALSE(m_pGraph->InsertObjects(objects, FALSE));
    ASSERT_EQ(objects.GetCount(), 1);
    EXPECT_EQ(objects.GetHead(), pRect);  // still the caller's, alive
    EXPECT_EQ(pRect->GetParent(), nullptr);
    delete pRect;
}

}  // namespace
