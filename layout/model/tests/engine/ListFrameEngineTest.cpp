// A list frame over a grouped query of the sample catalog, run on SQLite
// and PostgreSQL: inserted columns take the query's order, group bands
// bind to the query's grouping columns and survive the purge before a page,
// and the group breaks the frame reads through its mediator fall where the
// plain SQL's groups change.
#include "EngineQueryFixture.h"

#include "layout/model/AtColTitles.h"
#include "layout/model/AtFormFr.h"
#include "layout/model/AtListFr.h"
#include "layout/model/AtTextFr.h"
#include "layout/model/tests/LayoutModelTestSupport.h"
#include "layout/model/tests/TextFrameTestSupport.h"
#include "query/mediators/QMedList.h"
#include "query/mediators/ReportQColMediator.h"
#include "query/mediators/ReportQueryMediator.h"

#include <vector>

using namespace sqlq;

namespace {

class ListFrameOnEngine : public EngineQueryTest {
protected:
    void SetUp() override {
        EngineQueryTest::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        m_pQuery = new AtPowerQuery;
        m_pQuery->SetOptionB(1);
        m_pRegion = AddColumn(*m_pQuery, "Regions", "Region Name");
        m_pLine = AddColumn(*m_pQuery, "Product Lines", "Line Name");
        Group(*m_pQuery, m_pRegion);
        m_list.BindQuery(m_pQuery);
    }
    void TearDown() override {
        if (m_pQuery != nullptr) m_list.GetQueryMediator()->DeleteQuery();
        EngineQueryTest::TearDown();
    }
    AtTextFr* TextFor(AtQCol* pColumn) { return new AtTextFr(SIZE{400, 40}, ReportQColMediator(pColumn), FALSE); }

    laytest::FakeServices m_services;
    laytest::FakeTextServices m_text;
    AtListFr m_list{SIZE{2000, 300}};
    AtPowerQuery* m_pQuery = nullptr;
    AtQCol* m_pRegion = nullptr;
    AtQCol* m_pLine = nullptr;
};

TEST_P(ListFrameOnEngine, ColumnsTakeQueryOrderAndGroupBreaksFollowTheRows) {
    // Dropped in the wrong order, the columns go into the query's order.
    CObList objects;
    objects.AddTail(TextFor(m_pLine));
    objects.AddTail(TextFor(m_pRegion));
    ASSERT_TRUE(m_list.InsertObjects(objects, TRUE));
    ASSERT_EQ(m_list.GetColumnCount(), 2);
    EXPECT_EQ(m_list.GetColumnAt(0)->GetName(), "Region Name");
    EXPECT_EQ(m_list.GetColumnAt(1)->GetName(), "Line Name");

    // Group bands of the grouping column survive the purge; one of a column
    // that does not group goes.
    ASSERT_TRUE(m_list.AddGroupFrame(ReportQColMediator(m_pRegion), TRUE));
    ASSERT_TRUE(m_list.AddGroupFrame(ReportQColMediator(m_pRegion), FALSE));
    ASSERT_TRUE(m_list.AddGroupFrame(ReportQColMediator(m_pLine), FALSE));
    AtListFr::PurgeGroupFrames(const_cast<CObList&>(m_list.GetGroupHeaders()));
    AtListFr::PurgeGroupFrames(const_cast<CObList&>(m_list.GetGroupFooters()));
    EXPECT_EQ(m_list.GetGroupHeaders().GetCount(), 1);
    ASSERT_EQ(m_list.GetGroupFooters().GetCount(), 1);
    const int nLevel = m_pRegion->GetLevel();
    EXPECT_EQ(m_list.FindGroupFrameAt(nLevel, FALSE)->GetOwnGroupMediator().GetName(), "Region Name");

    // The titles follow the columns.
    m_list.GetTitleBand()->SyncWithColumns(m_list, 0, 0);
    EXPECT_EQ(m_list.GetTitleBand()->GetTitles().GetCount(), 2);

    // The rows: a group starts wherever the region changes in plain SQL.
    ReportQueryMediator& mediator = *m_list.GetQueryMediator();
    ASSERT_EQ(mediator.EnsureQueryData(), 1);
    DWORD dwLast = 0;
    ASSERT_TRUE(mediator.FetchAllRows(dwLast));
    const EngineRows regions = m_oracle.Rows(
        "SELECT r.region_name FROM regions r JOIN customers c ON c.region_code = r.region_code "
        "JOIN orders o ON o.customer_id = c.customer_id JOIN order_lines l ON l.order_id = o.order_id "
        "JOIN products p ON p.product_id = l.product_id JOIN product_lines pl ON pl.line_id = p.line_id "
        "ORDER BY r.region_name");
    ASSERT_EQ(mediator.GetFetchedRowCount(), regions.size()) << Sql(*m_pQuery);
    const ReportQColMediator region(m_pRegion);
    for (DWORD r = 0; r < regions.size(); ++r) {
        const bool bStarts = r == 0 || regions[r][0] != regions[r - 1][0];
        EXPECT_EQ(mediator.IsGroupBreakFor(region, r) != FALSE, bStarts) << "row " << r;
        // The region's value shows where its group starts and is suppressed
        // in the group's other rows; the line's shows in every row.
        const int nBreak = mediator.GetGroupBreakLevel(r);
        AtRepObj& regionBody = *m_list.GetColumnAt(0)->GetBody();
        AtRepObj& lineBody = *m_list.GetColumnAt(1)->GetBody();
        EXPECT_EQ(m_list.RepeatsGroupValue(mediator, regionBody, regionBody.GetGroupLevel(), r, nBreak) != FALSE,
                  !bStarts)
            << "row " << r;
        EXPECT_FALSE(m_list.RepeatsGroupValue(mediator, lineBody, lineBody.GetGroupLevel(), r, nBreak));
        EXPECT_EQ(m_list.IsBreakRow(mediator, r) != FALSE, bStarts) << "row " << r;
        EXPECT_TRUE(m_list.RowHasContent(r));
        // A row follows a group band where its region starts (the header).
        EXPECT_EQ(m_list.FollowsGroupBand(r) != FALSE, bStarts) << "row " << r;
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, ListFrameOnEngine, ::testing::Values("SQLite", "PostgreSQL"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
