// ClNameSpaceTable: registration and lookup of name spaces.
#include "common/model/namespacetable.h"

#include <vector>

IMPLEMENT_DYNAMIC(ClNameSpaceTable, CObject)

ClNameSpaceTable OvcNameSpaceTable;

ClNameSpaceTable::ClNameSpaceTable()
{
    InitHashTable(kBuckets);
}

ClNameSpaceTable::~ClNameSpaceTable()
{
    // Empty the table first: a released object may call back into it.
    std::vector<IUnknown*> objects;
    objects.reserve(static_cast<size_t>(GetCount()));
    POSITION position = GetStartPosition();
    while (position) {
        CString name;
        IUnknown* object = nullptr;
        GetNextAssoc(position, name, object);
        objects.push_back(object);
    }
    RemoveAll();
    for (IUnknown* object : objects)
        object->Release();
}

HRESULT ClNameSpaceTable::Register(LPCSTR name, IUnknown* object, int replace)
{
    if (!name || !object)
        return E_INVALIDARG;
    IUnknown* old = nullptr;
    const BOOL exists = Lookup(name, old);
    if (exists && !replace)
        return E_FAIL;
    // The new reference is taken before the old one goes, so re-registering
    // the same object never frees it.
    object->AddRef();
    SetAt(name, object);
    if (exists)
        old->Release();
    return S_OK;
}

HRESULT ClNameSpaceTable::UnRegister(LPCSTR name)
{
    IUnknown* object = nullptr;
    if (!name || !Lookup(name, object))
        return E_FAIL;
    RemoveKey(name);
    // The last entry takes the bucket array with it; the next registration
    // makes a new one of the same size.
    if (IsEmpty())
        RemoveAll();
    object->Release();
    return S_OK;
}

HRESULT ClNameSpaceTable::Get(LPCSTR name, IUnknown** out)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    IUnknown* object = nullptr;
    if (!name || !Lookup(name, object))
        return E_FAIL;
    object->AddRef();
    *out = object;
    return S_OK;
}
