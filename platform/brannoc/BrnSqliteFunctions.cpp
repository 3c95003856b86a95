/*
 * Carries out the neutral SQL functions as SQLite callbacks and registers them on a connection. A
 * scalar reads its arguments from SQLite values, computes directly or through the BrnSql helpers,
 * and returns through the context; Strict wraps the scalars in the table, so their bodies never
 * see a null. Functions that move or count characters first split the text with BrnSqlUtf8Chars.
 * Scalars keep no state between calls, while stddev and variance share one running record held by
 * SQLite. Registration walks the table, then adds the decode functions, the qss module and the two
 * window aggregates, stopping at the first error.
 */
#include "BrnSqliteFunctions.h"

#include "BrnQssSqlite.h"
#include "BrnRowLayout.h"
#include "BrnSqlNeutral.h"

#include <sqlite3.h>

#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

// -- argument and result helpers ---------------------------------------

bool IsNull(sqlite3_value* v) { return sqlite3_value_type(v) == SQLITE_NULL; }

std::string TextOf(sqlite3_value* v) {
    // The text is fetched before its length, because sqlite3_value_text may convert the value and
    // sqlite3_value_bytes then counts the converted form. The explicit length keeps zero bytes
    // inside the text; a null pointer becomes an empty string.
    const unsigned char* t = sqlite3_value_text(v);
    return t ? std::string(reinterpret_cast<const char*>(t), static_cast<size_t>(sqlite3_value_bytes(v))) : std::string();
}

void ResultText(sqlite3_context* ctx, const std::string& s) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes at once. It is needed because s is usually a
    // temporary that is gone when the callback returns.
    sqlite3_result_text(ctx, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
}

// The argument as a number: numbers as they are, texts converted.
bool IsInteger(sqlite3_value* v) { return sqlite3_value_numeric_type(v) == SQLITE_INTEGER; }

// Any argument null: the result is null (as for strict functions).
bool AnyNull(int argc, sqlite3_value** argv) {
    for (int i = 0; i < argc; ++i)
        if (IsNull(argv[i])) return true;
    return false;
}

// Joins the characters from index from up to, but not including, index to; the default runs to the
// end. Indexes count characters, not bytes, and a range past the end gives an empty text.
std::string Join(const std::vector<std::string>& chars, size_t from = 0, size_t to = std::string::npos) {
    std::string s;
    for (size_t i = from; i < chars.size() && i < to; ++i) s += chars[i];
    return s;
}

// Blanks at the start and at the end, in characters.
void Blanks(const std::vector<std::string>& c, size_t& lead, size_t& trail) {
    lead = 0;
    while (lead < c.size() && c[lead] == " ") ++lead;
    // Only characters not already counted in lead are looked at. Three blanks give lead 3 and
    // trail 0, so lead + trail never exceeds the size and callers can subtract trail without
    // wrapping around.
    trail = 0;
    while (trail < c.size() - lead && c[c.size() - 1 - trail] == " ") ++trail;
}

// Takes the function as a template argument, so each instance is itself a plain function with the
// signature SQLite expects. One null among the arguments is enough: soundex(x, null) is null too.
template <void (*F)(sqlite3_context*, int, sqlite3_value**)>
void Strict(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (AnyNull(argc, argv)) {
        sqlite3_result_null(ctx);
        return;
    }
    F(ctx, argc, argv);
}

// -- numbers -------------------------------------------------------------

void Absolute(sqlite3_context* ctx, int, sqlite3_value** argv) {
    // INT64_MIN has no positive counterpart in 64 bits, so it takes the floating-point branch
    // instead of overflowing in llabs.
    if (IsInteger(argv[0]) && sqlite3_value_int64(argv[0]) != INT64_MIN)
        sqlite3_result_int64(ctx, std::llabs(sqlite3_value_int64(argv[0])));
    else
        sqlite3_result_double(ctx, std::fabs(sqlite3_value_double(argv[0])));
}

template <double (*Op)(double)>
void WholeOp(sqlite3_context* ctx, int, sqlite3_value** argv) {
    // Integers pass through untouched. Going through double would change large ones, since a
    // double holds whole numbers exactly only up to 2^53.
    if (IsInteger(argv[0])) sqlite3_result_int64(ctx, sqlite3_value_int64(argv[0]));
    else sqlite3_result_double(ctx, Op(sqlite3_value_double(argv[0])));
}

