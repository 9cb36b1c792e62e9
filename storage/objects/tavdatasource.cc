/*
 * Carries copied folders and documents between trees through a data object. On the copying side
 * TavNewDataSource makes a source that offers the item list but has its owner build it only when a
 * target asks. On the pasting side TavPasteObjList fetches that block, finds the store its handles
 * belong to and has the target's store paste them. For cut items it then sets a performed effect
 * on the data, the value that TavIsMoveReport tests for. Both sides must therefore agree on the
 * formats array and on that value.
 */
#include "storage/objects/tavdatasource.h"

#include <vector>

#include "common/model/nfdatabase.h"
#include "common/model/nfstorageinfo.h"
#include "common/model/orvparam.h"
#include "common/model/storagemaster.h"
#include "engine/folders/accessfolder.h"
#include "engine/baseopen/accmultydb.h"
#include "platform/win/lebytes.h"
#include "storage/objects/tavcliplayout.h"
#include "contracts/tavinterfaces.h"

namespace {

// Indexed by TAV_CLIP_FORMAT, so the order must follow the enum: formats[5], TAV_CF_SOURCEFOLDER,
// takes the last name. The spelling matters as well, since programs share a registered format only
// through the same string.
const char* const kFormatNames[TAV_CF_COUNT] = {
    "OrvCFSTR_ObjList",
    "OrvCFSTR_FileList",
    "OrvCFSTR_PasteSucceeded",
    "OrvCFSTR_PreferredDropEffect",
    "OrvCFSTR_PerfomedDropEffect",
    "OrvCFSTR_SourceFolder",
};

// Renders the copied items on request, hands a target's report to its
// owner, and tells the owner's sinks when it goes.
class ClTavDataSource : public COleDataSource {
public:
    ClTavDataSource(CCmdTarget* target, ClTavCopyOwner* owner, BOOL cut, BOOL foldersOnly, CLIPFORMAT objList)
        : m_pTarget(target), m_pOwner(owner), m_bCut(cut), m_bFoldersOnly(foldersOnly), m_cfObjList(objList)
    {
        // The owner pointer is not counted; this reference on the target, the owner's object,
        // keeps it valid until the destructor.
        m_pTarget->ExternalAddRef();
    }

protected:
    ~ClTavDataSource() override
    {
        // The owner is told before the reference is dropped, since that release may destroy the
        // target and the owner with it.
        m_pOwner->FireDataObjectReleased(this);
        m_pTarget->ExternalRelease();
    }
    BOOL OnRenderData(const FORMATETC* format, STGMEDIUM* medium) override
    {
        if (format->cfFormat != m_cfObjList || format->tymed != TYMED_HGLOBAL)
            return FALSE;
        return m_pOwner->RenderObjList(m_bCut, m_bFoldersOnly, medium);
    }
    BOOL OnSetData(const FORMATETC* format, STGMEDIUM* medium, BOOL release) override
    {
        return m_pOwner->OnSetData(m_bCut, format, medium, release);
    }

private:
    CCmdTarget* m_pTarget;  // one reference
    ClTavCopyOwner* m_pOwner;
    BOOL m_bCut;
    BOOL m_bFoldersOnly;
    CLIPFORMAT m_cfObjList;
};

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
    // The storage is needed only to reach the base, so it is released before the result is
    // checked, on success and failure alike.
    storage->Release();
    if (FAILED(got) || !*base) {
        *base = nullptr;
        return E_FAIL;
    }
    // The base is already referenced here, so a missing store has to give it back: the caller gets
    // both pointers or two nulls.
    if (FAILED((*base)->hGetAccFldr(static_cast<int>(typeId), store)) || !*store) {
        *store = nullptr;
        (*base)->Release();
        *base = nullptr;
        return E_FAIL;
    }
    return S_OK;
}

}  // namespace

void TavRegisterClipFormats(CLIPFORMAT formats[TAV_CF_COUNT])
{
    for (int i = 0; i < TAV_CF_COUNT; ++i)
        formats[i] = RegisterClipboardFormat(kFormatNames[i]);
}

