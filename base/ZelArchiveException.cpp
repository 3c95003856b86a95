/*
 * Looks up the message text only when a handler asks.
 */
#include "ZelArchiveException.h"

#include "ResourceTextOr.h"

IMPLEMENT_DYNAMIC(ZelArchiveException, CException)

BOOL ZelArchiveException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext) const {
    const CString text = ZelLoadTextOr(m_nMessageId, "");
    const BOOL bCopied = AfxCopyErrorMessage(text, lpszError, nMaxError, pnHelpContext);
    // An empty text counts as failure even when the copy succeeds.
    return bCopied && !text.IsEmpty();
}
