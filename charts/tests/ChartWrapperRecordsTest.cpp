// The records the wrappers send to the engine, read back from the engine's
// record log.
#include "ChartTestSupport.h"

#include "charts/ChartRecords.h"

#include <cstring>
#include <functional>

using namespace charttest;
using namespace chartattr;
using Words = std::vector<std::vector<SHORT>>;

namespace {

// Calls the chart wrappers and compares what reaches the engine, record by record, with expected
// attributes, words and bytes. Most tests load a template, call one or more setters and then read
// the engine's log, either whole, from a remembered position on, or filtered by attribute. Loading
// writes records of its own, so tests that count or list records note the log's length first.
// Other tests cover failed loads, drawing without a usable chart, and settings that the wrapper
// holds back until Draw. The fixture starts the engine and empties the failure list before each
// test.
class ChartWrapperRecords : public ChartTest {};

struct KindCase {
    const char* name;
    std::function<std::unique_ptr<TDGChart>()> make;
    // What the constructor alone must set, before any load.
    int major, minor, variant;
    const char* templateName;
};

// Area and bar share one template, so the type sent after loading is what tells them apart in the
// engine. Five kinds share major type 5 and differ by minor type.
const KindCase kKinds[] = {
    {"area", [] { return std::make_unique<TDGArea>(); }, 1, 4, 0, "TDEFAULT_3TF"},
    {"bar", [] { return std::make_unique<TDGBar>(); }, 2, 8, 0, "TDEFAULT_3TF"},
    {"bubble", [] { return std::make_unique<TDGBubble>(); }, 5, 17, 0, "TBUBBLE_3TF"},
    {"gantt", [] { return std::make_unique<TDGGantt>(); }, 5, 19, 0, "TGANTT_3TF"},
    {"line", [] { return std::make_unique<TDGLine>(); }, 3, 0, 0, "TLINE_3TF"},
    {"scatter", [] { return std::make_unique<TDGScatter>(); }, 5, 3, 1, "TSCATTER_3TF"},
    {"stock", [] { return std::make_unique<TDGStock>(); }, 5, 5, 2, "THLC_3TF"},
    {"radar", [] { return std::make_unique<TDGRadar>(); }, 5, 13, 0, "TRADAR_3TF"},
    {"pie", [] { return std::make_unique<TDGSinglePie>(); }, 4, 0, 0, "TPIE_3TF"},
};

}  // namespace

TEST_F(ChartWrapperRecords, EachKindLoadsItsTypeAndTemplate) {
    for (const KindCase& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        std::unique_ptr<TDGChart> chart = kind.make();
        // Checked before LoadTemplate, so these values come from the constructor and not from the
        // template.
        EXPECT_EQ(chart->GetMajorType(), kind.major);
        EXPECT_EQ(chart->GetMinorType(), kind.minor);
        EXPECT_EQ(chart->GetVariant(), kind.variant);
        EXPECT_STREQ(chart->GetTemplateName(), kind.templateName);
        ASSERT_TRUE(chart->LoadTemplate(4, 3));
        EXPECT_TRUE(chart->IsLoaded());
        // After the template: 209 (no value), the risers, the type, the variant, 1.
        const auto& records = LogOf(*chart).Records();
        // The log starts with these five records; reading the template itself adds none. The
        // assertion is fatal because the lines below index up to 4.
        ASSERT_EQ(records.size(), 5u);
        EXPECT_EQ(records[0].attribute, kClearData);
        EXPECT_TRUE(records[0].nullValue);
        EXPECT_EQ(records[1].call, ChartRecord::Call::createRisers);
        // One riser set per series: the load asked for 4 series and 3 groups.
        EXPECT_EQ(records[1].index, 4);
        // For a bar this is {2, 8}, and the variant follows in a record of its own.
        EXPECT_EQ(records[2].Words(), (std::vector<SHORT>{static_cast<SHORT>(kind.major), static_cast<SHORT>(kind.minor)}));
        EXPECT_EQ(records[3].Words(), (std::vector<SHORT>{static_cast<SHORT>(kind.variant)}));
        EXPECT_EQ(records[4].attribute, kRedraw);
        EXPECT_EQ(records[4].Words(), (std::vector<SHORT>{1}));
    }
}

