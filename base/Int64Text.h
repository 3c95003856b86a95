// The decimal text of a signed 64-bit integer, for places that format into
// a caller's buffer.
#pragma once

#include "CString.h"
#include "wintypes.h"

// The longest text with its terminator: "-9223372036854775808".
constexpr size_t ZEL_INT64_TEXT_SIZE = 21;

// Writes "-" for a negative value, then the digits of its magnitude, and the
// terminator, into lpszBuffer (at least ZEL_INT64_TEXT_SIZE bytes); answers
// the buffer.
char* Int64ToText(char* lpszBuffer, LONGLONG nValue);
CString Int64ToText(LONGLONG nValue);
