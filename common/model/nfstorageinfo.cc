// ClNfStorageInfo: reading a storage's section and finding its bases.
#include "common/model/nfstorageinfo.h"

#include <strings.h>

#include "classlib/services/srvenum.h"
#include "common/model/storagemaster.h"
#include "contracts/tavinterfaces.h"

ClNfStorageInfo::ClNfStorageInfo(ClNfStorageMaster* master) : m_arrDataBases(true), m_pMaster(master)
{
    SetType(Q4_TYPE_STORAGE);
}

ClNfStorageInfo::~ClNfStorageInfo()
{
    ReleaseStorage();
    m_arrDataBases.RemoveAll();
}

// Each pointer is nulled after its release, so a second call does nothing and a later use can tell
// that the object has to be created again.
void ClNfStorageInfo::ReleaseStorage()
{
    if (m_pGuiObjEnum)
        m_pGuiObjEnum->Release();
    m_pGuiObjEnum = nullptr;
    if (m_pStorage)
        m_pStorage->Release();
    m_pStorage = nullptr;
    if (m_pStorageIndexOnly)
        m_pStorageIndexOnly->Release();
    m_pStorageIndexOnly = nullptr;
}

int ClNfStorageInfo::Init(ClSrvIniSection* section, ISrvIniData* ini)
{
    ClNfIniAccess::Init(section, ini);
    if (!m_pIni)
        return 0;
    IniSectionGuard keep(m_pIni);
    if (FAILED(SelectOwnSection()))
        return 0;
    LPCSTR group = nullptr;
    // The comparison ignores case, so "groups" also leaves m_strGroup untouched.
    if (SUCCEEDED(m_pIni->GetKeyValue("Group", &group, "")) && group && strcasecmp(group, "Groups") != 0)
        m_strGroup = group;
    ClSrvIniSection* subs = nullptr;
    int count = 0;
    if (FAILED(m_pIni->GetSubSections(&subs, &count)))
        return 0;
    for (int i = 0; i < count; ++i) {
        auto* base = new ClNfDataBase;
        // Both back pointers are set before Init runs, so the base can already reach its storage
        // there.
        base->m_pStorage = this;
        base->m_pParent = this;
        // A base that fails Init or is refused by the array is dropped and not counted, and the
        // loop goes on. With three sub-sections and one failure, the storage keeps two bases and
        // Init still returns 1.
        if (!base->Init(&subs[i], m_pIni) || m_arrDataBases.Add(base) < 0) {
            delete base;
            continue;
        }
        if (base->m_dwIsSystem == 0) {
            ++m_nShownDb;
            m_pLastShownDb = base;
        }
    }
    // The array handed out by GetSubSections is the caller's to delete.
    delete[] subs;
    return m_arrDataBases.GetCount() > 0 ? 1 : 0;
}

ClNfDataBase* ClNfStorageInfo::GetDbFromGuid(const GUID& guid) const
{
    return m_arrDataBases.GetAt(GetDbNumbFromGuid(guid));
}

int ClNfStorageInfo::GetDbNumbFromGuid(const GUID& guid) const
{
    for (int i = 0; i < m_arrDataBases.GetCount(); ++i) {
        if (IsEqualGUID(m_arrDataBases.GetAt(i)->m_guidDb, guid))
            return i;
    }
    return -1;
}

ClNfDataBase* ClNfStorageInfo::GetDbFromIni(const ISrvIniData* ini) const
{
    for (int i = 0; i < m_arrDataBases.GetCount(); ++i) {
        // Compares pointers, not contents: only the very ini data object that a base holds will
        // match.
        if (m_arrDataBases.GetAt(i)->GetIni() == ini)
            return m_arrDataBases.GetAt(i);
    }
    return nullptr;
}

int ClNfStorageInfo::FindDb(const ClNfDataBase* base) const
{
    for (int i = 0; i < m_arrDataBases.GetCount(); ++i) {
        if (m_arrDataBases.GetAt(i) == base)
            return i;
    }
    return -1;
}

int ClNfStorageInfo::RemoveDb(ClNfDataBase* base)
{
    const int index = FindDb(base);
    if (index < 0)
        return 0;
    // The master deletes this entry, so no member may be touched after that call. Without a master
    // the last base is removed like the others and the entry stays, empty.
    if (m_arrDataBases.GetCount() == 1 && m_pMaster) {
        m_pMaster->RemoveStorageInfo(this);  // deletes this entry
        return 1;
    }
    // Relies on RemoveAt only detaching the entry, since base is still read below and then deleted
    // by hand.
    m_arrDataBases.RemoveAt(index);
    // Searches again for the last non-system base. With A shown, B system and C shown, removing C
    // makes A the last one; if none is left the pointer stays null.
    if (m_pLastShownDb == base) {
        m_pLastShownDb = nullptr;
        for (int i = 0; i < m_arrDataBases.GetCount(); ++i) {
            if (m_arrDataBases.GetAt(i)->m_dwIsSystem == 0)
                m_pLastShownDb = m_arrDataBases.GetAt(i);
        }
    }
    if (base->m_dwIsSystem == 0)
        --m_nShownDb;
    if (m_pMaster) {
        // Must run before the delete, as it reads base; otherwise the master would keep pointing
        // at the dialog of a base that is gone.
        if (m_pMaster->m_pDlgFavorite && m_pMaster->m_pDlgFavorite == base->m_pDlgBookMark)
            m_pMaster->m_pDlgFavorite = nullptr;
        delete base;
        // Comes last, when the array and m_nShownDb no longer include the base.
        m_pMaster->RecountShownBases();
        return 1;
    }
    delete base;
    return 1;
}
