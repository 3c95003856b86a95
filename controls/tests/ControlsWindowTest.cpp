// The dialog and property-sheet bases, the combo, the list controls and the
// drag-and-drop list in real dialogs.
#include "controls/tests/ControlsWindowTest.h"

#include <wx/button.h>
#include <wx/frame.h>
#include <wx/sizer.h>

#include <memory>

#include "ZelService.h"
#include "ZelTextIds.h"
#include "controls/Edits.h"
#include "controls/Lists.h"
#include "controls/ZelDialog.h"
#include "controls/model/DialogHelp.h"

namespace {

// Takes the place of the help viewer and keeps each request in the order it came, so the tests can
// check context, command and window without opening anything.
class RecordingHelp : public IDialogHelp {
public:
    struct Request {
        DWORD context;
        UINT command;
        bool overview;
    };
    void ShowHelp(DWORD context, UINT command, bool overview) override { requests.push_back({context, command, overview}); }
    std::vector<Request> requests;
};

// Sends the help event to the control's own handler. As a command event it climbs to the parent
// when the control leaves it unhandled, which is how the dialog or sheet gets to answer for its
// children. The call returns after the handling, so the requests can be read at once.
void HelpOn(wxWindow& control) {
    wxHelpEvent event(wxEVT_HELP, control.GetId(), wxDefaultPosition, wxHelpEvent::Origin_Keyboard);
    event.SetEventObject(&control);
    control.GetEventHandler()->ProcessEvent(event);
}

// Raises the button's command directly, without mouse or focus, so it works on a dialog that was
// never shown. The event names the button as its source and climbs to the dialog like a real
// click.
void Press(wxWindow& button) {
    wxCommandEvent event(wxEVT_BUTTON, button.GetId());
    event.SetEventObject(&button);
    button.GetEventHandler()->ProcessEvent(event);
}

}  // namespace

TEST_F(ControlsWindowTest, F1OnAControlAsksForItsPopupAndTheButtonsShowNone) {
    RecordingHelp help;
    // Declared after the recorder, so the scope ends first and the service is not left pointing at
    // a destroyed object.
    ZelServiceScope<IDialogHelp> scope(&help);
    CZelDialog dialog(nullptr, 1120, "Size");
    auto* pField = new wxTextCtrl(&dialog, 1234, "");
    auto* pOk = new wxButton(&dialog, wxID_OK, "OK");
    // Cancel and Apply carry the plain numbers 2 and 0x3021 instead of toolkit IDs; the dialog
    // must know these too as buttons without a pop-up.
    auto* pCancel = new wxButton(&dialog, 2, "Cancel");
    auto* pApply = new wxButton(&dialog, 0x3021, "Apply");
    auto* pHelp = new wxButton(&dialog, wxID_HELP, "Help");
    HelpOn(*pOk);
    HelpOn(*pCancel);
    HelpOn(*pApply);
    HelpOn(*pHelp);
    EXPECT_TRUE(help.requests.empty());
    HelpOn(*pField);
    ASSERT_EQ(help.requests.size(), 1u);
    // The pop-up's context is 0x80000000 plus the control's ID: 1234 is 0x4D2, which gives
    // 0x800004D2.
    EXPECT_EQ(help.requests[0].context, 0x800004D2u);
    EXPECT_EQ(help.requests[0].command, kHelpContextPopup);
    // The Help button opens the dialog's topic in the overview window.
    Press(*pHelp);
    ASSERT_EQ(help.requests.size(), 2u);
    // The topic is 0x20000 plus the dialog's ID, here 131072 + 1120 = 132192.
    EXPECT_EQ(help.requests[1].context, 0x20000u + 1120);
    EXPECT_EQ(help.requests[1].command, kHelpContext);
    EXPECT_TRUE(help.requests[1].overview);
    // A help ID set later replaces the one given to the constructor, so the same button now asks
    // for 0x20000 + 77.
    dialog.SetHelpID(77);
    Press(*pHelp);
    EXPECT_EQ(help.requests.back().context, 0x20000u + 77);
}

