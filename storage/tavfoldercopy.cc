// The folder object's copy, cut and paste (OrvCopyPaste) and the data
// source it hands out.
//
// A paste moves items only when it succeeded: the performed effect that
// makes the source delete its cut items is written back after a store
// paste that answered true, never after a refusal or a failure, so a
// failed paste cannot destroy the originals. A store paste that fails part
// way is not undone here (the store decides what it leaves). Data from
// another base is only ever copied: the effect is taken as a copy, and
// the store's false (only a bookmark tree copies from another base) is
// the normal answer there, not a failure.
#include <cstring>

#include "classlib/services/msgboxhook.h"
#include "common/model/nfdatabase.h"
#include "common/model/nfstorageinfo.h"
#include "common/model/orvparam.h"
#include "common/model/storagemaster.h"
#include "engine/accessfolder.h"
#include "engine/accmultydb.h"
#include "platform/com/oledatasource.h"
#include "platform/win/lebytes.h"
#include "storage/tavcliplayout.h"
#include "storage/tavfolder.h"

namespace {

// The folder object's data source: renders the copied folder on request,
// deletes it when a target reports the move of a cut, and tells the
// folder's sinks when it goes.
class ClTavFolderDataSource : public COleDataSource {
public:
    ClTavFolderDataSource(ClTavFolder* owner, BOOL cut, BOOL foldersOnly)
        : m_pOwner(owner), m_bCut(cut), m_bFoldersOnly(foldersOnly)
    {
        m_pOwner->ExternalAddRef();
    }

protected:
    ~ClTavFolderDataSource() override
    {
        m_pOwner->FireDataObjectReleased(this);
        m_pOwner->ExternalRelease();
    }
    BOOL OnRenderData(const FORMATETC* format, STGMEDIUM* medium) override
    {
        if (format->cfFormat != m_pOwner->GetClipFormat(TAV_CF_OBJLIST) || format->tymed != TYMED_HGLOBAL)
            return FALSE;
        return m_pOwner->RenderObjList(m_bCut, m_bFoldersOnly, medium);
    }
    BOOL OnSetData(const FORMATETC* format, STGMEDIUM* medium, BOOL release) override
    {
        return m_pOwner->OnSetData(m_bCut, format, medium, release);
    }

private:
    ClTavFolder* m_pOwner;  // one reference
    BOOL m_bCut;
    BOOL m_bFoldersOnly;
};

// The bytes of format from data as a medium of its own; false when data
// does not give it as a memory block.
bool ReadBlock(IDataObject* data, CLIPFORMAT format, std::vector<BYTE>* out)
{
    return DataObjectGetBytes(data, format, out) != FALSE;
}

// The other base's reference book of typeId, with a reference, and that
// base with a reference; E_FAIL (or the storage's failure) when a piece
// is missing.
HRESULT OtherBaseStore(const GUID& dbid, uint32_t typeId, CAccMultyDB** base, ACCESS_FOLDER** store)
{
    *base = nullptr;
    *store = nullptr;
    ClNfStorageMaster* master = ClOrvParam::GetSMaster();
    ClNfDataBase* entry = master ? master->GetDbFromGuid(dbid) : nullptr;
    if (!entry || !entry->m_pStorage)
        return E_FAIL;
    TavStorage* storage = nullptr;
    const HRESULT hr = entry->m_pStorage->GetStorageInterface(reinterpret_cast<void**>(&storage));
    if (FAILED(hr) || !storage)
        return FAILED(hr) ? hr : E_FAIL;
    const HRESULT got = storage->GetAccMultyDB(base);
    storage->Release();
    if (FAILED(got) || !*base) {
        *base = nullptr;
        return E_FAIL;
    }
    if (FAILED((*base)->hGetAccFldr(static_cast<int>(typeId), store)) || !*store) {
        *store = nullptr;
        (*base)->Release();
        *base = nullptr;
        return E_FAIL;
    }
    return S_OK;
}

}  // namespace

DWORD ClTavFolder::GetAllowedEffects()
{
    ACCESS_FOLDER* store = GetTreeStore();
    return store && store->IsAvailable(DB_PROPERTY_WRITE) ? DROPEFFECT_COPY | DROPEFFECT_MOVE : 0;
}

HRESULT ClTavFolder::AddToCopy(uint32_t parent)
{
    m_hCopyParent = parent;
    m_hCopiedFolder = m_hCurrentFolder;
    return S_OK;
}

HRESULT ClTavFolder::ClearCopy()
{
    m_hCopyParent = 0;
    m_hCopiedFolder = 0;
    return S_OK;
}

