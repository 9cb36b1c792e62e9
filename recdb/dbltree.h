// The set-tree operations the link layer drives, as a seam: the set-tree
// code installs its functions once (DblSetTreeOps). Until it does, every
// operation that needs a tree fails with 201 and a second partner cannot be
// linked, so a link holds at most one partner.
//
// Every function returns false with `_db_error` set on failure; whether an
// entry was found or a step moved are results, not failures. Entries are a
// partner dba and, for typed trees, its type index (0 otherwise).
#pragma once

#include <cstdint>

#include "recdb/dba.h"
#include "recdb/dblblock.h"

struct DBL_ENTRY {
    dba m_dba = 0;
    uint8_t m_type = 0;
};

struct DBL_TREE_OPS {
    // A two-entry leaf made at the start of the node file, entries in the
    // order given; *root receives its pointer with bit 21 set.
    bool (*m_makePair)(uint16_t file, bool typed, DBL_ENTRY first, DBL_ENTRY second, dba* root) = nullptr;
    // Found: the path ends at the entry. Not found: at the last smaller one,
    // which *at receives (*hasAt false when there is none).
    bool (*m_search)(uint16_t file, bool typed, dba root, DBL_ENTRY sought, DBL_PATH* path, bool* found,
                     DBL_ENTRY* at, bool* hasAt) = nullptr;
    bool (*m_first)(uint16_t file, bool typed, dba root, DBL_PATH* path, DBL_ENTRY* entry) = nullptr;
    bool (*m_last)(uint16_t file, bool typed, dba root, DBL_PATH* path, DBL_ENTRY* entry) = nullptr;
    // *moved false at the end (the path is then unusable).
    bool (*m_next)(uint16_t file, bool typed, DBL_PATH* path, DBL_ENTRY* entry, bool* moved) = nullptr;
    bool (*m_prev)(uint16_t file, bool typed, DBL_PATH* path, DBL_ENTRY* entry, bool* moved) = nullptr;
    // Inserts after the path of a failed search; *newRoot is 0 when the root
    // stayed, else the new root pointer.
    bool (*m_insert)(uint16_t file, bool typed, dba root, DBL_PATH* path, DBL_ENTRY entry, dba* newRoot) = nullptr;
    // Removes the entry the path ends at; *changed tells whether the link
    // value changed, *value is then the new one (a root pointer, or the
    // remaining single partner with its type index).
    bool (*m_delete)(uint16_t file, bool typed, DBL_PATH* path, bool* changed, DBL_ENTRY* value) = nullptr;
};

// Installs the operations (a copy is kept); DBL_TREE_OPS{} removes them.
void DblSetTreeOps(const DBL_TREE_OPS& ops);
const DBL_TREE_OPS& DblTreeOps();

// Orders two entries as a tree does: address (page, slot), then type index
// when typed. -1, 0 or 1.
int DblCompareEntry(DBL_ENTRY a, DBL_ENTRY b, bool typed);
