/*
 * Does calendar, clock, rounding, Soundex, hex-coding and pattern work on plain values and keeps
 * no state between calls. Dates travel as a day number: the parsers check the fields and build a
 * BrnSqlMoment, arithmetic runs on days and milliseconds, and the text functions turn the result
 * back into fields. Year-month-day integers take a second path, where Fields or Decode splits a
 * value into six fields and Encode packs them again. Functions that can fail return false and
 * deliver through a reference parameter, which may already have been written to when a later check
 * fails.
 */
#include "BrnSqlNeutral.h"

#include "BrnSqlIntervals.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr std::int64_t kDayMs = 86400000;

// C++ division truncates towards zero; this rounds towards minus infinity, so days before 1970
// land in the right day and era. With b = 86400000, a = -1 gives -1 where plain division gives 0.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

// Days since 1970-01-01 of a proleptic Gregorian date, and back.
std::int64_t DaysFromCivil(std::int64_t y, int m, int d) {
    // Years are counted from March here, which puts the leap day last; January and February
    // therefore belong to the year before.
    y -= m <= 2;
    const std::int64_t era = FloorDiv(y, 400);
    const std::int64_t yoe = y - era * 400;
    // (153 * k + 2) / 5 is the number of days before the k-th month after March: 31 for April (k =
    // 1), 61 for May (k = 2).
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 400 Gregorian years have 146097 days, and 719468 days lie between 0000-03-01 and 1970-01-01.
    return era * 146097 + doe - 719468;
}

void CivilFromDays(std::int64_t z, std::int64_t& y, int& m, int& d) {
    z += 719468;
    const std::int64_t era = FloorDiv(z, 146097);
    const std::int64_t doe = z - era * 146097;
    // The divisions take out the leap days before dividing by 365. On the last day of an era,
    // 146096, this gives 146096 - 100 + 4 - 1 = 145999, hence year 399 and not 400.
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = yoe + era * 400 + (m <= 2);
}

