// The queue of an OR over many streams (search/schormany.h,
// search/schorop.h): its operands with their positions as numbers (m_key),
// the later position first, so that the operands at or before a position
// asked, the ones a step moves, are its tail.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "common/model/docid.h"

// A position as one number in the order of positions under precision (the
// document, then the field; the sub-position does not count).
inline uint64_t SchQueueKey(const ClDocId& pos)
{
    return (static_cast<uint64_t>(pos.GetArtId()) << 32) | pos.GetRefineFieldId();
}

// Where the tail of the entries at or before key begins.
template <class Entry>
size_t SchQueueTail(const std::vector<Entry>& queue, uint64_t key)
{
    size_t first = queue.size();
    while (first > 0 && queue[first - 1].m_key <= key)
        --first;
    return first;
}

// Puts the entries [first, kept), just stepped, back into the order one by
// one (there are few: the forms of a word seldom share a document), each
// moving toward the front past the entries it passed: a word step lands
// near the least end, where a search from the front would look last.
template <class Entry>
void SchRequeue(std::vector<Entry>& queue, size_t first, size_t kept)
{
    for (size_t i = first; i < kept; ++i) {
        const Entry entry = queue[i];
        size_t place = i;
        for (; place > 0 && queue[place - 1].m_key < entry.m_key; --place)
            queue[place] = queue[place - 1];
        queue[place] = entry;
    }
}
