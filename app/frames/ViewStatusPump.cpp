#include "ViewStatusPump.h"

#include <poll.h>

#include <algorithm>

#include <wx/app.h>
#include <wx/utils.h>
#include <wx/window.h>

ViewStatusPump::ViewStatusPump() { wxEvtHandler::AddFilter(this); }

ViewStatusPump::~ViewStatusPump() { wxEvtHandler::RemoveFilter(this); }

// One pass: the toolkit handles what waits once, with the input filter on;
// then the input held back is answered, one message a call, until none.
BOOL ViewStatusPump::PeekMessage(ZelMsg& rMsg) {
    if (!m_bInPass) {
        m_bInPass = true;
        if (wxTheApp != nullptr) {
            m_bFiltering = true;
            wxTheApp->Yield(true);
            m_bFiltering = false;
        }
    }
    if (m_held.empty()) {
        m_bInPass = false;
        return FALSE;
    }
    rMsg = m_held.front();
    m_held.pop_front();
    return TRUE;
}

int ViewStatusPump::FilterEvent(wxEvent& event) {
    if (!m_bFiltering) return Event_Skip;
    const wxEventType type = event.GetEventType();
    if (type == wxEVT_LEFT_DOWN) {
        auto* pWindow = dynamic_cast<wxWindow*>(event.GetEventObject());
        ZelMsg msg;
        msg.message = WM_LBUTTONDOWN;
        msg.hwnd = reinterpret_cast<HWND>(pWindow);
        const wxPoint screen = pWindow != nullptr
                                   ? pWindow->ClientToScreen(static_cast<wxMouseEvent&>(event).GetPosition())
                                   : wxGetMousePosition();
        msg.pt = POINT{screen.x, screen.y};
        m_held.push_back(msg);
        return Event_Processed;
    }
    if (type == wxEVT_KEY_DOWN || type == wxEVT_CHAR_HOOK) {
        if (static_cast<wxKeyEvent&>(event).GetKeyCode() == WXK_ESCAPE) {
            ZelMsg msg;
            msg.message = WM_KEYDOWN;
            msg.wParam = VK_ESCAPE;
            m_held.push_back(msg);
        }
        return Event_Processed;
    }
    // Other input, menus and commands would start other work: dropped.
    if (event.IsKindOf(wxCLASSINFO(wxMouseEvent)) || event.IsKindOf(wxCLASSINFO(wxKeyEvent)) ||
        type == wxEVT_MENU || type == wxEVT_BUTTON || type == wxEVT_CONTEXT_MENU || type == wxEVT_MOUSEWHEEL ||
        type == wxEVT_CHAR)
        return Event_Processed;
    return Event_Skip;
}

BOOL ViewStatusPump::WaitForMessageOrDescriptor(int fd, int nTimeoutMs) {
    // The toolkit's events are handled at the next pump: wait a little at
    // a time so that they do not wait long.
    pollfd watched{fd, POLLIN, 0};
    const int nWait = nTimeoutMs < 0 ? 20 : std::min(nTimeoutMs, 20);
    return ::poll(&watched, 1, nWait) > 0 ? TRUE : FALSE;
}

void ViewStatusPump::PostQuitMessage(int) {
    if (wxTheApp != nullptr) wxTheApp->ExitMainLoop();
}

HWND ViewStatusPump::GetMainWindow() const {
    return reinterpret_cast<HWND>(wxTheApp != nullptr ? wxTheApp->GetTopWindow() : nullptr);
}

HWND ViewStatusPump::GetParent(HWND hWnd) const {
    return hWnd != nullptr ? reinterpret_cast<HWND>(reinterpret_cast<wxWindow*>(hWnd)->GetParent()) : nullptr;
}

HWND ViewStatusPump::WindowFromPoint(POINT pt) const {
    return reinterpret_cast<HWND>(wxFindWindowAtPoint(wxPoint(pt.x, pt.y)));
}

void ViewStatusPump::Beep() { wxBell(); }
