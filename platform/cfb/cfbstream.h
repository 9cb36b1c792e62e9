// IStream over one stream of an open compound file.
//
// The object keeps its own seek position; the bytes live in the file's
// working state (ClCfbFile), so every object on the same stream sees every
// write at once. Commit and Revert belong to the root storage: here they
// only report whether the stream is still there.
#pragma once

#include <atomic>

#include "platform/cfb/cfbelementref.h"
#include "platform/com/storage.h"

class ClCfbStream final : public IStream {
public:
    // A new object with one reference.
    static IStream* Make(std::shared_ptr<ClCfbFile> file, uint32_t entry, DWORD mode, uint64_t position = 0);

    STDMETHOD(QueryInterface)(REFIID iid, void** object) override;
    STDMETHOD_(ULONG, AddRef)() override;
    STDMETHOD_(ULONG, Release)() override;
    STDMETHOD(Read)(void* buffer, ULONG count, ULONG* read) override;
    STDMETHOD(Write)(const void* buffer, ULONG count, ULONG* written) override;
    STDMETHOD(Seek)(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* newPosition) override;
    STDMETHOD(SetSize)(ULARGE_INTEGER size) override;
    STDMETHOD(CopyTo)(IStream* target, ULARGE_INTEGER count, ULARGE_INTEGER* read, ULARGE_INTEGER* written) override;
    STDMETHOD(Commit)(DWORD flags) override;
    STDMETHOD(Revert)() override;
    STDMETHOD(LockRegion)(ULARGE_INTEGER offset, ULARGE_INTEGER count, DWORD lockType) override;
    STDMETHOD(UnlockRegion)(ULARGE_INTEGER offset, ULARGE_INTEGER count, DWORD lockType) override;
    STDMETHOD(Stat)(STATSTG* statstg, DWORD flag) override;
    STDMETHOD(Clone)(IStream** clone) override;

private:
    ClCfbStream(std::shared_ptr<ClCfbFile> file, uint32_t entry, DWORD mode, uint64_t position)
        : m_ref(std::move(file), entry), m_mode(mode), m_position(position)
    {
    }
    HRESULT CheckWrite() const;

    ClCfbElementRef m_ref;
    DWORD m_mode;
    uint64_t m_position;
    std::atomic<ULONG> m_refs{1};
};
