// The folder object's construction, Init and tree operations.
#include "storage/objects/tavfolder.h"

#include <cstdlib>

#include "classlib/services/errchain.h"
#include "classlib/services/sfccreate.h"
#include "classlib/services/sfcwin.h"
#include "common/model/coord.h"
#include "common/model/docid.h"
#include "engine/folders/accessfolder.h"
#include "engine/baseopen/accmultydb.h"
#include "engine/attrib/attribbase.h"
#include "engine/attrib/attrvaluelist.h"
#include "engine/store/refbookid.h"
#include "platform/framework/olelock.h"
#include "storage/search/schtreebase.h"
#include "storage/objects/tavdoclist.h"

IMPLEMENT_DYNCREATE(ClTavFolder, ClTavName)

ClTavFolder::ClTavFolder()
{
    TavRegisterClipFormats(m_cfFormats);
    EnableConnections();
    // Keeps the server loaded while a folder object lives; the destructor's AfxOleUnlockApp is the
    // counterpart.
    AfxOleLockApp();
}

ClTavFolder::~ClTavFolder()
{
    if (m_pMarkSource)
        m_pMarkSource->Release();
    SrvImageList_Release(&m_hOverlays);
    AfxOleUnlockApp();
}

// Asked anew by each operation instead of being kept in a member. It is null while no attribute is
// bound, which is why the callers test it.
ACCESS_FOLDER* ClTavFolder::GetTreeStore() const
{
    return m_pAttrib ? m_pAttrib->GetAccRefBook() : nullptr;
}

HRESULT ClTavFolder::Init(LPBYTE data, int length)
{
    const HRESULT hr = ClTavName::Init(data, length);
    if (FAILED(hr))
        return hr;
    if (!GetTreeStore())
        return E_FAIL;
    auto* ini = reinterpret_cast<ISrvIniData*>(data);
    // Cleared first, so that a repeated Init without a usable anchor does not keep the earlier
    // one.
    m_nAnchorAttrId = 0;
    CString anchor;
    if (SUCCEEDED(ini->Substitute("<_AnchorAttrId>", &anchor))) {
        // Base 0 lets the text choose its notation: "31" and "0x1F" both give 31, "010" gives 8.
        // Text that is no number gives 0, which means no anchor.
        const auto id = static_cast<int32_t>(std::strtoul(anchor, nullptr, 0));
        if (id != 0 && m_pAccMultyDB->pGetAttrib(id))
            m_nAnchorAttrId = id;
    }
    m_nCanPasteFromAnotherDB = static_cast<uint32_t>(std::strtoul(SfcReadIniText(ini, "CanPasteFromAnotherDB", "0"), nullptr, 0));
    return S_OK;
}

HRESULT ClTavFolder::GetValueObject(IUnknown** out)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    // The caller receives a counted reference and has to release it.
    return ExternalQueryInterface(&IID_IUnknown, reinterpret_cast<void**>(out));
}

int ClTavFolder::GetImageIndex()
{
    if (!m_hImageList)
        return -1;
    const void* value = nullptr;
    if (FAILED(GetValue(&value)) || !value)
        return -1;
    const auto* list = static_cast<const uint8_t*>(value);
    // A list that is too short or has no values still counts as a list, hence 0 and not -1. Both
    // tests must come before the four bytes behind the header are read.
    if (AttrListLength(list) < 8 || AttrListCount(list) == 0)
        return 0;
    return static_cast<int>(LeLoad32(list + kAttrValueHeader));
}

HRESULT ClTavFolder::CreateSearchObject(const void* condition, int, IUnknown** out)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    ACCESS_FOLDER* store = GetTreeStore();
    if (!store)
        return E_FAIL;
    // The search is made for a folder's id, not its handle, so the handle is translated here; with
    // no condition the id stays as constructed.
    REF_BOOK_ID id;
    if (condition)
        id = store->GetFolderId(*static_cast<const uint32_t*>(condition));
    return MakeTreeSearch(id, out);
}

