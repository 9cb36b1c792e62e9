// Test kit for set trees: a link value kept the way the link layer keeps
// it (empty, one partner, or a tree), changed through the tree operations;
// a checker that walks a whole tree (entry order or counts, node fill at
// the layouts' bounds, leaves at one depth); and trees built directly,
// node by node, so that inner-node splits and merges are reached without
// hundreds of thousands of inserts.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "recdb/settree.h"

namespace settest {

// The set's node file in records.schema.
constexpr uint16_t kNodeFile = 0;

DBT_ENTRY Partner(uint32_t n, uint8_t type = 0);

class ClTestLink {
public:
    ClTestLink(bool typed, bool numbered) : m_kind{typed, numbered} {}

    // Ordered: adds the partner unless present. Numbered: places it after
    // position `after` (0: first). False when an operation failed.
    bool Insert(const DBT_ENTRY& entry, uint32_t after = 0);
    // Ordered: removes the partner (present). Numbered: the one at position (from 1).
    bool Remove(const DBT_ENTRY& entry, uint32_t position = 0);
    // Every partner in tree order, by stepping forward (and checked backward).
    std::vector<DBT_ENTRY> Entries();

    bool IsTree() const { return DbtIsNodePointer(m_value.m_dba); }
    DBT_ENTRY m_value;  // the link value
    ClSetTreeKind m_kind;
};

// Checks the whole tree of a link value against the expected entries.
::testing::AssertionResult TreeHolds(const ClTestLink& link, const std::vector<DBT_ENTRY>& expected);

// Builds a tree of `leaves` leaves of `perLeaf` ascending partners (from
// partner 1) under one inner node, or under two (the first over
// `firstShare` leaves, the second over the rest) below a root when
// `innerNodes` is 2. Returns the root pointer.
dba BuildTree(const ClSetTreeKind& kind, uint32_t innerNodes, uint32_t firstShare, uint32_t leaves, uint32_t perLeaf);

}  // namespace settest
