// Flat node images for tree updates.
#include "recdb/indexnodeimage.h"

#include <cstring>

// Collects a node's entries back to back with a running table of offsets, then writes a run of
// them out as a node record. Each append starts at the last offset and adds the next, so entry i
// lies between offsets i and i + 1. Assign resets that chain before it copies a decoded node.
bool IdxNodeImage::Append(const uint8_t* entry, uint32_t length)
{
    const uint32_t end = m_offsets[m_count];
    // Subtracting from the limit keeps a huge length from wrapping round the check.
    if (m_count == kMaxEntries || length > kMaxBytes - end)
        return false;
    std::memcpy(m_bytes.data() + end, entry, length);
    m_offsets[++m_count] = static_cast<uint16_t>(end + length);
    return true;
}

bool IdxNodeImage::Append(const IdxFixedNode& node, uint32_t from, uint32_t to)
{
    if (from >= to)
        return true;
    // A fixed node's entries lie back to back, so the run is one copy and
    // the offsets follow from their lengths.
    const uint32_t end = m_offsets[m_count];
    // Entries of 12, 12 and 15 bytes: the last starts 24 past the first, and its own 15 make 39.
    const uint32_t bytes = static_cast<uint32_t>(node.Entry(to - 1) - node.Entry(from)) + node.EntryLength(to - 1);
    if (to - from > kMaxEntries - m_count || bytes > kMaxBytes - end)
        return false;
    std::memcpy(m_bytes.data() + end, node.Entry(from), bytes);
    uint32_t at = end;
    for (uint32_t i = from; i < to; ++i) {
        at += node.EntryLength(i);
        m_offsets[++m_count] = static_cast<uint16_t>(at);
    }
    return true;
}

bool IdxNodeImage::Assign(const IDX_NODE& node)
{
    Start(node.m_level);
    for (const IdxEntry& entry : node.m_entries) {
        if (!Append(entry.data(), static_cast<uint32_t>(entry.size())))
            return false;
    }
    return true;
}

void IdxNodeImage::Encode(uint32_t from, uint32_t to, uint8_t* out) const
{
    const uint32_t count = to - from;
    const uint32_t entryBytes = m_offsets[to] - m_offsets[from];
    IdxSetNodeLevel(out, m_level);
    // The header holds the last index, not the count: three entries store 2.
    IdxSetNodeLastIndex(out, static_cast<int16_t>(count) - 1);
    IdxSetNodeEntryBytes(out, static_cast<uint16_t>(entryBytes));
    std::memcpy(out + kIdxNodeHeader, m_bytes.data() + m_offsets[from], entryBytes);
    uint8_t* table = out + kIdxNodeHeader + entryBytes;
    for (uint32_t i = from; i < to; ++i)
        table[i - from] = static_cast<uint8_t>(EntryLength(i));
}
