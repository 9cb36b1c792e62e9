// The queue of an OR over many streams (search/schormany.h,
// search/schorop.h): its operands with their positions as numbers (m_key),
// the later position first, so that the operands at or before a position
// asked, the ones a step moves, are its tail.
#pragma once

#include <algorithm>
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

// Where an entry with key goes among the first end entries of queue, which
// are in order: after every entry whose key is at or past its own. The
// search starts at the back, where a stepped word mostly lands, and reaches
// further in steps that double before it halves the last one: a step costs
// compares for the distance it moves an entry, not for the queue's length
// (an OR of templates holds hundreds of words).
template <class Entry>
[[gnu::always_inline]] inline size_t SchQueuePlace(const Entry* queue, size_t end, uint64_t key)
{
    size_t high = end;  // every entry from high to end has a key below key
    for (size_t reach = 1; high > 0 && queue[high - 1].m_key < key; reach *= 2) {
        const size_t probe = high > reach ? high - reach : 0;
        if (queue[probe].m_key >= key)
            return std::partition_point(queue + probe + 1, queue + high - 1,
                                        [key](const Entry& entry) { return entry.m_key >= key; }) -
                   queue;
        high = probe;
    }
    return high;
}

// Puts entry at place, the entries from there to end moving one back.
template <class Entry>
[[gnu::always_inline]] inline void SchQueueInsert(Entry* queue, size_t place, size_t end, const Entry& entry)
{
    // Mostly a stepped operand passes one or two others, where copying
    // them costs less than a call to move the memory.
    if (end - place > 8) {
        std::move_backward(queue + place, queue + end, queue + end + 1);
    } else {
        for (size_t i = end; i > place; --i)
            queue[i] = queue[i - 1];
    }
    queue[place] = entry;
}

// Puts the entries [first, kept), just stepped, back into the order one by
// one, each moving toward the front past the entries it passed.
template <class Entry>
void SchRequeue(std::vector<Entry>& queue, size_t first, size_t kept)
{
    Entry* const entries = queue.data();
    for (size_t i = first; i < kept; ++i) {
        const Entry entry = entries[i];
        SchQueueInsert(entries, SchQueuePlace(entries, i, entry.m_key), i, entry);
    }
}
