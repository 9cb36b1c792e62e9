/*
 * Works on the 6-byte date record and computes second counts from separate date parts. Advancing
 * the time carries from seconds up to hours and passes midnight on to IncDate, which carries
 * through month and year. The record functions change the caller's buffer in place and return the
 * same pointer, so calls can be chained.
 */
#include "base/srvdate.h"

#include "platform/win/timeapi.h"

namespace {

const uint8_t kDaysInMonth[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

bool IsLeapYear(unsigned year)
{
    // The century rule matters within the record's range: 1900 and 2100 are common years, 2000 is
    // a leap year.
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// month must be 1-12, since it indexes the table; IncDate checks this before calling.
unsigned DaysInMonth(unsigned month, unsigned year)
{
    return month == 2 && IsLeapYear(year) ? 29u : kDaysInMonth[month - 1];
}

int CompareByte(uint8_t a, uint8_t b)
{
    return a > b ? 1 : (a < b ? -1 : 0);
}

}  // namespace

char* GetCurDate(char* record)
{
    SYSTEMTIME now;
    GetLocalTime(&now);
    SrvSetDateDay(record, static_cast<uint8_t>(now.wDay));
    SrvSetDateMonth(record, static_cast<uint8_t>(now.wMonth));
    SrvSetDateYearByte(record, static_cast<uint8_t>(now.wYear - 1900));
    SrvSetDateHour(record, static_cast<uint8_t>(now.wHour));
    SrvSetDateMinute(record, static_cast<uint8_t>(now.wMinute));
    SrvSetDateSecond(record, static_cast<uint8_t>(now.wSecond));
    return record;
}

int CompareDate(const char* a, const char* b)
{
    // Most significant field first, so the first difference settles the result.
    uint8_t (*const order[])(const char*) = {SrvDateYearByte, SrvDateMonth, SrvDateDay,
                                              SrvDateHour,     SrvDateMinute, SrvDateSecond};
    for (auto field : order) {
        if (int result = CompareByte(field(a), field(b)))
            return result;
    }
    return 0;
}

char* IncDate(char* record)
{
    unsigned month = SrvDateMonth(record);
    if (month < 1 || month > 12)
        return record;
    unsigned day = SrvDateDay(record) + 1u;
    // 31 December 1999: day 32 exceeds 31, so day becomes 1, month 13 becomes 1 and the year byte
    // goes from 99 to 100.
    if (day > DaysInMonth(month, 1900u + SrvDateYearByte(record))) {
        day = 1;
        if (++month > 12) {
            month = 1;
            SrvSetDateYearByte(record, static_cast<uint8_t>(SrvDateYearByte(record) + 1));
        }
    }
    SrvSetDateDay(record, static_cast<uint8_t>(day));
    SrvSetDateMonth(record, static_cast<uint8_t>(month));
    return record;
}

char* IncTime(char* record)
{
    SrvSetDateSecond(record, static_cast<uint8_t>(SrvDateSecond(record) + 1));
    // A field still in range ends the carry; only an overrun reaches the next larger field.
    if (SrvDateSecond(record) <= 59)
        return record;
    SrvSetDateSecond(record, 0);
    SrvSetDateMinute(record, static_cast<uint8_t>(SrvDateMinute(record) + 1));
    if (SrvDateMinute(record) <= 59)
        return record;
    SrvSetDateMinute(record, 0);
    SrvSetDateHour(record, static_cast<uint8_t>(SrvDateHour(record) + 1));
    if (SrvDateHour(record) <= 23)
        return record;
    SrvSetDateHour(record, 0);
    return IncDate(record);
}

// Each part is tested against its own range, without the month's length. Missing parts must start
// at the day: (-1, 5, 2000) gives 1, (5, -1, 2000) gives 0.
int IsCorrectDate(int day, int month, int year)
{
    bool dayOk = (day >= 1 && day <= 31) || day == -1;
    bool monthOk = (month >= 1 && month <= 12) || (month == -1 && day == -1);
    bool yearOk = (year >= 0 && year <= 9999) || (year == -1 && month == -1);
    return dayOk && monthOk && yearOk ? 1 : 0;
}

uint32_t SrvMkTime(unsigned year, unsigned month, unsigned day, unsigned hour, unsigned minute, unsigned second)
{
    // Day numbers count from 1 March, so February's length falls at the
    // end of the counted year; all arithmetic is unsigned 32-bit.
    uint32_t y = year;
    uint32_t m = month;
    // January and February become months 13 and 14 of the year before: January 1970 counts as
    // month 13 of 1969.
    if (m == 1 || m == 2) {
        y = year - 1;
        m = month + 12;
    }
    // 306 * (m + 1) / 10 adds up month lengths of 30 and 31 days; 1461 / 4 is 365.25 days a year,
    // corrected by the century terms. For 1970-01-01 this gives 1 + 428 + 2441696 + 4 - 19 =
    // 2442110.
    uint32_t days = day + 306u * (m + 1) / 10 + (1461u * y + 6890076u) / 4 + y / 400 - y / 100;
    // The constant is 2442110 * 86400 modulo 2^32, which makes 1970-01-01 00:00:00 come out as 0.
    return ((days * 24u + hour) * 60u + minute) * 60u + second - 544906496u;
}
