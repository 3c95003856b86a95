// Apply Template and Format Styles over a headless view (a cancelled sheet
// records nothing, a chosen template one step, styles applied make every
// object measure itself again), and the double-click drill-through: which
// selections it consumes and which target it opens.
#include "view/DrillDoubleClick.h"
#include "view/TemplateCommands.h"

#include "view/tests/ViewFormatTestFixture.h"

#include "ZelTextIds.h"

#include "AtPowerQuery.h"
#include "AtQCol.h"
#include "prompts/drill/DrillDownPath.h"
#include "prompts/drill/ReportColumn.h"
#include "query/mediators/ReportQColMediator.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using viewfmttest::ViewFormatTest;

TEST_F(ViewFormatTest, ApplyTemplateRecordsAStepOnlyForAChosenTemplate) {
    ViewCommandTarget target = Target();
    EXPECT_TRUE(GetTemplateCommandState(target, kCmdApplyTemplate).bEnabled);
    m_dialogs.ok = false;
    RunTemplateCommand(target, m_dialogs, kCmdApplyTemplate);
    EXPECT_EQ(UndoCount(), 0);
    ASSERT_EQ(m_dialogs.calls.size(), 1u);

    m_dialogs.ok = true;
    m_dialogs.templatePath = "/templates/plain.zmt";
    Select({m_pBox});
    RunTemplateCommand(target, m_dialogs, kCmdApplyTemplate);
    ASSERT_EQ(m_dialogs.calls.size(), 3u);
    EXPECT_STREQ(m_dialogs.calls[2].dialog, "apply");
    EXPECT_EQ(UndoCount(), 1);
    EXPECT_EQ(m_undo.GetUndoTextId(), static_cast<UINT>(IDS_UNDO_APPLY_TEMPLATE));
    EXPECT_TRUE(m_pInput->Selection().IsEmpty());

    m_document.editAllowed = FALSE;
    EXPECT_FALSE(GetTemplateCommandState(target, kCmdApplyTemplate).bEnabled);
}

TEST_F(ViewFormatTest, StylesAppliedMakeEveryObjectMeasureAgain) {
    ViewCommandTarget target = Target();
    m_pText1->SetHorizontalMode(SIZE_MODE_CONTENT);
    m_pText1->SetWidthOnly(240);
    m_dialogs.ok = false;
    RunTemplateCommand(target, m_dialogs, kCmdFormatStyles);
    EXPECT_EQ(m_pText1->GetWidth(), 240);
    EXPECT_EQ(m_dialogs.calls.back().nPage, 0);  // no selection: no sample column
    m_dialogs.ok = true;
    Select({m_pText1});
    RunTemplateCommand(target, m_dialogs, kCmdFormatStyles);
    EXPECT_EQ(m_dialogs.calls.back().nPage, 1);
    // Measured again (the view measures what follows its content as it
    // lays the pages out again), not kept.
    EXPECT_NE(m_pText1->GetWidth(), 240);
    EXPECT_GT(m_pText1->GetWidth(), 0);
    EXPECT_EQ(UndoCount(), 0);  // the dialog records its own step
}

class RecordingOpener : public IDrillTargetOpener {
public:
    void OpenDrillTarget(const CString& path, const DrillSourceColumns&, DWORD dwKey) override {
        opened.push_back(std::string(path.GetString()) + "@" + std::to_string(dwKey));
    }
    void OpenQueryDefinitionTarget(const CString& path, DWORD dwKey, const CString&) override {
        opened.push_back("query " + std::string(path.GetString()) + "@" + std::to_string(dwKey));
    }
    std::vector<std::string> opened;
};

// A text column of the name, without an expression (no catalog here).
AtQCol* AddColumn(AtQuery& query, const char* lpszName) {
    auto* pColumn = new AtQCol(12, lpszName, 20);
    query.AddColumn(pColumn, -1, FALSE, FALSE);
    return pColumn;
}

DrillDownPath* PathFrom(const char* lpszColumn, const char* lpszTarget) {
    auto* pPath = new DrillDownPath;
    pPath->SetTargetPath(lpszTarget);
    pPath->SetDrillColumn(new ReportColumn(CatListID(), lpszColumn, 4));
    return pPath;
}

TEST_F(ViewFormatTest, ADoubleClickOnADrillColumnOpensTheFirstMatchingTarget) {
    AtPowerQuery query;
    AtQCol* pRegion = AddColumn(query, "Region");
    AtTextFr region(SIZE{100, 50}, ReportQColMediator(pRegion), FALSE);
    AtTextFr literal(SIZE{100, 50}, CString("Total"));
    ViewCommandTarget target = Target();
    RecordingOpener opener;

    // No path for the column: the mouse handler gets the double click.
    m_pInput->Selection().SelectInstance(&region, 3);
    EXPECT_FALSE(DrillOnDoubleClick(target, opener));

    m_pReport->GetDrillPaths().AddTail(PathFrom("Sales", "/reports/sales.zmr"));
    m_pReport->GetDrillPaths().AddTail(PathFrom("Region", "/reports/first.zmr"));
    m_pReport->GetDrillPaths().AddTail(PathFrom("region", "/reports/second.zmr"));
    EXPECT_TRUE(DrillOnDoubleClick(target, opener));
    EXPECT_EQ(opener.opened, std::vector<std::string>{"/reports/first.zmr@3"});

    // Two rows consume the click and open nothing.
    opener.opened.clear();
    m_pInput->Selection().SelectInstance(&region, 5);
    EXPECT_TRUE(DrillOnDoubleClick(target, opener));
    EXPECT_TRUE(opener.opened.empty());

    // Two columns, or none, are not a drill.
    AtPowerQuery other;
    AtQCol* pOther = AddColumn(other, "Region");
    AtTextFr second(SIZE{100, 50}, ReportQColMediator(pOther), FALSE);
    m_pInput->Selection().Clear();
    m_pInput->Selection().SelectInstance(&region, 3);
    m_pInput->Selection().SelectInstance(&second, 3);
    EXPECT_FALSE(DrillOnDoubleClick(target, opener));
    m_pInput->Selection().Clear();
    m_pInput->Selection().SelectAllOf(&literal);
    EXPECT_FALSE(DrillOnDoubleClick(target, opener));
    m_pInput->Selection().Clear();
    EXPECT_FALSE(DrillOnDoubleClick(target, opener));
    EXPECT_TRUE(opener.opened.empty());
}

}  // namespace
