// One 128-byte directory entry of a compound file, and the order of names.
//
// The directory is an array of these entries stored in a sector chain; entry
// 0 is the root storage. The children of each storage form a red-black tree
// (left, right, child links) ordered by CfbCompareNames.
//
// OFFSET SIZE MEANING
//   0x00   64  name, UTF-16LE, NUL-terminated (at most 31 units)
//   0x40    2  name length in bytes including the NUL (0 for an unused entry)
//   0x42    1  object type: 0 unused, 1 storage, 2 stream, 5 root storage
//   0x43    1  colour: 0 red, 1 black
//   0x44    4  left sibling (NOSTREAM when none)
//   0x48    4  right sibling (NOSTREAM when none)
//   0x4C    4  child: root of the children's tree (NOSTREAM when none)
//   0x50   16  class id
//   0x60    4  state bits
//   0x64    8  creation time (FILETIME)
//   0x6C    8  modification time (FILETIME)
//   0x74    4  starting sector (the mini stream's for the root)
//   0x78    8  stream size; version 3 keeps only the low 32 bits meaningful
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/win/lebytes.h"
#include "platform/com/guid.h"

constexpr uint32_t kCfbDirEntrySize = 128;
constexpr uint32_t kCfbNoStream = 0xFFFFFFFF;
constexpr uint32_t kCfbMaxNameUnits = 31;

constexpr uint8_t kCfbTypeUnused = 0;
constexpr uint8_t kCfbTypeStorage = 1;
constexpr uint8_t kCfbTypeStream = 2;
constexpr uint8_t kCfbTypeRoot = 5;

constexpr uint8_t kCfbRed = 0;
constexpr uint8_t kCfbBlack = 1;

// Read and write access to one entry's bytes; p points at 128 bytes.
struct ClCfbDirEntryBytes {
    uint8_t* m_p;

    uint16_t NameLength() const { return LeLoad16(m_p + 0x40); }
    char16_t NameUnit(uint32_t i) const { return static_cast<char16_t>(LeLoad16(m_p + 2 * i)); }
    uint8_t Type() const { return m_p[0x42]; }
    uint8_t Color() const { return m_p[0x43]; }
    uint32_t Left() const { return LeLoad32(m_p + 0x44); }
    uint32_t Right() const { return LeLoad32(m_p + 0x48); }
    uint32_t Child() const { return LeLoad32(m_p + 0x4C); }
    void GetClsid(CLSID* clsid) const;
    uint32_t StateBits() const { return LeLoad32(m_p + 0x60); }
    uint64_t CreationTime() const { return LeLoad64(m_p + 0x64); }
    uint64_t ModifiedTime() const { return LeLoad64(m_p + 0x6C); }
    uint32_t StartSector() const { return LeLoad32(m_p + 0x74); }
    uint32_t SizeLow() const { return LeLoad32(m_p + 0x78); }

    // Writes the name and its length field; name has at most 31 units.
    void SetName(std::u16string_view name);
    void SetType(uint8_t v) { m_p[0x42] = v; }
    void SetColor(uint8_t v) { m_p[0x43] = v; }
    void SetLeft(uint32_t v) { LeStore32(m_p + 0x44, v); }
    void SetRight(uint32_t v) { LeStore32(m_p + 0x48, v); }
    void SetChild(uint32_t v) { LeStore32(m_p + 0x4C, v); }
    void SetClsid(const CLSID& clsid);
    void SetStateBits(uint32_t v) { LeStore32(m_p + 0x60, v); }
    void SetCreationTime(uint64_t v) { LeStore64(m_p + 0x64, v); }
    void SetModifiedTime(uint64_t v) { LeStore64(m_p + 0x6C, v); }
    void SetStartSector(uint32_t v) { LeStore32(m_p + 0x74, v); }
    void SetSize(uint64_t v) { LeStore64(m_p + 0x78, v); }
};

// The format's order of names: shorter names first; names of one length
// compare unit by unit after upper-casing. Negative, zero or positive.
int CfbCompareNames(std::u16string_view a, std::u16string_view b);

// The upper case of one UTF-16 unit, as the format's comparison uses it
// (Latin, Latin-1, Greek and Cyrillic letters).
char16_t CfbUpperUnit(char16_t c);

// Whether a name may be given to an element: 1 to 31 units, none of '/',
// '\\', ':' or '!'.
bool CfbIsValidName(std::u16string_view name);
