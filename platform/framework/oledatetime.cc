/*
 * Converts between calendar fields and a DATE number through a count of days from 1 March of year
 * 0. SetDateTime checks the fields, counts the days and joins the time on as a fraction. Split
 * undoes this for the six getters, which each run it afresh and give -1 when it refuses. A refused
 * set leaves the number at 0, so only the status tells it from 30 December 1899.
 */
#include "platform/framework/oledatetime.h"

#include <cmath>

namespace {

constexpr int kMinYear = 100;
constexpr int kMaxYear = 9999;
// Days from 1 March of year 0 (proleptic Gregorian) to 30 December 1899.
constexpr int64_t kEpochDays = 693899;

bool IsGregorianLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// The month must already be 1 to 12, since it indexes the table directly; SetDateTime tests it
// before calling.
int DaysInMonth(int year, int month) {
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsGregorianLeap(year) ? 29 : kDays[month - 1];
}

// Days since 1 March of year 0 for a date of the Gregorian calendar.
int64_t DaysFromCivil(int year, int month, int day) {
    // Years start in March here, which puts the leap day last. 30 December 1899 is year 299 of era
    // 4, day 304, so the sum is 4 * 146097 + 109511 = 693899, the epoch constant.
    const int64_t y = month <= 2 ? year - 1 : year;
    const int64_t era = y / 400;  // years are positive here
    const int64_t yearOfEra = y - era * 400;
    const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra;
}

void CivilFromDays(int64_t days, int* year, int* month, int* day) {
    const int64_t era = days / 146097;
    const int64_t dayOfEra = days - era * 146097;
    // The divisions take out the leap days before dividing by 365; the last one keeps day 146096,
    // the closing 29 February, in year 399 instead of 400.
    const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int64_t mp = (5 * dayOfYear + 2) / 153;
    *day = static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1);
    *month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    *year = static_cast<int>(yearOfEra + era * 400 + (*month <= 2 ? 1 : 0));
}

}  // namespace

COleDateTime::COleDateTime() = default;

// Stores the number unchecked with status valid; one outside the calendar shows up only when Split
// refuses it.
COleDateTime::COleDateTime(DATE value) : m_dt(value) {}

COleDateTime::COleDateTime(int year, int month, int day, int hour, int minute, int second) {
    SetDateTime(year, month, day, hour, minute, second);
}

int COleDateTime::SetDateTime(int year, int month, int day, int hour, int minute, int second) {
    const bool exists = year >= kMinYear && year <= kMaxYear && month >= 1 && month <= 12 && day >= 1 &&
                        day <= DaysInMonth(year, month) && hour >= 0 && hour < 24 && minute >= 0 && minute < 60 &&
                        second >= 0 && second < 60;
    if (!exists) {
        m_dt = 0;
        m_status = invalid;
        return 1;
    }
    const double days = static_cast<double>(DaysFromCivil(year, month, day) - kEpochDays);
    const double time = (hour * 3600 + minute * 60 + second) / 86400.0;
    // Before the epoch the fraction is subtracted: 28 December 1899 at 18:00 is -2 - 0.75 = -2.75.
    m_dt = days >= 0 ? days + time : days - time;
    m_status = valid;
    return 0;
}

bool COleDateTime::Split(Parts* parts) const {
    // A NaN would pass both range tests below, as its comparisons are false, and then reach the
    // integer conversions.
    if (m_status != valid || !std::isfinite(m_dt)) return false;
    const double whole = std::trunc(m_dt);
    const double minDays = static_cast<double>(DaysFromCivil(kMinYear, 1, 1) - kEpochDays);
    const double maxDays = static_cast<double>(DaysFromCivil(kMaxYear, 12, 31) - kEpochDays);
    if (whole < minDays || whole > maxDays) return false;
    // The fraction is the time of day on either side of the epoch; rounded to the second.
    int64_t seconds = std::llround(std::fabs(m_dt - whole) * 86400.0);
    int64_t days = static_cast<int64_t>(whole);
    if (seconds >= 86400) {
        seconds -= 86400;
        days += whole >= 0 ? 1 : -1;
    }
    CivilFromDays(days + kEpochDays, &parts->m_year, &parts->m_month, &parts->m_day);
    parts->m_hour = static_cast<int>(seconds / 3600);
    parts->m_minute = static_cast<int>(seconds / 60 % 60);
    parts->m_second = static_cast<int>(seconds % 60);
    return true;
}

int COleDateTime::GetYear() const {
    Parts p;
    return Split(&p) ? p.m_year : -1;
}
int COleDateTime::GetMonth() const {
    Parts p;
    return Split(&p) ? p.m_month : -1;
}
int COleDateTime::GetDay() const {
    Parts p;
    return Split(&p) ? p.m_day : -1;
}
int COleDateTime::GetHour() const {
    Parts p;
    return Split(&p) ? p.m_hour : -1;
}
int COleDateTime::GetMinute() const {
    Parts p;
    return Split(&p) ? p.m_minute : -1;
}
int COleDateTime::GetSecond() const {
    Parts p;
    return Split(&p) ? p.m_second : -1;
}
