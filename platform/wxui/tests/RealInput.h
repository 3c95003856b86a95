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

#include <wx/uiaction.h>
#include <wx/utils.h>
#include <wx/window.h>

#include "WxToolkit.h"

namespace realinput {

// The pointer to a client point of the window.
inline void MoveTo(wxWindow& window, wxPoint client) {
    wxUIActionSimulator user;
    user.MouseMove(window.ClientToScreen(client));
    ZelWxPump(40);
}

inline void ClickAt(wxWindow& window, wxPoint client, int nButton = wxMOUSE_BTN_LEFT) {
    MoveTo(window, client);
    wxUIActionSimulator user;
    user.MouseClick(nButton);
    ZelWxPump(80);
}

inline void ClickOn(wxWindow& window) {
    const wxSize size = window.GetClientSize();
    ClickAt(window, wxPoint(size.x / 2, size.y / 2));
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
        if (wxExecute(argv, wxEXEC_SYNC) != 0) return false;
        ZelWxPump(60);
    }
    ZelWxPump(80);
    return true;
}

}  // namespace realinput
