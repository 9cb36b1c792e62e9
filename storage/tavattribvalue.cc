// The value of the attribute object as a value record, and its writes.
#include "engine/accmultydb.h"
#include "engine/attribbase.h"
#include "storage/tavattrib.h"

HRESULT ClTavAttrib::GetValue(const void** out)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    const ClDocId* id = CurrentId();
    // The value is looked up by document id, so there is none when the current object is an item.
    if (!id || CurrentIsItem() || !m_pAccMultyDB || !m_pAttrib)
        return E_FAIL;
    // The lookup gets a local copy, so the current id stays as it is whatever the call does with
    // its argument.
    ClDocId docId = *id;
    *out = m_pAccMultyDB->GetAttribValueByDocId(m_pAttrib->GetTypeId(), docId);
    // S_OK therefore always comes with a non-null record.
    return *out ? S_OK : E_FAIL;
}

HRESULT ClTavAttrib::GetValueFolders(DBA_ARRAY*, int)
{
    return E_NOTIMPL;
}

HRESULT ClTavAttrib::SetValueFolders(DBA_ARRAY*)
{
    return E_NOTIMPL;
}

HRESULT ClTavAttrib::SetValueText(const char*)
{
    return E_NOTIMPL;
}

HRESULT ClTavAttrib::SetValue(const void*)
{
    return E_NOTIMPL;
}
