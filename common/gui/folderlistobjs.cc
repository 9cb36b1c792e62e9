/*
 * Owns the attributes, sorts and columns of a folder list and hands out their addresses as
 * handles. A reference is resolved by looking for an existing object that matches it, and a new
 * one is created and appended only when none does. Text takes the path from column index to
 * attribute handle to attribute interface, and the attribute answers for the object last bound
 * with SetCurrentObject, so binding must come before reading or writing. Sorts and columns refer
 * to attributes by handle through m_pAttributes, so resetting the attributes leaves those handles
 * without an object.
 */
#include "common/gui/folderlistobjs.h"

#include <memory>

#include "contracts/tavinterfaces.h"

// The answer for an index or handle that names nothing. It is a static text, so callers get a
// valid pointer instead of null.
const char kOrvBadText[] = "***";

// --- ClOrvFolderListObjects --------------------------------------------------

ClOrvFolderListObjects::~ClOrvFolderListObjects()
{
    // The array holds bare pointers, so the objects have to be deleted explicitly.
    Reset();
}

// What counts as a match is up to the virtual IsAppropriate: the same section by default, the same
// "TypeId" for attributes, the same "_Attrib" text for sorts. The first match wins and 0 means
// none.
LONG_PTR ClOrvFolderListObjects::GetObjectA(ISrvIniData* ini, LPCSTR key)
{
    for (int i = 0; i < GetCount(); ++i) {
        if (At(i)->IsAppropriate(ini, key))
            return reinterpret_cast<LONG_PTR>(At(i));
    }
    return 0;
}

// The handle is only compared with the stored addresses and not dereferenced, so 0, -1 or the
// handle of a removed object that matches no entry gives null.
ClOrvFolderListObject* ClOrvFolderListObjects::GetObjectA(LONG_PTR handle) const
{
    for (int i = 0; i < GetCount(); ++i) {
        if (reinterpret_cast<LONG_PTR>(At(i)) == handle)
            return At(i);
    }
    return nullptr;
}

void ClOrvFolderListObjects::Reset()
{
    for (int i = 0; i < GetCount(); ++i)
        delete At(i);
    // Clears the deleted pointers. Handles given out earlier no longer name anything after this.
    RemoveAll();
}

LONG_PTR ClOrvFolderListObjects::Append(ClOrvFolderListObject* object)
{
    Add(object);
    return reinterpret_cast<LONG_PTR>(object);
}

// An index out of range gives null, which the accessors by index turn into their own "none" value.
ClOrvFolderListObject* ClOrvFolderListObjects::At(int index) const
{
    return index >= 0 && index < GetCount() ? static_cast<ClOrvFolderListObject*>(GetAt(index)) : nullptr;
}

// The names are copied because creating the objects moves ini to other sections and reads more
// keys; the loop over them must not depend on ini's own array. A failed read gives an empty
// vector, just like a section without such keys.
std::vector<CString> ClOrvFolderListObjects::CopyKeyNames(ISrvIniData* ini, LPCSTR prefix)
{
    std::vector<CString> copies;
    LPCSTR* names = nullptr;
    int count = 0;
    if (ini && SUCCEEDED(ini->GetSectionKeys(&names, &count, prefix)) && names) {
        for (int i = 0; i < count; ++i)
            copies.emplace_back(names[i]);
    }
    return copies;
}

// --- ClOrvFolderListObjAttributes --------------------------------------------

HRESULT ClOrvFolderListObjAttributes::Create(ISrvIniData* ini, LPCSTR prefix)
{
    return CreateAll<ClOrvFolderListObjAttribute>(CopyKeyNames(ini, prefix),
                                                  [&](auto* object, LPCSTR key) { return object->Create(ini, key); });
}

// Two references with the same "TypeId" get one attribute, whose name comes from the section read
// first. Until Append takes the pointer the unique_ptr owns it, so a failed Create leaves nothing
// behind.
LONG_PTR ClOrvFolderListObjAttributes::GetObjectA(ISrvIniData* ini, LPCSTR key)
{
    if (LONG_PTR shared = ClOrvFolderListObjects::GetObjectA(ini, key))
        return shared;
    auto attribute = std::make_unique<ClOrvFolderListObjAttribute>();
    if (FAILED(attribute->Create(ini, key)))
        return 0;
    return Append(attribute.release());
}

