// The list frame's sheet without windows: the group entries of a list
// grouped twice, the band outline's settings read from the frame and
// written back, and OK adding and removing bands with their break events
// and the update hint that follows.
#include "dialogs/format/model/ListSheetModel.h"

#include "AtPowerQuery.h"
#include "AtQCol.h"
#include "QueryServices.h"
#include "layout/model/AtBreakEvent.h"
#include "layout/model/AtFormFr.h"
#include "layout/model/AtListBreaks.h"
#include "layout/model/AtListFr.h"
#include "layout/model/AtTextFr.h"
#include "query/mediators/ReportQueryMediator.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>

using namespace fmtdlg;

namespace {

// A list frame over a list query of region, line and revenue, grouped by
// region and then by line.
class ListSheetModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        InstallQueryModelForms();
        m_pQuery = std::make_unique<AtPowerQuery>();
        // Two text columns and a number.
        for (const auto& [nType, lpszName] : {std::pair{3, "Region"}, std::pair{3, "Line"}, std::pair{2, "Revenue"}})
            m_pQuery->GetColumnList().AddTail(new AtQCol(nType, lpszName, lpszName));
        m_pList->GetOwnQueryMediator().SetQuery(m_pQuery.get());
        m_pQuery->GroupColumn(Column(0), 1, FALSE);
        m_pQuery->GroupColumn(Column(1), 2, FALSE);
    }
    void TearDown() override { m_pList->GetOwnQueryMediator().SetQuery(nullptr); }
    AtQCol* Column(int n) {
        POSITION pos = m_pQuery->GetColumnList().FindIndex(n);
        return static_cast<AtQCol*>(m_pQuery->GetColumnList().GetAt(pos));
    }
    ListSheetFields Gathered() {
        ListSheetFields fields;
        fields.Gather(*m_pList);
        return fields;
    }

    std::unique_ptr<AtPowerQuery> m_pQuery;
    std::unique_ptr<AtListFr> m_pList = std::make_unique<AtListFr>(SIZE{1000, 400});
};

TEST_F(ListSheetModelTest, HeadersFollowTheGroupingAndFootersComeDeepestFirst) {
    m_pList->AddGroupFrame(ReportQColMediator(Column(1)), TRUE);
    m_pList->FindGroupFrameFor(ReportQColMediator(Column(1)), TRUE)->SetRepeatOnNewPage(TRUE);
    m_pList->AddBreakEvent(new AtBreakEvent(ReportQColMediator(Column(0)), 1, 0));
    const ListSheetFields fields = Gathered();
    ASSERT_EQ(fields.headers.size(), 2u);
    ASSERT_EQ(fields.footers.size(), 2u);
    EXPECT_EQ(fields.headers[0].name, "Region");
    EXPECT_EQ(fields.headers[1].name, "Line");
    EXPECT_EQ(fields.footers[0].name, "Line");
    EXPECT_EQ(fields.footers[1].name, "Region");
    EXPECT_FALSE(fields.headers[0].bBand);
    EXPECT_EQ(fields.headers[0].dwBreak, 1u);
    EXPECT_TRUE(fields.headers[1].bBand);
    EXPECT_TRUE(fields.headers[1].bRepeat);
    // A new list has its column titles, no header or footer object, both
    // scroll bars and its rows shown.
    EXPECT_TRUE(fields.bTitleBand);
    EXPECT_FALSE(fields.bHeaderBand);
    EXPECT_FALSE(fields.bFooterBand);
    EXPECT_TRUE(fields.bDetailRows);
    EXPECT_EQ(LayoutEntryOf(fields.nFirstLayoutWord, fields.nSecondLayoutWord), 3);
}

