/*
 * Binds a stream to a caller's memory block and passes its length and position to the common
 * StreamMemory functions.
 */
#include "base/streammem.h"

HRESULT ClStreamMem::Create(unsigned char* data, ULONG length)
{
    m_start = data;
    // A null block counts as empty.
    m_length = data ? length : 0;
    m_position = 0;
    return S_OK;
}

HRESULT ClStreamMem::Read(void* buffer, ULONG wanted, ULONG* count)
{
    return StreamMemoryRead(m_start, m_length, &m_position, buffer, wanted, count);
}

HRESULT ClStreamMem::Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* newPosition)
{
    return StreamMemorySeek(m_length, &m_position, move, origin, newPosition);
}
