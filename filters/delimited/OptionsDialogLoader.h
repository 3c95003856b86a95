// The options dialog lives in a module of its own beside the plug-in
// (PlaintabOptions.so), the one part of the filter that links the toolkit.
// The plug-in loads it only into a process that already runs the toolkit, so
// a headless host (automation, the filter scan, tests) never loads the
// toolkit's libraries through the filter.
#pragma once

#include "DelimitedSettings.h"

// The entry of the dialog module: the result of Export_Options.
#define PLAINTAB_OPTIONS_ENTRY "PlaintabRunOptionsDialog"
typedef int (*PlaintabRunOptionsDialogFn)(void* ownerWindow, DelimitedSettings* settings);

// Runs the dialog over the owner: 1 after OK, 0 after Cancel, -1 when it
// cannot be made (no toolkit in the process, or the dialog module is
// missing). The module stays loaded until the plug-in unloads.
int RunOptionsDialogModule(void* ownerWindow, DelimitedSettings& settings);
