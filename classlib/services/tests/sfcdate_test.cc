// clDATE: the byte layout and its two 32-bit readings, validity and day
// clamping (every year divisible by 4 is leap, 1900 included), comparison
// in date order, loading by parts, month names, the day-first text parser
// with today fixed to 20 June 2024, the text form in both orders, adding
// months, and conversion to and from the framework's COleDateTime.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "classlib/services/sfcdate.h"

namespace {

// Every test runs with the same fixed "today", because text without a month or a year is completed
// from the current date and short years are resolved against it.
class SfcDateTest : public testing::Test {
protected:
    void SetUp() override { clDATE::TestSetCurrentDate(clDATE(2024, 6, 20).GetBufDate()); }
    // The fixed date is static state that outlives the fixture object. Zero switches back to the
    // real clock, so later tests in the process do not inherit June 2024.
    void TearDown() override { clDATE::TestSetCurrentDate(0); }
};

// Prints the stored fields without padding or checking, so a date left invalid by a failed load
// can still be compared, for example as "2000-13-1".
std::string Ymd(const clDATE& d) {
    char text[32];
    std::snprintf(text, sizeof text, "%u-%u-%u", d.GetYear(), d.GetMonth(), d.GetDay());
    return text;
}

}  // namespace

TEST_F(SfcDateTest, BytesAreInDateOrder) {
    const clDATE date(2024, 3, 15);
    uint8_t bytes[4];
    std::memcpy(bytes, &date, 4);
    EXPECT_EQ(bytes[0], 0x07);
    EXPECT_EQ(bytes[1], 0xE8);
    EXPECT_EQ(bytes[2], 0x03);
    EXPECT_EQ(bytes[3], 0x0F);
    EXPECT_EQ(date.GetComparableDate(), 0x07E8030Fu);
    // The same four bytes read with the day in the top byte, so this value must not be used for
    // ordering: 15 March 2024 gives 0x0F03E807, which is greater than 0x0102E907 for 1 February
    // 2025. GetComparableDate puts the year on top and does sort.
    EXPECT_EQ(date.GetBufDate(), 0x0F03E807u);
    EXPECT_EQ(date.ExportDate(), 0x0F03E807u);
    EXPECT_EQ(date.GetSizeBuf(), 4u);

    clDATE back;
    EXPECT_TRUE(back.LoadComparableDate(0x07E8030Fu));
    EXPECT_EQ(back, date);
    EXPECT_FALSE(back.LoadComparableDate(0x07E80D01u));  // month 13
    clDATE raw(0x0F03E807u);
    EXPECT_EQ(Ymd(raw), "2024-3-15");
    raw = 0u;
    EXPECT_TRUE(raw.IsEmpty());
}

TEST_F(SfcDateTest, DayValidityAndClamping) {
    struct Case {
        WORD year, month, day;
        WORD clamped;
    } cases[] = {
        {2023, 2, 29, 28}, {2024, 2, 29, 29}, {1900, 2, 29, 29}, {2100, 2, 29, 29},
        {2024, 2, 30, 29}, {2023, 2, 30, 28}, {2023, 2, 31, 28}, {2024, 2, 31, 29},
        {2024, 4, 31, 30}, {2024, 6, 31, 30}, {2024, 9, 31, 30}, {2024, 11, 31, 30},
        {2024, 1, 31, 31}, {2024, 12, 31, 31}, {2024, 4, 30, 30}, {2024, 5, 28, 28},
        {2024, 5, 0, 0},   {2024, 5, 32, 0},   {2024, 13, 31, 0}, {2024, 13, 30, 30},
        {2024, 0, 29, 29}, {2024, 5, 255, 0},
    };
    // _CheckDay returns the day to use, or 0 when it has none to offer. The month matters only
    // from day 29 up, and an impossible month is refused only with day 31: month 13 keeps day 30
    // but turns day 31 into 0. CheckDay accepts a day that comes back unchanged, which is why day
    // 0 passes while 32, also answered with 0, fails.
    for (const Case& c : cases) {
        clDATE date;
        date._SetYear(c.year);
        date._SetMonth(c.month);
        date._SetDay(c.day);
        EXPECT_EQ(date._CheckDay(), c.clamped) << c.year << "-" << c.month << "-" << c.day;
        EXPECT_EQ(date.CheckDay(), c.clamped == c.day) << c.year << "-" << c.month << "-" << c.day;
    }
    EXPECT_TRUE(clDATE(1900, 2, 29).CheckDate());
    // The day check alone lets day 1 of month 13 through, so CheckDate has to test the month
    // itself.
    EXPECT_FALSE(clDATE(0x010DE807u).CheckDate());  // month 13, day 1
    EXPECT_TRUE(clDATE().CheckYear());
}

