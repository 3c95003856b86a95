// The object property sheet on the toolkit: its tabs and pages over the
// sheet's model, the page switch, the remembered page, OK writing the
// objects in one undo step, and a picture of the sheet against its golden.
#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/image.h>
#include <wx/textctrl.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

#include "PrefAccessors.h"
#include "WxPaintBridge.h"
#include "WxToolkit.h"
#include "ZelStrings.h"
#include "ZelSupport.h"
#include "ZelTextIds.h"
#include "controls/TabButtons.h"
#include "dialogs/format/ObjectSheet.h"
#include "dialogs/format/ObjectSheetPages.h"
#include "dialogs/format/model/tests/FormatModelTestSupport.h"
#include "dialogs/format/tests/FormatWindowTest.h"
#include "platform/wxui/tests/WindowFits.h"
#include "layout/model/AtDetail.h"
#include "layout/model/AtListFr.h"
#include "layout/model/AtRepFr.h"
#include "platform/wxui/tests/WindowGoldens.h"

using fmtdlg::ObjectSheetModel;
using fmtdlgtest::BoxFrame;
using fmtdlgtest::RecordingSheetView;

namespace {

class ObjectSheetWindowTest : public FormatWindowTest {
protected:
    void SetUp() override {
        FormatWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        PrefSetMetricUnits(1, FALSE);
        m_frame.Add("Title", 10, 10, 300, 50);
        m_frame.Add("Total", 10, 80, 200, 50);
    }

    template <class T>
    static T& Control(wxWindow& dialog, int nId) {
        auto* pControl = dynamic_cast<T*>(dialog.FindWindow(nId));
        if (pControl == nullptr) throw std::runtime_error("no control " + std::to_string(nId));
        return *pControl;
    }
    static void Click(wxWindow& dialog, int nId) {
        wxWindow* pWindow = dialog.FindWindow(nId);
        ASSERT_NE(pWindow, nullptr) << nId;
        wxCommandEvent click(wxEVT_BUTTON, nId);
        click.SetEventObject(pWindow);
        pWindow->GetEventHandler()->ProcessEvent(click);
    }
    static void Choose(wxWindow& dialog, int nId, const wxString& text) {
        auto& choice = Control<wxChoice>(dialog, nId);
        const int nIndex = choice.FindString(text);
        ASSERT_NE(nIndex, wxNOT_FOUND) << text;
        choice.SetSelection(nIndex);
        wxCommandEvent event(wxEVT_CHOICE, nId);
        event.SetEventObject(&choice);
        event.SetInt(nIndex);
        choice.GetEventHandler()->ProcessEvent(event);
    }
    static wxString Text(UINT nId) { return wxString::FromUTF8(ZelGetString(nId)); }

