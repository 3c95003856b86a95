// The tab-separated fields of a text of the resource, as the lists of the
// format pages are stored (one text per list, one field per entry).
#pragma once

#include "CString.h"
#include "wintypes.h"

namespace fmtdlg {

// Field n (0-based) of the text; empty when it has fewer fields.
CString TextField(UINT nStringId, int n);

}  // namespace fmtdlg