TEST_F(SfcDateTest, DayZeroIsValidAndSortsFirst) {
    const clDATE zero(2024, 3, 0);
    EXPECT_TRUE(zero.CheckDate());
    EXPECT_LT(zero, clDATE(2024, 3, 1));
    EXPECT_EQ(std::string(zero.strGetDate(".", nullptr, FALSE)), "00.03.2024");
}

TEST_F(SfcDateTest, ComparisonFollowsTheCalendar) {
    // Neighbouring dates differ first in the year, the day and the month in turn. The earliest, a,
    // has the largest day and month, so a comparison that did not start with the year would
    // misplace it.
    const clDATE a(2027, 12, 31), b(2028, 1, 1), c(2028, 1, 2), d(2028, 2, 1);
    EXPECT_LT(a, b);
    EXPECT_LT(b, c);
    EXPECT_LT(c, d);
    EXPECT_GT(d, a);
    EXPECT_LE(b, clDATE(2028, 1, 1));
    EXPECT_GE(b, clDATE(2028, 1, 1));
    EXPECT_NE(a, b);
    EXPECT_EQ(a.CompareDate(b), -1);
    EXPECT_EQ(d.CompareDate(b), 1);
    EXPECT_EQ(c.CompareDate(b), 1);
    // The result is a difference, here 300 - 200, and not just -1, 0 or 1. Callers may rely on its
    // sign only.
    EXPECT_EQ(clDATE(300, 1, 1).CompareDate(clDATE(200, 1, 1)), 100);
    EXPECT_LT(clDATE(), clDATE(1, 1, 1));  // the empty date first
    // Year bytes from 0x80 on: years compare unsigned.
    EXPECT_LT(clDATE(0x7FFF, 1, 1), clDATE(0x8000, 1, 1));
    EXPECT_LT(clDATE(2024, 1, 1), clDATE(0xFFFFFFFFu));  // the invalid date last
}

// A refused load by parts discards the old value as well, unlike the text parser, which can leave
// a mixture of old and new fields.
TEST_F(SfcDateTest, LoadByPartsEmptiesOnFailure) {
    clDATE date(2020, 1, 1);
    EXPECT_FALSE(date.LoadDate(2024, 13, 1));
    EXPECT_TRUE(date.IsEmpty());
    EXPECT_FALSE(date.LoadDate(2023, 2, 29));
    EXPECT_TRUE(date.IsEmpty());
    EXPECT_TRUE(date.LoadDate(2024, 2, 29));
    EXPECT_EQ(Ymd(date), "2024-2-29");
    date.Empty();
    EXPECT_EQ(date.GetBufDate(), 0u);
}

TEST_F(SfcDateTest, MonthNames) {
    struct Case {
        const char* name;
        WORD month;  // 0: refused
    } cases[] = {
        {"январь", 1},   {"января", 1},    {"Февраль", 2},   {"МАРТА", 3},    {"март", 3},
        {"апреля", 4},   {"май", 5},       {"МАЙ", 5},       {"Мая", 5},      {"июнь", 6},
        {"июля", 7},     {"августа", 8},   {"сентябрь", 9},  {"сентября", 9}, {"октябрь", 10},
        {"ноября", 11},  {"декабря", 12},  {"майский", 0},   {"мартовский", 0}, {"янв", 1},
        {"ян", 0},       {"march", 0},     {"", 0},          {"сентябрьскийййййййййййййййййййййй", 0},
    };
    for (const Case& c : cases) {
        // Starts in July so that a refused name shows as an unchanged month. Full names match in
        // either case form and any letter case, but a longer word that merely begins with a month
        // name is refused.
        clDATE date(2024, 7, 1);
        EXPECT_EQ(date._SetMonth(c.name) != 0, c.month != 0) << c.name;
        EXPECT_EQ(date.GetMonth(), c.month ? c.month : 7) << c.name;
    }
    clDATE date;
    EXPECT_FALSE(date._SetMonth(static_cast<const char*>(nullptr)));
}

