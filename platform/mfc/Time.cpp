// CTime, CTimeSpan, COleDateTime and the FILETIME conversions.
#include "CTime.h"

#include "CArchive.h"
#include "Exceptions.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// 134774 days of 86400 seconds.
constexpr LONGLONG kSecondsFrom1601To1970 = 11644473600LL;
// A FILETIME counts in units of 100 nanoseconds.
constexpr LONGLONG kTicksPerSecond = 10000000LL;

// Days since 1 January 1970 of a proleptic Gregorian date.
LONGLONG DaysFromCivil(LONGLONG y, unsigned m, unsigned d) {
    // Years are counted from 1 March, so January and February belong to the year before and a leap
    // day comes last, where it shifts no other month.
    y -= m <= 2;
    // Division truncates toward zero; subtracting 399 first makes it round down for negative
    // years, which keeps yoe within 0..399.
    const LONGLONG era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Turns March into month 0 and February into month 11. The formula then yields the days before
    // each month: 0 for March, 31 for April, 61 for May.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 146097 is the number of days in 400 years, and 719468 the days from 1 March of year 0 to 1
    // January 1970. For that date era is 4 and doe 135080, so 584388 + 135080 - 719468 gives 0.
    return era * 146097 + static_cast<LONGLONG>(doe) - 719468;
}

// The inverse of DaysFromCivil, using the same 400-year eras and years that begin in March.
void CivilFromDays(LONGLONG z, int& y, int& m, int& d) {
    z += 719468;
    const LONGLONG era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes out the leap days before dividing by 365. The last term matters on the final day of an
    // era: for doe 146096 the sum is 145999, giving year 399, where 146000 would give 400.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const LONGLONG yy = static_cast<LONGLONG>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // January and February were counted with the previous March-based year, so they get the next
    // calendar year.
    y = static_cast<int>(yy + (m <= 2));
}

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// m must be 1..12, as it indexes the table directly; PartsToOle tests the month before it calls
// this.
int DaysInMonth(int y, int m) {
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

// Days of 30 December 1899, the OLE date's day 0, since 1970.
const LONGLONG kOleEpochDays = DaysFromCivil(1899, 12, 30);

// strftime into a CString; an empty result for an empty or failing format.
CString StrFTime(const char* pFormat, const struct tm& t) {
    if (pFormat == nullptr || *pFormat == 0) return CString();
    // strftime returns 0 both when the buffer is too small and when the result is empty, so the
    // two can't be told apart. The buffer grows from 128 to 32768 bytes before the result is taken
    // as empty.
    for (size_t size = 128; size <= 65536; size *= 4) {
        std::string buf(size, '\0');
        size_t n = std::strftime(buf.data(), size, pFormat, &t);
        if (n > 0) return CString(buf.data(), static_cast<int>(n));
    }
    return CString();
}

// OLE dates before day 0 keep the time of day as a positive fraction
// (-1.25 is 29 December 1899, 06:00). These turn such a value into a
// number that grows with time, and back.
double OleToLinear(double dt) {
    // -1.25 becomes -1 + 0.25 = -0.75, a quarter of a day after -1.
    double ip = std::trunc(dt);
    return ip + std::fabs(dt - ip);
}

double LinearToOle(double lin) {
    if (lin >= 0) return lin;
    // -0.75 has floor -1 and fraction 0.25, which gives back -1.25. A whole number is the same on
    // both scales.
    double fl = std::floor(lin);
    double frac = lin - fl;
    return frac == 0 ? fl : fl - frac;
}

// The fields count as people do: month and day from 1, dayOfWeek from 1 for Sunday, dayOfYear from
// 1 for 1 January.
struct OleParts {
    int year, month, day, hour, minute, second, dayOfWeek, dayOfYear;
};

constexpr double kMaxOleDate = 2958465.99999999;  // 31 Dec 9999 23:59:59
constexpr double kMinOleDate = -657434.0;         // 1 Jan 100

bool OleToParts(double dt, OleParts& p) {
    // Written as a negated test so that NaN is refused too. The lower bound reaches almost a day
    // below the minimum because times on that first day lie below its whole number: 18:00 is
    // -657434.75.
    if (!(dt >= kMinOleDate - 0.99999999 && dt <= kMaxOleDate + 0.00000001)) return false;
    double ip = std::trunc(dt);
    double frac = std::fabs(dt - ip);
    LONGLONG days = static_cast<LONGLONG>(ip);
    // Rounding to the nearest second absorbs the small error of a binary fraction, which could
    // otherwise turn 06:00:00 into 05:59:59.
    LONGLONG secs = std::llround(frac * 86400.0);
    // A fraction just under one can round to a full day. The carry adds a day before day 0 as
    // well, since the whole part always grows with the date.
    if (secs >= 86400) {
        secs -= 86400;
        ++days;
    }
    LONGLONG unixDays = days + kOleEpochDays;
    CivilFromDays(unixDays, p.year, p.month, p.day);
    p.hour = static_cast<int>(secs / 3600);
    p.minute = static_cast<int>((secs / 60) % 60);
    p.second = static_cast<int>(secs % 60);
    // Adding 7 keeps the remainder positive before 1970. Day 0 gives 4 + 1 = 5, Thursday; day -1
    // gives 3 + 1 = 4, Wednesday.
    p.dayOfWeek = static_cast<int>(((unixDays % 7) + 7 + 4) % 7) + 1;  // 1970-01-01 was a Thursday
    p.dayOfYear = static_cast<int>(unixDays - DaysFromCivil(p.year, 1, 1)) + 1;
    return true;
}

bool PartsToOle(int y, int mo, int d, int h, int mi, int s, double& dt) {
    // The month is tested before DaysInMonth uses it. On failure dt is left as it was, so callers
    // set their own value.
    if (y < 100 || y > 9999 || mo < 1 || mo > 12 || d < 1 || d > DaysInMonth(y, mo) || h < 0 || h > 23 || mi < 0 ||
        mi > 59 || s < 0 || s > 59)
        return false;
    double days = static_cast<double>(DaysFromCivil(y, static_cast<unsigned>(mo), static_cast<unsigned>(d)) - kOleEpochDays);
    double time = (h * 3600.0 + mi * 60.0 + s) / 86400.0;
    // Before day 0 the time is subtracted: 29 December 1899, 06:00 is -1 - 0.25 = -1.25.
    dt = days >= 0 ? days + time : days - time;
    return true;
}

// Shifts the parts to the bases that struct tm uses: years from 1900, months, weekdays and days of
// the year from 0. The -1 in tm_isdst says that daylight saving is unknown.
struct tm PartsToTm(const OleParts& p) {
    struct tm t {};
    t.tm_year = p.year - 1900;
    t.tm_mon = p.month - 1;
    t.tm_mday = p.day;
    t.tm_hour = p.hour;
    t.tm_min = p.minute;
    t.tm_sec = p.second;
    t.tm_wday = p.dayOfWeek - 1;
    t.tm_yday = p.dayOfYear - 1;
    t.tm_isdst = -1;
    return t;
}

}  // namespace

