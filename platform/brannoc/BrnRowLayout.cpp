// Encoding of database values into the fixed row layout and back, and the
// ordering of two encoded values.
#include "BrnRowLayout.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

namespace {

// The cast to unsigned char matters here and in the digit and blank tests below: a UTF-8 byte of
// 0x80 or above would otherwise reach the ctype functions as a negative int, which they do not
// accept.
std::string Upper(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// The result is a view into the caller's text, so it stays valid just as long as that text does.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

bool StartsWith(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }

// Cuts a UTF-8 text to at most n bytes without splitting a character.
size_t Utf8Cut(std::string_view s, size_t n) {
    if (s.size() <= n) return s.size();
    // s[cut] is the first byte to be dropped. While it is a continuation byte, the cut lies inside
    // a character and moves left. For the bytes 61 C3 A9 and n = 2, s[2] is A9, so the cut steps
    // back to 1 and the whole two-byte character goes.
    size_t cut = n;
    while (cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80) --cut;
    return cut;
}

// Values are copied with memcpy because a field in a row may start at any address, aligned or not.
// The type T alone decides how many bytes move, so callers name it explicitly where the width
// matters.
template <typename T> void Put(BYTE* dst, T v) { std::memcpy(dst, &v, sizeof v); }
template <typename T> T Get(const BYTE* src) { T v; std::memcpy(&v, src, sizeof v); return v; }

// from_chars takes neither leading blanks nor a plus sign, so both are removed first. The whole
// text has to be consumed, hence "12abc" fails, and a value out of range for double fails too.
bool ParseDouble(std::string_view s, double& out) {
    s = Trim(s);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return false;
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// The month indexes the table, so callers must have checked that it is 1 to 12 before they call.
int DaysInMonth(int y, int m) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (m == 2 && ((y % 4 == 0 && y % 100 != 0) || y % 400 == 0)) return 29;
    return days[m - 1];
}

// Takes digits off the front of s and stops at maxDigits, leaving further digits in place: "12345"
// with a maximum of 4 gives 1234 and leaves "5". The digits stay consumed even when the result is
// false, so a caller that wants to go back must keep its own copy of the view.
bool ReadDigits(std::string_view& s, int minDigits, int maxDigits, std::int64_t& out) {
    int n = 0;
    out = 0;
    while (n < maxDigits && !s.empty() && std::isdigit(static_cast<unsigned char>(s.front()))) {
        out = out * 10 + (s.front() - '0');
        s.remove_prefix(1);
        ++n;
    }
    return n >= minDigits;
}

// Packs a time as the decimal number HHMMSSmmm, so that comparing two numbers compares two times.
// 13:05:09.250 is 47109250 ms and becomes 130509250. The input must not be negative, and the hours
// have to be few enough for the result to fit a LONG; callers pass at most 24 hours.
LONG EncodeTimeOfDay(std::int64_t ms) {
    std::int64_t h = ms / 3600000, m = ms / 60000 % 60, sec = ms / 1000 % 60, milli = ms % 1000;
    return static_cast<LONG>(h * 10000000 + m * 100000 + sec * 1000 + milli);
}

// Inverse of EncodeTimeOfDay. The packed form is not a linear count, so sums have to be made in
// milliseconds.
std::int64_t TimeToMs(LONG t) {
    std::int64_t h = t / 10000000, m = t / 100000 % 100, s = t / 1000 % 100, ms = t % 1000;
    return h * 3600000 + m * 60000 + s * 1000 + ms;
}

// On failure date may already have been written, because the date is parsed before the time is
// looked at.
bool ParseTimestamp(std::string_view text, LONG& date, LONG& time) {
    std::string_view rest;
    if (!BrnParseDate(text, date, &rest)) return false;
    // A date with nothing after it means midnight.
    time = 0;
    if (!rest.empty() && (rest.front() == ' ' || rest.front() == 'T')) {
        rest.remove_prefix(1);
        // A zone suffix (+00, Z, -05:30) is dropped: values are kept as the
        // database shows them in its session zone.
        size_t end = 0;
        // Collects just the characters a clock time can have, so that BrnParseTime, which refuses
        // trailing text, does not see the zone.
        while (end < rest.size() && (std::isdigit(static_cast<unsigned char>(rest[end])) || rest[end] == ':' ||
                                     rest[end] == '.'))
            ++end;
        if (!BrnParseTime(rest.substr(0, end), time)) return false;
        rest.remove_prefix(end);
        rest = Trim(rest);
        // For an offset the leading sign is enough to accept the suffix. The time is not shifted:
        // "10:00+02" is stored as 10:00.
        if (!rest.empty() && rest != "Z" && rest.front() != '+' && rest.front() != '-') return false;
    } else if (!Trim(rest).empty()) {
        return false;
    }
    return true;
}

// Decimal text split into sign and digits with exactly `scale` fraction
// digits, rounded half away from zero. False for text that is no number.
bool NormaliseDecimal(std::string_view text, int scale, bool& negative, std::string& digits) {
    // The number stays text throughout, so values with more digits than a double can hold keep all
    // of them.
    std::string_view s = Trim(text);
    negative = false;
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    std::string intPart, fracPart;
    while (!s.empty() && std::isdigit(static_cast<unsigned char>(s.front()))) { intPart += s.front(); s.remove_prefix(1); }
    if (!s.empty() && s.front() == '.') {
        s.remove_prefix(1);
        while (!s.empty() && std::isdigit(static_cast<unsigned char>(s.front()))) { fracPart += s.front(); s.remove_prefix(1); }
    }
    // One side of the point may be missing, so "5." and ".5" are numbers, while "." or a lone sign
    // is not.
    if (intPart.empty() && fracPart.empty()) return false;
    long exponent = 0;
    if (!s.empty() && (s.front() == 'e' || s.front() == 'E')) {
        s.remove_prefix(1);
        std::int64_t e = 0;
        bool eneg = false;
        if (!s.empty() && (s.front() == '-' || s.front() == '+')) { eneg = s.front() == '-'; s.remove_prefix(1); }
        // At most four exponent digits are taken, and a fifth makes the text invalid below. This
        // keeps the zero padding that follows under 10,000 characters.
        if (!ReadDigits(s, 1, 4, e)) return false;
        exponent = static_cast<long>(eneg ? -e : e);
    }
    if (!s.empty()) return false;
    // Shift the decimal point by the exponent.
    std::string all = intPart + fracPart;
    // pointPos is where the decimal point falls within the joined digits. "12.5e-3" gives all =
    // "125" and pointPos = 2 - 3 = -1, so one zero goes in front and the fraction becomes "0125",
    // that is 0.0125. A point beyond the end is met by zeros appended on the right.
    long pointPos = static_cast<long>(intPart.size()) + exponent;
    if (pointPos < 0) { all.insert(0, static_cast<size_t>(-pointPos), '0'); pointPos = 0; }
    if (pointPos > static_cast<long>(all.size())) all.append(static_cast<size_t>(pointPos) - all.size(), '0');
    std::string ip = all.substr(0, static_cast<size_t>(pointPos));
    std::string fp = all.substr(static_cast<size_t>(pointPos));
    bool roundUp = false;
    if (scale < 0) scale = 0;
    // The first dropped digit alone decides the rounding. As the sign is held apart, rounding the
    // digits up moves the value away from zero for negative numbers as well.
    if (static_cast<int>(fp.size()) > scale) {
        roundUp = fp[static_cast<size_t>(scale)] >= '5';
        fp.resize(static_cast<size_t>(scale));
    } else {
        fp.append(static_cast<size_t>(scale) - fp.size(), '0');
    }
    digits = ip;
    digits += fp;
    if (digits.empty()) digits.assign(1, '0');
    if (roundUp) {
        // Carries the one through trailing nines. "9.996" at scale 2 has the digits "999", which
        // turn to "000" and then get a leading 1: "1000", meaning 10.00.
        int i = static_cast<int>(digits.size()) - 1;
        while (i >= 0 && digits[static_cast<size_t>(i)] == '9') { digits[static_cast<size_t>(i)] = '0'; --i; }
        if (i < 0) digits.insert(0, 1, '1');
        else ++digits[static_cast<size_t>(i)];
    }
    // Without leading zeros the length of digits is the count of significant digits, which
    // BrnPackDecimal checks against the precision. Zero ends up as an empty string and loses its
    // sign, so "-0.00" packs like "0".
    size_t nz = digits.find_first_not_of('0');
    digits = nz == std::string::npos ? std::string() : digits.substr(nz);
    if (digits.empty()) negative = false;
    return true;
}

// Packs a scaled integer (the value times 10^scale) into packed decimal.
bool PackScaled(std::int64_t v, int precision, BYTE* dst, DWORD bytes) {
    const bool negative = v < 0;
    // The negation is done in unsigned arithmetic, since the smallest 64-bit integer has no
    // positive counterpart and negating it as signed would overflow.
    std::uint64_t m = negative ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
    // Each byte holds two digits, except that the last half byte is the sign. The same number
    // therefore serves as the digit capacity and as the index of the sign nibble. bytes must be at
    // least 1.
    const size_t capacity = static_cast<size_t>(bytes) * 2 - 1;
    std::memset(dst, 0, bytes);
    // Nibble 0 is the high half of the first byte, so even indexes address high halves and odd
    // ones low halves.
    auto setNibble = [&](size_t idx, unsigned n) {
        BYTE& b = dst[idx / 2];
        if (idx % 2 == 0) b = static_cast<BYTE>((b & 0x0F) | (n << 4));
        else b = static_cast<BYTE>((b & 0xF0) | n);
    };
    // The sign nibble is D for negative values and C otherwise. With 3 bytes, -1234 is stored as
    // 01 23 4D.
    setNibble(capacity, negative && m != 0 ? 0xD : 0xC);
    size_t k = 0;
    while (m != 0) {
        // The overflow shows up while digits are being written, so on a false result dst holds
        // part of the value and must not be used.
        if (k >= capacity || (precision > 0 && k >= static_cast<size_t>(precision))) return false;
        setNibble(capacity - 1 - k, static_cast<unsigned>(m % 10));
        m /= 10;
        ++k;
    }
    return true;
}

}  // namespace

// Room for the digits plus the sign nibble, rounded up to whole bytes: precision 5 takes 3 bytes,
// precision 6 takes 4. An even precision leaves one spare digit, which is why the packing
// functions check the precision as well as the capacity.
DWORD BrnDecimalBytes(int precision) {
    if (precision < 1) precision = 1;
    return static_cast<DWORD>(precision / 2 + 1);
}

// The returned shape may have another type than the one asked for, since oversized text and
// decimals are moved to a different type. Callers must go on with s.sqlType and not with their own
// argument.
BrnTypeShape BrnShapeOf(SHORT sqlType, int textBytes, int precision, int scale) {
    BrnTypeShape s;
    s.sqlType = sqlType;
    switch (sqlType) {
    case BRN_TYPE_CHAR:
        if (textBytes <= 0) textBytes = 1;
        // Text too long to lie in the row becomes LONGTEXT, whose slot has a fixed width whatever
        // the text length.
        if (textBytes > BRN_MAX_INLINE_TEXT_BYTES) return BrnShapeOf(BRN_TYPE_LONGTEXT);
        s.length = static_cast<DWORD>(textBytes);
        break;
    case BRN_TYPE_VARCHAR:
        if (textBytes <= 0) textBytes = BRN_UNBOUNDED_TEXT_BYTES;
        if (textBytes > BRN_MAX_INLINE_TEXT_BYTES) return BrnShapeOf(BRN_TYPE_LONGTEXT);
        // The two extra bytes hold the count that PutText writes in front of the characters.
        s.length = static_cast<DWORD>(textBytes) + 2;
        break;
    case BRN_TYPE_SMALLINT: s.length = 2; break;
    // For an integer type textBytes acts as a width switch: 1 asks for the one-byte form, which
    // BrnShapeOfDeclaredType uses for booleans.
    case BRN_TYPE_INTEGER: s.length = textBytes == 1 ? 1 : 4; break;
    case BRN_TYPE_DECIMAL:
        if (precision <= 0) precision = 18;
        // More than 38 digits are not packed; such a column is kept as a floating number, with the
        // loss of exactness that brings.
        if (precision > 38) return BrnShapeOf(BRN_TYPE_DOUBLE);
        // A scale outside 0 to precision is treated as no fraction digits and does not make the
        // type fail.
        if (scale < 0 || scale > precision) scale = 0;
        s.precision = static_cast<SHORT>(precision);
        s.scale = static_cast<SHORT>(scale);
        s.length = BrnDecimalBytes(precision);
        break;
    case BRN_TYPE_REAL: s.length = 4; break;
    case BRN_TYPE_DOUBLE: s.length = 8; break;
    case BRN_TYPE_BIGINT: s.length = 8; break;
    case BRN_TYPE_DATE: s.length = 4; break;
    case BRN_TYPE_TIME: s.length = 4; break;
    case BRN_TYPE_TIMESTAMP: s.length = 8; break;
    case BRN_TYPE_INTERVAL: s.length = 8; break;
    case BRN_TYPE_BLOB:
    case BRN_TYPE_LONGTEXT: s.length = 8; break;
    default: s.sqlType = BRN_TYPE_NONE; break;
    }
    return s;
}

// Finds the type by names and name fragments. Many names contain one another, so the order of the
// tests is part of the logic: a new test has to go before any broader one that would also match
// it.
BrnTypeShape BrnShapeOfDeclaredType(std::string_view declared) {
    std::string u = Upper(Trim(declared));
    if (u.empty()) return {};
    int args[2] = {0, 0};
    int nargs = 0;
    std::string base = u;
    // The base name ends at the parenthesis, so "TIMESTAMP(3) WITH TIME ZONE" is judged as
    // "TIMESTAMP" and what follows the arguments is ignored.
    if (size_t p = u.find('('); p != std::string::npos) {
        base = std::string(Trim(std::string_view(u).substr(0, p)));
        std::string_view rest = std::string_view(u).substr(p + 1);
        while (nargs < 2) {
            rest = Trim(rest);
            std::int64_t v = 0;
            // An argument that is not a number ends the list. "VARCHAR(MAX)" thus has no arguments
            // and is handled like a VARCHAR without a length. Nine digits at most keep the value
            // within an int.
            if (!ReadDigits(rest, 1, 9, v)) break;
            args[nargs++] = static_cast<int>(v);
            rest = Trim(rest);
            if (rest.empty() || rest.front() != ',') break;
            rest.remove_prefix(1);
        }
    }
    auto has = [&](const char* w) { return base.find(w) != std::string::npos; };
    // Has to come before the search for "INT" below, which "INTERVAL" contains.
    if (StartsWith(base, "INTERVAL")) return BrnShapeOf(BRN_TYPE_INTERVAL);
    // Tested before CHAR, because "CHARACTER VARYING" and "VARCHAR" contain that word too and
    // would become fixed-length columns.
    if (has("VARYING") || has("VARCHAR") || base == "STRING")
        return BrnShapeOf(BRN_TYPE_VARCHAR, nargs ? args[0] : 0);
    // The large text names go before the plain TEXT test, which would match "LONGTEXT" and
    // "MEDIUMTEXT" as well.
    if (has("CLOB") || has("LONGTEXT") || has("MEDIUMTEXT") || base == "LONG VARCHAR" || base == "LONG")
        return BrnShapeOf(BRN_TYPE_LONGTEXT);
    // CHAR without a length means one byte, unlike VARCHAR, where a missing length is passed on as
    // 0 and stands for unbounded text.
    if (has("CHAR")) return BrnShapeOf(BRN_TYPE_CHAR, nargs ? args[0] : 1);
    if (has("TEXT")) return BrnShapeOf(BRN_TYPE_VARCHAR, nargs ? args[0] : 0);
    if (has("BLOB") || has("BINARY") || base == "BYTEA") return BrnShapeOf(BRN_TYPE_BLOB);
    if (base == "BOOL" || base == "BOOLEAN") return BrnShapeOf(BRN_TYPE_INTEGER, 1);
    // The narrow integer names are compared whole, before the fragment test below sends any other
    // name with INT in it to 64 bits.
    if (base == "TINYINT" || base == "SMALLINT" || base == "INT2") return BrnShapeOf(BRN_TYPE_SMALLINT);
    if (base == "INT" || base == "INT4" || base == "MEDIUMINT") return BrnShapeOf(BRN_TYPE_INTEGER);
    if (has("INT")) return BrnShapeOf(BRN_TYPE_BIGINT);  // INTEGER, BIGINT, INT8: 64-bit
    // Must precede the next test, as "FLOAT4" also contains "FLOA" and would get 8 bytes.
    if (base == "FLOAT4" || base == "SINGLE") return BrnShapeOf(BRN_TYPE_REAL);
    if (has("REAL") || has("FLOA") || has("DOUB")) return BrnShapeOf(BRN_TYPE_DOUBLE);
    if (base == "DECIMAL" || base == "NUMERIC" || base == "NUMBER" || base == "DEC") {
        // Without a declared precision there is no scale to pack by, so the column is held as a
        // double. NUMERIC(10) has a precision and gets scale 0.
        if (nargs == 0) return BrnShapeOf(BRN_TYPE_DOUBLE);
        return BrnShapeOf(BRN_TYPE_DECIMAL, 0, args[0], nargs > 1 ? args[1] : 0);
    }
    if (base == "DATE") return BrnShapeOf(BRN_TYPE_DATE);
    // Comes before the TIME test, since "TIMESTAMP" begins with "TIME".
    if (StartsWith(base, "TIMESTAMP") || base == "DATETIME") return BrnShapeOf(BRN_TYPE_TIMESTAMP);
    if (StartsWith(base, "TIME")) return BrnShapeOf(BRN_TYPE_TIME);
    if (StartsWith(base, "INTERVAL")) return BrnShapeOf(BRN_TYPE_INTERVAL);
    // A name that matches nothing above is carried as text and is not rejected.
    return BrnShapeOf(BRN_TYPE_VARCHAR);
}

// With rest given, whatever follows the day is handed back unchecked as a view into text, and the
// caller has to judge it. Without rest, only blanks may follow. Both outputs are written on
// success alone.
bool BrnParseDate(std::string_view text, LONG& yyyymmdd, std::string_view* rest) {
    std::string_view s = text;
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    std::int64_t y, m, d;
    // ReadDigits comes first in the condition because it advances s; the separator test then looks
    // at the character after the digits. The year needs four digits, month and day one or two, so
    // "2024-3-5" gives 20240305.
    if (!ReadDigits(s, 4, 4, y) || s.empty() || s.front() != '-') return false;
    s.remove_prefix(1);
    if (!ReadDigits(s, 1, 2, m) || s.empty() || s.front() != '-') return false;
    s.remove_prefix(1);
    if (!ReadDigits(s, 1, 2, d)) return false;
    // The month range is tested ahead of DaysInMonth, which uses the month as an index.
    if (m < 1 || m > 12 || d < 1 || d > DaysInMonth(static_cast<int>(y), static_cast<int>(m))) return false;
    if (rest) *rest = s;
    else if (!Trim(s).empty()) return false;
    // With the year in the highest digits, numeric order is calendar order, which BrnCompareValues
    // relies on.
    yyyymmdd = static_cast<LONG>(y * 10000 + m * 100 + d);
    return true;
}

bool BrnParseTime(std::string_view text, LONG& time) {
    std::string_view s = Trim(text);
    std::int64_t h, m, sec = 0, ms = 0;
    if (!ReadDigits(s, 1, 2, h) || s.empty() || s.front() != ':') return false;
    s.remove_prefix(1);
    if (!ReadDigits(s, 2, 2, m)) return false;
    if (!s.empty() && s.front() == ':') {
        s.remove_prefix(1);
        if (!ReadDigits(s, 2, 2, sec)) return false;
        if (!s.empty() && s.front() == '.') {
            s.remove_prefix(1);
            int n = 0;
            while (!s.empty() && std::isdigit(static_cast<unsigned char>(s.front()))) {
                // Digits past the third are read but dropped, so .2567 is 256 ms and nothing is
                // rounded. Rounding could carry 23:59:59.9999 into the next day.
                if (n < 3) ms = ms * 10 + (s.front() - '0');
                ++n;
                s.remove_prefix(1);
            }
            if (n == 0) return false;
            // Fills a short fraction up to milliseconds: ".5" is 5, then 50, then 500.
            for (; n < 3; ++n) ms *= 10;
        }
    }
    if (!s.empty()) return false;
    // 24:00:00 is accepted as the end of a day and encoded as 240000000; anything later in hour 24
    // is refused, and so is a second of 60.
    if (m > 59 || sec > 59 || h > 24 || (h == 24 && (m || sec || ms))) return false;
    time = EncodeTimeOfDay(h * 3600000 + m * 60000 + sec * 1000 + ms);
    return true;
}

// Days and time are both derived from one millisecond total, so mixed signs and clock parts above
// 24 hours come out normalised. The time part ends up between 0 and just under 24 hours, and a
// negative interval has its sign in days alone.
bool BrnParseInterval(std::string_view text, LONG& days, LONG& time) {
    // PostgreSQL's "postgres" style: [N year[s]] [N mon[s]] [N day[s]]
    // [[-]HH:MM:SS[.f]]; also "D HH:MM:SS" and a plain number of days.
    std::string_view s = Trim(text);
    if (s.empty()) return false;
    double plain;
    // A bare number is tried first and counts days: "1.5" gives 1 day and 120000000, which is
    // 12:00. Words that parse as infinity or NaN are stopped by the finite test.
    if (ParseDouble(s, plain)) {
        if (!std::isfinite(plain) || std::fabs(plain) > 2.0e7) return false;
        std::int64_t ms = std::llround(plain * 86400000.0);
        // Divides rounding down, where plain integer division would round toward zero. For -0.5
        // days, ms is -43200000, so dd becomes -1 and the remainder is +43200000, giving -1 day
        // and 12:00.
        std::int64_t dd = ms >= 0 ? ms / 86400000 : -((-ms + 86399999) / 86400000);
        days = static_cast<LONG>(dd);
        time = EncodeTimeOfDay(ms - dd * 86400000);
        return true;
    }
    std::int64_t totalMs = 0;
    bool any = false;
    while (!s.empty()) {
        s = Trim(s);
        if (s.empty()) break;
        bool neg = false;
        // A sign belongs to the one field it precedes. "-1 days +02:03:04" is minus one day plus
        // two hours and some, while in "-02:03:04" the whole clock part is negative.
        if (s.front() == '-' || s.front() == '+') { neg = s.front() == '-'; s.remove_prefix(1); }
        std::int64_t n;
        // Keeps the position after the sign, because the digits just read turn out to be hours if
        // a colon follows and the clock part is then read again from here.
        std::string_view save = s;
        if (!ReadDigits(s, 1, 9, n)) return false;
        if (!s.empty() && s.front() == ':') {
            // Clock part.
            std::string_view clock = save;
            size_t end = 0;
            while (end < clock.size() && clock[end] != ' ') ++end;
            LONG t;
            std::string_view part = clock.substr(0, end);
            std::int64_t h = 0;
            std::string_view hp = part;
            ReadDigits(hp, 1, 9, h);
            // Hours may exceed 24 in intervals: take them apart first.
            std::string rebuilt = "00" + std::string(hp);
            // The hours are replaced by 00 so that BrnParseTime checks minutes and seconds without
            // refusing a large hour count. "36:15:00" is parsed as 00:15:00, and the 36 hours are
            // added below.
            if (!BrnParseTime(rebuilt, t)) return false;
            if (h > 100000000) return false;
            std::int64_t ms = h * 3600000 + TimeToMs(t);
            totalMs += neg ? -ms : ms;
            s = clock.substr(end);
            any = true;
            continue;
        }
        // Blanks between number and unit are optional, so "3 days" and "3days" read alike. In "3
        // 04:05:06" no letters follow the 3, so the unit is empty and counts as days.
        s = Trim(s);
        size_t end = 0;
        while (end < s.size() && std::isalpha(static_cast<unsigned char>(s[end]))) ++end;
        std::string unit = Upper(s.substr(0, end));
        s.remove_prefix(end);
        // Bounds keep every sum far from overflow: about 27,000 years.
        if (n > 10000000) return false;
        std::int64_t v = neg ? -n : n;
        // A year counts as 360 days and a month as 30, so "1 year 2 mons 3 days" is 360 + 60 + 3 =
        // 423 days. Matching by prefix lets singular, plural and short forms through.
        if (StartsWith(unit, "YEAR")) totalMs += v * 360 * 86400000LL;
        else if (StartsWith(unit, "MON")) totalMs += v * 30 * 86400000LL;
        else if (StartsWith(unit, "DAY") || unit.empty()) totalMs += v * 86400000LL;
        else if (StartsWith(unit, "HOUR")) totalMs += v * 3600000LL;
        else if (StartsWith(unit, "MIN")) totalMs += v * 60000LL;
        else if (StartsWith(unit, "SEC")) totalMs += v * 1000LL;
        else return false;
        if (totalMs > 1000000000000000000LL || totalMs < -1000000000000000000LL) return false;
        any = true;
    }
    if (!any) return false;
    // Rounds down as above, so that the remainder passed to EncodeTimeOfDay is not negative.
    std::int64_t dd = totalMs >= 0 ? totalMs / 86400000 : -((-totalMs + 86399999) / 86400000);
    if (dd > std::numeric_limits<LONG>::max() || dd < std::numeric_limits<LONG>::min()) return false;
    days = static_cast<LONG>(dd);
    time = EncodeTimeOfDay(totalMs - dd * 86400000);
    return true;
}

std::string BrnDateText(LONG d) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", static_cast<int>(d / 10000), static_cast<int>(d / 100 % 100),
                  static_cast<int>(d % 100));
    return buf;
}

