// The meanings of the neutral functions that neither engine offers, as
// plain C++ over values: the SQLite user functions call these, and the
// PostgreSQL session functions are written to give the same answers.
//
// Settled meanings:
//   - round(v, d, mode): v to d decimals of its 15-digit decimal form; mode
//     0 nearest (halves away from zero), 1 up (towards +infinity), 2 down
//     (towards -infinity), 3 towards zero.
//   - soundex(s, n): American Soundex of the letters of s, n characters.
//   - encrypt(s, k): the bytes of s combined (exclusive or) with the bytes
//     of k in turn, as lower-case hex; decrypt undoes it. An obfuscation
//     the catalog asks for, not a protection.
//   - matchpattern(v, p): v matches p as a whole, "*" any run of
//     characters, "?" one character; case matters.
//   - Day numbers: days(d) counts from 0001-01-01 as day 1; date(n) is its
//     inverse.
//   - Year-month-day integers: the span Y years M months D days h:m:s is
//     the number YYYYMMDDhhmmss (Y*10^10 + M*10^8 + D*10^6 + h*10^4 + m*100
//     + s), negative for a backward span; a date-time converts to the same
//     form of its own fields.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The characters of a UTF-8 text, each as its bytes.
std::vector<std::string> BrnSqlUtf8Chars(std::string_view s);

// A date or date-time: days since 1970-01-01 and milliseconds of the day.
struct BrnSqlMoment {
    std::int64_t day = 0;
    std::int64_t ms = 0;
    bool hasTime = false;
};

// "YYYY-MM-DD", "YYYYMMDD", either followed by " HH:MM[:SS[.fff]]" (or "T").
bool BrnSqlParseMoment(std::string_view text, BrnSqlMoment& m);
// A number read as yyyymmdd.
bool BrnSqlMomentOfNumber(std::int64_t yyyymmdd, BrnSqlMoment& m);
BrnSqlMoment BrnSqlAddDays(const BrnSqlMoment& m, double days);
std::string BrnSqlDateText(std::int64_t day);
std::string BrnSqlTimestampText(const BrnSqlMoment& m);   // milliseconds only when not 0
std::string BrnSqlTimeText(std::int64_t ms);
// "HH:MM[:SS[.fff]]", or the time of a date-time text.
bool BrnSqlParseTimeOfDay(std::string_view text, std::int64_t& ms);
// A number read as hhmmss[.fff].
bool BrnSqlTimeOfNumber(double hhmmss, std::int64_t& ms);
// An interval text ("3", "2.5", "3 04:05:06", "45 days 12:00:00") in days.
bool BrnSqlIntervalTextDays(std::string_view text, double& days);

bool BrnSqlRoundDecimal(double v, int digits, int mode, double& out);
std::string BrnSqlSoundex(std::string_view s, int length);
std::string BrnSqlEncrypt(std::string_view s, std::string_view key);
bool BrnSqlDecrypt(std::string_view hex, std::string_view key, std::string& out);
bool BrnSqlMatchPattern(std::string_view value, std::string_view pattern);

// The calendar span from one moment to another as a year-month-day integer.
std::int64_t BrnSqlYmdSpan(const BrnSqlMoment& from, const BrnSqlMoment& to);
// The days from a moment to the moment a year-month-day span later.
double BrnSqlYmdSpanDays(const BrnSqlMoment& from, std::int64_t ymd);
// One field of a year-month-day integer: code 6 years, 5 months, 4 days,
// 3 hours, 2 minutes, 1 seconds.
bool BrnSqlYmdField(std::int64_t ymd, int code, std::int64_t& value);
bool BrnSqlMomentOfYmdInt(std::int64_t ymd, BrnSqlMoment& m);
std::int64_t BrnSqlYmdIntOfMoment(const BrnSqlMoment& m);
