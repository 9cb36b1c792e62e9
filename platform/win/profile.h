// Reading ini files the Windows way (the read half of the private-profile
// functions).
//
// An ini file is lines of "[section]" and "key=value"; everything else (a
// comment starting with ';', a blank line, a line without '=' outside a
// section header) is skipped. Section and key names compare without case
// (Windows-1251) after their surrounding blanks are dropped, in the file
// and in the names asked for; the first
// section of a name and the first key of a name in it are the ones read. A
// value loses its surrounding blanks, and then one pair of matching quotes
// ('"' or '\'') around it. Lines end at CR, LF or CR LF. A file is read only
// up to kMaxProfileFileSize bytes; the rest counts as missing.
//
// The write half changes one key or section and keeps everything else of
// the file: comments, blank lines, the order of sections and keys, and the
// spelling of the lines it does not touch. The file is written whole, with
// CR LF line ends, into a new file beside it that is then renamed over it,
// so a reader sees the old file or the new one and never a half-written one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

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
// against the current directory. A null key lists the keys of the section
// (WinProfileKeys) into buffer, each ended by a NUL and the list by one
// more; a list that does not fit is cut, still ended by two NULs, and the
// result is then size - 2; otherwise the result counts the list without
// its last NUL. A missing section lists nothing and returns 0. A null
// section, or a null buffer or size 0, copies nothing and returns 0 (this
// layer does not list sections).
DWORD GetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, DWORD size,
                               LPCSTR fileName);

// The names of the keys of section in the ini text [begin, end) in file
// order, each once in the spelling of its first line; only the first
// section of the name counts, as for a value. False when the text has no
// such section.
bool WinProfileKeys(const char* begin, const char* end, const std::string& section, std::vector<std::string>* keys);

// The ini text with one change, as WritePrivateProfileStringA makes it:
// - value set: the first line of key in the first section of the name
//   becomes "key=value" (key spelled as in the file); a missing key is
//   added after the section's last line that is not blank, a missing
//   section is added at the end with the key;
// - value null: every line of key in that section goes;
// - key null: every section of the name goes with all of its lines.
// Every line of the result ends with CR LF. False (out untouched) for a
// name or value that would not read back as one line of its own: a
// section holding ']', a key that is empty, starts with '[' or ';' or
// holds '=', or any of them holding CR, LF or NUL; a null section.
bool WinProfileEdit(std::string_view text, LPCSTR section, LPCSTR key, LPCSTR value, std::string* out);

// Windows semantics: sets (value), deletes (null value) the key, or
// deletes the section (null key) in the ini file, which is created when a
// key is set in a missing file; deleting from a missing file does nothing
// and succeeds. A file that cannot be read whole (over
// kMaxProfileFileSize, unreadable) is left as it is and the call fails.
// FALSE with the last error set on failure (ERROR_INVALID_PARAMETER for
// what WinProfileEdit refuses); nothing is changed then.
BOOL WritePrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName);

// The bytes of the host file into text: 0, or the errno of the failure
// (EFBIG over kMaxProfileFileSize; ENOENT for a missing file).
int WinReadProfileFile(const std::string& hostPath, std::string* text);
