// ClReadOnlyStream: an IStream whose writing half is not offered. Write,
// SetSize, CopyTo, Commit, Revert, LockRegion, UnlockRegion, Stat and Clone
// answer E_NOTIMPL and touch none of their arguments; a stream that can
// answer one of them overrides it. The reference counting, QueryInterface,
// Read and Seek are the stream's own.
//
// It adds no virtual function of its own, so a derived stream's vtable
// keeps IStream's 14 slots first, and it serves as the base of a nested
// interface part (BEGIN_INTERFACE_PART(Stream, ClReadOnlyStream)) as well as
// of a stream object.
#pragma once

#include "platform/com/objidl.h"

class ClReadOnlyStream : public IStream {
public:
    STDMETHOD(Write)(const void* buffer, ULONG count, ULONG* written) override;
    STDMETHOD(SetSize)(ULARGE_INTEGER size) override;
    STDMETHOD(CopyTo)(IStream* target, ULARGE_INTEGER count, ULARGE_INTEGER* read,
                      ULARGE_INTEGER* written) override;
    STDMETHOD(Commit)(DWORD flags) override;
    STDMETHOD(Revert)() override;
    STDMETHOD(LockRegion)(ULARGE_INTEGER offset, ULARGE_INTEGER count, DWORD lockType) override;
    STDMETHOD(UnlockRegion)(ULARGE_INTEGER offset, ULARGE_INTEGER count, DWORD lockType) override;
    STDMETHOD(Stat)(STATSTG* statstg, DWORD flag) override;
    STDMETHOD(Clone)(IStream** clone) override;

protected:
    ClReadOnlyStream() = default;
    ClReadOnlyStream(const ClReadOnlyStream&) = default;
    ClReadOnlyStream& operator=(const ClReadOnlyStream&) = default;
    ~ClReadOnlyStream() = default;
};