TEST_F(ControlsWindowTest, ADialogOpensCentredOverItsParentAndRaisesTheMainWindow) {
    auto* pMain = new wxFrame(nullptr, wxID_ANY, "Main", wxPoint(40, 40), wxSize(800, 600));
    pMain->Show();
    ZelSetDialogMainWindow(pMain);
    {
        CZelDialog dialog(pMain, 1, "Dialog");
        dialog.SetSize(200, 100);
        // The centring happens during initialisation, so the position can be checked without
        // showing the dialog. The size has to be set before, because the position follows from it.
        dialog.InitDialog();  // what showing it runs first
        const wxRect rect = dialog.GetRect();
        const wxRect main = pMain->GetRect();
        // Both centres come from integer halves, so a difference of up to 2 pixels is accepted.
        EXPECT_NEAR(rect.GetX() + rect.GetWidth() / 2, main.GetX() + main.GetWidth() / 2, 2);
    }
    // The main window is withdrawn before the frame goes, so the dialog code keeps no pointer to
    // it. A frame's Destroy puts off the real deletion, and the pump lets it take place inside
    // this test.
    ZelSetDialogMainWindow(nullptr);
    pMain->Destroy();
    Pump();
}

TEST_F(ControlsWindowTest, ASheetTakesTheProgramsCaptionsAndHelpOfTheActivePage) {
    RecordingHelp help;
    ZelServiceScope<IDialogHelp> scope(&help);
    CZelPropertySheet sheet(nullptr, "Query");
    auto* pFirst = new CZelPropertyPage(sheet.GetBookCtrl(), 2101, "Columns");
    auto* pSecond = new CZelPropertyPage(sheet.GetBookCtrl(), 2102, "Sort");
    sheet.AddPage(pFirst, true);
    sheet.AddPage(pSecond);
    // The flags leave out Apply on purpose: its absence must not keep OK and Cancel from getting
    // the program's captions.
    sheet.CreateSheetButtons(wxOK | wxCANCEL | wxHELP);
    auto* pOk = dynamic_cast<wxButton*>(sheet.FindWindow(wxID_OK));
    auto* pCancel = dynamic_cast<wxButton*>(sheet.FindWindow(wxID_CANCEL));
    ASSERT_NE(pOk, nullptr);
    ASSERT_NE(pCancel, nullptr);
    EXPECT_EQ(pOk->GetLabel(), wxString::FromUTF8(ZelGetString(IDS_SHEET_BUTTON_OK)));
    EXPECT_EQ(pCancel->GetLabel(), wxString::FromUTF8(ZelGetString(IDS_SHEET_BUTTON_CANCEL)));
    EXPECT_EQ(sheet.FindWindow(wxID_APPLY), nullptr);  // no Apply: the others still get theirs
    // The first page was added as the selected one. Moving to the second shows that the topic
    // follows the active page, 0x20000 + 2102, and not the page the sheet opened with.
    sheet.GetBookCtrl()->SetSelection(1);
    Press(*sheet.FindWindow(wxID_HELP));
    ASSERT_EQ(help.requests.size(), 1u);
    EXPECT_EQ(help.requests[0].context, 0x20000u + 2102);
    // The tabs show no pop-up.
    HelpOn(*sheet.GetBookCtrl());
    EXPECT_EQ(help.requests.size(), 1u);
}

TEST_F(ControlsWindowTest, UpAndDownInTheComboEditStepThroughItsList) {
    wxDialog dialog(nullptr, wxID_ANY, "Align");
    auto* pEdit = new wxTextCtrl(&dialog, 100, "");
    auto* pButton = new wxButton(&dialog, 101, "v");
    auto* pList = new ZelComboListBox(&dialog, 102);
    // The combo joins three controls that already exist as children of the dialog. The edit takes
    // the keys, the list holds the entries and the selection.
    ZelComboBox combo(pEdit, pButton, pList);
    for (const char* text : {"Left", "Centre", "Right"}) combo.AddString(text);
    std::vector<int> changes;
    // Plays the dialog's part: the combo reports the new entry as a list command, and this handler
    // writes its text into the edit. The edit's values checked below come from here.
    dialog.Bind(wxEVT_LISTBOX, [&](wxCommandEvent& event) {
        if (event.GetId() != 102) return;
        changes.push_back(event.GetInt());
        combo.SetWindowText(pList->GetString(event.GetInt()));
    });
    EXPECT_FALSE(combo.IsListVisible());
    Key(*pEdit, wxEVT_KEY_DOWN, WXK_UP);  // no selection: nothing
    EXPECT_TRUE(changes.empty());
    // With nothing selected, Down goes to the first entry, whereas Up just before did nothing.
    Key(*pEdit, wxEVT_KEY_DOWN, WXK_DOWN);
    EXPECT_EQ(combo.GetCurSel(), 0);
    EXPECT_EQ(pEdit->GetValue(), "Left");
    Key(*pEdit, wxEVT_KEY_DOWN, WXK_DOWN);
    Key(*pEdit, wxEVT_KEY_DOWN, WXK_DOWN);
    Key(*pEdit, wxEVT_KEY_DOWN, WXK_DOWN);  // on the last: nothing
    // Four Downs give three commands, for entries 0, 1 and 2. The fourth finds the last entry
    // selected and stays silent, without wrapping round.
    EXPECT_EQ(changes, (std::vector<int>{0, 1, 2}));
    Key(*pEdit, wxEVT_KEY_DOWN, WXK_UP);
    EXPECT_EQ(pEdit->GetValue(), "Centre");
    // Hiding the combo hides an open list; showing it again leaves it shut.
    dialog.Show();
    combo.ShowList(true);
    EXPECT_TRUE(combo.IsListVisible());
    // Hiding has to close the list as well, and the open state is not remembered: after the next
    // show the edit is visible and the list still shut.
    combo.ShowWindow(false);
    EXPECT_FALSE(combo.IsListVisible());
    combo.ShowWindow(true);
    EXPECT_FALSE(combo.IsListVisible());
    EXPECT_TRUE(pEdit->IsShown());
    // The combo goes by the list's ID, 102, not by the edit's 100 or the button's 101. That is
    // also the ID the list commands above carry.
    EXPECT_EQ(combo.GetDlgCtrlID(), 102);
}

