// The fixed pieces of generated SQL (parentheses, clause separator, list
// comma, join keywords), taken from the text resource library by string
// number, with the wording used when no resource library is loaded.
#pragma once

#include "CString.h"
#include "wintypes.h"

enum SqlTextId : UINT {
    SQLTEXT_OPEN_PAREN = 37694,
    SQLTEXT_CLOSE_PAREN = 37695,
    SQLTEXT_LIST_COMMA = 37696,
    SQLTEXT_CLAUSE_SEPARATOR = 37698,
    SQLTEXT_FROM_CONTINUATION = 37703,
    SQLTEXT_JOIN_AND = 37704,
    SQLTEXT_LEFT_OUTER_JOIN = 37705,
    SQLTEXT_FULL_OUTER_JOIN = 37707,
    SQLTEXT_ON = 37708,
};

// The text of one of the ids above.
CString SqlText(UINT nId);
