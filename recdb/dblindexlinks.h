// The member links between indexed records and the owners of their
// indexes: made and taken back for the index code (DBI_LINK_HOOKS), and
// cleaned when a record that owns an index or is indexed is deleted. An
// indexed record's member link names its owners; the owner keeps no link
// back, its index is the other side.
#pragma once

#include <cstdint>

#include "recdb/dba.h"
#include "recdb/dbi.h"

// Adds the block's owner to the record's member link for the block's key:
// 0, or an error (204 when already there).
uint16_t DblConnectIndexed(const DBI_ICB& block, dba record, uint16_t type);
// The same for a record in no index of the key yet, which takes the owner
// as its whole member link, written where the link field stands: *linked
// says whether it did (not for a record linked already); nothing else is
// tried, so no record is created or moved. 0 or an error.
uint16_t DblConnectIndexedInPlace(const DBI_ICB& block, dba record, uint16_t type, bool* linked);
// Takes the owner out of the record's member link: 0, 10 (the record has no
// link left), or an error (202 when it is not there).
uint16_t DblDisconnectIndexed(const DBI_ICB& block, dba record, uint16_t type);

// Record deletes: the whole index the record owns for key `key` removed,
// its members' links cleaned; and the record taken out of the index of
// every owner its member link names. 0, 10 or an error code.
uint16_t DblDropOwnedIndex(uint16_t type, dba address, uint16_t key);
uint16_t DblLeaveIndexes(uint16_t type, dba address, uint16_t key);
