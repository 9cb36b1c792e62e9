// COleDateTime: the class library's date and time, a DATE value (days since
// 30 December 1899 at midnight, the time of day as the fraction; before that
// day the fraction still counts forwards from midnight, so -1.25 is
// 29 December 1899 at 6:00) with a status: valid, invalid or null.
//
// The calendar is the Gregorian one with its century rule (29 February 1900
// does not exist here), from 1 January 100 to 31 December 9999. Setting a
// date or time outside it, or one that does not exist, makes the value
// invalid. This is the part of the type the system's date class uses: no
// spans, no formatting.
#pragma once

#include "platform/win/types.h"

typedef double DATE;

class COleDateTime {
public:
    enum DateTimeStatus { valid = 0, invalid = 1, null = 2 };

    // Valid, at 30 December 1899 midnight (DATE 0).
    COleDateTime();
    COleDateTime(DATE value);
    COleDateTime(int year, int month, int day, int hour, int minute, int second);

    DateTimeStatus GetStatus() const { return m_status; }
    void SetStatus(DateTimeStatus status) { m_status = status; }

    // 0 and valid status when the date and time exist, else 1 and invalid status.
    int SetDateTime(int year, int month, int day, int hour, int minute, int second);
    int SetDate(int year, int month, int day) { return SetDateTime(year, month, day, 0, 0, 0); }

    // The parts of a valid value; -1 for an invalid or null one.
    int GetYear() const;
    int GetMonth() const;
    int GetDay() const;
    int GetHour() const;
    int GetMinute() const;
    int GetSecond() const;

    operator DATE() const { return m_dt; }

    DATE m_dt = 0;
    DateTimeStatus m_status = valid;

private:
    struct Parts {
        int m_year, m_month, m_day, m_hour, m_minute, m_second;
    };
    bool Split(Parts* parts) const;
};
