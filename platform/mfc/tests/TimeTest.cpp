// CTime, CTimeSpan, COleDateTime and FILETIME conversions.
#include "CArchive.h"
#include "CFile.h"
#include "CTime.h"

#include <gtest/gtest.h>

#include <vector>

// Fixes the tick count of time_t 0 in both directions, then sends other instants out and back. A
// FILETIME counts 100-nanosecond ticks, 10000000 to the second, so 9999999 ticks past the epoch
// still give 0.
TEST(FileTimeConversion, KnownInstantsAndRoundTrips) {
    FILETIME epoch = ZelULLToFileTime(116444736000000000ull);
    EXPECT_EQ(ZelFileTimeToTimeT(epoch), 0);
    EXPECT_EQ(ZelFileTimeToULL(ZelTimeTToFileTime(0)), 116444736000000000ull);
    // 2147483647 is the last second a signed 32-bit count can hold, and 4102444800 lies beyond it,
    // so narrowing to 32 bits would show here. -86400 is one day before the epoch and needs signed
    // arithmetic.
    for (time_t t : {time_t{1}, time_t{951782400}, time_t{2147483647}, time_t{4102444800}, time_t{-86400}}) {
        EXPECT_EQ(ZelFileTimeToTimeT(ZelTimeTToFileTime(t)), t);
        CTime c(ZelTimeTToFileTime(t));
        EXPECT_EQ(c.GetTime(), t);
    }
    // Fractions of a second are dropped.
    EXPECT_EQ(ZelFileTimeToTimeT(ZelULLToFileTime(116444736000000000ull + 9999999)), 0);
}

TEST(CTime, LocalComponentsRoundTrip) {
    CTime t(2004, 2, 29, 13, 45, 6);
    EXPECT_EQ(t.GetYear(), 2004);
    EXPECT_EQ(t.GetMonth(), 2);
    EXPECT_EQ(t.GetDay(), 29);
    EXPECT_EQ(t.GetHour(), 13);
    EXPECT_EQ(t.GetMinute(), 45);
    EXPECT_EQ(t.GetSecond(), 6);
    EXPECT_EQ(t.GetDayOfWeek(), 1);  // a Sunday
    EXPECT_EQ(t.Format("%Y-%m-%d %H:%M:%S"), "2004-02-29 13:45:06");
    // 1 day, 2 hours, 3 minutes and 4 seconds are 86400 + 7200 + 180 + 4 = 93784 seconds.
    CTime later = t + CTimeSpan(1, 2, 3, 4);
    EXPECT_EQ((later - t).GetTotalSeconds(), 93784);
    EXPECT_TRUE(later > t);
    // Uses the GMT form because the local text of second 0 depends on the time zone of the
    // machine.
    EXPECT_EQ(CTime(0).FormatGmt("%Y-%m-%d %H:%M:%S"), "1970-01-01 00:00:00");
    // A month of 13 has to be refused, not carried over into January of the next year.
    EXPECT_THROW(CTime(2004, 13, 1, 0, 0, 0), CInvalidArgException);
    FILETIME ft;
    ASSERT_TRUE(t.GetAsFileTime(ft));
    EXPECT_EQ(CTime(ft), t);
}

TEST(CTime, SpanParts) {
    CTimeSpan s(3, 4, 5, 6);
    EXPECT_EQ(s.GetDays(), 3);
    EXPECT_EQ(s.GetHours(), 4);
    EXPECT_EQ(s.GetMinutes(), 5);
    EXPECT_EQ(s.GetSeconds(), 6);
    // The total folds the days in, 3 * 24 + 4 = 76, while GetHours gives only the 4 left over
    // after whole days.
    EXPECT_EQ(s.GetTotalHours(), 76);
    EXPECT_EQ(s.Format("%D days %H:%M:%S %%"), "3 days 04:05:06 %");
}

TEST(CTime, ArchiveFormIsADwordOfSeconds) {
    CMemFile f;
    {
        // The inner scope destroys the storing archive first, so that its buffered bytes are in
        // the file before the length is read.
        CArchive ar(&f, CArchive::store);
        ar << CTime(0x01020304) << CTimeSpan(-2);
    }
    // Must stop the test on failure, since the comparison below reads eight bytes from the buffer.
    ASSERT_EQ(f.GetLength(), 8u);
    const BYTE* b = f.GetData();
    // Four bytes for each value, low byte first: 0x01020304 gives 4, 3, 2, 1 and -2 gives FE FF FF
    // FF.
    EXPECT_EQ(std::vector<BYTE>(b, b + 8), (std::vector<BYTE>{4, 3, 2, 1, 0xFE, 0xFF, 0xFF, 0xFF}));
    f.SeekToBegin();
    CArchive ar(&f, CArchive::load);
    CTime t;
    CTimeSpan s;
    ar >> t >> s;
    EXPECT_EQ(t.GetTime(), 0x01020304);
    // The stored 32 bits must be read back as signed; otherwise -2 would return as 4294967294.
    EXPECT_EQ(s.GetTotalSeconds(), -2);
}

