// The key operations of ClHash's two variants: ClHash<char[]> (NUL-terminated
// Windows-1251 string keys) and ClHash<unsigned int> (32-bit number keys).
//
// Chain order. Chains are kept in descending key order. The original order of
// string keys came from a locale-aware Windows comparison that cannot be
// reproduced byte for byte, so string keys are ordered here by a documented
// stand-in: bytes compared as unsigned after Windows-1251 case folding; keys
// equal that way are ordered by the first byte where they differ, a
// lower-case letter before its upper-case form (as the locale comparison
// puts "a" before "A"), other bytes by unsigned value. Equality is exact byte
// equality. Nothing that looks a key up depends on this order (Find scans
// the whole chain), so images written elsewhere are read correctly.
#pragma once

#include <cstddef>

#include "platform/win/types.h"

template <class K>
struct ClHashKeyTraits;

template <>
struct ClHashKeyTraits<char[]> {
    using Arg = const char*;  // a key as passed in
    using Ptr = char*;        // a key inside an item, as GetKey gives it
    static constexpr DWORD kImageSlack = 0;
    // Longest key: its size with the NUL must fit the 16-bit key length.
    static constexpr size_t kMaxKeySize = 0xFFFF;

    // h = ((h * 256 + b) mod 2^32) mod n over the bytes b taken as signed.
    static DWORD HashIndex(Arg key, DWORD n);
    // Below 0, 0 or above 0 as a sorts before, equal to or after b.
    static int CmpKeys(Arg a, Arg b);
    static bool Equal(Arg a, const BYTE* stored);
    // The key's stored size: its length and the NUL.
    static size_t KeyLen(Arg key);
    static void KeyCopy(BYTE* to, Arg key);
    static Arg FromStored(const BYTE* stored) { return reinterpret_cast<const char*>(stored); }
    static Ptr PtrToStored(BYTE* stored) { return reinterpret_cast<char*>(stored); }
    // The size of the key stored at p in an image, within limit; 0 when its
    // NUL is not found before limit.
    static size_t ImageKeyLen(const BYTE* p, const BYTE* limit);
};

template <>
struct ClHashKeyTraits<unsigned int> {
    using Arg = unsigned int;
    using Ptr = unsigned int*;
    static constexpr DWORD kImageSlack = 4;
    static constexpr size_t kMaxKeySize = 4;

    // key mod n.
    static DWORD HashIndex(Arg key, DWORD n) { return key % n; }
    // -1, 0 or 1 by unsigned order.
    static int CmpKeys(Arg a, Arg b) { return a < b ? -1 : (a > b ? 1 : 0); }
    static bool Equal(Arg a, const BYTE* stored) { return FromStored(stored) == a; }
    static size_t KeyLen(Arg) { return 4; }
    static void KeyCopy(BYTE* to, Arg key);
    static Arg FromStored(const BYTE* stored);
    // Items keep number keys 4-aligned in memory.
    static Ptr PtrToStored(BYTE* stored) { return reinterpret_cast<unsigned int*>(stored); }
    static size_t ImageKeyLen(const BYTE* p, const BYTE* limit) { return limit - p >= 4 ? 4 : 0; }
};
