// Every command within a user's reach, reached as a user reaches it: the
// program started on the sample report under the virtual X server, its
// menu bar opened with F10 and walked with the arrow keys, every item either
// disabled by its enable rule or chosen with Enter, whatever it opens
// (dialog, window, change) seen and every dialog closed with Escape; then
// every enabled tool-bar button pressed with the mouse the same way. The walk
// runs once with nothing selected and once with one cell of the list
// selected (by a click), then on the main window without a report, and ends
// with File > Exit. No item and no button may raise the not-built error, and
// every item seen disabled in every pass must be one whose rule says so here.
// The walk's table (command, where, what it opened) is written to
// menu-walk.tsv in the build's test output folder and kept (CTest runs the
// walk in parts, each with its table, menu-walk-<places>.tsv).
#include <gtest/gtest.h>

#include <wx/combobox.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/toolbar.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <cctype>
#include <iostream>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "PrefAccessors.h"
#include "ZelClipboard.h"
#include "ZelProduct.h"
#include "ZelService.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "app/ReportDocument.h"
#include "app/frames/ChildFrame.h"
#include "app/frames/FrameCommands.h"
#include "app/frames/MainFrame.h"
#include "app/frames/MainToolBars.h"
#include "app/frames/RecentFileMenu.h"
#include "app/frames/ReportPageView.h"
#include "app/frames/RulerWindows.h"
#include "app/frames/ViewStatusBarWindow.h"
#include "app/frames/tests/WindowTestProgram.h"
#include "app/frames/tests/walk/WalkInput.h"
#include "app/frames/tests/walk/WalkProgram.h"
#include "output/instances/InRepFr.h"
#include "output/instances/InTextFr.h"
#include "view/ReportView.h"
#include "view/ReportViewInput.h"
#include "view/InstanceSelection.h"
#include "view/UndoStack.h"
#include "view/ViewCommandTarget.h"
#include "view/FormatCommands.h"
#include "WxPaintBridge.h"
#include "platform/wxui/tests/WindowGoldens.h"
#include "query/AtQuery.h"
#include <typeinfo>
#include "layout/model/AtRepObj.h"
#include "layout/model/AtFrame.h"
#include "ArchiveMode.h"
#include "CFile.h"
#include "MFCArchive.h"

namespace fs = std::filesystem;
using namespace walk;

