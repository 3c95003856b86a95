// What the program's own dialogs share: texts by name as the toolkit's
// strings, and the end of a dialog that may be run by a test's runner.
#pragma once

#include <wx/dialog.h>
#include <wx/string.h>

#include <string>

#include "ZelStrings.h"
#include "wintypes.h"

inline wxString DialogText(UINT id) { return wxString::FromUTF8(ZelGetString(id)); }
inline wxString DialogUtf8(const std::string& text) { return wxString::FromUTF8(text); }

// Ends the dialog with the code; a dialog that a test's runner answers is
// not modal, and only keeps the code for the runner to answer.
inline void EndDialogWith(wxDialog& dialog, int nCode) {
    if (dialog.IsModal())
        dialog.EndModal(nCode);
    else
        dialog.SetReturnCode(nCode);
}
