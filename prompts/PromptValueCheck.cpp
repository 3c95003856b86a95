/*
 * Decides whether an answer's text is a value of a prompt's data type and brings numbers and dates
 * into their stored form. CheckPromptAnswerText is the widest check: it runs CheckPromptValue,
 * which picks the test for the type, and then refuses fractions for whole-number prompts. The
 * tests work on the text's characters and positions, with small helpers for digits, times of day
 * and intervals. Text parameters taken by reference may be rewritten, so a caller must go on with
 * the changed text.
 */
#include "PromptValueCheck.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>

#include "AtPrompt.h"
#include "BrnTypes.h"
#include "PromptManager.h"
#include "StringUtils.h"
#include "ZelPreferences.h"

namespace {

// An empty part is refused here, so callers need no test of their own for a missing field. The
// cast matters because isdigit is undefined for negative char values.
BOOL AllDigits(const CString& part) {
    if (part.IsEmpty()) return FALSE;
    for (int i = 0; i < part.GetLength(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(part[i]))) return FALSE;
    return TRUE;
}

// One or two digits from low to high.
BOOL IsSmallNumber(const CString& part, int low, int high) {
    // The length test bounds what atoi sees to two digits; a leading zero is accepted, so "07"
    // counts as 7.
    if (part.GetLength() > 2 || !AllDigits(part)) return FALSE;
    const int value = atoi(part);
    return value >= low && value <= high;
}

// h:mm:ss or hh:mm:ss, then the end or "." and exactly three digits.
BOOL IsTimeOfDay(const CString& text) {
    const int firstColon = text.Find(':');
    if (firstColon < 1 || firstColon > 2) return FALSE;
    const CString hours = text.Left(firstColon);
    const CString rest = text.Mid(firstColon + 1);
    // After the hours, mm:ss must fill five characters. For "9:05:07.250" the rest is "05:07.250":
    // the colon is at index 2, the seconds start at 3 and the fraction ".250" at 5.
    if (rest.GetLength() < 5 || rest[2] != ':') return FALSE;
    const CString minutes = rest.Left(2);
    const CString seconds = rest.Mid(3, 2);
    const CString fraction = rest.Mid(5);
    if (!AllDigits(hours) || !AllDigits(minutes) || !AllDigits(seconds)) return FALSE;
    if (fraction.IsEmpty()) return TRUE;
    return fraction.GetLength() == 4 && fraction[0] == '.' && AllDigits(fraction.Mid(1));
}

// One to three digits of days, blanks, then a time of day.
BOOL IsIntervalText(const CString& text) {
    int days = 0;
    while (days < text.GetLength() && std::isdigit(static_cast<unsigned char>(text[days]))) ++days;
    if (days < 1 || days > 3) return FALSE;
    int timeStart = days;
    while (timeStart < text.GetLength() && text[timeStart] == ' ') ++timeStart;
    // At least one blank must part the days from the time. In "12 8:30:00" the days end at index 2
    // and the time starts at 3.
    if (timeStart == days) return FALSE;
    return IsTimeOfDay(text.Mid(timeStart));
}

// The first locale decimal separator written as ".".
CString WithPointAsSeparator(const CString& text) {
    CString result = text;
    const CString& separator = PrefGetDecimalSeparator();
    // With "," as the separator, "1,5" becomes "1.5". An empty separator or one that is already a
    // point leaves the text alone.
    if (!separator.IsEmpty() && separator[0] != '.') {
        const int at = result.Find(separator[0]);
        if (at >= 0) result.SetAt(at, '.');
    }
    return result;
}

}  // namespace

// The year must fill the first four characters, so blanks before it are refused. "2021-3-7" has
// its dashes at 4 and 6 and becomes "2021-03-07". The parts are copies, which lets Format write
// into text, and a refused text stays as it was.
BOOL CheckPromptDate(CString& text) {
    const int firstDash = text.Find('-');
    if (firstDash != 4) return FALSE;
    const int secondDash = text.Find('-', firstDash + 1);
    if (secondDash < 0) return FALSE;
    const CString year = text.Left(firstDash);
    const CString month = text.Mid(firstDash + 1, secondDash - firstDash - 1);
    const CString day = text.Mid(secondDash + 1);
    if (!AllDigits(year) || !IsSmallNumber(month, 1, 12) || !IsSmallNumber(day, 1, 31)) return FALSE;
    text.Format("%s-%02d-%02d", static_cast<const char*>(year), atoi(month), atoi(day));
    return TRUE;
}

BOOL CheckPromptDateTime(const CString& text) {
    const int blank = text.Find(' ');
    if (blank < 0) return FALSE;
    // CheckPromptDate rewrites its argument, so it gets a copy and the caller's text keeps its own
    // form.
    CString date = text.Left(blank);
    if (!CheckPromptDate(date)) return FALSE;
    const CString time = TrimWhiteSpace(text.Mid(blank + 1));
    return !time.IsEmpty() && IsTimeOfDay(time);
}

BOOL CheckPromptValue(CString& text, int dataType) {
    switch (dataType) {
        case PromptType::Number: {
            // The number is checked as typed, before its separator is replaced, and a refused text
            // is left unchanged.
            if (!IsValidPromptValueText(text, PromptType::Number)) return FALSE;
            text = WithPointAsSeparator(text);
            return TRUE;
        }
        case PromptType::String:
            return TRUE;
        case PromptType::Date:
            return CheckPromptDate(text);
        case PromptType::Time: {
            // Only the copy is trimmed: blanks around a time are accepted and stay in the caller's
            // text. Intervals are handled the same way.
            const CString time = TrimWhiteSpace(text);
            return !time.IsEmpty() && IsTimeOfDay(time);
        }
        case PromptType::DateTime:
            return CheckPromptDateTime(text);
        case PromptType::Interval: {
            const CString interval = TrimWhiteSpace(text);
            return !interval.IsEmpty() && IsIntervalText(interval);
        }
        default:
            return FALSE;
    }
}

BOOL TakesWholeNumbers(const AtPrompt& prompt) {
    if (prompt.GetDataType() != PromptType::Number) return FALSE;
    const int nType = prompt.GetParameterType();
    return nType == BRN_TYPE_SMALLINT || nType == BRN_TYPE_INTEGER || nType == BRN_TYPE_BIGINT;
}

BOOL HasFraction(const CString& numberText) {
    const std::string text(TrimWhiteSpace(numberText).GetString());
    // With an exponent the digits alone do not tell, so the value is computed: "25e-1" is 2.5 and
    // has a fraction, "15e1" is 150 and has none.
    if (text.find_first_of("eE") != std::string::npos) {
        char* pEnd = nullptr;
        const double value = std::strtod(text.c_str(), &pEnd);
        return value != std::floor(value);
    }
    // Without an exponent the characters are examined, which avoids rounding long numbers to a
    // double. "12.000" and "12." have no fraction, "12.050" has one.
    const size_t point = text.find('.');
    return point != std::string::npos && text.find_first_not_of('0', point + 1) != std::string::npos;
}

BOOL CheckPromptAnswerText(CString& text, const AtPrompt& prompt) {
    // This must come first, because HasFraction looks for a point and the typed text may hold
    // another separator. An answer refused for its fraction has therefore already been rewritten.
    if (!CheckPromptValue(text, prompt.GetDataType())) return FALSE;
    return !(TakesWholeNumbers(prompt) && HasFraction(text));
}
