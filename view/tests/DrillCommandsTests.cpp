// The view's drill-through commands over the list report with drill paths
// on its Region column: the targets that fit one selected cell, the Drill
// popup's ten targets at most (each once however often it is built), a
// selection of two rows that offers none, a report target opened after its
// undo step and a query-definition target without one, and the target
// editor offered for a cell without a target.
#include "view/commands/DrillCommands.h"
#include "view/commands/DrillThroughMenu.h"

#include "ViewQueryCommandsFixture.h"

#include "ZelTextIds.h"
#include "prompts/drill/DrillDownPath.h"
#include "prompts/drill/DrillFilter.h"
#include "prompts/drill/DrillFilterBuilder.h"
#include "prompts/drill/DrillValueList.h"
#include "prompts/drill/ReportColumn.h"

#include <memory>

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
    // The drill-through submenu as the view's state and the host leave it.
    std::vector<DrillMenuItem> MenuItems() {
        CStringList targets;
        for (const CString& path : m_state.targets) targets.AddTail(path);
        DrillMenuInputs inputs;
        inputs.pTargets = &targets;
        inputs.bDrillUnavailable = m_state.bUnavailable;
        inputs.bCanEditDrillTargets = host.bDrillEditing != FALSE;
        inputs.bValueIsDrillColumn = IsSelectedValueDrillColumn(Target(), host.bDrillEditing != FALSE,
                                                                host.bTemplate != FALSE, m_state.bSeveralColumns);
        return BuildDrillThroughMenuItems(Target(), inputs);
    }
    std::vector<std::string> MenuTexts() {
        std::vector<std::string> texts;
        for (const DrillMenuItem& item : MenuItems())
            if (item.command >= kDrillMenuTargetFirst && item.command <= kDrillMenuTargetLast)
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
    const std::vector<DrillMenuItem> items = MenuItems();
    EXPECT_EQ(items.back().command, kDrillQueryDefinition);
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
    // The popup's second target.
    UpdateDrillDown(Target(), host, m_state);
    RunDrillCommand(kDrillMenuTargetFirst + 1, Target(), host, m_state);
    EXPECT_EQ(host.drills.back(), "query:/queries/region.ZQD@3:Region");
    EXPECT_EQ(m_undo.UndoCount(), 1);
    // An entry the list does not hold does nothing.
    RunDrillCommand(kDrillMenuTargetFirst + 5, Target(), host, m_state);
    EXPECT_EQ(host.drills.size(), 2u);
}

TEST_F(DrillCommandsTest, TwoTargetsWhoseNamesDifferByCaseAreTwoFiles) {
    AddPath("/reports/region.zmr");
    AddPath("/reports/Region.zmr");
    SelectCell(texts[0], 3);
    UpdateDrillDown(Target(), host, m_state);
    EXPECT_EQ(MenuTexts(), (std::vector<std::string>{"region.zmr", "Region.zmr"}));
    // Each entry opens its own file, and only that.
    RunDrillCommand(kDrillMenuTargetFirst + 1, Target(), host, m_state);
    EXPECT_EQ(host.drills, (std::vector<std::string>{"report:/reports/Region.zmr@3"}));
    RunDrillCommand(kDrillMenuTargetFirst, Target(), host, m_state);
    EXPECT_EQ(host.drills.back(), "report:/reports/region.zmr@3");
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

// A value the report keeps no column of cannot become a drill column: with
// drill editing allowed, Drill Down stays disabled on its cell, opens no
// editor, and the submenu offers no Customize; a kept column's value can.
TEST_F(DrillCommandsTest, AValueWithoutAReportColumnOffersNoTargetEditor) {
    host.bDrillEditing = TRUE;
    m_pReport->GetReportColumns().AddTail(new ReportColumn(CatListID(), "Region", 4));
    SelectCell(texts[1], 0);  // Line: no report column
    EXPECT_FALSE(UpdateDrillDown(Target(), host, m_state));
    RunDrillCommand(kDrillDown, Target(), host, m_state);
    EXPECT_TRUE(host.drills.empty());
    for (const DrillMenuItem& item : MenuItems()) EXPECT_NE(item.command, kCustomizeDrill);

    SelectCell(texts[0], 0);  // Region
    EXPECT_TRUE(UpdateDrillDown(Target(), host, m_state));
    EXPECT_EQ(MenuItems().back().command, kCustomizeDrill);
    host.editAnswers.push_back(IDCANCEL);
    RunDrillCommand(kDrillDown, Target(), host, m_state);
    EXPECT_EQ(host.drills, (std::vector<std::string>{"edit:Region"}));
    // Not in a template.
    host.bTemplate = TRUE;
    for (const DrillMenuItem& item : MenuItems()) EXPECT_NE(item.command, kCustomizeDrill);
}

// Show Drill Filter on a report opened by a drill-through that dropped a
// value: the box shows the report's warning option, and the box's answer
// becomes the option (the report marked changed); the same answer changes
// nothing.
TEST_F(DrillCommandsTest, TheDrillFilterDialogShowsAndSetsTheReportsDroppedValuesWarning) {
    CObList* pValues = nullptr;
    ASSERT_EQ(ReadDrillValueList("[\"Region\"=\"North\" \"Colour\"=\"Red\"]", pValues), 0);
    std::unique_ptr<CObList, void (*)(CObList*)> values(pValues, &DeleteDrillValueList);
    DrillFilterBuilder builder;
    std::unique_ptr<DrillFilter> pFilter(builder.Build(*values, nullptr, nullptr, Query().GetColumnList()));
    ASSERT_NE(pFilter, nullptr);
    ASSERT_TRUE(pFilter->HasDroppedValues());
    Query().SetDrillFilter(pFilter.release());
    ASSERT_TRUE(m_pReport->GetDrillOption());

    host.drillOptionAnswer = FALSE;
    RunDrillCommand(kDrillFilterInfo, Target(), host, m_state);
    ASSERT_EQ(host.drillFilterShown.size(), 1u);
    EXPECT_GE(host.drillFilterShown.front().second, 1u);  // the dropped lines
    EXPECT_EQ(host.drillOptionsShown, std::vector<BOOL>{TRUE});
    EXPECT_FALSE(m_pReport->GetDrillOption());
    EXPECT_TRUE(m_document.bModified);

    m_document.bModified = FALSE;
    RunDrillCommand(kDrillFilterInfoButton, Target(), host, m_state);
    EXPECT_EQ(host.drillOptionsShown, (std::vector<BOOL>{TRUE, FALSE}));
    EXPECT_FALSE(m_document.bModified);
    host.drillOptionAnswer = TRUE;
    RunDrillCommand(kDrillFilterInfo, Target(), host, m_state);
    EXPECT_TRUE(m_pReport->GetDrillOption());
    EXPECT_TRUE(m_document.bModified);
}

}  // namespace
}  // namespace vqtest
