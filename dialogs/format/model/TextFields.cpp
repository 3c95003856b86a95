/*
 * Picks one field out of a resource string by stepping past n tabs, so two adjacent tabs enclose
 * an empty field that still counts.
 */
#include "dialogs/format/model/TextFields.h"

#include "ZelStrings.h"

namespace fmtdlg {

CString TextField(UINT nStringId, int n) {
    const CString all(ZelGetString(nStringId));
    int nStart = 0;
    for (int i = 0; i < n; ++i) {
        const int nTab = all.Find('\t', nStart);
        if (nTab < 0) return CString();
        nStart = nTab + 1;
    }
    const int nEnd = all.Find('\t', nStart);
    return nEnd < 0 ? all.Mid(nStart) : all.Mid(nStart, nEnd - nStart);
}

}  // namespace fmtdlg
