// The locale settings of the preferences store: separators, currency, the
// date order and patterns, the clock, the localized date-part letters and,
// in multi-byte mode, the texts written after the date and time parts.
//
// They are read from the international section of the product INI file
// (the stand-in for the system's regional settings), each with the default
// the program has always had; the decimal separator defaults to the user's
// POSIX locale. APref::Reload reads them after the preferences; the main
// frame reads them again when the settings change (PrefLoadLocaleDefaults).
#pragma once

#include "CString.h"
#include "wintypes.h"

// The date picture when the international settings name none: month, day
// and a four-digit year, so that no date reads as two centuries.
constexpr const char* kDefaultDatePattern = "mm/dd/yyyy";

struct PrefLocaleSettings {
    CString language = "ENU";
    CString amText = "AM";
    CString pmText = "PM";
    CString currencySymbol = "$";
    int nCurrencyPosition = 0;   // four forms: symbol first or last, with or without a blank
    int nCurrencyDigits = 2;
    int nNegativeCurrencyForm = 0;
    CString thousandsSeparator = ",";
    CString decimalSeparator = ".";
    int nDateOrder = 0;          // 0 month first, 1 day first, 2 year first
    CString dateSeparator = "-";
    CString timeSeparator = ":";
    int nUse24HourClock = 1;
    CString listSeparator = ",";
    // Exports write dates with four-digit years even where the short date
    // picture has two.
    int nFourDigitYear = 0;
    CString shortDatePattern = kDefaultDatePattern;
    CString longDatePattern = kDefaultDatePattern;
    // Year, month, day, hour, minute and second letters of the language
    // (the language table of the text resource), else the base letters.
    CString localizedLetters = "ymdhms";
    // Multi-byte mode: the texts after year, month, day, hour, minute and
    // second (a blank each for the date, ":" for the time).
    CString partTexts[6];
};

// The date-part letters of non-localized patterns.
constexpr const char* kBaseDatePartLetters = "ymdhms";

// Values of at most this many bytes are read (a longer one is cut).
constexpr int kLocaleValueLimit = 31;

// Reads the settings again (start-up, a change of the regional settings).
void PrefLoadLocaleDefaults();
// The settings in use (read on first use).
const PrefLocaleSettings& PrefGetLocale();
// The letter at index 0..5 of the localized or base letters, upper-cased on
// request; 0 for an index out of range.
char PrefGetDatePartLetter(int nIndex, int bLocalized, int bUpperCase);

// Splits the "DATE_<character set>" value of the national-language section
// into the six part texts: "E" first leaves them all; else each of the first
// five takes the text before the next "," (staying as it was when no comma
// is left) and the rest becomes the sixth.
void SplitDatePartTexts(const CString& value, CString (&parts)[6]);

// clang-format off
inline const CString& PrefGetAmText() { return PrefGetLocale().amText; }
inline const CString& PrefGetPmText() { return PrefGetLocale().pmText; }
inline const CString& PrefGetCurrencySymbol() { return PrefGetLocale().currencySymbol; }
inline const CString& PrefGetThousandsSeparator() { return PrefGetLocale().thousandsSeparator; }
inline const CString& PrefGetDateSeparator() { return PrefGetLocale().dateSeparator; }
inline const CString& PrefGetTimeSeparator() { return PrefGetLocale().timeSeparator; }
inline const CString& PrefGetListSeparator() { return PrefGetLocale().listSeparator; }
inline const CString& PrefGetShortDatePattern() { return PrefGetLocale().shortDatePattern; }
inline const CString& PrefGetLongDatePattern() { return PrefGetLocale().longDatePattern; }
inline int PrefGetCurrencyPosition() { return PrefGetLocale().nCurrencyPosition; }
inline int PrefGetCurrencyDigits() { return PrefGetLocale().nCurrencyDigits; }
inline int PrefGetNegativeCurrencyForm() { return PrefGetLocale().nNegativeCurrencyForm; }
inline int PrefGetDateOrder() { return PrefGetLocale().nDateOrder; }
inline int PrefGetUse24HourClock() { return PrefGetLocale().nUse24HourClock; }
inline int PrefGetFourDigitYear() { return PrefGetLocale().nFourDigitYear; }
inline const CString& PrefGetHourText() { return PrefGetLocale().partTexts[3]; }
inline const CString& PrefGetMinuteText() { return PrefGetLocale().partTexts[4]; }
inline const CString& PrefGetSecondText() { return PrefGetLocale().partTexts[5]; }
// clang-format on

// The texts after year, month and day of multi-byte date patterns.
inline const CString& PrefGetYearText() { return PrefGetLocale().partTexts[0]; }
inline const CString& PrefGetMonthText() { return PrefGetLocale().partTexts[1]; }
inline const CString& PrefGetDayText() { return PrefGetLocale().partTexts[2]; }
