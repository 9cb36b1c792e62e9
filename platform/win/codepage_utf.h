// UTF-8 and UTF-16 code-point steps shared by the code-page conversions.
//
// The decoders take a begin and a limit and never read past the limit.
#pragma once

#include <cstddef>
#include <string>

#include "platform/win/types.h"

constexpr char32_t kReplacementChar = 0xFFFD;

struct ClDecodedChar {
    char32_t m_cp;   // the code point, or U+FFFD when !m_valid
    size_t m_units;  // bytes or 16-bit units consumed, at least 1
    bool m_valid;
};

// One code point from [p, limit), p < limit. An invalid sequence consumes its
// maximal invalid subpart (the longest prefix that could start a valid
// sequence, at least one byte) and decodes as U+FFFD.
ClDecodedChar DecodeUtf8(const char* p, const char* limit);

// One code point from [p, limit), p < limit. A lone surrogate consumes one
// unit and decodes as U+FFFD.
ClDecodedChar DecodeUtf16(const WCHAR* p, const WCHAR* limit);

// Appends cp (at most U+10FFFF, not a surrogate) as UTF-8 to out.
void AppendUtf8(std::string& out, char32_t cp);
// Writes cp as UTF-8 into buf (4 bytes at least) and returns the byte count.
size_t EncodeUtf8(char32_t cp, char* buf);
// Writes cp as UTF-16 into buf (2 units at least) and returns the unit count.
size_t EncodeUtf16(char32_t cp, WCHAR* buf);
