/*
 * Makes adding a document to the bookmarks tree create a bookmark record for it, while folder
 * objects keep the base class's handling. AddObject creates the record in the tree's store,
 * rewrites the object's id and then attaches the record to the folder. GetDocList supplies the
 * list class whose rows can report a stored position to the item state.
 */
#include "storage/objects/tavbmkfolder.h"

#include "engine/folders/dbdocmark.h"
#include "platform/win/lebytes.h"

IMPLEMENT_DYNCREATE(ClTavBmkFolder, ClTavFolder)

HRESULT ClTavBmkFolder::AddObject(uint32_t folder, TavCurObj* object)
{
    if (!object)
        return E_FAIL;
    if (object->IsFolder())
        return ClTavFolder::AddObject(folder, object);
    auto* store = dynamic_cast<DB_DOC_MARK*>(GetTreeStore());
    const ClDocId* id = object->GetDocId();
    // A tree store of another class makes the cast null and ends here, before a record is created.
    if (!store || !id || object->GetAttrSource())
        return E_FAIL;
    const uint32_t record = store->CreateDoc(*id);
    if (!record)
        return E_FAIL;
    // The object names the new bookmark from now on; its id lives in the
    // object, which hands it out as the one it carries.
    *const_cast<ClDocId*>(id) = store->GetDocId(record);
    return store->AttachDoc(folder, record) ? S_OK : E_FAIL;
}

HRESULT ClTavBmkFolder::GetDocList(uint32_t folder, TavDList** out, uint32_t ownerNumber)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    return TavHandOutDocList(new ClTavBmkList, this, folder, ownerNumber, out);
}

HRESULT ClTavBmkFolder::GetDataSource(int cut, int foldersOnly, COleDataSource** out, DWORD)
{
    // The caller's preferred effect is ignored; the base class is given a move instead.
    return ClTavFolder::GetDataSource(cut, foldersOnly, out, DROPEFFECT_MOVE);
}

int ClTavBmkList::GetItemBookmarkPos(int32_t* out)
{
    auto* store = dynamic_cast<DB_DOC_MARK*>(m_pTreeStore);
    // The index is checked before GetHandle uses it, and folder rows are left out because they
    // carry no bookmark record.
    if (!out || !store || !m_pItems || m_nCurrent < 0 || m_nCurrent >= GetCount() || IsFolderItem(m_nCurrent))
        return 0;
    const void* position = nullptr;
    const uint32_t length = store->GetBookMarkPosition(m_pItems->GetHandle(m_nCurrent), &position);
    if (!position || length != 4)
        return 0;
    *out = static_cast<int32_t>(LeLoad32(static_cast<const uint8_t*>(position)));
    return 1;
}

HRESULT ClTavBmkList::GetDataSource(int cut, int foldersOnly, COleDataSource** out, DWORD)
{
    return ClTavDocList::GetDataSource(cut, foldersOnly, out, DROPEFFECT_MOVE);
}
