#include "AutomationLockDialog.h"

#include <string>

#include "ZelProduct.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"

namespace {

wxString LockTitle() {
    std::string title = ZelGetString(IDS_AUTO_LOCK_DIALOG_TITLE);
    ZelReplaceProductPlaceholders(title);
    return wxString::FromUTF8(title);
}

}  // namespace

AutomationLockDialog::AutomationLockDialog(wxWindow* pParent)
    : wxDialog(pParent, wxID_ANY, LockTitle(), wxDefaultPosition, wxSize(320, 90), wxCAPTION) {
    CentreOnParent();
    // Enter and Escape do nothing here, and the window manager's close asks
    // in vain: the lock ends when the client lets the user back.
    Bind(wxEVT_CHAR_HOOK, [](wxKeyEvent& event) {
        if (event.GetKeyCode() == WXK_ESCAPE || event.GetKeyCode() == WXK_RETURN ||
            event.GetKeyCode() == WXK_NUMPAD_ENTER)
            return;
        event.Skip();
    });
    Bind(wxEVT_CLOSE_WINDOW, [](wxCloseEvent& event) {
        if (event.CanVeto())
            event.Veto();
        else
            event.Skip();
    });
}