// A short year becomes the latest year up to 2024 that ends in the typed digits: "24" gives 2024,
// "25" gives 1925, "7" gives 2017 because 2027 is still ahead, and "025" gives 1025.
TEST_F(SfcDateTest, ParsingDayFirstText) {
    struct Case {
        const char* text;
        BOOL result;
        const char* ymd;  // the fields afterwards
    } cases[] = {
        {"5.3.99", TRUE, "1999-3-5"},      {"5.3.24", TRUE, "2024-3-5"},     {"5.3.25", TRUE, "1925-3-5"},
        {"5.3.7", TRUE, "2017-3-5"},       {"5.3.4", TRUE, "2024-3-5"},      {"5.3.024", TRUE, "2024-3-5"},
        {"5.3.025", TRUE, "1025-3-5"},     {"5 марта 2024", TRUE, "2024-3-5"}, {"05/03/2024", TRUE, "2024-3-5"},
        {"  15.03.2024 г.", TRUE, "2024-3-15"}, {"5", TRUE, "2024-6-5"},     {"5.3", TRUE, "2024-3-5"},
        {"5 МАЯ", TRUE, "2024-5-5"},       {"29.2.2023", FALSE, "2023-2-29"}, {"29.2.1900", TRUE, "1900-2-29"},
        {"31.4.2024", FALSE, "2024-4-31"}, {"123.3.2024", FALSE, "2000-1-1"}, {"5.13.2024", FALSE, "2000-13-1"},
        {"5.марток.2024", FALSE, "2000-1-1"}, {"5..2024", FALSE, "2000-1-1"}, {"5.3.12345", FALSE, "2000-3-1"},
        {"   ", FALSE, "2000-1-1"},        {".3.2024", TRUE, "2024-3-0"},
    };
    // The start value shows which fields a failed parse has already stored. "5.3.12345" leaves
    // 2000-3-1: the month was taken, the year refused and the day not yet written. "29.2.2023"
    // stores all three before the day proves invalid, so after FALSE the date must not be used.
    for (const Case& c : cases) {
        clDATE date(2000, 1, 1);
        EXPECT_EQ(date.LoadDate(c.text), c.result) << c.text;
        EXPECT_EQ(Ymd(date), c.ymd) << c.text;
    }
    clDATE date(2000, 1, 1);
    // Empty and null text succeed and clear the date, whereas blanks alone fail and leave it as it
    // was.
    EXPECT_TRUE(date.LoadDate(""));
    EXPECT_TRUE(date.IsEmpty());
    date = clDATE(2000, 1, 1);
    EXPECT_TRUE(date.LoadDate(static_cast<const char*>(nullptr)));
    EXPECT_TRUE(date.IsEmpty());
}

TEST_F(SfcDateTest, TextForms) {
    struct Case {
        DWORD raw;
        const char* separator;
        BOOL yearFirst;
        const char* expected;
    } cases[] = {
        {clDATE(2024, 3, 15).GetBufDate(), ".", FALSE, "15.03.2024"},
        {clDATE(2024, 3, 15).GetBufDate(), "/", FALSE, "15/03/2024"},
        {clDATE(2024, 3, 15).GetBufDate(), nullptr, TRUE, "20240315"},
        {clDATE(2024, 3, 15).GetBufDate(), "", FALSE, "15032024"},
        {clDATE(987, 1, 2).GetBufDate(), ".", FALSE, "02.01.0987"},
        {0x1F0DE807u, ".", FALSE, "****2024"},     // month 13, day 31
        {0x1E02E707u, ".", FALSE, "**02.2023"},    // 30 February: "**" takes no separator
        {0x1E02E707u, nullptr, TRUE, "202302**"},
        {0, ".", FALSE, ""},
        {0xFFFFFFFFu, ".", FALSE, ""},
    };
    for (const Case& c : cases) {
        // The old text proves that an empty or invalid date still writes a terminator instead of
        // leaving the buffer alone.
        char buffer[32] = "leftover text";
        const clDATE date(c.raw);
        EXPECT_EQ(date.strGetDate(c.separator, buffer, c.yearFirst), buffer);
        EXPECT_STREQ(buffer, c.expected) << c.raw;
    }
    // The shared buffer is one for all calls and cuts text at 32 bytes.
    const clDATE date(2024, 3, 15);
    char* shared = date.strGetDate(".", nullptr, FALSE);
    EXPECT_STREQ(shared, "15.03.2024");
    // Formatting an empty date returns the same pointer and wipes the earlier text, so a caller
    // must copy the result before the next call that passes no buffer.
    EXPECT_EQ(clDATE().strGetDate(".", nullptr, FALSE), shared);
    EXPECT_STREQ(shared, "");
    // Eight digits and two separators of 20 characters would need 48 characters; 31 and the
    // terminator fit.
    EXPECT_EQ(std::strlen(date.strGetDate("--------------------", nullptr, FALSE)), 31u);
}