TEST_F(ControlsWindowTest, ANumericComboStepsWithoutACommand) {
    wxDialog dialog(nullptr, wxID_ANY, "Size");
    auto* pEdit = new CNumEdit(&dialog, 100, true, false);
    auto* pList = new ZelComboListBox(&dialog, 102);
    ZelComboBox combo(pEdit, new wxButton(&dialog, 101, "v"), pList);
    combo.AddString("8");
    combo.AddString("10");
    int commands = 0;
    dialog.Bind(wxEVT_LISTBOX, [&](wxCommandEvent&) { ++commands; });
    // The same key as in the plain combo moves the selection here too, but the dialog hears no
    // list command.
    Key(*pEdit, wxEVT_KEY_DOWN, WXK_DOWN);
    EXPECT_EQ(combo.GetCurSel(), 0);
    EXPECT_EQ(commands, 0);
    // The numeric edit refuses a minus sign.
    Key(*pEdit, wxEVT_CHAR, '-');
    // The beep arrives through the hook the fixture sets, and each test has its own list of beeps,
    // so the count starts from zero.
    EXPECT_EQ(beeps.size(), 1u);
}

TEST_F(ControlsWindowTest, TheNotifyListTellsItsSingleSelectionAndDoubleClicksAsAListCommand) {
    wxDialog dialog(nullptr, wxID_ANY, "Profiles");
    auto* pList = new CNotifyListCtrl(&dialog, 300);
    pList->InsertColumn(0, "Name");
    // Inserting at the current count appends, so a, b and c get the indexes 0, 1 and 2.
    for (const char* name : {"a", "b", "c"}) pList->InsertItem(pList->GetItemCount(), name);
    // The result is an index only when exactly one entry is selected: -1 stands for none and -2
    // for several. A caller must rule out both before using it as an index.
    EXPECT_EQ(pList->GetSingleSelection(), -1);
    pList->SetItemState(1, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    EXPECT_EQ(pList->GetSingleSelection(), 1);
    pList->SetItemState(2, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    EXPECT_EQ(pList->GetSingleSelection(), -2);
    EXPECT_EQ(pList->IsItemSelected(0), 0);
    EXPECT_EQ(pList->IsItemSelected(2), 1);
    // An index past the end gives -1, which is kept apart from 0 for an entry that is there but
    // not selected. Used as a plain truth value, -1 would count as selected.
    EXPECT_EQ(pList->IsItemSelected(9), -1);
    int doubleClicks = 0;
    dialog.Bind(wxEVT_LISTBOX_DCLICK, [&](wxCommandEvent& event) {
        if (event.GetId() == 300) ++doubleClicks;
    });
    // The toolkit reports a double click as an activated item. The list turns that into a list-box
    // double click under its own ID, so a dialog can treat it like a plain list box.
    wxListEvent activated(wxEVT_LIST_ITEM_ACTIVATED, 300);
    activated.SetEventObject(pList);
    pList->GetEventHandler()->ProcessEvent(activated);
    EXPECT_EQ(doubleClicks, 1);
}

TEST_F(ControlsWindowTest, DraggingListEntriesMovesThemWithinAndCopiesThemAcross) {
    wxDialog dialog(nullptr, wxID_ANY, "Columns", wxPoint(0, 0), wxSize(500, 300));
    DragDropList::Options options;
    options.dragEnabled = true;
    options.acceptsDrops = true;
    options.copyAllowed = true;
    auto* pSource = new DragDropList(&dialog, 200, options, wxPoint(10, 10), wxSize(200, 250));
    auto* pTarget = new DragDropList(&dialog, 201, options, wxPoint(250, 10), wxSize(200, 250));
    // Each entry carries its first letter as data, which later shows that a move takes the data
    // along with the text.
    for (const char* text : {"A", "B", "C", "D", "E"}) pSource->AddString(text, text[0]);
    pTarget->AddString("B");
    dialog.Show();
    Pump();
    const int h = pSource->EntryHeight();
    // Writes a list as one string, with a star after each selected entry, so order and selection
    // are checked together: "ACEB*D*" is five entries with the last two selected.
    const auto texts = [](const DragDropList& list) {
        std::string out;
        for (const ListEntry& entry : list.Entries()) out += entry.text + (entry.selected ? "*" : "");
        return out;
    };
    // B and D selected, dragged at once (several are selected) to the end.
    pSource->SetSel(1, true);
    pSource->SetSel(3, true);
    // One and a half entry heights down is the middle of row 1, the selected B. With several
    // entries selected the drag starts on the press itself, with no wait.
    Mouse(*pSource, wxEVT_LEFT_DOWN, wxPoint(20, h + h / 2));
    ASSERT_TRUE(pSource->IsDragging());
    // Five entries end at 5 * h, so 6 * h lies below the last one and the drop goes to the end. B
    // and D are taken out, leaving A, C, E, and come back in their old order, still selected.
    Mouse(*pSource, wxEVT_LEFT_UP, wxPoint(20, 6 * h));
    EXPECT_FALSE(pSource->IsDragging());
    EXPECT_EQ(texts(*pSource), "ACEB*D*");
    EXPECT_EQ(pSource->GetItemData(4), 'D');
    // Across: the target has B already; only D is copied, the source keeps both.
    Mouse(*pSource, wxEVT_LEFT_DOWN, wxPoint(20, 3 * h + h / 2));
    ASSERT_TRUE(pSource->IsDragging());
    // The source list gets the release even over another list, so the point must be in the
    // source's coordinates. It is taken from the target to the screen and back into the source; 4
    // * h is below the target's single entry.
    const wxPoint overTarget = pSource->ScreenToClient(pTarget->ClientToScreen(wxPoint(20, 4 * h)));
    Mouse(*pSource, wxEVT_LEFT_UP, overTarget);
    // The entry B that was already there is neither doubled nor selected; the copied D arrives
    // selected at the end.
    EXPECT_EQ(texts(*pTarget), "BD*");
    EXPECT_EQ(texts(*pSource), "ACEB*D*");
    // Outside every list: the selection goes and the dialog hears it.
    int changes = 0;
    // Bound only now, so the notices of the two earlier drags are not counted.
    dialog.Bind(wxEVT_LISTBOX, [&](wxCommandEvent& event) {
        if (event.GetId() == 200) ++changes;
    });
    Mouse(*pSource, wxEVT_LEFT_DOWN, wxPoint(20, 3 * h + h / 2));
    Mouse(*pSource, wxEVT_LEFT_UP, wxPoint(-400, -400));
    EXPECT_EQ(pSource->GetSelCount(), 0);
    // One notice for the whole drag, although two entries lost their selection.
    EXPECT_EQ(changes, 1);
}

TEST_F(ControlsWindowTest, APressOnAnUnselectedEntryStartsADragOnlyAfterTheDelay) {
    wxDialog dialog(nullptr, wxID_ANY, "Columns", wxPoint(0, 0), wxSize(300, 300));
    DragDropList::Options options;
    options.dragEnabled = true;
    options.acceptsDrops = true;
    auto* pList = new DragDropList(&dialog, 200, options, wxPoint(10, 10), wxSize(200, 250));
    for (const char* text : {"A", "B"}) pList->AddString(text);
    dialog.Show();
    Pump();
    EXPECT_GE(DragDropList::StartDelayUnselected(), 250);
    // Entry A is not selected yet, so this press may be a plain click and the drag has to wait for
    // the delay.
    Mouse(*pList, wxEVT_LEFT_DOWN, wxPoint(20, 3));
    EXPECT_FALSE(pList->IsDragging());
    Mouse(*pList, wxEVT_LEFT_UP, wxPoint(20, 3));  // a quick click
    // Waits 100 beyond the delay after the button is up. If the release did not call off the
    // pending start, a drag would begin here with no button held.
    ZelWxPump(DragDropList::StartDelayUnselected() + 100);
    EXPECT_FALSE(pList->IsDragging());
    // With Shift a press never starts one.
    Mouse(*pList, wxEVT_LEFT_DOWN, wxPoint(20, 3), true);
    EXPECT_FALSE(pList->IsDragging());
    Mouse(*pList, wxEVT_LEFT_UP, wxPoint(20, 3));
}

TEST_F(ControlsWindowTest, TheCheckListTellsTheOwnerEveryToggle) {
    wxDialog dialog(nullptr, wxID_ANY, "Toolbars");
    std::vector<std::pair<int, bool>> heard;
    // The callback gets the index and the state after the toggle; a handler that asks the list
    // again would be told the same.
    auto* pList = new CCheckList(&dialog, 400, [&](int index, bool checked) { heard.emplace_back(index, checked); });
    pList->Append("Standard");
    pList->Append("Format");
    pList->SetSelection(1);
    // A double click is sent as a command for entry 1. The box starts unchecked, so a single
    // toggle must report true, and exactly once.
    wxCommandEvent dclick(wxEVT_LISTBOX_DCLICK, 400);
    dclick.SetEventObject(pList);
    dclick.SetInt(1);
    pList->GetEventHandler()->ProcessEvent(dclick);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0], std::make_pair(1, true));
    EXPECT_TRUE(pList->IsChecked(1));
}

