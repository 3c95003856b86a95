// Text instances over a real query on SQLite and PostgreSQL: a frame with
// a query of its own runs it and shows its first row, a frame whose width
// follows its content measures the names of its rows, and credit limits too
// wide for their cell are drawn as fill characters (empty ones never).
#include "EngineQueryFixture.h"

#include "output/instances/InTextFr.h"
#include "output/instances/InstanceServices.h"
#include "output/instances/tests/InTextFrTestSupport.h"

#include "layout/model/AtTextFr.h"
#include "layout/model/ReportInstanceFactory.h"
#include "query/mediators/ReportQueryMediator.h"

#include "GdiObjects.h"

#include <algorithm>
#include <memory>

using namespace sqlq;

namespace {

class TextInstanceValues : public EngineQueryTest {
protected:
    void SetUp() override {
        EngineQueryTest::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        m_pPrevious = SetTextInstanceFactory(nullptr);
        InstallInstanceServices();
        m_pQuery = new AtPowerQuery;  // the frame's mediator owns it
        m_pQuery->SetOptionB(1);
        m_pName = AddColumn(*m_pQuery, "Customers", "Company Name");
        m_pLimit = AddColumn(*m_pQuery, "Customers", "Credit Limit");
        m_pQuery->SetColumnSort(m_pName, 1, 1);
    }
    // The query goes while its statement's environment is still there.
    void TearDown() override {
        if (m_pFrame != nullptr) m_pFrame->GetQueryMediator()->DeleteQuery();
        m_pFrame.reset();
        SetTextInstanceFactory(m_pPrevious);
        EngineQueryTest::TearDown();
    }
    // A single-line frame of the column, bound to the query.
    AtTextFr& Frame(AtQCol* pColumn, int nWidth) {
        m_pFrame = std::make_unique<AtTextFr>(SIZE{nWidth, 40}, ReportQColMediator(pColumn), FALSE);
        m_pFrame->SetFont(m_services.font);
        m_pFrame->BindQuery(m_pQuery);
        return *m_pFrame;
    }
    std::unique_ptr<InTextFr> Make(DWORD dwRow) {
        return std::unique_ptr<InTextFr>(
            static_cast<InTextFr*>(m_pFrame->CreateInstance(m_dc.get(), SIZE{0, 0}, &dwRow, nullptr, 0, 0)));
    }
    int Width(const std::string& text) {
        const CFont* pOld = m_dc->SelectObject(static_cast<const CFont*>(m_pFrame->GetGdiFont(m_dc.get())));
        const int n = m_dc->GetTextExtent(text).cx;
        m_dc->SelectObject(pOld);
        return n;
    }

    insttest::DrawingTextServices m_services;
    std::unique_ptr<CDC> m_dc = CDC::CreateImage(600, 100);
    AtPowerQuery* m_pQuery = nullptr;
    AtQCol* m_pName = nullptr;
    AtQCol* m_pLimit = nullptr;
    std::unique_ptr<AtTextFr> m_pFrame;

private:
    TextInstanceFactory* m_pPrevious = nullptr;
};

TEST_P(TextInstanceValues, AFrameWithItsOwnQueryRunsItAndShowsItsFirstRow) {
    const EngineRows want = m_oracle.Rows("SELECT company_name FROM customers ORDER BY company_name");
    ASSERT_GT(want.size(), 3u);
    Frame(m_pName, 300);
    EXPECT_EQ(m_pQuery->GetFetchedRowCount(), 0u);
    auto pInstance = Make(3);
    EXPECT_GT(m_pQuery->GetFetchedRowCount(), 0u);
    EXPECT_EQ(pInstance->GetKey(), 0u);
    EXPECT_EQ(std::string(pInstance->GetText().GetString()), want[0][0]);
}

TEST_P(TextInstanceValues, AContentWidthIsTheWidestOfTheSampleRows) {
    ASSERT_TRUE(m_pQuery->Execute(FALSE, TRUE));
    const EngineRows want = m_oracle.Rows("SELECT company_name FROM customers ORDER BY company_name");
    AtTextFr& frame = Frame(m_pName, 0);
    frame.SetHorizontalMode(SIZE_MODE_CONTENT);
    frame.SetSampleRows(5);
    ASSERT_TRUE(frame.NeedsAutoSize());
    frame.ComputeAutoSize(m_dc.get(), nullptr);
    int widest = 0;
    for (size_t r = 0; r < std::min<size_t>(5, want.size()); ++r) widest = std::max(widest, Width(want[r][0]));
    EXPECT_EQ(frame.GetWidth(), widest + widest / 30 + 2 + 6);
}

TEST_P(TextInstanceValues, CreditLimitsTooWideForTheirCellAreFilled) {
    ASSERT_TRUE(m_pQuery->Execute(FALSE, TRUE));
    const EngineRows want = m_oracle.Rows(
        "SELECT credit_limit FROM customers WHERE credit_limit IS NOT NULL ORDER BY company_name");
    ASSERT_FALSE(want.empty());
    EXPECT_EQ(ReportQColMediator(m_pLimit).GetDataType(), 2);
    AtTextFr& frame = Frame(m_pLimit, 0);
    frame.SetText("#,##0.00");
    DWORD dwLast = 0;
    m_pQuery->FetchAllRows(dwLast);
    // A text rectangle 6 units narrower than the widest value: that value
    // is wider than the rectangle with its allowance (a thirtieth and 2).
    int widest = 0;
    for (DWORD r = 0; r < m_pQuery->GetFetchedRowCount(); ++r)
        widest = std::max(widest, Width(Make(r)->GetText().Str()));
    const int cell = widest - 6;
    ASSERT_LT(cell + cell / 30 + 2, widest);
    frame.SetWidthOnly(cell + 6);
    int nOverflowing = 0;
    for (DWORD r = 0; r < m_pQuery->GetFetchedRowCount(); ++r) {
        SCOPED_TRACE(r);
        auto pInstance = Make(r);
        auto image = CDC::CreateImage(600, 100);
        pInstance->Draw(image.get());
        const int n = Width(pInstance->GetText().Str());
        EXPECT_EQ(pInstance->IsOverflowing() != FALSE, cell + cell / 30 + 2 < n);
        if (pInstance->IsOverflowing()) ++nOverflowing;
    }
    EXPECT_GT(nOverflowing, 0);
    // A cell wide enough for every value fills none.
    frame.SetWidthOnly(widest + 6);
    for (DWORD r = 0; r < m_pQuery->GetFetchedRowCount(); ++r) {
        auto pInstance = Make(r);
        auto image = CDC::CreateImage(600, 100);
        pInstance->Draw(image.get());
        EXPECT_FALSE(pInstance->IsOverflowing()) << r;
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, TextInstanceValues, ::testing::Values("SQLite", "PostgreSQL"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
