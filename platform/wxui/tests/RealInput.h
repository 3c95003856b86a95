// Input as a user gives it, for the window test programs: the X server's
// own pointer moves, clicks, wheel turns and key presses (the toolkit's
// wxUIActionSimulator; the wheel through xdotool), each followed by
// enough of the event loop for the windows to take it. The window must be
// shown on the screen.
//
//     realinput::ClickOn(*pButton);                 // its middle
//     realinput::ClickAt(view, wxPoint(40, 60));    // a client point
//     realinput::Press(WXK_PAGEDOWN);
//     realinput::Press('G', wxMOD_CONTROL);
#pragma once

#include <wx/anybutton.h>
#include <wx/event.h>
#include <wx/menu.h>
#include <wx/timer.h>
#include <wx/uiaction.h>
#include <wx/weakref.h>
#include <wx/utils.h>
#include <wx/window.h>

#include "WxToolkit.h"
#include "platform/wxui/tests/InputTaken.h"

#include <utility>
#include <vector>

namespace realinput {

// The pointer to a client point of the window.
inline void MoveTo(wxWindow& window, wxPoint client) {
    wxUIActionSimulator user;
    user.MouseMove(window.ClientToScreen(client));
    ZelWxPump(40);
}

// nModifiers: wxMOD_CONTROL and wxMOD_SHIFT held through the click.
inline void ClickAt(wxWindow& window, wxPoint client, int nButton = wxMOUSE_BTN_LEFT, int nModifiers = wxMOD_NONE) {
    MoveTo(window, client);
    wxUIActionSimulator user;
    if ((nModifiers & wxMOD_CONTROL) != 0) user.KeyDown(WXK_CONTROL);
    if ((nModifiers & wxMOD_SHIFT) != 0) user.KeyDown(WXK_SHIFT);
    user.MouseClick(nButton);
    if ((nModifiers & wxMOD_SHIFT) != 0) user.KeyUp(WXK_SHIFT);
    if ((nModifiers & wxMOD_CONTROL) != 0) user.KeyUp(WXK_CONTROL);
    ZelWxPump(80);
}

// A button's click is waited for until the button has taken it: its
// command has run then (a dialog ended by OK has ended), however far the
// program lags behind the test.
inline void ClickOn(wxWindow& window) {
    if (dynamic_cast<wxAnyButton*>(&window) != nullptr) {
        InputTaken().Click(window);
        ZelWxPump(40);
        return;
    }
    const wxSize size = window.GetClientSize();
    ClickAt(window, wxPoint(size.x / 2, size.y / 2));
}

// The left button pressed at a client point of one window, the pointer
// moved in steps to a client point of another (or the same) and the button
// let go there: a drag as a user makes it.
inline void Drag(wxWindow& from, wxPoint fromClient, wxWindow& to, wxPoint toClient) {
    MoveTo(from, fromClient);
    wxUIActionSimulator user;
    user.MouseDown();
    ZelWxPump(60);
    const wxPoint start = from.ClientToScreen(fromClient);
    const wxPoint end = to.ClientToScreen(toClient);
    constexpr int kSteps = 8;
    for (int n = 1; n <= kSteps; ++n) {
        user.MouseMove(wxPoint(start.x + (end.x - start.x) * n / kSteps, start.y + (end.y - start.y) * n / kSteps));
        ZelWxPump(30);
    }
    user.MouseUp();
    ZelWxPump(120);
}

// A press of a key with its modifiers (wxMOD_SHIFT, wxMOD_CONTROL, ...).
inline void Press(int nKey, int nModifiers = wxMOD_NONE) {
    wxUIActionSimulator user;
    user.Char(nKey, nModifiers);
    ZelWxPump(80);
}

// The wheel turned over a client point of the window: X buttons 4 (up)
// and 5 (down), one click a notch. The toolkit's simulator has no wheel:
// xdotool presses the buttons (started without a shell).
inline bool Wheel(wxWindow& window, wxPoint client, int nNotchesDown) {
    MoveTo(window, client);
    const char* button = nNotchesDown > 0 ? "5" : "4";
    for (int n = 0; n < (nNotchesDown > 0 ? nNotchesDown : -nNotchesDown); ++n) {
        const char* argv[] = {"/usr/bin/xdotool", "click", button, nullptr};
        // The windows stay enabled: the click is theirs.
        if (wxExecute(argv, wxEXEC_SYNC | wxEXEC_NODISABLE) != 0) return false;
        ZelWxPump(60);
    }
    ZelWxPump(80);
    return true;
}

// Long enough for any load: a menu that moved ends the wait at once.
constexpr int kMenuMoveMs = 30000;

// A menu bar's menu chosen from the keyboard as a user does: Alt with the
// menu's mnemonic opens it, the Down key walks to the item (into a submenu
// first when one is given: walked to, then opened with Right), Enter
// chooses it. The walk follows what the menu highlights, which the
// toolkit tells the frames that show the menu bar. False when the item was
// never highlighted (the menu is closed with Escape then).
inline bool ChooseMenuItem(const std::vector<wxWindow*>& frames, int nMnemonic, int nItemId,
                           int nSubmenuId = wxID_NONE) {
    int nHighlighted = wxID_NONE;
    int nHighlights = 0;
    auto note = [&](wxMenuEvent& event) {
        nHighlighted = event.GetMenuId();
        ++nHighlights;
        event.Skip();
    };
    for (wxWindow* pFrame : frames) pFrame->Bind(wxEVT_MENU_HIGHLIGHT, note);
    // The next Down only once the menu has moved: keys sent ahead of a menu
    // that is slow to follow (a loaded machine) walk past the item. Every
    // Down moves the highlight (the menu passes over separators and items
    // it cannot choose), so a wait that ends unmoved is a fault.
    auto walkTo = [&](int nId) {
        for (int n = 0; n < 80 && nHighlighted != nId; ++n) {
            const int nWas = nHighlights;
            Press(WXK_DOWN);
            // A deselect (of no item) comes before the select.
            if (!ZelWxPumpUntil([&] { return nHighlights > nWas && nHighlighted != wxID_NONE; }, kMenuMoveMs))
                return false;
        }
        return nHighlighted == nId;
    };
    Press(nMnemonic, wxMOD_ALT);
    bool bFound = true;
    if (nSubmenuId != wxID_NONE) {
        bFound = walkTo(nSubmenuId);
        if (bFound) Press(WXK_RIGHT);
    }
    bFound = bFound && walkTo(nItemId);
    for (wxWindow* pFrame : frames) pFrame->Unbind(wxEVT_MENU_HIGHLIGHT, note);
    if (!bFound) {
        Press(WXK_ESCAPE);
        Press(WXK_ESCAPE);
        return false;
    }
    Press(WXK_RETURN);
    return true;
}

// Chooses an item of the next popup menu the window opens, as a user does
// with the keyboard: once the menu shows, the Down key walks to the item and
// Enter chooses it (wxID_NONE: Escape closes the menu at once). The popup's
// loop runs inside the click that opens it, so the keys come from a timer.
// What the menu offered when it opened is kept: Enabled(id).
class PopupMenuChooser {
public:
    PopupMenuChooser(wxWindow& owner, int nItem) : m_pOwner(&owner), m_nItem(nItem) {
        owner.Bind(wxEVT_MENU_OPEN, &PopupMenuChooser::OnOpen, this);
        owner.Bind(wxEVT_MENU_HIGHLIGHT, &PopupMenuChooser::OnHighlight, this);
        m_timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Tick(); });
        m_timer.Start(150);
    }
    ~PopupMenuChooser() {
        m_timer.Stop();
        if (m_pOwner == nullptr) return;
        m_pOwner->Unbind(wxEVT_MENU_OPEN, &PopupMenuChooser::OnOpen, this);
        m_pOwner->Unbind(wxEVT_MENU_HIGHLIGHT, &PopupMenuChooser::OnHighlight, this);
    }
    PopupMenuChooser(const PopupMenuChooser&) = delete;
    PopupMenuChooser& operator=(const PopupMenuChooser&) = delete;

    bool Opened() const { return m_bOpen; }
    bool Chose() const { return m_bChose; }
    bool Closed() const { return m_bClosed; }
    // Whether the item was enabled when the menu opened (false when absent).
    bool Enabled(int nId) const {
        for (const auto& [nItem, bEnabled] : m_items)
            if (nItem == nId) return bEnabled;
        return false;
    }

