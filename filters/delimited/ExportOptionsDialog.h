// The "Delimited ASCII Export Options" dialog of the plug-in, built in the
// dialog module (dialog/, see OptionsDialogLoader.h) on the toolkit's shared
// libraries, so that it lives in the program's own toolkit and event loop.
//
// The dialog edits the filter's settings through ExportOptionsModel: the
// controls show the model's working copies and OK commits them. Help
// requests go to the help owner, the window that asked for the dialog.
#pragma once

#include "filters/delimited/DelimitedSettings.h"

class wxWindow;

// Control ids of the dialog (OK and Cancel are the toolkit's own ids).
enum : int {
    ID_PLAINTAB_DEFAULTS = 1000,
    ID_PLAINTAB_CHARACTER = 1001,
    ID_PLAINTAB_ASCII_VALUE = 1002,
    ID_PLAINTAB_CR_LF = 1003,
    ID_PLAINTAB_LF_CR = 1004,
    ID_PLAINTAB_CR = 1005,
    ID_PLAINTAB_LF = 1006,
    ID_PLAINTAB_HEADINGS = 1008,
    ID_PLAINTAB_QUOTING = 1009,
};

// Runs the dialog modally over the owner (may be null) on the settings: 1
// after OK (the settings changed), 0 after Cancel (unchanged), -1 when the
// dialog cannot be made (no toolkit started in this process).
int RunExportOptionsDialog(wxWindow* pOwner, DelimitedSettings& settings);