// Plain wrappers, because std::ceil and std::floor are overloaded and WholeOp needs one definite
// function as its template argument.
double Ceil(double x) { return std::ceil(x); }
double Floor(double x) { return std::floor(x); }

void Sqrt(sqlite3_context* ctx, int, sqlite3_value** argv) {
    double x = sqlite3_value_double(argv[0]);
    // A negative number gives null rather than the NaN that std::sqrt would return.
    if (x < 0) sqlite3_result_null(ctx);
    else sqlite3_result_double(ctx, std::sqrt(x));
}

void Power(sqlite3_context* ctx, int, sqlite3_value** argv) {
    double r = std::pow(sqlite3_value_double(argv[0]), sqlite3_value_double(argv[1]));
    // Overflow, a zero base with a negative exponent, and a negative base with a fractional
    // exponent all yield infinity or NaN here, and so become null.
    if (std::isfinite(r)) sqlite3_result_double(ctx, r);
    else sqlite3_result_null(ctx);
}

// The remainder takes the dividend's sign; a zero divisor gives null.
void Mod(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (IsInteger(argv[0]) && IsInteger(argv[1])) {
        std::int64_t a = sqlite3_value_int64(argv[0]), b = sqlite3_value_int64(argv[1]);
        if (b == 0) sqlite3_result_null(ctx);
        else if (b == -1) sqlite3_result_int64(ctx, 0);
        else sqlite3_result_int64(ctx, a % b);
        return;
    }
    double b = sqlite3_value_double(argv[1]);
    if (b == 0) sqlite3_result_null(ctx);
    else sqlite3_result_double(ctx, std::fmod(sqlite3_value_double(argv[0]), b));
}

// Integer division rounds towards zero; a zero divisor gives null.
void IntDiv(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (IsInteger(argv[0]) && IsInteger(argv[1])) {
        std::int64_t a = sqlite3_value_int64(argv[0]), b = sqlite3_value_int64(argv[1]);
        // Besides a zero divisor, INT64_MIN / -1 is ruled out, as its quotient does not fit in 64
        // bits. Both give null; -7 and 2 give -3.
        if (b == 0 || (a == INT64_MIN && b == -1)) sqlite3_result_null(ctx);
        else sqlite3_result_int64(ctx, a / b);
        return;
    }
    double b = sqlite3_value_double(argv[1]);
    // A zero divisor is turned into NaN so that the finite test below handles it together with
    // overflow. The bound 9.2e18 lies just under 2^63, about 9.223e18, which keeps the cast to
    // int64 defined.
    double q = b == 0 ? NAN : std::trunc(sqlite3_value_double(argv[0]) / b);
    if (!std::isfinite(q) || std::fabs(q) > 9.2e18) sqlite3_result_null(ctx);
    else sqlite3_result_int64(ctx, static_cast<std::int64_t>(q));
}

void Round3(sqlite3_context* ctx, int, sqlite3_value** argv) {
    const int digits = sqlite3_value_int(argv[1]);
    const int mode = sqlite3_value_int(argv[2]);
    // Modes 0 to 3 are passed on to BrnSqlRoundDecimal; any other mode gives null, as does a false
    // return from it.
    if (mode < 0 || mode > 3) {
        sqlite3_result_null(ctx);
        return;
    }
    double r = 0;
    if (!BrnSqlRoundDecimal(sqlite3_value_double(argv[0]), digits, mode, r)) sqlite3_result_null(ctx);
    else sqlite3_result_double(ctx, r);
}

void BitExtract(sqlite3_context* ctx, int, sqlite3_value** argv) {
    const std::int64_t x = sqlite3_value_int64(argv[0]);
    const int p = sqlite3_value_int(argv[1]);
    int n = sqlite3_value_int(argv[2]);
    if (p < 0 || p > 62) {
        sqlite3_result_null(ctx);
        return;
    }
    // The width is clamped to 0 to 62 so that the shift building the mask stays in range; a width
    // of 0 gives 0. Example: x = 54 (binary 110110), p = 1, n = 3 shifts to 27 (11011), and the
    // mask 7 leaves 3.
    n = std::max(0, std::min(n, 62));
    sqlite3_result_int64(ctx, (x >> p) & ((std::int64_t{1} << n) - 1));
}