HRESULT ClTavFolder::MakeTreeSearch(const REF_BOOK_ID& id, IUnknown** out)
{
    // The id and the store travel as the new object's init data, by address. This pair lives on
    // the stack, so the search object has to take what it needs before SfcNewInstance returns.
    FULL_REF_BOOK_ID full(id, GetTreeStore());
    void* made = nullptr;
    const HRESULT hr = SfcNewInstance(RUNTIME_CLASS(ClSchTreeBase), nullptr, IID_ISchPersist, &made,
                                      reinterpret_cast<LPBYTE>(&full), static_cast<int>(sizeof full));
    *out = static_cast<IUnknown*>(made);
    // A success code without an object is answered as a failure too, so S_OK means that out is
    // set.
    return SUCCEEDED(hr) && made ? S_OK : E_FAIL;
}

uint32_t ClTavFolder::GetRootFolder()
{
    return GetTreeStore()->GetRootFolder();
}

uint32_t ClTavFolder::FindFolderById(uint32_t lowId)
{
    ACCESS_FOLDER* store = GetTreeStore();
    return store ? store->FindFolderById(REF_BOOK_ID(lowId)) : 0;
}

uint32_t ClTavFolder::GetFolderId(uint32_t folder)
{
    ACCESS_FOLDER* store = GetTreeStore();
    return store ? store->GetFolderId(folder).GetLowId() : 0;
}

// Makes folder the current one as a side effect, even when reading its sub-folders then fails.
HRESULT ClTavFolder::GetSubFolders(uint32_t folder, DBA_ARRAY* out, int sorted)
{
    if (!out)
        return E_INVALIDARG;
    ACCESS_FOLDER* store = GetTreeStore();
    if (!store)
        return E_FAIL;
    SetCurrentFolder(folder);
    // The folders are gathered here first, so the caller's array keeps its contents until the
    // reading has succeeded; then they are replaced, not added to.
    DBA_ARRAY found;
    if (!store->GetAllSubFolder(folder, &found))
        return E_FAIL;
    if (sorted) {
        // A tree that keeps order numbers answers false for a sort by them,
        // as it does for a failure: only the chain tells them apart. A sort
        // that failed leaves the folders in stored order.
        CleareError();
        store->SortFolders(&found, 0);
        CleareError();
    }
    out->RemoveAll();
    out->Append(found);
    return S_OK;
}

HRESULT ClTavFolder::GetSubDocIds(uint32_t folder, ClDocIdArr* out)
{
    if (!out)
        return E_INVALIDARG;
    ACCESS_FOLDER* store = GetTreeStore();
    // The store's call wants this array as well, but only the document ids are passed on.
    DBA_ARRAY scratch;
    return store && store->GetAllSubDoc(folder, &scratch, out) ? S_OK : E_FAIL;
}

HRESULT ClTavFolder::NewFolder(uint32_t parent, uint32_t* out)
{
    ACCESS_FOLDER* store = GetTreeStore();
    if (!store)
        return E_FAIL;
    // A new folder starts without a name and with an empty id. Its handle reaches the caller only
    // once it hangs under parent.
    const uint32_t folder = store->CreateFolder("", REF_BOOK_ID());
    if (!folder || !store->AttachSubFolder(parent, folder))
        return E_FAIL;
    if (out)
        *out = folder;
    return S_OK;
}

HRESULT ClTavFolder::DeleteFolder(uint32_t parent, uint32_t folder)
{
    ACCESS_FOLDER* store = GetTreeStore();
    return store && store->DeleteFolder(parent, folder) ? S_OK : E_FAIL;
}

HRESULT ClTavFolder::AddObject(uint32_t folder, TavCurObj* object)
{
    ACCESS_FOLDER* store = GetTreeStore();
    if (!store || !object)
        return E_FAIL;
    if (object->IsFolder()) {
        auto* source = static_cast<ACCESS_FOLDER*>(object->GetAttrSource());
        // For a folder object GetDocId returns no address but the folder's handle in a pointer's
        // shape. It is cut back to 32 bits here and must not be dereferenced; only the document
        // branch below may do that.
        const auto handle = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(object->GetDocId()));
        const char* name = source ? source->GetFolderName(handle) : nullptr;
        if (!name)
            return E_FAIL;
        // The name is copied: the store's text lives until its next name.
        const CString copy(name);
        // Only the name is taken over: the new folder gets an empty id, and the source's
        // sub-folders and documents are not copied here.
        const uint32_t created = store->CreateFolder(copy, REF_BOOK_ID());
        return created && store->AttachSubFolder(folder, created) ? S_OK : E_FAIL;
    }
    const ClDocId* id = object->GetDocId();
    // A document is added in two steps, first a record for its id, then the link to the folder; 0
    // stands for no record.
    const uint32_t document = id ? store->CreateDoc(*id) : 0;
    return document && store->AttachDoc(folder, document) ? S_OK : E_FAIL;
}

