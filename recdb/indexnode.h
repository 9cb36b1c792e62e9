// An index B-tree node: one record of the page layer in the key's data
// file. Entries are key images (recdb/indexkey.h) stored back to back; their
// lengths sit in a table after them, so an entry is found by summing the
// lengths before it.
//
// OFFSET   SIZE MEANING
//   0       1   level: 0 for a leaf, one more for each level above
//   1       2   number of entries minus 1 (signed; -1 never stored, at most 680)
//   3       2   K: total bytes of the entry area
//   5       K   the entries; each a key image: 4-byte dba, then the components
//   5+K     n   length table: one unsigned byte per entry, its length (4 + component bytes)
//
// A node record is at most 4089 bytes: an insertion that would make it
// 4090 or longer splits it. The record may be longer than 5 + K + n; the
// bytes past that are not read.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/win/lebytes.h"
#include "recdb/dba.h"

constexpr uint32_t kIdxNodeHeader = 5;
constexpr uint32_t kIdxNodeLimit = 4090;     // a node record is shorter than this
constexpr uint32_t kIdxNodeMinFill = 1363;   // a smaller non-root node is rebalanced
constexpr uint32_t kIdxMaxEntries = 681;
constexpr uint32_t kIdxMaxLevels = 8;

inline uint8_t IdxNodeLevel(const uint8_t* node) { return node[0]; }
inline int16_t IdxNodeLastIndex(const uint8_t* node) { return static_cast<int16_t>(LeLoad16(node + 1)); }
inline uint16_t IdxNodeEntryBytes(const uint8_t* node) { return LeLoad16(node + 3); }
inline void IdxSetNodeLevel(uint8_t* node, uint8_t level) { node[0] = level; }
inline void IdxSetNodeLastIndex(uint8_t* node, int16_t last) { LeStore16(node + 1, static_cast<uint16_t>(last)); }
inline void IdxSetNodeEntryBytes(uint8_t* node, uint16_t bytes) { LeStore16(node + 3, bytes); }

// One entry of a node: a key image whose first 4 bytes are a dba.
using IdxEntry = std::vector<uint8_t>;

inline dba IdxEntryDba(const uint8_t* entry) { return LeLoad32(entry); }
inline void IdxSetEntryDba(uint8_t* entry, dba address) { LeStore32(entry, address); }

// A node decoded into its entries.
struct IDX_NODE {
    uint8_t m_level = 0;
    std::vector<IdxEntry> m_entries;

    // The record length this node takes: 5 + K + n.
    uint32_t RecordLength() const;
    // The node's record bytes.
    std::vector<uint8_t> Encode() const;
};

// Checks the node record [bytes, bytes + length) expected at `level` and
// fills offsets with the start of every entry within bytes, plus the end
// of the last one (count + 1 values). Codes as IdxDecodeNode.
[[nodiscard]] uint16_t IdxIndexNode(const uint8_t* bytes, uint32_t length, uint8_t level,
                                    std::vector<uint16_t>* offsets);
// The same into offsets, room for kIdxMaxEntries + 1 values; *count receives
// the number of entries. Nothing is allocated.
[[nodiscard]] uint16_t IdxIndexNode(const uint8_t* bytes, uint32_t length, uint8_t level, uint16_t* offsets,
                                    uint32_t* count);

// The length every entry of the node record [bytes, bytes + length) has,
// when the node is sound at `level` (as IdxIndexNode would find it) and all
// its entries are equally long, as fixed-length keys make them: entry i
// then starts at 5 + i * that length. 0 otherwise: IdxIndexNode tells the
// offsets or the fault.
uint32_t IdxUniformEntryLength(const uint8_t* bytes, uint32_t length, uint8_t level);

// Decodes the node record [bytes, bytes + length) expected at `level`.
// Returns 0, 413 (another level), 417 (shorter than its header says), 418
// (the length table does not add up to K, or an entry is shorter than its
// dba) or 421 (more than 681 entries, or none).
[[nodiscard]] uint16_t IdxDecodeNode(const uint8_t* bytes, uint32_t length, uint8_t level, IDX_NODE* node);
