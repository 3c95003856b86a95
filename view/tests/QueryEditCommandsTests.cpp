// The view's query editing commands over a report with a list query and a
// subreport with a query of its own: which query the selection means, the
// Queries menu, the pages the page commands open, the query menu items
// found again by name, the subreport's query and the enabling rules.
#include "view/commands/QueryEditCommands.h"

#include "ViewQueryCommandsFixture.h"

#include "ZelStrings.h"
#include "ZelTextIds.h"

#include <string>
#include <vector>

namespace vqtest {
namespace {

using namespace viewcmd;

std::vector<std::string> Texts(const std::vector<QueryMenuItem>& items) {
    std::vector<std::string> texts;
    for (const QueryMenuItem& item : items) texts.emplace_back(item.text.GetString());
    return texts;
}

const std::string kReport = ZelGetString(IDS_REPORT_FRAME_QUERY_NAME);

TEST_F(QueryCommandsTest, TheSelectionMeansItsNearestQueryAndItsChainStartsAtTheReport) {
    AtTextFr* pInner = nullptr;
    AtFormFr* pSub = AddSubreport("Orders", &pInner);
    const CString subName = pSub->GetName();
    // Nothing selected: the report's query.
    QueryNameList chain;
    EXPECT_EQ(GetSelectedQueries(Target(), chain), m_pReport->GetQueryMediator());
    ASSERT_EQ(chain.size(), 1u);
    EXPECT_EQ(chain[0].first.GetString(), kReport);
    // A text inside the subreport: the subreport's query, the report's first.
    Select({pInner});
    EXPECT_EQ(GetSelectedQueryFrame(Target()), pSub->GetQueryMediator());
    GetSelectedQueries(Target(), chain);
    ASSERT_EQ(chain.size(), 2u);
    EXPECT_EQ(chain[0].first.GetString(), kReport);
    EXPECT_EQ(chain[1].first, subName);
    // The menu lists the object's own query first, the report's last.
    EXPECT_EQ(Texts(BuildQueryMenu(Target())), (std::vector<std::string>{"&1 " + std::string(subName.GetString()),
                                                                         "&2 " + kReport}));
    // With nothing selected: the report first, then the others.
    m_selection.Clear();
    EXPECT_EQ(Texts(BuildQueryMenu(Target())),
              (std::vector<std::string>{"&1 " + kReport, "&2 " + std::string(subName.GetString())}));
    EXPECT_TRUE(HasQueriesMenu(Target()));
}

TEST_F(QueryCommandsTest, TheQueriesMenuHoldsTenItemsTheTenthWithItsAcceleratorOnTheZero) {
    EXPECT_FALSE(HasQueriesMenu(Target()));
    for (int i = 0; i < 10; ++i) AddSubreport(("Sub " + std::to_string(i)).c_str());
    const std::vector<QueryMenuItem> items = BuildQueryMenu(Target());
    ASSERT_EQ(items.size(), 10u);
    EXPECT_EQ(items.front().nCommand, kQueryMenuFirst);
    EXPECT_EQ(items.back().nCommand, kQueryMenuLast);
    EXPECT_EQ(std::string(items[8].text.GetString()).substr(0, 3), "&9 ");
    EXPECT_EQ(std::string(items[9].text.GetString()).substr(0, 4), "1&0 ");
}

TEST_F(QueryCommandsTest, AMenuItemFindsItsQueryByTheNameAfterTheFirstBlank) {
    AtFormFr* pSub = AddSubreport("Order Lines By Region");
    const std::string subName = pSub->GetName().GetString();
    ASSERT_NE(subName.find(' '), std::string::npos);
    RunQueryEditCommand(kQueryMenuFirst + 1, Target(), host, ("&2 " + subName).c_str());
    RunQueryEditCommand(kQueryMenuFirst, Target(), host, ("&1 " + kReport).c_str());
    // An item whose object is gone does nothing.
    RunQueryEditCommand(kQueryMenuFirst + 2, Target(), host, "&3 Nowhere");
    ASSERT_EQ(host.edits.size(), 2u);
    EXPECT_EQ(host.edits[0].chain, (std::vector<std::string>{kReport, subName}));
    EXPECT_EQ(host.edits[0].nPage, 0);
    EXPECT_EQ(host.edits[1].chain, (std::vector<std::string>{kReport}));
    EXPECT_EQ(host.features, (std::vector<std::string>{"+24", "-24", "+24", "-24", "+24", "-24"}));
}

TEST_F(QueryCommandsTest, ThePageCommandsOpenTheirPagesAndTheProfilePageLeavesALockedReportUnchanged) {
    const std::vector<std::pair<UINT, int>> pages = {
        {kQueryEdit, kQueryPageLast}, {kQueryEditItem, kQueryPageLast}, {kQueryDataPage, 0}, {kQuerySortPage, 1},
        {kQueryFilterPage, 3},        {kQueryFilterPageAlt, 3},         {kQueryAccessPage, 4}, {kQueryProfilePage, 5}};
    for (const auto& [nCommand, nPage] : pages) {
        host.edits.clear();
        RunQueryEditCommand(nCommand, Target(), host);
        ASSERT_EQ(host.edits.size(), 1u) << nCommand;
        EXPECT_EQ(host.edits[0].nPage, nPage) << nCommand;
    }
    // A crosstab report's filter page comes before the access page.
    ReportQueryMediator& own = *m_pReport->GetQueryMediator();
    AtQuery* pList = own.GetBoundQuery();
    own.SetQuery(nullptr);
    ASSERT_EQ(own.CreateXtabQuery(FALSE), 1);
    EXPECT_EQ(QueryStartPage(kQueryFilterPage, Target()), 2);
    EXPECT_EQ(QueryStartPage(kQueryAccessPage, Target()), 3);
    EXPECT_EQ(QueryStartPage(kQueryProfilePage, Target()), 4);
    own.DeleteQuery();
    own.SetQuery(pList);

    m_document.bEditAllowed = FALSE;
    m_document.bModified = TRUE;
    RunQueryEditCommand(kQueryProfilePage, Target(), host);
    EXPECT_FALSE(m_document.bModified);
}

TEST_F(QueryCommandsTest, ThePageCommandsNeedOneQueryForTheWholeSelection) {
    AtTextFr* pInner = nullptr;
    AddSubreport("Orders", &pInner);
    Select({texts[0], texts[1]});
    EXPECT_TRUE(IsQueryEditCommandEnabled(kQuerySortPage, Target()));
    Select({texts[0], pInner});
    EXPECT_FALSE(IsQueryEditCommandEnabled(kQuerySortPage, Target()));
    EXPECT_FALSE(IsQueryEditCommandEnabled(kQueryFilterPage, Target()));
    EXPECT_TRUE(IsQueryEditCommandEnabled(kQueryEdit, Target()));
    m_document.bEditAllowed = FALSE;
    EXPECT_FALSE(IsQueryEditCommandEnabled(kQueryEdit, Target()));
    // The access and profile pages open whatever the governor says.
    EXPECT_TRUE(IsQueryEditCommandEnabled(kQueryProfilePage, Target()));
}

TEST_F(QueryCommandsTest, ASubreportQueryNeedsOneFrameWithoutColumnsAndNamesTheFrameAfterOk) {
    // Nothing selected, and a text frame that shows a column.
    EXPECT_FALSE(InsertSubreportQuery(Target(), host));
    Select({texts[0]});
    EXPECT_FALSE(InsertSubreportQuery(Target(), host));
    auto* pEmpty = new AtFormFr(SIZE{600, 300});
    m_pReport->GetBodyFrame()->AddChild(pEmpty, SIZE{10, 600});
    pEmpty->SetUniqueName("Box", CString());
    AtFormFr* pWithColumns = AddSubreport("Shown");
    Select({pWithColumns});
    EXPECT_FALSE(InsertSubreportQuery(Target(), host));
    EXPECT_EQ(host.messages, (std::vector<UINT>{IDS_SUBREPORT_NEEDS_ONE_FRAME, IDS_SUBREPORT_FRAME_HAS_COLUMNS,
                                                IDS_SUBREPORT_FRAME_HAS_COLUMNS}));
    EXPECT_TRUE(host.edits.empty());

    // Cancel: the frame keeps its new (empty) query and its name.
    Select({pEmpty});
    const CString before = pEmpty->GetName();
    EXPECT_FALSE(InsertSubreportQuery(Target(), host));
    ASSERT_NE(pEmpty->GetQueryMediator()->GetBoundQuery(), nullptr);
    EXPECT_EQ(pEmpty->GetName(), before);
    // OK: the document is no snapshot any more and the name takes the suffix.
    host.bSnapshot = TRUE;
    host.editAnswers.push_back(IDOK);
    EXPECT_TRUE(InsertSubreportQuery(Target(), host));
    EXPECT_EQ(host.edits.back().pFrame, pEmpty);
    EXPECT_EQ(host.edits.back().chain.back(), std::string(before.GetString()));
    EXPECT_FALSE(host.bSnapshot);
    const std::string suffix = ZelInsertTexts(ZelGetString(IDS_FRAME_QUERY_SUFFIX), ZelGetString(IDS_FRAME_QUERY_SUFFIX_WORD));
    EXPECT_NE(std::string(pEmpty->GetName().GetString()).find(suffix), std::string::npos);
    // Again: the name already holds the suffix and stays.
    const CString named = pEmpty->GetName();
    host.editAnswers.push_back(IDOK);
    EXPECT_TRUE(DefineFrameQuery(Target(), host, pEmpty));
    EXPECT_EQ(pEmpty->GetName(), named);
    EXPECT_FALSE(DefineFrameQuery(Target(), host, nullptr));
}

TEST_F(QueryCommandsTest, DataDefinitionNeedsOneObjectOfOneColumnOnAListQuery) {
    EXPECT_FALSE(IsDataDefinitionEnabled(Target()));
    Select({texts[1]});
    EXPECT_TRUE(IsDataDefinitionEnabled(Target()));
    Select({texts[1], texts[2]});
    EXPECT_FALSE(IsDataDefinitionEnabled(Target()));
    Select({m_pReport->GetBodyFrame()});
    EXPECT_FALSE(IsDataDefinitionEnabled(Target()));
}

}  // namespace
}  // namespace vqtest