HRESULT ClTavFolder::GetDataSource(int cut, int foldersOnly, COleDataSource** out, DWORD preferredEffect)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    if (!m_hCopiedFolder || !m_hCopyParent)
        return E_FAIL;
    ACCESS_FOLDER* store = GetTreeStore();
    if (cut && (!store || !store->IsAvailable(DB_PROPERTY_WRITE)))
        return E_FAIL;
    auto* source = new ClTavFolderDataSource(this, cut, foldersOnly);
    source->DelayRenderData(m_cfFormats[TAV_CF_OBJLIST]);
    source->DelaySetData(m_cfFormats[TAV_CF_PERFORMEDEFFECT]);
    TAV_SOURCE_FOLDER from;
    if (store)
        from.m_dbid = store->GetDBID();
    from.m_typeId = static_cast<uint32_t>(GetTypeId());
    from.m_folder = m_hCopyParent;
    const std::vector<uint8_t> bytes = TavWriteSourceFolder(from);
    source->CacheData(m_cfFormats[TAV_CF_SOURCEFOLDER], bytes.data(), bytes.size());
    if (preferredEffect != 0) {
        uint8_t effect[kTavEffectSize];
        LeStore32(effect, preferredEffect);
        source->CacheData(m_cfFormats[TAV_CF_PREFERREDEFFECT], effect, sizeof effect);
    }
    *out = source;
    return S_OK;
}

BOOL ClTavFolder::RenderObjList(BOOL cut, BOOL foldersOnly, STGMEDIUM* medium)
{
    ACCESS_FOLDER* store = GetTreeStore();
    if (!store || !m_hCopiedFolder || !m_hCopyParent)
        return FALSE;
    TAV_OBJ_LIST list;
    list.m_dbid = store->GetDBID();
    list.m_typeId = static_cast<uint32_t>(GetTypeId());
    list.m_flags = (foldersOnly ? kTavObjListFoldersOnly : 0) | (cut ? kTavObjListCut : 0);
    list.m_folders.push_back(m_hCopiedFolder);
    const std::vector<uint8_t> bytes = TavWriteObjList(list);
    HGLOBAL block = GlobalCopyBytes(bytes.data(), bytes.size());
    if (!block)
        return FALSE;
    medium->tymed = TYMED_HGLOBAL;
    medium->hGlobal = block;
    medium->pUnkForRelease = nullptr;
    return TRUE;
}

BOOL ClTavFolder::OnSetData(BOOL cut, const FORMATETC* format, STGMEDIUM* medium, BOOL release)
{
    if (format->cfFormat != m_cfFormats[TAV_CF_PERFORMEDEFFECT] || medium->tymed != TYMED_HGLOBAL)
        return FALSE;
    uint32_t effect = 0;
    // A block too short for an effect is no report of a move.
    const bool moved = TavReadEffect(static_cast<const uint8_t*>(GlobalLock(medium->hGlobal)),
                                     GlobalSize(medium->hGlobal), &effect) &&
                       effect == DROPEFFECT_COPY;
    if (moved && cut)
        DeleteSelection(0x100);
    if (release)
        ReleaseStgMedium(medium);
    return TRUE;
}

BOOL ClTavFolder::IsPasteIntoSource(IDataObject* data, uint32_t target)
{
    ACCESS_FOLDER* store = GetTreeStore();
    std::vector<BYTE> bytes;
    TAV_SOURCE_FOLDER from;
    if (!store || !ReadBlock(data, m_cfFormats[TAV_CF_SOURCEFOLDER], &bytes) ||
        !TavReadSourceFolder(bytes.data(), bytes.size(), &from))
        return FALSE;
    return IsEqualGUID(from.m_dbid, store->GetDBID()) && from.m_typeId == static_cast<uint32_t>(GetTypeId()) &&
                   from.m_folder == target
               ? TRUE
               : FALSE;
}

BOOL ClTavFolder::CanPaste(IDataObject* data)
{
    if (!data)
        return FALSE;
    FORMATETC request = GlobalFormat(m_cfFormats[TAV_CF_OBJLIST]);
    return data->QueryGetData(&request) == S_OK ? TRUE : FALSE;
}

DWORD ClTavFolder::GetPreferredEffect(IDataObject* data)
{
    std::vector<BYTE> bytes;
    uint32_t effect = 0;
    if (!data || !ReadBlock(data, m_cfFormats[TAV_CF_PREFERREDEFFECT], &bytes) ||
        !TavReadEffect(bytes.data(), bytes.size(), &effect))
        return 0;
    return effect;
}

