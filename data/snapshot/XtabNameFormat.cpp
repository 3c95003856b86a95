#include "data/snapshot/XtabNameFormat.h"

#include <cstdio>
#include <string>

CString XtabNameFormat::FormatNumberText(const CString& digits, int nExponent, int, int) const {
    if (digits.IsEmpty()) return "0";
    if (nExponent >= 0) return digits + CString(std::string(static_cast<size_t>(nExponent), '0').c_str());
    return ScaleDigitText(digits, -nExponent);
}

CString XtabNameFormat::FormatFloatText(const CString& numberText, int, int) const {
    return numberText.IsEmpty() ? CString("0") : numberText;
}

CString XtabNameFormat::FormatDateTimeText(LONG date, LONG time) const {
    char text[48] = {};
    // Dates come as yyyymmdd (0: none), times as hhmmss and milliseconds.
    const LONG seconds = time / 1000;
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