    BoxFrame m_frame;
    RecordingSheetView m_view;
};

TEST_F(ObjectSheetWindowTest, ThePagesEditTheModelAndOkWritesEveryObjectInOneUndoStep) {
    m_view.instances = m_frame.Instances();
    ObjectSheetModel sheet(m_frame.boxes, m_view);
    D_Object dialog(nullptr, sheet, fmtdlg::kPageSize);
    ASSERT_TRUE(dialog.IsStarted());
    EXPECT_EQ(dialog.Tabs().CurrentPageId(), fmtdlg::kPageSize);
    EXPECT_FALSE(dialog.GetTabButton(fmtdlg::kPageColumnTitle)->IsShown());  // no list column
    EXPECT_FALSE(Control<wxTextCtrl>(dialog, IDC_OBJECT_NAME).IsEnabled());   // several objects
    // Widths differ: mixed, and no value to type.
    EXPECT_EQ(Control<wxChoice>(dialog, IDC_SIZE_WIDTH_MODE).GetStringSelection(), Text(IDS_SIZE_TEXT_MIXED));
    EXPECT_FALSE(Control<wxTextCtrl>(dialog, IDC_SIZE_WIDTH).IsShown());
    Choose(dialog, IDC_SIZE_WIDTH_MODE, Text(IDS_SIZE_TEXT_FIXED));
    auto& width = Control<wxTextCtrl>(dialog, IDC_SIZE_WIDTH);
    EXPECT_TRUE(width.IsShown());
    // The value list: the largest of the selected instances.
    Choose(dialog, IDC_SIZE_WIDTH_VALUES, "Largest");
    EXPECT_EQ(width.GetValue(), "3.00");
    width.SetValue("2.5");
    // To the alignment page: the size page hands its values over.
    Click(dialog, fmtdlg::kPageAlign);
    EXPECT_EQ(dialog.Tabs().CurrentPageId(), fmtdlg::kPageAlign);
    EXPECT_EQ(dialog.FindWindow(IDC_SIZE_WIDTH), nullptr);  // the old page is gone
    EXPECT_EQ(sheet.nWidthChoice, 1);
    EXPECT_EQ(sheet.nWidth, 250);
    EXPECT_FALSE(Control<wxChoice>(dialog, IDC_ALIGN_HORZ_RELATIVE).IsShown());
    Choose(dialog, IDC_ALIGN_HORZ, Text(IDS_ALIGN_TEXT_RIGHT));
    EXPECT_TRUE(Control<wxChoice>(dialog, IDC_ALIGN_HORZ_RELATIVE).IsShown());
    Choose(dialog, IDC_ALIGN_HORZ_RELATIVE, Text(IDS_ALIGN_TEXT_FRAME));
    Click(dialog, wxID_OK);
    EXPECT_EQ(dialog.GetReturnCode(), wxID_OK);
    ASSERT_EQ(m_view.undo.size(), 1u);
    EXPECT_EQ(m_view.undo[0].nTextId, static_cast<UINT>(IDS_UNDO_OBJECT_PROPERTIES));
    for (AtRepObj* pBox : m_frame.boxes) {
        EXPECT_EQ(pBox->GetWidth(), 250);
        EXPECT_EQ(pBox->GetHeight(), 50);
        EXPECT_EQ(pBox->GetAlign().GetHorizontalAlignment(), ALIGN_HORZ_RIGHT);
        EXPECT_EQ(pBox->GetAlign().GetHorizontalReference(), ALIGN_REF_FRAME);
    }
}

TEST_F(ObjectSheetWindowTest, ADisabledFirstPageOpensTheRememberedPageAndCancelWritesNothing) {
    {
        ObjectSheetModel sheet(m_frame.boxes, m_view);
        D_Object dialog(nullptr, sheet, fmtdlg::kPageEvent);
        ASSERT_EQ(dialog.Tabs().CurrentPageId(), fmtdlg::kPageEvent);
    }
    // One box at the report frame's top: no alignment tab.
    AtRepFr report;
    AtRect* pTop = fmtdlgtest::Box("Top", 100, 40);
    report.AddChild(pTop, SIZE{0, 0});
    ObjectSheetModel sheet({pTop}, m_view);
    D_Object dialog(nullptr, sheet, fmtdlg::kPageAlign);
    EXPECT_FALSE(dialog.GetTabButton(fmtdlg::kPageAlign)->IsEnabled());
    EXPECT_EQ(dialog.Tabs().CurrentPageId(), fmtdlg::kPageEvent);
    // Hiding on the first page takes the top row off the diagram.
    auto& first = Control<wxCheckBox>(dialog, IDC_PAGE_EVENT_FIRST_BOX);
    first.SetValue(true);
    wxCommandEvent click(wxEVT_CHECKBOX, IDC_PAGE_EVENT_FIRST_BOX);
    click.SetEventObject(&first);
    first.GetEventHandler()->ProcessEvent(click);
    EXPECT_FALSE(dialog.FindWindow(IDC_PAGE_EVENT_FIRST_CELL)->IsEnabled());
    EXPECT_TRUE(dialog.FindWindow(IDC_PAGE_EVENT_FIRST_CELL + 3)->IsEnabled());
    Control<wxTextCtrl>(dialog, IDC_OBJECT_NAME).SetValue("Heading");
    Click(dialog, wxID_CANCEL);
    EXPECT_TRUE(m_view.undo.empty());
    EXPECT_EQ(pTop->GetDownSuppression(), 0);
    EXPECT_EQ(pTop->GetName(), CString("Top"));
}

// Each page of the sheet of two boxes, shown on the screen at the default
// font, holds its controls whole.
TEST_F(ObjectSheetWindowTest, EveryPageShowsItsControlsWhole) {
    ObjectSheetModel sheet(m_frame.boxes, m_view);
    D_Object dialog(nullptr, sheet, fmtdlg::kPageAlign);
    dialog.Show();
    ZelWxPumpUntil([&] { return dialog.IsShownOnScreen(); }, 3000);
    for (int nPage : {fmtdlg::kPageAlign, fmtdlg::kPageSize, fmtdlg::kPageEvent}) {
        dialog.SelectPage(nPage);
        ASSERT_EQ(dialog.Tabs().CurrentPageId(), nPage);
        ZelWxPump(50);
        ExpectFitsItsControls(dialog, "page " + std::to_string(nPage));
    }
    dialog.Hide();
}

TEST_F(ObjectSheetWindowTest, AListColumnsTitleIsEditedOnItsOwnTab) {
    AtListFr list(SIZE{500, 300});
    AtRect* pBody = fmtdlgtest::Box("Amount box", 100, 20);
    AtDetail* pColumn = list.AddColumn(pBody, nullptr);
    ASSERT_NE(pColumn, nullptr);
    pColumn->SetNameAndFixed("Amount", TRUE);
    ObjectSheetModel sheet({pBody}, m_view);
    D_Object dialog(nullptr, sheet, fmtdlg::kPageColumnTitle);
    EXPECT_TRUE(dialog.GetTabButton(fmtdlg::kPageColumnTitle)->IsShown());
    ASSERT_EQ(dialog.Tabs().CurrentPageId(), fmtdlg::kPageColumnTitle);
    auto& title = Control<wxTextCtrl>(dialog, IDC_COLUMN_TITLE);
    EXPECT_EQ(title.GetValue(), "Amount");
    // A box shows no query column: its title cannot follow the values.
    EXPECT_FALSE(dialog.FindWindow(IDC_COLUMN_TITLE_FROM_COLUMNS)->IsEnabled());
    title.ChangeValue("Total");
    Click(dialog, wxID_OK);
    EXPECT_EQ(dialog.GetReturnCode(), wxID_OK);
    EXPECT_EQ(pColumn->GetName(), CString("Total"));
}

TEST_F(ObjectSheetWindowTest, TheAlignmentPageOfTwoObjectsLooksAsItsGolden) {
    ObjectSheetModel sheet(m_frame.boxes, m_view);
    D_Object dialog(nullptr, sheet, fmtdlg::kPageAlign);
    dialog.Show();
    ZelWxPump(100);
    wxImage shot;
    ASSERT_TRUE(ZelCaptureWindow(dialog, shot));
    ExpectMatchesGolden(shot, "object-sheet-align");
    dialog.Hide();
}

}  // namespace
