/*
 * Checks value texts character by character against the literal grammars. The helpers advance a
 * shared position or test fixed offsets, and the public functions accept a text only when it is
 * matched to its end, so trailing blanks or other characters make it fail.
 */
#include "SqlValueGrammar.h"

#include <string_view>

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Consumes digits from pos; answers how many.
size_t Digits(std::string_view s, size_t& pos) {
    const size_t start = pos;
    while (pos < s.size() && IsDigit(s[pos])) ++pos;
    return pos - start;
}

// Does no checks of its own: the caller must know that both positions exist and hold digits.
int TwoDigits(std::string_view s, size_t pos) { return (s[pos] - '0') * 10 + (s[pos + 1] - '0'); }

bool IsDate(std::string_view s) {
    // The length is tested first, which makes the fixed indexes below valid.
    if (s.size() != 10 || s[4] != '-' || s[7] != '-') return false;
    for (size_t i : {0u, 1u, 2u, 3u, 5u, 6u, 8u, 9u})
        if (!IsDigit(s[i])) return false;
    const int month = TwoDigits(s, 5);
    const int day = TwoDigits(s, 8);
    return month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

bool IsTime(std::string_view s) {
    size_t pos = 0;
    const size_t hourDigits = Digits(s, pos);
    if (hourDigits < 1 || hourDigits > 2) return false;
    const int hour = hourDigits == 1 ? s[0] - '0' : TwoDigits(s, 0);
    if (hour > 23) return false;
    for (int part = 0; part < 2; ++part) {
        // Ending after the hour fails (part 0), ending after the minutes passes (part 1): "12" is
        // no time, "12:30" is.
        if (pos == s.size()) return part == 1;  // minutes are required
        if (s[pos] != ':') return false;
        ++pos;
        const size_t start = pos;
        if (Digits(s, pos) != 2 || TwoDigits(s, start) > 59) return false;
    }
    if (pos == s.size()) return true;
    if (s[pos] != '.') return false;
    ++pos;
    // A point needs at least one digit after it, so "12:30:05." fails.
    return Digits(s, pos) >= 1 && pos == s.size();
}

}  // namespace

BOOL IsSqlNumberText(const CString& text) {
    std::string_view s = text.View();
    size_t pos = 0;
    if (pos < s.size() && (s[pos] == '+' || s[pos] == '-')) ++pos;
    const size_t whole = Digits(s, pos);
    size_t fraction = 0;
    if (pos < s.size() && s[pos] == '.') {
        ++pos;
        fraction = Digits(s, pos);
    }
    // At least one digit is required around the point: ".5" passes, while "." and "-" alone do
    // not.
    if (whole == 0 && fraction == 0) return FALSE;
    if (pos < s.size() && (s[pos] == 'e' || s[pos] == 'E')) {
        ++pos;
        if (pos < s.size() && (s[pos] == '+' || s[pos] == '-')) ++pos;
        if (Digits(s, pos) == 0) return FALSE;
    }
    return pos == s.size();
}

BOOL IsSqlMarkerText(const CString& text) {
    std::string_view s = text.View();
    if (s.size() < 3 || s[0] != ':' || s[1] != 'P') return FALSE;
    size_t pos = 2;
    return Digits(s, pos) > 0 && pos == s.size();
}

BOOL IsSqlDateText(const CString& text) { return IsDate(text.View()); }

BOOL IsSqlTimeText(const CString& text) { return IsTime(text.View()); }

BOOL IsSqlTimeStampText(const CString& text) {
    std::string_view s = text.View();
    // More than 11 characters means that the blank at index 10 exists and that something follows
    // it.
    return s.size() > 11 && s[10] == ' ' && IsDate(s.substr(0, 10)) && IsTime(s.substr(11));
}

BOOL IsSqlIntervalText(const CString& text) {
    std::string_view s = text.View();
    size_t pos = 0;
    // A bare number cannot be mistaken for a time, because IsTime requires minutes.
    if (Digits(s, pos) > 0 && pos == s.size()) return TRUE;  // days alone
    const size_t blank = s.find(' ');
    if (blank == std::string_view::npos) return IsTime(s);
    std::string_view days = s.substr(0, blank);
    pos = 0;
    // "3 04:30" splits into the days "3" and the time "04:30"; a leading blank leaves no days and
    // fails.
    return !days.empty() && Digits(days, pos) == days.size() && IsTime(s.substr(blank + 1));
}

BOOL IsSqlCharacterText(const CString& text) { return text.View().find('\0') == std::string_view::npos; }
