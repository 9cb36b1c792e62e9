// KitCom's character and string helpers for the system's two 8-bit code
// pages: Windows-1251 (the Ansi functions) and code page 866 (the Oem
// functions). Free functions without state.
//
// Four families live side by side and are deliberately not merged, because
// each treats letters differently:
//   cp1251CharLower/Upper   the full Windows-1251 case tables (Latin,
//                           Russian, Ё, Ukrainian and Serbian letters);
//                           cabinet entry names use them
//   Ansi*                   A-Z/a-z and А-Я/а-я only; Ё/ё untouched
//   Oem*                    A-Z/a-z and the 32 Russian letters of 866 only
//   ChrLower, InvertCaseChar, IsAlpha, IsLat, IsRus, StrCmpIC, StrStrIC,
//   StrLower                A-Z/a-z, А-Я/а-я and Ё/ё (0xA8/0xB8); word and
//                           text processing
//
// Character functions take the character in the low byte of an int and
// return a byte value (0-255). Strings are NUL-terminated. Heap strings made
// here are freed with NewStrFree.
#pragma once

#include <cstddef>

#include "platform/win/types.h"

// ---- single characters ----
int cp1251CharLower(int c);
int cp1251CharUpper(int c);
int AnsiCharUpper(int c);
int AnsiCharLower(int c);
int OemCharUpper(int c);
int OemCharLower(int c);
int ChrLower(int c);
int InvertCaseChar(int c);
// The byte itself when it is in the class, else 0.
int IsAlpha(int c);  // A-Z, a-z, Ё, ё, 0xC0-0xFF
int IsDigit(int c);  // '0'-'9'
int IsLat(int c);    // A-Z, a-z
int IsRus(int c);    // Ё, ё, 0xC0-0xFF
// -1, 0 or 1 after upper-casing both.
int AnsiCharCmp(int a, int b);
int OemCharCmp(int a, int b);
int AnsiOemCharCmp(int ansi, int oem);

// ---- case conversion in place; null stays null ----
char* AnsiStrUpper(char* s);
char* AnsiStrLower(char* s);
char* OemStrUpper(char* s);
char* OemStrLower(char* s);
char* StrLower(char* s);

// ---- comparisons ----
// -1, 0 or 1. A null string sorts after every string: a null a gives 1 (also
// when both are null), a null b gives -1, one pointer twice gives 0.
int AnsiStrCmp(const char* a, const char* b);
int OemStrCmp(const char* a, const char* b);
int AnsiOemStrCmp(const char* ansi, const char* oem);
// The same within the first n characters.
int AnsiStrNCmp(const char* a, const char* b, size_t n);
int OemStrNCmp(const char* a, const char* b, size_t n);
// ChrLower of a minus ChrLower of b at the first difference (-255..255); on a
// common prefix -1, 0 or 1 by length. A null a gives -1 (also when both are
// null), a null b gives 1.
int StrCmpIC(const char* a, const char* b);
// The same order for people: as StrCmpIC, but Ё and ё sort right after
// Е and е (the Russian alphabet's order), never by the process locale.
int StrCollIC(const char* a, const char* b);

// ---- searches; null when nothing is found or an argument is null ----
// First position where each text byte equals the pattern byte or its
// InvertCaseChar.
char* StrStrIC(const char* text, const char* pattern);
// First byte that is neither IsAlpha nor a digit / that is one of them.
char* StrNonAlphaDigit(const char* s);
char* StrAlphaDigit(const char* s);
// 1 when s holds at least one IsLat and one IsRus letter, else 0.
int StrMixAlpha(const char* s);

// ---- OEM <-> ANSI ----
// Converts src into dst (which may be src) and returns dst. A null dst gives
// null and writes nothing; a null src makes dst empty and gives null.
char* OemToAnsiX(const char* src, char* dst);
char* AnsiToOemX(const char* src, char* dst);
// Replaces the box-drawing bytes of 866 in src itself by '|', '-', '=' or
// '+', then converts as OemToAnsiX.
char* OemToAnsiPG(char* src, char* dst);

// ---- heap strings ----
// A heap copy of s; null for null (or when memory runs out).
char* NewStrDup(const char* s);
char* NewCTStrDup(const char* s);
// Frees *p when p is not null and sets *p to null.
void NewStrFree(char** p);
void NewCTStrFree(char** p);
// Appends separator (when not null) and text to *p. A null text changes
// nothing and gives *p. A null *p becomes a copy of text and the result is
// null. Otherwise *p is replaced by the joined string, which is the result.
char* NewStrAdd(char** p, const char* text, const char* separator);

// ---- spaces ----
// Removes trailing spaces, tabs and line feeds (carriage returns stay).
char* DelSpace(char* s);
// Removes every space and tab.
char* EnhDelSpace(char* s);
// DelSpace, then removes leading spaces and tabs.
char* AroundDelSpace(char* s);

// ---- editing in place ----
// Moves the string with its NUL by n bytes: right for n > 0 (opening n bytes
// at s), left for n < 0 (over the n bytes in front of s). The caller owns the
// room on either side.
void SrvStrShift(char* s, int n);
// Replaces the oldLen bytes at `at` by text, given size bytes of room from
// `at` on (the NUL included). Refuses with null, changing nothing, when the
// result with its NUL does not fit or oldLen runs past the string.
char* SrvStrNReplace(char* at, size_t oldLen, const char* text, size_t size);
// Replaces every occurrence of oldText in s (size bytes of room) by newText,
// left to right, non-overlapping. Null when an argument is null, oldText is
// empty or the result does not fit (then s is unchanged).
char* SrvStrReplace(char* s, size_t size, const char* oldText, const char* newText);
// Finds the first macro enclosed in a pair of sign characters. A doubled
// sign is a literal sign: one of the two is removed from s for good and the
// search goes on behind it. On success *start is the opening sign, *length
// counts from it to the closing sign inclusive, and the result is 1; else 0
// with *length 0.
int SrvStrMacroSignFind(char* s, char sign, char** start, int* length);
// Replaces every `from` by `to` before the first '#' or '?' of url. Returns
// url; null or empty gives null.
WCHAR* SrvUrlCharReplaceW(WCHAR* url, WCHAR from, WCHAR to);
