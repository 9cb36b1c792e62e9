// Windows time functions over the OS seam's clock.
//
// FILETIME counts 100-nanosecond intervals since 1 January 1601 (UTC);
// SYSTEMTIME is its calendar form (proleptic Gregorian, years 1601-30827).
// Local time is the host's time zone (TZ); as on Windows, the conversions
// between UTC and local FILETIMEs apply the bias in force now, so they are
// exact inverses of each other.
#pragma once

#include <cstdint>

#include "platform/win/types.h"

// Host nanoseconds since 1970 <-> FILETIME (times before 1601 give 0;
// times beyond the host range give the largest host time).
FILETIME HostNanosToFileTime(int64_t nanos);
int64_t FileTimeToHostNanos(const FILETIME& fileTime);

// Milliseconds since an arbitrary start, wrapping at 32 bits.
DWORD GetTickCount();
void Sleep(DWORD milliseconds);

void GetSystemTime(SYSTEMTIME* systemTime);
void GetLocalTime(SYSTEMTIME* systemTime);
void GetSystemTimeAsFileTime(FILETIME* fileTime);

// FALSE with ERROR_INVALID_PARAMETER for null arguments, a FILETIME at or
// above 2^63, or a SYSTEMTIME with a field out of range (wDayOfWeek is not
// checked and is ignored).
BOOL FileTimeToSystemTime(const FILETIME* fileTime, SYSTEMTIME* systemTime);
BOOL SystemTimeToFileTime(const SYSTEMTIME* systemTime, FILETIME* fileTime);
BOOL FileTimeToLocalFileTime(const FILETIME* fileTime, FILETIME* localFileTime);
BOOL LocalFileTimeToFileTime(const FILETIME* localFileTime, FILETIME* fileTime);
