/*
 * Implements file operations over one block of memory. m_size is the file's length and m_capacity
 * the room in the block, which m_size does not exceed, while m_position may lie past m_size after
 * a seek. Write and SetLength call Reserve before touching bytes, and a failed Reserve leaves
 * block, length and position as they were.
 */
#include "platform/framework/memfile.h"

#include <cstdlib>
#include <cstring>

#include "platform/win/hresult.h"

IMPLEMENT_DYNAMIC(CMemFile, CFile)

namespace {
// Sizes stay addressable by the 32-bit counts of the interface.
constexpr ULONGLONG kMaxMemFile = 0xFFFFFFFFull;
}

CMemFile::CMemFile(UINT growBytes) : m_growBytes(growBytes ? growBytes : 1024) {}

CMemFile::CMemFile(BYTE* buffer, UINT size, UINT growBytes)
{
    Attach(buffer, size, growBytes);
}

CMemFile::~CMemFile()
{
    Close();
}

void CMemFile::Attach(BYTE* buffer, UINT size, UINT growBytes)
{
    // This frees the current block if the file owns it, so buffer must not be that same block
    // unless it was detached first.
    Close();
    m_buffer = buffer;
    m_size = buffer ? size : 0;
    m_capacity = m_size;
    m_growBytes = growBytes;
    // A growable attached block came from malloc and is ours to resize and free.
    m_ownsBuffer = growBytes != 0;
}

BYTE* CMemFile::Detach()
{
    BYTE* buffer = m_buffer;
    m_buffer = nullptr;
    m_size = m_capacity = 0;
    m_position = 0;
    // A fixed block had a step of 0; resetting it lets the emptied file grow a block of its own
    // again.
    m_growBytes = 1024;
    m_ownsBuffer = TRUE;
    return buffer;
}

BOOL CMemFile::Open(LPCTSTR, UINT)
{
    SetLastError(ERROR_NOT_SUPPORTED);
    return FALSE;
}

UINT CMemFile::Read(void* buffer, UINT count)
{
    if (m_position >= m_size || count == 0)
        return 0;
    size_t n = std::min<size_t>(count, m_size - static_cast<size_t>(m_position));
    std::memcpy(buffer, m_buffer + m_position, n);
    m_position += n;
    return static_cast<UINT>(n);
}

BOOL CMemFile::Reserve(ULONGLONG capacity)
{
    if (capacity <= m_capacity)
        return TRUE;
    if (m_growBytes == 0 || !m_ownsBuffer || capacity > kMaxMemFile) {
        SetLastError(ERROR_HANDLE_DISK_FULL);
        return FALSE;
    }
    // Rounds up to a whole number of steps: with a step of 1024, a capacity of 1025 gives 2048,
    // while 1024 stays 1024.
    ULONGLONG rounded = (capacity + m_growBytes - 1) / m_growBytes * m_growBytes;
    BYTE* grown = static_cast<BYTE*>(std::realloc(m_buffer, static_cast<size_t>(rounded)));
    // When realloc fails the old block is still valid, so m_buffer is replaced only after this
    // test.
    if (!grown) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return FALSE;
    }
    m_buffer = grown;
    m_capacity = static_cast<size_t>(rounded);
    return TRUE;
}

BOOL CMemFile::Write(const void* data, UINT count)
{
    if (count == 0)
        return TRUE;
    ULONGLONG end = m_position + count;
    if (!Reserve(end))
        return FALSE;
    // A write after a seek past the end leaves zeros in the gap.
    if (m_position > m_size)
        std::memset(m_buffer + m_size, 0, static_cast<size_t>(m_position) - m_size);
    std::memcpy(m_buffer + m_position, data, count);
    m_position = end;
    if (end > m_size)
        m_size = static_cast<size_t>(end);
    return TRUE;
}

ULONGLONG CMemFile::Seek(LONGLONG offset, UINT from)
{
    // The bounds are worked out from origin before anything is added, so the sum cannot overflow.
    // With origin 100, an offset of -100 reaches 0, while -101 fails and leaves the position
    // alone.
    LONGLONG origin;
    switch (from) {
    case begin: origin = 0; break;
    case current: origin = static_cast<LONGLONG>(m_position); break;
    case end: origin = static_cast<LONGLONG>(m_size); break;
    default: SetLastError(ERROR_INVALID_PARAMETER); return kSeekFailed;
    }
    // Before the start, or past what the 32-bit counts can address.
    if (offset < -origin || offset > static_cast<LONGLONG>(kMaxMemFile) - origin) {
        SetLastError(ERROR_SEEK);
        return kSeekFailed;
    }
    m_position = static_cast<ULONGLONG>(origin + offset);
    return m_position;
}

BOOL CMemFile::SetLength(ULONGLONG newLength)
{
    if (!Reserve(newLength))
        return FALSE;
    if (newLength > m_size)
        std::memset(m_buffer + m_size, 0, static_cast<size_t>(newLength) - m_size);
    m_size = static_cast<size_t>(newLength);
    // After shortening, the position moves back to the new end, so the next write appends instead
    // of leaving a gap.
    if (m_position > m_size)
        m_position = m_size;
    return TRUE;
}

void CMemFile::Close()
{
    if (m_ownsBuffer)
        std::free(m_buffer);
    m_buffer = nullptr;
    m_size = m_capacity = 0;
    m_position = 0;
    m_ownsBuffer = TRUE;
}
