// ClTavStorage: opening and closing the base, its file storages, the
// cached-attribute table, the GUI objects of the base and its section.
#include <cerrno>
#include <cstdlib>
#include <functional>

#include "base/comhelp.h"
#include "classlib/services/msgboxhook.h"
#include "common/model/guiobjenum.h"
#include "common/model/namespacetable.h"
#include "common/model/orvdatecheck.h"
#include "common/model/orvhelpers.h"
#include "engine/attrib/accessdocattrib.h"
#include "engine/baseopen/accmultydb.h"
#include "engine/attrib/attribbase.h"
#include "storage/objects/tavlock.h"
#include "storage/objects/tavstorage.h"

namespace {

// The storage id of "ExtFileStorageId" (base 0: decimal, octal or "0x"
// hexadecimal; only the low 16 bits count); 0 for none.
WORD ExternalStorageId(ISrvIniData* ini)
{
    LPCSTR value = nullptr;
    if (FAILED(ini->GetKeyValue("ExtFileStorageId", &value, "0")) || !value)
        return 0;
    return static_cast<WORD>(std::strtoul(value, nullptr, 0) & 0xFFFF);
}

// The key's value (a failing read: false); the value lives until the next read.
bool ReadKey(ISrvIniData* ini, LPCSTR key, CString* out)
{
    LPCSTR value = nullptr;
    if (FAILED(ini->GetKeyValue(key, &value, nullptr)) || !value)
        return false;
    *out = value;
    return true;
}

}  // namespace

HRESULT ClTavStorage::Open(ISrvIniData* ini, unsigned long flags)
{
    if (!ini || !m_pAccMultyDB)
        return E_FAIL;
    // A storage opened again stops the watcher of its earlier open first:
    // the new one is started on the new paths, and no lock seen before
    // this open is reported after it.
    m_watcher.Stop(ClTavStorageWatcher::kStopWaitMillis);
    if (!ReadKey(ini, "SrcRootDir", &m_strSrcRootDir) || !ReadKey(ini, "DbRootPath", &m_strRootDir) ||
        m_strRootDir.IsEmpty())
        return E_FAIL;
    m_strLockPath = TavLockFilePath(m_strRootDir);
    if (IsDbLocked(m_strLockPath)) {
        SfcMessageBox(nullptr, kLockedAtOpen, nullptr, 0);
        return E_FAIL;
    }
    ClOrvDateCheckDialog::Start(nullptr, ini);
    // A store left in the middle of a change is put back under the
    // administrator's lock, so no copy or exchange of the base runs meanwhile.
    ACCESS_DOC_BASE::SetRecoveryLock(m_strLockPath);
    const HRESULT opened = m_pAccMultyDB->Open(ini, static_cast<uint32_t>(flags));
    ACCESS_DOC_BASE::SetRecoveryLock(nullptr);
    if (FAILED(opened))
        return opened;
    if (flags & 1)
        return S_OK;
    if (!ReadKey(ini, "CDRomLabel", &m_strDiscLabel))
        m_strDiscLabel.Empty();
    if (HRESULT hr = CreateFileStorages(ini); FAILED(hr))
        return hr;
    BuildCacheTable();
    if (!g_bOvcIsapi && !m_watcher.Start(m_strRootDir, m_strLockPath))
        return E_FAIL;
    m_nOpened = 1;
    return S_OK;
}

HRESULT ClTavStorage::CreateFileStorages(ISrvIniData* ini)
{
    if (WORD id = ExternalStorageId(ini)) {
        if (HRESULT hr = AddFileStorage(ini, id, "ExtFileStorage", true); FAILED(hr))
            return hr;
    }
    ACCESS_DOC_ATTRIBUTES* attributes = m_pAccMultyDB->pGetAccAttr();
    if (!attributes)
        return S_OK;
    const ClAttribList& list = attributes->GetAttribList();
    for (INT_PTR i = 0; i < list.GetCount(); ++i) {
        const ClAttribBase* attrib = list.GetAt(i);
        if (!attrib || attrib->GetType() != ATTR_TYPE_FILE)
            continue;
        if (HRESULT hr = AddFileStorage(ini, attrib->GetStorageId(), attrib->GetKeyStorage(), false); FAILED(hr))
            return hr;
    }
    return S_OK;
}

