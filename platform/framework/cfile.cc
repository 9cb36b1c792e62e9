/*
 * Turns open flags into Windows file calls on a single handle, and m_hFile doubles as the open or
 * closed state that the methods test before they touch the file. Open translates the flags through
 * three helpers and stores the handle and path on success; Close resets both. SetLength is built
 * from GetPosition and Seek, so it shares the handle's one file pointer with Read and Write.
 */
#include "platform/framework/cfile.h"

#include "platform/win/fileapi.h"
#include "platform/win/hresult.h"

IMPLEMENT_DYNAMIC(CFile, CObject)

namespace {

DWORD AccessOf(UINT flags)
{
    // The low two bits are one number, not separate flags: 0 reads, 1 writes, 2 does both, and the
    // unused 3 falls back to reading.
    switch (flags & 0x3) {
    case CFile::modeWrite: return GENERIC_WRITE;
    case CFile::modeReadWrite: return GENERIC_READ | GENERIC_WRITE;
    default: return GENERIC_READ;
    }
}

DWORD ShareOf(UINT flags)
{
    switch (flags & 0x70) {
    case CFile::shareDenyWrite: return FILE_SHARE_READ;
    case CFile::shareDenyRead: return FILE_SHARE_WRITE;
    case CFile::shareDenyNone: return FILE_SHARE_READ | FILE_SHARE_WRITE;
    default: return 0;  // shareCompat and shareExclusive
    }
}

DWORD DispositionOf(UINT flags)
{
    // modeNoTruncate counts only together with modeCreate: 0x3000 gives OPEN_ALWAYS, 0x1000 gives
    // CREATE_ALWAYS, and 0x2000 alone still needs an existing file.
    if (!(flags & CFile::modeCreate))
        return OPEN_EXISTING;
    return (flags & CFile::modeNoTruncate) ? OPEN_ALWAYS : CREATE_ALWAYS;
}

}  // namespace

CFile::CFile() = default;

CFile::~CFile()
{
    if (m_hFile != INVALID_HANDLE_VALUE)
        CloseHandle(m_hFile);
}

BOOL CFile::Open(LPCTSTR fileName, UINT openFlags)
{
    // Closing comes before the name check, so a failed Open leaves the object closed with an empty
    // path, not on its earlier file.
    Close();
    if (!fileName || !*fileName) {
        SetLastError(ERROR_INVALID_NAME);
        return FALSE;
    }
    HANDLE file = CreateFileA(fileName, AccessOf(openFlags), ShareOf(openFlags), nullptr, DispositionOf(openFlags),
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return FALSE;
    m_hFile = file;
    m_path = fileName;
    return TRUE;
}

UINT CFile::Read(void* buffer, UINT count)
{
    DWORD done = 0;
    if (m_hFile == INVALID_HANDLE_VALUE) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    return ReadFile(m_hFile, buffer, count, &done, nullptr) ? done : 0;
}

BOOL CFile::Write(const void* data, UINT count)
{
    DWORD done = 0;
    if (m_hFile == INVALID_HANDLE_VALUE) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (!WriteFile(m_hFile, data, count, &done, nullptr))
        return FALSE;
    // A short write counts as failure, although the bytes that did go out stay written.
    if (done != count) {
        SetLastError(ERROR_WRITE_FAULT);
        return FALSE;
    }
    return TRUE;
}

ULONGLONG CFile::Seek(LONGLONG offset, UINT from)
{
    LARGE_INTEGER move, position;
    move.QuadPart = offset;
    if (m_hFile == INVALID_HANDLE_VALUE) {
        SetLastError(ERROR_INVALID_HANDLE);
        return kSeekFailed;
    }
    // SeekPosition values 0, 1 and 2 equal FILE_BEGIN, FILE_CURRENT and FILE_END, so from is
    // passed on unchanged once larger values are refused.
    if (from > end || !SetFilePointerEx(m_hFile, move, &position, from))
        return kSeekFailed;
    return static_cast<ULONGLONG>(position.QuadPart);
}

ULONGLONG CFile::GetPosition() const
{
    LARGE_INTEGER zero, position;
    zero.QuadPart = 0;
    // Moving by zero from the current place reports the position without changing it.
    if (m_hFile == INVALID_HANDLE_VALUE || !SetFilePointerEx(m_hFile, zero, &position, FILE_CURRENT))
        return 0;
    return static_cast<ULONGLONG>(position.QuadPart);
}

ULONGLONG CFile::GetLength() const
{
    LARGE_INTEGER size;
    if (m_hFile == INVALID_HANDLE_VALUE || !GetFileSizeEx(m_hFile, &size))
        return 0;
    return static_cast<ULONGLONG>(size.QuadPart);
}

BOOL CFile::SetLength(ULONGLONG newLength)
{
    if (m_hFile == INVALID_HANDLE_VALUE) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // SetEndOfFile cuts or extends at the file pointer, so the pointer must be moved there and put
    // back. From position 80, a new length of 50 ends at 50, and one of 200 returns to 80.
    const ULONGLONG position = GetPosition();
    if (Seek(static_cast<LONGLONG>(newLength), begin) == kSeekFailed || !SetEndOfFile(m_hFile))
        return FALSE;
    // The position stays where it was, or at the new end when that is before it.
    Seek(static_cast<LONGLONG>(position < newLength ? position : newLength), begin);
    return TRUE;
}

BOOL CFile::Flush()
{
    return m_hFile == INVALID_HANDLE_VALUE || FlushFileBuffers(m_hFile);
}

void CFile::Close()
{
    if (m_hFile != INVALID_HANDLE_VALUE)
        CloseHandle(m_hFile);
    // Resetting the handle makes a second Close, or the destructor after Close, do nothing.
    m_hFile = INVALID_HANDLE_VALUE;
    m_path.Empty();
}

BOOL CFile::IsOpen() const
{
    return m_hFile != INVALID_HANDLE_VALUE;
}
