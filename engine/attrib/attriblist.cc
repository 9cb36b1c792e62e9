/*
 * Keeps the reference counts of the attribute definitions in step with the array's contents. Add
 * takes a reference, while SetSize and RemoveAt give it back; calls qualified with ClAttribArray
 * reach the base array, which does no counting here.
 */
#include "engine/attrib/attriblist.h"

#include <cstring>

using ClAttribArray = CArray<ClAttribBase*, ClAttribBase*>;

ClAttribList::~ClAttribList()
{
    RemoveAll();
}

INT_PTR ClAttribList::Add(ClAttribBase* attrib)
{
    if (attrib)
        attrib->AddRef();
    return ClAttribArray::Add(attrib);
}

// Being checked against the bounds, it lets the searches and release loops treat a bad index like
// an empty place.
ClAttribBase* ClAttribList::GetAt(INT_PTR i) const
{
    return i >= 0 && i < GetSize() ? ClAttribArray::GetAt(i) : nullptr;
}

ClAttribBase* ClAttribList::FindAttribById(int id) const
{
    for (INT_PTR i = 0; i < GetSize(); ++i)
        if (ClAttribBase* attrib = GetAt(i); attrib && attrib->GetTypeId() == id)
            return attrib;
    return nullptr;
}

ClAttribBase* ClAttribList::FindAttribByKeyRefBook(const char* key) const
{
    if (!key)
        return nullptr;
    for (INT_PTR i = 0; i < GetSize(); ++i)
        if (ClAttribBase* attrib = GetAt(i); attrib && std::strcmp(attrib->GetKeyRefBook(), key) == 0)
            return attrib;
    return nullptr;
}

void ClAttribList::SetSize(INT_PTR n, INT_PTR step)
{
    // Shrinking from 5 to 2 releases places 4, 3 and 2. Each is set to null before its Release, so
    // no pointer to a deleted definition stays behind.
    for (INT_PTR i = GetSize() - 1; i >= n && i >= 0; --i)
        if (ClAttribBase* attrib = GetAt(i)) {
            ClAttribArray::SetAt(i, nullptr);
            attrib->Release();
        }
    const INT_PTR old = GetSize();
    ClAttribArray::SetSize(n, step);
    for (INT_PTR i = old; i < n; ++i)
        ClAttribArray::SetAt(i, nullptr);
}

void ClAttribList::RemoveAt(INT_PTR start, INT_PTR n)
{
    // A range that does not fit is ignored as a whole: start 3 with n 3 in a list of 5 removes
    // nothing.
    if (start < 0 || n <= 0 || start + n > GetSize())
        return;
    for (INT_PTR i = start; i < start + n; ++i)
        if (ClAttribBase* attrib = GetAt(i))
            attrib->Release();
    ClAttribArray::RemoveAt(start, n);
}
