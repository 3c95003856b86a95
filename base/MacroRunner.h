// Running a macro file with the macro program of the preferences.
//
// The program (PrefGetMacroProgram) is started without a shell, with the
// macro file as its last argument (see ProgramLauncher.h for how the program
// is found: never from the current folder). The user interface is kept alive
// until the program posts the registered message "RunMacroTermination", the
// program ends, or a quit message arrives; the wait blocks on the messages and
// the child together and never spins.
#pragma once

#include "CString.h"
#include "wintypes.h"

// Runs the macro. nMessageId is the text shown (with the path) when the macro
// file cannot be found. Nothing is reported to the caller.
void RunMacro(const char* lpszMacroPath, UINT nMessageId);

// Finds a macro file by its stored path (the application's file location,
// macro kind, without asking the user): TRUE with rFound set when found
// elsewhere. By default none is installed and the path is used as given.
using ZelMacroLocator = BOOL (*)(const CString& path, CString& rFound);
ZelMacroLocator ZelSetMacroLocator(ZelMacroLocator pfnLocator);

// The registered message that ends the wait.
UINT ZelGetRunMacroTerminationMessage();
