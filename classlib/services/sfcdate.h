// clDATE: the system's calendar date, four bytes whose order is the date
// order, so that dates stored in bases compare byte by byte and as
// big-endian 32-bit numbers.
//
//   OFFSET  SIZE  MEANING
//   0       1     year, high byte
//   1       1     year, low byte
//   2       1     month, 1-12
//   3       1     day, 1-31 (0 counts as a valid day)
//
// The raw value (GetBufDate) is these bytes read little-endian; the
// comparable value (GetComparableDate) is the same bytes read big-endian:
// year * 65536 + month * 256 + day. Raw 0 is the empty date, raw 0xFFFFFFFF
// the invalid date; both print as empty text.
//
// Every year divisible by 4 is a leap year (no century rule), so 29 February
// 1900 is a valid date here (the framework's COleDateTime, which follows the
// Gregorian calendar, takes that date as invalid).
#pragma once

#include "platform/framework/oledatetime.h"
#include "platform/win/types.h"

class clDATE {
public:
    clDATE(DWORD raw = 0) { LoadDate(raw); }
    clDATE(WORD year, WORD month, WORD day) { LoadDate(year, month, day); }
    clDATE(const COleDateTime& value) { LoadDate(value); }

    // The stored size in bytes.
    unsigned GetSizeBuf() const { return 4; }

    DWORD GetBufDate() const;
    DWORD ExportDate() const { return GetBufDate(); }
    DWORD GetComparableDate() const;
    // Stores the bytes of a comparable value; returns CheckDate.
    BOOL LoadComparableDate(DWORD comparable);

    WORD GetYear() const { return static_cast<WORD>(m_yearHigh << 8 | m_yearLow); }
    WORD GetMonth() const { return m_month; }
    WORD GetDay() const { return m_day; }

    bool operator==(const clDATE& other) const { return CompareDate(other) == 0; }
    bool operator!=(const clDATE& other) const { return CompareDate(other) != 0; }
    bool operator<(const clDATE& other) const { return CompareDate(other) < 0; }
    bool operator<=(const clDATE& other) const { return CompareDate(other) <= 0; }
    bool operator>(const clDATE& other) const { return CompareDate(other) > 0; }
    bool operator>=(const clDATE& other) const { return CompareDate(other) >= 0; }

    BOOL IsEmpty() const { return GetBufDate() == 0; }
    void Empty() { LoadDate(static_cast<DWORD>(0)); }

    // The month is 1-12 and the day valid.
    BOOL CheckDate() const { return CheckMonth() && CheckDay(); }
    // The day equals its clamped value (_CheckDay).
    BOOL CheckDay() const { return m_day == _CheckDay(); }
    BOOL CheckMonth() const { return m_month >= 1 && m_month <= 12; }
    BOOL CheckYear() const { return TRUE; }
    // The day clamped to its month: 0 for day 0 or above 31, the last day of
    // the month for days past it (0 for day 31 without a valid month).
    WORD _CheckDay() const;

    BOOL _SetYear(WORD year);
    // Stores the low byte; true when month is 1-12.
    BOOL _SetMonth(WORD month);
    // Sets the month from a Russian month name (any case, shorter than 32
    // characters, a name's known forms only); false leaves the month as it was.
    BOOL _SetMonth(const char* name);
    // Stores the low byte; returns CheckDay.
    BOOL _SetDay(WORD day);

    // Stores raw unchanged; returns CheckDate.
    BOOL LoadDate(DWORD raw);
    // Year, month, day in this order; when one fails the date becomes empty and the result is 0.
    BOOL LoadDate(WORD year, WORD month, WORD day);
    // Parses day, month and year: "15.03.2024", "15/3/24", "15 марта 2024",
    // "15" (this month); null or empty text gives the empty date and 1.
    // Missing parts come from today; one to three year digits complete to
    // the latest year not after this one. 0 on failure, with the fields set
    // before the failing step kept.
    BOOL LoadDate(const char* text);
    // A null value gives the empty date, an invalid one the invalid date
    // (result 0 for both); a valid one loads its year, month and day.
    BOOL LoadDate(const COleDateTime& value);

    // The empty date gives a null value (0), the invalid date an invalid
    // one; else the date at midnight (invalid where the Gregorian calendar
    // has no such day).
    operator COleDateTime() const;

    clDATE& operator=(DWORD raw) {
        LoadDate(raw);
        return *this;
    }

    // The text form: day first ("15.03.2024" with ".") or year first
    // ("20240315" without a separator); a field that is not valid prints as
    // "**". A null buffer means a 32-byte buffer shared by all calls (longer
    // text is cut there); a caller's buffer must hold 10 bytes plus twice
    // the separator's length. Returns the buffer.
    char* strGetDate(const char* separator, char* buffer, BOOL yearFirst) const;

    // Today from the local clock.
    static clDATE GetCurrentDate();
    // Makes GetCurrentDate answer date instead of the clock (raw 0: the clock again).
    static void TestSetCurrentDate(DWORD raw);

    // Year difference, else month difference, else day difference (this minus other).
    int CompareDate(const clDATE& other) const;

    // Adds n months (negative goes back); the day is clamped to the new month.
    clDATE& MonthAdd(int n);

private:
    BYTE m_yearHigh = 0;
    BYTE m_yearLow = 0;
    BYTE m_month = 0;
    BYTE m_day = 0;
};
static_assert(sizeof(clDATE) == 4, "clDATE is stored as four bytes");
