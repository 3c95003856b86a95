/*
 * Supplies the not-built error's throw function and its message, which puts the stored function
 * signature into the resource text or, failing that, the built-in English one.
 */
#include "NotBuilt.h"

#include "CollLists.h"
#include "ResourceTextOr.h"
#include "TextUtils.h"
#include "ZelTextIds.h"

IMPLEMENT_DYNAMIC(ZelNotBuiltException, CException)

BOOL ZelNotBuiltException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext) const {
    CString text;
    CStringList inserts;
    inserts.AddTail(m_function);
    FormatStringList(text, ZelLoadTextOr(IDS_NOT_BUILT, "%1 is not built yet."), inserts);
    return AfxCopyErrorMessage(text, lpszError, nMaxError, pnHelpContext);
}

void ZelThrowNotBuilt(const char* lpszFunction) { throw ZelNotBuiltException(lpszFunction); }
