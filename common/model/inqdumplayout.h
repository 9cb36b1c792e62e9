// The byte layouts of inquiry dumps (little-endian, no padding).
//
// Highlight form (ClHilightData serialised; at offset 11 + L of a node, at
// offset 0 of a mini dump):
//
//   OFFSET  SIZE  MEANING
//   0       4     highlight id, signed (-1: none)
//   4       2     highlight length H
//   6       H     highlight bytes
//
// Full dump of one node (the fixed part is 21 bytes):
//
//   OFFSET        SIZE  MEANING
//   0             4     length of this node's dump, its sub-nodes included
//   4             4     number of sub-nodes
//   8             2     name length L, without terminator (0: no name)
//   10            L     name, Windows-1251
//   10 + L        1     0 (terminator)
//   11 + L        6+H   highlight form (above)
//   17 + L + H    4     binary part length B
//   21 + L + H    B     binary part
//   21 + L + H + B      the sub-nodes' full dumps, in sub-node order
//
// Mini dump: the highlight form, then the B binary bytes without a length;
// B is the mini dump's total length - 6 - H.
//
// Callers check that the bytes an accessor reads lie inside their data.
#pragma once

#include <cstddef>

#include "platform/win/lebytes.h"
#include "platform/win/types.h"

// Highlight form.
constexpr size_t kHilightFixedSize = 6;
inline LONG InqHilightId(const BYTE* form) { return static_cast<LONG>(LeLoad32(form)); }
inline WORD InqHilightLength(const BYTE* form) { return LeLoad16(form + 4); }
inline const BYTE* InqHilightBytes(const BYTE* form) { return form + 6; }
inline void InqSetHilightId(BYTE* form, LONG id) { LeStore32(form, static_cast<DWORD>(id)); }
inline void InqSetHilightLength(BYTE* form, WORD length) { LeStore16(form + 4, length); }
inline BYTE* InqHilightBytes(BYTE* form) { return form + 6; }

// Full dump node. The offsets after the name take the name length L.
constexpr size_t kInqNodeFixedSize = 21;
constexpr size_t kInqNodeNameOffset = 10;
inline DWORD InqNodeLength(const BYTE* node) { return LeLoad32(node); }
inline DWORD InqNodeSubCount(const BYTE* node) { return LeLoad32(node + 4); }
inline WORD InqNodeNameLength(const BYTE* node) { return LeLoad16(node + 8); }
inline const BYTE* InqNodeName(const BYTE* node) { return node + kInqNodeNameOffset; }
inline size_t InqNodeHilightOffset(size_t nameLength) { return 11 + nameLength; }
inline size_t InqNodeBinLengthOffset(size_t nameLength, size_t hilightLength) { return 17 + nameLength + hilightLength; }
inline size_t InqNodeBinOffset(size_t nameLength, size_t hilightLength) { return 21 + nameLength + hilightLength; }
inline DWORD InqNodeBinLength(const BYTE* node, size_t nameLength, size_t hilightLength)
{
    return LeLoad32(node + InqNodeBinLengthOffset(nameLength, hilightLength));
}

inline void InqSetNodeLength(BYTE* node, DWORD length) { LeStore32(node, length); }
inline void InqSetNodeSubCount(BYTE* node, DWORD count) { LeStore32(node + 4, count); }
inline void InqSetNodeNameLength(BYTE* node, WORD length) { LeStore16(node + 8, length); }
inline BYTE* InqNodeName(BYTE* node) { return node + kInqNodeNameOffset; }
inline void InqSetNodeBinLength(BYTE* node, size_t nameLength, size_t hilightLength, DWORD length)
{
    LeStore32(node + InqNodeBinLengthOffset(nameLength, hilightLength), length);
}
