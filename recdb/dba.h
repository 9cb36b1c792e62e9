// The record address (`dba`): one slot of one data page, 32 bits.
//
// BITS   MEANING
//  0-19  data page number P (1 .. 2^20 - 1)
// 20-21  kind bits: 0 in every address the page layer hands out and ignored
//        by it; bit 21 marks a set B-tree node in a link or set entry
// 22-31  slot number: 1..1023 for an ordinary record, 0 for a whole-page record
//
// The value 0 is the null address.
#pragma once

#include <cstdint>

typedef uint32_t dba;

constexpr uint32_t kDbaPageMask = 0xFFFFF;
constexpr uint32_t kDbaKindMask = 0x300000;
constexpr uint32_t kDbaNodeBit = 0x200000;
constexpr uint32_t kDbaSlotShift = 22;
constexpr uint32_t kDbaMaxSlot = 1023;

inline uint32_t DbaPage(dba address) { return address & kDbaPageMask; }
inline uint32_t DbaKind(dba address) { return address & kDbaKindMask; }
inline uint32_t DbaSlot(dba address) { return address >> kDbaSlotShift; }
inline dba DbaMake(uint32_t page, uint32_t slot) { return (slot << kDbaSlotShift) | (page & kDbaPageMask); }

// Orders by page number, then slot number; the kind bits take no part.
// 1 when a is greater, -1 when smaller, 0 when equal.
inline int DbpCompareDba(dba a, dba b)
{
    if (DbaPage(a) != DbaPage(b))
        return DbaPage(a) > DbaPage(b) ? 1 : -1;
    if (DbaSlot(a) != DbaSlot(b))
        return DbaSlot(a) > DbaSlot(b) ? 1 : -1;
    return 0;
}