// ---- FILETIME ----

ULONGLONG ZelFileTimeToULL(const FILETIME& ft) {
    // The cast must come before the shift, since a 32-bit value can't be shifted by 32.
    return (static_cast<ULONGLONG>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
}

FILETIME ZelULLToFileTime(ULONGLONG v) {
    FILETIME ft;
    ft.dwLowDateTime = static_cast<DWORD>(v & 0xFFFFFFFFu);
    ft.dwHighDateTime = static_cast<DWORD>(v >> 32);
    return ft;
}

// Fractions of a second are dropped. As the division happens before the epoch is subtracted, times
// before 1970 also go to the earlier second.
time_t ZelFileTimeToTimeT(const FILETIME& ft) {
    ULONGLONG v = ZelFileTimeToULL(ft);
    return static_cast<time_t>(static_cast<LONGLONG>(v / kTicksPerSecond) - kSecondsFrom1601To1970);
}

FILETIME ZelTimeTToFileTime(time_t t) {
    LONGLONG s = static_cast<LONGLONG>(t) + kSecondsFrom1601To1970;
    // FILETIME has no times before 1601, so those become its zero; a negative count would
    // otherwise wrap to a huge unsigned one.
    if (s < 0) s = 0;
    // Limits the seconds so that the multiplication below fits into 64 bits.
    if (static_cast<ULONGLONG>(s) > 0xFFFFFFFFFFFFFFFFull / kTicksPerSecond) s = 0x7FFFFFFFFFFFFFFFLL / kTicksPerSecond;
    return ZelULLToFileTime(static_cast<ULONGLONG>(s) * kTicksPerSecond);
}

// ---- CTimeSpan ----

CTimeSpan::CTimeSpan(LONG lDays, int nHours, int nMins, int nSecs)
    : m_timeSpan(static_cast<time_t>(nSecs) + 60 * (static_cast<time_t>(nMins) + 60 * (static_cast<time_t>(nHours) + 24 * static_cast<time_t>(lDays)))) {}

CString CTimeSpan::Format(const char* pFormat) const {
    CString out;
    if (pFormat == nullptr) return out;
    char buf[32];
    for (const char* p = pFormat; *p; ++p) {
        // A percent sign at the very end has no letter after it and is copied as it stands.
        if (*p != '%' || p[1] == 0) {
            out += *p;
            continue;
        }
        ++p;
        switch (*p) {
            case 'D': std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(GetDays())); out += buf; break;
            case 'H': std::snprintf(buf, sizeof buf, "%02d", static_cast<int>(GetHours())); out += buf; break;
            case 'M': std::snprintf(buf, sizeof buf, "%02d", static_cast<int>(GetMinutes())); out += buf; break;
            case 'S': std::snprintf(buf, sizeof buf, "%02d", static_cast<int>(GetSeconds())); out += buf; break;
            case '%': out += '%'; break;
            // An unknown letter is kept together with its percent sign.
            default: out += '%'; out += *p; break;
        }
    }
    return out;
}

