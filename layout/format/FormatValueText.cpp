/*
 * Turns numbers, dates, times and intervals into display text by walking the tokens of a parsed
 * pattern. Dates and times are packed decimal integers that SplitDate and SplitTime take apart. A
 * number arrives as digits and an exponent; FormatNumberText rounds it to the unit's placeholders
 * and NumberWriter writes it, while FormatFloatText first reads a number text into that form. In
 * dates and intervals a part out of range replaces the whole result with the error text. Month
 * names, and weekday names outside multi-byte mode, come from shared lists that LoadDateNameLists
 * must fill beforehand.
 */
#include "layout/format/FormatValueText.h"

#include "CollArrays.h"
#include "NlsInfo.h"
#include "TextUtils.h"
#include "ZelPreferences.h"
#include "ZelSupport.h"
#include "ZelTextIds.h"
#include "layout/format/AtDataFormat.h"
#include "layout/format/FormatLocale.h"

#include <algorithm>
#include <charconv>
#include <cctype>
#include <cstdlib>
#include <ctime>
#include <locale.h>
#include <string>
#include <string_view>

namespace {

constexpr LONG kMillisecondsPerDay = 86400000;

// Integer digits at or beyond this count do not fit a formatted number.
constexpr int kMaxIntegerDigits = 128;

// Exponents beyond this size are no number a database gives; reading one
// stops growing there, so that sums with it cannot overflow.
constexpr int kExponentLimit = 100000;

struct DateNameLists {
    CStringArray monthsShort;
    CStringArray monthsLong;
    CStringArray weekdaysShort;
    CStringArray weekdaysLong;
};

// One set shared by all formatting. While the lists are empty NameAt finds nothing, and a token
// that needs a name from them ends in the error text.
DateNameLists& TheDateNameLists() {
    static DateNameLists lists;
    return lists;
}

// A date's parts. A negative encoding is read with borrows, the way the
// encoding is written for dates before the year 0.
struct DateParts {
    long long year;
    long long month;
    long long day;
};

DateParts SplitDate(long long value) {
    DateParts parts{value / 10000, (value / 100) % 100, value % 100};
    // The borrows cancel out: 99 months of 100 plus 100 days make up the 10000 taken from the
    // year. -9869 splits into 0, -98 and -69 and becomes year -1, month 1, day 31.
    if (value < 0) {
        parts.day += 100;
        parts.month += 99;
        parts.year -= 1;
    }
    return parts;
}

struct TimeParts {
    long hour;
    long minute;
    long second;
    long milliseconds;
};

TimeParts SplitTime(LONG time) {
    // Packed as hour, two digits of minute, two of second and three of milliseconds: 134507250 is
    // 13:45:07.250.
    return TimeParts{time / 10000000L, (time / 100000L) % 100, (time / 1000L) % 100, time % 1000};
}

// The texts of a section's text tokens, taken in token order.
class TokenTexts {
public:
    // Texts are matched to tokens by order alone. A loop must call Next once for each token that
    // carries a text, even one it does not show, or the later texts shift to the wrong tokens.
    explicit TokenTexts(const AtDataFormatUnit& unit) : m_texts(unit.GetTokenTexts()) {}
    // The next text, empty past the last (no copy per value).
    const CString& Next() {
        // Static because Next returns a reference, which must outlive the call.
        static const CString kNone;
        return m_next < m_texts.GetSize() ? m_texts[m_next++] : kNone;
    }

private:
    const CStringArray& m_texts;
    INT_PTR m_next = 0;
};

CString ErrorText() { return ZelGetString(IDS_INVALID_DATA_FORMAT); }

// The number in decimal, at least nWidth digits (leading zeros), appended
// to out: every date part of every value is one, so no text is made for it.
void AppendPadded(std::string& out, long long value, int nWidth) {
    // 24 characters hold the longest value, 19 digits and a sign. The zeros go in front of
    // whatever to_chars wrote, a minus sign included, so callers rule out negative values first. 7
    // with a width of 3 gives "007".
    char digits[24];
    char* const end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    const auto n = static_cast<int>(end - digits);
    if (n < nWidth) out.append(static_cast<size_t>(nWidth - n), '0');
    out.append(digits, end);
}

// Two digits for a two-digit token or a value above 9, else one.
void AppendOneOrTwo(std::string& out, long long value, bool bTwoDigits) { AppendPadded(out, value, bTwoDigits ? 2 : 1); }

// The SQL format has fixed separators whatever the locale says. The view otherwise points into the
// shared settings and holds until they are replaced.
std::string_view ThousandsSeparator(const AtDataFormat& format) {
    return format.IsSqlFormat() ? std::string_view(",") : GetFormatLocale().thousandsSeparator.View();
}

std::string_view DecimalSeparator(const AtDataFormat& format) {
    return format.IsSqlFormat() ? std::string_view(".") : GetFormatLocale().decimalSeparator.View();
}

// Lists are indexed by the part itself, so entry 0 belongs to month 0 or to weekday number 0, and
// January is entry 1.
const CString* NameAt(const CStringArray& list, long long index) {
    return index >= 0 && index < list.GetSize() ? &list[static_cast<INT_PTR>(index)] : nullptr;
}

// Weekday number: 1 Sunday to 7 Saturday, 0 for the day 0 of a month.
long long WeekdayNumber(long long date, long long day) {
    if (day == 0) return 0;
    // Day number 0 is 1899-12-31, a Sunday, so the remainder counts from Sunday. Earlier days give
    // negative remainders: the day before is -1, then 6, and the answer is 7 for Saturday.
    long long n = DateToDayNumber(static_cast<LONG>(date)) % 7;
    if (n < 0) n += 7;
    return n + 1;
}

// The minute, second and milliseconds tokens that dates, times and
// intervals share; FALSE when the part is out of range.
bool AppendClockPart(WORD nCode, const TimeParts& t, std::string& out) {
    switch (nCode) {
    case FMT_TOKEN_MINUTE:
    case FMT_TOKEN_MINUTE2:
        if (t.minute < 0 || t.minute > 59) return false;
        AppendOneOrTwo(out, t.minute, nCode == FMT_TOKEN_MINUTE2);
        return true;
    case FMT_TOKEN_SECOND:
    case FMT_TOKEN_SECOND2:
        if (t.second < 0 || t.second > 59) return false;
        AppendOneOrTwo(out, t.second, nCode == FMT_TOKEN_SECOND2);
        return true;
    case FMT_TOKEN_MILLISECONDS:
        if (t.milliseconds < 0) return false;
        AppendPadded(out, t.milliseconds, 3);
        return true;
    default: return false;
    }
}

// The hour, 24 only at the very end of a day.
bool IsValidHour(const TimeParts& t) {
    if (t.hour < 0 || t.hour > 24) return false;
    // 24:00:00.000 passes, 24:00:00.001 does not.
    return t.hour < 24 || (t.minute == 0 && t.second == 0 && t.milliseconds == 0);
}

// A negative date or day count with a time of day turned into the positive
// amount: a time borrows its day, and counts back from midnight.
void NegateWithTime(long long& value, LONG& time) {
    if (time == 0) {
        value = -value;
        return;
    }
    // The time counts forward from the start of the negative day, so part of that day is given
    // back. -1 day at 18:00 is a quarter of a day below zero and becomes 0 days and 06:00.
    value = -value - 1;
    // A time of 0 has returned above. With a full day to convert, MillisecondsToTime would answer
    // 0.
    time = MillisecondsToTime(kMillisecondsPerDay - TimeToMilliseconds(time));
}

// A day count with the thousands separator between each group of three
// digits from the right once it reaches 1000.
std::string GroupedCount(long long count, std::string_view separator) {
    const std::string digits = std::to_string(count);
    if (count < 1000) return digits;
    std::string out;
    const size_t n = digits.size();
    // left is the number of digits still to come. For 1234567 it is 6 after the "1" and 3 after
    // the "4", which gives "1,234,567"; the test for 0 keeps a separator off the end.
    for (size_t i = 0; i < n; ++i) {
        out += digits[i];
        const size_t left = n - 1 - i;
        if (left > 0 && left % 3 == 0) out += separator;
    }
    return out;
}

// Writing a number's digits through a number section's tokens.
class NumberWriter {
public:
    // Good for one value: writing uses up the digit and placeholder counters. The format and the
    // unit are kept by reference and must outlive the writer.
    NumberWriter(const AtDataFormat& format, const AtDataFormatUnit& unit, std::string digits, int nDigitsBeforePoint,
                 int nShownExponent)
        : m_format(format), m_unit(unit), m_digits(std::move(digits)), m_nK(nDigitsBeforePoint),
          m_nR(unit.GetIntegerPlaceholders()), m_exponentDigits(std::to_string(std::abs(nShownExponent))),
          m_bNegativeExponent(nShownExponent < 0), m_nD(static_cast<int>(m_exponentDigits.size())),
          m_nQ(unit.GetExponentPlaceholders()) {}

