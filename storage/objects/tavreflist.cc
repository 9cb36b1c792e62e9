/*
 * Answers the type bits and position text of list rows from the references store. Init loads the
 * rows and sizes the type cache; GetRefType turns a row position into an item number and fills
 * that item's entry on first need. The position text is not cached. The TavRefItem part passes the
 * current row to the same two methods.
 */
#include "storage/objects/tavreflist.h"

#include "engine/folders/dbreference.h"
#include "platform/framework/olelock.h"

IMPLEMENT_DYNCREATE(ClTavRefList, ClTavDocList)

BEGIN_INTERFACE_MAP(ClTavRefList, ClTavDocList)
    INTERFACE_PART(ClTavRefList, IID_TavRefItem, RefItem)
END_INTERFACE_MAP()

IMPLEMENT_INTERFACE_UNKNOWN(ClTavRefList, RefItem)

ClTavRefList::ClTavRefList()
{
    m_nFold = 1;
}

HRESULT ClTavRefList::Init(CAccMultyDB* base, int32_t typeId, uint32_t folder, int32_t ownerNumber)
{
    const HRESULT hr = ClTavDocList::Init(base, typeId, folder, ownerNumber);
    // Runs after a failed load too, because the cache must match whatever count the list now has.
    ResetTypeCache();
    return hr;
}

void ClTavRefList::ResetTypeCache()
{
    m_types.assign(static_cast<size_t>(GetCount()), kUnknownType);
}

uint32_t ClTavRefList::ReferenceTypeOf(uint32_t record)
{
    // A tree store of another class gives 0, which GetRefType then caches like a real answer.
    auto* store = dynamic_cast<DB_REFERENCE*>(m_pTreeStore);
    return store ? store->GetReferenceType(record) : 0;
}

uint32_t ClTavRefList::GetRefType(int position)
{
    if (!m_pItems || position < 0 || position >= GetCount())
        return 0;
    // Entries go by item number, not row position, so an item keeps its type when it shows at
    // another position.
    const int item = m_pItems->GetItemPos(position);
    if (item < 0 || static_cast<size_t>(item) >= m_types.size())
        return 0;
    int32_t& cached = m_types[static_cast<size_t>(item)];
    // With bit 31 clear every answer counts as known, 0 included, and the store is not asked
    // again.
    if (cached < 0) {
        const uint32_t* handles = nullptr;
        const int count = m_pItems->GetHandles(position, &handles);
        uint32_t bits = 0;
        // Two references with bits 1 and 4 give the row 5.
        for (int i = 0; i < count; ++i)
            bits |= ReferenceTypeOf(handles[i]);
        cached = static_cast<int32_t>(bits);
    }
    return static_cast<uint32_t>(cached);
}

const char* ClTavRefList::GetRefPosition(int position)
{
    auto* store = dynamic_cast<DB_REFERENCE*>(m_pTreeStore);
    if (!store || position < 0 || position >= GetCount())
        return nullptr;
    return store->GetRefPosition(m_pItems->GetHandle(position));
}

DWORD ClTavRefList::XRefItem::GetRefType()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClTavRefList, RefItem)
    return pThis->GetRefType(pThis->m_nCurrent);
}

const char* ClTavRefList::XRefItem::GetRefPosition()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClTavRefList, RefItem)
    return pThis->GetRefPosition(pThis->m_nCurrent);
}
