// IStorage over one storage of an open compound file; the root storage also
// owns the file's transaction.
//
// The root's Commit and Revert act on the whole file; sub-storages live
// inside the root's transaction, so theirs only check that they are still
// there. Elements are opened with STGM_SHARE_EXCLUSIVE and never transacted
// themselves. Releasing the root closes the file: a direct-mode file commits
// then; a transacted one drops what was not committed.
#pragma once

#include <atomic>
#include <string>

#include "platform/cfb/cfbelementref.h"
#include "platform/com/storage.h"

class ClCfbStorage final : public IStorage {
public:
    // A new object with one reference. rootName is what Stat names the root.
    static IStorage* Make(std::shared_ptr<ClCfbFile> file, uint32_t entry, DWORD mode, std::u16string rootName = {});

    STDMETHOD(QueryInterface)(REFIID iid, void** object) override;
    STDMETHOD_(ULONG, AddRef)() override;
    STDMETHOD_(ULONG, Release)() override;
    STDMETHOD(CreateStream)(const OLECHAR* name, DWORD mode, DWORD reserved1, DWORD reserved2,
                            IStream** stream) override;
    STDMETHOD(OpenStream)(const OLECHAR* name, void* reserved1, DWORD mode, DWORD reserved2,
                          IStream** stream) override;
    STDMETHOD(CreateStorage)(const OLECHAR* name, DWORD mode, DWORD reserved1, DWORD reserved2,
                             IStorage** storage) override;
    STDMETHOD(OpenStorage)(const OLECHAR* name, IStorage* priority, DWORD mode, SNB exclude, DWORD reserved,
                           IStorage** storage) override;
    STDMETHOD(CopyTo)(DWORD excludeIidCount, const IID* excludeIids, SNB exclude, IStorage* target) override;
    STDMETHOD(MoveElementTo)(const OLECHAR* name, IStorage* target, const OLECHAR* newName, DWORD flags) override;
    STDMETHOD(Commit)(DWORD flags) override;
    STDMETHOD(Revert)() override;
    STDMETHOD(EnumElements)(DWORD reserved1, void* reserved2, DWORD reserved3, IEnumSTATSTG** elements) override;
    STDMETHOD(DestroyElement)(const OLECHAR* name) override;
    STDMETHOD(RenameElement)(const OLECHAR* oldName, const OLECHAR* newName) override;
    STDMETHOD(SetElementTimes)(const OLECHAR* name, const FILETIME* created, const FILETIME* accessed,
                               const FILETIME* modified) override;
    STDMETHOD(SetClass)(REFCLSID clsid) override;
    STDMETHOD(SetStateBits)(DWORD bits, DWORD mask) override;
    STDMETHOD(Stat)(STATSTG* statstg, DWORD flag) override;

    // Whether entry of file is ancestor or lies below it.
    static bool IsWithin(const ClCfbFile& file, uint32_t entry, const ClCfbFile& ancestorFile, uint32_t ancestor);

private:
    ClCfbStorage(std::shared_ptr<ClCfbFile> file, uint32_t entry, DWORD mode, std::u16string rootName)
        : m_ref(std::move(file), entry), m_mode(mode), m_rootName(std::move(rootName))
    {
    }
    HRESULT CheckWrite() const;
    // Checks the element mode a caller asked for and the name; finds the element.
    HRESULT Prepare(const OLECHAR* name, DWORD mode, std::u16string* taken, uint32_t* found) const;
    HRESULT MakeElement(const OLECHAR* name, DWORD mode, uint8_t type, uint32_t* entry);

    ClCfbElementRef m_ref;
    DWORD m_mode;
    std::u16string m_rootName;
    std::atomic<ULONG> m_refs{1};
};
