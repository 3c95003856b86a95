/*
 * Maps a text id to the built-in wording of the SQL generator and hands both to ZelLoadTextOr,
 * which settles the text returned. The switch only picks the fallback, so a new id needs a case
 * here to have one.
 */
#include "SqlText.h"

#include "ResourceTextOr.h"
#include "ZelTextIds.h"

CString SqlText(UINT nId) {
    // An id without a case keeps this empty fallback.
    const char* lpszFallback = "";
    switch (nId) {
        case IDS_SQL_TODAY_FORMAT: lpszFallback = "%Y-%m-%d"; break;
        case IDS_SQL_SELECT: lpszFallback = "SELECT "; break;
        case IDS_SQL_DISTINCT: lpszFallback = "DISTINCT "; break;
        case IDS_SQL_WHERE: lpszFallback = "WHERE "; break;
        case IDS_SQL_HAVING: lpszFallback = "HAVING "; break;
        case IDS_SQL_OPEN_PAREN: lpszFallback = "("; break;
        case IDS_SQL_CLOSE_PAREN: lpszFallback = ")"; break;
        case IDS_SQL_LIST_COMMA: lpszFallback = ","; break;
        case IDS_SQL_FROM: lpszFallback = "FROM "; break;
        case IDS_SQL_CLAUSE_SEPARATOR: lpszFallback = "\n"; break;
        // Has no leading blank, unlike the AND of joins below, which brings a blank on both sides.
        case IDS_SQL_WHERE_AND: lpszFallback = "AND "; break;
        case IDS_SQL_GROUP_BY: lpszFallback = "GROUP BY "; break;
        case IDS_SQL_ORDER_BY: lpszFallback = "ORDER BY "; break;
        // Seven blanks, the width of "SELECT ", so that continued columns line up under the first
        // one; the FROM continuation has five for "FROM ".
        case IDS_SQL_COLUMN_CONTINUATION: lpszFallback = "       "; break;
        case IDS_SQL_FROM_CONTINUATION: lpszFallback = "     "; break;
        case IDS_SQL_JOIN_AND: lpszFallback = " AND "; break;
        case IDS_SQL_LEFT_OUTER_JOIN: lpszFallback = " LEFT OUTER JOIN "; break;
        // Request building looks for these lower-case words to learn that a
        // statement uses a full outer join.
        case IDS_SQL_FULL_OUTER_JOIN: lpszFallback = " full outer join "; break;
        case IDS_SQL_ON: lpszFallback = " ON "; break;
        case IDS_SQL_DERIVED_TABLE_CLOSE: lpszFallback = ") "; break;
        case IDS_SQL_AS: lpszFallback = " AS "; break;
        case IDS_SQL_ASCENDING: lpszFallback = " ASC"; break;
        case IDS_SQL_DESCENDING: lpszFallback = " DESC"; break;
        case IDS_SQL_UNTYPED_NULL: lpszFallback = "NULL"; break;
        case IDS_SQL_UNION: lpszFallback = "UNION"; break;
        default: break;
    }
    return ZelLoadTextOr(nId, lpszFallback);
}