bool IsLeap(std::int64_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// m must be 1 to 12, since it indexes the table unchecked.
int DaysInMonth(std::int64_t y, int m) {
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

// The month test has to stand before the DaysInMonth call, which would otherwise index outside its
// table.
bool ValidDate(std::int64_t y, int m, int d) { return y >= 1 && y <= 9999 && m >= 1 && m <= 12 && d >= 1 && d <= DaysInMonth(y, m); }

// Takes up to maxDigits digits off the front of s and leaves further ones for the caller to meet.
// With too few digits s stays as it was, but v has been overwritten.
bool ReadNumber(std::string_view& s, int minDigits, int maxDigits, std::int64_t& v) {
    int n = 0;
    v = 0;
    while (n < maxDigits && n < static_cast<int>(s.size()) && std::isdigit(static_cast<unsigned char>(s[static_cast<size_t>(n)]))) {
        v = v * 10 + (s[static_cast<size_t>(n)] - '0');
        ++n;
    }
    if (n < minDigits) return false;
    s.remove_prefix(static_cast<size_t>(n));
    return true;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// "HH:MM[:SS[.fff]]" at the start of s; the rest must be empty.
bool ParseClock(std::string_view s, std::int64_t& ms) {
    std::int64_t h, mi, sec = 0, frac = 0;
    if (!ReadNumber(s, 1, 2, h) || s.empty() || s.front() != ':') return false;
    s.remove_prefix(1);
    if (!ReadNumber(s, 2, 2, mi)) return false;
    if (!s.empty() && s.front() == ':') {
        s.remove_prefix(1);
        if (!ReadNumber(s, 2, 2, sec)) return false;
        if (!s.empty() && s.front() == '.') {
            s.remove_prefix(1);
            std::int64_t digits = 0;
            int n = 0;
            while (!s.empty() && std::isdigit(static_cast<unsigned char>(s.front()))) {
                // Digits after the third are consumed and dropped, not rounded: ".9996" gives 999
                // ms.
                if (n < 3) { digits = digits * 10 + (s.front() - '0'); ++n; }
                s.remove_prefix(1);
            }
            // Pads a short fraction to milliseconds, so ".5" becomes 500.
            while (n < 3) { digits *= 10; ++n; }
            frac = digits;
        }
    }
    // Hour 24 is refused, so ms stays below one day. "1:02:03.5" gives 3723500.
    if (!Trim(s).empty() || h > 23 || mi > 59 || sec > 59) return false;
    ms = ((h * 60 + mi) * 60 + sec) * 1000 + frac;
    return true;
}

void Fields(const BrnSqlMoment& m, std::int64_t f[6]) {
    int mo, d;
    CivilFromDays(m.day, f[0], mo, d);
    f[1] = mo;
    f[2] = d;
    f[3] = m.ms / 3600000;
    f[4] = m.ms / 60000 % 60;
    f[5] = m.ms / 1000 % 60;
}

// Two decimal digits for each field below the year: 2024-03-05 06:07:08 becomes 20240305060708.
// Milliseconds have no place in this form.
std::int64_t Encode(const std::int64_t f[6]) {
    return ((((f[0] * 100 + f[1]) * 100 + f[2]) * 100 + f[3]) * 100 + f[4]) * 100 + f[5];
}

// v must not be negative, because % would then yield negative fields; callers pass the magnitude
// and apply the sign themselves. Ranges are not checked, so a month field can be as high as 99.
void Decode(std::int64_t v, std::int64_t f[6]) {
    f[5] = v % 100;
    f[4] = v / 100 % 100;
    f[3] = v / 10000 % 100;
    f[2] = v / 1000000 % 100;
    f[1] = v / 100000000 % 100;
    f[0] = v / 10000000000LL;
}

// The moment a number of years and months later, the day kept within the
// month.
BrnSqlMoment AddMonths(const BrnSqlMoment& m, std::int64_t months) {
    std::int64_t y;
    int mo, d;
    CivilFromDays(m.day, y, mo, d);
    // Counts months from year 0 with January as 0, so the carry into the year is a single
    // division. 2024-01-31 plus 1 month: 24289, which is year 2024, month 2, and the day is cut
    // from 31 to 29.
    std::int64_t total = y * 12 + (mo - 1) + months;
    std::int64_t ny = FloorDiv(total, 12);
    int nm = static_cast<int>(total - ny * 12) + 1;
    // Copying m first carries over the time of day and hasTime.
    BrnSqlMoment r = m;
    r.day = DaysFromCivil(ny, nm, std::min(d, DaysInMonth(ny, nm)));
    return r;
}

}  // namespace

std::vector<std::string> BrnSqlUtf8Chars(std::string_view s) {
    std::vector<std::string> out;
    for (size_t i = 0; i < s.size();) {
        size_t n = 1;
        const unsigned char c = static_cast<unsigned char>(s[i]);
        // The length comes from the lead byte alone; continuation bytes are not checked, and a
        // stray one counts as a character of one byte.
        if (c >= 0xF0) n = 4;
        else if (c >= 0xE0) n = 3;
        else if (c >= 0xC0) n = 2;
        // A sequence cut short by the end of the text yields the bytes that are left.
        n = std::min(n, s.size() - i);
        out.emplace_back(s.substr(i, n));
        i += n;
    }
    return out;
}

bool BrnSqlParseMoment(std::string_view text, BrnSqlMoment& m) {
    std::string_view s = Trim(text);
    std::int64_t y, mo, d;
    // Without a hyphen anywhere the date must be eight digits: 20240305 is split into 2024, 3 and
    // 5. With hyphens the month and day may have one digit.
    if (s.size() >= 8 && s.find('-') == std::string_view::npos) {
        if (!ReadNumber(s, 8, 8, y)) return false;
        d = y % 100;
        mo = y / 100 % 100;
        y /= 10000;
    } else {
        if (!ReadNumber(s, 4, 4, y) || s.empty() || s.front() != '-') return false;
        s.remove_prefix(1);
        if (!ReadNumber(s, 1, 2, mo) || s.empty() || s.front() != '-') return false;
        s.remove_prefix(1);
        if (!ReadNumber(s, 1, 2, d)) return false;
    }
    if (!ValidDate(y, static_cast<int>(mo), static_cast<int>(d))) return false;
    // m is reset once the date is known to be valid. If the clock part then fails, the function
    // returns false with the date already stored in m.
    m = {};
    m.day = DaysFromCivil(y, static_cast<int>(mo), static_cast<int>(d));
    s = Trim(s);
    if (s.empty()) return true;
    if (s.front() == 'T') s.remove_prefix(1);
    m.hasTime = true;
    return ParseClock(Trim(s), m.ms);
}

bool BrnSqlMomentOfNumber(std::int64_t v, BrnSqlMoment& m) {
    // The bounds are 0001-01-01 and 9999-12-31 written as yyyymmdd; ValidDate still has to refuse
    // numbers between them such as 20240231.
    if (v < 10101 || v > 99991231) return false;
    const std::int64_t y = v / 10000;
    const int mo = static_cast<int>(v / 100 % 100), d = static_cast<int>(v % 100);
    if (!ValidDate(y, mo, d)) return false;
    m = {};
    m.day = DaysFromCivil(y, mo, d);
    return true;
}

BrnSqlMoment BrnSqlAddDays(const BrnSqlMoment& m, double days) {
    // Rounding to whole milliseconds keeps binary fractions of a day from leaving a clock one
    // millisecond short.
    const std::int64_t total = m.day * kDayMs + m.ms + std::llround(days * static_cast<double>(kDayMs));
    BrnSqlMoment r;
    // Rounding down keeps ms from 0 up to one day even for moments before 1970. Day 10 at midnight
    // minus 0.5 days becomes day 9 with 43200000 ms.
    r.day = FloorDiv(total, kDayMs);
    r.ms = total - r.day * kDayMs;
    r.hasTime = m.hasTime;
    return r;
}

std::string BrnSqlDateText(std::int64_t day) {
    std::int64_t y;
    int m, d;
    CivilFromDays(day, y, m, d);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04lld-%02d-%02d", static_cast<long long>(y), m, d);
    return buf;
}

std::string BrnSqlTimeText(std::int64_t ms) {
    char buf[32];
    // Hours are not wrapped at 24, so 90000000 ms prints as 25:00:00.
    std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", static_cast<long long>(ms / 3600000),
                  static_cast<long long>(ms / 60000 % 60), static_cast<long long>(ms / 1000 % 60));
    std::string s = buf;
    if (ms % 1000) {
        std::snprintf(buf, sizeof buf, ".%03lld", static_cast<long long>(ms % 1000));
        s += buf;
    }
    return s;
}

std::string BrnSqlTimestampText(const BrnSqlMoment& m) { return BrnSqlDateText(m.day) + " " + BrnSqlTimeText(m.ms); }

bool BrnSqlParseTimeOfDay(std::string_view text, std::int64_t& ms) {
    std::string_view s = Trim(text);
    // A hyphen marks the text as a date-time; a date without a clock then gives 0 ms.
    if (s.find('-') != std::string_view::npos) {
        BrnSqlMoment m;
        if (!BrnSqlParseMoment(s, m)) return false;
        ms = m.ms;
        return true;
    }
    return ParseClock(s, ms);
}

bool BrnSqlTimeOfNumber(double v, std::int64_t& ms) {
    // The finite and range tests must come before the cast, as converting NaN or a huge double to
    // an integer is undefined.
    if (!std::isfinite(v) || v < 0 || v >= 240000) return false;
    const std::int64_t whole = static_cast<std::int64_t>(v);
    const std::int64_t h = whole / 10000, mi = whole / 100 % 100, s = whole % 100;
    if (h > 23 || mi > 59 || s > 59) return false;
    // 93015.25 is read as 9:30:15 and 250 ms, giving 34215250.
    ms = ((h * 60 + mi) * 60 + s) * 1000 + std::llround((v - static_cast<double>(whole)) * 1000.0);
    return true;
}

bool BrnSqlIntervalTextDays(std::string_view text, double& days) { return BrnSqlIntervalDays(text, false, days); }

// Rounds the printed decimal digits, not the binary value. 1.005 is held slightly below 1.005, yet
// its 15 digits are 100500000000000; with digits = 2 three are kept, the next is 5, and 101e-2
// gives 1.01.
bool BrnSqlRoundDecimal(double v, int digits, int mode, double& out) {
    if (!std::isfinite(v) || digits < -300 || digits > 300) return false;
    if (v == 0) {
        out = 0;
        return true;
    }
    // The 15 significant digits a decimal conversion of the value keeps.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(v));
    std::string mant;
    for (const char* p = buf; *p && *p != 'e'; ++p)
        if (std::isdigit(static_cast<unsigned char>(*p))) mant += *p;
    const int exp10 = std::atoi(std::strchr(buf, 'e') + 1);
    // 1234.5 with digits = -2 has exponent 3, so 3 - 2 + 1 = 2 digits are kept and the result is
    // 12e2.
    const long kept = static_cast<long>(exp10) + digits + 1;   // digits at or above 10^-digits
    if (kept >= static_cast<long>(mant.size())) {
        out = v;
        return true;
    }
    // With no digit kept the head is "0", which a bump can still raise to one unit: 0.7 with
    // digits = 0 becomes 1.
    std::string head = kept > 0 ? mant.substr(0, static_cast<size_t>(kept)) : std::string("0");
    const int firstDropped = kept >= 0 ? mant[static_cast<size_t>(kept)] - '0' : 0;
    // The max keeps a negative count from turning into a huge start position, which would report
    // that nothing was dropped.
    const bool anyDropped = mant.find_first_not_of('0', static_cast<size_t>(std::max(0L, kept))) != std::string::npos;
    const bool negative = v < 0;
    bool bump = false;
    // head holds the magnitude, so rounding up means a bump for positive values and rounding down
    // a bump for negative ones; other modes just cut.
    switch (mode) {
    case 0: bump = firstDropped >= 5; break;
    case 1: bump = !negative && anyDropped; break;
    case 2: bump = negative && anyDropped; break;
    default: break;
    }
    if (bump) {
        // Carries through trailing nines: 999 becomes 000 and then 1000.
        int i = static_cast<int>(head.size()) - 1;
        while (i >= 0 && head[static_cast<size_t>(i)] == '9') head[static_cast<size_t>(i--)] = '0';
        if (i < 0) head.insert(0, "1");
        else ++head[static_cast<size_t>(i)];
    }
    std::string text = (negative ? "-" : "") + head + "e" + std::to_string(-digits);
    // Reading the decimal text back gives the double nearest to it, without the extra error of
    // scaling by a power of ten.
    out = std::strtod(text.c_str(), nullptr);
    return true;
}

std::string BrnSqlSoundex(std::string_view s, int length) {
    // b f p v 1; c g j k q s x z 2; d t 3; l 4; m n 5; r 6; vowels and y
    // separate equal codes, h and w do not.
    static const char kCodes[] = "01230120022455012623010202";
    std::string out;
    char last = 0;
    for (char raw : s) {
        // Characters that are not ASCII letters are skipped and do not touch last, so they do not
        // separate equal codes.
        if (!std::isalpha(static_cast<unsigned char>(raw)) || static_cast<unsigned char>(raw) >= 0x80) continue;
        const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(raw)));
        const char code = kCodes[c - 'A'];
        if (out.empty()) {
            out += c;
            // The first letter's code is remembered too, so a second letter of the same code adds
            // nothing: "Pfister" gives P236.
            last = code;
            continue;
        }
        // Skipping before last is updated lets equal codes on both sides of H or W count as one:
        // "Ashcraft" gives A261.
        if (c == 'H' || c == 'W') continue;
        if (code != '0' && code != last) out += code;
        last = code;
        if (static_cast<int>(out.size()) >= length) break;
    }
    if (out.empty() || length <= 0) return {};
    // Pads with zeros or cuts to length: "Lee" with length 4 gives L000.
    out.resize(static_cast<size_t>(length), '0');
    return out;
}

