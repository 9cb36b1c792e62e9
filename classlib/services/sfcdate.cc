/*
 * Packs a calendar date into four bytes and converts it to and from raw and comparable numbers,
 * separate fields, text and COleDateTime. The day check reads the year and month already stored,
 * so loading from separate fields sets year, month and day in that order. The same clamping rule
 * serves validation, printing and month arithmetic.
 */
#include "classlib/services/sfcdate.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

namespace {

bool IsLeapYear(WORD year) { return year % 4 == 0; }

// A raw date that replaces today; 0 makes GetCurrentDate read the clock.
DWORD g_testToday = 0;

}  // namespace

// For 15 March 2024 the bytes are 07 E8 03 0F, so this gives 0x0F03E807 while GetComparableDate
// gives 0x07E8030F. Only the comparable form sorts by date.
DWORD clDATE::GetBufDate() const {
    return static_cast<DWORD>(m_yearHigh) | static_cast<DWORD>(m_yearLow) << 8 |
           static_cast<DWORD>(m_month) << 16 | static_cast<DWORD>(m_day) << 24;
}

DWORD clDATE::GetComparableDate() const {
    return static_cast<DWORD>(m_yearHigh) << 24 | static_cast<DWORD>(m_yearLow) << 16 |
           static_cast<DWORD>(m_month) << 8 | static_cast<DWORD>(m_day);
}

BOOL clDATE::LoadComparableDate(DWORD comparable) {
    m_yearHigh = static_cast<BYTE>(comparable >> 24);
    m_yearLow = static_cast<BYTE>(comparable >> 16);
    m_month = static_cast<BYTE>(comparable >> 8);
    m_day = static_cast<BYTE>(comparable);
    return CheckDate();
}

BOOL clDATE::LoadDate(DWORD raw) {
    m_yearHigh = static_cast<BYTE>(raw);
    m_yearLow = static_cast<BYTE>(raw >> 8);
    m_month = static_cast<BYTE>(raw >> 16);
    m_day = static_cast<BYTE>(raw >> 24);
    return CheckDate();
}

BOOL clDATE::LoadDate(WORD year, WORD month, WORD day) {
    // The order matters, since _SetDay checks against the year and month just stored. For 30
    // February 2023 the day clamps to 28, which differs from 30, so the date is emptied.
    if (_SetYear(year) && _SetMonth(month) && _SetDay(day)) return TRUE;
    Empty();
    return FALSE;
}

// Day 31 is the one value that needs a valid month: with month 13 it gives 0, while day 30 still
// gives 30 and so passes CheckDay.
WORD clDATE::_CheckDay() const {
    const WORD february = IsLeapYear(GetYear()) ? 29 : 28;
    switch (m_day) {
        case 29:
            return m_month == 2 ? february : 29;
        case 30:
            return m_month == 2 ? february : 30;
        case 31:
            if (!CheckMonth()) return 0;
            if (m_month == 2) return february;
            if (m_month == 4 || m_month == 6 || m_month == 9 || m_month == 11) return 30;
            return 31;
        default:
            return m_day <= 28 ? m_day : 0;
    }
}

BOOL clDATE::_SetYear(WORD year) {
    m_yearHigh = static_cast<BYTE>(year >> 8);
    m_yearLow = static_cast<BYTE>(year);
    return TRUE;
}

BOOL clDATE::_SetMonth(WORD month) {
    m_month = static_cast<BYTE>(month);
    return month >= 1 && month <= 12;
}

BOOL clDATE::_SetDay(WORD day) {
    m_day = static_cast<BYTE>(day);
    return CheckDay();
}

char* clDATE::strGetDate(const char* separator, char* buffer, BOOL yearFirst) const {
    // The next call with a null buffer overwrites the text returned from here.
    static char shared[32];
    char* out = buffer ? buffer : shared;
    out[0] = '\0';
    if (GetBufDate() == 0 || GetBufDate() == 0xFFFFFFFFu) return out;
    if (!separator) separator = "";

    auto field = [&](unsigned value, bool valid) {
        if (!valid) return std::string("**");
        char digits[8];
        std::snprintf(digits, sizeof digits, "%02u", value);
        return std::string(digits) + separator;
    };
    char year[8];
    // A year above 9999 takes five digits. With four digits for day and month and the terminator,
    // that makes the 10 bytes a caller's buffer needs besides the separators.
    std::snprintf(year, sizeof year, "%04u", static_cast<unsigned>(GetYear()));
    const std::string day = field(m_day, CheckDay());
    const std::string month = field(m_month, CheckMonth());
    const std::string text = yearFirst ? year + month + day : day + month + year;

    const size_t length = buffer ? text.size() : std::min(text.size(), sizeof shared - 1);
    std::memcpy(out, text.data(), length);
    out[length] = '\0';
    return out;
}

BOOL clDATE::LoadDate(const COleDateTime& value) {
    switch (value.GetStatus()) {
        case COleDateTime::null:
            Empty();
            return FALSE;
        case COleDateTime::invalid:
            // The cast selects the raw overload, which stores 0xFF in all four bytes.
            LoadDate(static_cast<DWORD>(0xFFFFFFFFu));
            return FALSE;
        default:
            return LoadDate(static_cast<WORD>(value.GetYear()), static_cast<WORD>(value.GetMonth()),
                            static_cast<WORD>(value.GetDay()));
    }
}

clDATE::operator COleDateTime() const {
    COleDateTime value(0.0);
    if (IsEmpty()) {
        value.SetStatus(COleDateTime::null);
    } else if (GetBufDate() == 0xFFFFFFFFu) {
        value.SetStatus(COleDateTime::invalid);
    } else {
        value.SetDate(GetYear(), GetMonth(), GetDay());
    }
    return value;
}

void clDATE::TestSetCurrentDate(DWORD raw) { g_testToday = raw; }

clDATE clDATE::GetCurrentDate() {
    if (g_testToday) return clDATE(g_testToday);
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return clDATE(static_cast<WORD>(local.tm_year + 1900), static_cast<WORD>(local.tm_mon + 1),
                  static_cast<WORD>(local.tm_mday));
}

// Only the sign and zero are comparable between calls: a result of 1 may mean one year, one month
// or one day.
int clDATE::CompareDate(const clDATE& other) const {
    if (GetYear() != other.GetYear()) return static_cast<int>(GetYear()) - other.GetYear();
    if (m_month != other.m_month) return static_cast<int>(m_month) - other.m_month;
    return static_cast<int>(m_day) - other.m_day;
}

// Works on a running month count, year * 12 + month. As months start at 1, December leaves
// remainder 0 and a quotient one too high: November 2024 plus 1 is 24300, which divides to 2025
// remainder 0 and is stored as December 2024.
clDATE& clDATE::MonthAdd(int n) {
    const int64_t t = static_cast<int64_t>(GetYear()) * 12 + m_month + n;
    const int64_t q = t / 12;
    const int64_t r = t % 12;
    if (r == 0) {
        _SetYear(static_cast<WORD>(q - 1));
        m_month = 12;
    } else {
        _SetYear(static_cast<WORD>(q));
        m_month = static_cast<BYTE>(r);
    }
    // Clamped last, because the new year and month set the limit: 31 January 2024 plus one month
    // becomes 29 February.
    m_day = static_cast<BYTE>(_CheckDay());
    return *this;
}
