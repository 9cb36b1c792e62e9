// ClNfStorageInfo: one storage of the configuration, a sub-section of
// "Storages", with its bases (sub-sections of its own). Its storage object
// is created from the section on first use (storageopen.cc).
//
// Fields after ClNfIniAccess, in order (other deliverables read them).
#pragma once

#include "common/model/nfdatabase.h"
#include "common/model/nfstorageaccess.h"
#include "common/model/tfarray.h"
#include "platform/framework/cstring.h"

class ClNfStorageMaster;
class ClOrvParam;
struct ISrvEnum;
struct TavStorage;

class ClNfStorageInfo : public ClNfIniAccess {
public:
    explicit ClNfStorageInfo(ClNfStorageMaster* master = nullptr);
    // Releases the storage objects and the enumerator, then deletes the bases.
    ~ClNfStorageInfo() override;

    // 1 when at least one base was accepted.
    int Init(ClSrvIniSection* section, ISrvIniData* ini) override;

    // storageopen.cc
    HRESULT GetStorageInterface(void** out);
    HRESULT GetStorageInterfaceMIndexOnly(void** out);
    HRESULT GetGuiObjEnum(ClOrvParam* param, ISrvEnum** out);
    HRESULT GetGuiDocEnum(ClOrvParam* param, ISrvEnum** out);
    // Releases the storage objects and the cached enumerator.
    void ReleaseStorage();

    ClNfDataBase* GetDbFromGuid(const GUID& guid) const;
    int GetDbNumbFromGuid(const GUID& guid) const;
    ClNfDataBase* GetDbFromIni(const ISrvIniData* ini) const;
    int FindDb(const ClNfDataBase* base) const;
    // 0 when base is not held. The only base takes the whole entry with it
    // (the master deletes the entry); otherwise the base is deleted.
    int RemoveDb(ClNfDataBase* base);

    ClNfStorageMaster* GetMaster() const { return m_pMaster; }

    CString m_strGroup;                      // "Group"; empty for none or "Groups"
    TFArray<ClNfDataBase> m_arrDataBases;    // owning
    TavStorage* m_pStorage = nullptr;        // one reference
    TavStorage* m_pStorageIndexOnly = nullptr;  // one reference
    ISrvEnum* m_pGuiObjEnum = nullptr;       // cached, one reference
    LONG m_nShownDb = 0;                     // bases whose "IsSystem" is 0
    ClNfDataBase* m_pLastShownDb = nullptr;

private:
    HRESULT CreateStorage(TavStorage** out, unsigned long flags);

    ClNfStorageMaster* m_pMaster;
};
