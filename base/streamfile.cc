/*
 * Carries out the stream calls on a Win32 file handle. Open checks its arguments, lets go of any
 * earlier file and keeps the new handle only once the name is copied. Reads and writes move the
 * system's file pointer and m_position follows it, which lets SetSize move the pointer and then
 * put it back. Without an open file the handle is INVALID_HANDLE_VALUE.
 */
#include "base/streamfile.h"

#include "base/filehelp.h"
#include "base/texthelp.h"
#include "platform/win/fileapi.h"

namespace {

// Call it directly after the failed function, before another call can change the last error. Error
// 2 becomes 0x80070002, but error 0 becomes S_OK.
HRESULT LastErrorResult() { return HRESULT_FROM_WIN32(GetLastError()); }

// The access and share arguments of CreateFileA for an STGM mode; false
// when the mode names no valid access or share mode.
bool AccessFromMode(DWORD mode, DWORD* access, DWORD* share)
{
    switch (mode & 0x3) {
    case STGM_READ:
        if (mode & STGM_CREATE)
            return false;  // creating a file that cannot be written makes no sense
        *access = GENERIC_READ;
        break;
    case STGM_WRITE: *access = GENERIC_WRITE; break;
    case STGM_READWRITE: *access = GENERIC_READ | GENERIC_WRITE; break;
    default: return false;
    }
    // These bits form one number, not separate flags, and 0 is not among the choices: a mode
    // without a share value is refused. Denying writers, for example, means others may still open
    // the file for reading.
    switch (mode & 0x70) {
    case STGM_SHARE_EXCLUSIVE: *share = 0; break;
    case STGM_SHARE_DENY_WRITE: *share = FILE_SHARE_READ; break;
    case STGM_SHARE_DENY_READ: *share = FILE_SHARE_WRITE; break;
    case STGM_SHARE_DENY_NONE: *share = FILE_SHARE_READ | FILE_SHARE_WRITE; break;
    default: return false;
    }
    return true;
}

}  // namespace

ClStreamFile::~ClStreamFile() { CloseFile(); }

void ClStreamFile::CloseFile()
{
    if (m_file != INVALID_HANDLE_VALUE)
        CloseHandle(m_file);
    m_file = INVALID_HANDLE_VALUE;
    NewStrFree(&m_name);
}

HRESULT ClStreamFile::Open(const char* name, ULONG mode)
{
    DWORD access = 0;
    DWORD share = 0;
    if (!AccessFromMode(mode, &access, &share))
        return STG_E_INVALIDFLAG;
    if (!name)
        return STG_E_INVALIDPOINTER;
    // The arguments are checked first, so a bad mode or null name leaves the present file open.
    // From here on a failure leaves the stream without a file.
    CloseFile();

    const DWORD attributes = FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN;
    HANDLE file = (mode & STGM_CREATE)
                      ? SrvCreateFile(name, access, share, nullptr, CREATE_ALWAYS, attributes, nullptr)
                      : CreateFileA(name, access, share, nullptr, OPEN_EXISTING, attributes, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return LastErrorResult();
    m_name = NewStrDup(name);
    if (!m_name) {
        // m_file does not hold the handle yet, so CloseFile could not close it.
        CloseHandle(file);
        return E_OUTOFMEMORY;
    }
    m_file = file;
    m_mode = mode & kModeMask;
    if (!GetFileTime(m_file, &m_creation, &m_lastAccess, &m_lastWrite)) {
        // The error is read before CloseFile, whose CloseHandle may replace it.
        const HRESULT hr = LastErrorResult();
        CloseFile();
        return hr;
    }
    m_position.QuadPart = 0;
    return S_OK;
}

HRESULT ClStreamFile::Read(void* buffer, ULONG wanted, ULONG* count)
{
    if (!buffer)
        return STG_E_INVALIDPOINTER;
    SetLastError(0);
    DWORD done = 0;
    const BOOL ok = ReadFile(m_file, buffer, wanted, &done, nullptr);
    if (count)
        *count = done;
    if (!ok)
        return LastErrorResult();
    // At the end of the file ReadFile succeeds with 0 bytes, which is reported as S_FALSE and not
    // as an error.
    if (done == 0)
        return S_FALSE;
    m_position.QuadPart += done;
    return S_OK;
}

HRESULT ClStreamFile::Write(const void* buffer, ULONG length, ULONG* count)
{
    if (!buffer)
        return STG_E_INVALIDPOINTER;
    DWORD done = 0;
    const BOOL ok = WriteFile(m_file, buffer, length, &done, nullptr);
    if (count)
        *count = done;
    if (!ok)
        return LastErrorResult();
    m_position.QuadPart += done;
    return S_OK;
}

HRESULT ClStreamFile::Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* newPosition)
{
    DWORD method;
    switch (origin) {
    case STREAM_SEEK_SET: method = FILE_BEGIN; break;
    case STREAM_SEEK_CUR: method = FILE_CURRENT; break;
    case STREAM_SEEK_END: method = FILE_END; break;
    default: return STG_E_INVALIDFUNCTION;
    }
    LARGE_INTEGER reached{};
    // Cleared so that a failure without an error code can be told apart; converting 0 would return
    // S_OK for a failed seek.
    SetLastError(0);
    if (!SetFilePointerEx(m_file, move, &reached, method))
        return GetLastError() != 0 ? LastErrorResult() : E_FAIL;
    m_position.QuadPart = static_cast<ULONGLONG>(reached.QuadPart);
    if (newPosition)
        *newPosition = m_position;
    return S_OK;
}

BOOL ClStreamFile::MoveTo(ULONGLONG position)
{
    LARGE_INTEGER target;
    target.QuadPart = static_cast<LONGLONG>(position);
    return SetFilePointerEx(m_file, target, nullptr, FILE_BEGIN);
}

HRESULT ClStreamFile::SetSize(ULARGE_INTEGER size)
{
    // File positions are signed, so a larger size would turn negative in MoveTo.
    if (size.QuadPart > static_cast<ULONGLONG>(INT64_MAX))
        return STG_E_INVALIDFUNCTION;
    HRESULT hr = S_OK;
    // SetEndOfFile cuts or extends the file at the file pointer, so the pointer moves first. At
    // position 100, a new size of 40 cuts the file there and the pointer returns to 100; the next
    // read then finds the end.
    if (!MoveTo(size.QuadPart) || !SetEndOfFile(m_file))
        hr = LastErrorResult();
    // The stream's position stays where it was, also past a new end.
    if (!MoveTo(m_position.QuadPart) && hr == S_OK)
        hr = LastErrorResult();
    return hr;
}

HRESULT ClStreamFile::Stat(STATSTG* statstg, DWORD flag)
{
    if (!statstg)
        return STG_E_INVALIDPOINTER;
    if (flag > STATFLAG_NONAME)
        return STG_E_INVALIDFLAG;
    LARGE_INTEGER size{};
    // The size is asked from the file each time, so it includes what was written since Open. It
    // comes before the name, so a failure here leaves no name to free.
    if (!GetFileSizeEx(m_file, &size))
        return LastErrorResult();
    LPOLESTR name = nullptr;
    if (HRESULT hr = StreamStatName(m_name, flag, &name); FAILED(hr))
        return hr;
    *statstg = STATSTG{};
    statstg->pwcsName = name;
    statstg->type = STGTY_STREAM;
    statstg->cbSize.QuadPart = static_cast<ULONGLONG>(size.QuadPart);
    statstg->mtime = m_lastWrite;
    statstg->ctime = m_creation;
    statstg->atime = m_lastAccess;
    statstg->grfMode = m_mode;
    return S_OK;
}