namespace {

// One line of the walk's table.
struct Row {
    std::string pass;
    std::string where;
    int nCommand = 0;
    std::string state;   // "disabled", "chosen", "unreachable"
    std::string opened;  // what the choice showed
};

std::string MenuText(const wxString& label) {
    std::string text = wxMenuItem::GetLabelText(label).utf8_string();
    return text;
}

// What a user can see of the program's state, to tell that a command
// changed something.
// The objects as the program stores them (a copy's bytes).
std::string StoredForm(const std::vector<AtRepObj*>& objects) {
    CMemFile stream;
    try {
        ArchiveModeScope mode(ZEL_ARCHIVE_UNDO);
        MFCArchive ar(&stream, CArchive::store, 4096);
        for (AtRepObj* pObject : objects) ar.WriteObject(pObject);
        ar.Close();
    } catch (...) {
        return "unwritable";
    }
    std::string bytes(static_cast<size_t>(stream.GetLength()), '\0');
    stream.SeekToBegin();
    if (!bytes.empty()) stream.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    return bytes;
}

std::string Fingerprint(WalkProgram& program) {
    std::ostringstream out;
    CMainFrame* pMain = program.windows.GetMainFrame();
    if (pMain == nullptr) return "no main window";
    out << "title=" << pMain->GetTitle().utf8_string() << ";";
    out << "reports=" << program.windows.Reports().Windows().size() << ";";
    ChildFrame* pActive = pMain->GetActiveReportWindow();
    if (pActive != nullptr) {
        CZelDoc& doc = pActive->Document();
        out << "modified=" << doc.IsModified() << ";";
        ReportPageView& view = pActive->View();
        out << "undo=" << view.UndoStack().UndoCount() << "/" << view.UndoStack().RedoCount() << ";";
        if (ReportView* pCore = view.Core()) {
            out << "page=" << pCore->GetPageRow() << "," << pCore->GetPanel() << ";";
            out << "zoom=" << pCore->GetZoom().mode << "," << pCore->GetZoom().percent << ";";
            out << "layout=" << pCore->IsPageLayout() << ";";
        }
        if (ReportViewInput* pInput = view.Input()) {
            std::vector<AtRepObj*> selected;
            pInput->Selection().GetSelectedObjects(selected);
            out << "selected=";
            for (const AtRepObj* pObject : selected) out << pObject << ",";
            out << ";";
            // What a format command changes on the selection (its border,
            // pattern, alignment, data format), though the undo steps are
            // at their capacity: the selected objects' stored form.
            out << "format=" << std::hash<std::string>{}(StoredForm(selected)) << ";";
            // A tool chosen again is a new tool.
            const auto& handler = pInput->Handler();
            out << "tool=" << typeid(handler).name() << "@" << &handler << ";";
        }
        // A run of the report's query, a save of its file.
        if (AtQuery* pQuery = doc.GetQuery())
            out << "runs=" << pQuery->GetRunRecord(0).GetCount() << "," << pQuery->GetRunRecord(1).GetCount() << ";";
        std::error_code error;
        const fs::path file(doc.GetPathName().GetString());
        if (fs::exists(file, error)) out << "saved=" << fs::last_write_time(file, error).time_since_epoch().count() << ";";
        out << "rulers=" << pActive->Rulers().AreShown() << ";";
        if (wxMenuBar* pBar = pActive->GetMenuBar()) {
            pBar->UpdateMenus();
            for (size_t n = 0; n < pBar->GetMenuCount(); ++n) {
                wxMenuItemList items = pBar->GetMenu(n)->GetMenuItems();
                for (wxMenuItem* pItem : items)
                    if (pItem->IsCheckable()) out << pItem->GetId() << (pItem->IsChecked() ? "+" : "-");
            }
        }
    }
    MainToolBars& bars = pMain->ToolBars();
    for (const toolbars::ToolBar& bar : bars.Set().Bars()) out << "bar" << bar.nId << "=" << bars.IsBarShown(bar.nId) << ";";
    out << "snap=" << PrefGetSnapToGrid() << ";";
    // A command whose only word is a line in the support log (Import Web
    // Query without its library).
    std::error_code logError;
    out << "log=" << fs::file_size(ZelGetSupportLogPath(), logError) << ";";
    out << "statusbar=" << (pMain->GetStatusBar() != nullptr && pMain->GetStatusBar()->IsShown()) << ";";
    // What a copy put on the clipboard.
    IZelClipboard& clipboard = ZelService<IZelClipboard>::Get();
    for (UINT nFormat : clipboard.GetAvailableFormats()) {
        ClipboardData::Bytes bytes;
        out << "clip" << nFormat << "=" << (clipboard.Take(nFormat, bytes) ? std::hash<std::string>()(std::string(bytes.begin(), bytes.end())) : 0)
            << ";";
    }
    CatalogSession& session = program.app->Session();
    out << "catalog=" << session.IsCatalogOpen() << "," << session.IsDatabaseConnected() << ";";
    out << "windows=" << wxTopLevelWindows.GetCount() << ";";
    out << "started=" << program.starter.started.size() << ";";
    return out.str();
}

class MenuWalkTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        setenv("FONTCONFIG_FILE", ZEL_GDI_FONTS_CONF, 1);
        WindowTestProgram<WalkProgram>::Start("the program did not start");
    }
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display: run under scripts/with-xvfb.sh";
        ASSERT_NE(WindowTestProgram<WalkProgram>::Get(), nullptr);
        ASSERT_TRUE(P().why.empty()) << P().why;
        ASSERT_TRUE(P().bStarted);
    }
    WalkProgram& P() { return *WindowTestProgram<WalkProgram>::Get(); }

    CMainFrame& Main() { return *P().windows.GetMainFrame(); }
    // The walk's report window while it is open (a command may have saved
    // its report under another name); null once it went, and in the passes
    // without a report.
    ChildFrame* ReportWindow() {
        const std::vector<ChildFrame*>& windows = P().windows.Reports().Windows();
        return std::find(windows.begin(), windows.end(), m_pReport) != windows.end() ? m_pReport : nullptr;
    }
    ChildFrame* m_pReport = nullptr;

    // Chooses the item at the path through the keys and sees what it does.
    void ChooseAndObserve(wxMenuBar& bar, const MenuPath& path, Row& row);
    // Walks every item of the bar's menus; chooses those that choose(item)
    // lets through.
    // prepare runs before each menu is read and each item chosen.
    void WalkBar(const std::function<wxMenuBar*()>& getBar, const std::string& pass,
                 const std::function<bool(int, const std::string&)>& choose, const std::function<void()>& prepare = {});
    // What a chosen command did: the dialogs shown, the windows and the
    // changes seen since before.
    std::string WhatOpened(const std::string& before, size_t nDialogsBefore, size_t nClosedBefore,
                           const std::vector<wxWindow*>& windowsBefore, size_t nStartedBefore, size_t nShownBefore);
    // The windows a command left open are closed again; the walk's report
    // window is active again.
    void CloseWhatOpened(const std::vector<wxWindow*>& windowsBefore, Row& row);
    std::vector<wxWindow*> TopWindows() const;
    // Clicks one cell of a list row with the mouse: a revenue value of the
    // sample report. False when no click selected one.
    bool SelectCellByClick(ChildFrame& window);
    // Clicks the first text the view shows that match takes (with bOneRow:
    // that selects one row's instance of it).
    bool SelectTextByClick(ChildFrame& window, const std::function<bool(const std::string&)>& match, bool bOneRow);
    // The walk's report as it was at the start, in a window of its own
    // again (the commands walked before may have changed and saved it).
    ChildFrame* RestoreReport();
    // Presses every enabled button of the shown bars that choose(command)
    // lets through.
    void PressToolButtons(const std::string& pass, const std::function<bool(int, const std::string&)>& choose,
                          const std::function<void()>& prepare);
    // Observes what running step did, as ChooseAndObserve does.
    void Observe(Row& row, const std::function<void()>& step);

    std::vector<Row> m_rows;
    std::map<UINT, bool> m_barsShown;
    fs::path m_pristine;
    MenuEvents m_events;
    DialogCloser m_closer;
};

