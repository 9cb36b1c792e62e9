// Reading and writing index nodes through the page layer. Each call fixes
// the node's page only for its own duration. Codes as recdb/indextree.h.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "recdb/dba.h"
#include "recdb/indexnode.h"

// Reads and decodes the node at address, expected at level.
[[nodiscard]] uint16_t IdxReadNode(uint16_t file, dba address, uint8_t level, IDX_NODE* node);

// Creates a record near hint holding node; *address receives it.
[[nodiscard]] uint16_t IdxCreateNode(uint16_t file, dba hint, const IDX_NODE& node, dba* address);
// The same from a node's record bytes.
[[nodiscard]] uint16_t IdxCreateNode(uint16_t file, dba hint, const uint8_t* image, uint32_t length, dba* address);

// Writes node over the record at *address, resized in place; when its page
// has no room the node moves to a new record near hint, the old one is
// deleted and *address changes.
[[nodiscard]] uint16_t IdxWriteNode(uint16_t file, dba hint, const IDX_NODE& node, dba* address);
// The same from a node's record bytes.
[[nodiscard]] uint16_t IdxWriteNode(uint16_t file, dba hint, const uint8_t* image, uint32_t length, dba* address);

// Puts entry in place of entry `position` of the node at address, expected
// at level, when both have the same length: the node's record keeps its
// length and only those bytes change (none when they are equal), as writing
// the whole node anew would leave it. *patched stays false, and nothing
// changes, when the lengths differ or the record holds bytes past the node:
// the caller then writes the node whole. *raised receives the node's new
// separator (its dba and the new entry's key) when the entry was its
// highest and changed, else stays empty. 404 when the node has no such
// position or its entry there holds no dba.
[[nodiscard]] uint16_t IdxPatchEntry(uint16_t file, dba address, uint8_t level, uint32_t position,
                                     const IdxEntry& entry, bool* patched, IdxEntry* raised);

// Deletes the node record at address.
[[nodiscard]] uint16_t IdxFreeNode(uint16_t file, dba address);

// A node fixed in the page cache for reading while the object lives, with
// the start of every entry found from its length table (or, when all its
// entries are equally long, from their common length).
class IdxFixedNode {
public:
    IdxFixedNode() = default;
    IdxFixedNode(const IdxFixedNode&) = delete;
    IdxFixedNode& operator=(const IdxFixedNode&) = delete;
    ~IdxFixedNode() { (void)Release(); }

    // Fixes and checks the node at address, expected at level; a negative
    // level takes the level the node says (at most 7).
    [[nodiscard]] uint16_t Fix(uint16_t file, dba address, int level);
    [[nodiscard]] uint16_t Release();
    // Resizes the fixed node's record, at address in file, in place
    // (DbpResizeFixedRecord: nobody else may hold its page) and gives its
    // bytes for writing, the node still fixed; the entry accessors then no
    // longer apply. A refusal (3: no room on the page) changes nothing.
    [[nodiscard]] uint16_t Resize(uint16_t file, dba address, uint32_t length, uint8_t** bytes);

    // Whether a node is fixed now.
    bool Fixed() const { return m_bytes != nullptr; }
    uint8_t Level() const { return IdxNodeLevel(m_bytes); }
    uint32_t Count() const { return m_count; }
    const uint8_t* Entry(uint32_t i) const
    {
        return m_stride != 0 ? m_bytes + kIdxNodeHeader + i * m_stride : m_bytes + m_offsets[i];
    }
    uint32_t EntryLength(uint32_t i) const { return m_stride != 0 ? m_stride : m_offsets[i + 1] - m_offsets[i]; }
    // Every entry's length when all are equally long, else 0.
    uint32_t Stride() const { return m_stride; }

private:
    uint8_t* m_bytes = nullptr;
    uint32_t m_count = 0;
    uint32_t m_stride = 0;  // not 0: every entry's length, and m_offsets is not filled
    std::array<uint16_t, kIdxMaxEntries + 1> m_offsets;
};

void IdxNoteMark(int mark);
