// Disconnection of a record's link fields before the record is deleted:
// record access's disconnection hook (recdb/dbrhooks.h).
#pragma once

#include <cstdint>

#include "recdb/dba.h"

// The data types of link fields: what a field holds.
enum DblLinkKind : uint8_t {
    kDblKindMember = 14,        // link of a member of a set
    kDblKindOwner = 15,         // link of an owner of a set
    kDblKindNumbered = 16,      // the record's numbered set
    kDblKindNumberedBack = 17,  // link back to the numbered sets that hold the record
    kDblKindIndexRoot = 18,     // the root of the record's own index
    kDblKindKeyMember = 19,     // member link to the owners whose indexes hold the record
};

// Unlinks link field `field` of the record from all its partners and
// clears it: partners of sets and numbered sets leave both sides, an owned
// index goes with its members' links, an indexed record leaves every
// owner's index. 0, 10 (a partner has no relation left) or an error code.
uint16_t DblDisconnectField(uint16_t type, dba address, uint16_t field);
