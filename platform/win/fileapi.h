// Kernel-style file functions over the OS seam, with Windows semantics.
//
// Names are Windows paths in Windows-1251 ("platform/win/winpath.h" turns
// them into host paths). Failures return the Windows failure value and set
// the thread's last error, mapped from the host errno where the host
// failed. Handles live in the process's handle table ("handles.h"):
// CloseHandle closes them.
//
// Sharing: the share modes of CreateFileA are enforced between the opens of
// this process (a second open whose access the first does not share, or
// that does not share the first's access, fails with
// ERROR_SHARING_VIOLATION); other processes are not asked. FILE_SHARE_DELETE
// is not checked: deleting or renaming an open file always works, as on the
// host. The read-only attribute is the host's "no write bit"; opening a
// read-only file for writing or deleting it fails with ERROR_ACCESS_DENIED,
// whatever the host user's privileges. Overlapped I/O is not offered.
#pragma once

#include "platform/win/handles.h"
#include "platform/win/timeapi.h"
#include "platform/win/types.h"

constexpr DWORD GENERIC_READ = 0x80000000;
constexpr DWORD GENERIC_WRITE = 0x40000000;
constexpr DWORD GENERIC_ALL = 0x10000000;
constexpr DWORD FILE_READ_DATA = 0x0001;
constexpr DWORD FILE_WRITE_DATA = 0x0002;
constexpr DWORD FILE_APPEND_DATA = 0x0004;

constexpr DWORD FILE_SHARE_READ = 0x00000001;
constexpr DWORD FILE_SHARE_WRITE = 0x00000002;
constexpr DWORD FILE_SHARE_DELETE = 0x00000004;

constexpr DWORD CREATE_NEW = 1;
constexpr DWORD CREATE_ALWAYS = 2;
constexpr DWORD OPEN_EXISTING = 3;
constexpr DWORD OPEN_ALWAYS = 4;
constexpr DWORD TRUNCATE_EXISTING = 5;

constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x00000001;
constexpr DWORD FILE_ATTRIBUTE_HIDDEN = 0x00000002;
constexpr DWORD FILE_ATTRIBUTE_SYSTEM = 0x00000004;
constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x00000010;
constexpr DWORD FILE_ATTRIBUTE_ARCHIVE = 0x00000020;
constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x00000080;
constexpr DWORD FILE_ATTRIBUTE_TEMPORARY = 0x00000100;
constexpr DWORD FILE_ATTRIBUTE_REPARSE_POINT = 0x00000400;  // a symbolic link
constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFF;

constexpr DWORD FILE_FLAG_WRITE_THROUGH = 0x80000000;
constexpr DWORD FILE_FLAG_RANDOM_ACCESS = 0x10000000;
constexpr DWORD FILE_FLAG_SEQUENTIAL_SCAN = 0x08000000;
constexpr DWORD FILE_FLAG_DELETE_ON_CLOSE = 0x04000000;

constexpr DWORD FILE_BEGIN = 0;
constexpr DWORD FILE_CURRENT = 1;
constexpr DWORD FILE_END = 2;
constexpr DWORD INVALID_SET_FILE_POINTER = 0xFFFFFFFF;
constexpr DWORD INVALID_FILE_SIZE = 0xFFFFFFFF;
constexpr DWORD ERROR_NEGATIVE_SEEK = 131;

constexpr DWORD MOVEFILE_REPLACE_EXISTING = 0x00000001;
constexpr DWORD MOVEFILE_COPY_ALLOWED = 0x00000002;
constexpr DWORD MOVEFILE_WRITE_THROUGH = 0x00000008;

struct SECURITY_ATTRIBUTES {
    DWORD nLength;
    LPVOID lpSecurityDescriptor;
    BOOL bInheritHandle;
};
typedef SECURITY_ATTRIBUTES* LPSECURITY_ATTRIBUTES;
struct OVERLAPPED;
typedef OVERLAPPED* LPOVERLAPPED;

struct WIN32_FIND_DATAA {
    DWORD dwFileAttributes;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
    DWORD dwReserved0;
    DWORD dwReserved1;
    CHAR cFileName[MAX_PATH];
    CHAR cAlternateFileName[14];
};
typedef WIN32_FIND_DATAA* LPWIN32_FIND_DATAA;

