// Points and spans of time:
//   CTime       - seconds since 1 January 1970 UTC (time_t); broken down in
//                 local time, as the framework does;
//   CTimeSpan   - a signed number of seconds;
//   COleDateTime / COleDateTimeSpan - days since 30 December 1899 (the OLE
//                 DATE), with a status; no time zone is applied.
// Plus conversions between FILETIME (100 ns units since 1601, UTC) and
// time_t.
#pragma once

#include "CString.h"
#include "wintypes.h"

#include <ctime>

class CArchive;

// FILETIME <-> time_t. Fractions of a second are dropped (toward the
// earlier second). A FILETIME before 1970 gives a negative time_t.
time_t ZelFileTimeToTimeT(const FILETIME& ft);
FILETIME ZelTimeTToFileTime(time_t t);
ULONGLONG ZelFileTimeToULL(const FILETIME& ft);
FILETIME ZelULLToFileTime(ULONGLONG v);

class CTimeSpan {
public:
    CTimeSpan() = default;
    CTimeSpan(time_t seconds) : m_timeSpan(seconds) {}
    CTimeSpan(LONG lDays, int nHours, int nMins, int nSecs);

    LONGLONG GetDays() const { return m_timeSpan / 86400; }
    LONGLONG GetTotalHours() const { return m_timeSpan / 3600; }
    LONG GetHours() const { return static_cast<LONG>(GetTotalHours() - GetDays() * 24); }
    LONGLONG GetTotalMinutes() const { return m_timeSpan / 60; }
    LONG GetMinutes() const { return static_cast<LONG>(GetTotalMinutes() - GetTotalHours() * 60); }
    LONGLONG GetTotalSeconds() const { return m_timeSpan; }
    LONG GetSeconds() const { return static_cast<LONG>(GetTotalSeconds() - GetTotalMinutes() * 60); }
    time_t GetTimeSpan() const { return m_timeSpan; }

    // Codes: %D total days, %H hours (00-23), %M minutes, %S seconds, %% percent.
    CString Format(const char* pFormat) const;

    CTimeSpan operator-(CTimeSpan s) const { return CTimeSpan(m_timeSpan - s.m_timeSpan); }
    CTimeSpan operator+(CTimeSpan s) const { return CTimeSpan(m_timeSpan + s.m_timeSpan); }
    CTimeSpan& operator+=(CTimeSpan s) { m_timeSpan += s.m_timeSpan; return *this; }
    CTimeSpan& operator-=(CTimeSpan s) { m_timeSpan -= s.m_timeSpan; return *this; }
    CTimeSpan operator-() const { return CTimeSpan(-m_timeSpan); }
    friend auto operator<=>(const CTimeSpan&, const CTimeSpan&) = default;
    friend bool operator==(const CTimeSpan&, const CTimeSpan&) = default;

private:
    time_t m_timeSpan = 0;
};

class CTime {
public:
    CTime() = default;
    CTime(time_t time) : m_time(time) {}
    // Local time; nDST -1 lets the C library decide daylight saving time.
    // An impossible date throws CInvalidArgException.
    CTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec, int nDST = -1);
    explicit CTime(const FILETIME& ft, int nDST = -1);

    static CTime GetCurrentTime();
    static BOOL IsValidFILETIME(const FILETIME& ft);

    time_t GetTime() const { return m_time; }
    // Broken down in local time (GetLocalTm) or UTC (GetGmtTm); null when the
    // time can not be broken down.
    struct tm* GetLocalTm(struct tm* ptm) const;
    struct tm* GetGmtTm(struct tm* ptm) const;
    int GetYear() const;
    int GetMonth() const;      // 1..12
    int GetDay() const;        // 1..31
    int GetHour() const;
    int GetMinute() const;
    int GetSecond() const;
    int GetDayOfWeek() const;  // 1 = Sunday
    BOOL GetAsFileTime(FILETIME& ft) const;

    // strftime codes, local time (Format) or UTC (FormatGmt).
    CString Format(const char* pFormat) const;
    CString FormatGmt(const char* pFormat) const;

    CTimeSpan operator-(CTime t) const { return CTimeSpan(m_time - t.m_time); }
    CTime operator-(CTimeSpan s) const { return CTime(m_time - s.GetTimeSpan()); }
    CTime operator+(CTimeSpan s) const { return CTime(m_time + s.GetTimeSpan()); }
    CTime& operator+=(CTimeSpan s) { m_time += s.GetTimeSpan(); return *this; }
    CTime& operator-=(CTimeSpan s) { m_time -= s.GetTimeSpan(); return *this; }
    friend auto operator<=>(const CTime&, const CTime&) = default;
    friend bool operator==(const CTime&, const CTime&) = default;

private:
    time_t m_time = 0;
};

