/*
 * Decides whether a text is a well-formed literal and maps column type codes to data types.
 * IsValidConstantText picks a check by type number. The date and time checks share a cursor that
 * Digits and Expect move forward, and they pass only when it reaches the end of the text.
 * Date-time and interval texts are split in two and their parts go through those same checks.
 * Numbers are read by one strtod wrapper that is tied to the C locale.
 */
#include "expreditor/model/ValueText.h"

#include <cctype>
#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <locale.h>
#include <string>
#include <string_view>

namespace {

bool IsSpace(char c) { return c == ' ' || (c >= 9 && c <= 13); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The view points into the caller's buffer, so that buffer must outlive it. A null text must be
// turned away before the call.
std::string_view Trimmed(const char* text) {
    std::string_view view(text);
    while (!view.empty() && IsSpace(view.front())) view.remove_prefix(1);
    while (!view.empty() && IsSpace(view.back())) view.remove_suffix(1);
    return view;
}

// strtod in the C locale, whatever the process's locale is.
double CLocaleStrtod(const char* text, char** end) {
    // Created on the first call and kept for the rest of the process, so later calls only pay for
    // the conversion.
    static locale_t cLocale = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(0));
    return strtod_l(text, end, cLocale);
}

// Reads a run of digits of min to max length at pos; its value in *value.
bool Digits(std::string_view text, size_t& pos, size_t min, size_t max, unsigned long* value = nullptr) {
    size_t n = 0;
    unsigned long v = 0;
    while (pos + n < text.size() && IsDigit(text[pos + n])) {
        v = v * 10 + static_cast<unsigned long>(text[pos + n] - '0');
        ++n;
        // A run longer than max fails as a whole instead of being cut: "12345" with max 4 is
        // refused, and pos stays where it was. The early exit also keeps v small.
        if (n > max) return false;
    }
    if (n < min) return false;
    pos += n;
    if (value) *value = v;
    return true;
}

bool Expect(std::string_view text, size_t& pos, char c) {
    if (pos >= text.size() || text[pos] != c) return false;
    ++pos;
    return true;
}

bool DateTextOf(std::string_view text) {
    size_t pos = 0;
    unsigned long year = 0, month = 0, day = 0;
    const size_t yearStart = pos;
    if (!Digits(text, pos, 2, 4, &year)) return false;
    // Digits lets through 2 to 4 digits, so the three-digit year of "199/1/2" has to be refused
    // separately.
    if (pos - yearStart == 3) return false;
    if (!Expect(text, pos, '/') || !Digits(text, pos, 1, 2, &month) || !Expect(text, pos, '/') ||
        !Digits(text, pos, 1, 2, &day))
        return false;
    // Reaching the end of the text refuses trailing characters, as in "2021/5/4x". The day limit
    // is 31 for every month.
    return pos == text.size() && month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

bool TimeTextOf(std::string_view text) {
    size_t pos = 0;
    if (!Digits(text, pos, 1, 2) || !Expect(text, pos, ':') || !Digits(text, pos, 2, 2) ||
        !Expect(text, pos, ':') || !Digits(text, pos, 2, 2))
        return false;
    if (pos == text.size()) return true;
    // A fraction needs exactly three digits: "1:02:03.500" passes, "1:02:03.5" does not.
    return Expect(text, pos, '.') && Digits(text, pos, 3, 3) && pos == text.size();
}

// A numeric field of the interval literal, within [0, max].
bool NumericField(const std::string& field, double max) {
    if (!IsNumericText(field.c_str())) return false;
    char* end = nullptr;
    const double value = CLocaleStrtod(field.c_str(), &end);
    // "nan" is refused here too, because comparisons with it are false, and "inf" lies above every
    // max.
    return value >= 0 && value <= max;
}

}  // namespace

BOOL IsValidConstantText(const char* text, int dataType, char decimalSeparator) {
    if (text == nullptr) return FALSE;
    switch (dataType) {
    case 2: {
        std::string number(text);
        if (decimalSeparator != '.' && decimalSeparator != '\0') {
            const size_t at = number.find(decimalSeparator);
            // Only the first separator becomes a point. With ',' the text "1,234,5" turns into
            // "1.234,5", where strtod stops at the second comma, so it is refused.
            if (at != std::string::npos) number[at] = '.';
        }
        return IsNumberText(number.c_str());
    }
    case 3: return TRUE;
    case 4: return IsDateText(text);
    case 5: return IsTimeText(text);
    case 6: return IsDateTimeText(text);
    case 7: return IsIntervalText(text);
    default: return FALSE;
    }
}

BOOL IsNumberText(const char* text) {
    if (text == nullptr) return FALSE;
    const std::string number(Trimmed(text));
    if (number.empty()) return FALSE;
    char* end = nullptr;
    errno = 0;
    CLocaleStrtod(number.c_str(), &end);
    // strtod must stop exactly at the end of the trimmed text; "12x" leaves end on the x.
    return end == number.c_str() + number.size();
}

BOOL IsDateText(const char* text) { return text != nullptr && DateTextOf(Trimmed(text)); }
BOOL IsTimeText(const char* text) { return text != nullptr && TimeTextOf(Trimmed(text)); }

BOOL IsDateTimeText(const char* text) {
    if (text == nullptr) return FALSE;
    const std::string_view view = Trimmed(text);
    size_t datePart = 0;
    while (datePart < view.size() && (IsDigit(view[datePart]) || view[datePart] == '/')) ++datePart;
    if (datePart >= view.size()) return FALSE;
    // For "2021/5/4 1:02:03" datePart is 8, the character at 8 is skipped whatever it is, and
    // "1:02:03" goes to the time check. The temporary string lives until the full expression ends,
    // so the view into it holds during the call.
    return DateTextOf(view.substr(0, datePart)) && TimeTextOf(Trimmed(std::string(view.substr(datePart + 1)).c_str()));
}

BOOL IsIntervalText(const char* text) {
    if (text == nullptr) return FALSE;
    const std::string_view view = Trimmed(text);
    size_t days = 0;
    while (days < view.size() && IsDigit(view[days])) ++days;
    if (days < 1 || days > 3 || days >= view.size()) return FALSE;
    // "12 1:02:03" gives two day digits and the time "1:02:03". A plain "1:02:03" fails, since its
    // rest ":02:03" does not start with a digit.
    return TimeTextOf(Trimmed(std::string(view.substr(days)).c_str()));
}

std::optional<CString> TrimValueText(const char* text) {
    if (text == nullptr || *text == '\0') return std::nullopt;
    const std::string_view view = Trimmed(text);
    // A text of nothing but white space also gives no value, so it is not reduced to an empty one.
    if (view.empty() || view.size() == std::strlen(text)) return std::nullopt;
    return CString(std::string(view).c_str());
}

BOOL IsNumericText(const char* text) {
    if (text == nullptr) return FALSE;
    char* end = nullptr;
    CLocaleStrtod(text, &end);
    // For the empty text strtod leaves end at the start, which is already the terminator, hence
    // TRUE. A trailing blank, as in "5 ", gives FALSE.
    return end != nullptr && *end == '\0';
}

BOOL IsBracedText(const char* text) {
    if (text == nullptr) return FALSE;
    const size_t n = std::strlen(text);
    // The length test comes first because text[n - 1] would lie outside an empty text.
    return n >= 2 && text[0] == '{' && text[n - 1] == '}';
}

BOOL IsDateLiteralShape(const char* text) {
    // The length test guarantees that positions 4 and 7 exist. Longer texts pass as well, which
    // lets the date-time check use this on its front part.
    return text != nullptr && std::strlen(text) > 9 && text[4] == '-' && text[7] == '-';
}

BOOL IsTimeLiteralShape(const char* text) {
    return text != nullptr && std::strlen(text) > 7 && text[2] == ':' && text[5] == ':';
}

BOOL IsDateTimeLiteralShape(const char* text) {
    return text != nullptr && std::strlen(text) > 18 && IsDateLiteralShape(text) && IsTimeLiteralShape(text + 11) &&
           (text[10] == ':' || text[10] == ' ');
}

BOOL IsIntervalLiteralText(const char* text, char separator) {
    if (text == nullptr) return FALSE;
    const std::string literal(text);
    const size_t days = literal.find(separator);
    if (days == std::string::npos) return FALSE;
    if (!NumericField(literal.substr(0, days), 4294967295.0)) return FALSE;
    // Searching from days + 1 keeps a ':' used as the day separator from being found again. In "3
    // 12:30:05.250" with a blank separator the fields are 3, 12, 30, 05 and 250.
    const size_t hours = literal.find(':', days + 1);
    if (hours == std::string::npos || !NumericField(literal.substr(days + 1, hours - days - 1), 23)) return FALSE;
    const size_t minutes = literal.find(':', hours + 1);
    if (minutes == std::string::npos || !NumericField(literal.substr(hours + 1, minutes - hours - 1), 59))
        return FALSE;
    const std::string rest = literal.substr(minutes + 1);
    const size_t point = rest.find('.');
    if (point == std::string::npos) return NumericField(rest, 59);
    return NumericField(rest.substr(0, point), 59) && NumericField(rest.substr(point + 1), 999);
}

// Several codes share one type, and 11 is a number although it stands apart from 4 to 8. Codes 9,
// 10 and 16 fall through to 0.
int ColumnTypeToExprType(WORD columnType) {
    switch (columnType) {
    case 1: case 2: case 3: return 3;
    case 4: case 5: case 6: case 7: case 8: case 11: return 2;
    case 12: return 4;
    case 13: return 5;
    case 14: return 6;
    case 15: return 7;
    case 17: case 18: return 8;
    default: return 0;
    }
}
