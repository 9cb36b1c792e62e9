// The link control blocks: CLBL browses one record's link over a set in
// partner-address order; CLBC browses a numbered set in placement order and
// adds a position. Both live in the caller's memory and hold no page between
// calls; the path they keep is only valid until the tree it describes is
// changed through another block.
//
// A block names its source record and the set (with kDblKeyNumber a key),
// and its side: side flag clear, the source's type is on the set's member
// list (list A); set, on the owner list (list B). Partners are records of
// the other list's types.
#pragma once

#include <cstdint>

#include "recdb/dba.h"
#include "recdb/settreepath.h"

enum DblFlags : uint16_t {
    kDblKindMask = 0x0003,    // relation kind, filled by the open (bit 0: partners typed)
    kDblOwnerSide = 0x0004,   // side flag
    kDblOpen = 0x0008,
    kDblNeighbour = 0x0010,   // DblFindDba may stop on a neighbour of an absent partner
    kDblPositioned = 0x0040,  // the target fields hold the current partner
    kDblBackwards = 0x0080,   // last move went to a previous or the last partner
    kDblKeyNumber = 0x0100,   // the set number is a key number
    kDblKeepField = 0x0200,   // accepted for callers that delete the source next; see DblDeleteAll
};

// Relation kind bit 0: the other list has several types, so every partner
// carries its type index (a 5-byte link value, typed tree entries).
constexpr uint16_t kDblTypedPartners = 0x0001;

struct CLBL {
    dba m_sourceDba = 0;
    uint16_t m_sourceType = 0;
    uint16_t m_setNumber = 0;
    uint16_t m_flags = 0;
    dba m_targetDba = 0;
    uint16_t m_targetType = 0;
    uint16_t m_reserved = 0;  // carried through, no meaning
    uint16_t m_nodeFile = 0;  // data file of the set's nodes, filled by the open
    DBT_PATH m_path;      // level 0 holds the link value (see recdb/settreepath.h)

    // The link value loaded by the open (and kept current by the updates).
    uint32_t LinkValue() const { return m_path.m_levels[0].m_node; }
    uint8_t LinkType() const { return m_path.m_levels[0].m_last; }
    void SetLink(uint32_t value, uint8_t typeIndex)
    {
        m_path.m_levels[0].m_node = value;
        m_path.m_levels[0].m_last = typeIndex;
        m_path.m_depth = 0;
    }
    bool Typed() const { return (m_flags & kDblTypedPartners) != 0; }
    bool Positioned() const { return (m_flags & kDblPositioned) != 0; }
};

struct CLBC : CLBL {
    uint32_t m_position = 0;  // number (from 1) of the current or asked partner
};

// A link value names a tree root when bit 21 is set; else it is 0 or the
// only partner's address.
inline bool DblIsTree(uint32_t linkValue) { return (linkValue & kDbaNodeBit) != 0; }
