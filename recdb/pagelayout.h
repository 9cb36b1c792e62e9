// Where the pages of a data file lie, and the two map layouts that describe
// them: the file header page and the space map pages. (Data pages and their
// slot directory: recdb/slotdirectory.h.)
//
// PHYSICAL PAGE       KIND
//   0                 file header page
//   m*2049 + 1        space map page m, m = 0..511
//   the 2048 after it data pages 2048*m + 1 .. 2048*m + 2048
//
// Data page P (numbered from 1) lies at physical page P + ((P - 1) >> 11) + 1;
// its space map page is m = (P - 1) >> 11 and its entry there e = (P - 1) - 2048*m.
//
// Space map page: 2048 16-bit words; word e describes data page 2048*m + e + 1
// BITS   MEANING
//  0-11  free bytes of the data page; 4095: not allocated
//  12    root mark: a record root was created in the page
//  13    never chosen for new records
//  14    whole-page record (slot 0, no slot directory)
//  15    unused
//
// File header page: words 0..511; word m describes space map page m
// BITS   MEANING
//  0-11  an upper bound of the largest free value of space map page m's data pages
//  12    root mark: a record root was created in one of its data pages
//  14    space map page m does not exist yet (or lies beyond the end of the file)
#pragma once

#include <cstdint>

#include "platform/win/lebytes.h"

constexpr uint32_t kDbMapPages = 512;         // space map pages a file can have
constexpr uint32_t kDbMapEntries = 2048;      // data pages per space map page
constexpr uint16_t kDbFreeMask = 0x0FFF;
constexpr uint16_t kDbFreeUnallocated = 4095;
constexpr uint16_t kDbMapRootMark = 0x1000;
constexpr uint16_t kDbMapNeverChoose = 0x2000;
constexpr uint16_t kDbMapWholePage = 0x4000;  // space map entry
constexpr uint16_t kDbMapMissing = 0x4000;    // header entry
// A fresh data file's header entries: no space map page yet, all free.
constexpr uint16_t kDbHeaderEntryEmpty = kDbMapMissing | kDbFreeUnallocated;

inline uint32_t DbDataPagePhysical(uint32_t page) { return page + ((page - 1) >> 11) + 1; }
inline uint32_t DbDataPageMap(uint32_t page) { return (page - 1) >> 11; }
inline uint32_t DbDataPageEntry(uint32_t page) { return (page - 1) & (kDbMapEntries - 1); }
inline uint32_t DbMapPagePhysical(uint32_t map) { return map * 2049 + 1; }
inline uint32_t DbDataPageOf(uint32_t map, uint32_t entry) { return map * kDbMapEntries + entry + 1; }

// One 16-bit entry of a space map page or of the file header page. The
// engine writes space map entries through DbpSetMapEntry
// (recdb/spacebounds.h), which keeps the bounds of the search for room.
inline uint16_t DbMapWord(const uint8_t* page, uint32_t index) { return LeLoad16(page + 2 * index); }
inline void DbSetMapWord(uint8_t* page, uint32_t index, uint16_t value) { LeStore16(page + 2 * index, value); }
inline uint16_t DbMapFree(uint16_t word) { return word & kDbFreeMask; }
inline uint16_t DbMapWithFree(uint16_t word, uint16_t free) { return (word & ~kDbFreeMask) | (free & kDbFreeMask); }
// Whether a data page's space map entry admits a record address: an
// allocated page whose kind suits the slot (0 for a whole-page record, 1 or
// more for a slotted page).
inline bool DbMapEntrySuits(uint16_t word, uint32_t slot)
{
    const bool suits = (word & kDbMapWholePage) ? slot == 0 : slot >= 1;
    return suits && DbMapFree(word) != kDbFreeUnallocated;
}