private:
    void OnOpen(wxMenuEvent& event) {
        if (event.IsPopup() && !m_bOpen) {
            m_bOpen = true;
            if (const wxMenu* pMenu = event.GetMenu())
                for (const wxMenuItem* pItem : pMenu->GetMenuItems()) m_items.emplace_back(pItem->GetId(), pItem->IsEnabled());
        }
        event.Skip();
    }
    void OnHighlight(wxMenuEvent& event) {
        m_nHighlighted = event.GetMenuId();
        ++m_nHighlights;
        event.Skip();
    }
    void Tick() {
        if (!m_bOpen || m_bChose || m_bClosed) return;
        // A Down the menu has not followed yet: the next would walk past
        // the item on a loaded machine. A menu that never follows is given
        // up (about 30 seconds of ticks).
        const bool bFollowed = m_nHighlights > m_nHighlightsAtPress && m_nHighlighted != wxID_NONE;
        if (m_nPresses > 0 && !bFollowed && ++m_nIdleTicks < 200) return;
        wxUIActionSimulator user;
        if (m_nItem != wxID_NONE && m_nHighlighted == m_nItem) {
            user.Char(WXK_RETURN);
            m_bChose = true;
            m_timer.Stop();
        } else if (m_nItem == wxID_NONE || m_nIdleTicks >= 200 || ++m_nPresses > 12) {
            user.Char(WXK_ESCAPE);
            m_bClosed = true;
            m_timer.Stop();
        } else {
            m_nHighlightsAtPress = m_nHighlights;
            m_nIdleTicks = 0;
            user.Char(WXK_DOWN);
        }
    }

    // The window may go while the menu is chosen from.
    wxWeakRef<wxWindow> m_pOwner;
    int m_nItem;
    wxTimer m_timer;
    bool m_bOpen = false;
    bool m_bChose = false;
    bool m_bClosed = false;
    int m_nHighlighted = wxID_NONE;
    int m_nHighlights = 0;
    int m_nHighlightsAtPress = 0;
    int m_nIdleTicks = 0;
    int m_nPresses = 0;
    std::vector<std::pair<int, bool>> m_items;
};

// A right click at a client point of the chooser's window, and the item
// chosen from the popup menu it opens; false when none was chosen.
//
//     realinput::PopupMenuChooser chooser(edit, kCopyId);
//     realinput::RightClickAndChoose(chooser, edit, wxPoint(20, 10));
inline bool RightClickAndChoose(PopupMenuChooser& chooser, wxWindow& window, wxPoint client) {
    ClickAt(window, client, wxMOUSE_BTN_RIGHT);
    ZelWxPumpUntil([&] { return chooser.Chose() || chooser.Closed(); }, kMenuMoveMs);
    ZelWxPump(200);
    return chooser.Chose();
}

}  // namespace realinput