// ---- CTime ----

CTime::CTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec, int nDST) {
    // The day is checked only against 31; mktime carries a surplus over, so 31 April becomes 1
    // May.
    if (nYear < 1900 || nMonth < 1 || nMonth > 12 || nDay < 1 || nDay > 31 || nHour < 0 || nHour > 23 || nMin < 0 ||
        nMin > 59 || nSec < 0 || nSec > 59)
        AfxThrowInvalidArgException();
    struct tm t {};
    t.tm_year = nYear - 1900;
    t.tm_mon = nMonth - 1;
    t.tm_mday = nDay;
    t.tm_hour = nHour;
    t.tm_min = nMin;
    t.tm_sec = nSec;
    t.tm_isdst = nDST;
    // -1 is also the valid time one second before 1970, so errno, cleared beforehand, decides
    // whether mktime failed.
    errno = 0;
    time_t v = std::mktime(&t);
    if (v == static_cast<time_t>(-1) && errno != 0) AfxThrowInvalidArgException();
    m_time = v;
}

CTime::CTime(const FILETIME& ft, int) : m_time(ZelFileTimeToTimeT(ft)) {}

CTime CTime::GetCurrentTime() { return CTime(std::time(nullptr)); }

// The upper half of the unsigned range counts as invalid, which leaves values that also fit a
// signed 64-bit number.
BOOL CTime::IsValidFILETIME(const FILETIME& ft) { return ZelFileTimeToULL(ft) <= 0x7FFFFFFFFFFFFFFFull; }

struct tm* CTime::GetLocalTm(struct tm* ptm) const {
    if (ptm == nullptr) return nullptr;
    return localtime_r(&m_time, ptm);
}

struct tm* CTime::GetGmtTm(struct tm* ptm) const {
    if (ptm == nullptr) return nullptr;
    return gmtime_r(&m_time, ptm);
}

namespace {
// If the conversion fails, the zeroed structure makes the getters below report year 1900, month 1
// and day 0.
struct tm LocalOf(time_t t) {
    struct tm r {};
    if (localtime_r(&t, &r) == nullptr) std::memset(&r, 0, sizeof r);
    return r;
}
}  // namespace

int CTime::GetYear() const { return LocalOf(m_time).tm_year + 1900; }
int CTime::GetMonth() const { return LocalOf(m_time).tm_mon + 1; }
int CTime::GetDay() const { return LocalOf(m_time).tm_mday; }
int CTime::GetHour() const { return LocalOf(m_time).tm_hour; }
int CTime::GetMinute() const { return LocalOf(m_time).tm_min; }
int CTime::GetSecond() const { return LocalOf(m_time).tm_sec; }
int CTime::GetDayOfWeek() const { return LocalOf(m_time).tm_wday + 1; }

