// ClOrvParam: binding to a base of the storage master, and streams opened
// from the base's file storages.
#include <cstdlib>
#include <cstring>

#include "classlib/services/sfcpath.h"
#include "classlib/services/srvinidata.h"
#include "common/model/nfdatabase.h"
#include "common/model/orvparam.h"
#include "common/model/orvparamheld.h"
#include "common/model/storagemaster.h"
#include "contracts/tavinterfaces.h"

namespace {

// STGM_READ | STGM_SHARE_DENY_WRITE, and STGM_READWRITE |
// STGM_SHARE_EXCLUSIVE for a base in edit mode.
constexpr DWORD kReadMode = 0x20;
constexpr DWORD kEditMode = 0x12;

// The number that the ini key gives (default "-1"); 0 when it cannot be read.
int ReadStorageNumber(ISrvIniData* ini, LPCSTR key, int& number)
{
    LPCSTR value = nullptr;
    if (FAILED(ini->GetKeyValue(key, &value, "-1")) || !value)
        return 0;
    number = std::atoi(value);
    return 1;
}

}  // namespace

int ClOrvParam::UpdateParam(ClOrvURL* url, DWORD mask)
{
    const ClOrvURL* source = url ? url : this;
    if (!(mask & kBaseBound) || (m_dwParamFlags & kBaseBound))
        return 1;
    if (!m_pSMaster)
        return 0;
    GUID guid;
    if (!source->GetDbid(&guid))
        return 1;
    m_pDb = m_pSMaster->GetDbFromGuid(guid);
    // A base that cannot be opened stays unbound so that a later call tries again.
    if (m_pDb && !m_pDb->OpenDb())
        return 0;
    m_dwParamFlags |= kBaseBound;
    return 1;
}

int ClOrvParam::UpdateUrl(ClOrvURL* url, DWORD mask)
{
    ClOrvURL* target = url ? url : this;
    if ((mask & kBaseBound) && (m_dwParamFlags & kBaseBound) && m_pDb)
        target->SetDbid(m_pDb->m_guidDb);
    if (target->m_strObjPath.IsEmpty())
        target->m_strObjPath = m_strObjPrefix;
    return 1;
}

ISrvIniData* ClOrvParam::GetIni() const
{
    if (m_pDb)
        return m_pDb->GetIni();
    return m_pSMaster ? m_pSMaster->GetIni() : nullptr;
}

ClSrvIniSection* ClOrvParam::GetDbSection() const
{
    return m_pDb ? &m_pDb->m_section : nullptr;
}

int ClOrvParam::GetStoragePath(LPCSTR path, CString* out)
{
    if (!path || !out || !*path)
        return 0;
    // Document paths and document-object names are no file paths.
    if (path[0] == '|') {
        *out = path;
        return 1;
    }
    return CollapseRelativePath(path, out);
}

int ClOrvParam::CollapseRelativePath(LPCSTR path, CString* out)
{
    if (!path || !out || !*path)
        return 0;
    CString collapsed(path);
    SfcCollapseDotsInPath(collapsed);
    const char* text = collapsed.GetString();
    // Dots that collapse to nothing ("./") name no entry.
    if (!*text || ClSfcPath::IsSlash(text[0]) || std::strchr(text, ':'))
        return 0;
    // A ".." left after collapsing climbs out of the root.
    for (const char* part = text; *part;) {
        const char* end = part;
        while (*end && !ClSfcPath::IsSlash(*end))
            ++end;
        if (end - part == 2 && part[0] == '.' && part[1] == '.')
            return 0;
        part = *end ? end + 1 : end;
    }
    *out = collapsed;
    return 1;
}

int ClOrvParam::GetStream(IStream** out, CString* storageName)
{
    if (!out)
        return 0;
    *out = nullptr;
    if (storageName)
        storageName->Empty();
    ISrvIniData* ini = GetIni();
    if (!ini || m_strPath.IsEmpty())
        return 0;
    CString path;
    // A path that leaves the storage is treated as a missing entry.
    if (!GetStoragePath(m_strPath.GetString(), &path))
        return 0;

    OrvParamHeld<TavStorage> storage;
    ini->QueryInterface(IID_TavStorage, storage.OutVoid());
    const DWORD mode = (m_pDb && (m_pDb->DbMode(0xFFFFFFFFu, 0) & NF_DB_MODE_EDIT)) ? kEditMode : kReadMode;

    int numbers[3] = {-1, -1, -1};
    if (!ReadStorageNumber(ini, "StorageExtDocID", numbers[0]) ||
        !ReadStorageNumber(ini, "StorageFileDocID", numbers[1]))
        return 0;
    CString docStorage;
    const bool haveDocStorage = ini->Substitute("<DbDocStorageID>", &docStorage) == S_OK;
    if (haveDocStorage)
        numbers[2] = std::atoi(docStorage.GetString());

    OrvParamHeld<TavFileStorage> files;
    for (int step = 0; step < 4 && !*out; ++step) {
        if (step == 2 && !haveDocStorage)
            continue;
        TavFileStorage* next = nullptr;
        if (step < 3) {
            if (numbers[step] <= 0 || !storage)
                continue;
            if (FAILED(storage->GetFileStorage(static_cast<unsigned short>(numbers[step]), &next)) || !next)
                return 0;
        } else if (!m_pSMaster || FAILED(m_pSMaster->GetFileStorage(&next)) || !next) {
            return 0;
        }
        files.Reset(next);
        files->OpenStream(path.GetString(), mode, out);
    }

    if (storageName && files) {
        const char* name = nullptr;
        files->GetStorageName(&name);
        if (!name || !*name) {
            if (*out)
                (*out)->Release();
            *out = nullptr;
            return 0;
        }
        *storageName = name;
    }
    return 1;
}