// Milliseconds are printed even when zero. BrnParseTime and BrnParseInterval both read this form
// back.
std::string BrnTimeText(LONG t) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d.%03d", static_cast<int>(t / 10000000),
                  static_cast<int>(t / 100000 % 100), static_cast<int>(t / 1000 % 100), static_cast<int>(t % 1000));
    return buf;
}

// Works from the decimal text without passing through a double. All checks come before the first
// write, so dst is unchanged when the result is false. An empty digits string is zero and leaves
// just the sign nibble set.
bool BrnPackDecimal(std::string_view text, int precision, int scale, BYTE* dst, DWORD bytes) {
    bool negative;
    std::string digits;
    if (bytes == 0 || !NormaliseDecimal(text, scale, negative, digits)) return false;
    const size_t capacity = static_cast<size_t>(bytes) * 2 - 1;
    // The digits are already rounded here, so a carry can make a value too long: "999.995" with
    // precision 5 and scale 2 becomes 100000, six digits, and is refused.
    if (digits.size() > capacity || (precision > 0 && digits.size() > static_cast<size_t>(precision))) return false;
    std::memset(dst, 0, bytes);
    size_t nibble = capacity;  // index of the sign nibble
    auto setNibble = [&](size_t idx, int v) {
        BYTE& b = dst[idx / 2];
        if (idx % 2 == 0) b = static_cast<BYTE>((b & 0x0F) | (v << 4));
        else b = static_cast<BYTE>((b & 0xF0) | v);
    };
    setNibble(nibble, negative ? 0xD : 0xC);
    // Fills from the sign nibble leftwards, last digit first, and the cleared nibbles before it
    // act as leading zeros. "12.345" at scale 2 rounds to 1235 and is stored in 3 bytes as 01 23
    // 5C.
    for (size_t k = 0; k < digits.size(); ++k) setNibble(nibble - 1 - k, digits[digits.size() - 1 - k] - '0');
    return true;
}

