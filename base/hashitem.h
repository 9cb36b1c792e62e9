// ClHashItem: one item of a ClHash in memory. The stored form is the "CFHD"
// image ("base/hashimage.h"); in memory the next field is a real pointer, so
// the layout differs and is private to the hash table:
//
//   OFFSET              SIZE   MEANING
//   0                   ptr    next item of the same chain, null for the last
//   ptr                 2      data length L
//   ptr+2               2      key size K (string: length + 1 for the NUL; number: 4)
//   ptr+4               K      key
//   Align8(ptr+4+K)     L      data (8-aligned, so callers may read structures in place)
//
// Items are 8-aligned and take Size(K, L) bytes, a multiple of 8.
#pragma once

#include <cstddef>

#include "platform/win/types.h"

struct ClHashItem {
    ClHashItem* m_next;
    WORD m_length;
    WORD m_keySize;

    static constexpr size_t kKeyOffset = sizeof(ClHashItem*) + 2 * sizeof(WORD);

    static constexpr size_t Align8(size_t n) { return (n + 7) & ~static_cast<size_t>(7); }
    static constexpr size_t DataOffset(size_t keySize) { return Align8(kKeyOffset + keySize); }
    static constexpr size_t Size(size_t keySize, size_t length) { return Align8(DataOffset(keySize) + length); }

    BYTE* Key() { return reinterpret_cast<BYTE*>(this) + kKeyOffset; }
    const BYTE* Key() const { return reinterpret_cast<const BYTE*>(this) + kKeyOffset; }
    BYTE* Data() { return reinterpret_cast<BYTE*>(this) + DataOffset(m_keySize); }
    const BYTE* Data() const { return reinterpret_cast<const BYTE*>(this) + DataOffset(m_keySize); }
};
static_assert(ClHashItem::kKeyOffset == offsetof(ClHashItem, m_keySize) + sizeof(WORD));