BOOL CTime::GetAsFileTime(FILETIME& ft) const {
    // Refused here because ZelTimeTToFileTime would silently turn an earlier time into 1601. ft is
    // unchanged when the result is FALSE.
    if (static_cast<LONGLONG>(m_time) < -kSecondsFrom1601To1970) return FALSE;
    ft = ZelTimeTToFileTime(m_time);
    return TRUE;
}

CString CTime::Format(const char* pFormat) const {
    struct tm t {};
    if (localtime_r(&m_time, &t) == nullptr) return CString();
    return StrFTime(pFormat, t);
}

CString CTime::FormatGmt(const char* pFormat) const {
    struct tm t {};
    if (gmtime_r(&m_time, &t) == nullptr) return CString();
    return StrFTime(pFormat, t);
}

// The archive holds 32 bits, read back as unsigned, so times from 1970 to early 2106 survive the
// round trip.
CArchive& operator<<(CArchive& ar, CTime time) { return ar << static_cast<DWORD>(time.GetTime()); }

CArchive& operator>>(CArchive& ar, CTime& rtime) {
    DWORD v = 0;
    ar >> v;
    rtime = CTime(static_cast<time_t>(v));
    return ar;
}

CArchive& operator<<(CArchive& ar, CTimeSpan span) { return ar << static_cast<DWORD>(span.GetTimeSpan()); }

CArchive& operator>>(CArchive& ar, CTimeSpan& rspan) {
    DWORD v = 0;
    ar >> v;
    // Spans were signed 32-bit values.
    rspan = CTimeSpan(static_cast<time_t>(static_cast<LONG>(v)));
    return ar;
}

// ---- COleDateTimeSpan ----

namespace {
// Whole seconds are rounded once here, and the getters divide the result. Truncating each part
// from the fraction could show one hour, 1/24 of a day, as 59 minutes.
LONGLONG SpanSeconds(double span) { return std::llround(span * 86400.0); }
}  // namespace

COleDateTimeSpan::COleDateTimeSpan(LONG lDays, int nHours, int nMins, int nSecs) {
    SetDateTimeSpan(lDays, nHours, nMins, nSecs);
}

void COleDateTimeSpan::SetDateTimeSpan(LONG lDays, int nHours, int nMins, int nSecs) {
    // The parts are not limited to their usual ranges: 36 hours give 1.5 days.
    m_span = lDays + ((nHours * 3600.0) + nMins * 60.0 + nSecs) / 86400.0;
    m_status = valid;
}

// The sign goes to each part: -1.25 days are -108000 seconds, which gives -1 day and -6 hours.
LONG COleDateTimeSpan::GetDays() const { return static_cast<LONG>(SpanSeconds(m_span) / 86400); }
LONG COleDateTimeSpan::GetHours() const { return static_cast<LONG>((SpanSeconds(m_span) / 3600) % 24); }
LONG COleDateTimeSpan::GetMinutes() const { return static_cast<LONG>((SpanSeconds(m_span) / 60) % 60); }
LONG COleDateTimeSpan::GetSeconds() const { return static_cast<LONG>(SpanSeconds(m_span) % 60); }

COleDateTimeSpan COleDateTimeSpan::operator+(const COleDateTimeSpan& s) const {
    COleDateTimeSpan r(m_span + s.m_span);
    // If either side is not valid the sum isn't either, and null takes precedence over invalid.
    if (m_status != valid || s.m_status != valid) r.m_status = (m_status == null || s.m_status == null) ? null : invalid;
    return r;
}

COleDateTimeSpan COleDateTimeSpan::operator-(const COleDateTimeSpan& s) const { return *this + (-s); }

COleDateTimeSpan COleDateTimeSpan::operator-() const {
    COleDateTimeSpan r(-m_span);
    // Copying the status lets subtraction, which adds the negated span, follow the same status
    // rules as addition.
    r.m_status = m_status;
    return r;
}

// ---- COleDateTime ----

