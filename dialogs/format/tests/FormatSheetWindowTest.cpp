// The Format sheet on the toolkit: the tabs a selection offers, the pattern
// and border pages over the merged working copies, a page not built yet
// refused with a message while the current page stays, and OK writing the
// objects after one undo step.
#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/checkbox.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "WxModal.h"
#include "WxToolkit.h"
#include "ZelMessageBox.h"
#include "ZelStrings.h"
#include "ZelSupport.h"
#include "ZelTextIds.h"
#include "controls/Pickers.h"
#include "controls/TabButtons.h"
#include "dialogs/format/FormatSheet.h"
#include "dialogs/format/model/tests/FormatModelTestSupport.h"
#include "dialogs/format/tests/FormatWindowTest.h"
#include "layout/model/AtListFr.h"
#include "layout/props/CLine.h"
#include "view/ReportView.h"

using fmtdlg::FormatSheetModel;
using fmtdlgtest::BoxFrame;

namespace {

struct RecordingUndo : IReportViewUndo {
    void PushUndo(UINT nTextId, BOOL) override { steps.push_back(nTextId); }
    std::vector<UINT> steps;
};

// Message boxes answered OK and kept.
struct RecordingPresenter : IZelMessagePresenter {
    int Show(const char* text, const char*, UINT, UINT) override {
        texts.emplace_back(text);
        return IDOK;
    }
    std::vector<std::string> texts;
};

// The sheet answered by a test's steps, then OK through its button.
struct StepRunner : IWxModalRunner {
    int Run(wxDialog& dialog, const std::string& name) override {
        asked.push_back(name);
        if (steps) steps(dialog);
        wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
        ok.SetEventObject(dialog.FindWindow(wxID_OK));
        dialog.FindWindow(wxID_OK)->GetEventHandler()->ProcessEvent(ok);
        return dialog.GetReturnCode();
    }
    std::function<void(wxDialog&)> steps;
    std::vector<std::string> asked;
};

void Click(wxWindow& dialog, int nId) {
    wxCommandEvent click(wxEVT_BUTTON, nId);
    click.SetEventObject(dialog.FindWindow(nId));
    dialog.FindWindow(nId)->GetEventHandler()->ProcessEvent(click);
}

void Pick(wxWindow& dialog, int nId, int nIndex) {
    auto* pCombo = dynamic_cast<wxOwnerDrawnComboBox*>(dialog.FindWindow(nId));
    ASSERT_NE(pCombo, nullptr) << nId;
    pCombo->SetSelection(nIndex);
    wxCommandEvent event(wxEVT_COMBOBOX, nId);
    event.SetEventObject(pCombo);
    event.SetInt(nIndex);
    pCombo->GetEventHandler()->ProcessEvent(event);
}

class FormatSheetWindowTest : public FormatWindowTest {
protected:
    void SetUp() override {
        FormatWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        m_pPrevious = ZelSetMessagePresenter(&m_messages);
        m_bPresenterSet = true;
        AtPattrn pattern;
        pattern.Set(2, 0, 0xFFFFFF);
        m_frame.Add("A", 0, 0, 100, 50)->SetPattern(pattern);
        pattern.Set(4, 0, 0xFFFFFF);
        m_frame.Add("B", 0, 0, 100, 50)->SetPattern(pattern);
    }
    void TearDown() override {
        if (m_bPresenterSet) ZelSetMessagePresenter(m_pPrevious);
        FormatWindowTest::TearDown();
    }

