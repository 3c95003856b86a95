/*
 * Supplies the throw helper for expression conversion and turns a statement-level error into
 * readable text, built from a message chosen by id plus the optional detail.
 */
#include "SqlGenerationErrors.h"

#include <cstring>

#include "ResourceTextOr.h"

IMPLEMENT_DYNAMIC(CCExprGenerationException, CException)
IMPLEMENT_DYNAMIC(CSqlGenerationError, CException)

void ThrowCExprGenerationException(DWORD dwCode) { throw CCExprGenerationException(dwCode); }

BOOL CSqlGenerationError::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext) const {
    if (pnHelpContext != nullptr) *pnHelpContext = 0;
    // The help context is already zeroed here, so it is defined even on failure. A size of 0 must
    // stop here because nMaxError - 1 below would wrap to a huge unsigned value.
    if (lpszError == nullptr || nMaxError == 0) return FALSE;
    const char* lpszFallback = "The SQL statement cannot be written.";
    switch (m_nMessageId) {
        case nFailedConversion: lpszFallback = "An expression could not be turned into SQL."; break;
        case nMissingColumn: lpszFallback = "A column of the catalog is missing; the SQL statement cannot be written."; break;
        case nNoGenerationRun: lpszFallback = "SQL was generated outside a generation run."; break;
        case nUnresolvedColumn: lpszFallback = "A query column has no SQL expression."; break;
        case nJoinCondition: lpszFallback = "The condition of a join cannot be turned into SQL."; break;
        default: break;
    }
    CString text = ZelLoadTextOr(m_nMessageId, lpszFallback);
    if (!m_detail.IsEmpty()) {
        text += ": ";
        text += m_detail;
    }
    // One byte stays reserved for the terminator: a buffer of 10 takes at most 9 bytes of text,
    // and a longer message is cut while the result is still TRUE.
    const size_t nCopy = std::min<size_t>(static_cast<size_t>(text.GetLength()), nMaxError - 1);
    std::memcpy(lpszError, text.GetString(), nCopy);
    lpszError[nCopy] = '\0';
    return TRUE;
}