TEST_F(ChartWrapperRecords, DataInformationRecordHoldsTheCountsAndKeepsTheEngineBytes) {
    TDGBar chart;
    ASSERT_TRUE(chart.LoadTemplate(4, 3));
    BYTE engine[kGraphDataInfoSize];
    // Read after the load, so the buffer holds what the engine has now, to be compared with the
    // wrapper's own copy.
    ASSERT_EQ(GetGraphDataInfo(chart.GetEngineChart(), engine), 0);
    const auto& info = chart.GetDataInfo();
    for (int i = 0; i < 28; ++i) EXPECT_EQ(info[i], 0) << i;
    // Words are stored low byte first, so the bytes 1, 0 give 1. The shift binds tighter than the
    // OR, so no parentheses are needed.
    EXPECT_EQ(info[28] | info[29] << 8, 1);
    EXPECT_EQ(info[30] | info[31] << 8, 3);  // groups
    EXPECT_EQ(info[32] | info[33] << 8, 4);  // series
    // Bytes 34 to 37 belong to the engine. The wrapper fills in the counts around them and must
    // carry these over unchanged.
    EXPECT_EQ(std::memcmp(info.data() + 34, engine + 34, 4), 0);  // the engine's key of the chart
    EXPECT_EQ(info[38] | info[39] << 8, 1);
    // Everything from byte 40 to the end must also be as the engine supplied it.
    EXPECT_EQ(std::memcmp(info.data() + 40, engine + 40, kGraphDataInfoSize - 40), 0);
}

TEST_F(ChartWrapperRecords, RefusedDataInformationFailsTheLoadWithoutAMessage) {
    TDGBar chart;
    // Zero series is refused. The caller learns it from the return value alone, unlike a failed
    // allocation, which also leaves a message.
    EXPECT_FALSE(chart.LoadTemplate(0, 3));
    EXPECT_FALSE(chart.IsLoaded());
    EXPECT_TRUE(TakeChartFailures().empty());
}

TEST_F(ChartWrapperRecords, FailuresAreReportedNeverThrownAndNothingDraws) {
    // With the engine shut down the graph cannot be allocated, which forces the first failure.
    FiniTDGLIB();
    TDGBar chart;
    EXPECT_FALSE(chart.LoadTemplate(4, 3));
    EXPECT_EQ(TakeChartFailures(), std::vector<std::string>{"Failed to allocate the graph pointer for TDG SDK"});
    auto dc = CDC::CreateImage(40, 30);
    // Drawing and asking for the picture after the failed load must be harmless and must not add a
    // second message.
    chart.Draw(dc.get(), CRect(0, 0, 40, 30));
    EXPECT_TRUE(chart.GetMetafile().IsEmpty());
    EXPECT_TRUE(TakeChartFailures().empty());
    // An empty rectangle is refused by the engine: reported, nothing drawn.
    ASSERT_EQ(InitTDGLIB(), 0);
    TDGLine line;
    ASSERT_TRUE(line.LoadTemplate(1, 2));
    // Left and right are both 5, so the rectangle has no width. The load succeeded, so this
    // failure comes from Draw itself.
    line.Draw(dc.get(), CRect(5, 5, 5, 20));
    // Compared letter for letter, spelling included, so a change to the wrapper's message must be
    // made here too.
    EXPECT_EQ(TakeChartFailures(), std::vector<std::string>{"Failed to set the destionation rect for TDG SDK"});
    EXPECT_TRUE(line.GetMetafile().IsEmpty());
}

TEST_F(ChartWrapperRecords, AnUnknownTemplateReportsItsStep) {
    TDGBar chart;
    BYTE info[kGraphDataInfoSize];
    // The test owns this graph and frees it at the end. The checks in between are EXPECT, not
    // ASSERT, so a failing one cannot skip the release.
    GraphPtr graph = AllocGraphPtr();
    EXPECT_FALSE(LoadTemplateResource(graph, 223, "NO_SUCH_3TF"));
    // The message is just the number of the step that failed.
    EXPECT_EQ(TakeChartFailures(), std::vector<std::string>{"3"});
    // The same graph must still accept a valid template after the failed attempt.
    EXPECT_TRUE(LoadTemplateResource(graph, 223, "TPIE_3TF"));
    EXPECT_EQ(GetGraphDataInfo(graph, info), 0);
    FreeGraphPtr(graph);
}

