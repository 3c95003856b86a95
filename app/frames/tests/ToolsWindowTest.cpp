// The Tools menu's windows on the virtual X server the test runner starts
// (scripts/with-xvfb.sh): the tool-bar customisation dialog over the main
// window's bars, the macro file dialog's actions, and the menu itself.
#include <gtest/gtest.h>

#include <wx/aui/framemanager.h>
#include <wx/checklst.h>
#include <wx/frame.h>
#include <wx/listbox.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

#include <gtk/gtk.h>

#include <algorithm>

#include <wx/menu.h>

#include <functional>
#include <string>
#include <vector>

#include "PrefStore.h"
#include "WxModal.h"
#include "ZelMessageBox.h"
#include "ZelTestFolder.h"
#include "ZelTextIds.h"
#include "app/AppToolCommands.h"
#include "app/frames/FrameCommands.h"
#include "app/frames/LaunchItemDialog.h"
#include "app/frames/MacroFileDialog.h"
#include "app/frames/MainToolBars.h"
#include "app/frames/ToolBarCustomizeDialog.h"
#include "app/frames/ToolsMenuCommands.h"
#include "controls/Pickers.h"
#include "controls/tests/ControlsWindowTest.h"
#include "platform/wxui/tests/RealInput.h"
#include "services/toolbars/ToolBarLayout.h"
#include "dialogs/format/tests/FormatWindowTest.h"

namespace {

using fmtwintest::Click;

// Dialogs answered by the test's steps for their name.
struct StepRunner : IWxModalRunner {
    int Run(wxDialog& dialog, const std::string& name) override {
        asked.push_back(name);
        dialog.SetReturnCode(0);
        if (steps) steps(dialog, name);
        return dialog.GetReturnCode() != 0 ? dialog.GetReturnCode() : wxID_OK;
    }
    std::function<void(wxDialog&, const std::string&)> steps;
    std::vector<std::string> asked;
};

class ToolsWindowTest : public ControlsWindowTest {
protected:
    void SetUp() override {
        ControlsWindowTest::SetUp();
        if (IsSkipped()) return;
        m_pFrame = new wxFrame(nullptr, wxID_ANY, "tools", wxPoint(40, 40), wxSize(900, 600));
        auto* pCentre = new wxWindow(m_pFrame, wxID_ANY);
        m_pBars = std::make_unique<MainToolBars>(*m_pFrame, *pCentre);
        m_pBars->LoadLayout(m_folder.File("layout.ini"));
        m_pFrame->Show();
        Pump();
    }
    void TearDown() override {
        if (m_pFrame != nullptr) {
            m_pBars.reset();
            m_pFrame->Destroy();
        }
        ControlsWindowTest::TearDown();
    }

