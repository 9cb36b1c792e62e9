/*
 * Opens a file through the Win32 file API and wraps its handle in a C stdio stream, so callers can
 * use the usual FILE functions on it. The mode text is first turned into access rights, a
 * disposition and an append flag; then the file is opened with the requested sharing, and the
 * handle moves into a heap cookie behind fopencookie. From then on stdio reaches the file only
 * through the four cookie callbacks, and closing the stream closes the handle and frees the
 * cookie. Failures to open are reported as a null stream with a C runtime error number.
 */
#include "base/crtstream.h"

#include <cstring>
#include <new>

#include "platform/win/fileapi.h"
#include "platform/win/hresult.h"

namespace {

struct OpenMode {
    DWORD m_access = 0;
    DWORD m_disposition = 0;
    bool m_append = false;
    const char* m_streamMode = nullptr;  // for fopencookie
};

bool ParseMode(const char* mode, OpenMode* parsed)
{
    if (!mode)
        return false;
    // The search starts behind the mode letter, so "r+b" and "rb+" both count as update. For an
    // empty mode it starts at the NUL and does not run past it.
    bool update = std::strchr(mode + (*mode ? 1 : 0), '+') != nullptr;
    switch (mode[0]) {
    case 'r':
        parsed->m_access = GENERIC_READ | (update ? GENERIC_WRITE : 0);
        parsed->m_disposition = OPEN_EXISTING;
        parsed->m_streamMode = update ? "r+" : "r";
        return true;
    case 'w':
        parsed->m_access = GENERIC_WRITE | (update ? GENERIC_READ : 0);
        parsed->m_disposition = CREATE_ALWAYS;
        parsed->m_streamMode = update ? "w+" : "w";
        return true;
    case 'a':
        parsed->m_access = GENERIC_WRITE | (update ? GENERIC_READ : 0);
        parsed->m_disposition = OPEN_ALWAYS;
        parsed->m_append = true;
        parsed->m_streamMode = update ? "a+" : "a";
        return true;
    default:
        return false;
    }
}

DWORD ShareModeOf(int shareFlag)
{
    switch (shareFlag) {
    case SH_DENYRW: return 0;
    case SH_DENYWR: return FILE_SHARE_READ;
    case SH_DENYRD: return FILE_SHARE_WRITE;
    // Any flag not listed above shares both reading and writing.
    default: return FILE_SHARE_READ | FILE_SHARE_WRITE;
    }
}

// The stream's cookie: the handle it owns.
struct CrtCookie {
    HANDLE m_handle;
    bool m_append;
};

ssize_t CookieRead(void* cookie, char* buffer, size_t size)
{
    auto* c = static_cast<CrtCookie*>(cookie);
    // ReadFile takes a 32-bit count, so larger requests are capped. A short count is allowed here,
    // and a count of 0 tells stdio that the file has ended.
    DWORD wanted = size > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<DWORD>(size);
    DWORD done = 0;
    if (!ReadFile(c->m_handle, buffer, wanted, &done, nullptr))
        return -1;
    return done;
}

ssize_t CookieWrite(void* cookie, const char* buffer, size_t size)
{
    auto* c = static_cast<CrtCookie*>(cookie);
    // The position is moved to the end before each write, not just once at opening: reads and
    // seeks on an "a+" stream move it, and the file may have grown through another handle.
    if (c->m_append) {
        LARGE_INTEGER none{};
        if (!SetFilePointerEx(c->m_handle, none, nullptr, FILE_END))
            return -1;
    }
    DWORD wanted = size > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<DWORD>(size);
    DWORD done = 0;
    if (!WriteFile(c->m_handle, buffer, wanted, &done, nullptr))
        return done ? static_cast<ssize_t>(done) : -1;
    return done;
}

int CookieSeek(void* cookie, off64_t* offset, int whence)
{
    auto* c = static_cast<CrtCookie*>(cookie);
    DWORD method = whence == SEEK_SET ? FILE_BEGIN : (whence == SEEK_CUR ? FILE_CURRENT : FILE_END);
    LARGE_INTEGER move;
    move.QuadPart = *offset;
    LARGE_INTEGER now;
    // The callback must hand back the new absolute position through offset, whatever whence was;
    // now receives it.
    if (!SetFilePointerEx(c->m_handle, move, &now, method))
        return -1;
    *offset = now.QuadPart;
    return 0;
}

int CookieClose(void* cookie)
{
    auto* c = static_cast<CrtCookie*>(cookie);
    // The cookie is deleted even when closing the handle fails, as stdio does not call back again
    // for this stream.
    BOOL closed = CloseHandle(c->m_handle);
    delete c;
    return closed ? 0 : -1;
}

FILE* Fail(int* crtError, int error)
{
    if (crtError)
        *crtError = error;
    return nullptr;
}

}  // namespace

// Several Win32 codes share one result, so the mapping cannot be reversed: a sharing violation and
// a write-protected disk both give kCrtAccess.
int CrtErrorFromWin32(DWORD win32Error)
{
    switch (win32Error) {
    case ERROR_FILE_NOT_FOUND: return kCrtNoFile;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_BAD_NETPATH: return kCrtNoPath;
    case ERROR_TOO_MANY_OPEN_FILES: return kCrtTooManyFiles;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_WRITE_PROTECT: return kCrtAccess;
    case ERROR_INVALID_HANDLE: return kCrtBadHandle;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY: return kCrtNoMemory;
    case ERROR_INVALID_DRIVE: return kCrtBadDrive;
    case ERROR_INVALID_PARAMETER:
    case ERROR_INVALID_NAME:
    case ERROR_FILENAME_EXCED_RANGE: return kCrtInvalid;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: return kCrtExists;
    case ERROR_LOCK_VIOLATION: return kCrtLocked;
    default: return kCrtUnknown;
    }
}

FILE* SrvOpenCrtStream(const char* path, const char* mode, int shareFlag, int* crtError)
{
    OpenMode parsed;
    // The mode is checked before CreateFileA runs, so an invalid one can neither create nor
    // truncate a file.
    if (!path || !ParseMode(mode, &parsed))
        return Fail(crtError, kCrtInvalid);
    HANDLE handle = CreateFileA(path, parsed.m_access, ShareModeOf(shareFlag), nullptr, parsed.m_disposition,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return Fail(crtError, CrtErrorFromWin32(GetLastError()));
    auto* cookie = new (std::nothrow) CrtCookie{handle, parsed.m_append};
    FILE* stream =
        cookie ? fopencookie(cookie, parsed.m_streamMode, {CookieRead, CookieWrite, CookieSeek, CookieClose}) : nullptr;
    // Until fopencookie succeeds, handle and cookie still belong to this function, and no callback
    // will release them. cookie may be null here, which delete accepts.
    if (!stream) {
        CloseHandle(handle);
        delete cookie;
        return Fail(crtError, kCrtNoMemory);
    }
    if (crtError)
        *crtError = 0;
    return stream;
}
