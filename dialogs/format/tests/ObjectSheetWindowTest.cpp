// The object property sheet on the toolkit: its tabs and pages over the
// sheet's model, the page switch, the remembered page, OK writing the
// objects in one undo step, and a picture of the sheet against its golden.
#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/checkbox.h>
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
#include "controls/BitmapButtons.h"
#include "controls/Lists.h"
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
    static wxString Text(UINT nId) { return wxString::FromUTF8(ZelGetString(nId)); }
    // A drop-down's entry chosen as a user chooses it: a click on the drop
    // button, then one on the entry in the list that opened.
    static void ChooseFromDropDown(wxWindow& dialog, int nButtonId, int nListId, const wxString& text) {
        realinput::ClickOn(*dialog.FindWindow(nButtonId));
        auto& list = Control<ZelComboListBox>(dialog, nListId);
        ASSERT_TRUE(list.IsShownOnScreen()) << nListId;
        const int nIndex = list.FindString(text);
        ASSERT_NE(nIndex, wxNOT_FOUND) << text;
        int y = 0;
        while (y < list.GetClientSize().y && list.HitTest(wxPoint(8, y)) != nIndex) ++y;
        ASSERT_LT(y, list.GetClientSize().y) << "entry " << nIndex << " out of sight";
        realinput::ClickAt(list, wxPoint(8, y + 4));
        ZelWxPump(60);
    }

    BoxFrame m_frame;
    RecordingSheetView m_view;
};

