// Decoding and encoding of index B-tree nodes.
#include "recdb/indexnode.h"

#include <cstring>

uint32_t IDX_NODE::RecordLength() const
{
    // Each entry costs one byte beyond its own, its length in the table: two 8-byte entries take 5
    // + 9 + 9 = 23.
    uint32_t length = kIdxNodeHeader;
    for (const IdxEntry& entry : m_entries)
        length += static_cast<uint32_t>(entry.size()) + 1;
    return length;
}

// Needs 1 to 681 entries of 4 to 255 bytes for IdxIndexNode to accept the result: the count is
// stored minus 1 and each length in a single byte.
std::vector<uint8_t> IDX_NODE::Encode() const
{
    std::vector<uint8_t> bytes(RecordLength());
    const uint32_t count = static_cast<uint32_t>(m_entries.size());
    IdxSetNodeLevel(bytes.data(), m_level);
    IdxSetNodeLastIndex(bytes.data(), static_cast<int16_t>(count) - 1);
    IdxSetNodeEntryBytes(bytes.data(), static_cast<uint16_t>(bytes.size() - kIdxNodeHeader - count));
    // Two cursors fill the record, one from the header on and one over the last count bytes. For
    // two 8-byte entries the entries take 5 to 20 and the table 21 and 22.
    uint8_t* at = bytes.data() + kIdxNodeHeader;
    uint8_t* table = bytes.data() + bytes.size() - count;
    for (uint32_t i = 0; i < count; ++i) {
        std::memcpy(at, m_entries[i].data(), m_entries[i].size());
        at += m_entries[i].size();
        table[i] = static_cast<uint8_t>(m_entries[i].size());
    }
    return bytes;
}

namespace {

// The header's checks: the entry count, the entry area's size and the
// length table, all inside the record. 0 or the code IdxIndexNode owes.
uint16_t CheckHeader(const uint8_t* bytes, uint32_t length, uint8_t level, uint32_t* entries, uint32_t* entryBytes,
                     const uint8_t** table)
{
    // The header must be whole before its fields are read.
    if (length < kIdxNodeHeader)
        return 417;
    if (IdxNodeLevel(bytes) != level)
        return 413;
    // The count is signed, so FF FF reads as -1, an empty node, and is refused. The largest value
    // that passes is 680, for 681 entries.
    const int32_t last = IdxNodeLastIndex(bytes);
    if (last < 0 || last + 1 > static_cast<int32_t>(kIdxMaxEntries))
        return 421;
    *entries = static_cast<uint32_t>(last) + 1;
    *entryBytes = IdxNodeEntryBytes(bytes);
    // After this test the whole length table can be read. A record longer than the sum is
    // accepted.
    if (kIdxNodeHeader + *entryBytes + *entries > length)
        return 417;
    *table = bytes + kIdxNodeHeader + *entryBytes;
    return 0;
}

}  // namespace

uint16_t IdxIndexNode(const uint8_t* bytes, uint32_t length, uint8_t level, uint16_t* offsets, uint32_t* count)
{
    *count = 0;
    uint32_t entries = 0, entryBytes = 0;
    const uint8_t* table = nullptr;
    if (const uint16_t code = CheckHeader(bytes, length, level, &entries, &entryBytes, &table))
        return code;
    uint32_t at = kIdxNodeHeader;
    for (uint32_t i = 0; i < entries; ++i) {
        // An entry has to hold at least its dba, which IdxEntryDba reads without a length check.
        if (table[i] < 4)
            return 418;
        offsets[i] = static_cast<uint16_t>(at);
        at += table[i];
    }
    // The loop reads only the table, so a sum that runs past the entry area is caught here, before
    // the offsets are handed out as valid.
    if (at != kIdxNodeHeader + entryBytes)
        return 418;
    // The extra offset gives the last entry an end like the others: two 8-byte entries yield 5,
    // 13, 21.
    offsets[entries] = static_cast<uint16_t>(at);
    *count = entries;
    return 0;
}

uint32_t IdxUniformEntryLength(const uint8_t* bytes, uint32_t length, uint8_t level)
{
    uint32_t entries = 0, entryBytes = 0;
    const uint8_t* table = nullptr;
    if (CheckHeader(bytes, length, level, &entries, &entryBytes, &table) != 0)
        return 0;
    // Every length equals its neighbour exactly when the table equals
    // itself shifted by one, which the library compares many bytes at a time.
    const uint8_t first = table[0];
    // The product alone is not enough: lengths 8, 9, 7 with K = 24 also satisfy 3 * 8 = 24, and
    // only the table comparison turns them away. A single entry compares zero bytes and passes.
    if (first < 4 || entries * first != entryBytes || std::memcmp(table, table + 1, entries - 1) != 0)
        return 0;
    return first;
}

uint16_t IdxIndexNode(const uint8_t* bytes, uint32_t length, uint8_t level, std::vector<uint16_t>* offsets)
{
    // Sized for the largest node first, because the other overload writes without knowing the
    // room. Afterwards it is cut to the offsets in use, or emptied on failure.
    offsets->resize(kIdxMaxEntries + 1);
    uint32_t count = 0;
    const uint16_t code = IdxIndexNode(bytes, length, level, offsets->data(), &count);
    offsets->resize(code == 0 ? count + 1 : 0);
    return code;
}

uint16_t IdxDecodeNode(const uint8_t* bytes, uint32_t length, uint8_t level, IDX_NODE* node)
{
    std::vector<uint16_t> offsets;
    if (const uint16_t code = IdxIndexNode(bytes, length, level, &offsets))
        return code;
    // Written only after the record has passed, so a refused one leaves node as it was. At least
    // two offsets exist by now, and the entries are copies that do not depend on bytes afterwards.
    node->m_level = level;
    node->m_entries.resize(offsets.size() - 1);
    for (size_t i = 0; i + 1 < offsets.size(); ++i)
        node->m_entries[i].assign(bytes + offsets[i], bytes + offsets[i + 1]);
    return 0;
}