    BoxFrame m_frame;
    RecordingPresenter m_messages;
    IZelMessagePresenter* m_pPrevious = nullptr;
    bool m_bPresenterSet = false;
};

TEST_F(FormatSheetWindowTest, ThePatternAndBorderPagesWriteEveryObjectAfterOneUndoStep) {
    FormatSheetModel sheet(m_frame.boxes);
    RecordingUndo undo;
    StepRunner runner;
    runner.steps = [&](wxDialog& dialog) {
        auto& tabs = dynamic_cast<D_Tab&>(dialog);
        // Boxes show no value and no text: no data-format and no font page.
        EXPECT_FALSE(tabs.GetTabButton(fmtdlg::kPageDataFormat)->IsEnabled());
        EXPECT_FALSE(tabs.GetTabButton(fmtdlg::kPageFont)->IsEnabled());
        Click(dialog, fmtdlg::kPagePattern);
        ASSERT_EQ(tabs.Tabs().CurrentPageId(), fmtdlg::kPagePattern);
        // The patterns differ: nothing is chosen until a pattern is.
        EXPECT_EQ(dynamic_cast<CPattrnComboBox*>(dialog.FindWindow(IDC_PATTERN_PICKER))->GetSelectedPattern(), -1);
        Pick(dialog, IDC_PATTERN_PICKER, 7);
        Click(dialog, fmtdlg::kPageBorder);
        ASSERT_EQ(tabs.Tabs().CurrentPageId(), fmtdlg::kPageBorder);
        EXPECT_EQ(sheet.pattern.GetStyle(), 7);
        Click(dialog, IDC_BORDER_ALL);
        Pick(dialog, IDC_BORDER_LINE_STYLE, 3);
    };
    ASSERT_TRUE(RunFormatSheet(nullptr, sheet, fmtdlg::kPageBorder, &undo, runner));
    EXPECT_EQ(runner.asked, std::vector<std::string>{"format-sheet"});
    EXPECT_EQ(undo.steps, std::vector<UINT>{static_cast<UINT>(IDS_UNDO_FORMAT)});
    for (AtRepObj* pBox : m_frame.boxes) {
        EXPECT_EQ(pBox->GetPattern(nullptr, FALSE).GetStyle(), 7);
        for (int nSide = 0; nSide < 4; ++nSide) EXPECT_EQ(pBox->GetBorder(nullptr, FALSE).GetSide(nSide).GetStyle(), 3);
    }
}

TEST_F(FormatSheetWindowTest, APageNotBuiltYetIsToldAndTheCurrentPageStays) {
    // The font tab enabled by hand: its page is not built yet.
    FormatSheetModel sheet(m_frame.boxes);
    D_Format dialog(nullptr, sheet, fmtdlg::kPagePattern);
    ASSERT_EQ(dialog.Tabs().CurrentPageId(), fmtdlg::kPagePattern);
    dialog.Tabs().EnableTab(fmtdlg::kPageFont, true);
    dialog.GetTabButton(fmtdlg::kPageFont)->Enable();
    EXPECT_FALSE(dialog.SelectPage(fmtdlg::kPageFont));
    ASSERT_EQ(m_messages.texts.size(), 1u);
    EXPECT_NE(m_messages.texts[0].find("not built"), std::string::npos) << m_messages.texts[0];
    EXPECT_EQ(dialog.Tabs().CurrentPageId(), fmtdlg::kPagePattern);
    EXPECT_NE(dialog.FindWindow(IDC_PATTERN_PICKER), nullptr);
}

TEST_F(FormatSheetWindowTest, ListFramesGetTheListSheetWhoseGridPageSetsTheirGrid) {
    AtListFr first(SIZE{500, 300});
    AtListFr second(SIZE{500, 300});
    first.SetGridFlags(TRUE, TRUE, FALSE, FALSE);
    FormatSheetModel sheet({&first, &second});
    StepRunner runner;
    runner.steps = [&](wxDialog& dialog) {
        auto& tabs = dynamic_cast<D_Tab&>(dialog);
        ASSERT_NE(dynamic_cast<D_ListFormat*>(&dialog), nullptr);
        Click(dialog, fmtdlg::kPageGrid);
        ASSERT_EQ(tabs.Tabs().CurrentPageId(), fmtdlg::kPageGrid);
        // No line clears the switches; a switch turned on brings a line back.
        Pick(dialog, IDC_GRID_LINE_STYLE, 0);
        auto* pRows = dynamic_cast<wxCheckBox*>(dialog.FindWindow(IDC_GRID_FIRST_SWITCH + 3));
        ASSERT_NE(pRows, nullptr);
        EXPECT_FALSE(dynamic_cast<wxCheckBox*>(dialog.FindWindow(IDC_GRID_FIRST_SWITCH))->GetValue());
        pRows->SetValue(true);
        wxCommandEvent click(wxEVT_CHECKBOX, IDC_GRID_FIRST_SWITCH + 3);
        click.SetEventObject(pRows);
        pRows->GetEventHandler()->ProcessEvent(click);
        EXPECT_EQ(dynamic_cast<CLineStyleComboBox*>(dialog.FindWindow(IDC_GRID_LINE_STYLE))->GetCurSel(), 1);
    };
    ASSERT_TRUE(RunFormatSheet(nullptr, sheet, fmtdlg::kPageGrid, nullptr, runner));
    for (AtListFr* pList : {&first, &second}) {
        BOOL b[4] = {};
        pList->GetGridFlags(b[0], b[1], b[2], b[3]);
        EXPECT_FALSE(b[0]);
        EXPECT_FALSE(b[1]);
        EXPECT_TRUE(b[3]);
        EXPECT_EQ(pList->GetGridLine().GetStyle(), 1);
    }
}

}  // namespace