    zeltest::TempFolder m_folder{"tools-window"};
    wxFrame* m_pFrame = nullptr;
    std::unique_ptr<MainToolBars> m_pBars;
    StepRunner m_runner;
    ZelRecordingPresenter m_boxes;
    ZelScopedMessagePresenter m_presenter{&m_boxes};
};

TEST_F(ToolsWindowTest, TheCustomizerShowsHidesAndMakesBarsWhileTheFlagIsSet) {
    ToolBarCustomizeDialog* pDialog = OpenToolBarCustomizer(m_pFrame, *m_pBars, m_runner);
    ASSERT_NE(pDialog, nullptr);
    EXPECT_EQ(OpenToolBarCustomizer(m_pFrame, *m_pBars, m_runner), pDialog);
    EXPECT_TRUE(toolbars::IsCustomizingToolBars());
    const UINT nFirst = m_pBars->Set().Bars()[0].nId;
    ASSERT_TRUE(m_pBars->IsBarShown(nFirst));
    Click(*pDialog, 10958);
    EXPECT_FALSE(m_pBars->IsBarShown(nFirst));
    EXPECT_EQ(pDialog->FindWindow(10958)->GetLabel(), wxString::FromUTF8(ZelGetString(IDS_TBCUST_SHOW)));
    // A built-in bar is reset, not deleted.
    EXPECT_TRUE(pDialog->FindWindow(10961)->IsShown());
    EXPECT_FALSE(pDialog->FindWindow(10963)->IsShown());

    m_runner.steps = [](wxDialog& dialog, const std::string& name) {
        ASSERT_EQ(name, "toolbar-new");
        dynamic_cast<wxTextCtrl*>(dialog.FindWindow(10966))->ChangeValue("Mine");
        dialog.SetReturnCode(wxID_OK);
    };
    Click(*pDialog, 10960);
    ASSERT_EQ(m_pBars->Set().Bars().size(), 4u);
    const UINT nMine = m_pBars->Set().Bars()[3].nId;
    EXPECT_NE(m_pBars->BarWindow(nMine), nullptr);
    EXPECT_EQ(pDialog->Model().Selected(), 3);
    EXPECT_TRUE(pDialog->FindWindow(10963)->IsShown());
    // A second bar of that name is refused.
    Click(*pDialog, 10960);
    EXPECT_EQ(m_pBars->Set().Bars().size(), 4u);
    ASSERT_EQ(m_boxes.Boxes().size(), 1u);
    Click(*pDialog, 10963);
    EXPECT_EQ(m_pBars->Set().Bars().size(), 3u);

    // A bar closed with its own button loses its check.
    const UINT nSecond = m_pBars->Set().Bars()[1].nId;
    auto* pList = dynamic_cast<wxCheckListBox*>(pDialog->FindWindow(10964));
    ASSERT_NE(pList, nullptr);
    ASSERT_TRUE(pList->IsChecked(1));
    wxAuiPaneInfo pane;
    pane.window = m_pBars->BarWindow(nSecond);
    wxAuiManagerEvent closed(wxEVT_AUI_PANE_CLOSE);
    closed.SetPane(&pane);
    m_pFrame->GetEventHandler()->ProcessEvent(closed);
    EXPECT_FALSE(m_pBars->Set().Bars()[1].bVisible);
    EXPECT_FALSE(pList->IsChecked(1));

    pDialog->Close();
    Pump();
    EXPECT_FALSE(toolbars::IsCustomizingToolBars());
}

TEST_F(ToolsWindowTest, AButtonDroppedOnABarGoesBeforeTheButtonThere) {
    ToolBarCustomizeDialog* pDialog = OpenToolBarCustomizer(m_pFrame, *m_pBars, m_runner);
    const toolbars::ToolBar& main = m_pBars->Set().Bars()[0];
    const size_t nBefore = main.buttons.size();
    wxToolBar* pWindow = m_pBars->BarWindow(main.nId);
    ASSERT_NE(pWindow, nullptr);
    // Item 0 of the File category is New Report; dropped on the bar's first
    // button it comes first.
    const wxPoint first = pWindow->ClientToScreen(wxPoint(12, pWindow->GetClientSize().GetHeight() / 2));
    ASSERT_TRUE(pDialog->DropButton(0, first));
    const toolbars::ToolBar& after = m_pBars->Set().Bars()[0];
    ASSERT_EQ(after.buttons.size(), nBefore + 1);
    EXPECT_EQ(after.buttons[0], 41084u);
    EXPECT_EQ(after.buttons[1], 41084u);
    // Nowhere near a bar nothing happens.
    EXPECT_FALSE(pDialog->DropButton(0, wxPoint(-500, -500)));
    EXPECT_EQ(m_pBars->Set().Bars()[0].buttons.size(), nBefore + 1);
    pDialog->Close();
    Pump();
}

// The middle of item n of the bar window, in its client coordinates (the
// toolkit's bar knows its items' places).
wxPoint ItemMiddle(wxToolBar& window, int n) {
    GtkToolbar* pToolbar = ToolkitBarOf(window);
    if (pToolbar == nullptr || n >= gtk_toolbar_get_n_items(pToolbar)) return wxDefaultPosition;
    GtkWidget* pItem = GTK_WIDGET(gtk_toolbar_get_nth_item(pToolbar, n));
    GtkAllocation allocation;
    gtk_widget_get_allocation(pItem, &allocation);
    int x = 0, y = 0;
    gtk_widget_translate_coordinates(pItem, static_cast<GtkWidget*>(window.GetHandle()), allocation.width / 2,
                                     allocation.height / 2, &x, &y);
    return wxPoint(x, y);
}

// While the bars are customised, the mouse carries a bar's button: let go
// over another button of the bar it goes before that one, let go off every
// bar it is removed; the layout written afterwards keeps both changes.
// Without customising, a press on a button carries nothing.
TEST_F(ToolsWindowTest, TheMouseMovesAndRemovesBarButtonsWhileCustomising) {
    const UINT nMain = m_pBars->Set().Bars()[0].nId;
    const std::vector<UINT> before = m_pBars->Set().Bars()[0].buttons;
    ASSERT_GE(before.size(), 5u);
    ASSERT_NE(before[3], toolbars::kSeparatorId);
    auto window = [&] { return m_pBars->BarWindow(nMain); };
    ASSERT_NE(window(), nullptr);
    m_pFrame->Raise();
    Pump();

    // Not customising: the press is the bar's own, nothing moves.
    realinput::Drag(*window(), ItemMiddle(*window(), 0), *window(), ItemMiddle(*window(), 3));
    Pump();
    EXPECT_EQ(m_pBars->Set().Bars()[0].buttons, before);

    ToolBarCustomizeDialog* pDialog = OpenToolBarCustomizer(m_pFrame, *m_pBars, m_runner);
    ASSERT_NE(pDialog, nullptr);
    // The dialog stands aside, off the bars.
    pDialog->Move(m_pFrame->GetScreenRect().GetRight() + 20, 40);
    Pump();

    // The first button onto the fourth: it goes before it.
    realinput::Drag(*window(), ItemMiddle(*window(), 0), *window(), ItemMiddle(*window(), 3) - wxPoint(4, 0));
    ASSERT_TRUE(ZelWxPumpUntil([&] { return m_pBars->Set().Bars()[0].buttons != before; }, 30000));
    std::vector<UINT> moved = before;
    moved.erase(moved.begin());
    moved.insert(moved.begin() + 2, before[0]);
    EXPECT_EQ(m_pBars->Set().Bars()[0].buttons, moved);

    // The (new) first button dragged into the frame's middle, off every
    // bar: removed.
    ASSERT_NE(window(), nullptr);
    const wxSize frame = m_pFrame->GetClientSize();
    realinput::Drag(*window(), ItemMiddle(*window(), 0), *m_pFrame, wxPoint(frame.x / 2, frame.y * 2 / 3));
    ASSERT_TRUE(ZelWxPumpUntil([&] { return m_pBars->Set().Bars()[0].buttons.size() == before.size() - 1; }, 30000));
    std::vector<UINT> removed = moved;
    removed.erase(removed.begin());
    EXPECT_EQ(m_pBars->Set().Bars()[0].buttons, removed);

    pDialog->Close();
    Pump();
    // The layout keeps both.
    const std::string file = m_folder.File("moved.ini");
    ASSERT_TRUE(m_pBars->SaveLayout(file));
    toolbars::ToolBarSet read;
    LoadToolBarLayout(read, file);
    const toolbars::ToolBar* pRead = read.FindBar(nMain);
    ASSERT_NE(pRead, nullptr);
    EXPECT_EQ(pRead->buttons, removed);
}

// The index of the first separator of a bar at or after n.
size_t SeparatorFrom(const std::vector<UINT>& buttons, size_t n) {
    while (n < buttons.size() && buttons[n] != toolbars::kSeparatorId) ++n;
    return n;
}

// A separator and the format bar's face box are carried as buttons are
// (the box is disabled with nothing selected, until customising starts);
// the box moves and goes with its separators. Each move is read back from
// the saved layout.
TEST_F(ToolsWindowTest, TheMouseCarriesSeparatorsAndTheFormatBoxesWhileCustomising) {
    const UINT nMain = m_pBars->Set().Bars()[0].nId;
    const UINT nFormat = m_pBars->Set().Bars()[1].nId;
    auto window = [&](UINT nBar) { return m_pBars->BarWindow(nBar); };
    auto buttons = [&](UINT nBar) { return m_pBars->Set().FindBar(nBar)->buttons; };
    const std::vector<UINT> mainBefore = buttons(nMain);
    const std::vector<UINT> formatBefore = buttons(nFormat);
    ASSERT_EQ(formatBefore[0], 119u);
    const size_t nSeparator = SeparatorFrom(mainBefore, 0);
    ASSERT_LT(nSeparator + 4, mainBefore.size());
    ASSERT_NE(window(nMain), nullptr);
    ASSERT_NE(window(nFormat), nullptr);
    m_pFrame->Raise();
    Pump();

    // Not customising: a press on a separator or a box carries nothing.
    realinput::Drag(*window(nMain), ItemMiddle(*window(nMain), static_cast<int>(nSeparator)), *m_pFrame,
                    wxPoint(m_pFrame->GetClientSize().x / 2, m_pFrame->GetClientSize().y * 2 / 3));
    EXPECT_EQ(buttons(nMain), mainBefore);

    ToolBarCustomizeDialog* pDialog = OpenToolBarCustomizer(m_pFrame, *m_pBars, m_runner);
    ASSERT_NE(pDialog, nullptr);
    pDialog->Move(m_pFrame->GetScreenRect().GetRight() + 20, 40);
    Pump();

    // The separator onto the button three places on: it goes before it.
    const int nOnto = static_cast<int>(nSeparator) + 3;
    realinput::Drag(*window(nMain), ItemMiddle(*window(nMain), static_cast<int>(nSeparator)), *window(nMain),
                    ItemMiddle(*window(nMain), nOnto) - wxPoint(4, 0));
    ASSERT_TRUE(ZelWxPumpUntil([&] { return buttons(nMain) != mainBefore; }, 30000));
    std::vector<UINT> mainMoved = mainBefore;
    mainMoved.erase(mainMoved.begin() + static_cast<std::ptrdiff_t>(nSeparator));
    mainMoved.insert(mainMoved.begin() + nOnto - 1, toolbars::kSeparatorId);
    EXPECT_EQ(buttons(nMain), mainMoved);

    // The next separator off every bar: removed.
    const size_t nNext = SeparatorFrom(mainMoved, static_cast<size_t>(nOnto));
    ASSERT_LT(nNext, mainMoved.size());
    const wxSize frame = m_pFrame->GetClientSize();
    realinput::Drag(*window(nMain), ItemMiddle(*window(nMain), static_cast<int>(nNext)), *m_pFrame,
                    wxPoint(frame.x / 2, frame.y * 2 / 3));
    ASSERT_TRUE(ZelWxPumpUntil([&] { return buttons(nMain).size() == mainMoved.size() - 1; }, 30000));
    std::vector<UINT> mainRemoved = mainMoved;
    mainRemoved.erase(mainRemoved.begin() + static_cast<std::ptrdiff_t>(nNext));
    EXPECT_EQ(buttons(nMain), mainRemoved);

    // The face box onto the format bar's first style button (after three
    // boxes and their separators).
    ASSERT_EQ(formatBefore[6], 41000u);
    realinput::Drag(*window(nFormat), ItemMiddle(*window(nFormat), 0), *window(nFormat),
                    ItemMiddle(*window(nFormat), 6) - wxPoint(4, 0));
    ASSERT_TRUE(ZelWxPumpUntil([&] { return buttons(nFormat) != formatBefore; }, 30000));
    // It takes its separator along and keeps apart from the style
    // buttons by a new one.
    std::vector<UINT> formatMoved = formatBefore;
    formatMoved.erase(formatMoved.begin(), formatMoved.begin() + 2);
    formatMoved.insert(formatMoved.begin() + 4, {119u, toolbars::kSeparatorId});
    EXPECT_EQ(buttons(nFormat), formatMoved);
    // The box made again in its new place still lists the faces.
    wxToolBar* pFormat = window(nFormat);
    ASSERT_NE(pFormat, nullptr);
    auto* pFace = dynamic_cast<CFaceComboBox*>(pFormat->FindWindow(119));
    ASSERT_NE(pFace, nullptr);
    EXPECT_GT(pFace->GetCount(), 0u);

    // The face box off every bar: it goes with the separator after it.
    realinput::Drag(*window(nFormat), ItemMiddle(*window(nFormat), 4), *m_pFrame,
                    wxPoint(frame.x / 2, frame.y * 2 / 3));
    ASSERT_TRUE(ZelWxPumpUntil([&] { return buttons(nFormat).size() == formatMoved.size() - 2; }, 30000));
    std::vector<UINT> formatRemoved = formatMoved;
    formatRemoved.erase(formatRemoved.begin() + 4, formatRemoved.begin() + 6);
    EXPECT_EQ(buttons(nFormat), formatRemoved);
    ASSERT_NE(window(nFormat), nullptr);
    EXPECT_EQ(window(nFormat)->FindWindow(119), nullptr);

    pDialog->Close();
    Pump();
    const std::string file = m_folder.File("carried.ini");
    ASSERT_TRUE(m_pBars->SaveLayout(file));
    toolbars::ToolBarSet read;
    LoadToolBarLayout(read, file);
    ASSERT_NE(read.FindBar(nMain), nullptr);
    ASSERT_NE(read.FindBar(nFormat), nullptr);
    EXPECT_EQ(read.FindBar(nMain)->buttons, mainRemoved);
    EXPECT_EQ(read.FindBar(nFormat)->buttons, formatRemoved);
}

// The filter split button is carried as a plain button is while
// customising (whatever the report's selection enables): off every bar it
// is removed, and its menu never drops.
TEST_F(ToolsWindowTest, TheMouseCarriesTheFilterSplitButtonWhileCustomising) {
    const UINT nMain = m_pBars->Set().Bars()[0].nId;
    auto buttons = [&](UINT nBar) { return m_pBars->Set().FindBar(nBar)->buttons; };
    const std::vector<UINT> before = buttons(nMain);
    const auto filter = std::find(before.begin(), before.end(), 296u);
    ASSERT_NE(filter, before.end());
    const int nFilter = static_cast<int>(filter - before.begin());
    ASSERT_NE(m_pBars->BarWindow(nMain), nullptr);
    // The frame as wide as the screen, so that the whole bar shows, the
    // dialog below it.
    const wxRect screen = wxGetClientDisplayRect();
    m_pFrame->SetSize(screen.x, screen.y, screen.width, screen.height / 2);
    m_pFrame->Raise();
    Pump();
    ToolBarCustomizeDialog* pDialog = OpenToolBarCustomizer(m_pFrame, *m_pBars, m_runner);
    ASSERT_NE(pDialog, nullptr);
    pDialog->Move(screen.x + 20, screen.y + screen.height / 2 + 20);
    Pump();
    bool bDropped = false;
    m_pBars->BarWindow(nMain)->Bind(wxEVT_MENU_OPEN, [&](wxMenuEvent& event) {
        event.Skip();
        bDropped = true;
    });
    const wxSize frame = m_pFrame->GetClientSize();
    wxControl* pButton = m_pBars->BarWindow(nMain)->FindControl(MainToolBars::ProgramCommandOf(41037));
    ASSERT_NE(pButton, nullptr);
    // A press on its face carries it.
    ASSERT_TRUE(m_pFrame->GetScreenRect().Contains(pButton->GetScreenRect()));
    realinput::Drag(*pButton, wxPoint(8, pButton->GetClientSize().y / 2), *m_pFrame,
                    wxPoint(frame.x / 2, frame.y * 2 / 3));
    ASSERT_TRUE(ZelWxPumpUntil([&] { return buttons(nMain).size() == before.size() - 1; }, 30000));
    std::vector<UINT> removed = before;
    removed.erase(removed.begin() + nFilter);
    EXPECT_EQ(buttons(nMain), removed);
    EXPECT_FALSE(bDropped);
    pDialog->Close();
    Pump();
}

TEST_F(ToolsWindowTest, BarsThatGoTakeTheirOpenCustomizerWithThem) {
    OpenToolBarCustomizer(m_pFrame, *m_pBars, m_runner);
    ASSERT_TRUE(toolbars::IsCustomizingToolBars());
    m_pBars.reset();
    EXPECT_FALSE(toolbars::IsCustomizingToolBars());
}

struct RecordingRequests : macros::IMacroRunRequests {
    bool HasPendingRequest() const override { return false; }
    void RequestMacroRun(const std::string& path, UINT) override { runs.push_back(path); }
    std::vector<std::string> runs;
};

struct RecordingEditor : macros::IMacroEditorLink {
    bool Connect() override { return true; }
    bool Execute(const std::string& command) override {
        commands.push_back(command);
        return true;
    }
    std::vector<std::string> commands;
};

struct RecordingStarter : IProgramStarter {
    bool StartCommand(const std::string& command) override {
        commands.push_back(command);
        return true;
    }
    bool OpenDocument(const std::string&) override { return true; }
    std::vector<std::string> commands;
};

TEST_F(ToolsWindowTest, TheMacroDialogRunsEditsOrStaysForABadName) {
    APref prefs;
    prefs.Reload();
    const std::string macro = m_folder.Write("Monthly." + std::string(prefs.GetText(IDS_KEY_MACRO_EXTENSION).GetString()));
    RecordingRequests requests;
    RecordingEditor editor;
    RecordingStarter starter;
    int nStep = 0;
    m_runner.steps = [&](wxDialog& dialog, const std::string& name) {
        ASSERT_EQ(name, "macro-files");
        auto& macros = dynamic_cast<CZelFileDialogMacros&>(dialog);
        macros.ShowFolder(m_folder.Path());
        auto* pFiles = dynamic_cast<wxListBox*>(dialog.FindWindow(10906));
        ASSERT_NE(pFiles, nullptr);
        ASSERT_EQ(pFiles->GetCount(), 1u);
        auto* pName = dynamic_cast<wxTextCtrl*>(dialog.FindWindow(10907));
        if (nStep == 0) {
            pName->ChangeValue("Monthly." + wxString::FromUTF8(prefs.GetText(IDS_KEY_MACRO_EXTENSION).GetString()));
            Click(dialog, 10913);
        } else if (nStep == 1) {
            pName->ChangeValue(wxString::FromUTF8(macro));
            Click(dialog, 10911);
        } else {
            pName->ChangeValue("*.mac");
            Click(dialog, 10913);
            // The dialog stays with its message.
            EXPECT_EQ(dialog.GetReturnCode(), 0);
            EXPECT_EQ(m_boxes.Boxes().size(), 1u);
            dialog.SetReturnCode(wxID_CANCEL);
        }
    };
    for (nStep = 0; nStep < 3; ++nStep) RunMacroFileDialog(m_pFrame, m_runner, prefs, requests, editor, starter);
    EXPECT_EQ(requests.runs, std::vector<std::string>{macro});
    EXPECT_EQ(editor.commands, std::vector<std::string>{"[open(\"" + macro + "\")]"});
}

TEST_F(ToolsWindowTest, TheEditorLinkStartsTheEditorOnTheFile) {
    APref prefs;
    prefs.Reload();
    const std::string program = m_folder.Write("editor");
    prefs.SetText(IDS_PREF_MACRO_EDITOR_PROGRAM, CString(program.c_str()), FALSE);
    RecordingStarter starter;
    DesktopMacroEditorLink link(starter, prefs);
    ASSERT_TRUE(link.Connect());
    ASSERT_TRUE(link.Execute("[open(\"/m/a b.mac\")]"));
    EXPECT_EQ(starter.commands, std::vector<std::string>{"\"" + program + "\" \"/m/a b.mac\""});
    prefs.SetText(IDS_PREF_MACRO_EDITOR_PROGRAM, CString(m_folder.File("none").c_str()), FALSE);
    EXPECT_FALSE(link.Connect());
    EXPECT_EQ(m_boxes.Boxes().size(), 1u);
    prefs.ProcessPending(FALSE);
}

TEST_F(ToolsWindowTest, TheToolsMenuStandsBeforeHelp) {
    for (bool bWithReport : {false, true}) {
        const std::vector<ZelMenuPopup> menus = MainFrameMenus(bWithReport);
        ASSERT_GE(menus.size(), 2u);
        EXPECT_EQ(menus[menus.size() - 2].nTextId, static_cast<UINT>(IDS_MENU_TOOLS));
        EXPECT_EQ(menus.back().nTextId, static_cast<UINT>(IDS_MENU_HELP));
        for (int nId : {ID_TOOLS_OPTIONS, ID_TOOLS_CUSTOMIZE, ID_TOOLS_MACROS}) EXPECT_TRUE(IsToolsMenuCommand(nId));
    }
}

}  // namespace