    // FALSE when a token has no meaning in a number.
    bool Write(std::string& out) {
        TokenTexts texts(m_unit);
        const bool bGrouping = m_unit.HasGrouping() != FALSE;
        const std::string_view thousands = ThousandsSeparator(m_format);
        for (INT_PTR i = 0; i < m_unit.GetTokenCount(); ++i) {
            const WORD nCode = m_unit.GetTokenCode(i);
            switch (nCode) {
            case FMT_TOKEN_LITERAL:
            case FMT_TOKEN_QUOTED:
            case FMT_TOKEN_ESCAPED: out += static_cast<const char*>(texts.Next()); break;
            case FMT_TOKEN_BLANK_WIDTH: out.append(static_cast<size_t>(texts.Next().GetLength()), ' '); break;
            case FMT_TOKEN_DECIMAL:
                out += DecimalSeparator(m_format);
                // Only the integer phase moves on, so a decimal token after the exponent mark does
                // not turn exponent placeholders back into fraction ones.
                if (m_phase == Phase::Integer) m_phase = Phase::Fraction;
                break;
            // A pattern written with "E+" shows the exponent's sign always, one
            // written with "E-" only for a negative exponent.
            case FMT_TOKEN_EXP_UPPER_PLUS:
            case FMT_TOKEN_EXP_LOWER_PLUS:
            case FMT_TOKEN_EXP_UPPER_MINUS:
            case FMT_TOKEN_EXP_LOWER_MINUS: {
                m_phase = Phase::Exponent;
                const bool bUpper = nCode == FMT_TOKEN_EXP_UPPER_PLUS || nCode == FMT_TOKEN_EXP_UPPER_MINUS;
                const bool bAlwaysSigned = nCode == FMT_TOKEN_EXP_UPPER_PLUS || nCode == FMT_TOKEN_EXP_LOWER_PLUS;
                out += bUpper ? 'E' : 'e';
                if (m_bNegativeExponent) out += '-';
                else if (bAlwaysSigned) out += '+';
                break;
            }
            case FMT_TOKEN_DIGIT_OPTIONAL:
            case FMT_TOKEN_DIGIT_BLANK:
            case FMT_TOKEN_DIGIT_ZERO:
                if (m_phase == Phase::Integer) IntegerPlaceholder(nCode, bGrouping, thousands, out);
                else if (m_phase == Phase::Fraction) FractionPlaceholder(nCode, out);
                else ExponentPlaceholder(nCode, out);
                break;
            case FMT_TOKEN_THOUSANDS: break;  // the digits bring their grouping
            default: return false;
            }
        }
        return true;
    }

private:
    enum class Phase { Integer, Fraction, Exponent };

