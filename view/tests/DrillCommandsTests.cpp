// The view's drill-through commands over the list report with drill paths
// on its Region column: the targets that fit one selected cell, the Drill
// popup's ten targets at most (each once however often it is built), a
// selection of two rows that offers none, a report target opened after its
// undo step and a query-definition target without one, and the target
// editor offered for a cell without a target.
#include "view/commands/DrillCommands.h"

#include "ViewQueryCommandsFixture.h"

#include "ZelTextIds.h"
#include "prompts/drill/DrillDownPath.h"
#include "prompts/drill/ReportColumn.h"

#include <string>
#include <vector>

namespace vqtest {
namespace {

using namespace viewcmd;

class DrillCommandsTest : public QueryCommandsTest {
protected:
    // A target drilled from the column of that name.
    void AddPath(const std::string& target, const char* lpszColumn = "Region") {
        auto* pPath = new DrillDownPath;
        pPath->SetTargetPath(target.c_str());
        auto* pColumn = new ReportColumn(CatListID(), lpszColumn, 4, 1);
        pPath->SetDrillColumn(pColumn);
        m_pReport->GetDrillPaths().AddTail(pPath);
    }
    void SelectCell(AtRepObj* pObject, DWORD dwRow) {
        m_selection.Clear();
        m_selection.SelectInstance(pObject, dwRow);
    }
    std::vector<std::string> MenuTexts() {
        std::vector<std::string> texts;
        for (const DrillMenuItem& item : BuildDrillMenu(Target(), host, m_state))
            if (item.nCommand >= kDrillMenuTargetFirst && item.nCommand <= kDrillMenuTargetLast)
                texts.emplace_back(item.text.GetString());
        return texts;
    }
    DrillViewState m_state;
};

TEST_F(DrillCommandsTest, TheDrillPopupOffersTheFirstTenFittingTargetsOnce) {
    for (int i = 1; i <= 11; ++i) AddPath("/reports/region-" + std::to_string(i) + ".zmr");
    AddPath("/reports/other.zmr", "Line");
    SelectCell(texts[0], 4);
    EXPECT_TRUE(UpdateDrillDown(Target(), host, m_state));
    EXPECT_EQ(m_state.targets.size(), 11u);
    std::vector<std::string> expected;
    for (int i = 1; i <= 10; ++i) expected.push_back("region-" + std::to_string(i) + ".zmr");
    EXPECT_EQ(MenuTexts(), expected);
    // Built again: the same items, each once.
    UpdateDrillDown(Target(), host, m_state);
    EXPECT_EQ(MenuTexts(), expected);
    // Without drill editing there is no editor item.
    const std::vector<DrillMenuItem> items = BuildDrillMenu(Target(), host, m_state);
    EXPECT_EQ(items.back().nCommand, kDrillQueryDefinition);
}

TEST_F(DrillCommandsTest, TwoRowsOfOneColumnOfferNoTarget) {
    AddPath("/reports/region.zmr");
    m_selection.Clear();
    m_selection.SelectInstance(texts[0], 2);
    m_selection.SelectInstance(texts[0], 5);
    EXPECT_FALSE(UpdateDrillDown(Target(), host, m_state));
    EXPECT_TRUE(m_state.bUnavailable);
    EXPECT_TRUE(MenuTexts().empty());
    RunDrillCommand(kDrillDown, Target(), host, m_state);
    EXPECT_TRUE(host.drills.empty());
}

TEST_F(DrillCommandsTest, ACellOpensItsReportTargetAfterAnUndoStepAndAQueryDefinitionWithout) {
    AddPath("/reports/region.zmr");
    AddPath("/queries/region.ZQD");
    SelectCell(texts[0], 3);
    RunDrillCommand(kDrillDown, Target(), host, m_state);
    // The walk stops at the first fitting target.
    EXPECT_EQ(host.drills, (std::vector<std::string>{"report:/reports/region.zmr@3"}));
    EXPECT_EQ(m_undo.GetUndoTextId(), static_cast<UINT>(IDS_UNDO_DRILL_THROUGH));
    EXPECT_EQ(host.features, (std::vector<std::string>{"+45", "-45"}));
    // The popup's second target, chosen by name in any case.
    UpdateDrillDown(Target(), host, m_state);
    m_state.targets[1] = "/QUERIES/REGION.zqd";
    RunDrillCommand(kDrillMenuTargetFirst + 1, Target(), host, m_state);
    EXPECT_EQ(host.drills.back(), "query:/queries/region.ZQD@3:Region");
    EXPECT_EQ(m_undo.UndoCount(), 1);
    // An entry the list does not hold does nothing.
    RunDrillCommand(kDrillMenuTargetFirst + 5, Target(), host, m_state);
    EXPECT_EQ(host.drills.size(), 2u);
}

TEST_F(DrillCommandsTest, ACellWithoutTargetOffersTheEditorWithItsColumnWhenEditingIsAllowed) {
    SelectCell(texts[1], 0);
    EXPECT_FALSE(UpdateDrillDown(Target(), host, m_state));
    RunDrillCommand(kDrillDown, Target(), host, m_state);
    EXPECT_TRUE(host.drills.empty());
    host.bDrillEditing = TRUE;
    EXPECT_TRUE(UpdateDrillDown(Target(), host, m_state));
    host.editAnswers.push_back(IDOK);
    RunDrillCommand(kDrillDown, Target(), host, m_state);
    EXPECT_EQ(host.drills, (std::vector<std::string>{"edit:Line"}));
    EXPECT_TRUE(m_document.bModified);
    // Not in a template.
    host.bTemplate = TRUE;
    EXPECT_FALSE(UpdateDrillDown(Target(), host, m_state));
    // Two columns: the editor item is disabled.
    Select({texts[0], texts[1]});
    UpdateDrillDown(Target(), host, m_state);
    EXPECT_TRUE(m_state.bSeveralColumns);
    EXPECT_FALSE(IsDrillCommandEnabled(kCustomizeDrill, Target(), host, m_state));
}

}  // namespace
}  // namespace vqtest
