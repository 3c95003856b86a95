// Every chart kind drawn from the sample of four series and three groups,
// compared with its golden image; and a chart recorded in metafile mode and
// played back gives the pixels of the chart drawn directly.
#include "ChartTestSupport.h"

#include <cairo.h>

#include <algorithm>
#include <functional>

using namespace charttest;

namespace {

// Builds charts from small fixed data, draws them into off-screen images and checks the pixels.
// Fill puts the shared content on a chart once its type is chosen, a table of cases adds what is
// special to each picture, and DrawDirect paints the result. The same table feeds both the
// comparison with stored images and the comparison of a played recording with a direct drawing.
// Two more tests move the target rectangle and change the mapping and the kind of surface.
constexpr int kWidth = 480;
constexpr int kHeight = 360;

class ChartGolden : public ChartTest {};

// What the graph frame gives every chart: data, labels, titles, fonts and
// the legend.
void Fill(TDGChart& chart, int nSeries, int nGroups, const double* pValues, const char* title) {
    // A fatal assertion returns from this function only, so after a failed load the caller goes on
    // with a chart that has no data; callers that care test IsLoaded themselves.
    ASSERT_TRUE(chart.LoadTemplate(nSeries, nGroups));
    chart.SetData(pValues);
    // Only three group names and four series names exist, so the counts are capped to stay inside
    // the arrays. The scatter case loads eight groups and gets labels for the first three.
    chart.SetGroupLabels(std::min(nGroups, 3), const_cast<char**>(kGroupNames));
    chart.SetSeriesLabels(std::min(nSeries, 4), const_cast<char**>(kSeriesNames));
    chart.SetTitle(title);
    chart.SetTitleFont("Swiss", 0x22, 1, 55);
    chart.SetXAxisTitle("Year");
    chart.SetYAxisTitle("Revenue");
    chart.SetXAxisTitleFont("Rmn", 0x12, 0, 45);
    chart.SetYAxisTitleFont("Rmn", 0x12, 0, 45);
    chart.ShowXAxisLabels(TRUE);
    chart.SetXAxisLabelFont("Swiss", 0x22, 0, 35);
    chart.ShowYAxisLabels(TRUE);
    chart.SetYAxisLabelFont("Swiss", 0x22, 0, 35);
    chart.SetLegendFont("Swiss", 0x22, 0, 35);
    chart.ShowLegend(TRUE);
    if (nSeries > 1) chart.SetAttr460(1);
}

// Expects a chart that is already filled. Metafile mode is switched off first, because a recording
// chart would leave this image blank. The caller owns the returned image.
std::unique_ptr<CDC> DrawDirect(TDGChart& chart) {
    auto dc = CDC::CreateImage(kWidth, kHeight);
    chart.SetMetafileMode(FALSE);
    chart.Draw(dc.get(), CRect(0, 0, kWidth, kHeight));
    return dc;
}

struct GoldenCase {
    const char* name;
    // Puts a newly built chart into the pointer, so running a case twice gives two charts that
    // share no state.
    std::function<void(std::unique_ptr<TDGChart>&)> make;
};

// Stored series by series: the first series is (1, 4) and the last is (3, 8).
const double kGanttValues[8] = {1, 4, 6, 9, 2, 5, 3, 8};  // (start, duration) pairs of 4 series

// The name serves as failure trace and as golden image name, so renaming a case also means
// renaming its image.
const GoldenCase kCases[] = {
    {"chart-bar-depth",
     [](std::unique_ptr<TDGChart>& c) {
         c = std::make_unique<TDGBar>();
         Fill(*c, 4, 3, kSample, "Revenue by region");
         c->ShowXAxisGrid(TRUE);
         // The second TRUE asks for an automatic scale. The range and the 4 divisions are then not
         // sent to the engine.
         c->SetYAxisScale(TRUE, TRUE, 0, 0, 4);
         c->SetDepthFlag(TRUE);
     }},
    {"chart-bar-stacked",
     [](std::unique_ptr<TDGChart>& c) {
         c = std::make_unique<TDGBar>();
         // The type must be set before Fill, because LoadTemplate inside Fill is what sends the
         // type to the engine.
         c->SetChartType(2, 12, 0);
         Fill(*c, 4, 3, kSample, "Stacked");
         c->SetYAxisScale(TRUE, TRUE, 0, 0, 4);
     }},
    {"chart-bar-horizontal",
     [](std::unique_ptr<TDGChart>& c) {
         c = std::make_unique<TDGBar>();
         c->SetChartType(2, 8, 1);
         Fill(*c, 4, 3, kSample, "Lying bars");
         c->SetYAxisScale(TRUE, TRUE, 0, 0, 4);
     }},
    {"chart-bar-manual-scale",
     [](std::unique_ptr<TDGChart>& c) {
         c = std::make_unique<TDGBar>();
         Fill(*c, 4, 3, kSample, "Manual scale 0 to 1500");
         // Manual scale: the upper end comes before the lower one. The largest sample, 1250, fits
         // below 1500.
         c->SetYAxisScale(TRUE, FALSE, 1500, 0, 4);
     }},
    {"chart-line-log",
     [](std::unique_ptr<TDGChart>& c) {
         c = std::make_unique<TDGLine>();
         Fill(*c, 4, 3, kSample, "Logarithmic");
         // The arguments are logarithmic, grid and automatic, in that order. All samples are
         // positive, the smallest being 300, so each has a logarithm.
         c->SetYAxisScaleEx(TRUE, TRUE, TRUE, 0, 0, 0);
         for (int i = 0; i < 4; ++i) c->SetSeriesLineStyle(i, 2);
     }},
    {"chart-line-depth",
     [](std::unique_ptr<TDGChart>& c) {
         c = std::make_unique<TDGLine>();
         Fill(*c, 4, 3, kSample, "Lines with depth");
         c->ShowXAxisGrid(TRUE);
         c->SetDepthFlag(TRUE);
     }},
    {"chart-area",
     [](std::unique_ptr<TDGChart>& c) {
         c = std::make_unique<TDGArea>();
         Fill(*c, 4, 3, kSample, "Area");
     }},
    {"chart-area-depth",
     [](std::unique_ptr<TDGChart>& c) {
         c = std::make_unique<TDGArea>();
         Fill(*c, 4, 3, kSample, "Area with depth");
         c->SetDepthFlag(TRUE);
     }},
    {"chart-pie-explode",
     [](std::unique_ptr<TDGChart>& c) {
         c = std::make_unique<TDGSinglePie>();
         // Offset 9 is the start of the fourth row of three, so the pie shows 956, 1080 and 1250,
         // the values of West.
         Fill(*c, 1, 3, kSample + 9, "West");
         c->SetDataLabels(1);
         c->SetPieAttr196(12);
         c->SetDataLabelFont("Rmn", 0x12, 0, 35);
         c->ExplodeSlice(2, 30);
     }},
    {"chart-pie-ring",
     [](std::unique_ptr<TDGChart>& c) {
         c = std::make_unique<TDGSinglePie>();
         Fill(*c, 1, 3, kSample, "Ring, names");
         // A value other than 0 also switches the hole on; 0 would switch it off.
         c->SetPieAttr210(30);
         c->SetPieAttr192(70);
         c->SetDataLabels(2);
         c->SetDepthFlag(TRUE);
     }},
    {"chart-radar",
     [](std::unique_ptr<TDGChart>& c) {
         c = std::make_unique<TDGRadar>();
         Fill(*c, 4, 3, kSample, "Radar");
         c->SetDataLabels(1);
         c->SetDataLabelFont("Rmn", 0x12, 3, 35);
     }},
    {"chart-stock",
     [](std::unique_ptr<TDGChart>& c) {
         c = std::make_unique<TDGStock>();
         // Three rows of three: highs, lows, closes. The first group reads 50, 40, 46, and in each
         // group the close lies between low and high. The array ends with this lambda, before the
         // chart is drawn, which works because SetData hands the numbers to the engine during the
         // call.
         const double hlc[9] = {50, 58, 61, 40, 45, 52, 46, 55, 54};
         Fill(*c, 3, 3, hlc, "High, low, close");
         // Has to follow Fill, which turns the legend on.
         c->ShowLegend(FALSE);
     }},
    {"chart-bubble",
     [](std::unique_ptr<TDGChart>& c) {
         c = std::make_unique<TDGBubble>();
         Fill(*c, 4, 3, kSample, "Bubbles");
         c->ShowXAxisGrid(TRUE);
     }},
    {"chart-scatter",
     [](std::unique_ptr<TDGChart>& c) {
         c = std::make_unique<TDGScatter>();
         // Two series of eight groups need exactly these 16 values; SetData gets no length and
         // takes the counts from the load.
         const double points[16] = {1, 3, 2, 5, 4, 4, 6, 8, 2, 2, 3, 1, 5, 6, 7, 7};
         Fill(*c, 2, 8, points, "Scatter");
         // A manual X scale from 0 to 8 covers the smallest value, 1, and the largest, 8.
         c->SetXAxisScale(TRUE, FALSE, 8, 0, 3);
     }},
    {"chart-gantt",
     [](std::unique_ptr<TDGChart>& c) {
         c = std::make_unique<TDGGantt>();
         Fill(*c, 4, 2, kGanttValues, "Plan");
     }},
};

}  // namespace