std::string BrnUnpackDecimal(const BYTE* src, DWORD bytes, int scale) {
    if (bytes == 0) return "0";
    const size_t n = static_cast<size_t>(bytes) * 2;
    auto nib = [&](size_t idx) { return idx % 2 == 0 ? src[idx / 2] >> 4 : src[idx / 2] & 0x0F; };
    // D is the one sign read as negative; any other sign nibble counts as positive.
    bool negative = nib(n - 1) == 0xD;
    std::string digits;
    // A nibble above 9 is shown as 9, so a slot that holds no proper packed decimal still yields
    // digits and no stray characters.
    for (size_t k = 0; k + 1 < n; ++k) digits += static_cast<char>('0' + std::min(nib(k), 9));
    // The padding below leaves at least one digit ahead of the point: the digits "5" at scale 2
    // become "005" and print as "0.05".
    if (scale < 0) scale = 0;
    while (digits.size() <= static_cast<size_t>(scale)) digits.insert(0, 1, '0');
    std::string ip = digits.substr(0, digits.size() - static_cast<size_t>(scale));
    std::string fp = digits.substr(digits.size() - static_cast<size_t>(scale));
    size_t nz = ip.find_first_not_of('0');
    ip = nz == std::string::npos ? "0" : ip.substr(nz);
    std::string out = ip;
    if (!fp.empty()) out += "." + fp;
    // The minus is added only when some digit is not zero, so a negative zero prints without a
    // sign.
    if (negative && out.find_first_not_of("0.") != std::string::npos) out.insert(0, 1, '-');
    return out;
}

