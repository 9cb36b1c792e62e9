// KitCom's date helpers: a 6-byte date-and-time record and Unix-style time
// values.
//
// The record (callers pass char[6]):
//   OFFSET SIZE MEANING
//   0      1    day, 1-31
//   1      1    month, 1-12
//   2      1    year - 1900, read as an unsigned byte (1900-2155)
//   3      1    hour, 0-23
//   4      1    minute, 0-59
//   5      1    second, 0-59
// The fields are read and written only through the accessors below.
//
// Where these differ from the functions they continue:
// - IncDate knows leap years (Gregorian rule), so 28 February of a leap
//   year is followed by 29 February.
// - CompareDate compares every byte unsigned, so the years 2028-2155 (year
//   bytes 128-255) sort after 2027.
// - IncDate leaves a record with a month outside 1-12 unchanged (a month
//   of 0 or below would have read before the month table).
#pragma once

#include <cstdint>

constexpr int kSrvDateSize = 6;

inline uint8_t SrvDateDay(const char* record) { return static_cast<uint8_t>(record[0]); }
inline uint8_t SrvDateMonth(const char* record) { return static_cast<uint8_t>(record[1]); }
inline uint8_t SrvDateYearByte(const char* record) { return static_cast<uint8_t>(record[2]); }
inline uint8_t SrvDateHour(const char* record) { return static_cast<uint8_t>(record[3]); }
inline uint8_t SrvDateMinute(const char* record) { return static_cast<uint8_t>(record[4]); }
inline uint8_t SrvDateSecond(const char* record) { return static_cast<uint8_t>(record[5]); }
inline void SrvSetDateDay(char* record, uint8_t v) { record[0] = static_cast<char>(v); }
inline void SrvSetDateMonth(char* record, uint8_t v) { record[1] = static_cast<char>(v); }
inline void SrvSetDateYearByte(char* record, uint8_t v) { record[2] = static_cast<char>(v); }
inline void SrvSetDateHour(char* record, uint8_t v) { record[3] = static_cast<char>(v); }
inline void SrvSetDateMinute(char* record, uint8_t v) { record[4] = static_cast<char>(v); }
inline void SrvSetDateSecond(char* record, uint8_t v) { record[5] = static_cast<char>(v); }

// Fills the record with the local date and time now; returns record.
char* GetCurDate(char* record);
// Compares year, month, day, hour, minute, second in this order: 1 when a
// is later, -1 when earlier, 0 when equal.
int CompareDate(const char* a, const char* b);
// The next day, across month and year ends; returns record.
char* IncDate(char* record);
// The next second, then minute, hour and IncDate as each runs over; returns record.
char* IncTime(char* record);
// 1 when day is 1-31 or -1; month is 1-12, or -1 when day is -1 too; and
// year is 0-9999, or -1 when month is -1 too (-1 marks missing parts from
// the day upwards); else 0.
int IsCorrectDate(int day, int month, int year);
// Seconds since 1970-01-01 00:00:00 of the Gregorian calendar, without a
// time-zone shift, modulo 2^32.
uint32_t SrvMkTime(unsigned year, unsigned month, unsigned day, unsigned hour, unsigned minute, unsigned second);
