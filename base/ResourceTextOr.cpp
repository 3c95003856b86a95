/*
 * Answers the text of a number or the fallback; without ZEL_BASE_HAVE_SUPPORT it is always the
 * fallback.
 */
#include "ResourceTextOr.h"

#if ZEL_BASE_HAVE_SUPPORT
#include "ZelStrings.h"
#endif

CString ZelLoadTextOr(UINT nId, const char* lpszFallback) {
#if ZEL_BASE_HAVE_SUPPORT
    const char* lpszText = ZelGetString(nId);
    if (lpszText != nullptr && *lpszText != '\0') return CString(lpszText);
#else
    (void)nId;
#endif
    return CString(lpszFallback);
}