TEST_F(ChartWrapperRecords, DataTitlesAndLabels) {
    TDGBar chart;
    ASSERT_TRUE(chart.LoadTemplate(4, 3));
    // Marks where the load's own records end; the offsets below count from here.
    const size_t before = LogOf(chart).Records().size();
    chart.SetData(kSample);
    chart.SetTitle("");               // leaves the template's title
    chart.SetGroupLabels(3, nullptr);  // sets no labels
    chart.SetTitle("Revenue");
    chart.SetSeriesLabels(2, const_cast<char**>(kSeriesNames));
    const auto& records = LogOf(chart).Records();
    // Twelve values, one title and two series labels. The empty title and the null labels add
    // nothing, or the count would be higher.
    ASSERT_EQ(records.size(), before + 12 + 1 + 2);
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 3; ++j) {
            // Values go out series by series. Series 2, group 1 is the record at offset 7 and
            // holds kSample[7], which is 725.
            const ChartRecord& r = records[before + i * 3 + j];
            EXPECT_EQ(r.call, ChartRecord::Call::rowColData);
            EXPECT_EQ(r.index, i);
            EXPECT_EQ(r.column, j);
            EXPECT_EQ(r.number, kSample[i * 3 + j]);
        }
    }
    EXPECT_EQ(records[before + 12].call, ChartRecord::Call::title);
    EXPECT_EQ(records[before + 12].text, "Revenue");
    // Offset 13 holds the first series label and 14 the second, hence index 1 and "South".
    EXPECT_EQ(records[before + 14].call, ChartRecord::Call::seriesLabel);
    EXPECT_EQ(records[before + 14].index, 1);
    EXPECT_EQ(records[before + 14].text, "South");
}

TEST_F(ChartWrapperRecords, ColoursGoAsThreeComponentsShiftedBy8) {
    TDGBar bar;
    ASSERT_TRUE(bar.LoadTemplate(2, 2));
    // TRUE makes the index a series, FALSE makes it a group. The other coordinate is sent as -3.
    bar.SetRiserColor(1, RGB(0, 0x80, 0xFF), TRUE);
    bar.SetRiserColor(0, RGB(0xFF, 0, 0), FALSE);
    const auto risers = LogOf(bar).OfAttribute(kColor);
    ASSERT_EQ(risers.size(), 2u);
    EXPECT_EQ(risers[0].layer, 1);
    EXPECT_EQ(risers[0].object, kObjRiser);
    EXPECT_EQ(risers[0].series, 1);
    EXPECT_EQ(risers[0].group, -3);
    // Each component is shifted up by 8 and stored low byte first, so 0x80 becomes 0x8000, then
    // the bytes 00 80. Bytes are compared because 0x8000 and 0xFF00 do not fit a positive SHORT.
    EXPECT_EQ(risers[0].value, (std::vector<BYTE>{0x00, 0x00, 0x00, 0x80, 0x00, 0xFF}));
    EXPECT_EQ(risers[1].series, -3);
    EXPECT_EQ(risers[1].group, 0);
    EXPECT_EQ(risers[1].value, (std::vector<BYTE>{0x00, 0xFF, 0x00, 0x00, 0x00, 0x00}));

    TDGLine line;
    ASSERT_TRUE(line.LoadTemplate(2, 2));
    line.SetRiserColor(0, RGB(1, 2, 3), TRUE);
    // A line chart colours its series through a different attribute and object than a bar does.
    const auto lines = LogOf(line).OfAttribute(kLineColor);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].object, kObjLineRiser);
    EXPECT_EQ(lines[0].Words(), (std::vector<SHORT>{0x100, 0x200, 0x300}));

    line.SetBackgroundColor(RGB(0x10, 0x20, 0x30));
    // The background call first sends one fill style of four zero bytes, then the colour to each
    // part.
    const auto fill = LogOf(line).OfAttribute(kFillStyle);
    ASSERT_EQ(fill.size(), 1u);
    EXPECT_EQ(fill[0].value, (std::vector<BYTE>{0, 0, 0, 0}));
    const auto background = LogOf(line).OfAttribute(kColor);
    // Exactly three, because the line's series colour above went out as kLineColor and is not
    // counted here.
    ASSERT_EQ(background.size(), 3u);
    // The frame and the plot area are addressed on layer 1, the legend box on layer 2.
    const std::pair<SHORT, SHORT> targets[] = {{1, kObjFrame}, {1, kObjPlotArea}, {2, kObjLegendBox}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(background[i].layer, targets[i].first);
        EXPECT_EQ(background[i].object, targets[i].second);
        EXPECT_EQ(background[i].Words(), (std::vector<SHORT>{0x1000, 0x2000, 0x3000}));
    }
}

