// ClStreamMem: a read-only IStream over a block of memory that belongs to
// the caller.
//
// The memory is never copied and never freed by the stream: the caller keeps
// it alive while the stream is in use. Create may be called again to bind
// the stream to another block. Positions are 32-bit; a seek beyond the end
// is accepted and later reads there give 0 bytes and S_FALSE. Write,
// SetSize, Stat and the other operations a block of foreign memory cannot
// offer give E_NOTIMPL (see "base/streamshared.h").
//
// The stream is often a member of its user's object: copy construction and
// assignment copy the binding, the position and the reference count.
#pragma once

#include "base/streamshared.h"

class ClStreamMem : public ClStreamShared {
public:
    ClStreamMem() = default;
    ClStreamMem(const ClStreamMem&) = default;
    ClStreamMem& operator=(const ClStreamMem&) = default;
    ~ClStreamMem() override = default;

    STDMETHOD(Read)(void* buffer, ULONG wanted, ULONG* count) override;
    STDMETHOD(Seek)(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* newPosition) override;

    // Binds the stream to length bytes at data, positioned at the start. S_OK.
    virtual HRESULT Create(unsigned char* data, ULONG length);

private:
    const BYTE* m_start = nullptr;
    DWORD m_length = 0;
    DWORD m_position = 0;  // from m_start; may lie beyond m_length
};
