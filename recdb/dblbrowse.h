// Steps shared by the link operations: the block's current partner as a
// tree entry, positioning on an entry, and the installed tree operations.
#pragma once

#include <cstdint>

#include "recdb/dblblock.h"
#include "recdb/dbltree.h"

// The tree operations, or null with 201 when none are installed.
const DBL_TREE_OPS* DblTrees();

// The target fields as an entry (the type index found when typed).
bool DblTargetEntry(const CLBL& block, DBL_ENTRY* entry);
// Makes entry the current partner: target fields, positioned flag, and the
// backwards flag set or cleared.
bool DblPositionOn(CLBL* block, DBL_ENTRY entry, bool backwards);
// Reads the link field again after another block changed it; nothing is
// current afterwards.
bool DblReload(CLBL* block);
// A block for the other direction: source = partner (its record type),
// target = the block's source, the side flag inverted. Opened.
bool DblOpenReverse(const CLBL& block, dba partner, uint16_t partnerType, CLBL* reverse);
// A block on the same source with the given target. Opened.
bool DblOpenSame(const CLBL& block, dba target, uint16_t targetType, CLBL* same);