COleDateTime::COleDateTime(time_t timeSrc) {
    struct tm t {};
    // The date holds local wall-clock time. A failed conversion, or a year outside 100..9999,
    // leaves an invalid date with value 0.
    if (localtime_r(&timeSrc, &t) == nullptr ||
        !PartsToOle(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec, m_dt)) {
        m_dt = 0;
        m_status = invalid;
    }
}

COleDateTime::COleDateTime(const CTime& timeSrc) : COleDateTime(timeSrc.GetTime()) {}

COleDateTime::COleDateTime(const FILETIME& ft) {
    time_t t = ZelFileTimeToTimeT(ft);
    struct tm g {};
    // Unlike the time_t constructor, this keeps the UTC parts, which matches GetAsFileTime.
    if (gmtime_r(&t, &g) == nullptr ||
        !PartsToOle(g.tm_year + 1900, g.tm_mon + 1, g.tm_mday, g.tm_hour, g.tm_min, g.tm_sec, m_dt)) {
        m_dt = 0;
        m_status = invalid;
    }
}

COleDateTime::COleDateTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec) {
    SetDateTime(nYear, nMonth, nDay, nHour, nMin, nSec);
}

COleDateTime COleDateTime::GetCurrentTime() { return COleDateTime(std::time(nullptr)); }

// Returns 0 on success and 1 on failure, so callers must not read the result as a truth value.
int COleDateTime::SetDateTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec) {
    if (PartsToOle(nYear, nMonth, nDay, nHour, nMin, nSec, m_dt)) {
        m_status = valid;
        return 0;
    }
    m_dt = 0;
    m_status = invalid;
    return 1;
}

// Each getter splits the value anew and returns -1 when the date is null, invalid or out of range.
#define ZEL_OLE_PART(name, field)                              \
    int COleDateTime::name() const {                           \
        OleParts p{};                                          \
        if (m_status != valid || !OleToParts(m_dt, p)) return -1; \
        return p.field;                                        \
    }
ZEL_OLE_PART(GetYear, year)
ZEL_OLE_PART(GetMonth, month)
ZEL_OLE_PART(GetDay, day)
ZEL_OLE_PART(GetHour, hour)
ZEL_OLE_PART(GetMinute, minute)
ZEL_OLE_PART(GetSecond, second)
ZEL_OLE_PART(GetDayOfWeek, dayOfWeek)
ZEL_OLE_PART(GetDayOfYear, dayOfYear)
#undef ZEL_OLE_PART

BOOL COleDateTime::ParseDateTime(const char* lpszDate) {
    // Every way out of the parser goes through here. Fields that were read but form no date, such
    // as 2023-02-30, are refused by SetDateTime and end as invalid.
    auto done = [this](bool ok, int y, int mo, int d, int h, int mi, int s) {
        if (ok && SetDateTime(y, mo, d, h, mi, s) == 0) return TRUE;
        m_dt = 0;
        m_status = invalid;
        return FALSE;
    };
    if (lpszDate == nullptr) return done(false, 0, 0, 0, 0, 0, 0);
    std::string text(lpszDate);
    size_t a = text.find_first_not_of(" \t");
    size_t b = text.find_last_not_of(" \t");
    if (a == std::string::npos) return done(false, 0, 0, 0, 0, 0, 0);
    text = text.substr(a, b - a + 1);
    const char* s = text.c_str();
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, sec = 0, n = 0;
    // The time part, if any, after the date.
    auto parseTime = [&](const char* t) {
        int used = 0;
        if (*t == 0) return true;
        // %n records how much was read, and the terminator test refuses trailing text. The longer
        // form is tried first, since the shorter one would stop in front of the seconds.
        if (std::sscanf(t, " %d:%d:%d%n", &h, &mi, &sec, &used) == 3 && t[used] == 0) return true;
        sec = 0;
        used = 0;
        if (std::sscanf(t, " %d:%d%n", &h, &mi, &used) == 2 && t[used] == 0) return true;
        return false;
    };
    // Year first with dashes, month first with slashes: 3/4/2020 is 4 March.
    if (std::sscanf(s, "%d-%d-%d%n", &y, &mo, &d, &n) == 3) {
        bool ok = parseTime(s + n);
        return done(ok, y, mo, d, h, mi, sec);
    }
    n = 0;
    if (std::sscanf(s, "%d/%d/%d%n", &mo, &d, &y, &n) == 3) {
        bool ok = parseTime(s + n);
        return done(ok, y, mo, d, h, mi, sec);
    }
    // A time alone is placed on day 0, so "06:00" is stored as 0.25.
    if (std::strchr(s, ':') != nullptr && parseTime(s)) return done(true, 1899, 12, 30, h, mi, sec);
    return done(false, 0, 0, 0, 0, 0, 0);
}