namespace {

// Error text of a value that does not fit its layout.
bool Refuse(std::string& error, std::string_view shown, const char* what) {
    // The result is always false, which lets callers report and fail in one return statement. The
    // shown value is limited to 40 bytes to keep long column text out of the message.
    error = "value ";
    error.append(shown.substr(0, 40));
    error += " cannot be read as ";
    error += what;
    return false;
}

// The view points into buf, so the caller's buffer has to outlive it. 32 characters are more than
// the 20 a 64-bit integer needs with its sign.
std::string_view IntText(std::int64_t v, char (&buf)[32]) {
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string_view(buf, static_cast<size_t>(r.ptr - buf));
}

// Without a precision argument to_chars gives the shortest text that reads back as the same
// double, so 0.1 becomes "0.1".
std::string_view RealTextView(double d, char (&buf)[64]) {
    auto r = std::to_chars(buf, buf + sizeof buf, d);
    return std::string_view(buf, static_cast<size_t>(r.ptr - buf));
}

// The second argument must already be in upper case, as only s is converted.
bool EqualsNoCase(std::string_view s, std::string_view upper) {
    if (s.size() != upper.size()) return false;
    for (size_t i = 0; i < s.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(s[i])) != upper[i]) return false;
    return true;
}

// Text into CHAR (blank-padded) or VARCHAR (count, bytes, zeros after).
void PutText(const BrnTypeShape& shape, std::string_view t, BYTE* dst, bool& truncated) {
    // Text that is too long is cut and reported through truncated, not treated as an error. The
    // blank padding cannot be told apart later from blanks that were part of the value.
    if (shape.sqlType == BRN_TYPE_CHAR) {
        const size_t n = Utf8Cut(t, shape.length);
        truncated = n < t.size();
        std::memcpy(dst, t.data(), n);
        std::memset(dst + n, ' ', shape.length - n);
        return;
    }
    // Two bytes of the slot belong to the count. With a slot of 6, "ab" is stored as the count 2,
    // the two letters and two zero bytes.
    const size_t cap = shape.length >= 2 ? shape.length - 2 : 0;
    const size_t n = Utf8Cut(t, cap);
    truncated = n < t.size();
    Put<WORD>(dst, static_cast<WORD>(n));
    std::memcpy(dst + 2, t.data(), n);
    // The bytes after the value are zero, so that equal values have equal slots.
    std::memset(dst + 2 + n, 0, cap - n);
}