// n bytes (1 to 4) of the text from byte p, most significant first
// (ctoi4) or last (rctoi4); four bytes read as a signed 32-bit number.
template <bool Reversed>
void Ctoi4(sqlite3_context* ctx, int, sqlite3_value** argv) {
    const std::string s = TextOf(argv[0]);
    const std::int64_t p = sqlite3_value_int64(argv[1]);
    const std::int64_t n = sqlite3_value_int64(argv[2]);
    if (n < 1 || n > 4 || p < 1 || p - 1 + n > static_cast<std::int64_t>(s.size())) {
        sqlite3_result_null(ctx);
        return;
    }
    std::uint32_t v = 0;
    for (std::int64_t k = 0; k < n; ++k) {
        // Positions count from 1 and in bytes. For "AB" with p = 1 and n = 2, the forward order
        // reads 0x41, 0x42 and gives 16706; the reversed order reads 0x42, 0x41 and gives 16961.
        const std::int64_t at = Reversed ? p - 1 + n - 1 - k : p - 1 + k;
        v = (v << 8) | static_cast<unsigned char>(s[static_cast<size_t>(at)]);
    }
    // Only a full four bytes can set the sign bit: four bytes 0xFF give -1, while a single 0xFF
    // gives 255.
    if (n == 4) sqlite3_result_int64(ctx, static_cast<std::int32_t>(v));
    else sqlite3_result_int64(ctx, v);
}

// -- strings -------------------------------------------------------------

void Truncate(sqlite3_context* ctx, int, sqlite3_value** argv) {
    std::string s = TextOf(argv[0]);
    // Only blanks at the end are dropped. A text of nothing but blanks has no last non-blank,
    // hence the separate case that returns an empty text.
    size_t e = s.find_last_not_of(' ');
    ResultText(ctx, e == std::string::npos ? std::string() : s.substr(0, e + 1));
}

void Reverse(sqlite3_context* ctx, int, sqlite3_value** argv) {
    // Reversed by character rather than by byte, so a multi-byte UTF-8 character keeps its bytes
    // in order.
    auto c = BrnSqlUtf8Chars(TextOf(argv[0]));
    std::string out;
    for (size_t i = c.size(); i-- > 0;) out += c[i];
    ResultText(ctx, out);
}

void Pack(sqlite3_context* ctx, int, sqlite3_value** argv) {
    std::string s = TextOf(argv[0]), out;
    // Going byte by byte is enough here, since a blank's byte value never occurs inside a
    // multi-byte UTF-8 character.
    for (char ch : s)
        if (ch != ' ') out += ch;
    ResultText(ctx, out);
}

// The text without its outer blanks, centred in its own width (an odd
// blank goes to the right).
void Center(sqlite3_context* ctx, int, sqlite3_value** argv) {
    auto c = BrnSqlUtf8Chars(TextOf(argv[0]));
    size_t lead, trail;
    Blanks(c, lead, trail);
    // The total width stays the same. "ab" followed by three blanks has 3 to share out: 3 / 2 = 1
    // goes to the left and the remaining 2 to the right.
    const size_t blanks = lead + trail;
    ResultText(ctx, std::string(blanks / 2, ' ') + Join(c, lead, c.size() - trail) + std::string(blanks - blanks / 2, ' '));
}

void LeftJustify(sqlite3_context* ctx, int, sqlite3_value** argv) {
    auto c = BrnSqlUtf8Chars(TextOf(argv[0]));
    size_t lead, trail;
    Blanks(c, lead, trail);
    // The leading blanks move to the end, behind any that are already there, so the width in
    // characters is unchanged.
    ResultText(ctx, Join(c, lead) + std::string(lead, ' '));
}

void RightJustify(sqlite3_context* ctx, int, sqlite3_value** argv) {
    auto c = BrnSqlUtf8Chars(TextOf(argv[0]));
    size_t lead, trail;
    Blanks(c, lead, trail);
    // The mirror of LeftJustify: the trailing blanks move to the front, ahead of any leading ones.
    ResultText(ctx, std::string(trail, ' ') + Join(c, 0, c.size() - trail));
}

void Spread(sqlite3_context* ctx, int, sqlite3_value** argv) {
    auto c = BrnSqlUtf8Chars(TextOf(argv[0]));
    std::string out;
    // Puts one blank between neighbouring characters and none at the ends: "abc" becomes "a b c".
    for (size_t i = 0; i < c.size(); ++i) out += (i ? " " : "") + c[i];
    ResultText(ctx, out);
}

