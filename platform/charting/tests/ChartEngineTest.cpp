// The engine's calls: the data-information record, memory files and
// templates, attribute records and their log, draw environments and the
// order of a drawing's passes.
#include "platform/charting/ChartAttributes.h"
#include "platform/charting/ChartEngine.h"
#include "platform/charting/ChartTemplates.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace chartattr;

namespace {

// Gives each test a started engine and one newly allocated chart, and frees the chart before the
// engine is stopped.
class ChartEngine : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(InitTDGLIB(), 0);
        m_chart = AllocGraphPtr();
        ASSERT_NE(m_chart, nullptr);
    }
    void TearDown() override {
        FreeGraphPtr(m_chart);
        FiniTDGLIB();
    }
    // Loads a template's text through a memory file as a caller does.
    ChartStatus LoadText(const std::string& text) {
        RamFilePtr file = AllocRamFile(0);
        ChartIO io;
        EXPECT_EQ(IOopen(&io, GetRamFileName(file), 0, 1), 0);
        EXPECT_EQ(IOwrite(&io, text.data(), static_cast<long>(text.size())), static_cast<long>(text.size()));
        // Back to the start after writing, so that the load begins at the header line.
        EXPECT_EQ(IOseek(&io, 0, 0), 0);
        // The status is held until the record is closed and the memory file freed, so a refused
        // template leaves nothing open for the next call.
        const ChartStatus status = Load_TIFFGraphPath(&io, m_chart, 223);
        IOclose(&io);
        FreeRamFile(file);
        return status;
    }
    GraphPtr m_chart = nullptr;
};

}  // namespace

TEST_F(ChartEngine, NoChartBeforeTheEngineStarts) {
    FiniTDGLIB();
    EXPECT_FALSE(IsChartEngineStarted());
    EXPECT_EQ(AllocGraphPtr(), nullptr);
    // Started again so that the teardown's own stop has a running engine to end.
    ASSERT_EQ(InitTDGLIB(), 0);
    EXPECT_TRUE(IsChartEngineStarted());
}

TEST_F(ChartEngine, DataInformationIsTakenBackOnlyWhenSound) {
    BYTE info[kGraphDataInfoSize];
    ASSERT_EQ(GetGraphDataInfo(m_chart, info), 0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(info + 40)), "ZELCHART 1");
    // Writes a 16-bit number low byte first, so 3 at offset 30 becomes the bytes 3 and 0.
    auto set = [&](int at, int value) {
        info[at] = static_cast<BYTE>(value);
        info[at + 1] = static_cast<BYTE>(value >> 8);
    };
    EXPECT_NE(SetGraphDataInfo(m_chart, info), 0);  // no marks, no counts
    set(28, 1);
    set(38, 1);
    set(30, 3);
    set(32, 4);
    // Accepted once both marks are 1 and both counts are above zero. The steps below spoil one
    // field at a time from this state.
    EXPECT_EQ(SetGraphDataInfo(m_chart, info), 0);
    set(32, 0);
    EXPECT_NE(SetGraphDataInfo(m_chart, info), 0);  // no series
    set(32, 4);
    // Flipping all the bits changes the byte whatever its value. The series count was put back
    // first, so the key alone causes the refusal.
    info[34] ^= 0xFF;  // another chart's key
    EXPECT_NE(SetGraphDataInfo(m_chart, info), 0);
}

TEST_F(ChartEngine, TemplatesAreReadFromMemoryFiles) {
    const std::optional<std::string_view> pie = FindChartTemplate("TPIE_3TF");
    ASSERT_TRUE(pie);
    EXPECT_EQ(LoadText(std::string(*pie)), 0);
    // Template names are case-sensitive, unlike the names of registered clipboard formats.
    EXPECT_FALSE(FindChartTemplate("tpie_3tf"));
    // Three different refusals with one status: a wrong header, a letter where a number belongs,
    // and an unknown key.
    EXPECT_EQ(LoadText("not a template\n"), kChartBadTemplate);
    EXPECT_EQ(LoadText("ZELCHART TEMPLATE 1\ntype 2 x 0\n"), kChartBadTemplate);
    EXPECT_EQ(LoadText("ZELCHART TEMPLATE 1\nsize 9\n"), kChartBadTemplate);
    // A name no memory file has does not open; a closed record writes nothing.
    ChartIO io;
    EXPECT_NE(IOopen(&io, "ram:none", 0, 1), 0);
    EXPECT_EQ(IOwrite(&io, "x", 1), 0);
    // The record is still the one that failed to open, so the load has nothing to read and must
    // report an error.
    EXPECT_NE(Load_TIFFGraphPath(&io, m_chart, 223), 0);
}

