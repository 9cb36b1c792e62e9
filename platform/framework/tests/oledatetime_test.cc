// COleDateTime: known DATE values of the calendar (the epoch, dates before
// it with their forward-counting time, leap days with the century rule),
// dates that do not exist becoming invalid, and the parts of invalid and
// null values.
#include <gtest/gtest.h>

#include "platform/framework/oledatetime.h"

TEST(OleDateTimeTest, KnownValues) {
    // The whole part counts days from 1899-12-30 and the fraction is the time of day, added
    // forward even below zero: -1.25 is one day back at 06:00. 1900-03-01 is 61 because 1900-01-01
    // is 2 and 31 + 28 days follow, with no 29 February.
    struct Case {
        int year, month, day, hour, minute, second;
        DATE value;
    } cases[] = {
        {1899, 12, 30, 0, 0, 0, 0.0},      {1899, 12, 31, 0, 0, 0, 1.0},    {1900, 1, 1, 0, 0, 0, 2.0},
        {1900, 3, 1, 0, 0, 0, 61.0},       {1899, 12, 29, 6, 0, 0, -1.25},  {2000, 2, 29, 0, 0, 0, 36585.0},
        {2024, 3, 15, 12, 0, 0, 45366.5},  {100, 1, 1, 0, 0, 0, -657434.0}, {9999, 12, 31, 0, 0, 0, 2958465.0},
    };
    for (const Case& c : cases) {
        const COleDateTime made(c.year, c.month, c.day, c.hour, c.minute, c.second);
        EXPECT_EQ(made.GetStatus(), COleDateTime::valid) << c.value;
        EXPECT_DOUBLE_EQ(made.m_dt, c.value);
        // Reads the number back on its own, so an error in one direction cannot hide behind the
        // same error in the other.
        const COleDateTime read(c.value);
        EXPECT_EQ(read.GetYear(), c.year) << c.value;
        EXPECT_EQ(read.GetMonth(), c.month) << c.value;
        EXPECT_EQ(read.GetDay(), c.day) << c.value;
        EXPECT_EQ(read.GetHour(), c.hour) << c.value;
        EXPECT_EQ(read.GetMinute(), c.minute) << c.value;
    }
}

TEST(OleDateTimeTest, DatesThatDoNotExistAreInvalid) {
    struct Case {
        int year, month, day;
    } cases[] = {{1900, 2, 29}, {2023, 2, 29}, {2024, 4, 31}, {2024, 13, 1}, {2024, 0, 1},
                 {2024, 1, 0},  {99, 12, 31},  {10000, 1, 1}};
    for (const Case& c : cases) {
        COleDateTime date;
        // The result is 1 for failure and 0 for success, so it must not be read as a success flag.
        EXPECT_EQ(date.SetDate(c.year, c.month, c.day), 1) << c.year << "-" << c.month << "-" << c.day;
        EXPECT_EQ(date.GetStatus(), COleDateTime::invalid);
        EXPECT_EQ(date.GetYear(), -1);
    }
    COleDateTime date;
    EXPECT_EQ(date.SetDate(2024, 2, 29), 0);
    EXPECT_EQ(date.GetStatus(), COleDateTime::valid);
    // Hour 24 is refused, not carried over to the next day.
    EXPECT_EQ(COleDateTime(2024, 1, 1, 24, 0, 0).GetStatus(), COleDateTime::invalid);
}

TEST(OleDateTimeTest, NullAndOutOfRangeValuesHaveNoParts) {
    COleDateTime date(0.0);
    // The status decides, not the number: 0.0 alone would give day 30.
    date.SetStatus(COleDateTime::null);
    EXPECT_EQ(date.GetDay(), -1);
    // 3e6 lies above 2958465, the value of 9999-12-31, and -7e5 below -657434, that of year 100's
    // first day.
    EXPECT_EQ(COleDateTime(3e6).GetYear(), -1);
    EXPECT_EQ(COleDateTime(-7e5).GetYear(), -1);
}
