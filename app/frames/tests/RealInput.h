// Real input for a dialog a window test answers: the dialog is shown
// modally and, once it is on screen, a script clicks its controls with the
// mouse through the X server (wxUIActionSimulator) and waits for each click
// to be handled before the next.
#pragma once

#include <wx/dialog.h>
#include <wx/listbox.h>
#include <wx/uiaction.h>

#include <functional>

#include "WxToolkit.h"

namespace realinput {

// Waits up to nMs for the condition, handling events meanwhile.
inline bool Pump(const std::function<bool()>& done, int nMs = 2000) { return ZelWxPumpUntil(done, nMs); }

// A left click at a point of the window (client coordinates).
inline void ClickAt(wxWindow& window, const wxPoint& point) {
    wxUIActionSimulator user;
    user.MouseMove(window.ClientToScreen(point));
    Pump([] { return false; }, 60);
    user.MouseClick();
    Pump([] { return false; }, 150);
}

// A click in the middle of a control.
inline void Click(wxWindow& control) {
    const wxSize size = control.GetClientSize();
    ClickAt(control, wxPoint(size.GetWidth() / 2, size.GetHeight() / 2));
}

// A click on a list box's row, found by the list's own hit test.
inline bool ClickRow(wxListBox& list, int nRow) {
    const wxSize size = list.GetClientSize();
    for (int y = 2; y < size.GetHeight(); y += 2)
        if (list.HitTest(wxPoint(10, y)) == nRow) {
            ClickAt(list, wxPoint(10, y + 3));
            return true;
        }
    return false;
}

// Shows the dialog modally and runs the script once it is on screen; the
// script ends the dialog (a click on OK or Cancel). The dialog's answer.
inline int RunShown(wxDialog& dialog, const std::function<void()>& script) {
    dialog.CallAfter([&dialog, script] {
        Pump([&dialog] { return dialog.IsShownOnScreen(); }, 3000);
        Pump([] { return false; }, 300);
        script();
    });
    return dialog.ShowModal();
}

}  // namespace realinput
