// A set seen from one side: which link field of the source's type holds
// the link, where the set's nodes live, how many types each side lists,
// and the link field's value read and written through record access.
#pragma once

#include <cstdint>

#include "recdb/dba.h"
#include "recdb/dblblock.h"
#include "recdb/dictionaryset.h"

struct DBL_SIDE {
    DBW_SET m_set;          // the set (a key's leading 16 bytes with kDblKeyNumber)
    uint16_t m_field = 0;   // the source type's link field for the set
    uint16_t m_nodeFile = 0;
    uint16_t m_kind = 0;    // relation kind: bit 0 other list several types, bit 1 source list
};

// Finds the source type on its list (kDblOwnerSide: list B, else A) of set
// or key `number` (kDblKeyNumber in flags). False with 300 (type), 301
// (set), 302 (key), 303 (not on the list) or 305 (a link field the type
// does not have).
bool DblLookupSet(uint16_t sourceType, uint16_t number, uint16_t flags, DBL_SIDE* side);

// The position of targetType on the other list of the block's set (303
// when absent), and the type at an index (304 at or beyond the list's
// length; a one-type list takes every index as 0).
bool DblTypeIndex(const CLBL& block, uint16_t targetType, uint8_t* index);
bool DblTargetType(const CLBL& block, uint8_t index, uint16_t* type);

// The source's link value (and type byte when typed) from its link field.
bool DblReadLinkField(const CLBL& block, uint32_t* value, uint8_t* typeIndex);
// A link field's stored form: the link value, then the type byte, 0 when
// the value is 0.
constexpr uint16_t kDblLinkFieldSize = 5;
void DblLinkFieldBytes(uint32_t value, uint8_t typeIndex, uint8_t bytes[kDblLinkFieldSize]);
// Writes the link value to the source's link field in that form.
bool DblWriteLinkField(const CLBL& block, uint32_t value, uint8_t typeIndex);
// Writes the link field and keeps the block's own copy of the link in step.
bool DblStoreLink(CLBL* block, uint32_t value, uint8_t typeIndex);