void Zerofill(sqlite3_context* ctx, int, sqlite3_value** argv) {
    auto c = BrnSqlUtf8Chars(TextOf(argv[0]));
    size_t lead, trail;
    Blanks(c, lead, trail);
    // Each leading blank becomes a zero while trailing blanks stay, so two blanks and "42" give
    // "0042". A text of blanks alone becomes all zeros.
    ResultText(ctx, std::string(lead, '0') + Join(c, lead));
}

void Checksum(sqlite3_context* ctx, int, sqlite3_value** argv) {
    std::uint64_t sum = 0;
    // Adds up byte values, not character codes, and reduces the sum modulo 65536: "AB" gives 65 +
    // 66 = 131. Reading as unsigned char keeps bytes above 127 positive.
    for (unsigned char ch : TextOf(argv[0])) sum += ch;
    sqlite3_result_int64(ctx, static_cast<std::int64_t>(sum % 65536));
}

// The whole part of n zero-filled to w characters.
void Asciiz(sqlite3_context* ctx, int, sqlite3_value** argv) {
    const double n = sqlite3_value_double(argv[0]);
    const std::int64_t w = sqlite3_value_int64(argv[1]);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.0f", std::fabs(std::trunc(n)));
    std::string digits = buf;
    const bool neg = std::trunc(n) < 0;
    // The minus sign takes one place of w, and padding stops at 1000 characters whatever w asks
    // for. Example: -7.9 with w = 4 truncates to -7, pads "7" to width 3 and gives "-007". With w
    // = 3, 12345 stays "12345".
    const std::int64_t width = std::min<std::int64_t>(w - (neg ? 1 : 0), 1000);
    if (static_cast<std::int64_t>(digits.size()) < width) digits.insert(0, static_cast<size_t>(width) - digits.size(), '0');
    ResultText(ctx, (neg ? "-" : "") + digits);
}

void Soundex(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    // Serves both the one-argument and the two-argument registration; the length defaults to 4. It
    // is clamped to 0 to 64 before the cast, so a huge value cannot wrap around in int.
    const std::int64_t n = argc > 1 ? sqlite3_value_int64(argv[1]) : 4;
    ResultText(ctx, BrnSqlSoundex(TextOf(argv[0]), static_cast<int>(std::max<std::int64_t>(0, std::min<std::int64_t>(n, 64)))));
}

void Encrypt(sqlite3_context* ctx, int, sqlite3_value** argv) { ResultText(ctx, BrnSqlEncrypt(TextOf(argv[0]), TextOf(argv[1]))); }

void Decrypt(sqlite3_context* ctx, int, sqlite3_value** argv) {
    std::string out;
    // Failure is reported as null, which keeps it distinct from a decryption that yields an empty
    // text.
    if (!BrnSqlDecrypt(TextOf(argv[0]), TextOf(argv[1]), out)) sqlite3_result_null(ctx);
    else ResultText(ctx, out);
}

// The code of the first character of a text (0 for an empty text).
void Ascii(sqlite3_context* ctx, int, sqlite3_value** argv) {
    auto c = BrnSqlUtf8Chars(TextOf(argv[0]));
    if (c.empty()) {
        sqlite3_result_int(ctx, 0);
        return;
    }
    const std::string& ch = c[0];
    std::uint32_t cp = static_cast<unsigned char>(ch[0]);
    if (ch.size() > 1) {
        // Strips the length marker from the first byte: the mask is 0x1F, 0x0F or 0x07 for two,
        // three or four bytes. Each further byte adds six bits. Example: C3 A9 gives 3, then 3 *
        // 64 + 41 = 233.
        cp &= 0x3F >> (ch.size() - 1);
        for (size_t k = 1; k < ch.size(); ++k) cp = (cp << 6) | (static_cast<unsigned char>(ch[k]) & 0x3F);
    }
    sqlite3_result_int64(ctx, cp);
}

void MatchPattern(sqlite3_context* ctx, int, sqlite3_value** argv) {
    sqlite3_result_int(ctx, BrnSqlMatchPattern(TextOf(argv[0]), TextOf(argv[1])) ? 1 : 0);
}

// -- dates, times and intervals -----------------------------------------

