/*
 * Marks the row whose document number equals the owner number that SetCurObj read from the list,
 * and derives text, value and image from that single test.
 */
#include "storage/objects/tavclontype.h"

#include "common/model/docid.h"
#include "storage/objects/tavvaluerecord.h"

IMPLEMENT_DYNCREATE(ClTavClonType, ClTavAttrib)

HRESULT ClTavClonType::SetCurObj(TavCurObj* object)
{
    TavDList* list = nullptr;
    if (!object || FAILED(object->QueryInterface(IID_TavDList, reinterpret_cast<void**>(&list))) || !list)
        return E_FAIL;
    m_nOwnerDocNumber = static_cast<uint32_t>(list->GetOwnerDocNumber());
    // Only the number is kept, so the interface reference is given back at once.
    list->Release();
    return ClTavAttrib::SetCurObj(object);
}

bool ClTavClonType::IsCurrent() const
{
    ClDocId id;
    // With no current object, or an id that cannot be copied, the row counts as not current.
    return m_pCurObj && SUCCEEDED(m_pCurObj->CopyDocId(&id)) && id.GetArtId() == m_nOwnerDocNumber;
}

const char* ClTavClonType::GetValueText(char)
{
    return IsCurrent() ? "Текущий документ" : "";
}

HRESULT ClTavClonType::GetValue(const void** out)
{
    if (!out)
        return E_POINTER;
    static TavValueRecord record;
    *out = record.Set(IsCurrent() ? 1 : 0);
    return S_OK;
}

int ClTavClonType::GetImageIndex()
{
    return IsCurrent() ? 0 : 1;
}
