// An object whose size follows its content measures itself over the first
// rows of its query, up to its sample-rows count, on SQLite and PostgreSQL.
#include "EngineQueryFixture.h"

#include "layout/model/AtRect.h"
#include "query/mediators/ReportQueryMediator.h"

#include <vector>

using namespace sqlq;

namespace {

// A kind that allows a content-sized height (as text frames do) and
// measures to a size per row: row r is 10 + r high, and row 1 is the widest.
class MeasuredObject : public AtRect {
public:
    BOOL IsVerticalModeAllowed(int) override { return TRUE; }
    BOOL IsHorizontalModeAllowed(int) override { return TRUE; }
    void GetExtent(CDC* pDC, DWORD dwRow, BOOL bWidth, BOOL bHeight, SIZE& rSize) override {
        calls.push_back({pDC, dwRow, bWidth, bHeight});
        rSize.cx = dwRow == 1 ? 300 : 100;
        rSize.cy = 10 + static_cast<LONG>(dwRow);
        if (pPrinter != nullptr && pDC == pPrinter) rSize = SIZE{rSize.cx + 5, rSize.cy + 5};
    }
    struct Call {
        CDC* pDC;
        DWORD row;
        BOOL width, height;
    };
    std::vector<Call> calls;
    CDC* pPrinter = nullptr;
};

class MeasureRows : public EngineQueryTest {
protected:
    void SetUp() override {
        EngineQueryTest::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        m_pQuery = new AtPowerQuery;
        m_pQuery->SetOptionB(1);
        AddColumn(*m_pQuery, "Regions", "Region Name");  // four regions
        m_object.BindQuery(m_pQuery);
    }
    // The query goes while its statement's environment is still there.
    void TearDown() override {
        m_object.GetQueryMediator()->DeleteQuery();
        EngineQueryTest::TearDown();
    }
    std::vector<DWORD> MeasuredRows(CDC* pDC) const {
        std::vector<DWORD> rows;
        for (const auto& call : m_object.calls)
            if (call.pDC == pDC) rows.push_back(call.row);
        return rows;
    }

    MeasuredObject m_object;
    AtPowerQuery* m_pQuery = nullptr;
};

TEST_P(MeasureRows, UpToTheSampleRowsOrTheEndOfTheData) {
    ASSERT_EQ(m_object.GetQueryMediator()->EnsureQueryData(), 1);
    struct Case {
        int sampleRows;
        std::vector<DWORD> rows;
        LONG height;
    };
    const Case cases[] = {{20, {0, 1, 2, 3}, 13}, {2, {0, 1}, 11}, {1, {0}, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sampleRows);
        m_object.calls.clear();
        m_object.SetSize(SIZE{50, 0});
        m_object.SetVerticalMode(3);
        m_object.SetSampleRows(c.sampleRows);
        ASSERT_TRUE(m_object.NeedsAutoSize());
        m_object.ComputeAutoSize(nullptr, nullptr);
        EXPECT_EQ(MeasuredRows(nullptr), c.rows);
        EXPECT_EQ(m_object.GetHeight(), c.height);
        EXPECT_EQ(m_object.GetWidth(), 50);  // not measured
    }
}

// With the printer's context the widest row is measured again for its
// width and the tallest for its height; the larger values win.
TEST_P(MeasureRows, ThePrinterContextMeasuresTheWidestAndTallestRowsAgain) {
    ASSERT_EQ(m_object.GetQueryMediator()->EnsureQueryData(), 1);
    int printer = 0;
    m_object.pPrinter = reinterpret_cast<CDC*>(&printer);
    m_object.SetHorizontalMode(3);
    m_object.SetVerticalMode(3);
    m_object.ComputeAutoSize(nullptr, m_object.pPrinter);
    EXPECT_EQ(MeasuredRows(m_object.pPrinter), (std::vector<DWORD>{1, 3}));
    EXPECT_EQ(m_object.GetWidth(), 305);
    EXPECT_EQ(m_object.GetHeight(), 18);
}

INSTANTIATE_TEST_SUITE_P(Engines, MeasureRows, ::testing::Values("SQLite", "PostgreSQL"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