// The pages' drop-downs worked as a user works them, on the sheet shown:
// the drop button opens the list, a click on an entry chooses it and
// closes the list, Up and Down in an alignment's edit step through its
// list; OK then writes every object in one undo step.
TEST_F(ObjectSheetWindowTest, ThePagesDropDownsEditTheModelAndOkWritesEveryObjectInOneUndoStep) {
    m_view.instances = m_frame.Instances();
    ObjectSheetModel sheet(m_frame.boxes, m_view);
    D_Object dialog(nullptr, sheet, fmtdlg::kPageSize);
    ASSERT_TRUE(dialog.IsStarted());
    dialog.Show();
    ZelWxPumpUntil([&] { return dialog.IsShownOnScreen(); }, 30000);
    ZelWxPump(100);
    EXPECT_EQ(dialog.Tabs().CurrentPageId(), fmtdlg::kPageSize);
    EXPECT_FALSE(dialog.GetTabButton(fmtdlg::kPageColumnTitle)->IsShown());  // no list column
    EXPECT_FALSE(Control<wxTextCtrl>(dialog, IDC_OBJECT_NAME).IsEnabled());   // several objects
    // Widths differ: mixed, and no value to type.
    auto& widthMode = Control<wxTextCtrl>(dialog, IDC_SIZE_WIDTH_MODE);
    auto& widthModes = Control<ZelComboListBox>(dialog, IDC_SIZE_WIDTH_MODE_LIST);
    EXPECT_EQ(widthMode.GetValue(), Text(IDS_SIZE_TEXT_MIXED));
    EXPECT_FALSE(widthModes.IsShown());
    EXPECT_FALSE(Control<wxTextCtrl>(dialog, IDC_SIZE_WIDTH).IsShown());
    ChooseFromDropDown(dialog, IDC_SIZE_WIDTH_MODE_BUTTON, IDC_SIZE_WIDTH_MODE_LIST, Text(IDS_SIZE_TEXT_FIXED));
    EXPECT_FALSE(widthModes.IsShown());
    EXPECT_EQ(widthMode.GetValue(), Text(IDS_SIZE_TEXT_FIXED));
    EXPECT_TRUE(widthMode.HasFocus());  // the click handed the focus back to the edit
    auto& width = Control<wxTextCtrl>(dialog, IDC_SIZE_WIDTH);
    EXPECT_TRUE(width.IsShown());
    // The value list: the largest of the selected instances.
    ChooseFromDropDown(dialog, IDC_SIZE_WIDTH_VALUES_BUTTON, IDC_SIZE_WIDTH_VALUES, "Largest");
    EXPECT_EQ(width.GetValue(), "3.00");
    // A press on the drop button of an open list closes it.
    realinput::ClickOn(*dialog.FindWindow(IDC_SIZE_WIDTH_MODE_BUTTON));
    EXPECT_TRUE(widthModes.IsShown());
    EXPECT_FALSE(width.IsShown());  // the open list covers the value
    realinput::ClickOn(*dialog.FindWindow(IDC_SIZE_WIDTH_MODE_BUTTON));
    EXPECT_FALSE(widthModes.IsShown());
    EXPECT_TRUE(width.IsShown());
    EXPECT_EQ(widthMode.GetValue(), Text(IDS_SIZE_TEXT_FIXED));  // opened and closed: nothing chosen
    // Typed: the numeric edit takes digits and one separator.
    realinput::ClickOn(width);
    width.SelectAll();
    for (char c : std::string("2.5")) realinput::Press(c);
    EXPECT_EQ(width.GetValue(), "2.5");
    // To the alignment page: the size page hands its values over.
    realinput::ClickOn(*dialog.GetTabButton(fmtdlg::kPageAlign));
    EXPECT_EQ(dialog.Tabs().CurrentPageId(), fmtdlg::kPageAlign);
    EXPECT_EQ(dialog.FindWindow(IDC_SIZE_WIDTH), nullptr);  // the old page is gone
    EXPECT_EQ(sheet.nWidthChoice, 1);
    EXPECT_EQ(sheet.nWidth, 250);
    auto& horz = Control<wxTextCtrl>(dialog, IDC_ALIGN_HORZ);
    auto& horzRelative = Control<wxTextCtrl>(dialog, IDC_ALIGN_HORZ_RELATIVE);
    EXPECT_FALSE(horzRelative.IsShown());
    // Down in the edit chooses the next entry as a click in the list does:
    // from none to left.
    realinput::ClickOn(horz);
    realinput::Press(WXK_DOWN);
    EXPECT_EQ(horz.GetValue(), Text(IDS_ALIGN_TEXT_LEFT));
    EXPECT_TRUE(horzRelative.IsShown());
    realinput::Press(WXK_DOWN);
    realinput::Press(WXK_DOWN);
    EXPECT_EQ(horz.GetValue(), Text(IDS_ALIGN_TEXT_RIGHT));
    realinput::Press(WXK_UP);
    realinput::Press(WXK_DOWN);
    EXPECT_EQ(horz.GetValue(), Text(IDS_ALIGN_TEXT_RIGHT));
    EXPECT_FALSE(Control<ZelComboListBox>(dialog, IDC_ALIGN_HORZ_LIST).IsShown());
    ChooseFromDropDown(dialog, IDC_ALIGN_HORZ_RELATIVE_BUTTON, IDC_ALIGN_HORZ_RELATIVE_LIST, Text(IDS_ALIGN_TEXT_FRAME));
    EXPECT_EQ(horzRelative.GetValue(), Text(IDS_ALIGN_TEXT_FRAME));
    // An open list closes when the focus goes elsewhere.
    realinput::ClickOn(*dialog.FindWindow(IDC_ALIGN_VERT_BUTTON));
    auto& vertList = Control<ZelComboListBox>(dialog, IDC_ALIGN_VERT_LIST);
    EXPECT_TRUE(vertList.IsShown());
    realinput::ClickOn(horz);
    EXPECT_FALSE(vertList.IsShown());
    realinput::ClickOn(*dialog.FindWindow(wxID_OK));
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

// One object: no mixed, distribute or selection entries; the vertical
// relative-to list holds the parent frame alone, and its drop button
// stays hidden.
TEST_F(ObjectSheetWindowTest, TheAlignmentPageOfOneObjectOffersNoChoiceWhereThereIsNone) {
    ObjectSheetModel sheet({m_frame.boxes.front()}, m_view);
    D_Object dialog(nullptr, sheet, fmtdlg::kPageAlign);
    dialog.Show();
    ZelWxPumpUntil([&] { return dialog.IsShownOnScreen(); }, 30000);
    ZelWxPump(100);
    ASSERT_EQ(dialog.Tabs().CurrentPageId(), fmtdlg::kPageAlign);
    EXPECT_EQ(Control<ZelComboListBox>(dialog, IDC_ALIGN_HORZ_LIST).GetCount(), 4u);
    EXPECT_EQ(Control<ZelComboListBox>(dialog, IDC_ALIGN_VERT_RELATIVE_LIST).GetCount(), 1u);
    ChooseFromDropDown(dialog, IDC_ALIGN_VERT_BUTTON, IDC_ALIGN_VERT_LIST, Text(IDS_ALIGN_TEXT_TOP));
    EXPECT_TRUE(Control<wxTextCtrl>(dialog, IDC_ALIGN_VERT_RELATIVE).IsShown());
    EXPECT_FALSE(dialog.FindWindow(IDC_ALIGN_VERT_RELATIVE_BUTTON)->IsShown());
    EXPECT_EQ(Control<wxTextCtrl>(dialog, IDC_ALIGN_VERT_RELATIVE).GetValue(), Text(IDS_ALIGN_TEXT_FRAME));
    // Up on the first entry changes nothing.
    auto& horz = Control<wxTextCtrl>(dialog, IDC_ALIGN_HORZ);
    realinput::ClickOn(horz);
    realinput::Press(WXK_UP);
    EXPECT_EQ(horz.GetValue(), Text(IDS_ALIGN_TEXT_NONE));
    dialog.Hide();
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

// The page-event diagram as the user sees it: a click on the first-page
// box greys the top row of pages, the others stay.
TEST_F(ObjectSheetWindowTest, ThePageEventDiagramGreysThePagesTheBoxesSuppress) {
    ObjectSheetModel sheet(m_frame.boxes, m_view);
    D_Object dialog(nullptr, sheet, fmtdlg::kPageEvent);
    dialog.Show();
    ZelWxPumpUntil([&] { return dialog.IsShownOnScreen(); }, 30000);
    ZelWxPump(100);
    ASSERT_EQ(dialog.Tabs().CurrentPageId(), fmtdlg::kPageEvent);
    realinput::ClickOn(*dialog.FindWindow(IDC_PAGE_EVENT_FIRST_BOX));
    for (int n = 0; n < 9; ++n)
        EXPECT_EQ(dialog.FindWindow(IDC_PAGE_EVENT_FIRST_CELL + n)->IsEnabled(), n >= 3) << n;
    auto& first = Control<TavBitmapButton>(dialog, IDC_PAGE_EVENT_FIRST_CELL);
    auto& last = Control<TavBitmapButton>(dialog, IDC_PAGE_EVENT_FIRST_CELL + 8);
    ZelWxPump(100);
    wxImage shot;
    ASSERT_TRUE(ZelCaptureWindow(dialog, shot));
    wxRect diagram = first.GetRect();
    diagram.Union(last.GetRect());
    diagram.Offset(first.GetParent()->ClientToScreen(wxPoint(0, 0)) - dialog.GetScreenPosition());
    ExpectMatchesGolden(shot.GetSubImage(diagram), "object-sheet-page-events");
    dialog.Hide();
}

// Each page of the sheet of two boxes, shown on the screen at the default
// font, holds its controls whole.
TEST_F(ObjectSheetWindowTest, EveryPageShowsItsControlsWhole) {
    ObjectSheetModel sheet(m_frame.boxes, m_view);
    D_Object dialog(nullptr, sheet, fmtdlg::kPageAlign);
    dialog.Show();
    ZelWxPumpUntil([&] { return dialog.IsShownOnScreen(); }, 30000);
    for (int nPage : {fmtdlg::kPageAlign, fmtdlg::kPageSize, fmtdlg::kPageEvent}) {
        dialog.SelectPage(nPage);
        ASSERT_EQ(dialog.Tabs().CurrentPageId(), nPage);
        ZelWxPump(50);
        fmtwintest::ExpectShowsItsControlsWhole(dialog, "page " + std::to_string(nPage));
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

// The size page's arrow marks: the height's downward wedge goes while the
// height's mode list is down over it, and comes back once it closes.
TEST_F(ObjectSheetWindowTest, TheHeightsDownwardWedgeGoesWhileItsModeListIsDown) {
    ObjectSheetModel sheet(m_frame.boxes, m_view);
    D_Object dialog(nullptr, sheet, fmtdlg::kPageSize);
    dialog.Show();
    ZelWxPumpUntil([&] { return dialog.IsShownOnScreen(); }, 30000);
    ZelWxPump(100);
    wxWindow& line = *dialog.FindWindow(IDC_SIZE_HEIGHT_MARK_BOTTOM);
    // A pixel inside the wedge, two below the line's end.
    const wxRect rect = line.GetRect();
    const wxPoint inWedge = line.GetParent()->ClientToScreen(wxPoint(rect.x + rect.width / 2, rect.GetBottom() + 3)) -
                            dialog.GetScreenPosition();
    auto isBlack = [&] {
        ZelWxPump(100);
        wxImage shot;
        EXPECT_TRUE(ZelCaptureWindow(dialog, shot));
        return shot.GetRed(inWedge.x, inWedge.y) == 0 && shot.GetGreen(inWedge.x, inWedge.y) == 0 &&
               shot.GetBlue(inWedge.x, inWedge.y) == 0;
    };
    EXPECT_TRUE(isBlack());
    realinput::ClickOn(*dialog.FindWindow(IDC_SIZE_HEIGHT_MODE_BUTTON));
    ASSERT_TRUE(dialog.FindWindow(IDC_SIZE_HEIGHT_MODE_LIST)->IsShown());
    EXPECT_FALSE(isBlack());
    EXPECT_TRUE(line.IsShown());  // the line stays
    realinput::ClickOn(*dialog.FindWindow(IDC_SIZE_HEIGHT_MODE_BUTTON));
    ASSERT_FALSE(dialog.FindWindow(IDC_SIZE_HEIGHT_MODE_LIST)->IsShown());
    EXPECT_TRUE(isBlack());
    dialog.Hide();
}

TEST_F(ObjectSheetWindowTest, TheAlignmentPageOfTwoObjectsLooksAsItsGolden) {
    ObjectSheetModel sheet(m_frame.boxes, m_view);
    D_Object dialog(nullptr, sheet, fmtdlg::kPageAlign);
    dialog.Show();
    ZelWxPumpUntil([&] { return dialog.IsShownOnScreen(); }, 30000);
    ZelWxPump(100);
    wxImage shot;
    ASSERT_TRUE(ZelCaptureWindow(dialog, shot));
    ExpectMatchesGolden(shot, "object-sheet-align");
    // The horizontal list dropped over the controls below it.
    realinput::ClickOn(*dialog.FindWindow(IDC_ALIGN_HORZ_BUTTON));
    ASSERT_TRUE(dialog.FindWindow(IDC_ALIGN_HORZ_LIST)->IsShown());
    ZelWxPump(100);
    ASSERT_TRUE(ZelCaptureWindow(dialog, shot));
    ExpectMatchesGolden(shot, "object-sheet-align-open");
    dialog.Hide();
}

}  // namespace