TEST(COleDateTime, DaysSince1899) {
    struct Case {
        int y, mo, d, h, mi, s;
        // Whole days from 30 December 1899, with the time of day as a fraction. Before day 0 the
        // fraction is added to the magnitude: 18:00 on day -36522 is -36522.75.
        double dt;
    } cases[] = {
        {1899, 12, 30, 0, 0, 0, 0.0},
        {1900, 1, 1, 0, 0, 0, 2.0},
        {2000, 1, 1, 12, 0, 0, 36526.5},
        {1899, 12, 29, 6, 0, 0, -1.25},   // before day 0 the time counts forward
        {1800, 1, 1, 18, 0, 0, -36522.75},
        {9999, 12, 31, 0, 0, 0, 2958465.0},
        {100, 1, 1, 0, 0, 0, -657434.0},
    };
    for (const auto& c : cases) {
        COleDateTime d(c.y, c.mo, c.d, c.h, c.mi, c.s);
        ASSERT_EQ(d.GetStatus(), COleDateTime::valid) << c.y;
        EXPECT_DOUBLE_EQ(d.m_dt, c.dt) << c.y;
        // Built from the number in the table and not from d, so that matching errors in the two
        // directions cannot cancel out.
        COleDateTime back(c.dt);
        EXPECT_EQ(back.GetYear(), c.y);
        EXPECT_EQ(back.GetMonth(), c.mo);
        EXPECT_EQ(back.GetDay(), c.d);
        EXPECT_EQ(back.GetHour(), c.h);
        EXPECT_EQ(back.GetMinute(), c.mi);
        EXPECT_EQ(back.GetSecond(), c.s);
    }
    COleDateTime sat(2000, 1, 1, 0, 0, 0);
    // Days of the week run from 1 for Sunday, which makes this Saturday 7.
    EXPECT_EQ(sat.GetDayOfWeek(), 7);
    EXPECT_EQ(COleDateTime(2000, 12, 31, 0, 0, 0).GetDayOfYear(), 366);
}

TEST(COleDateTime, InvalidValuesAndStatus) {
    COleDateTime d;
    EXPECT_EQ(d.SetDateTime(2023, 2, 29, 0, 0, 0), 1);
    EXPECT_EQ(d.GetStatus(), COleDateTime::invalid);
    // An invalid value answers -1 for its parts, so callers need the status to tell it from a
    // date.
    EXPECT_EQ(d.GetYear(), -1);
    EXPECT_EQ(d.Format("%Y"), "Invalid DateTime");
    // Reuses the invalid object to show that a successful set makes it valid again.
    EXPECT_EQ(d.SetDateTime(2024, 2, 29, 23, 59, 59), 0);
    EXPECT_EQ(d.GetStatus(), COleDateTime::valid);
    EXPECT_EQ(COleDateTime(99, 1, 1, 0, 0, 0).GetStatus(), COleDateTime::invalid);
    COleDateTime n;
    n.SetStatus(COleDateTime::null);
    EXPECT_EQ(n.Format(), "");
}

TEST(COleDateTime, ArithmeticAcrossDayZero) {
    COleDateTime a(1899, 12, 29, 18, 0, 0);  // -1.75
    COleDateTime b(1899, 12, 30, 6, 0, 0);   // 0.25
    EXPECT_TRUE(a < b);
    // Subtracting the raw numbers would give 0.25 - (-1.75) = 2 days. On a continuous scale a is
    // -0.25, so the gap is half a day.
    EXPECT_DOUBLE_EQ((b - a).GetTotalHours(), 12.0);
    COleDateTime c = b - COleDateTimeSpan(0, 12, 0, 0);
    EXPECT_EQ(c.GetDay(), 29);
    EXPECT_EQ(c.GetHour(), 18);
    // 0.25 - 0.5 is -0.25 on the continuous scale, which is stored as day -1 with a fraction of
    // .75.
    EXPECT_DOUBLE_EQ(c.m_dt, -1.75);
    COleDateTimeSpan s(1, 2, 3, 4);
    EXPECT_EQ(s.GetDays(), 1);
    EXPECT_EQ(s.GetHours(), 2);
    EXPECT_EQ(s.GetMinutes(), 3);
    EXPECT_EQ(s.GetSeconds(), 4);
}

TEST(COleDateTime, ConversionsFormatAndParse) {
    FILETIME ft = ZelTimeTToFileTime(951825600);  // 2000-02-29 12:00:00 UTC
    COleDateTime d(ft);
    // The parts come out in UTC as the FILETIME holds them, whereas the CTime conversion below
    // keeps local parts.
    EXPECT_EQ(d.Format("%Y-%m-%d %H:%M:%S"), "2000-02-29 12:00:00");
    FILETIME back;
    ASSERT_TRUE(d.GetAsFileTime(back));
    EXPECT_EQ(ZelFileTimeToULL(back), ZelFileTimeToULL(ft));

    CTime local(2010, 7, 4, 9, 30, 0);
    COleDateTime fromCTime(local);
    EXPECT_EQ(fromCTime.GetHour(), 9);
    CTime again;
    ASSERT_TRUE(fromCTime.GetAsTime(again));
    EXPECT_EQ(again, local);

    // The default format leaves out a midnight time, and on day 0 it leaves out the date.
    EXPECT_EQ(COleDateTime(2010, 7, 4, 0, 0, 0).Format(), "07/04/2010");
    EXPECT_EQ(COleDateTime(2010, 7, 4, 9, 5, 1).Format(), "07/04/2010 09:05:01");
    EXPECT_EQ(COleDateTime(1899, 12, 30, 9, 5, 1).Format(), "09:05:01");

    COleDateTime p;
    EXPECT_TRUE(p.ParseDateTime("2011-03-04 05:06:07"));
    EXPECT_EQ(p, COleDateTime(2011, 3, 4, 5, 6, 7));
    EXPECT_TRUE(p.ParseDateTime("12/31/1999"));
    EXPECT_EQ(p, COleDateTime(1999, 12, 31, 0, 0, 0));
    EXPECT_TRUE(p.ParseDateTime(" 13:14 "));
    EXPECT_EQ(p.GetHour(), 13);
    // Well formed, but no such day exists; a failed parse also leaves the object invalid, as the
    // last check shows.
    EXPECT_FALSE(p.ParseDateTime("2011-02-30"));
    EXPECT_FALSE(p.ParseDateTime("soon"));
    EXPECT_EQ(p.GetStatus(), COleDateTime::invalid);
}
