// The texts of the function definition files and tables (file names, list
// sections, keys, type words, special characters, the words of definition
// texts, the cache file's extension and its message) are texts of the
// resource library: IDS_FUNCDEF_... in resources/strings-funcs.txt. The
// shipped definition files are written in them.
#pragma once

#include "CString.h"
#include "ZelTextIds.h"
#include "wintypes.h"

// The text of one of those numbers from the resource library; empty when
// the library does not have it (nothing then matches: no file, key or word
// is read by an empty name). These texts are a file format of the resource
// library's own, unlike the expression language's words (ExprStrings.h),
// which the library never overrides.
CString LoadFunctionDefinitionText(UINT id);