TEST_F(ListSheetModelTest, TheOutlinesRowsStandForTheBandsAndTheirBreaks) {
    ListSheetFields fields = Gathered();
    ListLayoutSettings settings = fields.ToLayout();
    settings.bFirstShown = true;
    settings.bFirstButton2 = true;            // the header on every page
    settings.headers[0].bShown = true;        // a region header ...
    settings.headers[0].bButton0 = true;      // ... starting a new page
    settings.footers[0].bShown = true;        // a line footer ...
    settings.footers[0].bButton0 = true;      // ... ending its page
    settings.bDetailButton4 = true;           // footers keep rows with them
    settings.bLastShown = true;
    settings.bLastButton0 = true;             // the footer object on a new page
    fields.FromLayout(settings);
    EXPECT_EQ(fields.Apply(*m_pList), 4);

    const ReportQColMediator region(Column(0)), line(Column(1));
    ASSERT_NE(m_pList->GetHeaderObject(), nullptr);
    EXPECT_EQ(m_pList->GetHeaderObject()->GetDownSuppression(), 0);
    EXPECT_NE(m_pList->GetFooterObject(), nullptr);
    EXPECT_TRUE(m_pList->PageBeforeFooter());
    EXPECT_TRUE(m_pList->KeepsTogether());
    EXPECT_FALSE(m_pList->KeepsWithNext());
    // Each new band holds a text frame bound to its column.
    AtFormFr* pHeader = m_pList->FindGroupFrameFor(region, TRUE);
    ASSERT_NE(pHeader, nullptr);
    CObList children;
    pHeader->GetChildren(children);
    ASSERT_EQ(children.GetCount(), 1);
    auto* pText = dynamic_cast<AtTextFr*>(children.GetHead());
    ASSERT_NE(pText, nullptr);
    EXPECT_EQ(pText->GetHorizontalMode(), SIZE_MODE_GROW);
    EXPECT_EQ(pText->GetVerticalMode(), SIZE_MODE_GROW);
    EXPECT_NE(m_pList->FindGroupFrameFor(line, FALSE), nullptr);
    EXPECT_EQ(m_pList->FindGroupFrameFor(line, TRUE), nullptr);

    DWORD dwFirst = 0, dwSecond = 0;
    ASSERT_TRUE(FindListBreakEvent(*m_pList, region, dwFirst, dwSecond));
    EXPECT_EQ(dwFirst, 1u);
    EXPECT_EQ(dwSecond, 0u);
    ASSERT_TRUE(FindListBreakEvent(*m_pList, line, dwFirst, dwSecond));
    EXPECT_EQ(dwFirst, 0u);
    EXPECT_EQ(dwSecond, 1u);

    // Read back, the frame gives the same outline; nothing changed is no
    // structural change.
    ListSheetFields again = Gathered();
    const ListLayoutSettings reread = again.ToLayout();
    EXPECT_TRUE(reread.bFirstShown && reread.bFirstButton2 && reread.bLastButton0 && reread.bDetailButton4);
    EXPECT_TRUE(reread.headers[0].bShown && reread.headers[0].bButton0);
    EXPECT_TRUE(reread.footers[0].bShown && reread.footers[0].bButton0);
    EXPECT_EQ(again.Apply(*m_pList), 2);
    EXPECT_EQ(m_pList->GetBreakEvents().GetCount(), 3);

    // Switching the region header off removes its band.
    again.headers[0].bBand = false;
    EXPECT_EQ(again.Apply(*m_pList), 4);
    EXPECT_EQ(m_pList->FindGroupFrameFor(region, TRUE), nullptr);
}

TEST_F(ListSheetModelTest, TheHeaderOnTheFirstPageOnlyAndTheScrollBarChoice) {
    ListSheetFields fields = Gathered();
    fields.bHeaderBand = true;
    fields.bHeaderEveryPage = false;
    LayoutWordsOf(2, fields.nFirstLayoutWord, fields.nSecondLayoutWord);  // down only
    fields.restartColumn = ReportQColMediator(Column(0));
    fields.Apply(*m_pList);
    ASSERT_NE(m_pList->GetHeaderObject(), nullptr);
    EXPECT_EQ(m_pList->GetHeaderObject()->GetDownSuppression(), SUPPRESS_MIDDLE | SUPPRESS_LAST);
    EXPECT_TRUE(m_pList->HasVerticalScrollBar());
    EXPECT_FALSE(m_pList->HasHorizontalScrollBar());
    EXPECT_TRUE(m_pList->GetPageRestartColumn().Equals(ReportQColMediator(Column(0))));
    EXPECT_FALSE(Gathered().bHeaderEveryPage);
}

}  // namespace
