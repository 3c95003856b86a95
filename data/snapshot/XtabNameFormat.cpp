/*
 * Turns numbers, dates, times and intervals into text by fixed rules, ignoring the type and scale
 * arguments. No state is kept between calls, and an empty number text becomes 0.
 */
#include "data/snapshot/XtabNameFormat.h"

#include <cstdio>
#include <string>

// The digits come with the exponent of their first digit (2.02e3 for 2020).
CString XtabNameFormat::FormatNumberText(const CString& digits, int nExponent, int, int) const {
    if (digits.IsEmpty()) return "0";
    const std::string text = digits.Str();
    const int nDigits = static_cast<int>(text.size()) - (text[0] == '-' ? 1 : 0);
    // Zeros still owed after the last digit: 202 with exponent 3 gives 3 - 2 = 1, hence 2020. 125
    // with exponent 0 gives -2, so two digits belong after the point.
    const int nShift = nExponent - (nDigits - 1);
    if (nShift >= 0) return digits + CString(std::string(static_cast<size_t>(nShift), '0').c_str());
    return ScaleDigitText(digits, -nShift);
}

CString XtabNameFormat::FormatFloatText(const CString& numberText, int, int) const {
    return numberText.IsEmpty() ? CString("0") : numberText;
}

CString XtabNameFormat::FormatDateTimeText(LONG date, LONG time) const {
    char text[48] = {};
    // Dates come as yyyymmdd (0: none), times as hhmmss and milliseconds.
    const LONG seconds = time / 1000;
    // A zero part is left out, so midnight prints the date alone; both zero print 00:00:00. A time
    // of 93005250 becomes 93005, shown as 09:30:05.
    if (date != 0 && time != 0) {
        std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", date / 10000, date / 100 % 100,
                      date % 100, seconds / 10000, seconds / 100 % 100, seconds % 100);
    } else if (date != 0) {
        std::snprintf(text, sizeof text, "%04d-%02d-%02d", date / 10000, date / 100 % 100, date % 100);
    } else {
        std::snprintf(text, sizeof text, "%02d:%02d:%02d", seconds / 10000, seconds / 100 % 100, seconds % 100);
    }
    return text;
}

CString XtabNameFormat::FormatIntervalText(LONG first, LONG second) const {
    char text[48] = {};
    std::snprintf(text, sizeof text, "%d %d", first, second);
    return text;
}
