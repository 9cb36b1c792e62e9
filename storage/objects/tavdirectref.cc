/*
 * Lists the documents that one document refers to. GetValueObject creates a list and fills it
 * through Load, which collects the reference items holding the document and turns their ids into
 * rows. HasValueObject asks the store directly and builds no list.
 */
#include "storage/objects/tavdirectref.h"

#include <memory>

#include "engine/folders/accessfolder.h"
#include "engine/baseopen/accmultydb.h"
#include "engine/store/refbookid.h"

IMPLEMENT_DYNCREATE(ClTavDirectRef, ClTavAttrib)

namespace {

// Reference items are collected this many at a time.
constexpr int kGrowBy = 1000;

}  // namespace

HRESULT ClTavDirectRef::GetValueObject(IUnknown** out)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    if (CurrentIsItem())
        return E_UNEXPECTED;
    const ClDocId* id = CurrentId();
    if (!id)
        return E_FAIL;
    auto* list = new ClTavDirectRefList;
    // This must come before Load, which passes the fold setting on when it creates the rows.
    if (GetDoNotCompactDocList())
        list->SetFold(0);
    if (FAILED(list->Load(m_pAccMultyDB, GetTypeId(), *id, 0))) {
        list->InternalRelease();
        return E_FAIL;
    }
    *out = static_cast<IUnknown*>(list->GetInterface(&IID_TavDList));
    return S_OK;
}

HRESULT ClTavDirectRef::HasValueObject()
{
    if (CurrentIsItem())
        return 0;
    const ClDocId* id = CurrentId();
    ACCESS_FOLDER* store = nullptr;
    if (!id || !m_pAccMultyDB || FAILED(m_pAccMultyDB->hGetAccFldr(GetTypeId(), &store)) || !store)
        return E_FAIL;
    // The second part of the id is set to 0, so the check depends on the document number alone.
    const int holds = store->CheckArticle(ClDocId(id->GetArtId(), 0));
    store->Release();
    // Both answers pass SUCCEEDED, so a caller has to compare with 1.
    return holds ? 1 : 0;
}

HRESULT ClTavDirectRefList::Init(CAccMultyDB*, int32_t, uint32_t, int32_t)
{
    return E_NOTIMPL;
}

uint32_t ClTavDirectRefList::GetDocHandle(int position)
{
    if (!m_pTreeStore || !m_pItems || position < 0 || position >= GetCount())
        return 0;
    // Load made the row's id from a REF_BOOK_ID; this converts it back so that the store can find
    // the item's folder.
    const REF_BOOK_ID item(m_pItems->GetDocId(position));
    return m_pTreeStore->FindFolderById(item);
}

BOOL ClTavDirectRefList::RenderObjList(BOOL cut, BOOL foldersOnly, STGMEDIUM* medium)
{
    if (!ClTavRefList::RenderObjList(cut, foldersOnly, medium))
        return FALSE;
    // The flag is added only once the base class has filled the medium; a cut list's flags 1
    // become 5.
    TavAddObjListFlags(medium, kDirectRefFlag);
    return TRUE;
}

HRESULT ClTavDirectRefList::Load(CAccMultyDB* base, int32_t typeId, const ClDocId& id, int32_t ownerNumber)
{
    if (FAILED(BindBase(base, typeId, ownerNumber)))
        return E_FAIL;
    m_nCurrent = 0;
    DBA_ARRAY addresses;
    addresses.SetSize(0, kGrowBy);
    REF_BOOK_ID_ARRAY items;
    // A document without references fails here, so the caller gets no list instead of an empty
    // one.
    if (!m_pTreeStore->GetAllParentIdByDocId(id, &addresses, &items, 4) || items.GetSize() == 0)
        return E_FAIL;
    ClDocIdArr ids;
    ids.SetSize(0, kGrowBy);
    for (INT_PTR i = 0; i < items.GetSize(); ++i)
        ids.Add(static_cast<ClDocId>(items[i]));
    m_pItems = std::make_unique<ClEngItemList>();
    if (FAILED(m_pItems->Create(m_pBase->pGetAccAttr(), &ids, &addresses, nullptr, nullptr, m_nFold)))
        return E_FAIL;
    // Items were found but gave no rows, so the position moves from 0 to -1, no current row.
    if (m_pItems->GetSize() == 0)
        m_nCurrent = -1;
    ResetTypeCache();
    return S_OK;
}
