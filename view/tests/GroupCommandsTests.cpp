// The grouping commands over a headless view whose report query has two
// columns shown by two text fields: Group groups the selected columns after
// the deepest level in one undo step, does nothing for columns grouped
// already, and with nothing selected asks before it removes the grouping;
// the group-band commands need a field of a list frame.
#include "view/GroupCommands.h"

#include "view/tests/ViewFormatTestFixture.h"

#include "ZelMessageBox.h"
#include "ZelTextIds.h"

#include "AtPowerQuery.h"
#include "AtQCol.h"
#include "query/mediators/ReportQColMediator.h"

#include <gtest/gtest.h>

namespace {

using viewfmttest::ViewFormatTest;

class GroupCommandsTest : public ViewFormatTest {
protected:
    GroupCommandsTest() {
        AtQuery* pQuery = m_pReport->GetQueryOfMediator();
        m_pRegion = new AtQCol(12, "Region", 20);
        m_pLine = new AtQCol(12, "Line", 20);
        pQuery->AddColumn(m_pRegion, -1, FALSE, FALSE);
        pQuery->AddColumn(m_pLine, -1, FALSE, FALSE);
        m_pRegionField = new AtTextFr(SIZE{200, 50}, ReportQColMediator(m_pRegion), FALSE);
        m_pLineField = new AtTextFr(SIZE{200, 50}, ReportQColMediator(m_pLine), FALSE);
        // In the header, outside the page's rows.
        m_pReport->GetHeaderFrame()->AddChild(m_pRegionField, SIZE{0, 0});
        m_pReport->GetHeaderFrame()->AddChild(m_pLineField, SIZE{300, 0});
    }
    int LevelModeOf(AtQCol* pColumn) { return ReportQColMediator(pColumn).GetLevelMode(); }

    AtQCol* m_pRegion = nullptr;
    AtQCol* m_pLine = nullptr;
    AtTextFr* m_pRegionField = nullptr;
    AtTextFr* m_pLineField = nullptr;
};

TEST_F(GroupCommandsTest, GroupGroupsTheSelectedColumnsInOneStep) {
    ViewCommandTarget target = Target();
    ASSERT_TRUE(GetGroupCommandState(target, kCmdGroupColumns).bEnabled);
    Select({m_pLineField, m_pRegionField});
    RunGroupCommand(target, m_dialogs, kCmdGroupColumns);
    EXPECT_EQ(LevelModeOf(m_pLine), 1);
    EXPECT_EQ(LevelModeOf(m_pRegion), 1);
    // In selection order: the line first.
    EXPECT_LT(ReportQColMediator(m_pLine).GetLevel(), ReportQColMediator(m_pRegion).GetLevel());
    EXPECT_EQ(UndoCount(), 1);
    EXPECT_EQ(m_undo.GetUndoTextId(), static_cast<UINT>(IDS_UNDO_GROUP_COLUMNS));
    EXPECT_TRUE(m_pInput->Selection().IsEmpty());
    // Grouped already: nothing happens.
    Select({m_pRegionField});
    RunGroupCommand(target, m_dialogs, kCmdGroupColumns);
    EXPECT_EQ(UndoCount(), 1);

    // Nothing selected on a grouped query: a No keeps the grouping, a Yes
    // removes it in one step.
    m_pInput->Selection().Clear();
    ZelRecordingPresenter presenter;
    ZelScopedMessagePresenter scope(&presenter);
    presenter.Answer(IDNO);
    RunGroupCommand(target, m_dialogs, kCmdGroupColumns);
    ASSERT_EQ(presenter.Boxes().size(), 1u);
    EXPECT_EQ(LevelModeOf(m_pRegion), 1);
    EXPECT_EQ(UndoCount(), 1);
    presenter.Answer(IDYES);
    RunGroupCommand(target, m_dialogs, kCmdGroupColumns);
    EXPECT_NE(LevelModeOf(m_pRegion), 1);
    EXPECT_NE(LevelModeOf(m_pLine), 1);
    EXPECT_EQ(UndoCount(), 2);
    // Ungrouped and one query: no question at all.
    RunGroupCommand(target, m_dialogs, kCmdGroupColumns);
    EXPECT_EQ(presenter.Boxes().size(), 2u);

    // Ctrl opens the query dialog's grouping page instead.
    ViewCommandTarget ctrl = Target(true);
    RunGroupCommand(ctrl, m_dialogs, kCmdGroupColumns);
    ASSERT_EQ(m_dialogs.calls.size(), 1u);
    EXPECT_STREQ(m_dialogs.calls[0].dialog, "query-group");
}

TEST_F(GroupCommandsTest, GroupBandsNeedAFieldOfAListFrame) {
    ViewCommandTarget target = Target();
    Select({m_pRegionField});
    EXPECT_FALSE(GetGroupCommandState(target, kCmdGroupHeader).bEnabled);
    m_pInput->Selection().Clear();
    EXPECT_FALSE(GetGroupCommandState(target, kCmdGroupFooter).bEnabled);
    RunGroupCommand(target, m_dialogs, kCmdGroupHeader);
    EXPECT_EQ(UndoCount(), 0);
}

}  // namespace