COleDataSource* TavNewDataSource(CCmdTarget* target, ClTavCopyOwner* owner, BOOL cut, BOOL foldersOnly,
                                 const CLIPFORMAT formats[TAV_CF_COUNT], ACCESS_FOLDER* store, int32_t typeId,
                                 uint32_t sourceFolder, DWORD preferredEffect)
{
    auto* source = new ClTavDataSource(target, owner, cut, foldersOnly, formats[TAV_CF_OBJLIST]);
    source->DelayRenderData(formats[TAV_CF_OBJLIST]);
    source->DelaySetData(formats[TAV_CF_PERFORMEDEFFECT]);
    TAV_SOURCE_FOLDER from;
    if (store)
        from.m_dbid = store->GetDBID();
    from.m_typeId = static_cast<uint32_t>(typeId);
    from.m_folder = sourceFolder;
    const std::vector<uint8_t> bytes = TavWriteSourceFolder(from);
    source->CacheData(formats[TAV_CF_SOURCEFOLDER], bytes.data(), bytes.size());
    if (preferredEffect != 0) {
        uint8_t effect[kTavEffectSize];
        LeStore32(effect, preferredEffect);
        source->CacheData(formats[TAV_CF_PREFERREDEFFECT], effect, sizeof effect);
    }
    return source;
}

BOOL TavRenderObjList(ACCESS_FOLDER* store, int32_t typeId, BOOL cut, BOOL foldersOnly,
                      const std::vector<uint32_t>& folders, const std::vector<uint32_t>& documents,
                      STGMEDIUM* medium)
{
    TAV_OBJ_LIST list;
    list.m_dbid = store->GetDBID();
    list.m_typeId = static_cast<uint32_t>(typeId);
    // Cut and folders only together give 1 | 8 = 9. TavPasteObjList later takes the cut decision
    // from this word, not from its caller.
    list.m_flags = (foldersOnly ? kTavObjListFoldersOnly : 0) | (cut ? kTavObjListCut : 0);
    list.m_folders = folders;
    list.m_documents = documents;
    const std::vector<uint8_t> bytes = TavWriteObjList(list);
    HGLOBAL block = GlobalCopyBytes(bytes.data(), bytes.size());
    if (!block)
        return FALSE;
    medium->tymed = TYMED_HGLOBAL;
    medium->hGlobal = block;
    // With no pUnkForRelease, ReleaseStgMedium frees the block itself, so the block passes to
    // whoever receives the medium.
    medium->pUnkForRelease = nullptr;
    return TRUE;
}

void TavAddObjListFlags(STGMEDIUM* medium, uint32_t flags)
{
    auto* bytes = static_cast<uint8_t*>(GlobalLock(medium->hGlobal));
    // The flags word lies inside the 32-byte header, so a block that holds the header holds the
    // word. ORing keeps the earlier bits: adding 4 to a cut list's 1 gives 5.
    if (bytes && GlobalSize(medium->hGlobal) >= kTavObjListHeader)
        LeStore32(bytes + 20, LeLoad32(bytes + 20) | flags);
}

bool TavIsMoveReport(const STGMEDIUM* medium)
{
    uint32_t effect = 0;
    // hGlobal is one member of a union, so the medium type is tested before it is read. The value
    // compared is the one TavPasteObjList writes after a move; changing one side alone would stop
    // moves from being recognised.
    return medium->tymed == TYMED_HGLOBAL &&
           TavReadEffect(static_cast<const uint8_t*>(GlobalLock(medium->hGlobal)), GlobalSize(medium->hGlobal),
                         &effect) &&
           effect == DROPEFFECT_COPY;
}

bool TavIsPasteIntoSource(IDataObject* data, const CLIPFORMAT formats[TAV_CF_COUNT], ACCESS_FOLDER* store,
                          int32_t typeId, uint32_t target)
{
    std::vector<BYTE> bytes;
    TAV_SOURCE_FOLDER from;
    if (!store || !data || !DataObjectGetBytes(data, formats[TAV_CF_SOURCEFOLDER], &bytes) ||
        !TavReadSourceFolder(bytes.data(), bytes.size(), &from))
        return false;
    // All three must match, because a folder handle has meaning only within one tree of one base.
    return IsEqualGUID(from.m_dbid, store->GetDBID()) && from.m_typeId == static_cast<uint32_t>(typeId) &&
           from.m_folder == target;
}

DWORD TavPreferredEffect(IDataObject* data, const CLIPFORMAT formats[TAV_CF_COUNT])
{
    std::vector<BYTE> bytes;
    uint32_t effect = 0;
    if (!data || !DataObjectGetBytes(data, formats[TAV_CF_PREFERREDEFFECT], &bytes) ||
        !TavReadEffect(bytes.data(), bytes.size(), &effect))
        return 0;
    return effect;
}

