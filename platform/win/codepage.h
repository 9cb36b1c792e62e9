// Code pages: the system's two 8-bit code pages (Windows-1251 for text,
// code page 866 for OEM text), UTF-8 and UTF-16, with the Windows
// conversion functions the system calls.
//
// CP_ACP always means Windows-1251 and CP_OEMCP always means code page 866,
// whatever the process locale says: the system's bytes are those code pages
// on every host. The tables are our own constants and cover all 256 bytes of
// each code page. Byte 0x98 is unassigned in Windows-1251: it reads as
// U+FFFD, and U+FFFD has no byte of its own, so it writes back as the
// default character ('?').
//
// Conversions between the two 8-bit code pages go through Unicode. A
// character with no counterpart in the target code page becomes '?' (no
// best-fit substitutes: the pseudo-graphics of code page 866 become '?').
//
// Invalid UTF-8 (stray continuation bytes, truncated or overlong sequences,
// encoded surrogates, values above U+10FFFF) reads as one U+FFFD for each
// maximal invalid subpart; a lone UTF-16 surrogate writes as U+FFFD.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/win/types.h"

constexpr UINT CP_ACP = 0;    // Windows-1251, always
constexpr UINT CP_OEMCP = 1;  // code page 866, always
constexpr UINT CP_UTF8 = 65001;

constexpr DWORD MB_PRECOMPOSED = 0x00000001;
constexpr DWORD WC_NO_BEST_FIT_CHARS = 0x00000400;

// Windows semantics. srcLen -1 means a NUL-terminated source whose NUL is
// converted and counted; srcLen 0, a null source, a negative dstLen or a
// null dst with dstLen above 0 fail with ERROR_INVALID_PARAMETER. dstLen 0
// returns the number of units needed. When dst is too small the result is 0
// with ERROR_INSUFFICIENT_BUFFER. Code pages: 0, 1, 866, 1251, 65001; any
// other fails with ERROR_INVALID_PARAMETER. Flags other than MB_PRECOMPOSED
// (which changes nothing for these code pages) fail with ERROR_INVALID_FLAGS.
int MultiByteToWideChar(UINT codePage, DWORD flags, const char* src, int srcLen, WCHAR* dst, int dstLen);

// Windows semantics as above. A 16-bit unit with no byte in the code page
// (a surrogate pair gives two) becomes the first byte of defaultChar (or '?'
// when defaultChar is null) and sets *usedDefault. For CP_UTF8 defaultChar and usedDefault must be null.
// Flags other than WC_NO_BEST_FIT_CHARS fail with ERROR_INVALID_FLAGS.
int WideCharToMultiByte(UINT codePage, DWORD flags, const WCHAR* src, int srcLen, char* dst, int dstLen,
                        const char* defaultChar, BOOL* usedDefault);

// OEM (866) <-> ANSI (1251) over len bytes or up to and including the NUL.
// src and dst may be the same buffer. Null arguments give FALSE.
BOOL OemToCharBuffA(const char* src, char* dst, DWORD len);
BOOL CharToOemBuffA(const char* src, char* dst, DWORD len);
BOOL OemToCharA(const char* src, char* dst);
BOOL CharToOemA(const char* src, char* dst);

// Windows-1251 -> UTF-8.
std::string AnsiToUtf8(std::string_view ansi);
// UTF-8 -> Windows-1251; unmappable characters and invalid sequences become
// '?' and clear *lossless (set to true otherwise).
std::string Utf8ToAnsi(std::string_view utf8, bool* lossless = nullptr);
std::u16string AnsiToUtf16(std::string_view ansi);
std::string Utf16ToAnsi(std::u16string_view text, bool* lossless = nullptr);
std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view text);

// The Windows-1251 lower-case table: A-Z and 0xC0-0xDF to +0x20, and the
// Cyrillic pairs outside that range (Ђ, Ѓ, Љ, Њ, Ќ, Ћ, Џ, Ў, Ј, Ґ, Ё, Є, І,
// Ѕ). 0xAF (Ї) has no entry and stays as it is. Names are compared through
// this table.
uint8_t Cp1251FoldCase(uint8_t c);
// Whether a and b are the same text under Cp1251FoldCase.
bool Cp1251EqualNoCase(std::string_view a, std::string_view b);

// One byte of the code page as a UTF-16 unit (U+FFFD for 1251's 0x98), and
// back; the reverse gives false when the character has no byte.
WCHAR Cp1251ToUnicode(uint8_t c);
WCHAR Cp866ToUnicode(uint8_t c);
bool UnicodeToCp1251(WCHAR ch, uint8_t* out);
bool UnicodeToCp866(WCHAR ch, uint8_t* out);
