// What the window test programs answer and read back alike: the main job's
// order-year prompt answered in the run-time prompt dialog, and the first
// file of the recent-file list as the preferences keep it.
#pragma once

#include <wx/dialog.h>
#include <wx/textctrl.h>

#include <string>

#include "PrefRecentLists.h"
#include "prompts/dialogs/RunPromptDialog.h"

// Types the year into the dialog's one cell and presses OK; the dialog's
// answer (cancelled when it has no such cell).
inline int AnswerOrderYearPrompt(wxDialog& dialog, const char* lpszYear = "2021") {
    auto* pYear = dynamic_cast<wxTextCtrl*>(dialog.FindWindow(RunPromptDialog::InputId(0)));
    if (pYear == nullptr) return wxID_CANCEL;
    pYear->SetValue(lpszYear);
    wxCommandEvent click(wxEVT_BUTTON, wxID_OK);
    click.SetEventObject(dialog.FindWindow(wxID_OK));
    dialog.GetEventHandler()->ProcessEvent(click);
    return dialog.GetReturnCode();
}

// "" when the list is empty.
inline std::string FirstStoredRecentFile() {
    CStringArray stored;
    PrefReadRecentFiles(stored);
    return stored.GetSize() > 0 ? std::string(stored[0].GetString()) : std::string();
}
