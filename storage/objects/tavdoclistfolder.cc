/*
 * Resolves the current document's attribute value to a folder of the tree and hands out that
 * folder's list. GetValueObject() and HasValueObject() both go through FindValueFolder(), which
 * checks the current object, the store and the attribute, then reads the value list by the
 * attribute's storage kind. A search that finds no folder still succeeds there, so both callers
 * test the handle for 0 themselves.
 */
#include "storage/objects/tavdoclistfolder.h"

#include "engine/folders/accessfolder.h"
#include "engine/attrib/attribbase.h"
#include "engine/attrib/attrvaluelist.h"
#include "engine/store/refbookid.h"

IMPLEMENT_DYNCREATE(ClTavDocListFolder, ClTavFolder)

HRESULT ClTavDocListFolder::FindValueFolder(uint32_t* out)
{
    *out = 0;
    if (!m_pCurObj || CurrentIsItem())
        return E_UNEXPECTED;
    ACCESS_FOLDER* store = GetTreeStore();
    if (!store || !m_pAttrib)
        return E_FAIL;
    const void* list = nullptr;
    const HRESULT hr = GetValue(&list);
    if (FAILED(hr))
        return hr;
    const auto* bytes = static_cast<const uint8_t*>(list);
    if (!bytes || AttrListLength(bytes) == 0 || AttrListCount(bytes) == 0)
        return E_FAIL;
    const uint8_t* value = nullptr;
    size_t length = 0;
    switch (m_pAttrib->GetDirStg()) {
    case DIR_STG_ID16:
    case DIR_STG_ID32: {
        // Both id kinds are read as 4-byte entries, and the first one decides: a value with the
        // ids 7 and 9 leads to folder 7.
        ClAttrValueListReader reader(bytes, 4);
        if (!reader.Next(&value, &length))
            return E_FAIL;
        *out = store->FindFolderById(REF_BOOK_ID(LeLoad32(value)));
        return S_OK;
    }
    case DIR_STG_VAL: {
        ClAttrValueListReader reader(bytes, 0);
        if (!reader.Next(&value, &length))
            return E_FAIL;
        // The entry is the text with its zero; the name is copied, as the
        // store's search may reuse the engine's buffer it lives in.
        const CString name(reinterpret_cast<const char*>(value), length ? static_cast<int>(length) - 1 : 0);
        *out = store->FindFolderByName(name, 1);
        return S_OK;
    }
    default:
        return E_FAIL;
    }
}

HRESULT ClTavDocListFolder::GetValueObject(IUnknown** out)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    if (!m_pCurObj)
        return E_UNEXPECTED;
    uint32_t folder = 0;
    HRESULT hr = FindValueFolder(&folder);
    if (FAILED(hr))
        return hr;
    if (!folder)
        return E_FAIL;
    ClDocId id;
    hr = m_pCurObj->CopyDocId(&id);
    if (FAILED(hr))
        return hr;
    // The current document's art id goes along as the owner of the new list.
    return GetDocList(folder, reinterpret_cast<TavDList**>(out), id.GetArtId());
}

HRESULT ClTavDocListFolder::HasValueObject()
{
    ACCESS_FOLDER* store = GetTreeStore();
    uint32_t folder = 0;
    if (!store || FAILED(FindValueFolder(&folder)) || !folder)
        return 0;
    return store->IsDocumentPresent(folder) ? 1 : 0;
}