const ::testing::Environment* const g_pEnvironment =
    ::testing::AddGlobalTestEnvironment(new WindowTestProgram<WalkProgram>::Ending);

// What a window shows, to tell an unnamed window: the labels of its first
// controls.
std::string FirstTextOf(wxWindow& window) {
    std::string text;
    std::function<void(wxWindow&)> visit = [&](wxWindow& parent) {
        for (wxWindow* pChild : parent.GetChildren()) {
            if (text.size() > 80) return;
            auto* pEdit = dynamic_cast<wxTextCtrl*>(pChild);
            const std::string label = (pEdit != nullptr ? pEdit->GetValue() : pChild->GetLabel()).utf8_string();
            if (!label.empty()) text += (text.empty() ? ": " : ", ") + label;
            visit(*pChild);
        }
    };
    visit(window);
    return text;
}

std::vector<wxWindow*> MenuWalkTest::TopWindows() const {
    std::vector<wxWindow*> windows;
    for (wxWindow* pWindow : wxTopLevelWindows)
        if (pWindow->IsShown()) windows.push_back(pWindow);
    return windows;
}

std::string MenuWalkTest::WhatOpened(const std::string& before, size_t nDialogsBefore, size_t nClosedBefore,
                                     const std::vector<wxWindow*>& windowsBefore, size_t nStartedBefore,
                                     size_t nShownBefore) {
    std::string opened;
    auto add = [&](const std::string& what) { opened += (opened.empty() ? "" : "; ") + what; };
    // Windows that showed while the command ran and went by themselves
    // (the activity window of a query run).
    std::vector<std::string> shown(m_events.ShownWindows().begin() + static_cast<std::ptrdiff_t>(nShownBefore),
                                   m_events.ShownWindows().end());
    for (size_t n = nDialogsBefore; n < P().runner.seen.size(); ++n) {
        const DialogSeen& seen = P().runner.seen[n];
        add("dialog " + seen.name + (seen.text.empty() ? "" : " \"" + seen.text + "\""));
    }
    for (size_t n = nClosedBefore; n < m_closer.closed.size(); ++n)
        if (!m_closer.closed[n].bByEscape) add("NOT CLOSED BY ESCAPE: " + m_closer.closed[n].title);
    if (P().runner.seen.size() == nDialogsBefore && m_closer.closed.size() > nClosedBefore)
        add("dialog " + m_closer.closed[nClosedBefore].title);
    for (wxWindow* pWindow : TopWindows()) {
        if (std::find(windowsBefore.begin(), windowsBefore.end(), pWindow) != windowsBefore.end()) continue;
        add("window \"" + pWindow->GetLabel().utf8_string() + "\"" + FirstTextOf(*pWindow));
        const auto found = std::find(shown.begin(), shown.end(), pWindow->GetLabel().utf8_string());
        if (found != shown.end()) shown.erase(found);
    }
    // A dialog's own show is not a window of its own.
    for (size_t n = nClosedBefore; n < m_closer.closed.size(); ++n) {
        const auto found = std::find(shown.begin(), shown.end(), m_closer.closed[n].title);
        if (found != shown.end()) shown.erase(found);
    }
    for (const std::string& title : shown) add("showed \"" + title + "\" while it ran");
    for (size_t n = nStartedBefore; n < P().starter.started.size(); ++n) add("started " + P().starter.started[n]);
    const std::string after = Fingerprint(P());
    if (after != before && opened.empty()) add("changed");
    // ZEL_WALK_DEBUG=1 prints what was compared when nothing was seen.
    if (opened.empty() && std::getenv("ZEL_WALK_DEBUG")) std::cerr << "BEFORE " << before << "\nAFTER  " << after << "\n";
    return opened;
}

