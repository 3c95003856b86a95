// The locale settings that display formats follow: separators, currency,
// date order and pictures, the clock, the localized date letters and the
// localized names of the named formats. They are read from the
// international section of the product INI file (the stand-in for the
// system's international settings), each with the default the program has
// always used when the key is absent; the decimal separator is the
// preferences' own (PrefGetDecimalSeparator).
//
// The settings are loaded once on first use; ReloadFormatLocale reads them
// again (start-up, a change of the international settings) and
// SetFormatLocale replaces them (tests). User-interface thread only.
#pragma once

#include "CString.h"
#include "PrefLocale.h"
#include "wintypes.h"

// Indexes into the letter string.
enum AtLocaleLetter : int {
    LOCALE_LETTER_YEAR = 0,
    LOCALE_LETTER_MONTH = 1,
    LOCALE_LETTER_DAY = 2,
    LOCALE_LETTER_HOUR = 3,
    LOCALE_LETTER_MINUTE = 4,
    LOCALE_LETTER_SECOND = 5,
    LOCALE_LETTER_ERA = 6,
};

// The date letters of non-localized patterns ("ymdhms", no era letter).
constexpr const char* kDefaultDateLetters = "ymdhms";

struct AtFormatLocale {
    CString amText = "AM";
    CString pmText = "PM";
    CString currencySymbol = "$";
    // 0 symbol first, 1 symbol last, 2 and 3 the same with a blank between.
    int nCurrencyPosition = 0;
    int nDecimalDigits = 2;
    // 0 to 10, the forms of a negative money amount.
    int nNegativeCurrency = 0;
    CString thousandsSeparator = ",";
    CString decimalSeparator = ".";
    // 0 month-day-year, 1 day-month-year, 2 year-month-day.
    int nDateOrder = 0;
    CString dateSeparator = "-";
    CString timeSeparator = ":";
    BOOL b24HourClock = TRUE;
    CString shortDatePicture = kDefaultDatePattern;
    CString longDatePicture = kDefaultDatePattern;
    // Year, month, day, hour, minute, second and, where the language has
    // one, era letter.
    CString letters = kDefaultDateLetters;
    // Multi-byte mode: the texts after the year, month, day, hour, minute
    // and second of the date-part patterns.
    CString dateParts[6] = {" ", " ", " ", ":", ":", ":"};
    // The localized names of the named formats "General" and "Currency".
    CString generalName = "General";
    CString currencyName = "Currency";
};

// The settings in use (loaded on first use).
const AtFormatLocale& GetFormatLocale();
// Reads the settings again from the INI file and the text resource.
void ReloadFormatLocale();
// Replaces the settings in use.
void SetFormatLocale(const AtFormatLocale& locale);
// The settings as read now, without installing them.
AtFormatLocale ReadFormatLocale();

// The letter at the index of the localized letter string (bLocalized) or of
// "ymdhms", in upper case on request; 0 when the string has no such letter
// (the default letters have no era letter).
char GetLocaleLetter(int nIndex, BOOL bLocalized, BOOL bUpperCase = FALSE);