HRESULT ClTavStorage::AddFileStorage(ISrvIniData* ini, WORD id, const char* sectionKey, bool external)
{
    TavFileStorage* storage = nullptr;
    if (m_fileStorages.Lookup(id, storage))
        return S_OK;
    HRESULT hr = E_FAIL;
    {
        IniSectionGuard keep(ini);  // the section keys are the base section's
        hr = ini->CreateInstance("CLSID", nullptr, 0, IID_TavFileStorage, reinterpret_cast<void**>(&storage),
                                 sectionKey, nullptr, 0);
    }
    if (FAILED(hr) || !storage)
        return external ? S_OK : E_FAIL;
    m_fileStorages.SetAt(id, storage);
    const char* name = nullptr;
    if (FAILED(storage->GetStorageName(&name)) || !name || !name[0])
        return E_FAIL;
    // A name taken already (another storage of the same files) is no error.
    (void)OvcNameSpaceTable.Register(name, storage, 0);
    return S_OK;
}

void ClTavStorage::BuildCacheTable()
{
    m_cache.clear();
    m_nCacheNext = 0;
    ACCESS_DOC_ATTRIBUTES* attributes = m_pAccMultyDB->pGetAccAttr();
    if (!attributes)
        return;
    const ClAttribList& list = attributes->GetAttribList();
    for (INT_PTR i = 0; i < list.GetCount(); ++i) {
        ClAttribBase* attrib = list.GetAt(i);
        if (attrib && attrib->GetIdleCacheFlag())
            m_cache.push_back({attrib, 0});
    }
}

HRESULT ClTavStorage::Close(ISrvIniData* ini)
{
    UnregisterFileStorages();
    // The table points at the attribute definitions, which go with the base.
    m_cache.clear();
    m_nCacheNext = 0;
    if (!m_pAccMultyDB)
        return E_FAIL;
    const HRESULT hr = m_pAccMultyDB->Close(ini);
    if (FAILED(hr))
        return hr;
    m_nOpened = 0;
    return S_OK;
}

void ClTavStorage::UnregisterFileStorages()
{
    POSITION at = m_fileStorages.GetStartPosition();
    while (at) {
        WORD id = 0;
        TavFileStorage* storage = nullptr;
        m_fileStorages.GetNextAssoc(at, id, storage);
        const char* name = nullptr;
        if (storage && SUCCEEDED(storage->GetStorageName(&name)) && name && name[0])
            (void)OvcNameSpaceTable.UnRegister(name);
        if (storage)
            storage->Release();
    }
    m_fileStorages.RemoveAll();
}

HRESULT ClTavStorage::OnBaseSections(const std::function<HRESULT(ISrvIniData*, ClSrvIniSection*, int)>& body)
{
    ISrvIniData* ini = GetIniClone();
    if (!ini)
        return E_FAIL;
    HRESULT hr = E_FAIL;
    {
        IniSectionGuard keep(ini);
        ClSrvIniSection* subs = nullptr;
        int count = 0;
        if (SUCCEEDED(ini->SetSection(&m_section)) && SUCCEEDED(ini->GetSubSections(&subs, &count)) && count > 0)
            hr = body(ini, subs, count);
        delete[] subs;
    }
    ini->Release();
    return hr;
}

HRESULT ClTavStorage::EnumGuiObjects(const char* name, ClOrvParam* param, ISrvEnum** out)
{
    if (out)
        *out = nullptr;
    if (!param)
        return E_FAIL;
    return OnBaseSections([&](ISrvIniData* ini, ClSrvIniSection* subs, int) {
        return SUCCEEDED(ini->SetSection(&subs[0])) ? OvcGetGuiObjEnum(ini, name, param, out) : E_FAIL;
    });
}

HRESULT ClTavStorage::GetBaseSection(ClSrvIniSection* out, const GUID* dbid)
{
    if (!out)
        return E_INVALIDARG;
    return OnBaseSections([&](ISrvIniData* ini, ClSrvIniSection* subs, int count) {
        if (!dbid && !m_pAccMultyDB)
            return E_FAIL;  // no base: no id to look for
        const GUID wanted = dbid ? *dbid : m_pAccMultyDB->GetDBID();
        for (int i = 0; i < count; ++i) {
            if (FAILED(ini->SetSection(&m_section)))
                return E_FAIL;
            LPCSTR text = nullptr;
            GUID id{};
            if (FAILED(ini->SetSection(&subs[i])) || FAILED(ini->GetKeyValue("DBID", &text, nullptr)) || !text ||
                !text[0] || !SrvIsGUID(text) || FAILED(SrvChartoCLSID(text, &id)))
                continue;
            if (IsEqualGUID(id, wanted))
                return SUCCEEDED(ini->DuplicateSection(&subs[i], out)) ? S_OK : E_FAIL;
        }
        return S_FALSE;
    });
}
