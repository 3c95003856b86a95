#include "SqlText.h"

#include "ResourceTextOr.h"

CString SqlText(UINT nId) {
    const char* lpszFallback = "";
    switch (nId) {
        case SQLTEXT_OPEN_PAREN: lpszFallback = "("; break;
        case SQLTEXT_CLOSE_PAREN: lpszFallback = ")"; break;
        case SQLTEXT_LIST_COMMA: lpszFallback = ","; break;
        case SQLTEXT_CLAUSE_SEPARATOR: lpszFallback = "\n"; break;
        case SQLTEXT_FROM_CONTINUATION: lpszFallback = "     "; break;
        case SQLTEXT_JOIN_AND: lpszFallback = " AND "; break;
        case SQLTEXT_LEFT_OUTER_JOIN: lpszFallback = " LEFT OUTER JOIN "; break;
        // Request building looks for these lower-case words to learn that a
        // statement uses a full outer join.
        case SQLTEXT_FULL_OUTER_JOIN: lpszFallback = " full outer join "; break;
        case SQLTEXT_ON: lpszFallback = " ON "; break;
        default: break;
    }
    return ZelLoadTextOr(nId, lpszFallback);
}
