// The 6-byte date record and Unix-style times: the record filled from the
// local clock (a test environment's clock under a fixed zone), comparison in
// date order with year bytes of 128 and above read unsigned (2028 after
// 2027), the next day and second across month and year ends with
// 29 February in leap years only, the missing-part rules of IsCorrectDate,
// and SrvMkTime against known Unix times.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "base/srvdate.h"
#include "platform/win/testenv.h"

namespace {

struct Record {
    char m_bytes[kSrvDateSize];
};

// day, month, year, hour, minute, second with the full year.
Record MakeRecord(int day, int month, int year, int hour = 0, int minute = 0, int second = 0)
{
    Record r;
    SrvSetDateDay(r.m_bytes, static_cast<uint8_t>(day));
    SrvSetDateMonth(r.m_bytes, static_cast<uint8_t>(month));
    SrvSetDateYearByte(r.m_bytes, static_cast<uint8_t>(year - 1900));
    SrvSetDateHour(r.m_bytes, static_cast<uint8_t>(hour));
    SrvSetDateMinute(r.m_bytes, static_cast<uint8_t>(minute));
    SrvSetDateSecond(r.m_bytes, static_cast<uint8_t>(second));
    return r;
}

std::string Show(const char* r)
{
    char text[64];
    std::snprintf(text, sizeof text, "%u.%u.%u %u:%u:%u", SrvDateDay(r), SrvDateMonth(r), 1900u + SrvDateYearByte(r),
                  SrvDateHour(r), SrvDateMinute(r), SrvDateSecond(r));
    return text;
}

// Sets TZ for the test's life and restores it afterwards.
class ZoneScope {
public:
    explicit ZoneScope(const char* zone)
    {
        const char* saved = std::getenv("TZ");
        m_had = saved != nullptr;
        if (saved)
            m_saved = saved;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~ZoneScope()
    {
        if (m_had)
            setenv("TZ", m_saved.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    bool m_had = false;
    std::string m_saved;
};

}  // namespace

TEST(SrvDate, GetCurDateFillsTheLocalDateAndTime)
{
    ZoneScope zone("XYZ-3");  // three hours east of UTC
    ClTestEnv env;            // its clock starts at 2020-01-01 00:00:00 UTC
    ClTestEnvScope scope(&env);
    // To 2020-03-04 02:06:07 UTC, 05:06:07 local: 63 days, 2 h, 6 min, 7 s.
    env.AdvanceMillis(4000000000u);
    env.AdvanceMillis(5450767000u - 4000000000u);
    char record[kSrvDateSize];
    EXPECT_EQ(GetCurDate(record), record);
    EXPECT_EQ(Show(record), "4.3.2020 5:6:7");
    EXPECT_EQ(SrvDateYearByte(record), 120);
}

TEST(SrvDate, CompareDateFollowsDateOrderWithUnsignedYearBytes)
{
    struct Case { Record a; Record b; int want; };
    const Case cases[] = {
        {MakeRecord(1, 1, 2028), MakeRecord(31, 12, 2027), 1},  // year bytes 128 and 127
        {MakeRecord(1, 1, 2155), MakeRecord(1, 1, 2000), 1},    // year byte 255
        {MakeRecord(1, 1, 1900), MakeRecord(1, 1, 2028), -1},
        {MakeRecord(31, 1, 2001), MakeRecord(1, 2, 2001), -1},   // month before day
        {MakeRecord(2, 1, 2001), MakeRecord(1, 1, 2001, 23, 59, 59), 1},
        {MakeRecord(1, 1, 2001, 10, 0, 0), MakeRecord(1, 1, 2001, 9, 59, 59), 1},
        {MakeRecord(1, 1, 2001, 10, 5, 0), MakeRecord(1, 1, 2001, 10, 6, 0), -1},
        {MakeRecord(1, 1, 2001, 10, 5, 1), MakeRecord(1, 1, 2001, 10, 5, 0), 1},
        {MakeRecord(7, 7, 2030, 1, 2, 3), MakeRecord(7, 7, 2030, 1, 2, 3), 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CompareDate(c.a.m_bytes, c.b.m_bytes), c.want) << Show(c.a.m_bytes) << " vs " << Show(c.b.m_bytes);
        EXPECT_EQ(CompareDate(c.b.m_bytes, c.a.m_bytes), -c.want);
    }
}

TEST(SrvDate, IncDateCrossesMonthAndYearEndsWithLeapDays)
{
    struct Case { Record from; const char* want; };
    const Case cases[] = {
        {MakeRecord(28, 2, 2001), "1.3.2001"},
        {MakeRecord(28, 2, 2004), "29.2.2004"},   // leap year
        {MakeRecord(29, 2, 2004), "1.3.2004"},
        {MakeRecord(28, 2, 1900), "1.3.1900"},    // divisible by 100: no leap day
        {MakeRecord(28, 2, 2000), "29.2.2000"},   // divisible by 400
        {MakeRecord(28, 2, 2028), "29.2.2028"},   // year byte 128
        {MakeRecord(30, 4, 2010), "1.5.2010"},
        {MakeRecord(30, 5, 2010), "31.5.2010"},
        {MakeRecord(31, 12, 1999), "1.1.2000"},   // year byte 100
        {MakeRecord(15, 6, 2010), "16.6.2010"},
        {MakeRecord(31, 2, 2010), "1.3.2010"},    // a day past the month's end still moves on
        {MakeRecord(5, 13, 2010), "5.13.2010"},   // month out of range: unchanged
        {MakeRecord(5, 0, 2010), "5.0.2010"},
    };
    for (const Case& c : cases) {
        Record r = c.from;
        EXPECT_EQ(IncDate(r.m_bytes), r.m_bytes);
        EXPECT_EQ(Show(r.m_bytes), std::string(c.want) + " 0:0:0") << Show(c.from.m_bytes);
    }
    Record r = MakeRecord(31, 12, 1999);
    IncDate(r.m_bytes);
    EXPECT_EQ(SrvDateYearByte(r.m_bytes), 100);
}

TEST(SrvDate, IncTimeCarriesIntoTheNextDay)
{
    struct Case { Record from; const char* want; };
    const Case cases[] = {
        {MakeRecord(1, 1, 2001, 10, 20, 30), "1.1.2001 10:20:31"},
        {MakeRecord(1, 1, 2001, 10, 20, 59), "1.1.2001 10:21:0"},
        {MakeRecord(1, 1, 2001, 10, 59, 59), "1.1.2001 11:0:0"},
        {MakeRecord(1, 1, 2001, 23, 59, 59), "2.1.2001 0:0:0"},
        {MakeRecord(28, 2, 2024, 23, 59, 59), "29.2.2024 0:0:0"},
        {MakeRecord(31, 12, 2027, 23, 59, 59), "1.1.2028 0:0:0"},
    };
    for (const Case& c : cases) {
        Record r = c.from;
        EXPECT_EQ(IncTime(r.m_bytes), r.m_bytes);
        EXPECT_EQ(Show(r.m_bytes), c.want) << Show(c.from.m_bytes);
    }
}

TEST(SrvDate, IsCorrectDateMarksMissingPartsFromTheDayUp)
{
    struct Case { int day, month, year, want; };
    const Case cases[] = {
        {-1, 5, 2000, 1}, {-1, -1, 2000, 1}, {-1, -1, -1, 1}, {5, -1, 2000, 0}, {5, 5, -1, 0},
        {-1, 5, -1, 0},   {1, 1, 0, 1},      {31, 12, 9999, 1}, {0, 1, 2000, 0}, {32, 1, 2000, 0},
        {1, 0, 2000, 0},  {1, 13, 2000, 0},  {1, 1, 10000, 0}, {-2, 1, 2000, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsCorrectDate(c.day, c.month, c.year), c.want) << c.day << "." << c.month << "." << c.year;
}

TEST(SrvDate, SrvMkTimeGivesUnixSeconds)
{
    struct Case { unsigned y, mo, d, h, mi, s; uint32_t want; };
    const Case cases[] = {
        {1970, 1, 1, 0, 0, 0, 0u},
        {2000, 2, 29, 0, 0, 0, 951782400u},
        {2019, 3, 27, 9, 15, 55, 1553678155u},
        {1970, 1, 2, 0, 0, 1, 86401u},
        {2000, 3, 1, 0, 0, 0, 951868800u},
        {2038, 1, 19, 3, 14, 8, 2147483648u},  // past the signed 32-bit range
        {2106, 2, 7, 6, 28, 15, 4294967295u},  // the last second before the wrap
        {1969, 12, 31, 23, 59, 59, 4294967295u},  // before 1970 wraps modulo 2^32
    };
    for (const Case& c : cases)
        EXPECT_EQ(SrvMkTime(c.y, c.mo, c.d, c.h, c.mi, c.s), c.want) << c.y << "-" << c.mo << "-" << c.d;
}
