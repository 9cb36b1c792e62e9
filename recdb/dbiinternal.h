// Shared steps of the index access operations (recdb/dbi.h): the key's
// description and tree, the owner's root field, positioning on a found
// entry and the duplicate sets behind the set-tree seam.
#pragma once

#include <cstdint>

#include "recdb/dbi.h"
#include "recdb/settree.h"
#include "recdb/dictionaryset.h"
#include "recdb/indextree.h"

struct DbiKey {
    DBW_KEY m_entry;
    IDX_KEY_DESC m_desc;
    IDX_TREE m_tree;
    bool m_typed = false;  // the indexed types are several: set members carry a type index
    uint64_t m_loaded = 0;  // DbiKeyIdentity of what was loaded; 0: nothing

    DbiKey() { m_tree.m_desc = &m_desc; }
    DbiKey(const DbiKey&) = delete;
};

// Leaves code in `_db_error` and returns it.
uint16_t DbiResult(uint16_t code);

// Key number `number` of the current base's open, never 0: a key loaded
// or described for it needs no loading again while the base stays open.
uint64_t DbiKeyIdentity(uint16_t number);
// The key of the block; 302 for a number beyond the keys. A key kept
// between calls and loaded for the same identity already stays as it is.
[[nodiscard]] uint16_t DbiLoadKey(uint16_t number, DbiKey* key);
// Length of the block's key image; 0 when it is malformed or too long.
uint32_t DbiKeyLength(const DBI_ICB& block, const DbiKey& key, const uint8_t* image);
// DbiCrtKey of a key described already, into *image of any length: 0 or
// the error, also left in `_db_error`.
[[nodiscard]] uint16_t DbiStoredKeyImage(const IDX_KEY_DESC& desc, dba address, uint16_t type, IdxEntry* image);

// The owner's root field: 300, 303, 419 (no owner record), 104 (the field
// lies outside the stored link area), page errors.
[[nodiscard]] uint16_t DbiReadRoot(const DBI_ICB& block, const DbiKey& key, dba* root);
[[nodiscard]] uint16_t DbiWriteRoot(const DBI_ICB& block, const DbiKey& key, dba root);
// Loads the root (given or the owner's) into the path: 0, 408 or an error.
[[nodiscard]] uint16_t DbiLoadRoot(DBI_ICB* block, const DbiKey& key);
// Writes the path's root to the owner when it differs from before.
[[nodiscard]] uint16_t DbiStoreRoot(DBI_ICB* block, const DbiKey& key, dba before);

// Positions on the leaf entry at the path: its record, or the first (last)
// member of its duplicate set. `leaf`, when it holds the path's leaf fixed,
// gives the entry and is released.
[[nodiscard]] uint16_t DbiPositionOnEntry(DBI_ICB* block, const DbiKey& key, bool lastMember,
                                          IdxFixedNode* leaf = nullptr);

// Duplicate sets.
DBT_ENTRY DbiMemberEntry(const DbiKey& key, dba record, uint16_t type);
// The record type of a set member's type index (list B of the key).
uint16_t DbiMemberType(const DbiKey& key, uint8_t typeIndex, uint16_t fallback);
// Searches a duplicate set for sought; false when the set-tree operation failed.
[[nodiscard]] bool DbiSearchMember(const DbiKey& key, dba root, DBT_ENTRY sought, DBT_PATH* path, bool* found);
// A set-tree operation failed: its code, or 404 when it left none.
uint16_t DbiSetError();