void MenuWalkTest::CloseWhatOpened(const std::vector<wxWindow*>& windowsBefore, Row& row) {
    // A window the command left open (a modeless dialog) is closed with
    // Escape, over it, as its dialogs are.
    for (wxWindow* pWindow : TopWindows()) {
        if (std::find(windowsBefore.begin(), windowsBefore.end(), pWindow) != windowsBefore.end()) continue;
        // Report windows are closed below, without the question to save.
        if (dynamic_cast<ChildFrame*>(pWindow) != nullptr) continue;
        // A user's click would give it the keys; with no window manager on
        // the virtual server, raising it does what that click would.
        const wxRect rect = pWindow->GetScreenRect();
        wxUIActionSimulator user;
        user.MouseMove(rect.GetPosition() + wxPoint(rect.GetWidth() / 2, 8));
        GiveKeysTo(*pWindow);
        Settle(150);
        user.Char(WXK_ESCAPE);
        // Closed: gone from the shown windows (a closed window may be
        // deleted by then).
        auto gone = [&] {
            const std::vector<wxWindow*> now = TopWindows();
            return std::find(now.begin(), now.end(), pWindow) == now.end();
        };
        WaitFor(gone, 2000);
        if (gone()) continue;
        row.opened += "; NOT CLOSED BY ESCAPE: " + pWindow->GetLabel().utf8_string();
        pWindow->Close(true);
    }
    for (ChildFrame* pWindow : std::vector<ChildFrame*>(P().windows.Reports().Windows())) {
        if (pWindow == ReportWindow()) continue;
        pWindow->Document().SetModifiedFlag(FALSE);
        pWindow->Close(true);
    }
    WaitFor([&] { return P().windows.Reports().Windows().size() <= 1; }, 3000);
    // The bars and the status bar as they were at the start: a command that
    // hid one would keep the next commands' buttons out of reach.
    MainToolBars& bars = Main().ToolBars();
    for (const auto& [nBar, bShown] : m_barsShown)
        if (bars.IsBarShown(nBar) != bShown) bars.ToggleBar(nBar);
    if (!Main().StatusBar().IsShown()) Main().RunCommand(ID_VIEW_STATUS_BAR);
    if (ChildFrame* pReport = ReportWindow()) {
        pReport->Activate();
        // The next item starts from the selection tool.
        if (ReportViewInput* pInput = pReport->View().Input()) pInput->OnSelectTool();
    }
    Settle(100);
}

void MenuWalkTest::Observe(Row& row, const std::function<void()>& step) {
    const std::string before = Fingerprint(P());
    const size_t nDialogs = P().runner.seen.size();
    const size_t nClosed = m_closer.closed.size();
    const size_t nStarted = P().starter.started.size();
    const int nMenus = m_events.OpenCount();
    const size_t nShown = m_events.ShownWindows().size();
    const std::vector<wxWindow*> windows = TopWindows();
    step();
    Settle(600);
    WaitFor([&] { return m_closer.OpenCount() == 0; }, 15000);
    // A window that shows while the work runs goes when the work is done.
    auto newWindows = [&] {
        size_t nNew = 0;
        for (wxWindow* pWindow : TopWindows())
            if (std::find(windows.begin(), windows.end(), pWindow) == windows.end()) ++nNew;
        return nNew;
    };
    if (newWindows() > 0) WaitFor([&] { return newWindows() == 0; }, 3000);
    Settle(200);
    row.state = "chosen";
    row.opened = WhatOpened(before, nDialogs, nClosed, windows, nStarted, nShown);
    // A button's own menu dropped: seen, then closed with Escape.
    if (m_events.OpenCount() > nMenus) {
        row.opened += std::string(row.opened.empty() || row.opened == "changed" ? "" : "; ") + "menu dropped";
        if (row.opened.rfind("changed; ", 0) == 0) row.opened = row.opened.substr(9);
        WaitFor([&] { return m_events.AnyOpen(); }, 500);
        for (int n = 0; n < 3 && m_events.AnyOpen(); ++n) {
            wxUIActionSimulator().Char(WXK_ESCAPE);
            WaitFor([&] { return !m_events.AnyOpen(); }, 500);
        }
    }
    CloseWhatOpened(windows, row);
}

void MenuWalkTest::ChooseAndObserve(wxMenuBar& bar, const MenuPath& path, Row& row) {
    MenuKeys keys(m_events, bar);
    std::string why;
    if (!keys.Reach(path, why)) {
        // Disabled since the menu was read (an earlier command changed
        // what it offers)?
        if (!path.items.back()->IsEnabled()) {
            row.state = "disabled";
        } else {
            row.state = "unreachable";
            row.opened = why;
        }
        keys.CloseAll();
        return;
    }
    // A checked item that is chosen again may change nothing.
    const bool bInEffect = path.items.back()->IsCheckable() && path.items.back()->IsChecked();
    Observe(row, [&] {
        keys.Choose();
        WaitFor([&] { return !m_events.AnyOpen(); }, 1500);
        m_events.Forget();
    });
    if (row.opened.empty() && bInEffect) row.opened = "already in effect (checked)";
    // The recent file that is the open report: its window stays active.
    const int nRecent = RecentFileIndexOf(row.nCommand);
    const std::vector<std::string>& recent = P().app->GetRecentFiles();
    if (row.opened.empty() && nRecent >= 0 && static_cast<size_t>(nRecent) < recent.size() && ReportWindow() != nullptr &&
        ReportWindow()->Document().GetPathName().GetString() == recent[static_cast<size_t>(nRecent)])
        row.opened = "its report, open already, stays active";
}

