/*
 * Fills, sorts, packs and searches arrays of 32-bit numbers; packing needs ascending elements, so
 * values appended out of order go through Sort or Compress first.
 */
#include "common/model/coord.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "common/model/coordpack.h"

IMPLEMENT_DYNAMIC(A_COORD, CObject)
IMPLEMENT_DYNAMIC(DBA_ARRAY, CObject)

INT_PTR A_COORD::SetCoordinate(const CDWordArray* source)
{
    AllocCoordArr(source->GetSize());
    for (INT_PTR i = 0; i < source->GetSize(); ++i)
        Add(source->GetAt(i));
    return GetSize();
}

void A_COORD::AllocCoordArr(INT_PTR n)
{
    if (IsEmpty()) {
        SetSize(0, n);
        return;
    }
    const INT_PTR size = GetSize();
    if (size < n) {
        // Growing forces the allocation and shrinking back restores the count. CArray keeps its
        // buffer on a shrink to a size above 0 but frees it at 0, hence the separate empty case.
        SetSize(n);
        SetSize(size);
    }
}

void A_COORD::Sort()
{
    std::sort(GetData(), GetData() + GetSize());
}

void A_COORD::Compress()
{
    Sort();
    DWORD* begin = GetData();
    // std::unique drops only adjacent repeats, hence the sort: 7, 3, 7 becomes 3, 7, 7 and keeps
    // 2.
    const INT_PTR kept = std::unique(begin, begin + GetSize()) - begin;
    if (kept < GetSize())
        SetSize(kept);
}

DWORD A_COORD::PackArrayCoord(WORD** packed) const
{
    return CoordPack(static_cast<DWORD>(GetSize()), GetData(), packed);
}

DWORD A_COORD::UnpackArrayCoord(const BYTE* packed, size_t available)
{
    DWORD* coords = nullptr;
    DWORD capacity = 0;
    DWORD consumed = 0;
    const DWORD count = CoordUnpack(packed, available, &coords, &capacity, &consumed);
    if (count > 0) {
        SetSize(count);
        std::memcpy(GetData(), coords, sizeof(DWORD) * count);
    }
    std::free(coords);
    return consumed;
}

INT_PTR DBA_ARRAY::FindElement(DWORD value) const
{
    const DWORD* begin = GetData();
    const DWORD* end = begin + GetSize();
    const DWORD* found = std::find(begin, end, value);
    return found == end ? -1 : found - begin;
}
