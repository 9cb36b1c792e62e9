/*
 * Shows one reference of a reference list as an attribute: SetCurObj takes the list's TavRefItem,
 * and the text, value and image methods read through it at each call. They keep no copy of the
 * type or position.
 */
#include "storage/objects/tavrefattr.h"

#include "engine/folders/dbreference.h"
#include "storage/objects/tavvaluerecord.h"

IMPLEMENT_DYNCREATE(ClTavRefAttr, ClTavAttrib)
IMPLEMENT_DYNCREATE(ClTavRefAnchor, ClTavRefAttr)
IMPLEMENT_DYNCREATE(ClTavRefType, ClTavRefAttr)

ClTavRefAttr::~ClTavRefAttr()
{
    if (m_pRefItem)
        m_pRefItem->Release();
}

BOOL ClTavRefAttr::AllowsNoAttribute()
{
    return TRUE;
}

HRESULT ClTavRefAttr::IsComputed()
{
    return S_FALSE;
}

HRESULT ClTavRefAttr::SetCurObj(TavCurObj* object)
{
    TavRefItem* item = nullptr;
    // The query hands over one reference, which either moves to m_pRefItem below or is released
    // when the base refuses the object.
    if (!object || FAILED(object->QueryInterface(IID_TavRefItem, reinterpret_cast<void**>(&item))) || !item)
        return E_FAIL;
    const HRESULT hr = ClTavAttrib::SetCurObj(object);
    if (FAILED(hr)) {
        item->Release();
        return hr;
    }
    // The new item is already held here, so setting the same list again cannot drop its last
    // reference.
    if (m_pRefItem)
        m_pRefItem->Release();
    m_pRefItem = item;
    return S_OK;
}

const char* ClTavRefAnchor::GetValueText(char)
{
    return m_pRefItem ? m_pRefItem->GetRefPosition() : nullptr;
}

const char* ClTavRefType::GetValueText(char)
{
    return m_pRefItem ? DB_REFERENCE::GetReferenceTypeText(m_pRefItem->GetRefType()) : nullptr;
}

HRESULT ClTavRefType::GetValue(const void** out)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    if (!m_pRefItem)
        return E_FAIL;
    // The next GetValue of any ClTavRefType rewrites this record, so a caller must use the value
    // before then.
    static TavValueRecord record;
    *out = record.Set(m_pRefItem->GetRefType());
    return S_OK;
}

int ClTavRefType::GetImageIndex()
{
    if (!m_pRefItem)
        return -1;
    const DWORD bits = m_pRefItem->GetRefType();
    // The first match wins: bits with both REF_TYPE_PAVOID and REF_TYPE_CHANGE give 1, not 2.
    if (bits & (REF_TYPE_AVOID | REF_TYPE_NOTACTUAL))
        return 0;
    if (bits & REF_TYPE_PAVOID)
        return 1;
    if (bits & (REF_TYPE_CHANGE | REF_TYPE_OLDVERSION))
        return 2;
    return 3;
}
