// Run-time streams (FILE*) over the Windows-style file functions, opened
// by Windows path with an optional share flag, as the system's run-time
// library opened them.
//
// A stream holds a handle of "platform/win/fileapi.h", so the drive map,
// the case-insensitive lookup and the share modes of that layer apply;
// fclose closes the handle and ends the sharing. Modes: "r", "w", "a",
// each optionally with '+', 'b' and 't' ('b' and 't' change nothing: text
// is not translated). "w" empties the file only after the share check, so
// an open refused by another holder leaves the file's bytes alone; "a"
// writes every block at the end of the file.
//
// Failures are reported as the run-time library's error numbers (below),
// which index the table of texts that lanfopen traces.
#pragma once

#include <cstdio>

#include "platform/win/types.h"

// Share flags.
constexpr int SH_COMPAT = 0x00;
constexpr int SH_DENYRW = 0x10;
constexpr int SH_DENYWR = 0x20;
constexpr int SH_DENYRD = 0x30;
constexpr int SH_DENYNONE = 0x40;
constexpr int kSrvPlainOpen = -1;  // no share flag: an ordinary stream open

// The run-time library's error numbers that opening can give.
constexpr int kCrtNoFile = 2;          // "File not found"
constexpr int kCrtNoPath = 3;          // "Path not found"
constexpr int kCrtTooManyFiles = 4;    // "Too many open files"
constexpr int kCrtAccess = 5;          // "Permission denied", also a sharing conflict
constexpr int kCrtBadHandle = 6;       // "Bad file number"
constexpr int kCrtNoMemory = 8;        // "Not enough core"
constexpr int kCrtUnknown = 14;        // "Unknown error"
constexpr int kCrtBadDrive = 15;       // "Invalid drive specified"
constexpr int kCrtInvalid = 19;        // "Invalid argument"
constexpr int kCrtExists = 35;         // "File already exists"
constexpr int kCrtLocked = 36;         // "Locking violation"

// Opens path with mode under shareFlag (kSrvPlainOpen or one of the SH_
// flags; any other value shares as SH_DENYNONE). The stream, or null with
// *crtError (when not null) set to the run-time error number.
FILE* SrvOpenCrtStream(const char* path, const char* mode, int shareFlag, int* crtError);

// The run-time error number of a Win32 error code.
int CrtErrorFromWin32(DWORD win32Error);
