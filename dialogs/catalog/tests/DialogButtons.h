// Presses a dialog's button as a click does, for the window tests.
#pragma once

#include <wx/dialog.h>

inline void PressDialogButton(wxDialog& dialog, int nId) {
    wxWindow* pButton = dialog.FindWindow(nId);
    wxCommandEvent click(wxEVT_BUTTON, nId);
    click.SetEventObject(pButton);
    pButton->GetEventHandler()->ProcessEvent(click);
}
