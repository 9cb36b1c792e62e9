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

// Writes node over the record at *address, resized in place; when its page
// has no room the node moves to a new record near hint, the old one is
// deleted and *address changes.
[[nodiscard]] uint16_t IdxWriteNode(uint16_t file, dba hint, const IDX_NODE& node, dba* address);

// Deletes the node record at address.
[[nodiscard]] uint16_t IdxFreeNode(uint16_t file, dba address);

// A node fixed in the page cache for reading while the object lives, with
// the start of every entry found from its length table.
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

    uint8_t Level() const { return IdxNodeLevel(m_bytes); }
    uint32_t Count() const { return m_count; }
    const uint8_t* Entry(uint32_t i) const { return m_bytes + m_offsets[i]; }
    uint32_t EntryLength(uint32_t i) const { return m_offsets[i + 1] - m_offsets[i]; }

private:
    uint8_t* m_bytes = nullptr;
    uint32_t m_count = 0;
    std::array<uint16_t, kIdxMaxEntries + 1> m_offsets;
};

void IdxNoteMark(int mark);
