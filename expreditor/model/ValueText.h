// Checks of the literal value texts of the expression language and the
// mapping of type masks and database column type codes to its data-type
// numbers (1 boolean, 2 number, 3 string, 4 date, 5 time, 6 date-time,
// 7 interval, 8 blob).
//
// Every check reads numbers in the C locale whatever the process locale
// says: a typed-in number's decimal separator is handed in by the caller and
// turned into a point first, so no check switches the process's locale.
#pragma once

#include "CString.h"
#include "ExprTypes.h"
#include "wintypes.h"

#include <optional>

// TRUE when the text is a valid literal of the data type (2 number with the
// given decimal separator, 3 string, 4 date, 5 time, 6 date-time,
// 7 interval); any other type is invalid, and so is a null text.
BOOL IsValidConstantText(const char* text, int dataType, char decimalSeparator);

// A number in the program's neutral form ("." as decimal point), white
// space around it allowed. The empty text is not a number.
BOOL IsNumberText(const char* text);
// yyyy/m/d or yy/m/d with the month 1 to 12 and the day 1 to 31.
BOOL IsDateText(const char* text);
// h:mm:ss or h:mm:ss.fff.
BOOL IsTimeText(const char* text);
// A date text, one separating character, a time text.
BOOL IsDateTimeText(const char* text);
// 1 to 3 digits of days, white space, a time text.
BOOL IsIntervalText(const char* text);

// The text without the white space around it, or no value when there is
// nothing to drop (the caller then uses the text as it stands).
std::optional<CString> TrimValueText(const char* text);

// TRUE when strtod (in the C locale) reads the whole text; leading white
// space is accepted, the empty text too.
BOOL IsNumericText(const char* text);
BOOL IsBracedText(const char* text);
// The fixed-position shapes of the ISO-like literals: 2000-01-31,
// 12:30:00, 2000-01-31 12:30:00 (no digit checks).
BOOL IsDateLiteralShape(const char* text);
BOOL IsTimeLiteralShape(const char* text);
BOOL IsDateTimeLiteralShape(const char* text);
// days<separator>hours:minutes:seconds[.fraction], each field in its range.
BOOL IsIntervalLiteralText(const char* text, char separator);

// The single type of a mask (SingleTypeOfMask of expr/ExprTypes.h), else
// the one type that a pair of related types stands for (date with
// date-time: 4; time with date-time: 5; number with interval: 2) when no
// other type is allowed, else 0: the type language's own TypeOfMask.
inline int ResolveTypeOfMask(WORD mask) { return TypeOfMask(mask); }
// The data type of a database column type code (0 for codes without one).
int ColumnTypeToExprType(WORD columnType);