// The days of an interval argument: a number is days, a text an interval.
bool DaysOf(sqlite3_value* v, double& days) {
    // Tests the stored type, not the numeric one, so a text such as '3' goes to the interval
    // parser instead of being taken as 3 days. Blobs and nulls are refused.
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT: days = sqlite3_value_double(v); return true;
    case SQLITE_TEXT: return BrnSqlIntervalTextDays(TextOf(v), days);
    default: return false;
    }
}

void ZDays(sqlite3_context* ctx, int, sqlite3_value** argv) {
    double d;
    if (!DaysOf(argv[0], d)) sqlite3_result_null(ctx);
    else sqlite3_result_double(ctx, d);
}

void ZDateAdd(sqlite3_context* ctx, int, sqlite3_value** argv) {
    BrnSqlMoment m;
    double days;
    if (!BrnSqlParseMoment(TextOf(argv[0]), m) || !DaysOf(argv[1], days)) {
        sqlite3_result_null(ctx);
        return;
    }
    BrnSqlMoment r = BrnSqlAddDays(m, days);
    // The result keeps the form of the input: with a time part it prints as a timestamp, without
    // one only the day is printed, even if the days added had a fraction.
    ResultText(ctx, m.hasTime ? BrnSqlTimestampText(r) : BrnSqlDateText(r.day));
}

void ZIvPart(sqlite3_context* ctx, int, sqlite3_value** argv) {
    double days;
    if (!DaysOf(argv[1], days)) {
        sqlite3_result_null(ctx);
        return;
    }
    const std::string field = TextOf(argv[0]);
    const double sign = days < 0 ? -1.0 : 1.0;
    // The interval is split as a whole number of milliseconds without its sign, which avoids
    // fractions just below a whole unit; each part then gets the sign back. Example: -1.5 days is
    // 129600000 ms, so DAY is -1, the rest is 43200000 ms and HOUR is -12.
    const std::int64_t ms = std::llround(std::fabs(days) * 86400000.0);
    const std::int64_t rest = ms % 86400000;
    if (field == "DAY") sqlite3_result_int64(ctx, static_cast<std::int64_t>(sign) * (ms / 86400000));
    else if (field == "HOUR") sqlite3_result_int64(ctx, static_cast<std::int64_t>(sign) * (rest / 3600000));
    else if (field == "MINUTE") sqlite3_result_int64(ctx, static_cast<std::int64_t>(sign) * (rest / 60000 % 60));
    else if (field == "SECOND") sqlite3_result_double(ctx, sign * static_cast<double>(rest % 60000) / 1000.0);
    else sqlite3_result_int(ctx, 0);   // YEAR, MONTH: intervals are kept in days
}

// cdate and cdatetime: a text or a yyyymmdd number as a date, or as a
// date-time.
template <bool Stamp>
void CMoment(sqlite3_context* ctx, int, sqlite3_value** argv) {
    BrnSqlMoment m;
    // The stored type decides: a text of digits is still parsed as text, and a floating-point
    // number loses its fraction before being read as a date.
    bool ok = sqlite3_value_type(argv[0]) == SQLITE_TEXT ? BrnSqlParseMoment(TextOf(argv[0]), m)
                                                          : BrnSqlMomentOfNumber(sqlite3_value_int64(argv[0]), m);
    if (!ok) sqlite3_result_null(ctx);
    else ResultText(ctx, Stamp ? BrnSqlTimestampText(m) : BrnSqlDateText(m.day));
}

void CTime(sqlite3_context* ctx, int, sqlite3_value** argv) {
    std::int64_t ms = 0;
    bool ok;
    if (sqlite3_value_type(argv[0]) == SQLITE_TEXT) ok = BrnSqlParseTimeOfDay(TextOf(argv[0]), ms);
    else ok = BrnSqlTimeOfNumber(sqlite3_value_double(argv[0]), ms);
    if (!ok) sqlite3_result_null(ctx);
    else ResultText(ctx, BrnSqlTimeText(ms));
}

void DaysIntToYmdInt(sqlite3_context* ctx, int, sqlite3_value** argv) {
    BrnSqlMoment m;
    double days;
    if (!BrnSqlParseMoment(TextOf(argv[0]), m) || !DaysOf(argv[1], days)) {
        sqlite3_result_null(ctx);
        return;
    }
    // The days are first added to the start moment, and the span is then taken between the two
    // moments, so the result depends on the start as well as on the number of days.
    sqlite3_result_int64(ctx, BrnSqlYmdSpan(m, BrnSqlAddDays(m, days)));
}

