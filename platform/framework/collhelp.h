// The element helpers of the collection templates: how a map hashes a key
// and how a list or map compares an element with a key. A key type of its
// own specialises HashKey and CompareElements (a path type does, to compare
// case-insensitively).
#pragma once

#include <cstdint>
#include <type_traits>

#include "platform/win/types.h"

// Integral and pointer keys: the value without its low four bits, which
// are mostly zero in pointers.
template <class ARG_KEY>
inline UINT HashKey(ARG_KEY key)
{
    if constexpr (std::is_pointer_v<ARG_KEY>)
        return static_cast<UINT>(reinterpret_cast<uintptr_t>(key) >> 4);
    else
        return static_cast<UINT>(static_cast<uintptr_t>(key) >> 4);
}

// The class library's string hash: h = h * 33 + byte, over the bytes up to the NUL.
template <>
UINT HashKey<const char*>(const char* key);

template <class TYPE, class ARG_TYPE>
inline BOOL CompareElements(const TYPE* element, const ARG_TYPE* key)
{
    return *element == *key;
}
