// Windows-style paths over the host's folders.
//
// The system names files the Windows way, in Windows-1251: "\" and "/" are
// one separator, names are case-insensitive, and a path starts at a drive
// letter or a network share. Here each root maps to a host folder through
// the drive map ("platform/win/drives.h"), names are UTF-8 on disk, and a
// name that does not exist as written is looked up case-insensitively in
// its folder, component by component.
//
// Full forms: "C:\a\b" or "\\server\share\a". A path rooted without a drive
// ("\a" or "/a") is on drive C:, where C: is the host root by default, so
// host paths work as Windows paths. "X:name" (drive, no separator) is taken
// against the current directory when it is on X:, else against X:'s root.
// "." and ".." are folded before any lookup, so a path never climbs above
// its root. As with the ANSI functions of Windows, full forms of MAX_PATH
// characters or more are refused with ERROR_FILENAME_EXCED_RANGE.
//
// The current directory belongs to this layer (the host process's working
// folder is left alone): it starts as the Windows form of the host working
// folder, or "C:\" when that has none.
#pragma once

#include <string>

#include "platform/win/types.h"

// Splits a path that starts with a root into the root in canonical form
// ("C:" with an upper-case letter, or "\\server\share" with backslashes)
// and the rest (with backslashes; "" or starting with '\'). False when the
// path starts with neither.
bool WinSplitRoot(const std::string& path, std::string* root, std::string* rest);

// Whether a listed name is "." or "..", the entries a folder listing gives
// for the folder itself and its parent.
bool WinIsDotName(const char* name);

// The full Windows form of path; a Win32 error code, 0 on success.
DWORD WinFullPath(const char* path, std::string* full);

// Resolves a Windows path to the host path (UTF-8) that it names: full
// form, drive map, case-insensitive lookup of each component that does not
// exist as written. Components from the first missing one on are kept as
// written. A Win32 error code, 0 on success: ERROR_PATH_NOT_FOUND for an
// unmapped drive letter, ERROR_BAD_NETPATH for an unmapped share,
// ERROR_INVALID_NAME for a name with a character Windows forbids.
DWORD WinResolvePath(const char* path, std::string* hostPath);

// The Windows form of an absolute host path, through the drive whose host
// folder holds it. False when no drive holds it or a name has no
// Windows-1251 form.
bool WinPathFromHost(const std::string& hostPath, std::string* winPath);

// Windows semantics: when the buffer holds the result and its NUL, the
// length without the NUL; else the size needed with the NUL and the buffer
// untouched; 0 on failure with the last error set. *filePart (when given)
// points at the last component in buffer, or is null when the result ends
// in a separator.
DWORD GetFullPathNameA(LPCSTR fileName, DWORD bufferLength, LPSTR buffer, LPSTR* filePart);
DWORD GetCurrentDirectoryA(DWORD bufferLength, LPSTR buffer);
BOOL SetCurrentDirectoryA(LPCSTR pathName);
