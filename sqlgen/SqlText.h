// The fixed pieces of generated SQL (keywords, parentheses, clause
// separator, list punctuation, join keywords), taken from the text resource
// library by string number, with the wording of the generator's notation
// used when no resource library is loaded. Each text carries its own
// spacing; the writers add no blanks around them.
#pragma once

#include "CString.h"
#include "wintypes.h"

enum SqlTextId : UINT {
    SQLTEXT_TODAY_FORMAT = 37560,        // strftime form of the current date
    SQLTEXT_SELECT = 37690,
    SQLTEXT_DISTINCT = 37691,
    SQLTEXT_WHERE = 37692,
    SQLTEXT_HAVING = 37693,
    SQLTEXT_OPEN_PAREN = 37694,
    SQLTEXT_CLOSE_PAREN = 37695,
    SQLTEXT_LIST_COMMA = 37696,
    SQLTEXT_FROM = 37697,
    SQLTEXT_CLAUSE_SEPARATOR = 37698,
    SQLTEXT_WHERE_AND = 37699,
    SQLTEXT_GROUP_BY = 37700,
    SQLTEXT_ORDER_BY = 37701,
    SQLTEXT_COLUMN_CONTINUATION = 37702,
    SQLTEXT_FROM_CONTINUATION = 37703,
    SQLTEXT_JOIN_AND = 37704,
    SQLTEXT_LEFT_OUTER_JOIN = 37705,
    SQLTEXT_FULL_OUTER_JOIN = 37707,
    SQLTEXT_ON = 37708,
    SQLTEXT_DERIVED_TABLE_CLOSE = 37709,
    SQLTEXT_AS = 37710,
    SQLTEXT_ASCENDING = 37711,
    SQLTEXT_DESCENDING = 37712,
    SQLTEXT_UNTYPED_NULL = 37714,
    SQLTEXT_UNION = 37729,
};

// The text of one of the ids above.
CString SqlText(UINT nId);

// The quote of generated character, date, time and interval literals. It is
// fixed: the like folding and the literal checks rely on it, so it is not a
// text of the resource library.
constexpr char kSqlQuote = '\'';
