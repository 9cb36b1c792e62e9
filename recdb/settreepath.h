// The set tree path (DBT_PATH): the position of a browse, kept in the
// caller's control block. Level 0 is the root. When the link value holds a
// single partner, level 0's node word holds that partner's address and its
// last byte the partner's type index.
//
// FIELD    WIDTH        MEANING (per level, five levels, then the depth)
//  node    32 bits      dba of the node of this level (pointer, bit 21 set)
//  index   signed 16    entry index; -1 in an ordered inner node is its first
//                       child; in the deepest level the current partner, or
//                       -1 before the first
//  last    8 bits       0xFF when the index is the node's last entry (or the
//                       level was built by a rightmost descent), else 0
//  depth   16 bits      levels in use
#pragma once

#include <cstdint>

#include "recdb/dba.h"

constexpr uint16_t kDbtPathLevels = 5;
constexpr uint8_t kDbtLast = 0xFF;

struct DBT_LEVEL {
    dba m_node = 0;
    int16_t m_index = -1;
    uint8_t m_last = 0;
};

struct DBT_PATH {
    DBT_LEVEL m_levels[kDbtPathLevels];
    uint16_t m_depth = 0;

    DBT_LEVEL& Deepest() { return m_levels[m_depth - 1]; }
};

// Adds a level below the deepest. A sixth level empties the path and fails
// with 201: a tree of that depth would need more than 255^4 leaves.
bool DbtPathPush(DBT_PATH* path, dba node, int16_t index, uint8_t last);
// Ordered tree: every level above the deepest has index -1 and the
// deepest 0 or less.
bool DbtAtFirst(const DBT_PATH& path);
// Numbered tree: every level above the deepest has index 0, the deepest 0 or less.
bool DbtNumAtFirst(const DBT_PATH& path);
// Both kinds: every level has its last byte 0xFF.
bool DbtAtLast(const DBT_PATH& path);
