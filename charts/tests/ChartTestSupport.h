// What the chart tests share: the engine started for each test, the sample
// of four series and three groups, and reading back a chart's records.
#pragma once

#include "charts/ChartFailures.h"
#include "charts/TDGChartKinds.h"

#include "platform/charting/ChartAttributes.h"
#include "platform/gdi/tests/GdiTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace charttest {

class ChartTest : public ::testing::Test {
protected:
    void SetUp() override {
        gditest::PinFonts();
        ASSERT_EQ(InitTDGLIB(), 0);
        TakeChartFailures();
    }
    void TearDown() override { FiniTDGLIB(); }
};

inline const double kSample[12] = {300, 360, 400, 425, 625, 680, 650, 725, 880, 956, 1080, 1250};
inline const char* kSeriesNames[4] = {"North", "South", "East", "West"};
inline const char* kGroupNames[3] = {"2019", "2020", "2021"};

inline const ChartRecordLog& LogOf(const TDGChart& chart) {
    return *GetGraphRecordLog(chart.GetEngineChart());
}

// The 16-bit words of each record of the attribute, in order.
inline std::vector<std::vector<SHORT>> WordsOf(const TDGChart& chart, SHORT attribute) {
    std::vector<std::vector<SHORT>> words;
    for (const ChartRecord& record : LogOf(chart).OfAttribute(attribute)) words.push_back(record.Words());
    return words;
}

// The attribute numbers of the attribute records after the first `from`.
inline std::vector<SHORT> AttributesAfter(const TDGChart& chart, size_t from) {
    std::vector<SHORT> attributes;
    const auto& records = LogOf(chart).Records();
    for (size_t i = from; i < records.size(); ++i) {
        if (records[i].call == ChartRecord::Call::attrSI || records[i].call == ChartRecord::Call::attrSL ||
            records[i].call == ChartRecord::Call::attr) {
            attributes.push_back(records[i].attribute);
        }
    }
    return attributes;
}

}  // namespace charttest