TEST_F(ChartWrapperRecords, FontRecordCutsLongFacesAndKeepsPercentSigns) {
    TDGBar chart;
    ASSERT_TRUE(chart.LoadTemplate(1, 1));
    const std::string longFace(40, 'F');
    chart.SetTitleFont(longFace.c_str(), 0x22, 1, 60);
    chart.SetLegendFont("Face %s %n", 0x12, 3, 30);
    const auto fonts = LogOf(chart).OfAttribute(kFont);
    ASSERT_EQ(fonts.size(), 2u);
    EXPECT_EQ(fonts[0].object, kObjTitle);
    // 32 bytes for the face with its terminator, then four more bytes, checked below.
    ASSERT_EQ(fonts[0].value.size(), 36u);
    // Building the string stops at the first zero byte, so this also proves that the cut name is
    // terminated: 31 letters of the 40, then the zero at byte 31.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(fonts[0].value.data())), std::string(31, 'F'));
    EXPECT_EQ(fonts[0].value[32], 0x22);
    EXPECT_EQ(fonts[0].value[33], 1);
    EXPECT_EQ(fonts[0].value[34] | fonts[0].value[35], 0);
    EXPECT_EQ(fonts[1].object, kObjLegendText);
    // The face must pass through as plain text; used as a format string, %s and %n would read or
    // write through arguments that are not there.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(fonts[1].value.data())), "Face %s %n");
    // The style argument goes out in a second record per font. The last argument, the height, is
    // not sent until Draw.
    EXPECT_EQ(WordsOf(chart, kFontStyle), (Words{{1}, {3}}));
}