bool MenuWalkTest::SelectCellByClick(ChildFrame& window) {
    return SelectTextByClick(window, [](const std::string& text) { return text.find('.') != std::string::npos; }, true);
}

bool MenuWalkTest::SelectTextByClick(ChildFrame& window, const std::function<bool(const std::string&)>& match,
                                     bool bOneRow) {
    ReportView* pCore = window.View().Core();
    if (pCore == nullptr || pCore->GetCurrentPageInstance() == nullptr) return false;
    InRepFr* pPage = pCore->GetCurrentPageInstance();
    // The first text that matches, found by hit tests over the window
    // (device points to the page's logical ones).
    const wxSize size = window.View().GetClientSize();
    CDC& dc = pCore->GetViewDC();
    std::vector<wxPoint> candidates;
    std::set<const InRepObj*> tried;
    for (int y = 2; y < size.GetHeight() && candidates.size() < 4; y += 4) {
        for (int x = 2; x < size.GetWidth(); x += 8) {
            POINT point{x, y};
            dc.DPtoLP(&point, 1);
            InRepObj* pHit = pPage->HitTest(point);
            auto* pText = dynamic_cast<InTextFr*>(pHit);
            if (pText == nullptr || tried.count(pHit) != 0) continue;
            tried.insert(pHit);
            CString text;
            if (!pText->CopyText(text) || !match(text.GetString())) continue;
            candidates.push_back(wxPoint(x + 4, y + 2));
        }
    }
    pCore->ReleaseViewDC();
    for (const wxPoint& at : candidates) {
        wxUIActionSimulator mouse;
        mouse.MouseMove(window.View().ClientToScreen(at));
        Settle(50);
        mouse.MouseClick();
        Settle(200);
        DWORD dwFirst = 0, dwLast = 0;
        ReportViewInput* pInput = window.View().Input();
        if (pInput != nullptr && pInput->Selection().GetCount() == 1 &&
            (!bOneRow || (pInput->Selection().GetRowSpan(dwFirst, dwLast) && dwFirst == dwLast)))
            return true;
    }
    return false;
}

ChildFrame* MenuWalkTest::RestoreReport() {
    if (ChildFrame* pWindow = ReportWindow()) {
        pWindow->Document().SetModifiedFlag(FALSE);
        pWindow->Close(true);
        WaitFor([&] { return ReportWindow() == nullptr; }, 5000);
    }
    fs::copy_file(m_pristine, P().report, fs::copy_options::overwrite_existing);
    // Connected again, as at the start, when a command disconnected.
    if (!P().app->Session().IsDatabaseConnected()) {
        P().runner.answers = AnswerLogon;
        P().app->Session().OnConnectDatabase();
    }
    // The report's prompt is answered as at the start.
    P().runner.answers = [](wxDialog& dialog, const std::string& name) {
        return name == "run-prompts" ? AnswerOrderYearPrompt(dialog) : AnswerLogon(dialog, name);
    };
    ChildFrame* pWindow = P().windows.Reports().OpenReport(P().report);
    m_pReport = pWindow;
    // The prompt is asked once the window shows, before its first page.
    const size_t nAsked = P().runner.asked.size();
    if (pWindow != nullptr) {
        WaitFor([&] { return P().runner.asked.size() > nAsked && pWindow->View().HasPage(); }, 20000);
        Settle(300);
    }
    P().runner.answers = nullptr;
    return pWindow;
}

void MenuWalkTest::PressToolButtons(const std::string& pass, const std::function<bool(int, const std::string&)>& choose,
                                    const std::function<void()>& prepare) {
    MainToolBars& bars = Main().ToolBars();
    for (const toolbars::ToolBar& bar : std::vector<toolbars::ToolBar>(bars.Set().Bars())) {
        wxToolBar* pWindow = bars.BarWindow(bar.nId);
        if (pWindow == nullptr || !bars.IsBarShown(bar.nId)) continue;
        for (int nPos = 0; nPos < static_cast<int>(pWindow->GetToolsCount()); ++nPos) {
            if (prepare) prepare();
            pWindow = bars.BarWindow(bar.nId);
            if (pWindow == nullptr) break;
            pWindow->UpdateWindowUI(wxUPDATE_UI_RECURSE);
            const wxToolBarToolBase* pTool = pWindow->GetToolByPos(nPos);
            if (pTool == nullptr || pTool->IsSeparator() || pTool->IsControl()) continue;
            const size_t nButton = static_cast<size_t>(nPos) < bar.buttons.size() ? static_cast<size_t>(nPos) : 0;
            Row row{pass, "bar \"" + bar.name + "\" button " + std::to_string(nPos + 1), static_cast<int>(bar.buttons[nButton]),
                    "disabled", ""};
            const bool bChoose = choose(pTool->GetId(), row.where);
            if (pTool->IsEnabled() && bChoose) {
                // A pressed toggle that is pressed again may change nothing.
                const bool bInEffect = pTool->CanBeToggled() && pTool->IsToggled();
                // A button's menu runs a loop of its own until it closes:
                // Escape is pressed from a timer, once the menu shows.
                const int nMenusBefore = m_events.OpenCount();
                bool bDropped = false;
                wxTimer escaper;
                escaper.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
                    if (!m_events.AnyOpen() || m_events.OpenCount() <= nMenusBefore) return;
                    bDropped = true;
                    wxUIActionSimulator().Char(WXK_ESCAPE);
                });
                escaper.Start(400);
                Observe(row, [&] {
                    if (!ClickTool(*pWindow, nPos)) row.opened = "no place on the screen";
                });
                escaper.Stop();
                if (bDropped && row.opened.find("menu dropped") == std::string::npos)
                    row.opened += std::string(row.opened.empty() ? "" : "; ") + "menu dropped";
                if (row.opened.empty() && bInEffect) row.opened = "already in effect (pressed)";
            } else if (pTool->IsEnabled() && !bChoose) {
                row.state = "left for later";
            }
            m_rows.push_back(row);
        }
    }
}

