// The "CFHD" image: the flat, position-independent form of a ClHash that
// StoreHash writes and RestoreHash reads back. Images are stored in bases'
// files (cabinet directories) and in the word-form kit's remapping file, so
// the bytes below never change. Little-endian throughout; every offset is
// 32-bit and counted from byte 8 of the image.
//
// Image:
//   OFFSET   SIZE   MEANING
//   0        4      tag: the bytes "CFHD" (0x44484643)
//   4        4      bucket count N
//   8        4*N    per bucket: offset of the chain's first item; 0 = empty bucket
//   8+4N     ...    the items, bucket by bucket, each chain in chain order, no gaps
//
// Item (at byte 8 + its offset):
//   OFFSET   SIZE   MEANING
//   0        4      next: offset of the next item of the chain; 0 for the last
//   4        2      data length L (unsigned)
//   6        K      key: a string key's bytes and NUL; a number key, 4 bytes
//   6+K      L      data
//   6+K+L    4      number keys only: slack without meaning (written as 0)
//
// The accessors do no bounds checks: the reader (ClHash::RestoreHash) checks
// every range against the image's size before it calls them.
#pragma once

#include <cstring>

#include "platform/win/types.h"
#include "platform/win/lebytes.h"

constexpr DWORD kHashImageTag = 0x44484643;  // "CFHD"
constexpr DWORD kHashImageHeaderSize = 8;     // tag and bucket count
constexpr DWORD kHashImageBucketSize = 4;
constexpr DWORD kHashImageItemHeaderSize = 6; // next and data length
constexpr DWORD kHashImageNumberSlack = 4;

// Header fields.
inline DWORD HashImageTag(const BYTE* image) { return LeLoad32(image); }
inline DWORD HashImageBucketCount(const BYTE* image) { return LeLoad32(image + 4); }
inline DWORD HashImageBucketOffset(const BYTE* image, DWORD bucket) {
    return LeLoad32(image + kHashImageHeaderSize + kHashImageBucketSize * bucket);
}
inline void HashImageSetTag(BYTE* image) { LeStore32(image, kHashImageTag); }
inline void HashImageSetBucketCount(BYTE* image, DWORD n) { LeStore32(image + 4, n); }
inline void HashImageSetBucketOffset(BYTE* image, DWORD bucket, DWORD offset) {
    LeStore32(image + kHashImageHeaderSize + kHashImageBucketSize * bucket, offset);
}

// Where an offset of the image points: byte 8 + offset.
inline const BYTE* HashImageAt(const BYTE* image, DWORD offset) { return image + kHashImageHeaderSize + offset; }
inline BYTE* HashImageAt(BYTE* image, DWORD offset) { return image + kHashImageHeaderSize + offset; }

// Item fields; item points at the item's first byte.
inline DWORD HashImageItemNext(const BYTE* item) { return LeLoad32(item); }
inline WORD HashImageItemLength(const BYTE* item) { return static_cast<WORD>(item[4] | item[5] << 8); }
inline const BYTE* HashImageItemKey(const BYTE* item) { return item + kHashImageItemHeaderSize; }
inline void HashImageSetItemNext(BYTE* item, DWORD next) { LeStore32(item, next); }
inline void HashImageSetItemLength(BYTE* item, WORD length) {
    item[4] = static_cast<BYTE>(length);
    item[5] = static_cast<BYTE>(length >> 8);
}
inline BYTE* HashImageItemKey(BYTE* item) { return item + kHashImageItemHeaderSize; }
