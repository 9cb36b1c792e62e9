// IEnumSTATSTG over the elements of one storage, as they were when the
// enumerator was made (a snapshot: later changes do not show).
#pragma once

#include <atomic>
#include <memory>
#include <vector>

#include "platform/cfb/cfbdirectory.h"
#include "platform/com/storage.h"

class ClCfbEnum final : public IEnumSTATSTG {
public:
    // A new enumerator with one reference over copies of the entries.
    static IEnumSTATSTG* Make(std::shared_ptr<const std::vector<ClCfbEntry>> entries, size_t position = 0);

    STDMETHOD(QueryInterface)(REFIID iid, void** object) override;
    STDMETHOD_(ULONG, AddRef)() override;
    STDMETHOD_(ULONG, Release)() override;
    STDMETHOD(Next)(ULONG count, STATSTG* elements, ULONG* fetched) override;
    STDMETHOD(Skip)(ULONG count) override;
    STDMETHOD(Reset)() override;
    STDMETHOD(Clone)(IEnumSTATSTG** clone) override;

private:
    ClCfbEnum(std::shared_ptr<const std::vector<ClCfbEntry>> entries, size_t position)
        : m_entries(std::move(entries)), m_position(position)
    {
    }

    std::shared_ptr<const std::vector<ClCfbEntry>> m_entries;
    size_t m_position;
    std::atomic<ULONG> m_refs{1};
};
