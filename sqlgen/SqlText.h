// The fixed pieces of generated SQL (parentheses, clause separator, list
// comma, join keywords), taken from the text resource library by string
// number, with the wording used when no resource library is loaded.
#pragma once

#include "CString.h"
#include "wintypes.h"
#include "ZelTextIds.h"

enum SqlTextId : UINT {
    SQLTEXT_OPEN_PAREN = IDS_SQL_OPEN_PAREN,
    SQLTEXT_CLOSE_PAREN = IDS_SQL_CLOSE_PAREN,
    SQLTEXT_LIST_COMMA = 37696,
    SQLTEXT_CLAUSE_SEPARATOR = 37698,
    SQLTEXT_FROM_CONTINUATION = 37703,
    SQLTEXT_JOIN_AND = IDS_SQL_JOIN_AND,
    SQLTEXT_LEFT_OUTER_JOIN = IDS_SQL_LEFT_OUTER_JOIN,
    SQLTEXT_FULL_OUTER_JOIN = IDS_SQL_FULL_OUTER_JOIN,
    SQLTEXT_ON = IDS_SQL_ON,
};

// The text of one of the ids above.
CString SqlText(UINT nId);
