// ClPageFile: a page's stream as a writable base file gives it, for the
// viewer's tests: bytes of its own, opened for reading and writing, taking
// at most a given number of bytes (a full medium beyond).
#pragma once

#include <algorithm>
#include <string>

#include "base/streamshared.h"

class ClPageFile : public ClStreamShared {
public:
    explicit ClPageFile(std::string bytes, ULONG room = 1u << 24) : m_bytes(std::move(bytes)), m_room(room) {}

    STDMETHOD(Read)(void* buffer, ULONG wanted, ULONG* count) override
    {
        return StreamMemoryRead(reinterpret_cast<const BYTE*>(m_bytes.data()), static_cast<DWORD>(m_bytes.size()),
                                &m_position, buffer, wanted, count);
    }
    STDMETHOD(Seek)(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* position) override
    {
        return StreamMemorySeek(static_cast<DWORD>(m_bytes.size()), &m_position, move, origin, position);
    }
    STDMETHOD(Write)(const void* data, ULONG size, ULONG* written) override
    {
        const ULONG taken = std::min<ULONG>(size, m_room > m_position ? m_room - m_position : 0);
        if (m_bytes.size() < m_position + taken)
            m_bytes.resize(m_position + taken);
        m_bytes.replace(m_position, taken, static_cast<const char*>(data), taken);
        m_position += taken;
        if (written)
            *written = taken;
        return S_OK;
    }
    STDMETHOD(SetSize)(ULARGE_INTEGER size) override
    {
        m_bytes.resize(static_cast<size_t>(size.QuadPart));
        return S_OK;
    }
    STDMETHOD(Stat)(STATSTG* stat, DWORD) override
    {
        *stat = STATSTG{};
        stat->grfMode = m_mode;
        stat->cbSize.QuadPart = m_bytes.size();
        return S_OK;
    }

    std::string m_bytes;
    DWORD m_mode = STGM_READWRITE;  // what Stat reports

private:
    ULONG m_room;
    DWORD m_position = 0;
};
