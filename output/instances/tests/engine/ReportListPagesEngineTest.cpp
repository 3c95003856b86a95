// A list frame in the body of a report, over a grouped query of the sample
// catalog on SQLite and PostgreSQL, paged the way the publishers page a
// report (PageIterMech): each page goes on where the page before ended, so
// the pages end, and together they hold every row of the plain SQL once,
// in order.
#include "EngineQueryFixture.h"

#include "output/instances/InListFr.h"
#include "output/instances/InRepFr.h"
#include "output/instances/InstanceServices.h"
#include "output/instances/PageIterMech.h"
#include "output/instances/tests/InTextFrTestSupport.h"

#include "layout/model/AtFormFr.h"
#include "layout/model/AtListFr.h"
#include "layout/model/AtRepFr.h"
#include "layout/model/AtTextFr.h"
#include "layout/model/ReportInstanceFactory.h"
#include "layout/model/tests/LayoutModelTestSupport.h"
#include "query/mediators/ReportQueryMediator.h"

#include <memory>
#include <vector>

using namespace sqlq;

namespace {

class ReportListPages : public EngineQueryTest {
protected:
    void SetUp() override {
        EngineQueryTest::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        m_pPrevious = SetTextInstanceFactory(nullptr);
        InstallInstanceServices();
        m_pQuery = new AtPowerQuery;  // the list's mediator owns it
        m_pQuery->SetOptionB(1);
        AtQCol* pRegion = AddColumn(*m_pQuery, "Regions", "Region Name");
        AtQCol* pLine = AddColumn(*m_pQuery, "Product Lines", "Line Name");
        Group(*m_pQuery, pRegion);
        m_pList = new AtListFr(SIZE{1600, 2000});
        m_report.GetBodyFrame()->AddChild(m_pList, SIZE{0, 0});
        m_pList->BindQuery(m_pQuery);
        CObList columns;
        for (AtQCol* p : {pRegion, pLine}) {
            // Tall rows: a few to a page.
            auto* pText = new AtTextFr(SIZE{600, 300}, ReportQColMediator(p), FALSE);
            pText->SetFont(m_text.font);
            columns.AddTail(pText);
        }
        m_pList->InsertObjects(columns, TRUE);
    }
    void TearDown() override {
        if (m_pList != nullptr) m_pList->GetQueryMediator()->DeleteQuery();
        SetTextInstanceFactory(m_pPrevious);
        EngineQueryTest::TearDown();
    }

    laytest::FakeServices m_services;
    insttest::DrawingTextServices m_text;
    AtRepFr m_report{AtRepFr::NewReport{}};
    AtListFr* m_pList = nullptr;  // the report's
    AtPowerQuery* m_pQuery = nullptr;

private:
    TextInstanceFactory* m_pPrevious = nullptr;
};

TEST_P(ReportListPages, EachPageGoesOnWhereThePageBeforeEnded) {
    const EngineRows rows = m_oracle.Rows(
        "SELECT r.region_name FROM regions r JOIN customers c ON c.region_code = r.region_code "
        "JOIN orders o ON o.customer_id = c.customer_id JOIN order_lines l ON l.order_id = o.order_id "
        "JOIN products p ON p.product_id = l.product_id JOIN product_lines pl ON pl.line_id = p.line_id");
    ASSERT_GT(rows.size(), 20u);
    std::unique_ptr<CDC> pDC = CDC::CreateImage(800, 800);
    std::vector<DWORD> keys;
    int nPages = 0;
    PageIterMech pages(m_report, pDC.get(), 1000, 0);
    for (pages.First(); !pages.IsDone() && nPages <= static_cast<int>(rows.size()); pages.Next()) {
        ++nPages;
        std::vector<InRepObj*> inside;
        pages.Current()->CollectInstances(inside);
        for (InRepObj* p : inside) {
            auto* pList = dynamic_cast<InListFr*>(p);
            if (pList == nullptr) continue;
            for (size_t n = 0; n < pList->GetBandCount(); ++n)
                if (auto* pRow = dynamic_cast<RowInst*>(pList->GetBand(n))) keys.push_back(pRow->GetKey());
        }
    }
    EXPECT_TRUE(pages.IsDone()) << "the pages do not end";
    EXPECT_GT(nPages, 1);
    ASSERT_EQ(keys.size(), rows.size());
    for (size_t r = 0; r < keys.size(); ++r) ASSERT_EQ(keys[r], r) << "page rows out of order";
}

INSTANTIATE_TEST_SUITE_P(Engines, ReportListPages, ::testing::Values("SQLite", "PostgreSQL"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
