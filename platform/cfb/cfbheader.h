// The compound file header: the first 512 bytes of the file.
//
// Version 3 only: 512-byte sectors, 64-byte mini sectors. Sector n of the
// file starts at byte (n + 1) * 512; the header occupies the place of
// sector -1. All integers are little-endian.
//
// OFFSET SIZE MEANING
//   0x00    8  signature D0 CF 11 E0 A1 B1 1A E1
//   0x08   16  class id, zero
//   0x18    2  minor version, 0x003E
//   0x1A    2  major version, 3
//   0x1C    2  byte order mark, 0xFFFE
//   0x1E    2  sector shift, 9 (512-byte sectors)
//   0x20    2  mini sector shift, 6 (64-byte mini sectors)
//   0x22    6  reserved, zero
//   0x28    4  number of directory sectors, zero in version 3
//   0x2C    4  number of FAT sectors
//   0x30    4  first directory sector
//   0x34    4  transaction signature: our writer keeps a check value of the
//              header here (see CfbHeaderCheckValue), other writers zero
//   0x38    4  mini stream cutoff, 4096
//   0x3C    4  first mini FAT sector (ENDOFCHAIN when none)
//   0x40    4  number of mini FAT sectors
//   0x44    4  first DIFAT sector (ENDOFCHAIN when none)
//   0x48    4  number of DIFAT sectors
//   0x4C  436  the first 109 FAT sector numbers (FREESECT when unused)
#pragma once

#include <cstdint>
#include <cstring>

#include "platform/win/lebytes.h"
#include "platform/win/hresult.h"

constexpr uint32_t kCfbSectorSize = 512;
constexpr uint32_t kCfbMiniSectorSize = 64;
constexpr uint32_t kCfbMiniCutoff = 4096;
constexpr uint32_t kCfbHeaderDifatCount = 109;
constexpr uint32_t kCfbIdsPerSector = kCfbSectorSize / 4;  // FAT, mini FAT and DIFAT entries

// Sector numbers with a meaning of their own.
constexpr uint32_t kCfbMaxRegSect = 0xFFFFFFFA;
constexpr uint32_t kCfbDifSect = 0xFFFFFFFC;
constexpr uint32_t kCfbFatSect = 0xFFFFFFFD;
constexpr uint32_t kCfbEndOfChain = 0xFFFFFFFE;
constexpr uint32_t kCfbFreeSect = 0xFFFFFFFF;

extern const uint8_t kCfbSignature[8];

// Byte offset of sector n in the file.
inline uint64_t CfbSectorOffset(uint32_t sector) { return (static_cast<uint64_t>(sector) + 1) * kCfbSectorSize; }

struct ClCfbHeader {
    uint8_t m_bytes[kCfbSectorSize];

    // A fresh header of an empty version 3 file (no sectors at all).
    void InitEmpty();
    // STG_E_INVALIDHEADER unless the fixed fields hold what version 3 needs.
    [[nodiscard]] HRESULT Check() const;

    bool HasSignature() const { return std::memcmp(m_bytes, kCfbSignature, 8) == 0; }
    uint16_t MinorVersion() const { return LeLoad16(m_bytes + 0x18); }
    uint16_t MajorVersion() const { return LeLoad16(m_bytes + 0x1A); }
    uint16_t ByteOrder() const { return LeLoad16(m_bytes + 0x1C); }
    uint16_t SectorShift() const { return LeLoad16(m_bytes + 0x1E); }
    uint16_t MiniSectorShift() const { return LeLoad16(m_bytes + 0x20); }
    uint32_t DirSectorCount() const { return LeLoad32(m_bytes + 0x28); }
    uint32_t FatSectorCount() const { return LeLoad32(m_bytes + 0x2C); }
    uint32_t FirstDirSector() const { return LeLoad32(m_bytes + 0x30); }
    uint32_t TransactionSignature() const { return LeLoad32(m_bytes + 0x34); }
    uint32_t MiniCutoff() const { return LeLoad32(m_bytes + 0x38); }
    uint32_t FirstMiniFatSector() const { return LeLoad32(m_bytes + 0x3C); }
    uint32_t MiniFatSectorCount() const { return LeLoad32(m_bytes + 0x40); }
    uint32_t FirstDifatSector() const { return LeLoad32(m_bytes + 0x44); }
    uint32_t DifatSectorCount() const { return LeLoad32(m_bytes + 0x48); }
    // index < kCfbHeaderDifatCount
    uint32_t DifatEntry(uint32_t index) const { return LeLoad32(m_bytes + 0x4C + 4 * index); }

    void SetFatSectorCount(uint32_t v) { LeStore32(m_bytes + 0x2C, v); }
    void SetFirstDirSector(uint32_t v) { LeStore32(m_bytes + 0x30, v); }
    void SetTransactionSignature(uint32_t v) { LeStore32(m_bytes + 0x34, v); }
    void SetFirstMiniFatSector(uint32_t v) { LeStore32(m_bytes + 0x3C, v); }
    void SetMiniFatSectorCount(uint32_t v) { LeStore32(m_bytes + 0x40, v); }
    void SetFirstDifatSector(uint32_t v) { LeStore32(m_bytes + 0x44, v); }
    void SetDifatSectorCount(uint32_t v) { LeStore32(m_bytes + 0x48, v); }
    void SetDifatEntry(uint32_t index, uint32_t v) { LeStore32(m_bytes + 0x4C + 4 * index, v); }
};
static_assert(sizeof(ClCfbHeader) == kCfbSectorSize);

// The check value our writer stores in the transaction signature: a hash of
// the other 508 bytes, never zero. A header whose field holds a non-zero
// value that differs from it was torn while being written.
uint32_t CfbHeaderCheckValue(const ClCfbHeader& header);