HRESULT ClTavFolder::GetDocList(uint32_t folder, TavDList** out, uint32_t ownerNumber)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    // The new list's only reference passes to TavHandOutDocList, which gives it up on success and
    // failure alike, so nothing is released here.
    return TavHandOutDocList(new ClTavDocList, this, folder, ownerNumber, out);
}

HRESULT TavHandOutDocList(ClTavDocList* list, ClTavFolder* folder, uint32_t handle, uint32_t ownerNumber,
                          TavDList** out)
{
    // Both settings are made before Init, so the list already has them while it is being
    // initialised.
    list->SetCanPasteFromAnotherDB(folder->GetCanPasteFromAnotherDB());
    list->SetAnchorAttrId(folder->GetAnchorAttrId());
    HRESULT hr = list->Init(folder->GetAccMultyDB(), folder->GetTypeId(), handle, static_cast<int32_t>(ownerNumber));
    // The list starts with a count of 1. A successful query makes it 2 and the release below
    // brings it back to 1, the caller's; if Init or the query fails, the release takes it from 1
    // to 0 and the list deletes itself.
    if (SUCCEEDED(hr))
        hr = list->ExternalQueryInterface(&IID_TavDList, reinterpret_cast<void**>(out));
    // The list lives on the caller's reference alone, or goes.
    list->InternalRelease();
    return SUCCEEDED(hr) ? S_OK : E_FAIL;
}

HRESULT ClTavFolder::SetUserData(uint32_t folder, void* data, unsigned size)
{
    ACCESS_FOLDER* store = GetTreeStore();
    return store && store->SetUserData(OrRoot(folder), data, size) ? S_OK : E_FAIL;
}

HRESULT ClTavFolder::GetUserData(uint32_t folder, void** data, unsigned* size)
{
    ACCESS_FOLDER* store = GetTreeStore();
    if (!store || !data)
        return E_FAIL;
    // The store hands out its data as read-only, and the cast only fits it to the interface. A
    // folder without data answers E_FAIL, though size has been written by then.
    uint32_t length = 0;
    *data = const_cast<void*>(store->GetUserData(OrRoot(folder), &length));
    if (size)
        *size = length;
    return *data ? S_OK : E_FAIL;
}

int ClTavFolder::IsSubFolder(uint32_t parent, uint32_t folder, int recursive)
{
    ACCESS_FOLDER* store = GetTreeStore();
    if (!store)
        return 0;
    parent = OrRoot(parent);
    // The recursive question goes to the store, which is first asked whether it accepts the
    // handle. The other one looks among the direct sub-folders only and, through GetSubFolders,
    // makes parent the current folder.
    if (recursive)
        return store->IsFolderIssue(folder) ? store->FindSubFolderRecursive(parent, folder) : 0;
    DBA_ARRAY subs;
    if (FAILED(GetSubFolders(parent, &subs, 0)))
        return 0;
    return subs.FindElement(folder) >= 0 ? 1 : 0;
}

int ClTavFolder::HasSubFolders(uint32_t folder)
{
    ACCESS_FOLDER* store = GetTreeStore();
    if (!store)
        return 0;
    SetCurrentFolder(folder);
    return store->IsFolderPresent(folder);
}

int ClTavFolder::IsFolderEmpty(uint32_t folder)
{
    ACCESS_FOLDER* store = GetTreeStore();
    return store ? store->IsFolderEmpty(folder) : 0;
}

