// Value-axis scales: automatic round steps, manual ranges with their
// divisions, logarithmic decades, and the settings a damaged chart sends.
#include "platform/charting/ChartScale.h"

#include <gtest/gtest.h>

namespace {

ChartValueAxis Manual(double lower, double upper, int divisions) {
    ChartValueAxis axis;
    axis.manual = true;
    axis.hasRange = true;
    axis.lower = lower;
    axis.upper = upper;
    axis.divisions = divisions;
    return axis;
}

}  // namespace

TEST(ChartScale, AutomaticRangesTakeRoundStepsAroundTheData) {
    struct Case {
        double low, high;
        bool zero;
        double lower, upper;
        size_t ticks;
    };
    const Case cases[] = {
        {300, 1250, true, 0, 1500, 4},    // steps of 500 from 0
        {300, 1250, false, 200, 1400, 7}, // steps of 200
        {-40, 55, true, -40, 60, 6},     // steps of 20
        {5, 5, false, 5, 10, 6},          // one value: a span of its own size
        {0, 0, true, 0, 1, 6},
        {0.01, 0.04, false, 0.01, 0.04, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.low << ".." << c.high);
        const ChartScale scale = MakeChartScale(ChartValueAxis(), c.low, c.high, c.zero);
        EXPECT_DOUBLE_EQ(scale.lower, c.lower);
        EXPECT_DOUBLE_EQ(scale.upper, c.upper);
        EXPECT_EQ(scale.ticks.size(), c.ticks);
        EXPECT_LE(scale.lower, c.low);
        EXPECT_GE(scale.upper, c.high);
    }
}

TEST(ChartScale, ManualRangeWithDivisions) {
    const ChartScale scale = MakeChartScale(Manual(0, 1500, 4), 300, 1250, true);
    EXPECT_EQ(scale.lower, 0);
    EXPECT_EQ(scale.upper, 1500);
    EXPECT_EQ(scale.ticks, (std::vector<double>{0, 300, 600, 900, 1200, 1500}));  // 4 inner lines
    EXPECT_EQ(scale.Fraction(750), 0.5);
}

TEST(ChartScale, NoDivisionsOrTooManyStillGiveASaneScale) {
    // No inner lines (a refused count) chooses round steps over the range.
    const ChartScale chosen = MakeChartScale(Manual(0, 1000, 0), 1, 2, false);
    EXPECT_EQ(chosen.ticks, (std::vector<double>{0, 200, 400, 600, 800, 1000}));
    // A huge count is held to the most intervals a scale draws.
    const ChartScale capped = MakeChartScale(Manual(0, 1, 32767), 0, 1, false);
    EXPECT_EQ(capped.ticks.size(), static_cast<size_t>(kMostScaleIntervals + 1));
    // A manual range that is empty or upside down falls back to the data.
    const ChartScale fallback = MakeChartScale(Manual(10, 10, 4), 300, 1250, true);
    EXPECT_EQ(fallback.upper, 1500);
}

TEST(ChartScale, LogarithmicDecadesWithMinorSteps) {
    ChartValueAxis axis;
    axis.logarithmic = true;
    axis.minorGrid = true;
    const ChartScale scale = MakeChartScale(axis, 300, 1250, false);
    EXPECT_EQ(scale.lower, 100);
    EXPECT_EQ(scale.upper, 10000);
    EXPECT_EQ(scale.ticks, (std::vector<double>{100, 1000, 10000}));
    EXPECT_EQ(scale.minorTicks.size(), 16u);
    EXPECT_DOUBLE_EQ(scale.Fraction(1000), 0.5);
    // Values that a logarithm cannot place sit at the bottom.
    EXPECT_DOUBLE_EQ(scale.Fraction(0), 0.0);
    EXPECT_DOUBLE_EQ(scale.Fraction(-5), 0.0);
    // No positive value at all: one decade from 1.
    const ChartScale empty = MakeChartScale(axis, -5, 0, false);
    EXPECT_EQ(empty.lower, 1);
    EXPECT_EQ(empty.upper, 10);
}

TEST(ChartScale, LabelsShowTheStepsDecimals) {
    EXPECT_EQ(MakeChartScale(ChartValueAxis(), 0, 1000, true).Label(500), "500");
    EXPECT_EQ(MakeChartScale(ChartValueAxis(), 0.01, 0.04, false).Label(0.02), "0.02");
    EXPECT_EQ(MakeChartScale(ChartValueAxis(), -1, 1, false).Label(-0.0), "0.0");
}
