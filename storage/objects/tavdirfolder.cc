/*
 * Places the top of a folder view at the level-one folder above the current document and picks
 * images for the folders shown. Init reads the optional image attribute, and SetCurObj climbs the
 * tree from the document's first value and caches the folder it reaches. GetRootFolder only hands
 * back that cached result, so SetCurObj must have run first. GetFolderImageIndex depends on Init's
 * setting, not on the climb.
 */
#include "storage/objects/tavdirfolder.h"

#include <cstdlib>

#include "engine/folders/accessfolder.h"
#include "engine/baseopen/accmultydb.h"
#include "storage/search/tavvaluescan.h"

IMPLEMENT_DYNCREATE(ClTavDirFolder, ClTavFolder)

HRESULT ClTavDirFolder::Init(LPBYTE data, int length)
{
    const HRESULT hr = ClTavFolder::Init(data, length);
    if (FAILED(hr))
        return hr;
    auto* ini = reinterpret_cast<ISrvIniData*>(data);
    if (!ini)
        return E_FAIL;
    m_nImageAttrId = 0;
    const char* value = nullptr;
    if (FAILED(ini->GetKeyValue("ImageAttrId", &value, nullptr)) || !value)
        return S_OK;
    // Base 0 accepts the C prefixes: "16", "0x10" and "020" all give 16. Text without digits gives
    // 0, which counts as no attribute.
    const auto id = static_cast<int32_t>(std::strtoul(value, nullptr, 0));
    if (id != 0 && m_pAccMultyDB && m_pAccMultyDB->pGetAttrib(id))
        m_nImageAttrId = id;
    return S_OK;
}

HRESULT ClTavDirFolder::SetCurObj(TavCurObj* object)
{
    HRESULT hr = ClTavFolder::SetCurObj(object);
    if (FAILED(hr))
        return hr;
    ACCESS_FOLDER* store = GetTreeStore();
    if (!store)
        return E_FAIL;
    const void* value = nullptr;
    if (FAILED(hr = GetValue(&value)))
        return hr;
    uint32_t first = 0;
    if (!TavFirstValue(static_cast<const uint8_t*>(value), &first)) {
        m_hDirFolder = 0;
        return S_FALSE;
    }
    uint32_t folder = FindFolderById(first);
    if (!folder)
        return E_FAIL;
    const uint32_t root = store->GetRootFolder();
    if (!root)
        return E_FAIL;
    // Up the tree until the parent is the root; a folder met again means
    // a loop in a damaged book.
    for (int depth = 0; depth < 0x10000; ++depth) {
        DBA_ARRAY parents;
        if (!store->GetAllParents(folder, &parents, 0) || parents.GetSize() == 0)
            return E_FAIL;
        // Only the first parent is followed. With folder 7 under 3 and 3 under root 1, a value
        // naming 7 fails this test once, moves to 3 and stops there. The bound of 65536 steps is
        // what ends a climb round a loop.
        if (parents[0] == root) {
            m_hDirFolder = folder;
            return S_OK;
        }
        folder = parents[0];
    }
    return E_FAIL;
}

uint32_t ClTavDirFolder::GetRootFolder()
{
    return m_hDirFolder;
}

int ClTavDirFolder::GetFolderImageIndex(uint32_t folder, int expanded, int selected)
{
    ACCESS_FOLDER* store = GetTreeStore();
    if (!m_nImageAttrId) {
        SetCurrentFolder(folder);
        const int present = store && store->IsFolderPresent(folder) ? 1 : 0;
        // A folder that is present and selected but not expanded gives 1 | 4 = 5.
        return present | (expanded ? 2 : 0) | (selected ? 4 : 0);
    }
    if (!m_hImageList || !store)
        return -1;
    const uint32_t document = store->GetSubDoc(folder, ACC_MODE_FIRST);
    if (!document)
        return 0;
    ClDocId id = store->GetDocId(document);
    if (id.GetArtId() == 0)
        return 0;
    uint32_t image = 0;
    if (!TavFirstValue(m_pAccMultyDB->GetAttribValueByDocId(m_nImageAttrId, id), &image))
        return 0;
    return static_cast<int>(image);
}