CString COleDateTime::Format(const char* lpszFormat) const {
    if (m_status == null) return CString();
    OleParts p{};
    if (m_status != valid || !OleToParts(m_dt, p)) return CString("Invalid DateTime");
    return StrFTime(lpszFormat, PartsToTm(p));
}

CString COleDateTime::Format() const {
    if (m_status == null) return CString();
    OleParts p{};
    if (m_status != valid || !OleToParts(m_dt, p)) return CString("Invalid DateTime");
    // Parts that carry no information are left out. Day 0 stands for a bare time, so midnight on
    // that day prints as 00:00:00.
    bool hasTime = p.hour || p.minute || p.second;
    bool hasDate = !(p.year == 1899 && p.month == 12 && p.day == 30);
    if (hasDate && !hasTime) return Format("%m/%d/%Y");
    if (!hasDate) return Format("%H:%M:%S");
    return Format("%m/%d/%Y %H:%M:%S");
}

BOOL COleDateTime::GetAsFileTime(FILETIME& ft) const {
    OleParts p{};
    // FILETIME starts in 1601, so earlier dates are refused. The parts are then taken as UTC,
    // without any time zone shift.
    if (m_status != valid || !OleToParts(m_dt, p) || p.year < 1601) return FALSE;
    LONGLONG days = DaysFromCivil(p.year, static_cast<unsigned>(p.month), static_cast<unsigned>(p.day));
    LONGLONG t = days * 86400 + p.hour * 3600 + p.minute * 60 + p.second;
    ft = ZelTimeTToFileTime(static_cast<time_t>(t));
    return TRUE;
}

BOOL COleDateTime::GetAsTime(CTime& t) const {
    OleParts p{};
    if (m_status != valid || !OleToParts(m_dt, p) || p.year < 1900) return FALSE;
    try {
        // The CTime constructor reads the parts as local time and throws if it can't represent
        // them; that becomes FALSE here, with t unchanged.
        t = CTime(p.year, p.month, p.day, p.hour, p.minute, p.second);
    } catch (CInvalidArgException&) {
        return FALSE;
    }
    return TRUE;
}

COleDateTime COleDateTime::operator+(const COleDateTimeSpan& s) const {
    // The sum is formed on the linear scale: -1.25 plus one day is -0.75 + 1 = 0.25, 30 December,
    // 06:00. Adding directly would give -0.25.
    COleDateTime r(LinearToOle(OleToLinear(m_dt) + s.m_span));
    if (m_status != valid || s.m_status != COleDateTimeSpan::valid)
        r.m_status = (m_status == null || s.m_status == COleDateTimeSpan::null) ? null : invalid;
    else if (!(r.m_dt >= kMinOleDate && r.m_dt <= kMaxOleDate + 1))
        r.m_status = invalid;
    return r;
}

COleDateTime COleDateTime::operator-(const COleDateTimeSpan& s) const { return *this + (-s); }

COleDateTimeSpan COleDateTime::operator-(const COleDateTime& d) const {
    // The result is in days: from -1.25 to 0.25 it is 0.25 + 0.75 = 1.
    COleDateTimeSpan r(OleToLinear(m_dt) - OleToLinear(d.m_dt));
    if (m_status != valid || d.m_status != valid)
        r.m_status = (m_status == null || d.m_status == null) ? COleDateTimeSpan::null : COleDateTimeSpan::invalid;
    return r;
}

// The raw numbers run backwards within a day before day 0: -1.75 is 18:00 and later than -1.25,
// 06:00. On the linear scale they are -0.25 and -0.75, in the right order.
bool COleDateTime::operator<(const COleDateTime& d) const { return OleToLinear(m_dt) < OleToLinear(d.m_dt); }