    static void Pad(WORD nCode, std::string& out) {
        if (nCode == FMT_TOKEN_DIGIT_ZERO) out += '0';
        else if (nCode == FMT_TOKEN_DIGIT_BLANK) out += ' ';
    }

    char NextDigit() { return m_next < m_digits.size() ? m_digits[m_next++] : '0'; }

    void IntegerPlaceholder(WORD nCode, bool bGrouping, std::string_view thousands, std::string& out) {
        // m_nK counts digits still due and m_nR placeholders still unused, this one included. For
        // 7 in "#,##0" they are 1 and 4: three placeholders pad and the last writes the digit.
        if (m_nK < m_nR) {
            // More placeholders than digits: this one pads.
            --m_nR;
            // Padding keeps the grouping: 7 in "0,000" gives "0,007". A "?" puts a blank in place
            // of the separator to hold the width, and a "#" writes nothing.
            const bool bGroupHere = bGrouping && m_nR > 0 && m_nR % 3 == 0;
            if (nCode == FMT_TOKEN_DIGIT_ZERO) {
                out += '0';
                if (bGroupHere) out += thousands;
            } else if (nCode == FMT_TOKEN_DIGIT_BLANK) {
                out += ' ';
                if (bGroupHere) out += ' ';
            }
            return;
        }
        // The first placeholders take every digit beyond their count.
        while (m_nK >= m_nR && m_nK > 0) {
            // For 1234567 in "#,##0" the first placeholder writes "1,234,", until fewer digits are
            // due than placeholders are left; the other three write one digit apiece.
            out += NextDigit();
            --m_nK;
            if (bGrouping && m_nK > 0 && m_nK % 3 == 0) out += thousands;
        }
        --m_nR;
    }

