/*
 * Converts between the host clock's nanoseconds, FILETIME and calendar fields, with a 64-bit count
 * of 100-ns ticks as the common form. The clock is read through ClOsEnv::Current(), so an
 * installed test environment also controls these functions. Calendar conversions split the ticks
 * into whole days and a rest, and shift the days to a count from 0000-03-01. Local time is the
 * same tick count moved by the present UTC offset before it is split. The BOOL conversions check
 * their input first and write the output only on success.
 */
#include "platform/win/timeapi.h"

#include <algorithm>
#include <ctime>

#include "platform/win/hresult.h"
#include "platform/win/osenv.h"

namespace {

constexpr uint64_t kTicksPerSecond = 10000000;
constexpr uint64_t kTicksPerDay = kTicksPerSecond * 86400;
// 100-ns ticks from 1601-01-01 to 1970-01-01.
constexpr int64_t kEpochDelta = 116444736000000000LL;
// Days from 0000-03-01 (civil algorithm's origin) to 1601-01-01.
constexpr int64_t kDaysTo1601 = 584694;

// The high half is widened before the shift, since shifting a 32-bit value by 32 is undefined.
uint64_t ToTicks(const FILETIME& ft) { return (static_cast<uint64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime; }

FILETIME FromTicks(uint64_t ticks)
{
    return FILETIME{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
}

// Days since 0000-03-01 of a proleptic Gregorian date, and back.
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d)
{
    // January and February count as months of the year before, which puts the leap day at the end
    // of the counted year.
    y -= m <= 2;
    int64_t era = y / 400;
    unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Months run from March = 0, and (153 * month + 2) / 5 gives the days before one: 31 for
    // April, 61 for May. For 1601-01-01 the year is 1600, era 4, month 10, so doy is 306 and the
    // result 4 * 146097 + 306 = 584694, which is kDaysTo1601.
    unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe);
}

void CivilFromDays(int64_t z, int64_t* y, unsigned* m, unsigned* d)
{
    int64_t era = z / 146097;
    unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes out the leap days so that dividing by 365 gives the year. On the era's last day,
    // 146096, this is (146096 - 100 + 4 - 1) / 365 = 399; without the last term it would be 400,
    // outside the era.
    unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    unsigned mp = (5 * doy + 2) / 153;
    *d = doy - (153 * mp + 2) / 5 + 1;
    *m = mp < 10 ? mp + 3 : mp - 9;
    *y = static_cast<int64_t>(yoe) + era * 400 + (*m <= 2);
}

bool IsLeap(unsigned y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// m must be 1 to 12, as it indexes the table.
unsigned DaysInMonth(unsigned y, unsigned m)
{
    static const unsigned kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

// Seconds east of UTC in force now.
int64_t CurrentBiasSeconds()
{
    time_t now = static_cast<time_t>(ClOsEnv::Current().NowNanos() / 1000000000);
    struct tm local;
    // If the host cannot convert the time, local time equals UTC.
    if (!localtime_r(&now, &local))
        return 0;
    return local.tm_gmtoff;
}

BOOL Invalid()
{
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
}

}  // namespace

FILETIME HostNanosToFileTime(int64_t nanos)
{
    int64_t ticks = nanos / 100 + kEpochDelta;
    return FromTicks(ticks < 0 ? 0 : static_cast<uint64_t>(ticks));
}

int64_t FileTimeToHostNanos(const FILETIME& fileTime)
{
    // Far-future times are clamped to the largest host time.
    uint64_t ticks = std::min<uint64_t>(ToTicks(fileTime), static_cast<uint64_t>(INT64_MAX));
    int64_t sinceEpoch = static_cast<int64_t>(ticks) - kEpochDelta;
    // Compared before multiplying, because a larger count times 100 would not fit in 64 bits.
    return sinceEpoch > INT64_MAX / 100 ? INT64_MAX : sinceEpoch * 100;
}

DWORD GetTickCount() { return ClOsEnv::Current().TickCount(); }

void Sleep(DWORD milliseconds) { ClOsEnv::Current().SleepMillis(milliseconds); }

void GetSystemTimeAsFileTime(FILETIME* fileTime) { *fileTime = HostNanosToFileTime(ClOsEnv::Current().NowNanos()); }

void GetSystemTime(SYSTEMTIME* systemTime)
{
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    FileTimeToSystemTime(&now, systemTime);
}

void GetLocalTime(SYSTEMTIME* systemTime)
{
    FILETIME now, local;
    GetSystemTimeAsFileTime(&now);
    FileTimeToLocalFileTime(&now, &local);
    FileTimeToSystemTime(&local, systemTime);
}

BOOL FileTimeToSystemTime(const FILETIME* fileTime, SYSTEMTIME* systemTime)
{
    if (!fileTime || !systemTime)
        return Invalid();
    uint64_t ticks = ToTicks(*fileTime);
    if (ticks >> 63)
        return Invalid();
    uint64_t days = ticks / kTicksPerDay;
    uint64_t rest = ticks % kTicksPerDay;
    int64_t year;
    unsigned month, day;
    CivilFromDays(static_cast<int64_t>(days) + kDaysTo1601, &year, &month, &day);
    systemTime->wYear = static_cast<WORD>(year);
    systemTime->wMonth = static_cast<WORD>(month);
    systemTime->wDay = static_cast<WORD>(day);
    systemTime->wDayOfWeek = static_cast<WORD>((days + 1) % 7);  // 1601-01-01 was a Monday
    // rest is less than a day, so the hour needs no modulus, unlike the smaller units. Ticks below
    // a millisecond are dropped.
    systemTime->wHour = static_cast<WORD>(rest / (kTicksPerSecond * 3600));
    systemTime->wMinute = static_cast<WORD>(rest / (kTicksPerSecond * 60) % 60);
    systemTime->wSecond = static_cast<WORD>(rest / kTicksPerSecond % 60);
    systemTime->wMilliseconds = static_cast<WORD>(rest / 10000 % 1000);
    return TRUE;
}

BOOL SystemTimeToFileTime(const SYSTEMTIME* systemTime, FILETIME* fileTime)
{
    if (!systemTime || !fileTime)
        return Invalid();
    const SYSTEMTIME& st = *systemTime;
    // The month is checked before DaysInMonth uses it. The lower year limit keeps the day count
    // below from going negative, and the upper one keeps the ticks under 2^63.
    if (st.wYear < 1601 || st.wYear > 30827 || st.wMonth < 1 || st.wMonth > 12 || st.wDay < 1 ||
        st.wDay > DaysInMonth(st.wYear, st.wMonth) || st.wHour > 23 || st.wMinute > 59 || st.wSecond > 59 ||
        st.wMilliseconds > 999)
        return Invalid();
    uint64_t days = static_cast<uint64_t>(DaysFromCivil(st.wYear, st.wMonth, st.wDay) - kDaysTo1601);
    uint64_t ticks = days * kTicksPerDay +
                     ((static_cast<uint64_t>(st.wHour) * 60 + st.wMinute) * 60 + st.wSecond) * kTicksPerSecond +
                     static_cast<uint64_t>(st.wMilliseconds) * 10000;
    *fileTime = FromTicks(ticks);
    return TRUE;
}

BOOL FileTimeToLocalFileTime(const FILETIME* fileTime, FILETIME* localFileTime)
{
    if (!fileTime || !localFileTime)
        return Invalid();
    if (ToTicks(*fileTime) >> 63)
        return Invalid();
    int64_t ticks = static_cast<int64_t>(ToTicks(*fileTime)) + CurrentBiasSeconds() * static_cast<int64_t>(kTicksPerSecond);
    // Close to 1601 a zone west of UTC can move the time before the first tick: tick 0 at five
    // hours west gives -180000000000 and is refused.
    if (ticks < 0)
        return Invalid();
    *localFileTime = FromTicks(static_cast<uint64_t>(ticks));
    return TRUE;
}

BOOL LocalFileTimeToFileTime(const FILETIME* localFileTime, FILETIME* fileTime)
{
    if (!localFileTime || !fileTime)
        return Invalid();
    if (ToTicks(*localFileTime) >> 63)
        return Invalid();
    // Uses the offset in force now, not the one at the given date, so a summer time converted in
    // winter gets the winter offset.
    int64_t ticks =
        static_cast<int64_t>(ToTicks(*localFileTime)) - CurrentBiasSeconds() * static_cast<int64_t>(kTicksPerSecond);
    if (ticks < 0)
        return Invalid();
    *fileTime = FromTicks(static_cast<uint64_t>(ticks));
    return TRUE;
}