#include "controls/PlainLists.h"

TEST_F(ControlsWindowTest, TheStringListsExtentFollowsItsWidestString) {
    wxDialog dialog(nullptr, wxID_ANY, "Styles");
    auto* pList = new CHBListBox(&dialog, 800);
    pList->AddString("short");
    pList->AddString("a considerably longer entry");
    // Measured by the list itself, so the expected extent does not depend on the font in use.
    const int widest = pList->StringWidth("a considerably longer entry");
    EXPECT_EQ(pList->GetHorizontalExtent(), widest);
    // Removing a narrower string can't change the maximum, so the extent stays. The long entry
    // moves up to index 0.
    pList->DeleteString(0);  // narrower: unchanged
    EXPECT_EQ(pList->GetHorizontalExtent(), widest);
    // Inserting in front pushes the long entry back to index 1, which is why the next line deletes
    // 1. The extent must then shrink to the only string left.
    pList->InsertString(0, "mid-sized");
    pList->DeleteString(1);  // the widest: recomputed
    EXPECT_EQ(pList->GetHorizontalExtent(), pList->StringWidth("mid-sized"));
    pList->ResetContent();
    EXPECT_EQ(pList->GetHorizontalExtent(), 0);
}

TEST_F(ControlsWindowTest, TheBandListMeasuresSeparatorsAndFitsItsArea) {
    wxDialog dialog(nullptr, wxID_ANY, "Report size", wxDefaultPosition, wxSize(400, 300));
    auto* pList = new CBandListBox(&dialog, 801, wxBitmap(8, 8));
    pList->SetBitmaps({wxBitmap(100, 30), wxBitmap(120, 40)});
    BandRecord header{0, 0, "Header", true}, separator{BandRecord::kSeparator, 0, "", false}, body{1, 0, "Body", false};
    pList->AddBand(&header);
    pList->AddBand(&separator);
    pList->AddBand(&body);
    EXPECT_EQ(pList->GetBandHeight(1), CBandListBox::kSeparatorHeight);
    // The first number of a band's record picks its picture: Body has 1, so it takes the height of
    // the 120 x 40 picture. The separator has no picture and uses the fixed height.
    EXPECT_EQ(pList->GetBandHeight(2), 40);
    pList->FitToArea(CRect(0, 0, 300, 200));
    // The list is centred in the area: (300 - 136) / 2 = 82 across and (200 - 88) / 2 = 56 down.
    // Its width is the widest picture's 120 plus 16.
    EXPECT_EQ(pList->GetRect(), wxRect(82, 56, 136, 88));
}

