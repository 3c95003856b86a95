// The list frame's sheet on the virtual X server, driven with the X
// server's own clicks: its tabs (the print page in place of the page
// events, no column title, the crosstab tab only for a crosstab), the
// layout page's outline switching a group header on with a page break
// before it, the restart column's list following the breaks, the print
// page's repeat marks, and OK writing it all into the list in one step.
#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/checklst.h>
#include <wx/choice.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "AtPowerQuery.h"
#include "AtQCol.h"
#include "QueryServices.h"
#include "WxModal.h"
#include "controls/TabButtons.h"
#include "dialogs/format/ListLayoutWindow.h"
#include "dialogs/format/ListSheet.h"
#include "dialogs/format/ObjectKindSheets.h"
#include "dialogs/format/model/tests/FormatModelTestSupport.h"
#include "dialogs/format/tests/FormatWindowTest.h"
#include "layout/model/AtFormFr.h"
#include "layout/model/AtListBreaks.h"
#include "layout/model/AtListFr.h"
#include "layout/model/AtTextFr.h"
#include "platform/wxui/tests/RealInput.h"
#include "query/mediators/ReportQueryMediator.h"
#include "query/xtab/AtXtabQuery.h"

namespace {

class ListSheetWindowTest : public FormatWindowTest {
protected:
    void SetUp() override {
        FormatWindowTest::SetUp();
        if (IsSkipped()) return;
        InstallQueryModelForms();
        m_pQuery = std::make_unique<AtPowerQuery>();
        m_pList = new AtListFr(SIZE{900, 300});
        for (const auto& [nType, lpszName] : {std::pair{3, "Region"}, std::pair{2, "Revenue"}})
            m_pQuery->GetColumnList().AddTail(new AtQCol(nType, lpszName, lpszName));
        m_frame.pFrame->AddChild(m_pList, SIZE{0, 0});
        m_pList->GetOwnQueryMediator().SetQuery(m_pQuery.get());
        AtQCol* pRegion = Region();
        m_pQuery->GroupColumn(pRegion, 1, FALSE);
        m_pList->AddColumn(new AtTextFr(SIZE{300, 40}, ReportQColMediator(pRegion), FALSE), nullptr);
    }
    void TearDown() override {
        if (m_pList != nullptr) m_pList->GetOwnQueryMediator().SetQuery(nullptr);
        FormatWindowTest::TearDown();
    }
    AtQCol* Region() { return static_cast<AtQCol*>(m_pQuery->GetColumnList().GetHead()); }

    std::unique_ptr<AtPowerQuery> m_pQuery;
    fmtdlgtest::BoxFrame m_frame;
    AtListFr* m_pList = nullptr;  // the frame's child
};

TEST_F(ListSheetWindowTest, TheOutlineSwitchesAGroupHeaderWithItsBreakAndOkWritesTheList) {
    fmtdlgtest::RecordingSheetView view;
    fmtdlg::ObjectSheetModel sheet({m_pList}, view);
    fmtwintest::ShownSheetRunner runner(true);
    std::vector<wxString> restartEntries;
    runner.steps = [&](wxDialog& dialog) {
        auto* pTable = dynamic_cast<D_ObjTable*>(&dialog);
        ASSERT_NE(pTable, nullptr);
        EXPECT_TRUE(pTable->GetTabButton(fmtdlg::kPageListPrint)->IsEnabled());
        EXPECT_FALSE(pTable->GetTabButton(fmtdlg::kPageColumnTitle)->IsEnabled());
        EXPECT_FALSE(pTable->GetTabButton(fmtdlg::kPageListCrosstab)->IsShown());

        realinput::ClickOn(*pTable->GetTabButton(fmtdlg::kPageListLayout));
        ASSERT_EQ(pTable->Tabs().CurrentPageId(), fmtdlg::kPageListLayout);
        auto* pPage = dynamic_cast<D_ListLayoutTab*>(pTable->CurrentPage());
        ASSERT_NE(pPage, nullptr);
        ListLayoutWindow& outline = pPage->LayoutWindow();
        // First, titles, the region's header, detail, its footer, last.
        ASSERT_EQ(outline.GetRowCount(), 6u);
        auto* pRestart = dynamic_cast<wxChoice*>(dialog.FindWindow(IDC_LIST_RESTART_CHOICE));
        ASSERT_NE(pRestart, nullptr);
        EXPECT_EQ(pRestart->GetCount(), 1u);
        realinput::ClickOn(*outline.GetCheckBox(2));
        EXPECT_TRUE(outline.GetCheckBox(2)->GetValue());
        realinput::ClickOn(*outline.GetButton(2, 0));
        // The header now breaks: the region can restart the page numbers.
        for (unsigned n = 0; n < pRestart->GetCount(); ++n) restartEntries.push_back(pRestart->GetString(n));

        realinput::ClickOn(*pTable->GetTabButton(fmtdlg::kPageListPrint));
        auto* pColumns = dynamic_cast<wxCheckListBox*>(dialog.FindWindow(IDC_LIST_PRINT_COLUMNS));
        ASSERT_NE(pColumns, nullptr);
        ASSERT_EQ(pColumns->GetCount(), 1u);
        pColumns->Check(0, true);
    };
    EXPECT_TRUE(RunObjectSheetFor(nullptr, sheet, fmtdlg::kPageAlign, runner));
    EXPECT_EQ(runner.asked, std::vector<std::string>{"object-sheet"});
    ASSERT_EQ(restartEntries.size(), 2u);
    EXPECT_EQ(restartEntries[1], "Region");

    EXPECT_EQ(view.undo.size(), 1u);
    EXPECT_EQ(sheet.nUpdateHint, 4);
    const ReportQColMediator region(Region());
    AtFormFr* pHeader = m_pList->FindGroupFrameFor(region, TRUE);
    ASSERT_NE(pHeader, nullptr);
    DWORD dwBefore = 0, dwAfter = 0;
    ASSERT_TRUE(FindListBreakEvent(*m_pList, region, dwBefore, dwAfter));
    EXPECT_NE(dwBefore, 0u);
    EXPECT_EQ(dwAfter, 0u);
    EXPECT_EQ(m_pList->GetColumnAt(0)->GetBody()->GetKindCode(), 1);
}

// The sheet of a list and of a crosstab list (with its crosstab tab), at
// the default font: every page holds its controls whole.
TEST_F(ListSheetWindowTest, EveryPageOfAListsAndACrosstabsSheetShowsItsControlsWhole) {
    AtXtabQuery crosstab;
    auto* pPivot = new AtListFr(SIZE{900, 300});
    m_frame.pFrame->AddChild(pPivot, SIZE{0, 400});
    pPivot->GetOwnQueryMediator().SetQuery(&crosstab);
    fmtdlgtest::RecordingSheetView view;
    for (AtListFr* pList : {m_pList, pPivot}) {
        SCOPED_TRACE(pList == pPivot ? "crosstab" : "list");
        fmtdlg::ObjectSheetModel sheet({pList}, view);
        D_ObjTable dialog(nullptr, sheet, fmtdlg::kPageAlign);
        EXPECT_EQ(dialog.GetTabButton(fmtdlg::kPageListCrosstab)->IsShown(), pList == pPivot);
        fmtwintest::ExpectEveryPageShowsItsControlsWhole(dialog);
    }
    pPivot->GetOwnQueryMediator().SetQuery(nullptr);
}

}  // namespace
