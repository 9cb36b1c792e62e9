// The bytes of a Windows executable (PE file) that lead to its version
// resource. All numbers little-endian; every offset is checked against the
// end of the data by the reader before these accessors are used.
//
// DOS header, at 0:
//   OFFSET SIZE MEANING
//   0x00   2    "MZ"
//   0x3C   4    file offset of the PE signature
// PE signature and file header, at that offset:
//   0x00   4    "PE\0\0"
//   0x06   2    number of sections
//   0x14   2    size of the optional header
//   0x18   -    the optional header
// Optional header:
//   0x00   2    magic: 0x10B (32-bit) or 0x20B (64-bit)
//   0x5C   4    number of data directories (32-bit; 0x6C for 64-bit)
//   0x60   8*n  data directories (32-bit; 0x70 for 64-bit): RVA 4, size 4;
//               entry 2 is the resource directory
// Section header, 40 bytes each, after the optional header:
//   0x0C   4    virtual address (RVA)
//   0x10   4    size of the raw data in the file
//   0x14   4    file offset of the raw data
// Resource directory, 16 bytes, then its entries, 8 bytes each:
//   0x0C   2    named entries
//   0x0E   2    id entries
//   entry 0x00 4 name or id; entry 0x04 4 offset from the resource
//               directory's start: high bit set for a sub-directory, else a
//               data entry
// Resource data entry, 16 bytes:
//   0x00   4    RVA of the data
//   0x04   4    size of the data
// Version resource (VS_VERSIONINFO):
//   0x00   2    length of the whole block
//   0x02   2    length of the value (the fixed file information)
//   0x04   2    type
//   0x06   32   "VS_VERSION_INFO" in UTF-16 with its NUL
//   0x28   52   the fixed file information (after padding to 4 bytes):
//               0x00 4 signature 0xFEEF04BD; 0x08 4 file version, most
//               significant part; 0x0C 4 least significant part
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/win/lebytes.h"

constexpr uint32_t kPeDosLfanew = 0x3C;
constexpr uint32_t kPeFileHeaderSize = 0x18;  // signature and file header
constexpr uint32_t kPeSectionCount = 0x06;
constexpr uint32_t kPeOptionalSize = 0x14;
constexpr uint16_t kPeMagic32 = 0x10B;
constexpr uint16_t kPeMagic64 = 0x20B;
constexpr uint32_t kPeDirCount32 = 0x5C;
constexpr uint32_t kPeDirCount64 = 0x6C;
constexpr uint32_t kPeDirs32 = 0x60;
constexpr uint32_t kPeDirs64 = 0x70;
constexpr uint32_t kPeResourceDir = 2;
constexpr uint32_t kPeSectionSize = 40;
constexpr uint32_t kPeResDirSize = 16;
constexpr uint32_t kPeResEntrySize = 8;
constexpr uint32_t kPeResDataSize = 16;
constexpr uint32_t kPeResSubDir = 0x80000000;
constexpr uint32_t kPeRtVersion = 16;
constexpr uint32_t kPeVersionKey = 0x06;
constexpr uint32_t kPeVersionKeySize = 32;
constexpr uint32_t kPeFixedInfoSize = 52;
constexpr uint32_t kPeFixedSignature = 0xFEEF04BD;

// Section header fields.
inline uint32_t PeSectionAddress(const uint8_t* s) { return LeLoad32(s + 0x0C); }
inline uint32_t PeSectionRawSize(const uint8_t* s) { return LeLoad32(s + 0x10); }
inline uint32_t PeSectionRawOffset(const uint8_t* s) { return LeLoad32(s + 0x14); }

// Resource directory and entry fields.
inline uint32_t PeResEntryCount(const uint8_t* d) { return uint32_t{LeLoad16(d + 0x0C)} + LeLoad16(d + 0x0E); }
inline uint32_t PeResEntryId(const uint8_t* e) { return LeLoad32(e); }
inline uint32_t PeResEntryOffset(const uint8_t* e) { return LeLoad32(e + 4); }
inline uint32_t PeResDataAddress(const uint8_t* d) { return LeLoad32(d); }
inline uint32_t PeResDataLength(const uint8_t* d) { return LeLoad32(d + 4); }

// Version resource fields.
inline uint16_t PeVersionValueLength(const uint8_t* v) { return LeLoad16(v + 0x02); }
inline uint32_t PeFixedSignature(const uint8_t* f) { return LeLoad32(f); }
inline uint32_t PeFixedVersionMs(const uint8_t* f) { return LeLoad32(f + 0x08); }
inline uint32_t PeFixedVersionLs(const uint8_t* f) { return LeLoad32(f + 0x0C); }
