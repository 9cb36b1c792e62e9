// The root of a stored record: 10 bytes that never move after creation,
// whose address is the record's `dba`. Its slot carries the page layer's
// root mark. The record's length part and data part are separate records
// of the same data file, found through the root.
//
// OFFSET SIZE MEANING
//   0     2   record type number
//   2     4   `dba` of the length part (link area, then the stored lengths
//             of the variable-length data fields)
//   6     4   `dba` of the data part; 0 when the record has none
#pragma once

#include <cstdint>

#include "platform/win/lebytes.h"
#include "recdb/dba.h"

constexpr uint16_t kDbrRootSize = 10;
constexpr uint32_t kDbrRootLengthPartAt = 2;
constexpr uint32_t kDbrRootDataPartAt = 6;

inline uint16_t DbrRootType(const uint8_t* root) { return LeLoad16(root + 0); }
inline dba DbrRootLengthPart(const uint8_t* root) { return LeLoad32(root + kDbrRootLengthPartAt); }
inline dba DbrRootDataPart(const uint8_t* root) { return LeLoad32(root + kDbrRootDataPartAt); }

inline void DbrSetRootType(uint8_t* root, uint16_t type) { LeStore16(root + 0, type); }
inline void DbrSetRootLengthPart(uint8_t* root, dba part) { LeStore32(root + kDbrRootLengthPartAt, part); }
inline void DbrSetRootDataPart(uint8_t* root, dba part) { LeStore32(root + kDbrRootDataPartAt, part); }
