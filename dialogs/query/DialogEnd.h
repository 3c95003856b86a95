// Ends a dialog with a code whether it runs modally or is answered by a
// test's runner without being shown.
#pragma once

#include <wx/dialog.h>

namespace querydlg {

inline void EndDialogWith(wxDialog& dialog, int nCode) {
    if (dialog.IsModal())
        dialog.EndModal(nCode);
    else
        dialog.SetReturnCode(nCode);
}

}  // namespace querydlg