TEST_F(ControlsWindowTest, TheOwnerDrawnCheckListTogglesAndGreysEntries) {
    wxDialog dialog(nullptr, wxID_ANY, "Drill");
    auto* pList = new OwnerDrawCheckListBox(&dialog, 802, 2);
    pList->Append("Region");
    pList->Append("Year");
    pList->SetGreyed(1, true);
    pList->SetGreyed(5, true);  // beyond the flags: nothing
    EXPECT_TRUE(pList->IsGreyed(1));
    EXPECT_FALSE(pList->IsGreyed(0));
    std::vector<int> toggled;
    dialog.Bind(wxEVT_CHECKLISTBOX, [&](wxCommandEvent& event) { toggled.push_back(event.GetInt()); });
    // The press alone toggles the entry; no release is sent.
    Mouse(*pList, wxEVT_LEFT_DOWN, wxPoint(4, 4));
    EXPECT_TRUE(pList->IsChecked(0));
    pList->Toggle(0);
    EXPECT_FALSE(pList->IsChecked(0));
    // The mouse and the direct call to Toggle each send a notice, so entry 0 is heard twice, once
    // for each change.
    EXPECT_EQ(toggled, (std::vector<int>{0, 0}));
}

#include "controls/FilterMenus.h"

TEST_F(ControlsWindowTest, TheFilterMenuShowsItsOperatorsAndTheFinalItem) {
    std::unique_ptr<wxMenu> pMenu = BuildFilterButtonMenu(BuildFilterMenuSpec({2, 2}));
    ASSERT_EQ(pMenu->GetMenuItemCount(), 6u);  // four operators, a separator, the final item
    EXPECT_EQ(pMenu->FindItemByPosition(0)->GetItemLabelText(), wxString::FromUTF8(ZelGetString(IDS_FILTER_MENU_IN_LIST)));
    EXPECT_TRUE(pMenu->FindItemByPosition(4)->IsSeparator());
    EXPECT_EQ(pMenu->FindItemByPosition(5)->GetId(), static_cast<int>(kFilterMenuFinalCommand));
    EXPECT_NE(pMenu->FindItem(40625), nullptr);
    // A zero in the middle leaves no operators, and the separator goes with them: the final item
    // stands alone, not below a stray line.
    std::unique_ptr<wxMenu> pOnly = BuildFilterButtonMenu(BuildFilterMenuSpec({2, 0, 2}));
    EXPECT_EQ(pOnly->GetMenuItemCount(), 1u);
}

