// Texts by string number, from the text resource library.
//
// ZelSupportInit loads the resource library from the program folder once at
// start-up, checks that it is version 6.0 and copies its texts; afterwards the
// texts can be read from any thread. A call that needs the texts before
// ZelSupportInit has run loads them from the folder of the running program.
#pragma once

#include "wintypes.h"

// Results of ZelSupportInit.
enum ZelSupportInitResult : int {
    ZEL_SUPPORT_OK = 0,
    ZEL_SUPPORT_RES_MISSING = 1,        // no resource library in the folder
    ZEL_SUPPORT_RES_NOT_LOADABLE = 2,   // not a library, or without the table
    ZEL_SUPPORT_RES_WRONG_VERSION = 3,  // a library of another version (freed again)
};

extern "C" {

// Loads the resource library named by ZelGetResourceLibraryName() from
// programFolder (null or empty: the folder of the running program). Any copy
// loaded before is freed first; texts handed out earlier stay valid. On
// failure no texts are loaded, a message goes to standard error and the
// result says why.
int ZelSupportInit(const char* programFolder);

// The same for a library given by its absolute path (a relative path is
// refused, so that nothing is ever loaded from the current folder).
int ZelSupportLoadResourceLibrary(const char* absolutePath);

// Frees the resource library (the texts already handed out stay valid).
void ZelSupportShutdown();

// True once a resource library of version 6.0 is loaded.
BOOL ZelResourcesLoaded();

// The text of a string number; "" for an unknown number. The pointer stays
// valid for the life of the process.
const char* ZelGetString(UINT id);

// Copies the text into buf (at most size - 1 bytes and a NUL, never cutting a
// UTF-8 character). FALSE for an unknown number or no buffer; TRUE otherwise,
// also when the text had to be shortened.
BOOL ZelLoadString(UINT id, char* buf, int size);

// TRUE when the number has a text.
BOOL ZelHasString(UINT id);

// The handle of the loaded resource library (null when none), for the
// version-information calls.
HMODULE ZelGetResourceModule();

// Version of the loaded resource library: high word major, low word minor;
// 0 when none is loaded.
DWORD ZelGetResourceVersion();
}