// Archive forms: a DWORD of seconds, as the 32-bit framework wrote them (a
// time outside 1970..2106 keeps only its low 32 bits); read zero-extended.
CArchive& operator<<(CArchive& ar, CTime time);
CArchive& operator>>(CArchive& ar, CTime& rtime);
CArchive& operator<<(CArchive& ar, CTimeSpan span);
CArchive& operator>>(CArchive& ar, CTimeSpan& rspan);

using DATE = double;

class COleDateTimeSpan {
public:
    enum DateTimeSpanStatus { valid = 0, invalid = 1, null = 2 };

    COleDateTimeSpan() = default;
    COleDateTimeSpan(double dblSpanSrc) : m_span(dblSpanSrc) {}
    COleDateTimeSpan(LONG lDays, int nHours, int nMins, int nSecs);

    DateTimeSpanStatus GetStatus() const { return m_status; }
    void SetStatus(DateTimeSpanStatus status) { m_status = status; }
    double GetTotalDays() const { return m_span; }
    double GetTotalHours() const { return m_span * 24; }
    double GetTotalMinutes() const { return m_span * 24 * 60; }
    double GetTotalSeconds() const { return m_span * 24 * 60 * 60; }
    LONG GetDays() const;
    LONG GetHours() const;
    LONG GetMinutes() const;
    LONG GetSeconds() const;
    void SetDateTimeSpan(LONG lDays, int nHours, int nMins, int nSecs);
    operator double() const { return m_span; }

    COleDateTimeSpan operator+(const COleDateTimeSpan& s) const;
    COleDateTimeSpan operator-(const COleDateTimeSpan& s) const;
    COleDateTimeSpan operator-() const;
    bool operator==(const COleDateTimeSpan& s) const { return m_status == s.m_status && m_span == s.m_span; }

    double m_span = 0;
    DateTimeSpanStatus m_status = valid;
};

class COleDateTime {
public:
    enum DateTimeStatus { error = -1, valid = 0, invalid = 1, null = 2 };

    COleDateTime() = default;
    COleDateTime(DATE dtSrc) : m_dt(dtSrc) {}
    COleDateTime(time_t timeSrc);        // local time of the instant
    COleDateTime(const CTime& timeSrc);  // local time of the instant
    // The FILETIME's UTC date and time as they stand (no zone applied).
    COleDateTime(const FILETIME& ft);
    COleDateTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec);

    static COleDateTime GetCurrentTime();

    DateTimeStatus GetStatus() const { return m_status; }
    void SetStatus(DateTimeStatus status) { m_status = status; }
    operator DATE() const { return m_dt; }

    // Components; -1 when the value is not valid. Years 100..9999 only.
    int GetYear() const;
    int GetMonth() const;
    int GetDay() const;
    int GetHour() const;
    int GetMinute() const;
    int GetSecond() const;
    int GetDayOfWeek() const;   // 1 = Sunday
    int GetDayOfYear() const;   // 1 = 1 January

    // Answer 0 and make the value valid, or answer 1 and make it invalid
    // (the value becomes 0) when a component is out of range.
    int SetDateTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec);
    int SetDate(int nYear, int nMonth, int nDay) { return SetDateTime(nYear, nMonth, nDay, 0, 0, 0); }
    int SetTime(int nHour, int nMin, int nSec) { return SetDateTime(1899, 12, 30, nHour, nMin, nSec); }

    // Parses "YYYY-MM-DD[ HH:MM[:SS]]", "MM/DD/YYYY[ HH:MM[:SS]]" or a time
    // alone "HH:MM[:SS]"; FALSE (and invalid) when the text is not one of them.
    BOOL ParseDateTime(const char* lpszDate);

    // strftime codes. Without a format: "MM/DD/YYYY HH:MM:SS", the date alone
    // when there is no time part, the time alone when the date is 30 Dec 1899.
    // An invalid value formats as "Invalid DateTime", a null one as "".
    CString Format(const char* lpszFormat) const;
    CString Format() const;

    BOOL GetAsFileTime(FILETIME& ft) const;  // the date and time read as UTC
    // Local time of the value as a CTime (FALSE when out of CTime's range).
    BOOL GetAsTime(CTime& t) const;

    COleDateTime operator+(const COleDateTimeSpan& s) const;
    COleDateTime operator-(const COleDateTimeSpan& s) const;
    COleDateTimeSpan operator-(const COleDateTime& d) const;
    COleDateTime& operator+=(const COleDateTimeSpan& s) { return *this = *this + s; }
    COleDateTime& operator-=(const COleDateTimeSpan& s) { return *this = *this - s; }
    bool operator==(const COleDateTime& d) const { return m_status == d.m_status && m_dt == d.m_dt; }
    bool operator<(const COleDateTime& d) const;
    bool operator>(const COleDateTime& d) const { return d < *this; }
    bool operator<=(const COleDateTime& d) const { return !(d < *this); }
    bool operator>=(const COleDateTime& d) const { return !(*this < d); }

    DATE m_dt = 0;
    DateTimeStatus m_status = valid;
};
