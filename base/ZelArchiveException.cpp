#include "ZelArchiveException.h"

#include <cstring>

#include "ResourceTextOr.h"

IMPLEMENT_DYNAMIC(ZelArchiveException, CException)

BOOL ZelArchiveException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext) const {
    if (pnHelpContext != nullptr) *pnHelpContext = 0;
    CString text = ZelLoadTextOr(m_nMessageId, "");
    if (lpszError == nullptr || nMaxError == 0) return FALSE;
    lpszError[0] = '\0';
    if (text.IsEmpty()) return FALSE;
    size_t n = static_cast<size_t>(text.GetLength());
    if (n >= nMaxError) {
        // Shortened: never end inside a multi-byte character.
        n = nMaxError - 1;
        while (n > 0 && (static_cast<unsigned char>(text.GetString()[n]) & 0xC0) == 0x80) --n;
    }
    std::memcpy(lpszError, text.GetString(), n);
    lpszError[n] = '\0';
    return TRUE;
}
