#include "platform/framework/cfile.h"

#include <climits>
#include <cerrno>

#include "platform/win/codepage.h"
#include "platform/win/hresult.h"
#include "platform/win/osenv.h"

IMPLEMENT_DYNAMIC(CFile, CObject)

CFile::CFile() = default;

CFile::~CFile()
{
    Close();
}

BOOL CFile::Open(LPCTSTR fileName, UINT openFlags)
{
    Close();
    if (!fileName || !*fileName) {
        SetLastError(ERROR_INVALID_NAME);
        return FALSE;
    }
    unsigned flags = kOsOpenRead;
    if ((openFlags & 0x3) == modeWrite || (openFlags & 0x3) == modeReadWrite)
        flags |= kOsOpenWrite;
    if (openFlags & modeCreate) {
        flags |= kOsOpenWrite | kOsOpenCreate;
        if (!(openFlags & modeNoTruncate))
            flags |= kOsOpenTruncate;
    }
    int err = ClOsEnv::Current().OpenFile(AnsiToUtf8(fileName), flags, &m_file);
    if (err != 0) {
        m_file.reset();
        SetLastErrorFromErrno(err);
        return FALSE;
    }
    m_path = fileName;
    m_position = 0;
    return TRUE;
}

UINT CFile::Read(void* buffer, UINT count)
{
    if (!m_file) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    size_t done = 0;
    int err = m_file->ReadAt(m_position, buffer, count, &done);
    if (err != 0) {
        SetLastErrorFromErrno(err);
        return 0;
    }
    m_position += done;
    return static_cast<UINT>(done);
}

BOOL CFile::Write(const void* data, UINT count)
{
    if (!m_file) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    int err = m_file->WriteAt(m_position, data, count);
    if (err != 0) {
        SetLastErrorFromErrno(err);
        return FALSE;
    }
    m_position += count;
    return TRUE;
}

ULONGLONG CFile::NewPosition(LONGLONG offset, UINT from, ULONGLONG length) const
{
    LONGLONG origin;
    switch (from) {
    case begin: origin = 0; break;
    case current: origin = static_cast<LONGLONG>(m_position); break;
    case end: origin = static_cast<LONGLONG>(length); break;
    default: SetLastError(ERROR_INVALID_PARAMETER); return kSeekFailed;
    }
    if ((offset < 0 && origin + offset < 0) || (offset > 0 && origin > LLONG_MAX - offset)) {
        SetLastError(ERROR_SEEK);
        return kSeekFailed;
    }
    return static_cast<ULONGLONG>(origin + offset);
}

ULONGLONG CFile::Seek(LONGLONG offset, UINT from)
{
    ULONGLONG position = NewPosition(offset, from, from == end ? GetLength() : 0);
    if (position != kSeekFailed)
        m_position = position;
    return position;
}

ULONGLONG CFile::GetLength() const
{
    uint64_t size = 0;
    if (!m_file)
        return 0;
    int err = m_file->GetSize(&size);
    if (err != 0) {
        SetLastErrorFromErrno(err);
        return 0;
    }
    return size;
}

BOOL CFile::SetLength(ULONGLONG newLength)
{
    if (!m_file) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    int err = m_file->SetSize(newLength);
    if (err != 0) {
        SetLastErrorFromErrno(err);
        return FALSE;
    }
    return TRUE;
}

BOOL CFile::Flush()
{
    if (!m_file)
        return TRUE;
    int err = m_file->Sync();
    if (err != 0) {
        SetLastErrorFromErrno(err);
        return FALSE;
    }
    return TRUE;
}

void CFile::Close()
{
    m_file.reset();
    m_path.Empty();
    m_position = 0;
}

BOOL CFile::IsOpen() const
{
    return m_file != nullptr;
}
