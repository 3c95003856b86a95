// The box an automation client puts over the main window while it keeps the
// program from its user: modeless, without controls, and neither Enter,
// Escape nor its close box takes it away (the client does).
#pragma once

#include <wx/dialog.h>

class AutomationLockDialog : public wxDialog {
public:
    // Centred on the parent, titled by the product's automation title.
    explicit AutomationLockDialog(wxWindow* pParent);
};