void YmdIntToDaysInt(sqlite3_context* ctx, int, sqlite3_value** argv) {
    BrnSqlMoment m;
    if (!BrnSqlParseMoment(TextOf(argv[0]), m)) {
        sqlite3_result_null(ctx);
        return;
    }
    sqlite3_result_double(ctx, BrnSqlYmdSpanDays(m, sqlite3_value_int64(argv[1])));
}

void YmdIntExtract(sqlite3_context* ctx, int, sqlite3_value** argv) {
    std::int64_t v;
    if (!BrnSqlYmdField(sqlite3_value_int64(argv[0]), sqlite3_value_int(argv[1]), v)) sqlite3_result_null(ctx);
    else sqlite3_result_int64(ctx, v);
}

void YmdIntToDatetime(sqlite3_context* ctx, int, sqlite3_value** argv) {
    BrnSqlMoment m;
    if (!BrnSqlMomentOfYmdInt(sqlite3_value_int64(argv[0]), m)) sqlite3_result_null(ctx);
    else ResultText(ctx, BrnSqlTimestampText(m));
}

void DatetimeToYmdint(sqlite3_context* ctx, int, sqlite3_value** argv) {
    BrnSqlMoment m;
    if (!BrnSqlParseMoment(TextOf(argv[0]), m)) sqlite3_result_null(ctx);
    else sqlite3_result_int64(ctx, BrnSqlYmdIntOfMoment(m));
}

// -- sample deviation and variance, also as windows ----------------------

// Welford's running mean and sum of squares, with removal for windows.
struct Deviation {
    std::int64_t n;
    double mean, m2;
};

Deviation* SpreadOf(sqlite3_context* ctx) {
    // The first call for an aggregate allocates the zeroed record and later calls return the same
    // one. The result is null when memory runs out.
    return static_cast<Deviation*>(sqlite3_aggregate_context(ctx, sizeof(Deviation)));
}

void SpreadStep(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (IsNull(argv[0])) return;
    Deviation* s = SpreadOf(ctx);
    if (!s) return;
    const double x = sqlite3_value_double(argv[0]);
    ++s->n;
    // The order matters: delta uses the mean before the update, the second factor the mean after
    // it. For 2, 4, 6 the mean goes 2, 3, 4 and m2 goes 0, 2, 8.
    const double delta = x - s->mean;
    s->mean += delta / static_cast<double>(s->n);
    s->m2 += delta * (x - s->mean);
}

void SpreadInverse(sqlite3_context* ctx, int, sqlite3_value** argv) {
    // Nulls are skipped just as in SpreadStep; otherwise a null leaving the window would remove a
    // value that was never added.
    if (IsNull(argv[0])) return;
    Deviation* s = SpreadOf(ctx);
    if (!s || s->n == 0) return;
    const double x = sqlite3_value_double(argv[0]);
    if (--s->n == 0) {
        // An emptied window starts again from exact zeros, which drops accumulated rounding errors
        // and avoids dividing by n = 0 below.
        s->mean = s->m2 = 0;
        return;
    }
    // Undoes one step, with n already lowered. Taking 2 out of 2, 4, 6: delta is -2, the mean goes
    // from 4 to 5, and m2 drops by -2 * (2 - 5) = 6, from 8 to 2, as for 4 and 6 alone.
    const double delta = x - s->mean;
    s->mean -= delta / static_cast<double>(s->n);
    s->m2 -= delta * (x - s->mean);
    // Rounding can push m2 slightly below zero, and the square root of that would be NaN.
    if (s->m2 < 0) s->m2 = 0;
}

template <bool Root>
void SpreadValue(sqlite3_context* ctx) {
    // Size 0 asks for the existing record without creating one, so a group with no non-null value
    // gets a null pointer and the result is null. The record is only read, which lets this serve
    // both as the final and as the current-window callback.
    Deviation* s = static_cast<Deviation*>(sqlite3_aggregate_context(ctx, 0));
    if (!s || s->n < 2) {
        sqlite3_result_null(ctx);
        return;
    }
    // Divides by n - 1, the sample form, which is why fewer than two values give null. For 2, 4, 6
    // the variance is 8 / 2 = 4 and the deviation 2.
    const double var = s->m2 / static_cast<double>(s->n - 1);
    sqlite3_result_double(ctx, Root ? std::sqrt(var) : var);
}