// Security attributes and the template are accepted and ignored.
// Attributes: FILE_ATTRIBUTE_READONLY makes a newly created file read-only;
// FILE_FLAG_DELETE_ON_CLOSE removes the file when its handle closes; the
// other attribute and flag bits are hints and change nothing. With
// CREATE_ALWAYS and OPEN_ALWAYS an existing file sets ERROR_ALREADY_EXISTS
// on success, else the last error is 0.
HANDLE CreateFileA(LPCSTR fileName, DWORD desiredAccess, DWORD shareMode, LPSECURITY_ATTRIBUTES securityAttributes,
                   DWORD creationDisposition, DWORD flagsAndAttributes, HANDLE templateFile);
// A non-null overlapped fails with ERROR_INVALID_PARAMETER. Reading at or
// past the end gives TRUE with 0 bytes.
BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD bytesToRead, LPDWORD bytesRead, LPOVERLAPPED overlapped);
BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD bytesToWrite, LPDWORD bytesWritten, LPOVERLAPPED overlapped);
// With a null distanceToMoveHigh the move is a signed 32-bit value and the
// new position must fit in 32 bits. On success the last error is NO_ERROR,
// so a position of 0xFFFFFFFF can be told from INVALID_SET_FILE_POINTER.
DWORD SetFilePointer(HANDLE file, LONG distanceToMove, LONG* distanceToMoveHigh, DWORD moveMethod);
BOOL SetFilePointerEx(HANDLE file, LARGE_INTEGER distanceToMove, LARGE_INTEGER* newFilePointer, DWORD moveMethod);
BOOL SetEndOfFile(HANDLE file);
// On success the last error is NO_ERROR (a size of 0xFFFFFFFF is valid).
DWORD GetFileSize(HANDLE file, LPDWORD fileSizeHigh);
BOOL GetFileSizeEx(HANDLE file, LARGE_INTEGER* fileSize);
BOOL GetFileTime(HANDLE file, FILETIME* creationTime, FILETIME* lastAccessTime, FILETIME* lastWriteTime);
BOOL FlushFileBuffers(HANDLE file);

BOOL DeleteFileA(LPCSTR fileName);
BOOL CreateDirectoryA(LPCSTR pathName, LPSECURITY_ATTRIBUTES securityAttributes);
BOOL RemoveDirectoryA(LPCSTR pathName);
BOOL CopyFileA(LPCSTR existingFileName, LPCSTR newFileName, BOOL failIfExists);
BOOL MoveFileA(LPCSTR existingFileName, LPCSTR newFileName);
BOOL MoveFileExA(LPCSTR existingFileName, LPCSTR newFileName, DWORD flags);
// FILE_ATTRIBUTE_DIRECTORY and/or FILE_ATTRIBUTE_READONLY, or
// FILE_ATTRIBUTE_NORMAL alone for a plain file. As on Windows, a symbolic
// link answers for itself: FILE_ATTRIBUTE_REPARSE_POINT, with
// FILE_ATTRIBUTE_DIRECTORY when it points at a folder. Find data does the
// same, and RemoveDirectoryA removes a link to a folder (the link, never
// the folder it points at); DeleteFileA removes any link itself.
DWORD GetFileAttributesA(LPCSTR fileName);
// Only FILE_ATTRIBUTE_READONLY has an effect.
BOOL SetFileAttributesA(LPCSTR fileName, DWORD fileAttributes);

// Patterns: '*' any run of characters, '?' one character, compared
// ignoring case in Windows-1251; "*" and "*.*" match every name, "NAME.*"
// also matches NAME without an extension and "NAME." only a name without
// one. As on Windows, a folder other than a root lists "." and "..".
// Entries come in name order. No match gives ERROR_FILE_NOT_FOUND, a
// missing folder ERROR_PATH_NOT_FOUND; FindNextFileA past the last entry
// gives ERROR_NO_MORE_FILES.
HANDLE FindFirstFileA(LPCSTR fileName, LPWIN32_FIND_DATAA findData);
BOOL FindNextFileA(HANDLE findFile, LPWIN32_FIND_DATAA findData);
BOOL FindClose(HANDLE findFile);
// The pattern rules above, on one name.
bool WinMatchPattern(const char* pattern, const char* name);

// The user's temporary folder (TMPDIR, else /tmp) in Windows form with a
// trailing '\'; length rules as GetCurrentDirectoryA.
DWORD GetTempPathA(DWORD bufferLength, LPSTR buffer);