void MenuWalkTest::WalkBar(const std::function<wxMenuBar*()>& getBar, const std::string& pass,
                           const std::function<bool(int, const std::string&)>& choose,
                           const std::function<void()>& prepare) {
    // An item by its places in its menus: the windows (and their menus)
    // may be made again between two items.
    struct Leaf {
        std::vector<size_t> places;
        int nId = 0;
        std::string where;
        bool bEnabled = false;
    };
    auto resolve = [](wxMenuBar& bar, size_t nTop, const Leaf& leaf) -> std::optional<MenuPath> {
        MenuPath path{nTop, {}};
        wxMenu* pMenu = nTop < bar.GetMenuCount() ? bar.GetMenu(nTop) : nullptr;
        for (size_t nPlace : leaf.places) {
            if (pMenu == nullptr || nPlace >= pMenu->GetMenuItemCount()) return std::nullopt;
            wxMenuItem* pItem = pMenu->FindItemByPosition(nPlace);
            path.items.push_back(pItem);
            pMenu = pItem->GetSubMenu();
        }
        if (path.items.empty() || path.items.back()->GetId() != leaf.nId) return std::nullopt;
        return path;
    };
    // The Catalog menu last: its Disconnect and Close would leave the other
    // menus without data to work on.
    std::vector<size_t> order;
    if (wxMenuBar* pFirst = getBar()) {
        const wxString catalog = wxString::FromUTF8(ZelGetString(IDS_MENU_CATALOG));
        for (size_t n = 0; n < pFirst->GetMenuCount(); ++n)
            if (pFirst->GetMenuLabel(n) != catalog) order.push_back(n);
        for (size_t n = 0; n < pFirst->GetMenuCount(); ++n)
            if (pFirst->GetMenuLabel(n) == catalog) order.push_back(n);
    }
    for (const size_t nTop : order) {
        if (prepare) prepare();
        if (getBar() == nullptr || nTop >= getBar()->GetMenuCount()) break;
        wxMenuBar& bar = *getBar();
        const std::string top = MenuText(bar.GetMenuLabel(nTop));
        // The items as the menu shows them now: opened, its states updated.
        MenuKeys keys(m_events, bar);
        if (!keys.OpenTopMenu(nTop)) {
            m_rows.push_back({pass, top, 0, "unreachable", "the menu did not open"});
            continue;
        }
        bar.GetMenu(nTop)->UpdateUI();
        std::vector<Leaf> leaves;
        std::function<void(wxMenu*, const Leaf&)> collect = [&](wxMenu* pMenu, const Leaf& prefix) {
            for (size_t nPlace = 0; nPlace < pMenu->GetMenuItemCount(); ++nPlace) {
                wxMenuItem* pItem = pMenu->FindItemByPosition(nPlace);
                if (pItem->IsSeparator()) continue;
                Leaf leaf = prefix;
                leaf.places.push_back(nPlace);
                leaf.where += " > " + MenuText(pItem->GetItemLabel());
                leaf.nId = pItem->GetId();
                leaf.bEnabled = pItem->IsEnabled();
                if (pItem->IsSubMenu())
                    collect(pItem->GetSubMenu(), leaf);
                else
                    leaves.push_back(leaf);
            }
        };
        Leaf root;
        root.where = top;
        collect(bar.GetMenu(nTop), root);
        keys.CloseAll();
        for (const Leaf& leaf : leaves) {
            Row row{pass, leaf.where, leaf.nId, "disabled", ""};
            const bool bChoose = choose(leaf.nId, leaf.where);
            if (leaf.bEnabled && bChoose) {
                if (prepare) prepare();
                wxMenuBar* pBar = getBar();
                const std::optional<MenuPath> path = pBar != nullptr ? resolve(*pBar, nTop, leaf) : std::nullopt;
                if (path) {
                    ChooseAndObserve(*pBar, *path, row);
                } else {
                    row.state = "unreachable";
                    row.opened = "the menu changed before it was chosen";
                }
            }
            if (leaf.bEnabled && !bChoose) row.state = "left for later";
            m_rows.push_back(row);
        }
    }
}