    void FractionPlaceholder(WORD nCode, std::string& out) {
        // A negative m_nK is the number of zeros between the point and the first digit. 0.05
        // starts with -1, so "0.00" writes a zero first and then the 5.
        if (m_nK < 0) {
            out += '0';
            ++m_nK;
        } else if (m_next < m_digits.size()) {
            out += m_digits[m_next++];
        } else {
            Pad(nCode, out);
        }
    }

    void ExponentPlaceholder(WORD nCode, std::string& out) {
        // The first placeholder takes the surplus digits, as in the integer part: exponent 123
        // under "E+00" writes "12", then "3". Exponent 5 pads the first placeholder and writes
        // "05".
        while (m_nD > m_nQ) {
            out += m_exponentDigits[m_exponentDigits.size() - static_cast<size_t>(m_nD)];
            --m_nD;
        }
        if (m_nD == m_nQ && m_nD > 0) {
            out += m_exponentDigits[m_exponentDigits.size() - static_cast<size_t>(m_nD)];
            --m_nD;
        } else {
            Pad(nCode, out);
        }
        --m_nQ;
    }

    const AtDataFormat& m_format;
    const AtDataFormatUnit& m_unit;
    std::string m_digits;
    size_t m_next = 0;
    int m_nK;  // digits before the decimal point still due
    int m_nR;  // integer placeholders not yet used
    // Must stay declared before m_nD: members are initialized in declaration order, and m_nD is
    // set from the size of this string.
    std::string m_exponentDigits;
    bool m_bNegativeExponent;
    int m_nD;  // exponent digits left
    int m_nQ;  // exponent placeholders left
    Phase m_phase = Phase::Integer;
};

// Keeps nKeep digits, rounding half up. Returns TRUE when the rounding
// carried into a new first digit (the digits became "1").
bool RoundDigits(std::string& digits, int nKeep) {
    if (static_cast<int>(digits.size()) <= nKeep) return false;
    // The value lies more than one place below the last digit shown, so it cannot round up and
    // nothing remains. With nKeep 0 the first digit still decides: 0.7 in "0" becomes "1".
    if (nKeep < 0) {
        digits.clear();
        return false;
    }
    const bool bUp = digits[static_cast<size_t>(nKeep)] >= '5';
    digits.resize(static_cast<size_t>(nKeep));
    if (!bUp) return false;
    while (!digits.empty() && digits.back() == '9') digits.pop_back();
    // "996" cut to two digits is "99", which empties and becomes "1"; the caller must then raise
    // the exponent. "1996" cut to three loses its nines and becomes "2". The writer supplies the
    // missing zeros.
    if (digits.empty()) {
        digits = "1";
        return true;
    }
    ++digits.back();
    return false;
}

int ClampExponent(long long value) {
    if (value > kExponentLimit) return kExponentLimit;
    if (value < -kExponentLimit) return -kExponentLimit;
    return static_cast<int>(value);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool StartsWith(std::string_view text, size_t at, std::string_view part) {
    // The test of at comes first because substr throws when the position is past the end. An empty
    // part does not match, so an unset separator is not found everywhere.
    return !part.empty() && at <= text.size() && text.substr(at, part.size()) == part;
}

// The system's picture of a date turned into the C library's: runs of d, M,
// y and g; any other character stands for itself.
std::string StrftimePicture(const std::string& picture) {
    std::string out;
    for (size_t i = 0; i < picture.size();) {
        const char c = picture[i];
        size_t n = 1;
        while (i + n < picture.size() && picture[i + n] == c) ++n;
        const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // The dash in "%-d" and "%-m" is an extension of the C library that drops the leading
        // zero. "ddd" becomes "%a", the short weekday name.
        if (lower == 'd') out += n == 1 ? "%-d" : n == 2 ? "%d" : n == 3 ? "%a" : "%A";
        else if (c == 'M') out += n == 1 ? "%-m" : n == 2 ? "%m" : n == 3 ? "%b" : "%B";
        else if (lower == 'y') out += n <= 2 ? "%y" : "%Y";
        else if (lower == 'g') out += "%EC";
        else if (c == '%') out.append(2 * n, '%');
        else out.append(n, c);
        i += n;
    }
    return out;
}

}  // namespace

// ---- support routines ------------------------------------------------------------------

LONG DateToDayNumber(LONG date) {
    const DateParts d = SplitDate(date);
    // The Julian day number (Fliegel and Van Flandern), 6400 years added to
    // keep every intermediate value positive, counted from 1899-12-31.
    const long long k = (d.month - 14) / 12;
    // January and February have k = -1 and count as the end of the year before, which puts the
    // leap day last. The divisions drop their remainders, so the order of multiplying and dividing
    // must stay. Check: 19000101 gives 1 + 4784409 + 336 - 98 - 4784647 = 1.
    const long long n = d.day + (d.year + k + 11200) * 1461 / 4 + (d.month - 12 * k - 2) * 367 / 12 -
                        ((d.year + k + 11300) / 100) * 3 / 4 - 4784647;
    return static_cast<LONG>(n);
}

LONG TimeToMilliseconds(LONG time) {
    const TimeParts t = SplitTime(time);
    // 134507250 gives 46800000 + 2700000 + 7000 + 250 = 49507250.
    return t.hour * 3600000L + t.minute * 60000L + t.second * 1000L + t.milliseconds;
}

LONG MillisecondsToTime(LONG milliseconds) {
    if (milliseconds < 0) return 0;
    const LONG hour = milliseconds / 3600000L;
    // A full day or more, like a negative amount, answers 0, which cannot be told from midnight.
    if (hour > 23) return 0;
    const LONG minute = milliseconds / 60000L % 60;
    const LONG second = milliseconds / 1000L % 60;
    return hour * 10000000L + minute * 100000L + second * 1000L + milliseconds % 1000;
}

void FormatSystemDatePart(LONG date, const CString& picture, CString& out) {
    const DateParts d = SplitDate(date);
    // On this and the later failures out keeps what it held, so the caller decides what stands
    // there beforehand.
    if (d.month < 1 || d.month > 12 || d.day < 1 || d.day > 31 || d.year < 1 || d.year > 9999) return;
    std::tm when{};
    when.tm_year = static_cast<int>(d.year - 1900);
    when.tm_mon = static_cast<int>(d.month - 1);
    when.tm_mday = static_cast<int>(d.day);
    // strftime does not work out the weekday from the date, so it has to be set here; the C
    // library counts from 0 for Sunday.
    when.tm_wday = static_cast<int>(WeekdayNumber(date, d.day) - 1);
    // The empty name takes the locale from the environment. A locale object of its own leaves the
    // locale of the process unchanged; it has to be freed before returning.
    locale_t loc = newlocale(LC_TIME_MASK, "", static_cast<locale_t>(nullptr));
    if (loc == static_cast<locale_t>(nullptr)) return;
    const std::string format = StrftimePicture(static_cast<const char*>(picture));
    char buffer[256];
    // strftime_l returns 0 when the text does not fit the buffer, and also for an empty result;
    // out is then left alone.
    const size_t n = format.empty() ? 0 : strftime_l(buffer, sizeof buffer, format.c_str(), &when, loc);
    freelocale(loc);
    if (n > 0) out = CString(std::string(buffer, n));
}

void LoadDateNameLists() {
    DateNameLists& lists = TheDateNameLists();
    SplitToStringArray(ZelGetString(IDS_MONTH_NAMES_SHORT), lists.monthsShort, ",");
    SplitToStringArray(ZelGetString(IDS_MONTH_NAMES_LONG), lists.monthsLong, ",");
    // In multi-byte mode weekday names come from FormatSystemDatePart, so these two lists are not
    // filled.
    if (!IsMultiByteEnabled()) {
        SplitToStringArray(ZelGetString(IDS_WEEKDAY_NAMES_SHORT), lists.weekdaysShort, ",");
        SplitToStringArray(ZelGetString(IDS_WEEKDAY_NAMES_LONG), lists.weekdaysLong, ",");
    }
}

void FreeDateNameLists() {
    DateNameLists& lists = TheDateNameLists();
    lists.monthsShort.RemoveAll();
    lists.monthsLong.RemoveAll();
    lists.weekdaysShort.RemoveAll();
    lists.weekdaysLong.RemoveAll();
}

// ---- numbers ---------------------------------------------------------------------------

void FormatNumberText(const CString& digitText, int nExponent, const AtDataFormat& format, int nDatabaseType, int nScale,
                      CString& out) {
    // Clears out before digitText is read, so the two must not be the same object.
    out.Empty();
    std::string digits(digitText.View());
    int nSection = FORMAT_SECTION_POSITIVE;
    if (digits.empty()) {
        nSection = FORMAT_SECTION_ZERO;
        // Gives nK = 0 below, so a zero has no digits of its own and the placeholders do the
        // showing: "0.00" pads to "0.00" and "#" shows nothing.
        nExponent = -1;
    } else if (digits[0] == '-') {
        nSection = FORMAT_SECTION_NEGATIVE;
        // The digits go on without their sign and NumberWriter adds none, so showing it is up to
        // the tokens of the section.
        digits.erase(0, 1);
    }
    const AtDataFormatUnit& unit = format.GetEffectiveUnit(nSection, nDatabaseType, nScale);
    const int nInteger = unit.GetIntegerPlaceholders();
    const int nFraction = unit.GetFractionPlaceholders();
    const bool bScientific = unit.GetExponentPlaceholders() > 0;
    long long exponent = nExponent;
    // Zero is not scaled: under "0%" it would otherwise have two digits before the point and show
    // as "00%".
    if (!digitText.IsEmpty()) exponent += unit.GetPercentScale();
    exponent = ClampExponent(exponent);

    // K: the digits before the decimal point; in scientific form the
    // integer placeholders, the rest moving into the exponent shown.
    long long nK = exponent + 1;
    if (bScientific) {
        // 12345 in "0.00E+00" has the exponent 4: one digit stays before the point, the exponent
        // shown is 4 - 1 + 1 = 4, and three digits are kept, giving "1.23E+04".
        nK = nInteger;
        exponent = exponent - nInteger + 1;
    }
    if (RoundDigits(digits, static_cast<int>(std::max<long long>(-1, std::min<long long>(nK + nFraction, kExponentLimit))))) {
        // The carry makes the number ten times longer: 9.99 in "0.0" becomes "1" with nK = 2 and
        // shows as "10.0". In scientific form the digits before the point stay and the exponent
        // shown grows: 9.996 in "0.00E+0" is "1.00E+1".
        ++exponent;
        if (!bScientific) ++nK;
    }
    if (nK >= kMaxIntegerDigits) {
        out = ErrorText();
        return;
    }
    // When rounding leaves nothing, or the number was zero, the exponent shown is 0.
    if (digits.empty()) exponent = 0;
    // Restores zeros that the digits leave out: 1500 comes in as "15" with the exponent 3 and is
    // filled up to "1500".
    if (nK > static_cast<long long>(digits.size())) digits.append(static_cast<size_t>(nK) - digits.size(), '0');
    // ".00" has no place for the 12 of 12.5, and the fraction placeholders would show it as ".12".
    // A section without any digit placeholders passes, since it shows just its text.
    if (nK > 0 && nInteger == 0 && nFraction > 0) {
        out = ErrorText();
        return;
    }
    NumberWriter writer(format, unit, std::move(digits), static_cast<int>(nK), static_cast<int>(exponent));
    std::string text;
    if (!writer.Write(text)) {
        out = ErrorText();
        return;
    }
    out = CString(text);
}

void FormatFloatText(const CString& numberText, const AtDataFormat& format, int nDatabaseType, int nScale,
                     CString& out) {
    // numberText must be another object than out, because its text is read after this.
    out.Empty();
    // Up to a NUL, as a C string: a database text may hold one.
    const std::string_view text = numberText.GetString();
    const std::string_view thousands = GetFormatLocale().thousandsSeparator.View();
    const std::string_view decimal = PrefGetDecimalSeparator().View();
    size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    std::string digits;
    if (i < text.size() && text[i] == '-') {
        digits = "-";
        ++i;
    }
    while (i < text.size() && text[i] == '0') ++i;
    int nIntegerDigits = 0;
    while (i < text.size() && IsDigit(text[i])) {
        digits += text[i++];
        ++nIntegerDigits;
        // A separator is skipped after any integer digit; groups of three are not checked.
        if (StartsWith(text, i, thousands)) i += thousands.size();
    }
    long long base = nIntegerDigits;
    if (StartsWith(text, i, decimal)) {
        i += decimal.size();
        if (nIntegerDigits == 0) {
            while (i < text.size() && text[i] == '0') {
                // Zeros after the point move the first digit down and are not kept as digits:
                // "0.005" gives "5" with base -2, and so the exponent -3.
                --base;
                ++i;
            }
        }
        while (i < text.size() && IsDigit(text[i])) digits += text[i++];
    }
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    while (i < text.size() && text[i] == ' ') ++i;
    long long exponentValue = 0;
    if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
        ++i;
        bool bNegative = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) bNegative = text[i++] == '-';
        while (i < text.size() && IsDigit(text[i])) {
            // Limited at every digit, so a long exponent cannot overflow on the way.
            exponentValue = std::min<long long>(exponentValue * 10 + (text[i++] - '0'), kExponentLimit);
        }
        if (bNegative) exponentValue = -exponentValue;
    }
    if (i < text.size()) {
        // What cannot be read is shown as it stands.
        out = CString(std::string(text.substr(i)));
        return;
    }
    const bool bNoDigits = digits.empty() || digits == "-";
    // The exponent is the place of the first digit. With "," and "." as separators, "-1,234.50E2"
    // gives the digits "-12345" and 2 + 4 - 1 = 5. A zero gets -1 whatever exponent was written.
    const int nExponent = bNoDigits ? -1 : ClampExponent(exponentValue + base - 1);
    FormatNumberText(CString(digits), nExponent, format, nDatabaseType, nScale, out);
}

