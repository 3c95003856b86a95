// The literal node of a value text by data type, for prompt answers and
// drill-through values alike. The node checks the text against its type's
// grammar (a text that fails is refused with the conversion error); a
// number must be a number, never a parameter marker that would name another
// prompt's answer.
#pragma once

#include "CString.h"
#include "wintypes.h"

class CExpr;

// Types 2 number, 3 character, 4 date, 5 time, 6 date-time, 7 interval; null
// for any other type.
CExpr* MakeValueLiteral(int dataType, const CString& valueText);