HRESULT ClTavFolder::Paste(int foldersOnly, IDataObject* data, int effect, uint32_t target)
{
    ACCESS_FOLDER* store = GetTreeStore();
    if (!store || !store->IsAvailable(DB_PROPERTY_WRITE) || !target || !data)
        return E_FAIL;
    if (IsPasteIntoSource(data, target))
        return ORV_E_PASTE_SAMEPLACE;
    FORMATETC request = GlobalFormat(m_cfFormats[TAV_CF_OBJLIST]);
    STGMEDIUM medium{};
    const HRESULT got = data->GetData(&request, &medium);
    if (FAILED(got))
        return got;
    if (medium.tymed != TYMED_HGLOBAL) {
        ReleaseStgMedium(&medium);
        return got;
    }
    TAV_OBJ_LIST list;
    const bool read = TavReadObjList(static_cast<const uint8_t*>(GlobalLock(medium.hGlobal)),
                                     GlobalSize(medium.hGlobal), &list);
    ReleaseStgMedium(&medium);
    if (!read)
        return E_FAIL;
    const bool cut = (list.m_flags & kTavObjListCut) != 0;
    uint32_t flags = list.m_flags;
    if (foldersOnly)
        flags |= FLDR_PASTE_NO_DOCS;
    const int folderCount = static_cast<int>(list.m_folders.size());
    const int docCount = static_cast<int>(list.m_documents.size());
    HRESULT result = S_OK;
    if (IsEqualGUID(list.m_dbid, store->GetDBID())) {
        if (list.m_typeId == static_cast<uint32_t>(GetTypeId())) {
            // Never into one of the copied folders or below one of them.
            DBA_ARRAY around;
            store->GetAllParents(target, &around, 1);
            around.Add(target);
            for (uint32_t folder : list.m_folders) {
                if (around.FindElement(folder) >= 0)
                    return ORV_E_PASTE_FOLDERMOVE;
            }
            if (m_bTestFailStorePaste || !store->Paste(target, store, folderCount, list.m_folders.data(), docCount, list.m_documents.data(),
                              flags, nullptr, nullptr))
                result = E_FAIL;
        } else {
            ACCESS_FOLDER* other = nullptr;
            if (FAILED(m_pAccMultyDB->hGetAccFldr(static_cast<int>(list.m_typeId), &other)) || !other)
                return E_FAIL;
            if (m_bTestFailStorePaste || !store->Paste(target, other, folderCount, list.m_folders.data(), docCount, list.m_documents.data(),
                              flags, nullptr, nullptr))
                result = E_FAIL;
            other->Release();
        }
    } else {
        if (m_nCanPasteFromAnotherDB == 0)
            return ORV_E_PASTE_OTHERBASE;
        // Another base's items are copied, never moved away from it.
        effect = DROPEFFECT_COPY;
        CAccMultyDB* otherBase = nullptr;
        ACCESS_FOLDER* other = nullptr;
        const HRESULT found = OtherBaseStore(list.m_dbid, list.m_typeId, &otherBase, &other);
        if (FAILED(found))
            return found;
        // Only a bookmark tree takes items of another base; the others
        // answer false by design, which is no failure of the paste.
        store->Paste(target, other, folderCount, list.m_folders.data(), docCount, list.m_documents.data(),
                     flags | FLDR_PASTE_OTHER_BASE, m_pAccMultyDB, otherBase);
        other->Release();
        otherBase->Release();
    }
    m_pAccMultyDB->DbFlush();
    FireListChanged();
    if (SUCCEEDED(result) && cut && effect != static_cast<int>(DROPEFFECT_COPY)) {
        uint8_t performed[kTavEffectSize];
        LeStore32(performed, DROPEFFECT_COPY);
        FORMATETC format = GlobalFormat(m_cfFormats[TAV_CF_PERFORMEDEFFECT]);
        STGMEDIUM report{TYMED_HGLOBAL, GlobalCopyBytes(performed, sizeof performed), nullptr};
        data->SetData(&format, &report, FALSE);
        ReleaseStgMedium(&report);
    }
    return result;
}

int ClTavFolder::DeleteSelection(unsigned flags)
{
    ACCESS_FOLDER* store = GetTreeStore();
    if (!store)
        return 0;
    int result = 0;
    if ((flags & 0x1) && !store->IsFolderEmpty(m_hCopiedFolder)) {
        if (!(flags & 0x100)) {
            // The name is copied: the store's text lives until its next name.
            const CString name(store->GetFolderName(m_hCopiedFolder));
            CString text;
            text.Format("Папка \"%s\" не пустая.\nУдаление невозможно.", static_cast<const char*>(name));
            SfcMessageBox(nullptr, text, nullptr, MB_ICONEXCLAMATION | MB_OK);
        }
    } else {
        result = store->DeleteFolder(m_hCopyParent, m_hCopiedFolder);
    }
    ClearCopy();
    if (result)
        FireListChanged();
    return result;
}