// The width comes from shape.length and not from the type name, because an INTEGER may have one
// byte or four. A value out of range is refused before anything is written.
bool PutInteger(const BrnTypeShape& shape, std::int64_t v, BYTE* dst, std::string& error) {
    char buf[32];
    switch (shape.length) {
    case 1:
        if (v < -128 || v > 127) return Refuse(error, IntText(v, buf), "a one-byte integer");
        Put<std::int8_t>(dst, static_cast<std::int8_t>(v));
        return true;
    case 2:
        if (v < -32768 || v > 32767) return Refuse(error, IntText(v, buf), "a 16-bit integer");
        Put<std::int16_t>(dst, static_cast<std::int16_t>(v));
        return true;
    case 4:
        if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
            return Refuse(error, IntText(v, buf), "a 32-bit integer");
        Put<std::int32_t>(dst, static_cast<std::int32_t>(v));
        return true;
    default:
        Put<std::int64_t>(dst, v);
        return true;
    }
}

bool RealToInt(double d, std::int64_t& out) {
    // The limit is 2^63. The largest 64-bit integer has no exact double, so the upper test must
    // exclude 2^63 itself, while -2^63 is a valid result and is let through.
    if (!std::isfinite(d) || d >= 9.2233720368547758e18 || d < -9.2233720368547758e18) return false;
    out = std::llround(d);
    return true;
}

// A number text as an integer: digits, else T/TRUE/F/FALSE, else a floating
// text rounded.
bool TextToInt(std::string_view text, std::int64_t& out) {
    std::string_view s = Trim(text);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (!s.empty()) {
        // Integers are parsed directly first, since going through a double would lose digits
        // beyond 2^53. Text like "1e3" or "12.7" is not fully consumed here and goes on to the
        // floating path, giving 1000 and 13.
        auto r = std::from_chars(s.data(), s.data() + s.size(), out);
        if (r.ec == std::errc() && r.ptr == s.data() + s.size()) return true;
    }
    if (EqualsNoCase(s, "T") || EqualsNoCase(s, "TRUE")) { out = 1; return true; }
    if (EqualsNoCase(s, "F") || EqualsNoCase(s, "FALSE")) { out = 0; return true; }
    double d;
    return ParseDouble(text, d) && RealToInt(d, out);
}

