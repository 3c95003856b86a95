// The fixed pieces of generated SQL (keywords, parentheses, clause
// separator, list punctuation, join keywords), taken from the text resource
// library by name (IDS_SQL_...), with the wording of the generator's notation
// used when no resource library is loaded. Each text carries its own
// spacing; the writers add no blanks around them.
#pragma once

#include "CString.h"
#include "wintypes.h"

// The text of one of the IDS_SQL_ texts of ZelTextIds.h.
CString SqlText(UINT nId);

// The quote of generated character, date, time and interval literals. It is
// fixed: the like folding and the literal checks rely on it, so it is not a
// text of the resource library.
constexpr char kSqlQuote = '\'';
