// Reading ini files the Windows way (the read half of the private-profile
// functions).
//
// An ini file is lines of "[section]" and "key=value"; everything else (a
// comment starting with ';', a blank line, a line without '=' outside a
// section header) is skipped. Section and key names compare without case
// (Windows-1251) after their surrounding blanks are dropped; the first
// section of a name and the first key of a name in it are the ones read. A
// value loses its surrounding blanks, and then one pair of matching quotes
// ('"' or '\'') around it. Lines end at CR, LF or CR LF. A file is read only
// up to kMaxProfileFileSize bytes; the rest counts as missing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/win/types.h"

constexpr uint64_t kMaxProfileFileSize = 16u << 20;

// The value of key in section of the ini text [begin, end); false when the
// text has none.
bool WinProfileFind(const char* begin, const char* end, const std::string& section, const std::string& key,
                    std::string* value);

// Windows semantics for a section and a key: the value, or defaultValue
// (its trailing blanks dropped; null is "") when the file, the section or
// the key is missing, is copied into buffer cut to size - 1 characters and
// NUL-terminated; the result is the number of characters copied. fileName
// is a Windows path ("platform/win/winpath.h"), a relative one taken
// against the current directory. A null section or key, or a null buffer
// or size 0, copies nothing and returns 0 (this layer does not list
// sections or keys).
DWORD GetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, DWORD size,
                               LPCSTR fileName);
