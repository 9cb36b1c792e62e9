/*
 * Serves saved searches as folders and their results as document lists. GetDocList creates a list,
 * whose Init binds it to the base and reads its rows from the tree store. Highlight data is not
 * kept with the rows: each request rebuilds the inquiry tree from the stored dumps. Folder and
 * list both render through their base class first and then mark the result.
 */
#include "storage/objects/tavfoundfolder.h"

#include <memory>

#include "common/model/inquirydump.h"
#include "engine/folders/accessfolder.h"
#include "engine/baseopen/accmultydb.h"

IMPLEMENT_DYNCREATE(ClTavFoundFolder, ClTavFolder)

namespace {

// Saved searches are filed this many at a time.
constexpr int kGrowBy = 1000;

// The inquiry tree of folder: its name and saved dump, then a child for
// each sub-folder, built alike. A hostile tree deeper than a dump may be
// is cut there.
void BuildDump(ACCESS_FOLDER* store, uint32_t folder, ClInqDump* node, int depth)
{
    node->SetName(store->GetFolderName(folder));
    uint32_t length = 0;
    const void* dump = store->GetUserData(folder, &length);
    if (dump && length)
        node->SetMiniDump(static_cast<const BYTE*>(dump), length);
    // The listed folder has depth 0. A node at kMaxDepth keeps its name and dump but gets no
    // children.
    if (depth >= ClInqDump::kMaxDepth)
        return;
    DBA_ARRAY subs;
    if (!store->GetAllSubFolder(folder, &subs))
        return;
    for (INT_PTR i = 0; i < subs.GetSize(); ++i) {
        auto child = std::make_unique<ClInqDump>();
        BuildDump(store, subs[i], child.get(), depth + 1);
        // A non-negative result means the node has taken the child over. Otherwise the unique_ptr
        // still owns it and deletes it.
        if (node->AddSubItem(child.get()) >= 0)
            child.release();
    }
}

}  // namespace

HRESULT ClTavFoundFolder::GetDocList(uint32_t folder, TavDList** out, uint32_t ownerNumber)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    return TavHandOutDocList(new ClTavFoundDocList, this, folder, ownerNumber, out);
}

DWORD ClTavFoundFolder::GetAllowedEffects()
{
    return DROPEFFECT_COPY;
}

BOOL ClTavFoundFolder::RenderObjList(BOOL cut, BOOL foldersOnly, STGMEDIUM* medium)
{
    if (!ClTavFolder::RenderObjList(cut, foldersOnly, medium))
        return FALSE;
    // The flags are added to an object list already in the medium, so this must follow a
    // successful base rendering.
    TavAddObjListFlags(medium, FLDR_PASTE_NO_SUBFOLDERS);
    return TRUE;
}

HRESULT ClTavFoundDocList::Init(CAccMultyDB* base, int32_t typeId, uint32_t folder, int32_t ownerNumber)
{
    // Must come first: the code below uses m_pTreeStore and m_pBase without a test.
    if (FAILED(BindBase(base, typeId, ownerNumber)))
        return E_FAIL;
    m_nCurrent = 0;
    m_hFolder = folder;
    DBA_ARRAY subs;
    subs.SetSize(0, kGrowBy);
    const bool root = folder == m_pTreeStore->GetRootFolder();
    // For any other folder the store is not asked, and subs stays empty.
    if (root && !m_pTreeStore->GetAllSubFolder(folder, &subs))
        return E_FAIL;
    DBA_ARRAY handles;
    handles.SetSize(0, kGrowBy);
    ClDocIdArr ids;
    ids.SetSize(0, kGrowBy);
    if (!m_pTreeStore->GetAllSubDoc(folder, &handles, &ids))
        return E_FAIL;
    m_pItems = std::make_unique<ClEngItemList>();
    const HRESULT hr = m_pItems->Create(m_pBase->pGetAccAttr(), &ids, &handles, m_pTreeStore, &subs, 0);
    // -1 stands for no current row. The size is checked even when Create failed, before its result
    // is returned.
    if (m_pItems->GetSize() == 0)
        m_nCurrent = -1;
    return hr;
}

int ClTavFoundDocList::CanEdit()
{
    return m_pTreeStore && m_pTreeStore->GetRootFolder() == m_hFolder ? 1 : 0;
}

DWORD ClTavFoundDocList::GetAllowedEffects()
{
    // CanEdit's 1 equals DROPEFFECT_COPY and its 0 equals DROPEFFECT_NONE, so changing its values
    // would change the effects.
    return static_cast<DWORD>(CanEdit());
}

ClHilightData* ClTavFoundDocList::GetItemHighlight(ClHilightData* out)
{
    if (!m_pTreeStore || !out)
        return nullptr;
    ClInqDump tree;
    BuildDump(m_pTreeStore, m_hFolder, &tree, 0);
    CArray<ClHilightData, const ClHilightData&> all;
    tree.GetAllHilightData(all);
    if (all.GetSize() == 0)
        return nullptr;
    *out = all[0];
    return out;
}

BOOL ClTavFoundDocList::RenderObjList(BOOL cut, BOOL foldersOnly, STGMEDIUM* medium)
{
    if (!ClTavDocList::RenderObjList(cut, foldersOnly, medium))
        return FALSE;
    TavAddObjListFlags(medium, FLDR_PASTE_NO_SUBFOLDERS);
    return TRUE;
}