ClOrvFolderListObjAttribute* ClOrvFolderListObjAttributes::GetObjectA(LONG_PTR handle) const
{
    return static_cast<ClOrvFolderListObjAttribute*>(ClOrvFolderListObjects::GetObjectA(handle));
}

// The caller receives a reference of its own and must release it. On failure out is null, unless
// out itself was null.
HRESULT ClOrvFolderListObjAttributes::GetInterface(LONG_PTR handle, IUnknown** out) const
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    ClOrvFolderListObjAttribute* attribute = GetObjectA(handle);
    if (!attribute || !attribute->GetAttr())
        return E_FAIL;
    *out = attribute->GetAttr();
    (*out)->AddRef();
    return S_OK;
}

HRESULT ClOrvFolderListObjAttributes::SetCurrentObject(LONG_PTR handle, TavCurObj* object)
{
    ClOrvFolderListObjAttribute* attribute = GetObjectA(handle);
    if (!attribute || !attribute->GetAttr())
        return E_FAIL;
    return attribute->GetAttr()->SetCurObj(object);
}

LPCSTR ClOrvFolderListObjAttributes::GetText(LONG_PTR handle, char separator) const
{
    ClOrvFolderListObjAttribute* attribute = GetObjectA(handle);
    if (!attribute || !attribute->GetAttr())
        return kOrvBadText;
    return attribute->GetAttr()->GetValueText(separator);
}

LPCSTR ClOrvFolderListObjAttributes::GetFullText(LONG_PTR handle, char separator) const
{
    return GetText(handle, separator);
}

// A refused value is undone, so the attribute does not keep a pending change. An accepted one is
// written by Flush, whose result decides the outcome.
HRESULT ClOrvFolderListObjAttributes::SetText(LONG_PTR handle, LPCSTR text)
{
    ClOrvFolderListObjAttribute* attribute = GetObjectA(handle);
    if (!attribute || !attribute->GetAttr())
        return E_FAIL;
    TavAttr* attr = attribute->GetAttr();
    HRESULT hr = attr->SetValueText(text);
    if (FAILED(hr)) {
        attr->Undo();
        return hr;
    }
    return attr->Flush();
}

// --- ClOrvFolderListObjSorts -------------------------------------------------

HRESULT ClOrvFolderListObjSorts::Create(ISrvIniData* ini)
{
    return CreateAll<ClOrvFolderListObjSort>(
        CopyKeyNames(ini, "_Sort"), [&](auto* object, LPCSTR key) { return object->Create(ini, key, m_pAttributes); });
}

// Unlike the attribute version this reports failure as -1. Columns that share a sort also share
// its direction, so SetAscending through one of them shows in the others.
LONG_PTR ClOrvFolderListObjSorts::GetObjectA(ISrvIniData* ini, LPCSTR key)
{
    if (LONG_PTR shared = ClOrvFolderListObjects::GetObjectA(ini, key))
        return shared;
    auto sort = std::make_unique<ClOrvFolderListObjSort>();
    if (FAILED(sort->Create(ini, key, m_pAttributes)))
        return -1;
    return Append(sort.release());
}

ClOrvFolderListObjSort* ClOrvFolderListObjSorts::GetObjectA(LONG_PTR handle) const
{
    return static_cast<ClOrvFolderListObjSort*>(ClOrvFolderListObjects::GetObjectA(handle));
}

LPCSTR ClOrvFolderListObjSorts::GetName(int index) const
{
    const auto* sort = static_cast<const ClOrvFolderListObjSort*>(At(index));
    return sort ? sort->GetName().GetString() : kOrvBadText;
}

LONG_PTR ClOrvFolderListObjSorts::GetHandle(int index) const
{
    ClOrvFolderListObject* sort = At(index);
    return sort ? reinterpret_cast<LONG_PTR>(sort) : -1;
}

// The argument type picks the overload: an int is an index, a LONG_PTR an attribute handle. Keep
// attribute handles in a LONG_PTR. When several sorts use the attribute, the first in the
// collection is returned.
LONG_PTR ClOrvFolderListObjSorts::GetHandle(LONG_PTR attribute) const
{
    for (int i = 0; i < GetCount(); ++i) {
        if (static_cast<ClOrvFolderListObjSort*>(At(i))->GetAttribute() == attribute)
            return reinterpret_cast<LONG_PTR>(At(i));
    }
    return -1;
}