// ---- dates and times -------------------------------------------------------------------

void FormatDateTimeText(LONG date, LONG time, const AtDataFormat& format, CString& out) {
    out.Empty();
    // Dates use the positive section even below zero; the minus sign is written here and not by a
    // section.
    const AtDataFormatUnit& unit = format.GetEffectiveUnit(FORMAT_SECTION_POSITIVE, 0, 0);
    std::string text;
    long long value = date;
    if (value < 0) {
        text += '-';
        NegateWithTime(value, time);
    }
    const DateParts d = SplitDate(value);
    const TimeParts t = SplitTime(time);
    const DateNameLists& names = TheDateNameLists();
    const bool bMultiByte = IsMultiByteEnabled() != FALSE;
    CString systemText;  // the text the system gave last, for this value
    TokenTexts texts(unit);
    bool bOk = true;
    for (INT_PTR i = 0; bOk && i < unit.GetTokenCount(); ++i) {
        const WORD nCode = unit.GetTokenCode(i);
        switch (nCode) {
        case FMT_TOKEN_LITERAL:
        case FMT_TOKEN_QUOTED:
        case FMT_TOKEN_ESCAPED: text += static_cast<const char*>(texts.Next()); break;
        case FMT_TOKEN_DAY:
        case FMT_TOKEN_DAY2:
            // Day 0 is accepted, as month 0 is below, so a date with a part missing can still be
            // shown.
            bOk = d.day >= 0 && d.day <= 31;
            if (bOk) AppendOneOrTwo(text, d.day, nCode == FMT_TOKEN_DAY2);
            break;
        case FMT_TOKEN_WEEKDAY_SHORT:
        case FMT_TOKEN_WEEKDAY_LONG: {
            bOk = d.day >= 0 && d.day <= 31;
            if (!bOk) break;
            if (bMultiByte) {
                FormatSystemDatePart(static_cast<LONG>(value), nCode == FMT_TOKEN_WEEKDAY_SHORT ? "ddd" : "dddd",
                                     systemText);
                text += static_cast<const char*>(systemText);
                break;
            }
            const CString* pName = NameAt(nCode == FMT_TOKEN_WEEKDAY_SHORT ? names.weekdaysShort : names.weekdaysLong,
                                          WeekdayNumber(value, d.day));
            bOk = pName != nullptr;
            if (bOk) text += static_cast<const char*>(*pName);
            break;
        }
        case FMT_TOKEN_MONTH:
        case FMT_TOKEN_MONTH2:
            bOk = d.month >= 0 && d.month <= 12;
            if (bOk) AppendOneOrTwo(text, d.month, nCode == FMT_TOKEN_MONTH2);
            break;
        case FMT_TOKEN_MONTH_SHORT:
        case FMT_TOKEN_MONTH_LONG: {
            bOk = d.month >= 0 && d.month <= 12;
            const CString* pName =
                bOk ? NameAt(nCode == FMT_TOKEN_MONTH_SHORT ? names.monthsShort : names.monthsLong, d.month) : nullptr;
            bOk = pName != nullptr;
            if (bOk) text += static_cast<const char*>(*pName);
            break;
        }
        case FMT_TOKEN_YEAR2:
        case FMT_TOKEN_YEAR4:
            bOk = d.year >= 0;
            // The remainder cuts longer years to the digits asked for: 12345 shows as "2345" or
            // "45", while the full-year token writes it whole.
            if (bOk) AppendPadded(text, d.year % (nCode == FMT_TOKEN_YEAR4 ? 10000 : 100), nCode == FMT_TOKEN_YEAR4 ? 4 : 2);
            break;
        case FMT_TOKEN_YEAR_FULL: text += std::to_string(d.year); break;
        case FMT_TOKEN_HOUR:
        case FMT_TOKEN_HOUR2: {
            bOk = IsValidHour(t);
            if (!bOk) break;
            long hour = t.hour;
            if (unit.IsTwelveHour()) {
                // Midnight at either end of the day is hour 12, and 13 becomes 1.
                if (hour == 0 || hour == 24) hour = 12;
                else if (hour > 12) hour -= 12;
            }
            AppendOneOrTwo(text, hour, nCode == FMT_TOKEN_HOUR2);
            break;
        }
        case FMT_TOKEN_MINUTE:
        case FMT_TOKEN_MINUTE2:
        case FMT_TOKEN_SECOND:
        case FMT_TOKEN_SECOND2:
        case FMT_TOKEN_MILLISECONDS: bOk = AppendClockPart(nCode, t, text); break;
        case FMT_TOKEN_AMPM:
            bOk = t.hour >= 0 && t.hour <= 23;
            if (bOk) text += static_cast<const char*>(t.hour < 12 ? GetFormatLocale().amText : GetFormatLocale().pmText);
            break;
        case FMT_TOKEN_ERA:
        case FMT_TOKEN_ERA2:
            // Outside multi-byte mode an era token writes nothing and is no error.
            if (bMultiByte) {
                FormatSystemDatePart(static_cast<LONG>(value), "gg", systemText);
                text += static_cast<const char*>(systemText);
            }
            break;
        default: bOk = false; break;
        }
    }
    // One failed part discards the text built so far; a half-written date is not returned.
    out = bOk ? CString(text) : ErrorText();
}