namespace {

TEST_F(ToolsWindowTest, ALaunchButtonWithoutAnItemOpensItsDialogAndOkDefinesIt) {
    const std::string program = m_folder.Write("report tool", "#!/bin/sh\n");
    m_pBars->SetModalRunner(&m_runner);
    m_runner.steps = [&](wxDialog& dialog, const std::string& name) {
        ASSERT_EQ(name, "launch-item");
        auto* pLine = dynamic_cast<wxTextCtrl*>(dialog.FindWindow(10990));
        ASSERT_NE(pLine, nullptr);
        EXPECT_FALSE(dialog.FindWindow(wxID_OK)->IsEnabled());
        pLine->SetValue(wxString::FromUTF8("\"" + program + "\" --today"));
        EXPECT_TRUE(dialog.FindWindow(wxID_OK)->IsEnabled());
        dynamic_cast<wxTextCtrl*>(dialog.FindWindow(10987))->SetValue("Today's report");
        Click(dialog, wxID_OK);
    };
    const UINT nCommand = toolbars::kFirstLaunchCommand;
    m_pBars->RunLaunchCommand(nCommand, false);
    ASSERT_EQ(m_runner.asked, std::vector<std::string>{"launch-item"});
    const auto found = m_pBars->Set().LaunchItems().find(nCommand);
    ASSERT_NE(found, m_pBars->Set().LaunchItems().end());
    EXPECT_EQ(found->second.commandLine, "\"" + program + "\" --today");
    EXPECT_EQ(found->second.description, "Today's report");
    EXPECT_NE(found->second.flags & toolbars::kLaunchRunsProgram, 0);
    // Cancel leaves it as it is.
    m_runner.steps = [](wxDialog& dialog, const std::string&) {
        dynamic_cast<wxTextCtrl*>(dialog.FindWindow(10987))->SetValue("changed");
        dialog.SetReturnCode(wxID_CANCEL);
    };
    m_pBars->RunLaunchCommand(nCommand, true);
    EXPECT_EQ(m_pBars->Set().LaunchItems().find(nCommand)->second.description, "Today's report");
}

}  // namespace
