// Hooks through which tests make the file layer fail or pause at the moment
// that matters most: after the new file has been written and before it
// replaces the old one.
#pragma once

#include <functional>
#include <string>

#include "wintypes.h"

// Called with the native path of the file being replaced. A failure code
// aborts the commit as a write error would (the temporary file is removed,
// the original stays, the commit answers the code). An empty function removes
// the hook.
using ZelStorageCommitHook = std::function<HRESULT(const std::string& nativePath)>;
void ZelStorageSetCommitHook(ZelStorageCommitHook hook);