std::string BrnSqlEncrypt(std::string_view s, std::string_view key) {
    static const char* kHex = "0123456789abcdef";
    std::string out;
    out.reserve(s.size() * 2);
    for (size_t i = 0; i < s.size(); ++i) {
        unsigned char b = static_cast<unsigned char>(s[i]);
        // The key repeats over the text. The test for an empty key also avoids a modulo by zero;
        // the bytes are then written as plain hex.
        if (!key.empty()) b ^= static_cast<unsigned char>(key[i % key.size()]);
        out += kHex[b >> 4];
        out += kHex[b & 15];
    }
    return out;
}

bool BrnSqlDecrypt(std::string_view hex, std::string_view key, std::string& out) {
    if (hex.size() % 2) return false;
    auto nibble = [](char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    out.clear();
    for (size_t i = 0; i < hex.size(); i += 2) {
        int hi = nibble(hex[i]), lo = nibble(hex[i + 1]);
        // On a character that is not a hex digit, out keeps the bytes decoded so far.
        if (hi < 0 || lo < 0) return false;
        unsigned char b = static_cast<unsigned char>(hi * 16 + lo);
        // The key is indexed by byte and not by hex digit, in step with BrnSqlEncrypt.
        const size_t k = i / 2;
        if (!key.empty()) b ^= static_cast<unsigned char>(key[k % key.size()]);
        out += static_cast<char>(b);
    }
    return true;
}

bool BrnSqlMatchPattern(std::string_view value, std::string_view pattern) {
    // Compares whole characters, so "?" takes a character of several bytes as one.
    const auto v = BrnSqlUtf8Chars(value), p = BrnSqlUtf8Chars(pattern);
    // Greedy match with one back-track point for the last star.
    size_t i = 0, j = 0, star = std::string::npos, mark = 0;
    while (i < v.size()) {
        if (j < p.size() && (p[j] == "?" || p[j] == v[i])) {
            ++i;
            ++j;
        } else if (j < p.size() && p[j] == "*") {
            // The star is first tried with an empty run; mark remembers where in the value that
            // run ends.
            star = j++;
            mark = i;
        } else if (star != std::string::npos) {
            // On a mismatch the last star takes one more character and matching restarts behind
            // it. For "abcbd" against "a*bd" the run grows from "" to "b" and then "bc", after
            // which "bd" fits.
            j = star + 1;
            i = ++mark;
        } else {
            return false;
        }
    }
    while (j < p.size() && p[j] == "*") ++j;
    // Pattern characters other than trailing stars had no text left to match.
    return j == p.size();
}

std::int64_t BrnSqlYmdSpan(const BrnSqlMoment& from, const BrnSqlMoment& to) {
    // A backward span is computed forwards and negated, so the borrowing below can rely on to not
    // being earlier than from.
    if (to.day < from.day || (to.day == from.day && to.ms < from.ms)) return -BrnSqlYmdSpan(to, from);
    std::int64_t a[6], b[6], f[6];
    Fields(from, a);
    Fields(to, b);
    std::int64_t ms = to.ms - from.ms;
    std::int64_t days = b[2] - a[2], months = b[1] - a[1], years = b[0] - a[0];
    // A clock that runs backwards borrows one day, before the days themselves are settled.
    if (ms < 0) {
        ms += kDayMs;
        --days;
    }
    // A negative day count borrows the days of the starting month.
    while (days < 0) {
        // From 2024-01-31 to 2024-03-01 the day difference is -30; January's 31 days make it 1 and
        // leave 1 month, encoded as 101000000.
        days += DaysInMonth(a[0], static_cast<int>(a[1]));
        --months;
    }
    while (months < 0) {
        months += 12;
        --years;
    }
    f[0] = years;
    f[1] = months;
    f[2] = days;
    f[3] = ms / 3600000;
    f[4] = ms / 60000 % 60;
    f[5] = ms / 1000 % 60;
    return Encode(f);
}

double BrnSqlYmdSpanDays(const BrnSqlMoment& from, std::int64_t ymd) {
    const std::int64_t sign = ymd < 0 ? -1 : 1;
    std::int64_t f[6];
    Decode(ymd < 0 ? -ymd : ymd, f);
    // Months are added first, then days, then the clock; another order could give another date,
    // because AddMonths cuts the day to the month's length. From 2024-01-31 the span 101000000
    // goes to 02-29 and then 03-01, which is 30 days.
    BrnSqlMoment to = AddMonths(from, sign * (f[0] * 12 + f[1]));
    to = BrnSqlAddDays(to, static_cast<double>(sign * f[2]));
    const std::int64_t clock = ((f[3] * 60 + f[4]) * 60 + f[5]) * 1000;
    to = BrnSqlAddDays(to, static_cast<double>(sign * clock) / static_cast<double>(kDayMs));
    const std::int64_t ms = (to.day - from.day) * kDayMs + (to.ms - from.ms);
    return static_cast<double>(ms) / static_cast<double>(kDayMs);
}

bool BrnSqlYmdField(std::int64_t ymd, int code, std::int64_t& value) {
    if (code < 1 || code > 6) return false;
    std::int64_t f[6];
    Decode(ymd < 0 ? -ymd : ymd, f);
    // Fields run from years at index 0 to seconds at index 5, while codes run the other way. The
    // sign of the whole span passes to the field: -101000000 with code 4 gives -1.
    value = f[6 - code] * (ymd < 0 ? -1 : 1);
    return true;
}

bool BrnSqlMomentOfYmdInt(std::int64_t ymd, BrnSqlMoment& m) {
    if (ymd < 0) return false;
    std::int64_t f[6];
    Decode(ymd, f);
    if (!ValidDate(f[0], static_cast<int>(f[1]), static_cast<int>(f[2])) || f[3] > 23 || f[4] > 59 || f[5] > 59)
        return false;
    m = {};
    m.day = DaysFromCivil(f[0], static_cast<int>(f[1]), static_cast<int>(f[2]));
    m.ms = ((f[3] * 60 + f[4]) * 60 + f[5]) * 1000;
    // Set even at midnight, since the integer form always carries a clock.
    m.hasTime = true;
    return true;
}

std::int64_t BrnSqlYmdIntOfMoment(const BrnSqlMoment& m) {
    std::int64_t f[6];
    Fields(m, f);
    return Encode(f);
}
