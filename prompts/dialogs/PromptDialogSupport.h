// What the prompt and drill-through dialogs share: texts by name as the
// toolkit's strings, and the end of a dialog that a test's runner answers.
#pragma once

#include <wx/dialog.h>
#include <wx/string.h>

#include "ZelStrings.h"
#include "wintypes.h"

inline wxString PromptDialogText(UINT id) { return wxString::FromUTF8(ZelGetString(id)); }

// Ends the dialog with the code; a dialog that a test's runner answers is
// not modal and only keeps the code for the runner to answer.
inline void EndPromptDialog(wxDialog& dialog, int nCode) {
    if (dialog.IsModal())
        dialog.EndModal(nCode);
    else
        dialog.SetReturnCode(nCode);
}