HRESULT ClTavFolder::GetFolderImageList(HIMAGELIST* out)
{
    if (!out)
        return E_POINTER;
    GetImageList(out);
    if (*out && m_hOverlays) {
        HIMAGELIST own = *out;
        // The overlays are appended behind the folder's own images, so this count is the index of
        // the first one and must be read before own is released. With 3 own images and 2 overlays,
        // images 3 and 4 become overlays 1 and 2. Overlay numbers start at 1, which leaves 0 for
        // no overlay, as GetOverlayIndex answers it.
        const int first = SrvImageList_GetImageCount(own);
        *out = SrvImageList_Combination(nullptr, own, 0, -1, m_hOverlays, 0, -1);
        SrvImageList_Release(&own);
        const int overlays = SrvImageList_GetImageCount(m_hOverlays);
        for (int i = 0; *out && i < overlays; ++i)
            SrvImageList_SetOverlayImage(*out, first + i, i + 1);
    }
    return S_OK;
}

int ClTavFolder::GetFolderImageIndex(uint32_t, int expanded, int selected)
{
    // Selection outranks expansion: a folder that is both gets 2, not 1.
    if (selected)
        return 2;
    return expanded ? 1 : 0;
}

int ClTavFolder::GetOverlayIndex(uint32_t folder)
{
    // The folder must be made current first, because the mark source is handed m_xCurObj and not
    // the handle. No mark source, a failed switch and a failed GetMark all give 0, no overlay.
    if (!m_pMarkSource || FAILED(SetCurrentFolder(folder)))
        return 0;
    int value = 0;
    auto* marks = static_cast<TavMarks*>(m_pMarkSource);
    return marks->GetMark(&m_xCurObj, m_nMarkKind, &value) ? value : 0;
}

HRESULT ClTavFolder::FindFoldersBySubstr(const char* text, uint32_t flags, DBA_ARRAY* path)
{
    ACCESS_FOLDER* store = GetTreeStore();
    if (!store)
        return E_FAIL;
    // Finding nothing is S_FALSE, which SUCCEEDED accepts as well, so a caller has to compare with
    // S_OK.
    return store->GetFolderBySubstr(path, text, flags) ? S_OK : S_FALSE;
}

HRESULT ClTavFolder::SetMarkSource(IUnknown* marks, HIMAGELIST overlays, int kind)
{
    if (!marks || !overlays)
        return E_FAIL;
    // The new source is counted before the old one is released, so setting the same source again
    // cannot destroy it in between.
    marks->AddRef();
    if (m_pMarkSource)
        m_pMarkSource->Release();
    // Kept as it was passed, without a query, while GetOverlayIndex casts it to TavMarks; the
    // caller must therefore pass that very interface.
    m_pMarkSource = marks;
    SrvImageList_Release(&m_hOverlays);
    m_hOverlays = SrvImageList_Combination(nullptr, overlays, 0, -1, nullptr, 0, 0);
    m_nMarkKind = kind;
    return S_OK;
}

HRESULT ClTavFolder::GetServedInterface(REFIID iid, void** out)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    if (IsEqualIID(iid, IID_OrvCopyPaste) || IsEqualIID(iid, IID_IConnectionPointContainer) ||
        IsEqualIID(iid, IID_TavCurObj))
        return ExternalQueryInterface(&iid, out);
    // E_UNEXPECTED tells that marks are served but no source has been set yet, unlike
    // E_NOINTERFACE for an interface that is not served here.
    if (IsEqualIID(iid, IID_TavMarks))
        return m_pMarkSource ? m_pMarkSource->QueryInterface(iid, out) : E_UNEXPECTED;
    return E_NOINTERFACE;
}

void ClTavFolder::FireListChanged()
{
    // The connection point was made for IID_TavListEvents and queries each sink for it when it
    // connects, which is what makes the cast valid. Empty places in the array are skipped.
    for (IUnknown* sink : m_xListEvents.GetConnections()) {
        if (sink)
            static_cast<TavListEvents*>(sink)->ListChanged();
    }
}

// Walks the same sinks as FireListChanged and passes data on as it came, adding no reference.
void ClTavFolder::FireDataObjectReleased(IDataObject* data)
{
    for (IUnknown* sink : m_xListEvents.GetConnections()) {
        if (sink)
            static_cast<TavListEvents*>(sink)->DataObjectReleased(data);
    }
}