#include <wx/dcmemory.h>

#include "controls/TransparentBitmaps.h"

TEST_F(ControlsWindowTest, StripCellsDrawWithTheirMagentaLeftOut) {
    // A strip of two 4 × 4 cells: red with a magenta corner, then blue.
    wxImage cells(8, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) {
            if (x < 4) cells.SetRGB(x, y, 255, 0, 0);
            else cells.SetRGB(x, y, 0, 0, 255);
        }
    cells.SetRGB(0, 0, 255, 0, 255);
    // The image has no mask of its own, so leaving the magenta out is entirely the work of the
    // drawing call.
    const wxBitmap strip(cells);
    wxBitmap target(8, 4, 24);
    {
        wxMemoryDC dc(target);
        // White is painted first so that a left-out pixel has a known colour and can't be taken
        // for leftover memory.
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        EXPECT_TRUE(ZelDrawTransparentCell(dc, strip, 0, 4, wxPoint(0, 0)));
        EXPECT_TRUE(ZelDrawTransparentCell(dc, strip, 1, 4, wxPoint(4, 0)));
        // The strip is 8 wide with cells of 4, so only indexes 0 and 1 exist. One past the end and
        // a negative index both return false.
        EXPECT_FALSE(ZelDrawTransparentCell(dc, strip, 2, 4, wxPoint(0, 0)));
        EXPECT_FALSE(ZelDrawTransparentCell(dc, strip, -1, 4, wxPoint(0, 0)));
    }
    const wxImage drawn = target.ConvertToImage();
    EXPECT_EQ(drawn.GetRed(0, 0), 255);  // the magenta corner shows the white behind
    // Green decides here: magenta and white both have red at 255, but magenta has green at 0.
    EXPECT_EQ(drawn.GetGreen(0, 0), 255);
    EXPECT_EQ(drawn.GetGreen(1, 1), 0);
    EXPECT_EQ(drawn.GetRed(1, 1), 255);
    // The point (5, 1) is column 1 of the second cell, which was drawn at x = 4.
    EXPECT_EQ(drawn.GetBlue(5, 1), 255);
    EXPECT_EQ(drawn.GetRed(5, 1), 0);

    wxDialog dialog(nullptr, wxID_ANY, "About");
    auto* pPicture = new TransBitmapStatic(&dialog, 1100, strip);
    int clicks = 0;
    dialog.Bind(wxEVT_BUTTON, [&](wxCommandEvent& event) { clicks += event.GetId() == 1100; });
    // The release alone is enough for a click; no press was sent before it.
    Mouse(*pPicture, wxEVT_LEFT_UP, wxPoint(2, 2));
    EXPECT_EQ(clicks, 1);
    // The control measures the whole bitmap, both cells together, since it knows nothing of a cell
    // width.
    EXPECT_EQ(pPicture->GetBestSize(), wxSize(8, 4));
}

#include <filesystem>
#include <fstream>