TEST_F(ChartWrapperRecords, AxisRecordsOfTheKinds) {
    struct Case {
        const char* what;
        std::function<void(TDGChart&)> call;
        std::function<std::unique_ptr<TDGChart>()> make;
        // Only records of this attribute are compared; an empty expected list means that the call
        // must send none.
        SHORT attribute;
        Words expected;
    };
    const auto bar = [] { return std::make_unique<TDGBar>(); };
    const auto line = [] { return std::make_unique<TDGLine>(); };
    const auto bubble = [] { return std::make_unique<TDGBubble>(); };
    // In the scale records word 0 is logarithmic, word 1 manual, word 3 the grid (1 shown, 5
    // hidden) and word 5 the divisions. The manual case with 4 divisions and no grid is therefore
    // {0, 1, 0, 5, 0, 4, 0}. Divisions are held between 0 and 32767: 40000 would turn negative in
    // 16 bits, and -1 becomes 0. Bars and lines encode a shown category grid differently, {5, 1,
    // 1, 0, 0} against {1, 0, 0, 0, 0}, but a hidden one alike.
    const Case cases[] = {
        {"bar grid off", [](TDGChart& c) { c.ShowXAxisGrid(FALSE); }, bar, kCategoryGrid, {{5, 0, 0, 0, 0}}},
        {"bar grid on", [](TDGChart& c) { c.ShowXAxisGrid(TRUE); }, bar, kCategoryGrid, {{5, 1, 1, 0, 0}}},
        {"line grid on", [](TDGChart& c) { c.ShowXAxisGrid(TRUE); }, line, kCategoryGrid, {{1, 0, 0, 0, 0}}},
        {"line grid off", [](TDGChart& c) { c.ShowXAxisGrid(FALSE); }, line, kCategoryGrid, {{5, 0, 0, 0, 0}}},
        {"automatic scale", [](TDGChart& c) { c.SetYAxisScale(TRUE, TRUE, 500, 10, 4); }, bar, kYScale,
         {{0, 0, 0, 1, 0, 0, 0}}},
        {"automatic scale: no range", [](TDGChart& c) { c.SetYAxisScale(TRUE, TRUE, 500, 10, 4); }, bar, kYRange, {}},
        {"manual scale", [](TDGChart& c) { c.SetYAxisScale(FALSE, FALSE, 500, 10, 4); }, bar, kYScale,
         {{0, 1, 0, 5, 0, 4, 0}}},
        {"log with grid", [](TDGChart& c) { c.SetYAxisScaleEx(TRUE, TRUE, TRUE, 0, 0, 0); }, line, kYScale,
         {{1, 0, 0, 1, 1, 0, 0}}},
        {"log without grid", [](TDGChart& c) { c.SetYAxisScaleEx(TRUE, FALSE, TRUE, 0, 0, 0); }, line, kYScale,
         {{1, 0, 0, 5, 0, 0, 0}}},
        {"divisions kept in 16 bits", [](TDGChart& c) { c.SetYAxisScale(TRUE, FALSE, 9, 1, 40000); }, bar, kYScale,
         {{0, 1, 0, 1, 0, 32767, 0}}},
        {"no divisions: none, not -1", [](TDGChart& c) { c.SetYAxisScale(TRUE, FALSE, 9, 1, -1); }, bar, kYScale,
         {{0, 1, 0, 1, 0, 0, 0}}},
        {"bubble grid hidden", [](TDGChart& c) { c.ShowXAxisGrid(FALSE); }, bubble, kXScale, {}},
        {"bubble grid shown", [](TDGChart& c) { c.ShowXAxisGrid(TRUE); }, bubble, kXScale, {{0, 0, 0, 1, 0, 0, 0}}},
        {"bubble manual X", [](TDGChart& c) { c.SetXAxisScale(FALSE, FALSE, 50, 5, 9); }, bubble, kXScale,
         {{0, 1, 0, 5, 0, 9, 0}}},
        {"category labels hidden", [](TDGChart& c) { c.ShowXAxisLabels(FALSE); }, bar, kXLabels, {{2}}},
        {"bubble X labels", [](TDGChart& c) { c.ShowXAxisLabels(TRUE); }, bubble, kXyXLabels, {{1}}},
        {"value labels hidden", [](TDGChart& c) { c.ShowYAxisLabels(FALSE); }, bubble, kYLabels, {{2}}},
        {"radar labels mode 2", [](TDGChart& c) { c.SetDataLabels(2); },
         [] { return std::make_unique<TDGRadar>(); }, kXLabels, {{1}}},
        {"radar labels off", [](TDGChart& c) { c.SetDataLabels(0); },
         [] { return std::make_unique<TDGRadar>(); }, kXLabels, {{0}}},
        {"pie hole 0", [](TDGChart& c) { c.SetPieAttr210(0); },
         [] { return std::make_unique<TDGSinglePie>(); }, kPieHoleShown, {{0}}},
        {"pie label mode", [](TDGChart& c) { c.SetDataLabels(2); },
         [] { return std::make_unique<TDGSinglePie>(); }, kPieLabelMode, {{-11, 2}}},
        {"explode", [](TDGChart& c) { c.ExplodeSlice(1, 30); },
         [] { return std::make_unique<TDGSinglePie>(); }, kExplodeSlice, {{1, 30}}},
        {"line style", [](TDGChart& c) { c.SetSeriesLineStyle(3, 1); }, line, kSeriesLineStyle, {{3, 1}}},
        {"bar width", [](TDGChart& c) { c.SetBarAttr10(90); }, bar, kBarWidth, {{90}}},
        {"colour by series", [](TDGChart& c) { c.SetAttr460(1); }, bar, kColorByGroup, {{1}}},
        {"a pie ignores axis calls", [](TDGChart& c) { c.ShowXAxisGrid(TRUE); },
         [] { return std::make_unique<TDGSinglePie>(); }, kCategoryGrid, {}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        // A new chart for each case keeps the records of one call out of the next comparison.
        std::unique_ptr<TDGChart> chart = test.make();
        ASSERT_TRUE(chart->LoadTemplate(2, 3));
        test.call(*chart);
        // The full list is compared, so a record sent twice fails as well as a wrong one.
        EXPECT_EQ(WordsOf(*chart, test.attribute), test.expected);
    }
}

TEST_F(ChartWrapperRecords, PieHoleSendsTheValueThenWhetherItIsSet) {
    TDGSinglePie pie;
    ASSERT_TRUE(pie.LoadTemplate(1, 3));
    const size_t before = LogOf(pie).Records().size();
    pie.SetPieAttr210(0);
    pie.SetPieAttr210(40);
    // Both calls send the same pair, with the value ahead of the switch. A hole of 0 still sends
    // its value, then 0 for not shown; 40 is followed by 1.
    EXPECT_EQ(AttributesAfter(pie, before), (std::vector<SHORT>{kPieHole, kPieHoleShown, kPieHole, kPieHoleShown}));
    EXPECT_EQ(WordsOf(pie, kPieHole), (Words{{0}, {40}}));
    EXPECT_EQ(WordsOf(pie, kPieHoleShown), (Words{{0}, {1}}));
}

TEST_F(ChartWrapperRecords, ManualRangeRecordIs18BytesUpperThenLower) {
    TDGBar chart;
    ASSERT_TRUE(chart.LoadTemplate(2, 3));
    chart.SetYAxisScale(TRUE, FALSE, 1500.5, -20.25, 4);
    const auto ranges = LogOf(chart).OfAttribute(kYRange);
    ASSERT_EQ(ranges.size(), 1u);
    // A 2-byte word holding 1, then two 8-byte doubles: 2 + 8 + 8 = 18.
    ASSERT_EQ(ranges[0].value.size(), 18u);
    EXPECT_EQ(ranges[0].value[0] | ranges[0].value[1] << 8, 1);
    double upper = 0, lower = 0;
    // Copied with memcpy because offsets 2 and 10 are not aligned for a double. Both test numbers
    // are exact in binary, so plain equality is enough.
    std::memcpy(&upper, ranges[0].value.data() + 2, 8);
    std::memcpy(&lower, ranges[0].value.data() + 10, 8);
    EXPECT_EQ(upper, 1500.5);
    EXPECT_EQ(lower, -20.25);
    chart.SetAttr62(0x12345678);
    const auto setting = LogOf(chart).OfAttribute(kAxisSetting);
    ASSERT_EQ(setting.size(), 1u);
    // This setting is 32 bits wide and takes the long form of the call; its four bytes are stored
    // lowest first.
    EXPECT_EQ(setting[0].call, ChartRecord::Call::attrSL);
    EXPECT_EQ(setting[0].value, (std::vector<BYTE>{0x78, 0x56, 0x34, 0x12}));
}

TEST_F(ChartWrapperRecords, DefaultLooks) {
    struct Case {
        const char* name;
        std::function<std::unique_ptr<TDGChart>()> make;
        std::vector<SHORT> attributes;
    };
    // Grid, scale, the two label switches, then four fonts, each followed by its style. Bars,
    // areas and lines must send exactly this order.
    const std::vector<SHORT> category = {kCategoryGrid, kYScale, kXLabels, kYLabels, kFont, kFontStyle, kFont,
                                         kFontStyle, kFont, kFontStyle, kFont, kFontStyle};
    const Case cases[] = {
        {"bar", [] { return std::make_unique<TDGBar>(); }, category},
        {"area", [] { return std::make_unique<TDGArea>(); }, category},
        {"line", [] { return std::make_unique<TDGLine>(); }, category},
        {"radar", [] { return std::make_unique<TDGRadar>(); }, {kFont, kFontStyle, kXLabels}},
        {"pie", [] { return std::make_unique<TDGSinglePie>(); },
         {kExplodeSlice, kPieLabelStyle, kPieHole, kPieHoleShown, kPieSize, kFont, kFontStyle}},
        {"bubble", [] { return std::make_unique<TDGBubble>(); }, {}},
        {"gantt", [] { return std::make_unique<TDGGantt>(); }, {}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        std::unique_ptr<TDGChart> chart = test.make();
        ASSERT_TRUE(chart->LoadTemplate(2, 3));
        // Taken after the load, so only what ApplyDefaultLook sends is listed. Bubble and gantt
        // charts must send nothing at all.
        const size_t before = LogOf(*chart).Records().size();
        chart->ApplyDefaultLook();
        EXPECT_EQ(AttributesAfter(*chart, before), test.attributes);
    }
    TDGBar bar;
    ASSERT_TRUE(bar.LoadTemplate(2, 3));
    bar.ApplyDefaultLook();
    EXPECT_EQ(WordsOf(bar, kCategoryGrid), (Words{{5, 0, 0, 0, 0}}));
    EXPECT_EQ(WordsOf(bar, kYScale), (Words{{0, 0, 0, 1, 0, 0, 0}}));
    const auto fonts = LogOf(bar).OfAttribute(kFont);
    // The order in which the four fonts are sent. It pairs with the styles below: X labels 3, Y
    // labels 2, Y title 3, X title 2.
    const SHORT objects[] = {kObjXLabels, kObjYLabels, kObjYTitle, kObjXTitle};
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(fonts[i].object, objects[i]);
    EXPECT_EQ(WordsOf(bar, kFontStyle), (Words{{3}, {2}, {3}, {2}}));
    // Depth is kept in the wrapper and reaches the engine only at Draw, so it is read from the
    // chart and not from the log.
    EXPECT_TRUE(bar.GetDepthFlag());
    // A new bar has minor type 8. The change stays in the wrapper until LoadTemplate sends the
    // type again.
    EXPECT_EQ(bar.GetMinorType(), 12);  // for the next load
    TDGLine line;
    ASSERT_TRUE(line.LoadTemplate(2, 3));
    line.ApplyDefaultLook();
    // Unlike the bar, a line chart shows its category grid by default and stays without depth.
    EXPECT_EQ(WordsOf(line, kCategoryGrid), (Words{{1, 0, 0, 0, 0}}));
    EXPECT_FALSE(line.GetDepthFlag());
}

TEST_F(ChartWrapperRecords, DrawSendsTheHeightsAndSwitchesInOrder) {
    TDGBubble bubble;
    ASSERT_TRUE(bubble.LoadTemplate(3, 3));
    bubble.SetXAxisLabelFont("Swiss", 0x22, 0, 30);  // object 290
    bubble.SetYAxisTitleFont("Swiss", 0x22, 0, 40);  // object 299
    bubble.SetTitleFont("Swiss", 0x22, 1, 60);
    bubble.SetLegendFont("Swiss", 0x22, 0, 35);
    bubble.SetDepthFlag(TRUE);
    // Taken after the font calls, so the sequence below is what Draw alone sends.
    const size_t before = LogOf(bubble).Records().size();
    auto dc = CDC::CreateImage(400, 300);
    bubble.SetMetafileMode(FALSE);
    bubble.Draw(dc.get(), CRect(0, 0, 400, 300));
    // Automatic text sizing is dealt with before the heights of the axis texts and the title,
    // again before the legend's height, and depth comes last.
    EXPECT_EQ(AttributesAfter(bubble, before),
              (std::vector<SHORT>{kXyXLabelsAutoText, kXLabelsAutoText, kYLabelsAutoText, kXyXLabelsAutoText,
                                  kTextHeight, kTextHeight, kTextHeight, kLegendAutoText, kLegendAutoText,
                                  kTextHeight, kDepth}));
    const auto heights = LogOf(bubble).OfAttribute(kTextHeight);
    // Each height is scaled by the rectangle's height, not its width: 30 * 300 / 1000 = 9, and 35
    // gives 10.5, rounded up to 11.
    const std::pair<SHORT, int32_t> expected[] = {{kObjXyXLabels, 9}, {kObjYTitle, 12}, {kObjTitle, 18},
                                                  {kObjLegendText, 11}};  // thousandths of 300
    // The whole log is searched, so four records also prove that the font calls sent no height of
    // their own.
    ASSERT_EQ(heights.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(heights[i].object, expected[i].first);
        int32_t value = 0;
        // The height is a 32-bit number, copied out of the record's bytes.
        std::memcpy(&value, heights[i].value.data(), 4);
        EXPECT_EQ(value, expected[i].second);
    }
    EXPECT_EQ(WordsOf(bubble, kDepth), (Words{{1}}));
    EXPECT_TRUE(bubble.GetMetafile().IsEmpty());  // drawn into the DC, no recording
}

TEST_F(ChartWrapperRecords, DrawBeforeALoadSetsUpAndDrawsNothing) {
    TDGLine line;
    auto dc = CDC::CreateImage(60, 40);
    // A chart that was never loaded is no error for Draw: it returns without a message, the
    // picture stays empty and the DC keeps its white background.
    line.Draw(dc.get(), CRect(0, 0, 60, 40));
    EXPECT_FALSE(line.IsLoaded());
    EXPECT_TRUE(line.GetMetafile().IsEmpty());
    EXPECT_TRUE(TakeChartFailures().empty());
    EXPECT_EQ(gditest::PixelAt(*dc, 30, 20), 0xFFFFFFu);
}
