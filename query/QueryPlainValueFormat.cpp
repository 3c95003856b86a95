/*
 * Turns fetched values into text that does not depend on the locale. PlainValueText reads one
 * cell, lets the column write it through a shared QueryPlainValueFormat, and then corrects the
 * separator of floating-point results itself. The format's methods work on digit strings and
 * packed integers, take no notice of type or scale, and keep no state between calls.
 */
#include "QueryPlainValueFormat.h"

#include "AtQCol.h"
#include "BrnTypes.h"
#include "ZelPreferences.h"
#include "data/memory/TableBuffer.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// The locale's decimal separator, which the conversions put into number
// texts, becomes a point.
std::string WithPoint(const CString& text) {
    std::string s = static_cast<const char*>(text);
    const std::string sep = static_cast<const char*>(PrefGetDecimalSeparator());
    // An empty separator has to be skipped: find would match it at position 0 and a point would be
    // put in front of the number.
    if (!sep.empty() && sep != ".") {
        if (const size_t at = s.find(sep); at != std::string::npos) s.replace(at, sep.size(), ".");
    }
    return s;
}

std::string TwoDigits(long n) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "%02ld", n);
    return buffer;
}

// For example, 93005250 gives "09:30:05.250" and 93005000 gives "09:30:05".
std::string TimeText(LONG time) {
    // hh * 10^7 + mm * 10^5 + ss * 10^3 + milliseconds
    const long h = time / 10000000L, m = time / 100000L % 100, s = time / 1000L % 100, ms = time % 1000;
    std::string text = TwoDigits(h) + ":" + TwoDigits(m) + ":" + TwoDigits(s);
    if (ms != 0) {
        char buffer[8];
        std::snprintf(buffer, sizeof buffer, ".%03ld", ms);
        text += buffer;
    }
    return text;
}

}  // namespace

CString QueryPlainValueFormat::FormatNumberText(const CString& digits, int nExponent, int, int) const {
    if (digits.IsEmpty()) return "0";
    // The first digit stands at 10^nExponent: the separator goes before the
    // digits after it.
    const int nDigits = digits.GetLength() - (digits[0] == '-' ? 1 : 0);
    // With digits "-12345" and nExponent 2, nDigits is 5 without the sign, so the scale is 5 - 1 -
    // 2 = 2 and two digits follow the point: "-123.45".
    return CString(WithPoint(ScaleDigitText(digits, nDigits - 1 - nExponent)).c_str());
}

CString QueryPlainValueFormat::FormatFloatText(const CString& numberText, int, int) const {
    const std::string s = WithPoint(numberText);
    return s.empty() ? CString("0") : CString(s.c_str());
}

CString QueryPlainValueFormat::FormatDateTimeText(LONG date, LONG time) const {
    std::string text;
    if (date != 0) {
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "%04ld-%02ld-%02ld", static_cast<long>(date / 10000),
                      static_cast<long>(date / 100 % 100), static_cast<long>(date % 100));
        text = buffer;
    }
    // A date at midnight is written as the date alone, while 0 for both still gives "00:00:00", so
    // the result is never empty.
    if (time != 0 || date == 0) {
        if (!text.empty()) text += " ";
        text += TimeText(time);
    }
    return CString(text.c_str());
}

CString QueryPlainValueFormat::FormatIntervalText(LONG first, LONG second) const {
    return CString((std::to_string(first) + " " + TimeText(second)).c_str());
}

CString PlainValueText(const AtQCol& column, DWORD dwRow) {
    // Starts as TRUE so that a value counts as missing unless the column says otherwise.
    BOOL bNull = TRUE;
    const BYTE* pValue = column.GetValuePointer(dwRow, bNull, CTableBuffer::kRead);
    if (pValue == nullptr || bNull) return CString();
    static const QueryPlainValueFormat format;
    CString text;
    column.FormatRawValue(pValue, FALSE, text, format);
    // Floating-point values are written in the locale's form, which has
    // its own decimal separator.
    if (column.GetSqlType() == BRN_TYPE_REAL || column.GetSqlType() == BRN_TYPE_DOUBLE) text = CString(WithPoint(text).c_str());
    return text;
}