bool TextToReal(std::string_view text, double& out) {
    if (ParseDouble(text, out)) return true;
    std::string_view s = Trim(text);
    if (EqualsNoCase(s, "NAN")) { out = std::numeric_limits<double>::quiet_NaN(); return true; }
    if (EqualsNoCase(s, "INFINITY")) { out = std::numeric_limits<double>::infinity(); return true; }
    if (EqualsNoCase(s, "-INFINITY")) { out = -std::numeric_limits<double>::infinity(); return true; }
    return false;
}

// Does not check bounds: the caller must know that at + n lies within s.
bool Digits(std::string_view s, size_t at, size_t n, int& out) {
    out = 0;
    for (size_t k = at; k < at + n; ++k) {
        // A character below '0' wraps round to a huge unsigned number, so the single comparison
        // with 9 catches both sides.
        const unsigned d = static_cast<unsigned char>(s[k]) - '0';
        if (d > 9) return false;
        out = out * 10 + static_cast<int>(d);
    }
    return true;
}

// The common form "YYYY-MM-DD[ HH:MM:SS[.fff...]]" (no zone), read without
// the general parser; false leaves it to the general one.
bool FastTimestamp(std::string_view s, LONG& date, LONG& time) {
    // The length test stands first because the later ones index into s directly.
    int y, m, d;
    if (s.size() < 10 || s[4] != '-' || s[7] != '-' || !Digits(s, 0, 4, y) || !Digits(s, 5, 2, m) ||
        !Digits(s, 8, 2, d))
        return false;
    if (m < 1 || m > 12 || d < 1 || d > DaysInMonth(y, m)) return false;
    // date is set before the time part has been checked. If the function then returns false,
    // TextToTimestamp lets the general parser write it again.
    date = y * 10000 + m * 100 + d;
    time = 0;
    if (s.size() == 10) return true;
    int hh, mi, ss;
    // Hour 24 is not accepted here and is left to BrnParseTime, which knows when it is allowed.
    if (s.size() < 19 || (s[10] != ' ' && s[10] != 'T') || s[13] != ':' || s[16] != ':' || !Digits(s, 11, 2, hh) ||
        !Digits(s, 14, 2, mi) || !Digits(s, 17, 2, ss) || hh > 23 || mi > 59 || ss > 59)
        return false;
    int ms = 0;
    size_t i = 19;
    if (i < s.size() && s[i] == '.') {
        int n = 0;
        // Cuts and fills the fraction exactly as BrnParseTime does. The two have to agree, or the
        // same moment would encode differently depending on which parser took it.
        for (++i; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i, ++n)
            if (n < 3) ms = ms * 10 + (s[i] - '0');
        if (n == 0) return false;
        for (; n < 3; ++n) ms *= 10;
    }
    // Trailing text such as a zone or blanks makes the fast path give up, not the whole
    // conversion.
    if (i != s.size()) return false;
    time = hh * 10000000 + mi * 100000 + ss * 1000 + ms;
    return true;
}

bool TextToTimestamp(std::string_view s, LONG& date, LONG& time) {
    return FastTimestamp(s, date, time) || ParseTimestamp(s, date, time);
}

// With exactInt set, intValue is the true value and value just its nearest double; otherwise
// intValue is ignored.
bool PutDecimalScaled(const BrnTypeShape& shape, double value, bool exactInt, std::int64_t intValue, BYTE* dst,
                      std::string& error) {
    static const double kPow10[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9,
                                    1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18};
    // The value as the error shows it, made only for a value refused: every
    // decimal of every fetched row passes here.
    auto refuse = [&] {
        char buf[64];
        const std::string_view shown =
            exactInt ? std::string_view(buf, static_cast<size_t>(std::to_chars(buf, buf + 32, intValue).ptr - buf))
                     : RealTextView(value, buf);
        return Refuse(error, shown, "this decimal");
    };
    // The power table ends at 10^18, so larger scales take the text route below.
    if (shape.scale <= 18) {
        const double scaled = value * kPow10[shape.scale];
        // An integer below 10^12 times at most 10^6 stays under 10^18 and fits 64 bits, so the
        // product can be made in integers without rounding.
        const bool exact = exactInt && intValue > -1000000000000LL && intValue < 1000000000000LL && shape.scale <= 6;
        // 9.0e15 lies just under 2^53, up to which a double can represent every integer. Beyond it
        // the scaled value could no longer be relied on to the last digit.
        if (exact || (std::isfinite(scaled) && std::fabs(scaled) < 9.0e15)) {
            // 12.5 at scale 2 is 1250, packed in 3 bytes as 01 25 0C. A false result from
            // PackScaled means too many digits, and the text route could not help with that.
            const std::int64_t v = exact ? intValue * static_cast<std::int64_t>(kPow10[shape.scale]) : std::llround(scaled);
            if (PackScaled(v, shape.precision, dst, shape.length)) return true;
            return refuse();
        }
    }
    // Large enough for the longest double, with 309 digits before the point, plus the sign, the
    // point and up to 60 decimals. One decimal more than the scale is printed so that
    // BrnPackDecimal does the rounding. Infinity and NaN print as letters, which it refuses.
    char text[400];
    if (exactInt) std::snprintf(text, sizeof text, "%lld", static_cast<long long>(intValue));
    else std::snprintf(text, sizeof text, "%.*f", std::min<int>(shape.scale + 1, 60), value);
    if (!BrnPackDecimal(text, shape.precision, shape.scale, dst, shape.length)) return refuse();
    return true;
}

}  // namespace

// dst must have room for shape.length bytes. A true result with truncated set means the value was
// stored in shortened form.
bool BrnEncodeInt(const BrnTypeShape& shape, std::int64_t v, BYTE* dst, std::string& error, bool& truncated) {
    truncated = false;
    char buf[32];
    switch (shape.sqlType) {
    case BRN_TYPE_CHAR:
    case BRN_TYPE_VARCHAR: PutText(shape, IntText(v, buf), dst, truncated); return true;
    case BRN_TYPE_SMALLINT:
    case BRN_TYPE_INTEGER:
    case BRN_TYPE_BIGINT: return PutInteger(shape, v, dst, error);
    case BRN_TYPE_DECIMAL: return PutDecimalScaled(shape, static_cast<double>(v), true, v, dst, error);
    case BRN_TYPE_REAL: Put<float>(dst, static_cast<float>(v)); return true;
    case BRN_TYPE_DOUBLE: Put<double>(dst, static_cast<double>(v)); return true;
    case BRN_TYPE_DATE: {
        LONG date;
        // The integer is taken as YYYYMMDD and sent through the text parser for its calendar
        // check: 20240230 becomes "2024-02-30" and is refused.
        if (v > 10000101 && v < 99991232 && BrnParseDate(BrnDateText(static_cast<LONG>(v)), date)) {
            Put<LONG>(dst, date);
            return true;
        }
        return Refuse(error, IntText(v, buf), "a date");
    }
    // Other types get the number as text, so an INTERVAL takes 3 as three days, while a TIME
    // refuses it for want of a colon.
    default: return BrnEncodeText(shape, IntText(v, buf), dst, error, truncated);
    }
}