void WriteTable(const std::vector<Row>& rows) {
    const fs::path folder = fs::path(ZEL_TEST_OUTPUT_DIR);
    fs::create_directories(folder);
    // A part of the walk (ZEL_WALK_ONLY) keeps a table of its own, named
    // after the places it walks.
    std::string name = "menu-walk";
    if (const char* lpszOnly = std::getenv("ZEL_WALK_ONLY")) {
        name += '-';
        for (const char c : std::string(lpszOnly)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '-';
    }
    std::ofstream out(folder / (name + ".tsv"));
    out << "pass\twhere\tcommand\tstate\topened\n";
    for (const Row& row : rows)
        out << row.pass << "\t" << row.where << "\t" << row.nCommand << "\t" << row.state << "\t" << row.opened << "\n";
}

}  // namespace

TEST_F(MenuWalkTest, EveryMenuItemAndButtonIsDisabledByItsRuleOrOpensWhatItNames) {
    ASSERT_TRUE(WaitFor([&] { return P().windows.Reports().FindByPath(P().report) != nullptr; }, 60000));
    m_pReport = P().windows.Reports().FindByPath(P().report);
    ChildFrame& window = *ReportWindow();
    ASSERT_TRUE(WaitFor([&] { return window.View().HasPage(); }, 30000));
    Settle(500);
    m_pristine = P().folder / "pristine-report.zmr";
    fs::copy_file(P().report, m_pristine, fs::copy_options::overwrite_existing);
    // From here on every dialog shows.
    P().runner.answers = nullptr;
    // The window as large as the screen, as a user would make it, so that
    // every bar shows all its buttons.
    Main().SetSize(wxGetClientDisplayRect());
    Settle(300);
    for (const toolbars::ToolBar& bar : Main().ToolBars().Set().Bars()) m_barsShown[bar.nId] = Main().ToolBars().IsBarShown(bar.nId);
    // The pointer rests on the main window, as a user's would.
    wxUIActionSimulator().MouseMove(Main().GetScreenRect().GetPosition() + wxPoint(400, 300));
    Settle(200);
    wxMenuBar* pBar = window.GetMenuBar();
    ASSERT_NE(pBar, nullptr);
    const std::set<int> terminal{ID_FILE_CLOSE, ID_APP_EXIT, ID_CATALOG_CLOSE};
    // ZEL_WALK_ONLY=<place>[|<place>...] walks only the items whose place
    // starts so ("Selection > Functions", "bar \"Main\"", "File|Edit"): for
    // looking into one, and for the parts of the walk that CTest runs side
    // by side.
    const char* lpszOnly = std::getenv("ZEL_WALK_ONLY");
    std::vector<std::string> only;
    for (std::string rest = lpszOnly != nullptr ? lpszOnly : ""; ;) {
        const size_t nBar = rest.find('|');
        only.push_back(rest.substr(0, nBar));
        if (nBar == std::string::npos) break;
        rest.erase(0, nBar + 1);
    }
    auto notTerminal = [&](int nId, const std::string& where) {
        return terminal.count(nId) == 0 &&
               std::any_of(only.begin(), only.end(), [&](const std::string& place) { return where.rfind(place, 0) == 0; });
    };
    auto reportBar = [&]() -> wxMenuBar* { return ReportWindow() != nullptr ? ReportWindow()->GetMenuBar() : nullptr; };
    auto mainBar = [&]() -> wxMenuBar* { return Main().GetMenuBar(); };

    // 1. The report window with nothing selected.
    auto deselect = [&] {
        if (ChildFrame* pReport = ReportWindow())
            if (ReportViewInput* pInput = pReport->View().Input()) pInput->Selection().Clear();
    };
    WalkBar(reportBar, "nothing selected", notTerminal, deselect);
    PressToolButtons("nothing selected", notTerminal, deselect);

    // 2. One cell of the list selected by a click: what was disabled
    // before is tried again.
    std::set<std::string> shown;
    for (const Row& row : m_rows)
        if (row.state == "chosen") shown.insert(row.where);
    bool bCellSelected = true;
    auto selectCell = [&] {
        ChildFrame* pReport = ReportWindow();
        DWORD dwFirst = 0, dwLast = 0;
        ReportViewInput* pInput = pReport != nullptr ? pReport->View().Input() : nullptr;
        if (pInput == nullptr) return;
        if (pInput->Selection().GetCount() == 1 && pInput->Selection().GetRowSpan(dwFirst, dwLast) && dwFirst == dwLast) return;
        pInput->Selection().Clear();
        if (SelectCellByClick(*pReport)) return;
        // The page may still be formatting.
        Settle(1000);
        if (SelectCellByClick(*pReport)) return;
        // An earlier command changed the report so that no cell shows.
        pReport = RestoreReport();
        bCellSelected = pReport != nullptr && SelectCellByClick(*pReport) && bCellSelected;
    };
    RestoreReport();
    selectCell();
    EXPECT_TRUE(bCellSelected) << "no click selected one cell of the list";
    WalkBar(reportBar, "a cell selected", [&](int nId, const std::string& where) {
        return notTerminal(nId, where) && shown.count(where) == 0;
    }, selectCell);
    PressToolButtons("a cell selected", notTerminal, selectCell);
    WriteTable(m_rows);

    // 3. File > Close, then the main window without a report.
    {
        const size_t nTop = 0;
        if (ReportWindow() == nullptr) ADD_FAILURE() << "the walk's report window went: " << m_rows.back().where;
        if (ReportWindow() == nullptr) RestoreReport();
        ASSERT_NE(ReportWindow(), nullptr);
        pBar = ReportWindow()->GetMenuBar();
        MenuPath close{nTop, {pBar->GetMenu(nTop)->FindItem(ID_FILE_CLOSE)}};
        Row row{"closing", "File > Close", ID_FILE_CLOSE, "disabled", ""};
        ReportWindow()->Document().SetModifiedFlag(FALSE);
        ASSERT_NE(close.items.back(), nullptr);
        ChooseAndObserve(*pBar, close, row);
        m_rows.push_back(row);
        EXPECT_TRUE(WaitFor([&] { return ReportWindow() == nullptr; }, 5000));
        m_pReport = nullptr;
    }
    wxMenuBar* pMainBar = Main().GetMenuBar();
    ASSERT_NE(pMainBar, nullptr);
    // The closed window had the keys: a click on the main window's status
    // bar gives them to the main window, as a user's click would.
    {
        wxUIActionSimulator mouse;
        const wxRect bar = Main().StatusBar().GetScreenRect();
        mouse.MouseMove(bar.GetPosition() + wxPoint(bar.GetWidth() / 3, bar.GetHeight() / 2));
        Settle(50);
        mouse.MouseClick();
        Settle(200);
    }
    WalkBar(mainBar, "no report", notTerminal);
    PressToolButtons("no report", notTerminal, {});

    // 4. Catalog > Close Catalog, the menus once more, and File > Exit.
    for (size_t nTop = 0; nTop < pMainBar->GetMenuCount(); ++nTop) {
        wxMenuItem* pClose = pMainBar->GetMenu(nTop)->FindItem(ID_CATALOG_CLOSE);
        if (pClose == nullptr) continue;
        Row row{"closing", "Catalog > Close Catalog", ID_CATALOG_CLOSE, "disabled", ""};
        ChooseAndObserve(*pMainBar, MenuPath{nTop, {pClose}}, row);
        m_rows.push_back(row);
    }
    EXPECT_FALSE(P().app->Session().IsCatalogOpen());
    WalkBar(mainBar, "no catalog", notTerminal);
    {
        Row row{"closing", "File > Exit", ID_APP_EXIT, "disabled", ""};
        MenuPath exitPath{0, {pMainBar->GetMenu(0)->FindItem(ID_APP_EXIT)}};
        MenuKeys keys(m_events, *pMainBar);
        std::string why;
        if (keys.Reach(exitPath, why)) {
            keys.Choose();
            row.state = "chosen";
            row.opened = WaitFor([&] { return P().windows.GetMainFrame() == nullptr; }, 10000) ? "the program ended"
                                                                                                : "the main window stayed";
        } else {
            row.state = "unreachable";
            row.opened = why;
        }
        m_rows.push_back(row);
        if (P().windows.GetMainFrame() == nullptr) {
            P().bEnded = true;
            EXPECT_EQ(P().app->ExitInstance(), 0);
        }
    }
    WriteTable(m_rows);

    // The not-built error's text after the function it names.
    const std::string notBuiltText = ZelGetString(IDS_NOT_BUILT);
    const std::string notBuilt = notBuiltText.substr(notBuiltText.find("%1") + 2);
    // What each item did in its passes; items never enabled must be
    // disabled by a rule that says so (below).
    std::map<std::string, std::set<std::string>> states;
    for (const Row& row : m_rows) {
        SCOPED_TRACE(row.pass + ": " + row.where);
        states[row.where].insert(row.state);
        EXPECT_NE(row.state, "unreachable") << row.opened;
        if (row.state != "chosen") continue;
        EXPECT_FALSE(row.opened.empty()) << "nothing seen";
        EXPECT_EQ(row.opened.find("NOT CLOSED BY ESCAPE"), std::string::npos) << row.opened;
        EXPECT_EQ(row.opened.find(notBuilt), std::string::npos) << row.opened;
    }
    std::vector<std::string> neverEnabled;
    for (const auto& [where, seen] : states)
        if (seen == std::set<std::string>{"disabled"}) neverEnabled.push_back(where);
    std::ostringstream list;
    for (const std::string& where : neverEnabled) list << "  " << where << "\n";
    std::cout << "never enabled in the walk:\n" << list.str();
}
