// Steps shared by the link operations: the block's current partner as a
// tree entry, positioning on an entry, tree calls on the block's own link,
// and the failure hook of the one-sided operations.
#pragma once

#include <cstdint>

#include "recdb/dblblock.h"
#include "recdb/settree.h"

inline int DblCompare(DBT_ENTRY a, DBT_ENTRY b, bool typed)
{
    return DbtCompareEntry(a.m_dba, a.m_type, b.m_dba, b.m_type, typed);
}

// The single partner a link value holds (its type index when typed).
inline DBT_ENTRY DblSinglePartner(const CLBL& block)
{
    return DBT_ENTRY{block.LinkValue(), block.Typed() ? block.LinkType() : uint8_t{0}};
}

// The target fields as an entry (the type index found when typed).
bool DblTargetEntry(const CLBL& block, DBT_ENTRY* entry);
// Makes entry the current partner: target fields, positioned flag, and the
// backwards flag set or cleared.
bool DblPositionOn(CLBL* block, DBT_ENTRY entry, bool backwards);
// Searches the block's tree; the path ends at the entry or before it.
bool DblSearch(CLBL* block, DBT_ENTRY sought, bool* found);
// The partner after (or before) an absent one; *has false when none.
bool DblNeighbour(CLBL* block, DBT_ENTRY sought, bool before, DBT_ENTRY* entry, bool* has);
// Reads the link field again after another block changed it; nothing is
// current afterwards.
bool DblReload(CLBL* block);
// A block for the other direction: source = partner (its record type),
// target = the block's source, the side flag inverted. Opened.
bool DblOpenReverse(const CLBL& block, dba partner, uint16_t partnerType, CLBL* reverse);
// A block on the same source with the given target. Opened.
bool DblOpenSame(const CLBL& block, dba target, uint16_t targetType, CLBL* same);
// True, with `_db_error` 1, when TestDblFailSource armed this source.
bool DblTestFails(const CLBL& block);
// After an unlink: 10 (also in `_db_error`) when the partner is of a user
// type and has no link left, else 1; an error code when it cannot be told.
uint16_t DblRelationOutcome(dba partner, uint16_t partnerType);
