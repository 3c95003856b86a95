// Value-to-text formatting: one value (a number as digits and a decimal
// exponent, a numeric text, a date, a time, a date-time or an interval)
// turned into display text through a display format. The conversion of
// database values to text decides the kind of a value, handles missing
// values and strings, and passes the format with the database type code and
// scale of the column; every routine here first asks the format for the
// section that applies (AtDataFormat::GetEffectiveUnit), so the named formats
// General, BRN_SQL and Currency format through the built-in table.
//
// Value encodings:
// - number: the significant digits without decimal point or leading zeros,
//   optionally after "-" (no digit at all is zero), and the power of ten X
//   of the first digit: the value is d1.d2d3... x 10^X.
// - date: year * 10000 + month * 100 + day.
// - time: hour * 10000000 + minute * 100000 + second * 1000 + milliseconds.
// - interval: a signed day count and a time of day.
//
// Formatting never raises: a token the routine does not handle, a part out
// of range, too many integer digits or integer digits without integer
// placeholders give the error text (IDS_INVALID_DATA_FORMAT) in place of
// the whole result. User-interface thread (the name lists are process-wide).
#pragma once

#include "CString.h"
#include "wintypes.h"

class AtDataFormat;

void FormatNumberText(const CString& digits, int nExponent, const AtDataFormat& format, int nDatabaseType, int nScale,
                      CString& out);
// A numeric text (blanks, sign, digits with the locale's thousands and
// decimal separators, an exponent) through FormatNumberText. A text that
// does not read to its end gives its unread rest, unformatted.
void FormatFloatText(const CString& numberText, const AtDataFormat& format, int nDatabaseType, int nScale,
                     CString& out);
// Dates, times and date-times: a pure date passes time 0, a pure time date 0.
void FormatDateTimeText(LONG date, LONG time, const AtDataFormat& format, CString& out);
void FormatIntervalText(LONG days, LONG time, const AtDataFormat& format, CString& out);

// The month and weekday names (resource texts IDS_MONTH_NAMES_SHORT and
// following, comma-separated). Start-up loads them; FreeDateNameLists
// empties them at exit. Outside multi-byte mode the weekday names are read
// too; in multi-byte mode the system gives them.
void LoadDateNameLists();
void FreeDateNameLists();

// Days since 1899-12-31 (day 0; 1900-01-01 is day 1).
LONG DateToDayNumber(LONG date);
LONG TimeToMilliseconds(LONG time);
// The time encoding of a count of milliseconds; 0 when the hour falls
// outside 0 to 23.
LONG MillisecondsToTime(LONG milliseconds);
// The system's text of the date under a date picture of the system's letters
// ("ddd", "dddd", "gg", ...), in the user's locale. When the system cannot
// give it, out keeps what it held.
void FormatSystemDatePart(LONG date, const CString& picture, CString& out);