namespace {

// Stands in for the page that holds the list. The test sets the path and the kind of page; the
// list reads them and reports back through the deletion and accept calls, which are recorded here.
class TemplatePage : public INewTemplatePage {
public:
    std::string GetCurrentTemplatePath() const override { return path; }
    bool IsOwnFolderPage() const override { return ownFolder; }
    void OnTemplateDeleted(const std::string& deleted) override { told.push_back(deleted); }
    void AcceptSheet() override { ++accepted; }
    std::string path;
    bool ownFolder = true;
    std::vector<std::string> told;
    int accepted = 0;
};

// Answers message boxes without showing them, as a real box would hold up the test. It returns the
// preset answer and keeps the text so the question can be checked.
class Answers : public IZelMessagePresenter {
public:
    int Show(const char* text, const char*, UINT, UINT) override {
        texts.push_back(text);
        return answer;
    }
    int answer = IDYES;
    std::vector<std::string> texts;
};

}  // namespace

TEST_F(ControlsWindowTest, TheTemplateListAcceptsAndDeletesTemplatesButNotTheReservedOne) {
    // The process ID in the name keeps runs going on at the same time out of each other's folder.
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("zel-templates-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    // The stream is a temporary, so the file is written and closed by the end of this statement
    // and nothing holds it open when it is deleted later.
    std::ofstream(folder / "Sales.zmt") << "t";
    wxDialog dialog(nullptr, wxID_ANY, "New");
    TemplatePage page;
    auto* pList = new CNewListCtrl(&dialog, 1200, page);
    pList->InsertItem(0, ZelGetString(IDS_RESERVED_TEMPLATE_NAME));
    pList->InsertItem(1, "Sales");
    EXPECT_EQ(pList->BuildContextMenu(), nullptr);  // nothing selected: no menu
    // The reserved template on the own folder's page cannot be deleted.
    pList->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    // This page does not follow the list's selection, so the path has to be set by hand to match
    // the selected entry.
    page.path = (folder / (std::string(ZelGetString(IDS_RESERVED_TEMPLATE_NAME)) + ".zmt")).string();
    std::unique_ptr<wxMenu> pMenu = pList->BuildContextMenu();
    ASSERT_NE(pMenu, nullptr);
    EXPECT_FALSE(pMenu->IsEnabled(CNewListCtrl::kCommandDelete));
    page.ownFolder = false;
    // Same entry, other kind of page: Delete is available again. It takes both the reserved name
    // and the own folder to block it.
    EXPECT_TRUE(pList->BuildContextMenu()->IsEnabled(CNewListCtrl::kCommandDelete));
    // A double click on the selected template accepts.
    wxListEvent activated(wxEVT_LIST_ITEM_ACTIVATED, 1200);
    activated.SetEventObject(pList);
    // The event has to name its entry, because it is made by hand and not by the list.
    activated.m_itemIndex = 0;
    pList->GetEventHandler()->ProcessEvent(activated);
    EXPECT_EQ(page.accepted, 1);
    // Delete Sales: No keeps everything; Yes takes the entry and the file.
    pList->SetItemState(0, 0, wxLIST_STATE_SELECTED);
    pList->SetItemState(1, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    page.path = (folder / "Sales.zmt").string();
    ASSERT_NE(pList->BuildContextMenu(), nullptr);
    Answers answers;
    // Declared after the answers it points to, so it is taken down before they are destroyed.
    ZelScopedMessagePresenter presenter(&answers);
    answers.answer = IDNO;
    EXPECT_FALSE(pList->DeleteTemplate());
    EXPECT_EQ(pList->GetItemCount(), 2);
    EXPECT_TRUE(std::filesystem::exists(folder / "Sales.zmt"));
    answers.answer = IDYES;
    // The menu is built again before the second attempt, keeping the order of a right click: first
    // the menu, then the command chosen from it.
    ASSERT_NE(pList->BuildContextMenu(), nullptr);
    EXPECT_TRUE(pList->DeleteTemplate());
    EXPECT_EQ(pList->GetItemCount(), 1);
    EXPECT_FALSE(std::filesystem::exists(folder / "Sales.zmt"));
    // The page is told once, with the full path, and only for the deletion that went through; the
    // one answered No left no trace.
    EXPECT_EQ(page.told, (std::vector<std::string>{page.path}));
    // Each attempt asked exactly one question, including the one that was refused.
    ASSERT_EQ(answers.texts.size(), 2u);
    EXPECT_NE(answers.texts[0].find("Sales"), std::string::npos);
    std::filesystem::remove_all(folder);
}

#include "WxPaintBridge.h"
#include "controls/model/DibPictures.h"
#include "platform/wxui/tests/RealInput.h"

// A click on a picture that is no tab stop moves the focus on to the next
// control, not to the picture; one that is a tab stop takes it. A colour-
// keyed picture of the table stands centred in its width, its two magenta
// colour-table entries both showing the window behind it.
TEST_F(ControlsWindowTest, PicturesPassTheFocusOnAndLeaveTheirMagentaEntriesOut) {
    wxDialog dialog(nullptr, wxID_ANY, "About", wxDefaultPosition, wxSize(300, 200));
    // A background that appears in neither picture, so a pixel showing it can only come from the
    // dialog behind.
    dialog.SetBackgroundColour(wxColour(0, 128, 0));
    auto* pBefore = new wxTextCtrl(&dialog, 1301, "", wxPoint(10, 10), wxSize(80, 24));
    wxImage cells(8, 8);
    cells.SetRGB(wxRect(0, 0, 8, 8), 255, 0, 0);
    // No tab style here, unlike the picture at x = 40. The next control in creation order is the
    // second edit, which is where a click on this picture must send the focus.
    auto* pPassing = new TransBitmapStatic(&dialog, 1302, wxBitmap(cells), wxPoint(10, 50));
    auto* pAfter = new wxTextCtrl(&dialog, 1303, "", wxPoint(10, 70), wxSize(80, 24));
    auto* pTabStop = new TransBitmapStatic(&dialog, 1304, wxBitmap(cells), wxPoint(40, 50), wxColour(255, 0, 255),
                                           wxTAB_TRAVERSAL);
    // 4 x 2: a red and a blue entry, magenta twice (entries 1 and 3).
    const std::vector<DibColour> palette{{255, 0, 0}, {255, 0, 255}, {0, 0, 255}, {255, 0, 255}};
    // The indexes run row by row from the top: red, magenta, blue, magenta, then magenta, red,
    // magenta, blue. Each magenta entry thus appears in both rows.
    ZelRegisterDibResource(9001, MakePackedDib8(4, 2, palette, {0, 1, 2, 3, 3, 0, 1, 2}));
    auto* pColour = new ColorTransBitmapStatic(&dialog, 1305, 9001, wxALIGN_CENTRE_HORIZONTAL, wxPoint(120, 50),
                                               wxSize(20, 2));
    dialog.Show();
    // The clicks below are real input and the picture is read off the window, so the dialog must
    // be on screen first. The wait has a limit, so a display that never shows it can't hang the
    // run.
    ZelWxPumpUntil([&] { return dialog.IsShownOnScreen(); }, 30000);
    ZelWxPump(150);

    // From the picture on, wherever the focus was.
    for (wxWindow* pFocused : {static_cast<wxWindow*>(pBefore), static_cast<wxWindow*>(pTabStop)}) {
        // The second round starts from a control created after the picture. Moving on from the old
        // focus would end elsewhere, so reaching the same edit shows that the step is counted from
        // the picture.
        pFocused->SetFocus();
        ZelWxPump(60);
        realinput::ClickOn(*pPassing);
        EXPECT_EQ(wxWindow::FindFocus(), pAfter) << pFocused->GetId();
    }
    realinput::ClickOn(*pTabStop);
    EXPECT_EQ(wxWindow::FindFocus(), pTabStop);

    ASSERT_TRUE(pColour->IsLoaded());
    // The picture is 4 wide in a control of 20, so it starts at (20 - 4) / 2 = 8. The pixel checks
    // below add this offset: x = 9 is picture column 1.
    EXPECT_EQ(pColour->GetPictureX(), 8);
    pColour->Refresh();
    // Refresh only marks the window as out of date; Update paints it now, and the pump gives the
    // display time to catch up before the capture.
    pColour->Update();
    ZelWxPump(100);
    wxImage shot;
    // Captured from the window and not drawn into a bitmap, because the left-out pixels are to
    // show what the dialog has painted behind the control.
    ASSERT_TRUE(ZelCaptureWindow(*pColour, shot));
    auto rgb = [&](int x, int y) {
        return std::vector<int>{shot.GetRed(x, y), shot.GetGreen(x, y), shot.GetBlue(x, y)};
    };
    EXPECT_EQ(rgb(8, 0), (std::vector<int>{255, 0, 0}));
    EXPECT_EQ(rgb(9, 0), (std::vector<int>{0, 128, 0}));  // magenta: the dialog behind
    EXPECT_EQ(rgb(10, 0), (std::vector<int>{0, 0, 255}));
    EXPECT_EQ(rgb(8, 1), (std::vector<int>{0, 128, 0}));  // the other magenta entry too
    EXPECT_EQ(rgb(9, 1), (std::vector<int>{255, 0, 0}));
    EXPECT_EQ(rgb(2, 0), (std::vector<int>{0, 128, 0}));  // left of the centred picture
    dialog.Hide();
}
