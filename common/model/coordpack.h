// The two packed forms of a coordinate list, stored in base files by the
// word index and read back byte for byte.
//
// First form (CoordPack / CoordUnpack): unsigned 16-bit little-endian words.
//
//   OFFSET        SIZE     MEANING
//   0             2        N, the block count: (last coordinate >> 16) + 1
//   2             2        block 0: c0, the number of coordinates whose upper
//                          16 bits are 0
//   4             2 * c0   their lower 16 bits, in stored order
//   ...                    blocks 1 .. N-1 the same way; an empty block is
//                          its 0 count alone
//
//   The whole list takes 2 * (N + count + 1) bytes. Only ascending lists
//   below 0xFFFF0000 with at most 65,535 coordinates per block fit; the
//   packer refuses others. An empty list packs to the single word 0.
//
// Second form (CoordPack2 / CoordUnpack2): groups of up to 7 deltas.
//
//   OFFSET        SIZE     MEANING
//   0             0 or 2   when B is not 0: the byte 0x00, then B
//   next          1        A: a marker bit above one bit per delta
//   next          1-4 each the group's deltas, little-endian, in order
//
//   Delta i is coordinate i minus coordinate i-1 (unsigned, modulo 2^32;
//   the first from 0), so any list packs, sorted or not. Reading A's bits
//   below the marker from high to low, each delta's size is given by its
//   bit in A and in B: (0,0) 1 byte, (1,0) 2 bytes, (0,1) 3 bytes, (1,1) 4
//   bytes; each delta takes the fewest bytes that hold it. A group of 7 has
//   its marker in bit 7, which says another group follows; a list whose
//   count is a multiple of 7 (0 included) ends with the empty group 0x01.
//
// Unpackers read only the available bytes and yield no coordinates (0,
// with 0 bytes consumed, the buffer and its capacity kept, a reused
// buffer's contents unspecified) when the list runs past them. They fill a caller's malloc() buffer, reusing it when its capacity
// (in elements) suffices and otherwise replacing it with one whose capacity
// is the count rounded up to a multiple of 1024; capacity may be null (the
// buffer then counts as empty and is not freed), consumed may be null.
// Buffers handed out are the caller's to free().
#pragma once

#include <cstddef>

#include "platform/win/types.h"

// The first form's fields.
inline constexpr size_t kCoordPackWordSize = 2;
inline constexpr DWORD kCoordPackMaxBlockCount = 0xFFFF;
inline constexpr DWORD kCoordPackLimit = 0xFFFF0000;  // the first coordinate that does not fit

// The second form's fields.
inline constexpr BYTE kCoordPack2GroupSize = 7;
inline constexpr BYTE kCoordPack2FlagsEscape = 0x00;  // where A is expected: B follows, then A
inline constexpr BYTE kCoordPack2EndGroup = 0x01;     // a group of no deltas
inline constexpr BYTE kCoordPack2MoreBit = 0x80;      // A of a full group: another group follows

// count ascending coordinates to a new buffer in the first form; the
// packed size in bytes. 0 with a null buffer when the list is not
// ascending, does not fit, or memory is short.
DWORD CoordPack(DWORD count, const DWORD* coords, WORD** packed);
// Returns the number of coordinates read from the first form.
DWORD CoordUnpack(const BYTE* packed, size_t available, DWORD** buffer, DWORD* capacity, DWORD* consumed);

// count coordinates to a new buffer in the second form; the packed size in
// bytes. 0 with a null buffer when memory is short.
DWORD CoordPack2(DWORD count, const DWORD* coords, BYTE** packed);
// Returns the number of coordinates read from the second form. The reading
// is a guarded read of the mapped views ("common/model/inpage.h"): after an
// in-page error answered with Abort or Ignore it yields 0 with 0 bytes
// consumed; Retry reads again from the start.
DWORD CoordUnpack2(const BYTE* packed, size_t available, DWORD** buffer, DWORD* capacity, DWORD* consumed);
