// ClStreamShared: what KitCom's streams over memory, files and cabinet
// entries have in common, written once.
//
// - QueryInterface answers IUnknown, ISequentialStream and IStream with the
//   object itself after AddRef; every other interface gives E_NOTIMPL (not
//   E_NOINTERFACE) and a null pointer.
// - AddRef and Release count; at 0 Release deletes the object through its
//   virtual destructor and returns 0.
// - Write, SetSize, CopyTo, Commit, Revert, LockRegion, UnlockRegion, Stat
//   and Clone give E_NOTIMPL (ClReadOnlyStream) unless a stream overrides
//   them.
//
// The vtable keeps IStream's 14 slots first, then the destructor, then what
// each stream adds, as the streams' users expect.
//
// StreamMemoryRead and StreamMemorySeek are the read and seek rules of a
// stream over a block of bytes with a 32-bit position (the memory stream
// and the cabinet-entry stream).
#pragma once

#include "platform/com/objidl.h"
#include "platform/com/readonlystream.h"

class ClStreamShared : public ClReadOnlyStream {
public:
    STDMETHOD(QueryInterface)(REFIID iid, void** object) override;
    STDMETHOD_(ULONG, AddRef)() override;
    STDMETHOD_(ULONG, Release)() override;

    virtual ~ClStreamShared() = default;

protected:
    ClStreamShared() = default;
    ClStreamShared(const ClStreamShared&) = default;
    ClStreamShared& operator=(const ClStreamShared&) = default;

    ULONG m_refCount = 1;
};

// Reads from size bytes at data, starting at *position: copies
// min(wanted, size - *position) bytes (none at or beyond the end), advances
// *position and reports the count when count is given. STG_E_INVALIDPOINTER
// for a null buffer; S_OK when a byte was copied, S_FALSE when none.
HRESULT StreamMemoryRead(const BYTE* data, DWORD size, DWORD* position, void* buffer, ULONG wanted, ULONG* count);

// Moves *position: the low 32 bits of move, signed, are added to 0, to
// *position or to size (origin STREAM_SEEK_SET, _CUR, _END; any other
// STG_E_INVALIDFUNCTION). A negative sum or one that needs more than 32 bits
// gives E_FAIL and nothing moves. Positions beyond the end are accepted. The
// new position goes to newPosition (high word 0) when given.
HRESULT StreamMemorySeek(DWORD size, DWORD* position, LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* newPosition);

// The name a stream's Stat reports: with STATFLAG_DEFAULT, name (Windows-1251,
// may be null) converted to UTF-16 in memory from CoTaskMemAlloc, which the
// caller frees; with STATFLAG_NONAME, or for a null name, null. E_OUTOFMEMORY
// when the memory cannot be had.
HRESULT StreamStatName(const char* name, DWORD flag, LPOLESTR* out);