HRESULT TavGetBlock(IDataObject* data, CLIPFORMAT format, std::vector<uint8_t>* out, bool* isBlock)
{
    *isBlock = false;
    FORMATETC request = GlobalFormat(format);
    STGMEDIUM medium{};
    const HRESULT got = data->GetData(&request, &medium);
    if (FAILED(got))
        return got;
    if (medium.tymed == TYMED_HGLOBAL) {
        const auto* bytes = static_cast<const uint8_t*>(GlobalLock(medium.hGlobal));
        // GlobalSize may be larger than the size first asked for, so the copy can run past the
        // layout; the readers ignore the excess. A failed lock gives an empty vector, which they
        // refuse as too short.
        out->assign(bytes, bytes + (bytes ? GlobalSize(medium.hGlobal) : 0));
        *isBlock = true;
    }
    ReleaseStgMedium(&medium);
    return got;
}

HRESULT TavPasteObjList(const TAV_PASTE_INTO& into, int foldersOnly, IDataObject* data, int effect,
                        uint32_t target, const std::function<void()>& pasted)
{
    ACCESS_FOLDER* store = into.m_store;
    std::vector<uint8_t> bytes;
    bool isBlock = false;
    const HRESULT got = TavGetBlock(data, into.m_formats[TAV_CF_OBJLIST], &bytes, &isBlock);
    if (FAILED(got) || !isBlock)
        return got;
    TAV_OBJ_LIST list;
    if (!TavReadObjList(bytes.data(), bytes.size(), &list))
        return E_FAIL;
    const bool cut = (list.m_flags & kTavObjListCut) != 0;
    uint32_t flags = list.m_flags;
    if (foldersOnly)
        flags |= FLDR_PASTE_NO_DOCS;
    const int folderCount = static_cast<int>(list.m_folders.size());
    const int docCount = static_cast<int>(list.m_documents.size());
    HRESULT result = S_OK;
    // The list's DBID and type decide which store its handles are read from: the target's own,
    // another tree of this base, or a tree of another base.
    if (IsEqualGUID(list.m_dbid, store->GetDBID())) {
        if (list.m_typeId == static_cast<uint32_t>(into.m_typeId)) {
            // Never into one of the copied folders or below one of them.
            DBA_ARRAY around;
            // Here around becomes the target with its ancestors. If folder 7 holds folder 9,
            // pasting 7 into 9 finds 7 among the parents of 9 and is refused before the store is
            // asked to paste.
            store->GetAllParents(target, &around, 1);
            around.Add(target);
            for (uint32_t folder : list.m_folders) {
                if (around.FindElement(folder) >= 0)
                    return ORV_E_PASTE_FOLDERMOVE;
            }
            if (into.m_failStorePaste || !store->Paste(target, store, folderCount, list.m_folders.data(), docCount,
                                                       list.m_documents.data(), flags, nullptr, nullptr))
                result = E_FAIL;
        } else {
            ACCESS_FOLDER* other = nullptr;
            if (FAILED(into.m_base->hGetAccFldr(static_cast<int>(list.m_typeId), &other)) || !other)
                return E_FAIL;
            if (into.m_failStorePaste || !store->Paste(target, other, folderCount, list.m_folders.data(), docCount,
                                                       list.m_documents.data(), flags, nullptr, nullptr))
                result = E_FAIL;
            other->Release();
        }
    } else {
        if (into.m_canPasteFromAnotherDB == 0)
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
                     flags | FLDR_PASTE_OTHER_BASE, into.m_base, otherBase);
        other->Release();
        otherBase->Release();
    }
    // A failed store paste comes here too, since it may have written some of the items; the early
    // returns above happen before any store paste and skip both calls.
    into.m_base->DbFlush();
    pasted();
    // A cut list pasted with effect 2 (move) is reported. With effect 1 (copy), or from another
    // base, where the effect was set to copy above, nothing is reported.
    if (SUCCEEDED(result) && cut && effect != static_cast<int>(DROPEFFECT_COPY)) {
        uint8_t performed[kTavEffectSize];
        LeStore32(performed, DROPEFFECT_COPY);
        FORMATETC format = GlobalFormat(into.m_formats[TAV_CF_PERFORMEDEFFECT]);
        STGMEDIUM report{TYMED_HGLOBAL, GlobalCopyBytes(performed, sizeof performed), nullptr};
        // FALSE leaves the block with this function, which is why the medium is released right
        // after.
        data->SetData(&format, &report, FALSE);
        ReleaseStgMedium(&report);
    }
    return result;
}