bool BrnEncodeReal(const BrnTypeShape& shape, double d, BYTE* dst, std::string& error, bool& truncated) {
    truncated = false;
    char buf[64];
    switch (shape.sqlType) {
    case BRN_TYPE_CHAR:
    case BRN_TYPE_VARCHAR: PutText(shape, RealTextView(d, buf), dst, truncated); return true;
    case BRN_TYPE_SMALLINT:
    case BRN_TYPE_INTEGER:
    case BRN_TYPE_BIGINT: {
        std::int64_t v;
        // Rounds to the nearest integer, halves away from zero; infinity, NaN and values beyond 64
        // bits are refused. PutInteger then checks the column's own width.
        if (!RealToInt(d, v)) return Refuse(error, RealTextView(d, buf), "an integer");
        return PutInteger(shape, v, dst, error);
    }
    case BRN_TYPE_DECIMAL: return PutDecimalScaled(shape, d, false, 0, dst, error);
    case BRN_TYPE_REAL: Put<float>(dst, static_cast<float>(d)); return true;
    case BRN_TYPE_DOUBLE: Put<double>(dst, d); return true;
    case BRN_TYPE_DATE: return Refuse(error, RealTextView(d, buf), "a date");
    case BRN_TYPE_TIMESTAMP: return Refuse(error, RealTextView(d, buf), "a timestamp");
    default: return BrnEncodeText(shape, RealTextView(d, buf), dst, error, truncated);
    }
}

bool BrnEncodeText(const BrnTypeShape& shape, std::string_view t, BYTE* dst, std::string& error, bool& truncated,
                   bool binary) {
    truncated = false;
    // Keeps raw bytes out of the error text.
    const std::string_view shown = binary ? std::string_view("<binary>") : t;
    switch (shape.sqlType) {
    case BRN_TYPE_CHAR:
    case BRN_TYPE_VARCHAR: PutText(shape, t, dst, truncated); return true;
    case BRN_TYPE_SMALLINT:
    case BRN_TYPE_INTEGER:
    case BRN_TYPE_BIGINT: {
        std::int64_t v;
        if (!TextToInt(t, v)) return Refuse(error, shown, "an integer");
        return PutInteger(shape, v, dst, error);
    }
    case BRN_TYPE_DECIMAL:
        if (!BrnPackDecimal(t, shape.precision, shape.scale, dst, shape.length))
            return Refuse(error, shown, "this decimal");
        return true;
    case BRN_TYPE_REAL:
    case BRN_TYPE_DOUBLE: {
        double d;
        if (!TextToReal(t, d)) return Refuse(error, shown, "a number");
        if (shape.sqlType == BRN_TYPE_REAL) Put<float>(dst, static_cast<float>(d));
        else Put<double>(dst, d);
        return true;
    }
    case BRN_TYPE_DATE: {
        LONG date, time;
        // A full timestamp is accepted for a DATE, and its time of day is dropped.
        if (binary || !TextToTimestamp(t, date, time)) return Refuse(error, shown, "a date");
        Put<LONG>(dst, date);
        return true;
    }
    case BRN_TYPE_TIME: {
        LONG date, time;
        // A timestamp also serves for a TIME, with its date dropped: "2024-03-05 10:30" stores
        // 103000000. The plain time form is tried first.
        if (!BrnParseTime(t, time) && !TextToTimestamp(t, date, time)) return Refuse(error, shown, "a time");
        Put<LONG>(dst, time);
        return true;
    }
    case BRN_TYPE_TIMESTAMP: {
        LONG date, time;
        if (binary || !TextToTimestamp(t, date, time)) return Refuse(error, shown, "a timestamp");
        Put<LONG>(dst, date);
        // The date takes the first four bytes and the time the next four; decoding and comparing
        // depend on these offsets.
        Put<LONG>(dst + 4, time);
        return true;
    }
    case BRN_TYPE_INTERVAL: {
        LONG days, time;
        if (!BrnParseInterval(t, days, time)) return Refuse(error, shown, "an interval");
        Put<LONG>(dst, days);
        Put<LONG>(dst + 4, time);
        return true;
    }
    // BLOB and LONGTEXT end here as well: their 8-byte slots are not filled from text by this
    // function.
    default: return Refuse(error, shown, "this type");
    }
}

bool BrnEncodeDateTime(const BrnTypeShape& shape, LONG date, LONG time, BYTE* dst, std::string& error,
                       bool& truncated) {
    truncated = false;
    switch (shape.sqlType) {
    // date and time must already be in packed form, as they are copied without any check.
    case BRN_TYPE_DATE: Put<LONG>(dst, date); return true;
    case BRN_TYPE_TIME: Put<LONG>(dst, time); return true;
    case BRN_TYPE_TIMESTAMP:
        Put<LONG>(dst, date);
        Put<LONG>(dst + 4, time);
        return true;
    default: {
        // A date of 0 means that there is a time alone, so no date text is put in front. Types
        // without a case above then accept or refuse the text by the rules of BrnEncodeText.
        const std::string text = date == 0 ? BrnTimeText(time) : BrnDateText(date) + " " + BrnTimeText(time);
        return BrnEncodeText(shape, text, dst, error, truncated);
    }
    }
}

bool BrnEncodeInterval(const BrnTypeShape& shape, LONG days, LONG time, BYTE* dst, std::string& error,
                       bool& truncated) {
    truncated = false;
    if (shape.sqlType == BRN_TYPE_INTERVAL) {
        Put<LONG>(dst, days);
        Put<LONG>(dst + 4, time);
        return true;
    }
    // The text has the form that BrnParseInterval reads, so minus half a day, held as -1 and
    // 12:00, goes out as "-1 days 12:00:00.000" and comes back as the same pair.
    return BrnEncodeText(shape, std::to_string(days) + " days " + BrnTimeText(time), dst, error, truncated);
}

bool BrnEncodeValue(const BrnTypeShape& shape, const BrnValue& value, BYTE* dst, std::string& error,
                    bool& truncated) {
    truncated = false;
    switch (value.kind) {
    // Nothing in the slot marks it as null: a zeroed INTEGER looks like the number 0, so the
    // caller has to record the null elsewhere.
    case BrnValue::Null: std::memset(dst, 0, shape.length); return true;
    case BrnValue::Int: return BrnEncodeInt(shape, value.i, dst, error, truncated);
    case BrnValue::Real: return BrnEncodeReal(shape, value.d, dst, error, truncated);
    case BrnValue::Text: return BrnEncodeText(shape, value.s, dst, error, truncated);
    case BrnValue::Bytes: return BrnEncodeText(shape, value.s, dst, error, truncated, true);
    }
    return false;
}

