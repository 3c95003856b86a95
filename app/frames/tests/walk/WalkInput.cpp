#include "WalkInput.h"

#include <gtk/gtk.h>

#include <wx/app.h>
#include <wx/toplevel.h>
#include <wx/msgdlg.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <chrono>

#include "WxToolkit.h"
#include "app/frames/MainToolBars.h"

namespace walk {

MenuEvents::MenuEvents() { wxEvtHandler::AddFilter(this); }

MenuEvents::~MenuEvents() { wxEvtHandler::RemoveFilter(this); }

int MenuEvents::FilterEvent(wxEvent& event) {
    const wxEventType type = event.GetEventType();
    if (type == wxEVT_MENU_HIGHLIGHT) {
        m_nHighlighted = event.GetId();
        ++m_nHighlights;
    } else if (type == wxEVT_MENU_OPEN) {
        m_open.push_back(static_cast<wxMenuEvent&>(event).GetMenu());
        ++m_nOpened;
    } else if (type == wxEVT_SHOW && static_cast<wxShowEvent&>(event).IsShown()) {
        if (auto* pWindow = dynamic_cast<wxTopLevelWindow*>(event.GetEventObject()))
            m_shownWindows.push_back(pWindow->GetTitle().utf8_string());
    } else if (type == wxEVT_MENU_CLOSE) {
        const wxMenu* pMenu = static_cast<wxMenuEvent&>(event).GetMenu();
        const auto found = std::find(m_open.begin(), m_open.end(), pMenu);
        if (found != m_open.end()) m_open.erase(found);
        if (m_open.empty()) m_nHighlighted = wxID_NONE;
    }
    return Event_Skip;
}

bool MenuEvents::IsOpen(const wxMenu* pMenu) const { return std::find(m_open.begin(), m_open.end(), pMenu) != m_open.end(); }

void MenuEvents::Forget() {
    m_open.clear();
    m_nHighlighted = wxID_NONE;
}

bool WaitFor(const std::function<bool()>& done, int nMilliseconds) { return ZelWxPumpUntil(done, nMilliseconds); }

void Settle(int nMilliseconds) {
    // What a command posted runs once the events before it are handled:
    // the queue is worked until it stays empty for a moment.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(nMilliseconds);
    int nQuiet = 0;
    while (std::chrono::steady_clock::now() < end && nQuiet < 3) {
        const bool bPending = wxTheApp != nullptr && wxTheApp->Pending();
        ZelWxPump(20);
        nQuiet = bPending ? 0 : nQuiet + 1;
    }
}

namespace {

// A key that must move the menus (a Down in an open menu, a Right that
// opens a menu) is followed before the next key, however slow the machine:
// keys sent ahead of the menus walk past what they were aimed at. The
// bound is for a fault only.
constexpr int kFollowWait = 30000;

void Press(int nKey, int nModifiers = wxMOD_NONE) {
    wxUIActionSimulator keys;
    keys.Char(nKey, nModifiers);
}

const wxMenu* ParentMenuOf(const wxMenuItem& item) { return item.GetMenu(); }

}  // namespace

namespace {

// The mnemonic of a menu bar label ("&File": f), 0 when it has none or
// another label of the bar has the same.
int UniqueMnemonic(const wxMenuBar& bar, size_t nTopMenu) {
    auto mnemonicOf = [&](size_t n) -> int {
        const wxString label = bar.GetMenuLabel(n);
        const int nAt = label.Find('&');
        return nAt == wxNOT_FOUND || nAt + 1 >= static_cast<int>(label.length())
                   ? 0
                   : static_cast<int>(wxTolower(label[static_cast<size_t>(nAt) + 1]));
    };
    const int nMnemonic = mnemonicOf(nTopMenu);
    for (size_t n = 0; n < bar.GetMenuCount(); ++n)
        if (n != nTopMenu && mnemonicOf(n) == nMnemonic) return 0;
    return nMnemonic;
}

}  // namespace

bool MenuKeys::OpenTopMenu(size_t nTopMenu) {
    CloseAll();
    m_events.Forget();
    const wxMenu* pTarget = m_bar.GetMenu(nTopMenu);
    // Alt and the menu's mnemonic, as a user opens it.
    if (const int nMnemonic = UniqueMnemonic(m_bar, nTopMenu)) {
        const int nOpened = m_events.OpenCount();
        Press(nMnemonic, wxMOD_ALT);
        WaitFor([&] { return m_events.OpenCount() > nOpened; }, kFollowWait);
        if (m_events.IsOpen(pTarget)) return true;
        CloseAll();
    }
    // Else F10 opens the first menu and Right goes on to the next; on an
    // item that opens a submenu Right opens that first, and once more goes
    // on.
    Press(WXK_F10);
    if (!WaitFor([&] { return m_events.IsOpen(m_bar.GetMenu(0)); }, kFollowWait)) return false;
    for (size_t n = 1; n <= nTopMenu; ++n) {
        const wxMenu* pNext = m_bar.GetMenu(n);
        for (int nPress = 0; nPress < 2 && !m_events.IsOpen(pNext); ++nPress) {
            // Each Right opens a menu: the next one, or a submenu first.
            const int nOpened = m_events.OpenCount();
            Press(WXK_RIGHT);
            WaitFor([&] { return m_events.OpenCount() > nOpened; }, kFollowWait);
        }
        if (!m_events.IsOpen(pNext)) return false;
    }
    return true;
}

bool MenuKeys::Highlight(const wxMenuItem& item) {
    const int nTarget = item.GetId();
    // Down steps over the enabled items only; one step more than the menu
    // has items comes round to the first again.
    const size_t nSteps = ParentMenuOf(item)->GetMenuItemCount() + 1;
    for (size_t n = 0; n <= nSteps && m_events.Highlighted() != nTarget; ++n) {
        const int nCount = m_events.HighlightCount();
        Press(WXK_DOWN);
        // A deselect (of no item) and a select follow each press; the
        // first press in a menu only selects.
        WaitFor([&] { return m_events.HighlightCount() > nCount && m_events.Highlighted() != wxID_NONE; },
                kFollowWait);
    }
    return m_events.Highlighted() == nTarget;
}

bool MenuKeys::OpenSubmenu(const wxMenuItem& item) {
    if (!Highlight(item)) return false;
    const wxMenu* pSub = item.GetSubMenu();
    Press(WXK_RIGHT);
    return WaitFor([&] { return m_events.IsOpen(pSub); }, kFollowWait);
}

bool MenuKeys::Reach(const MenuPath& path, std::string& why) {
    if (!OpenTopMenu(path.nTopMenu)) {
        why = "the menu did not open by F10 and Right";
        return false;
    }
    for (size_t n = 0; n + 1 < path.items.size(); ++n) {
        if (!OpenSubmenu(*path.items[n])) {
            why = "its submenu did not open by Down and Right";
            return false;
        }
    }
    if (!Highlight(*path.items.back())) {
        why = "Down never highlighted it";
        return false;
    }
    return true;
}

void MenuKeys::Choose() { Press(WXK_RETURN); }

void MenuKeys::CloseAll() {
    for (int n = 0; n < 6 && m_events.AnyOpen(); ++n) {
        const int nOpen = m_events.OpenCount();
        (void)nOpen;
        Press(WXK_ESCAPE);
        WaitFor([&] { return !m_events.AnyOpen(); }, 300);
    }
    m_events.Forget();
}

namespace {

// A widget's rectangle on the screen: its allocation within the window it
// draws on, moved by that window's origin.
wxRect WidgetScreenRect(GtkWidget* pWidget) {
    if (pWidget == nullptr || !gtk_widget_get_mapped(pWidget)) return {};
    GtkAllocation allocation;
    gtk_widget_get_allocation(pWidget, &allocation);
    GdkWindow* pWindow = gtk_widget_get_window(pWidget);
    if (pWindow == nullptr) return {};
    int x = 0, y = 0;
    gdk_window_get_origin(pWindow, &x, &y);
    if (gtk_widget_get_has_window(pWidget)) return {x, y, allocation.width, allocation.height};
    return {x + allocation.x, y + allocation.y, allocation.width, allocation.height};
}

}  // namespace

wxRect ToolScreenRect(wxToolBar& bar, int nToolPosition) {
    GtkToolbar* pToolbar = ToolkitBarOf(bar);
    if (pToolbar == nullptr || nToolPosition < 0 || nToolPosition >= gtk_toolbar_get_n_items(pToolbar)) return {};
    return WidgetScreenRect(GTK_WIDGET(gtk_toolbar_get_nth_item(pToolbar, nToolPosition)));
}

bool ClickTool(wxToolBar& bar, int nToolPosition) {
    const wxRect rect = ToolScreenRect(bar, nToolPosition);
    if (rect.IsEmpty()) return false;
    wxUIActionSimulator mouse;
    mouse.MouseMove(rect.GetPosition() + wxPoint(rect.GetWidth() / 2, rect.GetHeight() / 2));
    Settle(100);
    mouse.MouseClick();
    return true;
}

void GiveKeysTo(wxWindow& window) {
    auto* pWidget = static_cast<GtkWidget*>(window.GetHandle());
    GdkWindow* pGdk = pWidget != nullptr ? gtk_widget_get_window(pWidget) : nullptr;
    if (pGdk == nullptr) return;
    gdk_window_raise(pGdk);
    gdk_window_focus(pGdk, GDK_CURRENT_TIME);
    window.SetFocus();
}

wxRect GtkScreenRect(void* pGtkWidget) { return WidgetScreenRect(static_cast<GtkWidget*>(pGtkWidget)); }

DialogCloser::~DialogCloser() {
    for (auto& pWatch : m_watches) pWatch->timer.Stop();
}

int DialogCloser::Enter(wxDialog* pDialog) {
    ++nShown;
    auto pWatch = std::make_unique<Watch>();
    pWatch->pDialog = pDialog;
    Watch* pRaw = pWatch.get();
    pWatch->timer.Bind(wxEVT_TIMER, [this, pRaw](wxTimerEvent&) { Tick(*pRaw); });
    pWatch->timer.Start(50);
    m_watches.push_back(std::move(pWatch));
    return wxID_NONE;
}

void DialogCloser::Exit(wxDialog* pDialog) {
    for (auto it = m_watches.begin(); it != m_watches.end(); ++it) {
        if ((*it)->pDialog != pDialog) continue;
        (*it)->timer.Stop();
        closed.push_back({pDialog->GetTitle().utf8_string(), !(*it)->bForced});
        m_watches.erase(it);
        return;
    }
}

void DialogCloser::Tick(Watch& watch) {
    ++watch.nTicks;
    // Only the innermost dialog takes keys.
    if (m_watches.empty() || m_watches.back().get() != &watch) return;
    auto* pWidget = static_cast<GtkWidget*>(watch.pDialog->GetHandle());
    const wxRect rect = WidgetScreenRect(pWidget);
    const bool bShown = !rect.IsEmpty();
    if (bShown && watch.nEscapes < 3 && (watch.nEscapes == 0 || watch.nTicks - watch.nLastEscape >= 20)) {
        wxUIActionSimulator user;
        user.MouseMove(rect.GetPosition() + wxPoint(rect.GetWidth() / 2, 8));
        user.Char(WXK_ESCAPE);
        ++watch.nEscapes;
        watch.nLastEscape = watch.nTicks;
        return;
    }
    // Shown and deaf to Escape, or never shown: the test ends it.
    if ((watch.nEscapes >= 3 && watch.nTicks - watch.nLastEscape >= 20) || (!bShown && watch.nTicks > 200)) {
        watch.bForced = true;
        if (pWidget != nullptr && GTK_IS_DIALOG(pWidget) && !watch.pDialog->IsModal())
            gtk_dialog_response(GTK_DIALOG(pWidget), GTK_RESPONSE_CANCEL);
        else if (watch.pDialog->IsModal())
            watch.pDialog->EndModal(wxID_CANCEL);
        else if (pWidget != nullptr && GTK_IS_DIALOG(pWidget))
            gtk_dialog_response(GTK_DIALOG(pWidget), GTK_RESPONSE_CANCEL);
    }
}

int EscapingRunner::Run(wxDialog& dialog, const std::string& name) {
    asked.push_back(name);
    if (answers) {
        const int nAnswer = answers(dialog, name);
        if (nAnswer != -1) return nAnswer;
    }
    DialogSeen entry;
    entry.name = name;
    entry.text = name == "message" ? static_cast<wxMessageDialog&>(dialog).GetMessage().utf8_string()
                                   : dialog.GetTitle().utf8_string();
    seen.push_back(entry);
    const size_t nIndex = seen.size() - 1;
    ++nDepth;
    const int nAnswer = dialog.ShowModal();
    --nDepth;
    (void)nIndex;
    return nAnswer;
}

}  // namespace walk