TEST_F(ChartGolden, EveryKind) {
    for (const GoldenCase& test : kCases) {
        SCOPED_TRACE(test.name);
        std::unique_ptr<TDGChart> chart;
        test.make(chart);
        ASSERT_TRUE(chart);
        // Catches a load that failed inside Fill, whose own assertion cannot end this test.
        ASSERT_TRUE(chart->IsLoaded());
        auto dc = DrawDirect(*chart);
        gditest::ExpectMatchesGolden(*dc, test.name);
        // Taking the failures also empties the list, so each case answers only for its own
        // messages.
        EXPECT_TRUE(TakeChartFailures().empty());
    }
}

TEST_F(ChartGolden, RecordedChartReplaysAsDrawnDirectly) {
    for (const GoldenCase& test : kCases) {
        SCOPED_TRACE(test.name);
        std::unique_ptr<TDGChart> direct, recorded;
        test.make(direct);
        // A second chart from the same case keeps the direct drawing from influencing the recorded
        // one.
        test.make(recorded);
        auto expected = DrawDirect(*direct);
        recorded->SetMetafileMode(TRUE);
        auto unused = CDC::CreateImage(kWidth, kHeight);
        recorded->Draw(unused.get(), CRect(0, 0, kWidth, kHeight));
        EXPECT_EQ(gditest::PixelAt(*unused, kWidth / 2, kHeight / 2), 0xFFFFFFu);  // nothing on the caller's DC
        const GdiMetafile picture = recorded->GetMetafile();
        // Stops here because playing an empty picture would only add a misleading pixel
        // difference.
        ASSERT_FALSE(picture.IsEmpty());
        EXPECT_EQ(picture.GetWidth(), kWidth);
        EXPECT_EQ(picture.GetHeight(), kHeight);
        auto played = CDC::CreateImage(kWidth, kHeight);
        played->PlayMetaFile(picture, CRect(0, 0, kWidth, kHeight));
        // With a tolerance of 0 and no scaling, since picture and target are both 480 by 360, the
        // replay must match exactly.
        const gditest::PixelDifference diff = gditest::ComparePixels(played->GetSurface(), expected->GetSurface(), 0);
        EXPECT_TRUE(diff.sameSize);
        EXPECT_EQ(diff.differing, 0) << "largest difference " << diff.largest;
    }
}