// Refused calls have to appear in the log beside accepted ones, since the log tells what the chart
// received and not what it used.
TEST_F(ChartEngine, EveryRecordIsLoggedWithTheBytesRead) {
    const SHORT grid[5] = {5, 1, 1, 0, 0};
    EXPECT_EQ(SetGraphAttrSI(m_chart, 0, kCategoryGrid, grid), 0);
    const SHORT unknown = 7;
    EXPECT_EQ(SetGraphAttrSI(m_chart, 0, 999, &unknown), kChartUnknownAttribute);
    EXPECT_EQ(SetGraphAttrSI(m_chart, 0, kLegendShown, nullptr), kChartBadRecord);
    const int32_t height = 12;
    EXPECT_EQ(SetGraphAttr(m_chart, 1, kObjTitle, -3, -3, kTextHeight, &height), 0);
    const auto& records = GetGraphRecordLog(m_chart)->Records();
    // Two accepted and two refused calls make four records. The assertion is fatal because the
    // lines below index into them.
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[0].Words(), (std::vector<SHORT>{5, 1, 1, 0, 0}));
    EXPECT_EQ(records[1].attribute, 999);
    // An unknown attribute is logged by its number without any bytes, although the pointer passed
    // was good.
    EXPECT_TRUE(records[1].value.empty());
    EXPECT_TRUE(records[2].nullValue);
    EXPECT_EQ(records[3].layer, 1);
    EXPECT_EQ(records[3].object, kObjTitle);
    // This call takes a 32-bit value, so 12 is logged as four bytes, lowest first.
    EXPECT_EQ(records[3].value, (std::vector<BYTE>{12, 0, 0, 0}));
    // The records the engine refuses.
    const SHORT badScale[7] = {0, 1, 0, 1, 0, 0, 0};  // manual with no divisions
    // These calls come after the count was checked, so they cannot disturb the four records
    // expected above.
    EXPECT_EQ(SetGraphAttrSI(m_chart, 0, kYScale, badScale), kChartBadRecord);
    const SHORT width = 0;
    EXPECT_EQ(SetGraphAttrSI(m_chart, 0, kBarWidth, &width), kChartBadRecord);
    const WORD color[3] = {0, 0, 0};
    EXPECT_EQ(SetGraphAttr(m_chart, 1, kObjRiser, -3, -3, kColor, color), kChartBadRecord);  // no series or group
    EXPECT_EQ(SetGraphRowColData(m_chart, -1, 0, 1.0), kChartBadArgument);
    EXPECT_EQ(SetGraphSeriesLabel(m_chart, 0, nullptr), kChartBadArgument);
}

TEST_F(ChartEngine, DrawingNeedsARectangleAndItsPassesInOrder) {
    auto dc = CDC::CreateImage(100, 80);
    EXPECT_EQ(AllocDrawEnvPtr(nullptr, kPortDeviceContext), nullptr);
    // The device context is good here, so the refusal is due to the port kind alone.
    EXPECT_EQ(AllocDrawEnvPtr(dc.get(), 2), nullptr);
    DrawEnvPtr env = AllocDrawEnvPtr(dc.get(), kPortDeviceContext);
    ASSERT_NE(env, nullptr);
    // Without a rectangle there is no height to scale by, so the result is 0.
    EXPECT_EQ(dvScaleHeight(env, 50), 0);
    EXPECT_NE(DrawBegin(env), 0);  // no rectangle yet
    // Left equals right, so the rectangle has no width although it is 40 high.
    const RECT empty{10, 10, 10, 50};
    EXPECT_NE(DESetDestRect(env, &empty), 0);
    const RECT rect{0, 0, 100, 80};
    EXPECT_EQ(DESetDestRect(env, &rect), 0);
    // The rectangle's address serves merely as some non-null pointer.
    EXPECT_NE(DESetDrawProcs(env, &rect), 0);  // only the engine's own procedures
    EXPECT_EQ(DESetDrawProcs(env, nullptr), 0);
    // Heights are thousandths of the rectangle's height: 50 of 1000 over 80 pixels is 4.
    EXPECT_EQ(dvScaleHeight(env, 50), 4);
    // The exact result would be 0.08; a height above zero is held to at least one pixel.
    EXPECT_EQ(dvScaleHeight(env, 1), 1);
    // The rectangle is set by now, so it is the missing DrawBegin that makes this fail.
    EXPECT_NE(DrawTheGraph(env, m_chart, 1, 1, 1), 0);  // outside DrawBegin
    EXPECT_EQ(DrawBegin(env), 0);
    // A drawing does not nest: a second begin is refused while one is open, and so is a second end
    // once it is closed.
    EXPECT_NE(DrawBegin(env), 0);
    EXPECT_EQ(PlaceDefaultElements(env, m_chart, 53107, 0), 0);
    EXPECT_EQ(DrawEnd(env), 0);
    EXPECT_NE(DrawEnd(env), 0);
    // Freed while the device context it was made for still exists, since that goes at the end of
    // the scope.
    FreeDrawEnvPtr(env);
}