// SQLite tells functions apart by name and argument count together, so one name may have several
// rows, as soundex does.
struct Scalar {
    const char* name;
    int args;
    void (*fn)(sqlite3_context*, int, sqlite3_value**);
};

// New entries need the Strict wrapper, since the bodies do not test for null themselves. The
// three-argument round stands beside SQLite's own round with one or two arguments.
const Scalar kScalars[] = {
    {"truncate", 1, Strict<Truncate>},
    {"absolute", 1, Strict<Absolute>},
    {"ceiling", 1, Strict<WholeOp<Ceil>>},
    {"floor", 1, Strict<WholeOp<Floor>>},
    {"sqrt", 1, Strict<Sqrt>},
    {"power", 2, Strict<Power>},
    {"mod", 2, Strict<Mod>},
    {"intdiv", 2, Strict<IntDiv>},
    {"round", 3, Strict<Round3>},
    {"reverse", 1, Strict<Reverse>},
    {"pack", 1, Strict<Pack>},
    {"center", 1, Strict<Center>},
    {"leftjustify", 1, Strict<LeftJustify>},
    {"rightjustify", 1, Strict<RightJustify>},
    {"spread", 1, Strict<Spread>},
    {"serofill", 1, Strict<Zerofill>},
    {"zerofill", 1, Strict<Zerofill>},
    {"checksum", 1, Strict<Checksum>},
    {"asciiz", 2, Strict<Asciiz>},
    {"soundex", 1, Strict<Soundex>},
    {"soundex", 2, Strict<Soundex>},
    {"encrypt", 2, Strict<Encrypt>},
    {"decrypt", 2, Strict<Decrypt>},
    {"ascii", 1, Strict<Ascii>},
    {"ctoi4", 3, Strict<Ctoi4<false>>},
    {"rctoi4", 3, Strict<Ctoi4<true>>},
    {"bitextract", 3, Strict<BitExtract>},
    {"cdate", 1, Strict<CMoment<false>>},
    {"cdatetime", 1, Strict<CMoment<true>>},
    {"ctime", 1, Strict<CTime>},
    {"daysint_to_ymdint", 2, Strict<DaysIntToYmdInt>},
    {"ymdint_to_daysint", 2, Strict<YmdIntToDaysInt>},
    {"ymdint_extract", 2, Strict<YmdIntExtract>},
    {"ymdint_to_datetime", 1, Strict<YmdIntToDatetime>},
    {"datetime_to_ymdint", 1, Strict<DatetimeToYmdint>},
    {"matchpattern", 2, Strict<MatchPattern>},
    {"z_days", 1, Strict<ZDays>},
    {"z_dateadd", 2, Strict<ZDateAdd>},
    {"z_ivpart", 2, Strict<ZIvPart>},
};

}  // namespace

int BrnRegisterSqliteFunctions(sqlite3* db) {
    // SQLITE_DETERMINISTIC lets SQLite reuse a result for equal arguments, so a function
    // registered with these flags must depend on its arguments alone.
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    for (const Scalar& s : kScalars) {
        int rc = sqlite3_create_function_v2(db, s.name, s.args, flags, nullptr, s.fn, nullptr, nullptr, nullptr);
        // The SQLite error code goes straight to the caller; functions registered before the
        // failure stay on the connection.
        if (rc != SQLITE_OK) return rc;
    }
    if (int rc = BrnRegisterSqliteDecodeFunctions(db); rc != SQLITE_OK) return rc;
    if (int rc = BrnRegisterQssModule(db); rc != SQLITE_OK) return rc;
    // stddev and variance share the step and inverse callbacks and differ only in whether
    // SpreadValue takes the root.
    int rc = sqlite3_create_window_function(db, "stddev", 1, flags, nullptr, SpreadStep, SpreadValue<true>,
                                            SpreadValue<true>, SpreadInverse, nullptr);
    if (rc != SQLITE_OK) return rc;
    return sqlite3_create_window_function(db, "variance", 1, flags, nullptr, SpreadStep, SpreadValue<false>,
                                          SpreadValue<false>, SpreadInverse, nullptr);
}
