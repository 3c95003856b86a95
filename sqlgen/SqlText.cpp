#include "SqlText.h"

#include "ResourceTextOr.h"

CString SqlText(UINT nId) {
    const char* lpszFallback = "";
    switch (nId) {
        case SQLTEXT_TODAY_FORMAT: lpszFallback = "%Y-%m-%d"; break;
        case SQLTEXT_SELECT: lpszFallback = "SELECT "; break;
        case SQLTEXT_DISTINCT: lpszFallback = "DISTINCT "; break;
        case SQLTEXT_WHERE: lpszFallback = "WHERE "; break;
        case SQLTEXT_HAVING: lpszFallback = "HAVING "; break;
        case SQLTEXT_OPEN_PAREN: lpszFallback = "("; break;
        case SQLTEXT_CLOSE_PAREN: lpszFallback = ")"; break;
        case SQLTEXT_LIST_COMMA: lpszFallback = ","; break;
        case SQLTEXT_FROM: lpszFallback = "FROM "; break;
        case SQLTEXT_CLAUSE_SEPARATOR: lpszFallback = "\n"; break;
        case SQLTEXT_WHERE_AND: lpszFallback = "AND "; break;
        case SQLTEXT_GROUP_BY: lpszFallback = "GROUP BY "; break;
        case SQLTEXT_ORDER_BY: lpszFallback = "ORDER BY "; break;
        case SQLTEXT_COLUMN_CONTINUATION: lpszFallback = "       "; break;
        case SQLTEXT_FROM_CONTINUATION: lpszFallback = "     "; break;
        case SQLTEXT_JOIN_AND: lpszFallback = " AND "; break;
        case SQLTEXT_LEFT_OUTER_JOIN: lpszFallback = " LEFT OUTER JOIN "; break;
        // Request building looks for these lower-case words to learn that a
        // statement uses a full outer join.
        case SQLTEXT_FULL_OUTER_JOIN: lpszFallback = " full outer join "; break;
        case SQLTEXT_ON: lpszFallback = " ON "; break;
        case SQLTEXT_DERIVED_TABLE_CLOSE: lpszFallback = ") "; break;
        case SQLTEXT_AS: lpszFallback = " AS "; break;
        case SQLTEXT_ASCENDING: lpszFallback = " ASC"; break;
        case SQLTEXT_DESCENDING: lpszFallback = " DESC"; break;
        case SQLTEXT_UNTYPED_NULL: lpszFallback = "NULL"; break;
        case SQLTEXT_UNION: lpszFallback = "UNION"; break;
        default: break;
    }
    return ZelLoadTextOr(nId, lpszFallback);
}