BrnValue BrnDecodeValue(const BrnTypeShape& shape, const BYTE* src) {
    switch (shape.sqlType) {
    // The blank padding is returned as part of the text.
    case BRN_TYPE_CHAR: return BrnValue::MakeText(std::string(reinterpret_cast<const char*>(src), shape.length));
    case BRN_TYPE_VARCHAR: {
        WORD n = shape.length >= 2 ? Get<WORD>(src) : 0;
        // The stored count is limited to the slot, so a wrong count cannot make the read run past
        // the field.
        n = static_cast<WORD>(std::min<DWORD>(n, shape.length >= 2 ? shape.length - 2 : 0));
        return BrnValue::MakeText(std::string(reinterpret_cast<const char*>(src + 2), n));
    }
    case BRN_TYPE_LONGVARCHAR: {
        DWORD n = shape.length >= 4 ? Get<DWORD>(src) : 0;
        n = std::min<DWORD>(n, shape.length >= 4 ? shape.length - 4 : 0);
        return BrnValue::MakeText(std::string(reinterpret_cast<const char*>(src + 4), n));
    }
    case BRN_TYPE_SMALLINT:
    case BRN_TYPE_INTEGER:
    case BRN_TYPE_BIGINT:
        switch (shape.length) {
        case 0: return BrnValue::MakeInt(0);
        case 1: return BrnValue::MakeInt(Get<std::int8_t>(src));
        case 2: return BrnValue::MakeInt(Get<std::int16_t>(src));
        case 4: return BrnValue::MakeInt(Get<std::int32_t>(src));
        default: return shape.length >= 8 ? BrnValue::MakeInt(Get<std::int64_t>(src)) : BrnValue::MakeNull();
        }
    // Returned as text because a double could not hold all 38 digits.
    case BRN_TYPE_DECIMAL: return BrnValue::MakeText(BrnUnpackDecimal(src, shape.length, shape.scale));
    case BRN_TYPE_REAL: return BrnValue::MakeReal(Get<float>(src));
    case BRN_TYPE_DOUBLE: return BrnValue::MakeReal(Get<double>(src));
    case BRN_TYPE_DATE: return BrnValue::MakeText(BrnDateText(Get<LONG>(src)));
    case BRN_TYPE_TIME: return BrnValue::MakeText(BrnTimeText(Get<LONG>(src)));
    case BRN_TYPE_TIMESTAMP:
        return BrnValue::MakeText(BrnDateText(Get<LONG>(src)) + " " + BrnTimeText(Get<LONG>(src + 4)));
    case BRN_TYPE_INTERVAL: {
        LONG days = Get<LONG>(src), t = Get<LONG>(src + 4);
        return BrnValue::MakeText(std::to_string(days) + " days " + BrnTimeText(t));
    }
    default: return BrnValue::MakeNull();
    }
}

namespace {
template <typename T> int Cmp(T a, T b) { return a < b ? -1 : (b < a ? 1 : 0); }

int CompareBytes(const BYTE* a, size_t na, const BYTE* b, size_t nb) {
    // memcmp compares unsigned bytes, which for UTF-8 is the order of the code points. When one
    // text is the start of the other, the shorter sorts first.
    int c = std::memcmp(a, b, std::min(na, nb));
    if (c != 0) return c < 0 ? -1 : 1;
    return Cmp(na, nb);
}

int CompareDecimal(const BYTE* a, const BYTE* b, DWORD len) {
    // Both values share one layout and therefore one scale, so they can be compared as whole
    // numbers with scale 0. Leading zeros are gone, hence more digits mean a larger number, and
    // equal lengths compare as text.
    std::string x = BrnUnpackDecimal(a, len, 0), y = BrnUnpackDecimal(b, len, 0);
    bool nx = !x.empty() && x[0] == '-', ny = !y.empty() && y[0] == '-';
    if (nx != ny) return nx ? -1 : 1;
    if (nx) { x.erase(0, 1); y.erase(0, 1); }
    int c = x.size() != y.size() ? Cmp(x.size(), y.size()) : (x < y ? -1 : (x > y ? 1 : 0));
    // For two negatives the order of the magnitudes is reversed: -12 against -5 compares "12" with
    // "5", gives 1, and returns -1.
    return nx ? -c : c;
}
}  // namespace

int BrnCompareValues(SHORT sqlType, DWORD length, const void* av, const void* bv) {
    const BYTE* a = static_cast<const BYTE*>(av);
    const BYTE* b = static_cast<const BYTE*>(bv);
    // A null pointer sorts before any value, and two null pointers are equal.
    if (!a || !b) return Cmp(a != nullptr, b != nullptr);
    switch (sqlType) {
    case BRN_TYPE_CHAR: {
        // Trailing blanks and zero bytes do not count in CHAR, so the padding has no effect.
        // VARCHAR below is not trimmed, and there "ab" and "ab " differ.
        size_t na = length, nb = length;
        while (na > 0 && (a[na - 1] == ' ' || a[na - 1] == 0)) --na;
        while (nb > 0 && (b[nb - 1] == ' ' || b[nb - 1] == 0)) --nb;
        return CompareBytes(a, na, b, nb);
    }
    case BRN_TYPE_VARCHAR: {
        if (length < 2) return 0;
        size_t na = std::min<size_t>(Get<WORD>(a), length - 2), nb = std::min<size_t>(Get<WORD>(b), length - 2);
        return CompareBytes(a + 2, na, b + 2, nb);
    }
    case BRN_TYPE_SMALLINT:
    case BRN_TYPE_INTEGER:
    case BRN_TYPE_BIGINT: {
        // The shape is built just to reuse the width selection of BrnDecodeValue; precision and
        // scale play no part for integers.
        BrnTypeShape s{sqlType, length, 0, 0};
        return Cmp(BrnDecodeValue(s, a).i, BrnDecodeValue(s, b).i);
    }
    case BRN_TYPE_DECIMAL: return CompareDecimal(a, b, length);
    case BRN_TYPE_REAL: return Cmp(Get<float>(a), Get<float>(b));
    case BRN_TYPE_DOUBLE: return Cmp(Get<double>(a), Get<double>(b));
    case BRN_TYPE_DATE:
    case BRN_TYPE_TIME: return Cmp(Get<LONG>(a), Get<LONG>(b));
    case BRN_TYPE_TIMESTAMP:
    case BRN_TYPE_INTERVAL: {
        // Days first and then time is a correct order for negative intervals too, because
        // BrnParseInterval keeps the time part from being negative.
        int c = Cmp(Get<LONG>(a), Get<LONG>(b));
        return c != 0 ? c : Cmp(Get<LONG>(a + 4), Get<LONG>(b + 4));
    }
    case BRN_TYPE_BLOB:
    // Orders by the 8-byte number in the slot, not by the content of the text or blob.
    case BRN_TYPE_LONGTEXT: return Cmp(Get<std::uint64_t>(a), Get<std::uint64_t>(b));
    default: return CompareBytes(a, length, b, length);
    }
}
