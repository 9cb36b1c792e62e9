// Walking a std::vector with POSITION values, as the class library's lists
// are walked (GetFirst...Position, GetNext...(pos)): a position is the
// index plus one, so that null means none.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/framework/object.h"

template <class T>
POSITION AfxVectorFirstPosition(const std::vector<T>& items)
{
    return items.empty() ? nullptr : reinterpret_cast<POSITION>(static_cast<size_t>(1));
}

// The item at pos, and pos moved to the next one (null after the last); a
// null or stale pos gives T() and null.
template <class T>
T AfxVectorNext(const std::vector<T>& items, POSITION& pos)
{
    const size_t index = reinterpret_cast<size_t>(pos) - 1;
    if (pos == nullptr || index >= items.size()) {
        pos = nullptr;
        return T();
    }
    pos = index + 1 < items.size() ? reinterpret_cast<POSITION>(index + 2) : nullptr;
    return items[index];
}