void FormatIntervalText(LONG days, LONG time, const AtDataFormat& format, CString& out) {
    out.Empty();
    long long count = days;
    int nSection = FORMAT_SECTION_POSITIVE;
    // The sign of an interval lies in its days alone. Six hours below zero come in as -1 day at
    // 18:00 and take the negative branch, while 0 days with a time are positive.
    if (days == 0 && time == 0) {
        nSection = FORMAT_SECTION_ZERO;
    } else if (days < 0) {
        // The negative section writes the sign; the parts are those of the
        // positive amount.
        nSection = FORMAT_SECTION_NEGATIVE;
        NegateWithTime(count, time);
    }
    const AtDataFormatUnit& unit = format.GetEffectiveUnit(nSection, 0, 0);
    const TimeParts t = SplitTime(time);
    TokenTexts texts(unit);
    std::string text;
    bool bOk = true;
    for (INT_PTR i = 0; bOk && i < unit.GetTokenCount(); ++i) {
        const WORD nCode = unit.GetTokenCode(i);
        switch (nCode) {
        case FMT_TOKEN_LITERAL:
        case FMT_TOKEN_QUOTED:
        case FMT_TOKEN_ESCAPED: text += static_cast<const char*>(texts.Next()); break;
        case FMT_TOKEN_DAY:
        case FMT_TOKEN_DAY2:
            // GroupedCount does not pad, so the leading zero of a two-digit day is added here: 5
            // gives "05" and 1234 gives "1,234" with a comma as separator.
            if (nCode == FMT_TOKEN_DAY2 && count <= 9) text += '0';
            text += GroupedCount(count, ThousandsSeparator(format));
            break;
        case FMT_TOKEN_HOUR:
        case FMT_TOKEN_HOUR2:
            bOk = IsValidHour(t);
            // The twelve-hour flag is not consulted, because this is an amount of hours and not a
            // time of day.
            if (bOk) AppendOneOrTwo(text, t.hour, nCode == FMT_TOKEN_HOUR2);
            break;
        case FMT_TOKEN_MINUTE:
        case FMT_TOKEN_MINUTE2:
        case FMT_TOKEN_SECOND:
        case FMT_TOKEN_SECOND2:
        case FMT_TOKEN_MILLISECONDS: bOk = AppendClockPart(nCode, t, text); break;
        case FMT_TOKEN_BLANK_WIDTH: texts.Next(); break;  // skipped, its text with it
        // Other tokens are passed over here, whereas FormatDateTimeText treats them as an error.
        default: break;
        }
    }
    out = bOk ? CString(text) : ErrorText();
}
