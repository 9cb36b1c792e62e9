// ClTavStorage's idle step: the close path once the administrator locked
// the open base, else one step of the attributes' reference-book caches.
#include "classlib/services/msgboxhook.h"
#include "classlib/services/sfcdevices.h"
#include "classlib/services/sfcdrives.h"
#include "classlib/services/sfcwin.h"
#include "classlib/services/srvobjid.h"
#include "common/model/orvparam.h"
#include "common/model/storagemaster.h"
#include "common/model/storageopen.h"
#include "engine/folders/accessfolder.h"
#include "engine/baseopen/accmultydb.h"
#include "engine/attrib/attribbase.h"
#include "platform/framework/winmsg.h"
#include "storage/objects/tavstorage.h"

LONG ClTavStorage::OnIdle(LONG)
{
    if (!m_pAccMultyDB)
        return 0;
    if (m_nOpened && m_watcher.IsLockSeen()) {
        CloseLockedBase();
        return 0;
    }
    return CacheStep();
}

void ClTavStorage::CloseLockedBase()
{
    // Releasing the storage from the master may drop the last reference
    // but the caller's: this step keeps the object alive to its end.
    InternalAddRef();
    ISrvIniData* clone = GetIniClone();  // its reference travels with the message
    if (clone) {
        IniSectionGuard keep(clone);
        ClSrvIniSection base;
        if (GetBaseSection(&base, nullptr) == S_OK && SUCCEEDED(clone->SetSection(&base)))
            (void)Close(clone);
        clone->CloseSection(&base);
        if (ClNfStorageMaster* master = ClOrvParam::GetSMaster()) {
            if (ClNfDataBase* entry = master->GetDbFromIni(clone))
                entry->ReleaseDb();
        }
    }
    CString name;
    ISrvObjID* names = nullptr;
    if (m_pObjID && SUCCEEDED(m_pObjID->QueryInterface(IID_ISrvObjID, reinterpret_cast<void**>(&names))) && names) {
        name = names->GetName();
        names->Release();
    }
    CString text;
    text.Format(kLockedWhileOpen, static_cast<const char*>(name));
    SfcMessageBox(nullptr, text, nullptr, 0);
    if (clone) {
        HWND top = SfcGetTopWindow(nullptr);
        // The receiver releases the configuration; a message that never
        // leaves must not keep it.
        if (!top || !NfPostMessage(top, WM_SFC_USERCOMMAND, SFC_UCMD_CLOSE_BASE, reinterpret_cast<LPARAM>(clone)))
            clone->Release();
    }
    m_watcher.ClearLockSeen();
    InternalRelease();
}

LONG ClTavStorage::CacheStep()
{
    if (!m_nCacheArmed) {
        m_nCacheArmed = 1;
        return 1;
    }
    while (m_nCacheNext < static_cast<int>(m_cache.size()) && m_cache[m_nCacheNext].m_nDone)
        ++m_nCacheNext;
    if (m_nCacheNext >= static_cast<int>(m_cache.size()))
        return 0;
    CacheEntry& entry = m_cache[m_nCacheNext];
    ACCESS_FOLDER* book = entry.m_pAttrib->GetAccRefBook();
    if (!book) {
        entry.m_nDone = 1;
        ++m_nCacheNext;
    } else if (SfcCheckDrive(m_strDiscLabel, book->GetDbPath())) {
        entry.m_nDone = book->CacheStep() ? 1 : 0;
    } else {
        return 1;  // the drive is not usable now: nothing done, nothing posted
    }
    SfcPostThreadMessage(WM_USER, 0, 0);
    return 1;
}
