// Texts of the resource library for the object base, with the wording this
// code falls back to when no resource library is loaded (batch tools, tests
// run outside the program folder) or the number has no text there.
#pragma once

#include "CString.h"
#include "wintypes.h"

// The text of string nId, or lpszFallback when there is none.
CString ZelLoadTextOr(UINT nId, const char* lpszFallback);