// The day is kept where the target month has it and otherwise cut to that month's last day. Going
// back 17 months from May 2024 crosses two year ends and lands in December 2022. Reaching December
// exactly must not carry into the next year.
TEST_F(SfcDateTest, AddingMonths) {
    struct Case {
        clDATE start;
        int months;
        const char* ymd;
    } cases[] = {
        {clDATE(2024, 1, 15), -1, "2023-12-15"}, {clDATE(2024, 1, 31), 1, "2024-2-29"},
        {clDATE(2024, 2, 29), 12, "2025-2-28"},  {clDATE(2024, 3, 31), 1, "2024-4-30"},
        {clDATE(2024, 12, 10), 1, "2025-1-10"},  {clDATE(2024, 11, 10), 1, "2024-12-10"},
        {clDATE(2024, 5, 10), -17, "2022-12-10"}, {clDATE(2024, 5, 10), 0, "2024-5-10"},
        {clDATE(2023, 1, 31), 13, "2024-2-29"},
    };
    for (const Case& c : cases) {
        clDATE date = c.start;
        EXPECT_EQ(&date.MonthAdd(c.months), &date);
        EXPECT_EQ(Ymd(date), c.ymd) << Ymd(c.start) << " + " << c.months;
    }
}

TEST_F(SfcDateTest, CurrentDateComesFromTheClockWithoutTheHook) {
    EXPECT_EQ(Ymd(clDATE::GetCurrentDate()), "2024-6-20");
    clDATE::TestSetCurrentDate(0);
    const clDATE today = clDATE::GetCurrentDate();
    EXPECT_TRUE(today.CheckDate());
    // Only a lower bound can be checked, as the real clock is in use here.
    EXPECT_GE(today.GetYear(), 2024);
}

TEST_F(SfcDateTest, OleDateTimeBothWays) {
    const clDATE fromValid(COleDateTime(2024, 3, 15, 17, 30, 0));
    EXPECT_EQ(Ymd(fromValid), "2024-3-15");
    clDATE date(2020, 1, 1);
    EXPECT_TRUE(date.LoadDate(COleDateTime(1999, 12, 31, 0, 0, 0)));
    EXPECT_EQ(Ymd(date), "1999-12-31");

    COleDateTime nullValue(0.0);
    nullValue.SetStatus(COleDateTime::null);
    EXPECT_FALSE(date.LoadDate(nullValue));
    EXPECT_TRUE(date.IsEmpty());
    COleDateTime invalidValue;
    invalidValue.SetStatus(COleDateTime::invalid);
    EXPECT_FALSE(date.LoadDate(invalidValue));
    // Both failed loads return FALSE, and only the stored value tells them apart: null leaves the
    // empty date, invalid leaves all bits set. The conversions back to COleDateTime below keep the
    // same distinction.
    EXPECT_EQ(date.GetBufDate(), 0xFFFFFFFFu);

    const COleDateTime midnight = clDATE(2024, 3, 15);
    EXPECT_EQ(midnight.GetStatus(), COleDateTime::valid);
    // COleDateTime counts days from 30 December 1899, with the time of day as the fraction, so a
    // whole number means midnight.
    EXPECT_DOUBLE_EQ(midnight.m_dt, 45366.0);
    const COleDateTime empty = clDATE();
    EXPECT_EQ(empty.GetStatus(), COleDateTime::null);
    EXPECT_DOUBLE_EQ(empty.m_dt, 0.0);
    EXPECT_EQ(static_cast<COleDateTime>(clDATE(0xFFFFFFFFu)).GetStatus(), COleDateTime::invalid);
    // Valid here by the every-fourth-year rule, but not a Gregorian day.
    EXPECT_EQ(static_cast<COleDateTime>(clDATE(1900, 2, 29)).GetStatus(), COleDateTime::invalid);
}