TEST_F(ChartGolden, ARectangleAwayFromTheOriginRecordsTheSamePicture) {
    TDGBar atOrigin, moved;
    Fill(atOrigin, 4, 3, kSample, "Moved");
    Fill(moved, 4, 3, kSample, "Moved");
    atOrigin.SetMetafileMode(TRUE);
    moved.SetMetafileMode(TRUE);
    auto dc = CDC::CreateImage(kWidth, kHeight);
    atOrigin.Draw(dc.get(), CRect(0, 0, kWidth, kHeight));
    // The rectangle reaches to (680, 460), past the 480 by 360 image. The recording must depend on
    // the rectangle's size alone, not on its position or on what fits the DC.
    moved.Draw(dc.get(), CRect(200, 100, 200 + kWidth, 100 + kHeight));
    auto a = CDC::CreateImage(kWidth, kHeight), b = CDC::CreateImage(kWidth, kHeight);
    a->PlayMetaFile(atOrigin.GetMetafile(), CRect(0, 0, kWidth, kHeight));
    b->PlayMetaFile(moved.GetMetafile(), CRect(0, 0, kWidth, kHeight));
    EXPECT_EQ(gditest::ComparePixels(a->GetSurface(), b->GetSurface(), 0).differing, 0);
}

TEST_F(ChartGolden, DrawsIntoEverySurfaceOfTheLayer) {
    // A page in tenth millimetres: the chart's rectangle is in those units.
    auto page = CDC::CreateImage(600, 400);
    SetTenthMillimetreMapping(*page);
    const CRect rect(100, 100, 1370, 1052);  // 12.7 cm by 9.52 cm from 1 cm in
    TDGBar direct;
    Fill(direct, 4, 3, kSample, "Tenth millimetres");
    direct.SetMetafileMode(FALSE);
    direct.Draw(page.get(), rect);
    POINT corner{rect.left, rect.top};
    // Converts the corner in place from tenth millimetres to device pixels, the units PixelAt
    // reads.
    page->LPtoDP(&corner);
    EXPECT_EQ(gditest::PixelAt(*page, corner.x - 5, corner.y - 5), 0xFFFFFFu);  // nothing outside
    int coloured = 0;
    for (int x = corner.x; x < 580; x += 3) {
        for (int y = corner.y; y < 390; y += 3) coloured += gditest::PixelAt(*page, x, y) != 0xFFFFFFu;
    }
    // Every third pixel is sampled in both directions, so a lone vertical line could add at most
    // 130 hits. Passing 500 takes a chart that fills an area.
    EXPECT_GT(coloured, 500);

    // Recorded on that page and played back where it belongs.
    TDGBar recorded;
    Fill(recorded, 4, 3, kSample, "Tenth millimetres");
    // SetMetafileMode is not called, so this relies on recording being the mode of a new chart.
    // The page must stay as the first chart left it, since it is the reference image below.
    recorded.Draw(page.get(), rect);
    const GdiMetafile picture = recorded.GetMetafile();
    ASSERT_FALSE(picture.IsEmpty());
    // The picture's size is in logical units, here 1270, not in device pixels.
    EXPECT_EQ(picture.GetWidth(), rect.Width());
    auto played = CDC::CreateImage(600, 400);
    SetTenthMillimetreMapping(*played);
    played->PlayMetaFile(picture, rect);
    const gditest::PixelDifference diff = gditest::ComparePixels(played->GetSurface(), page->GetSurface(), 96);
    // Allows 12000 of the 240000 pixels, or 5 percent, to differ.
    EXPECT_LT(diff.differing, 600 * 400 / 20) << "largest " << diff.largest;  // the same chart, resampled

    // A PDF page.
    const std::string path = testing::TempDir() + "chart-page.pdf";
    auto pdf = CDC::CreatePdf(path, 2159, 2794);
    ASSERT_TRUE(pdf);
    SetTenthMillimetreMapping(*pdf);
    TDGSinglePie pie;
    Fill(pie, 1, 3, kSample, "On paper");
    pie.SetMetafileMode(FALSE);
    pie.Draw(pdf.get(), rect);
    pdf->EndPage();
    // The document has to be ended before its size is read, and the file is removed only after
    // that.
    EXPECT_TRUE(pdf->EndDoc());
    EXPECT_GT(std::filesystem::file_size(path), 1000u);
    std::filesystem::remove(path);
    EXPECT_TRUE(TakeChartFailures().empty());
}
