// Links: each participating record holds, in its link field for a set, a
// link value naming its partners on the other side; the relation is kept
// in both directions. These operations browse a record's link in partner
// address order and change it on both sides at once. Every operation sets
// `_db_error` to 0 first; one that fails leaves its code there.
//
// Unlike a base with undo, a plain-file base has no way back from a
// half-done change, so a link or unlink whose second side fails puts the
// first side back before it returns the error: the relation is left
// symmetric (or unchanged).
#pragma once

#include <cstdint>

#include "recdb/dblblock.h"
#include "recdb/settree.h"

enum DB_LINK_ERROR : uint16_t {
    kDblErrArgument = 200,     // open with source dba 0; an unknown mode
    kDblErrNoCurrent = 201,    // a relative mode without a current partner; a damaged tree path
    kDblErrNotLinked = 202,    // the partner to unlink is not in the link (on either side)
    kDblErrAlreadyOpen = 203,
    kDblErrAlreadyLinked = 204,
    kDblErrPosition = 205,     // a numbered-set position whose predecessor does not exist
    kDblErrOwnerSide = 206,    // a numbered set opened from the owner side
    kDblErrMemory = 207,
};

enum DblMode : uint16_t {
    kDblNext = 1,
    kDblPrev = 2,
    kDblFirst = 3,
    kDblLast = 4,
    kDblCurrent = 5,
    kDblTarget = 6,    // unlink: the partner named by the target fields
    kDblAt = 7,        // numbered sets: the block's position
    kDblFindTarget = 8,
};

// Loads the source's link value into the block; nothing is current.
void DblOpen(CLBL* block);
// Clears the open and positioned flags.
void DblClose(CLBL* block);
// Moves to a partner by mode (1 next, 2 previous, 3 first, 4 last, 8 the
// target). 1 positioned, 0 none.
uint16_t DblFind(CLBL* block, uint16_t mode);
// Opens the (closed) block and positions it on the target partner; with
// kDblNeighbour on the partner after (kDblBackwards: before) an absent one.
uint16_t DblFindDba(CLBL* block);
// Links source and target both ways. 1 linked, 0 on failure.
uint16_t DblInsert(CLBL* block);
// Unlinks a partner chosen by mode from both sides. 1 unlinked, 0 nothing
// to unlink, 10 unlinked and the partner has no relation left, or an error.
uint16_t DblDelete(CLBL* block, uint16_t mode);
// Unlinks every partner (the block open). 1, 10, or an error code.
uint16_t DblDeleteAll(CLBL* block);

// One side only: adds the target to the source's link. 1 inserted, 0
// already there or failed (see `_db_error`). The index code links an
// indexed record to its owner this way.
uint16_t DblInsertOneSide(CLBL* block);
// One side only: removes the partner chosen by mode; *removed receives it
// (its type index when typed). 1 removed, 0 nothing removed or failed (see
// `_db_error`).
uint16_t DblDeleteOneSide(CLBL* block, uint16_t mode, DBT_ENTRY* removed);

// Test hook: the next one-sided insert or delete whose source is this
// record fails with error 1 before it changes anything (0 disarms).
void TestDblFailSource(dba source);