// A sort has no interface of its own; this returns its attribute's, with a reference for the
// caller.
HRESULT ClOrvFolderListObjSorts::GetInterface(LONG_PTR handle, IUnknown** out) const
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    ClOrvFolderListObjSort* sort = GetObjectA(handle);
    if (!sort || !m_pAttributes)
        return E_FAIL;
    return m_pAttributes->GetInterface(sort->GetAttribute(), out);
}

// --- ClOrvFolderListObjColumns -----------------------------------------------

HRESULT ClOrvFolderListObjColumns::Create(ISrvIniData* ini, TavCurObj* object)
{
    std::vector<CString> keys = CopyKeyNames(ini, "_Column");
    // A list without columns is an error here.
    if (keys.empty())
        return E_FAIL;
    HRESULT hr = CreateAll<ClOrvFolderListObjColumn>(
        keys, [&](auto* column, LPCSTR key) { return column->Create(ini, key, m_pAttributes, m_pSorts); });
    if (FAILED(hr))
        return hr;
    // The object is optional, since SetCurrentObject can bind one later. A failed binding does not
    // make Create fail.
    if (object)
        SetCurrentObject(object);
    return S_OK;
}

ClOrvFolderListObjColumn* ClOrvFolderListObjColumns::GetObjectA(LONG_PTR handle) const
{
    return static_cast<ClOrvFolderListObjColumn*>(ClOrvFolderListObjects::GetObjectA(handle));
}

ClOrvFolderListObjColumn* ClOrvFolderListObjColumns::Column(int index) const
{
    return static_cast<ClOrvFolderListObjColumn*>(At(index));
}

// Goes on after a failure so that the remaining columns are still bound, and returns the first
// error: S_OK, E_FAIL, E_ABORT gives E_FAIL. An attribute shared by two columns is bound twice to
// the same object. Attributes used by no column are not bound here.
HRESULT ClOrvFolderListObjColumns::SetCurrentObject(TavCurObj* object)
{
    if (!object)
        return E_FAIL;
    HRESULT result = S_OK;
    for (int i = 0; i < GetCount(); ++i) {
        HRESULT hr = m_pAttributes->SetCurrentObject(Column(i)->GetAttribute(), object);
        if (FAILED(hr) && SUCCEEDED(result))
            result = hr;
    }
    return result;
}

LPCSTR ClOrvFolderListObjColumns::GetName(int index) const
{
    ClOrvFolderListObjColumn* column = Column(index);
    return column ? column->GetName().GetString() : kOrvBadText;
}

// 0.0 stands for a bad index, but a column whose "Size" is 0 gives it too.
double ClOrvFolderListObjColumns::GetRSize(int index) const
{
    ClOrvFolderListObjColumn* column = Column(index);
    return column ? column->GetRSize() : 0.0;
}

// Returns a sort handle, not a position. 0 means a bad index and -1 a column without a sort.
LONG_PTR ClOrvFolderListObjColumns::GetSortIndex(int index) const
{
    ClOrvFolderListObjColumn* column = Column(index);
    return column ? column->GetSortIndex() : 0;
}

// Passing -1 finds the first column without a sort, so test the handle first when that is not
// wanted. If several columns share the sort, the leftmost index is returned.
int ClOrvFolderListObjColumns::FindBySortIndex(LONG_PTR handle) const
{
    for (int i = 0; i < GetCount(); ++i) {
        if (Column(i)->GetSortIndex() == handle)
            return i;
    }
    return -1;
}

LPCSTR ClOrvFolderListObjColumns::GetText(int index, char separator) const
{
    ClOrvFolderListObjColumn* column = Column(index);
    return column ? m_pAttributes->GetText(column->GetAttribute(), separator) : kOrvBadText;
}

LPCSTR ClOrvFolderListObjColumns::GetFullText(int index, char separator) const
{
    ClOrvFolderListObjColumn* column = Column(index);
    return column ? m_pAttributes->GetFullText(column->GetAttribute(), separator) : kOrvBadText;
}

// Writes to the object the attribute is bound to at that moment; RenameItem selects the item first
// for this reason.
HRESULT ClOrvFolderListObjColumns::SetText(int index, LPCSTR text)
{
    ClOrvFolderListObjColumn* column = Column(index);
    return column ? m_pAttributes->SetText(column->GetAttribute(), text) : E_FAIL;
}

// 0 means a bad index. Create refuses a column without an attribute, so a successfully created
// column gives a non-zero handle.
LONG_PTR ClOrvFolderListObjColumns::GetAttribute(int index) const
{
    ClOrvFolderListObjColumn* column = Column(index);
    return column ? column->GetAttribute() : 0;
}
