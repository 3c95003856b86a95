// The view's report property page commands (the dialog, the page and the
// features each marks; a data frame's sheet only on a frame of its kind)
// and its display commands (Hide and Show with their one menu item, the
// switches that only change the view).
#include "view/commands/ReportPageCommands.h"
#include "view/commands/ViewDisplayCommands.h"

#include "ViewQueryCommandsFixture.h"

#include "ZelTextIds.h"
#include "layout/model/AtListFr.h"

#include <string>
#include <vector>

namespace vqtest {
namespace {

using namespace viewcmd;

TEST_F(QueryCommandsTest, EachReportPageCommandOpensItsPageInsideItsFeatures) {
    struct Case {
        UINT nCommand;
        std::string sheet;
        std::vector<std::string> features;
    };
    const std::vector<Case> cases = {
        {kReportType, "report:10027", {"+74", "+74", "-74", "-74"}},
        {kPageSetup, "report:10028", {"+71", "+74", "-74", "-71"}},
        {kFilePageSetup, "report:10028", {"+71", "+74", "-74", "-71"}},
        {kReportMacro, "report:10030", {"+74", "+74", "-74", "-74"}},
        {kReportImage, "report:10031", {"+74", "+74", "-74", "-74"}},
        {kReportViewPage, "report:10029", {"+82", "-82"}},
    };
    for (const Case& c : cases) {
        host.sheets.clear();
        host.features.clear();
        ASSERT_TRUE(IsReportPageCommand(c.nCommand));
        EXPECT_TRUE(IsReportPageCommandEnabled(c.nCommand, Target()));
        RunReportPageCommand(c.nCommand, Target(), host);
        EXPECT_EQ(host.sheets, std::vector<std::string>{c.sheet}) << c.nCommand;
        EXPECT_EQ(host.features, c.features) << c.nCommand;
    }
    // The dialogs record their own steps: a cancelled one leaves none.
    EXPECT_EQ(m_undo.UndoCount(), 0);
}

TEST_F(QueryCommandsTest, ADataFrameSheetOpensOnlyOnAFrameOfItsKind) {
    // A new report has no data frame: nothing opens.
    EXPECT_FALSE(IsReportPageCommandEnabled(kFormProperties, Target()));
    RunReportPageCommand(kFormProperties, Target(), host);
    EXPECT_TRUE(host.sheets.empty());
    // Its body, a form, as the data frame.
    m_pReport->SetDataFrame(m_pReport->GetBodyFrame());
    EXPECT_FALSE(IsReportPageCommandEnabled(kListHeadersFooters, Target()));
    RunReportPageCommand(kListHeadersFooters, Target(), host);
    RunReportPageCommand(kTextProperties, Target(), host);
    RunReportPageCommand(kFormProperties, Target(), host);
    EXPECT_EQ(host.sheets, (std::vector<std::string>{"form:10123"}));
    auto* pList = new AtListFr(SIZE{1000, 500});
    m_pReport->GetBodyFrame()->AddChild(pList, SIZE{10, 900});
    m_pReport->SetDataFrame(pList);
    EXPECT_TRUE(IsReportPageCommandEnabled(kListPageBreaks, Target()));
    host.features.clear();
    RunReportPageCommand(kListPageBreaks, Target(), host);
    RunReportPageCommand(kListHeadersFooters, Target(), host);
    EXPECT_EQ(host.sheets, (std::vector<std::string>{"form:10123", "list:10020", "list:10123"}));
    EXPECT_EQ(host.features, (std::vector<std::string>{"+67", "-67", "+66", "-66"}));
}

TEST_F(QueryCommandsTest, HideAndShowShareOneMenuItemAndRecordTheirSteps) {
    EXPECT_FALSE(CurrentHideShowItem(Target()).bEnabled);
    Select({texts[0], texts[1]});
    HideShowItem item = CurrentHideShowItem(Target());
    EXPECT_EQ(item.nCommand, kHideObjects);
    EXPECT_EQ(item.nTextId, static_cast<UINT>(IDS_MENU_HIDE_OBJECTS));
    RunViewDisplayCommand(kHideObjects, Target(), host, m_flags);
    EXPECT_TRUE(texts[0]->IsHidden());
    EXPECT_TRUE(texts[1]->IsHidden());
    EXPECT_FALSE(texts[2]->IsHidden());
    EXPECT_TRUE(m_selection.IsEmpty());
    EXPECT_EQ(m_undo.GetUndoTextId(), static_cast<UINT>(IDS_UNDO_HIDE));
    EXPECT_EQ(m_document.hints, (std::vector<int>{kHintRebuild}));

    // One hidden and one shown: the item offers Show; both buttons work.
    Select({texts[0], texts[2]});
    item = CurrentHideShowItem(Target());
    EXPECT_EQ(item.nCommand, kShowObjects);
    EXPECT_TRUE(item.bEnabled);
    EXPECT_TRUE(IsViewDisplayCommandEnabled(kHideObjectsButton, Target()));
    EXPECT_TRUE(IsViewDisplayCommandEnabled(kShowObjectsButton, Target()));
    RunViewDisplayCommand(kShowObjectsButton, Target(), host, m_flags);
    EXPECT_FALSE(texts[0]->IsHidden());
    EXPECT_EQ(m_undo.GetUndoTextId(), static_cast<UINT>(IDS_UNDO_SHOW));
    // Nothing to show: no step.
    Select({texts[2]});
    EXPECT_FALSE(IsViewDisplayCommandEnabled(kShowObjects, Target()));
    RunViewDisplayCommand(kShowObjects, Target(), host, m_flags);
    EXPECT_EQ(m_undo.UndoCount(), 2);
}

TEST_F(QueryCommandsTest, TheDisplaySwitchesChangeOnlyTheView) {
    RunViewDisplayCommand(kToggleMargins, Target(), host, m_flags);
    EXPECT_TRUE(IsViewDisplayCommandChecked(kToggleMargins, m_flags));
    EXPECT_EQ(host.invalidated, 1);
    Select({texts[0]});
    RunViewDisplayCommand(kToggleViewOption, Target(), host, m_flags);
    EXPECT_TRUE(IsViewDisplayCommandChecked(kToggleViewOption, m_flags));
    EXPECT_TRUE(m_selection.IsEmpty());
    EXPECT_EQ(m_document.hints, (std::vector<int>{kHintRebuild}));
    EXPECT_FALSE(m_document.bModified);
    EXPECT_EQ(m_undo.UndoCount(), 0);
    EXPECT_EQ(host.features, (std::vector<std::string>{"+82", "-82", "+82", "-82"}));
}

}  // namespace
}  // namespace vqtest
