// A list instance as a drop target without a view: moving columns (a
// block dropped right after itself, onto itself or a last block at the end
// changes nothing; a move takes the column-title band's titles along) and
// the zones of a point.
#include "output/instances/InListFr.h"
#include "output/instances/InstanceServices.h"
#include "output/instances/tests/InTextFrTestSupport.h"
#include "output/instances/tests/RowsQueryFake.h"

#include "layout/model/AtColTitles.h"
#include "layout/model/AtDetail.h"
#include "layout/model/AtListFr.h"
#include "layout/model/AtTextFr.h"
#include "layout/model/tests/LayoutModelTestSupport.h"
#include "query/mediators/ReportQColMediator.h"
#include "query/mediators/ReportQueryMediator.h"

#include "GdiDC.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

class ListInstanceEditing : public ::testing::Test {
protected:
    void SetUp() override {
        InstallInstanceServices();
        m_pList = m_root.Add(new AtListFr(SIZE{1000, 600}));
        for (const char* lpszName : {"A", "B", "C", "D"}) {
            auto* pText = new AtTextFr(SIZE{200, 40}, CString(lpszName));
            pText->SetFont(m_text.font);
            m_columns.push_back(m_pList->AddColumn(pText, nullptr));
            m_columns.back()->SetNameAndFixed(lpszName, TRUE);
        }
        m_pList->CreateTitleBand();
        m_pList->GetTitleBand()->SyncWithColumns(*m_pList, 0, 0);
    }
    std::string Order() const {
        std::string out;
        const CObList& columns = m_pList->GetColumns();
        for (POSITION pos = columns.GetHeadPosition(); pos != nullptr;)
            out += static_cast<AtDetail*>(columns.GetNext(pos))->GetName().GetString();
        return out;
    }
    // The columns the titles stand for, in the band's order.
    std::string TitleOrder() const {
        std::string out;
        const CObList& titles = m_pList->GetTitleBand()->GetTitles();
        for (POSITION pos = titles.GetHeadPosition(); pos != nullptr;) {
            CObject* pTitle = titles.GetNext(pos);
            for (AtDetail* pColumn : m_columns)
                if (m_pList->GetTitleBand()->FindTitleEntry(pColumn) == pTitle) out += pColumn->GetName().GetString();
        }
        return out;
    }

    laytest::FakeServices m_services;
    insttest::DrawingTextServices m_text;
    laytest::FakeReportFrame m_root;
    std::unique_ptr<CDC> m_dc = CDC::CreateImage(400, 400);
    AtListFr* m_pList = nullptr;
    std::vector<AtDetail*> m_columns;
};

TEST_F(ListInstanceEditing, AMoveTakesTheTitlesAlongAndABlockRightAfterItselfStays) {
    InListFr list(m_dc.get(), m_pList, POINT{0, 0}, 0, nullptr);
    ASSERT_EQ(Order(), "ABCD");
    ASSERT_EQ(TitleOrder(), "ABCD");
    AtDetail* a = m_columns[0];
    AtDetail* b = m_columns[1];
    AtDetail* c = m_columns[2];
    AtDetail* d = m_columns[3];
    struct NoMove {
        std::vector<AtDetail*> moved;
        AtDetail* pTarget;
    };
    const NoMove noMoves[] = {
        {{a, b}, c},        // right after itself
        {{a, b}, b},        // onto one of its own columns
        {{c, d}, nullptr},  // the last block to the end
    };
    for (const NoMove& c0 : noMoves) {
        EXPECT_FALSE(list.MoveColumns(c0.moved, c0.pTarget));
        EXPECT_EQ(Order(), "ABCD");
    }
    EXPECT_TRUE(list.MoveColumns({a, b}, d));
    EXPECT_EQ(Order(), "CABD");
    EXPECT_EQ(TitleOrder(), "CABD");
    EXPECT_TRUE(list.MoveColumns({b}, nullptr));
    EXPECT_EQ(Order(), "CADB");
    EXPECT_EQ(TitleOrder(), "CADB");
}

// The strip takes the list's own query columns from text frames of no
// role: not a cell of a role, a literal text or a column of another query.
TEST_F(ListInstanceEditing, TheTopStripTakesQueryColumnsOnlyFromTextFramesOfNoRole) {
    AtPowerQuery* pQuery = insttest::QueryWithValues({1, 2});
    m_pList->BindQuery(pQuery);
    AtQCol* pOwn = insttest::AddGroupedColumn(*pQuery);
    AtPowerQuery other;
    AtQCol* pStranger = insttest::AddGroupedColumn(other);
    InListFr list(m_dc.get(), m_pList, POINT{0, 0}, 0, nullptr);
    AtDetail* pColumn = nullptr;
    EXPECT_EQ(list.ColumnAt(POINT{50, 10}, pColumn, TRUE, TRUE, nullptr, FALSE, FALSE), InListFr::DROP_QUERY_COLUMNS);
    AtTextFr plain(SIZE{100, 40}, ReportQColMediator(pOwn), FALSE);
    AtTextFr cell(SIZE{100, 40}, ReportQColMediator(pOwn), FALSE);
    cell.SetFormatRole(3);
    AtTextFr literal(SIZE{100, 40}, CString("x"));
    AtTextFr elsewhere(SIZE{100, 40}, ReportQColMediator(pStranger), FALSE);
    EXPECT_TRUE(list.CanDropObjectsIn(InListFr::DROP_QUERY_COLUMNS, {&plain}));
    EXPECT_FALSE(list.CanDropObjectsIn(InListFr::DROP_QUERY_COLUMNS, {&plain, &cell}));
    EXPECT_FALSE(list.CanDropObjectsIn(InListFr::DROP_QUERY_COLUMNS, {&literal}));
    EXPECT_FALSE(list.CanDropObjectsIn(InListFr::DROP_QUERY_COLUMNS, {&plain, &elsewhere}));
    EXPECT_TRUE(list.CanDropObjectsIn(InListFr::DROP_AMONG_COLUMNS, {&cell}));
    RECT marker{};
    EXPECT_EQ(list.GetDropMarker(POINT{50, 10}, 2, {&plain}, marker), 21u);
    EXPECT_EQ(marker.bottom - marker.top, 20);
    EXPECT_EQ(list.GetDropMarker(POINT{50, 10}, 2, {&cell}, marker), 0u);
    m_pList->GetQueryMediator()->DeleteQuery();
}

}  // namespace
