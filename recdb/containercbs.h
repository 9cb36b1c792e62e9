// NAME.CBS: the directory of a cabinet database, read from a mapped view.
// All numbers are little-endian unsigned 32-bit.
//
// Header
//   OFFSET  SIZE  MEANING
//   0       4     offset of the first directory entry from the start of the file
//   4       4     not used
//   8       4     block size B in bytes
//   12      4     not used
//   16      n     the cabinet file's name, NUL-terminated; the cabinet lies in
//                 the folder of NAME.CBS
//
// Directory entries follow one another from the first-entry offset to the
// end of the file. One entry, at offset E:
//   OFFSET  SIZE  MEANING
//   0       4     T: offset from E to the entry's block table
//   4       4     S: size of the stream in bytes
//   8       n     the stream's name, NUL-terminated before T (padding may follow)
//   T       4*K   block table, K = ceil(S / B): value k is the position in the
//                 cabinet of the file entry (CFFILE) whose content is bytes
//                 k*B .. k*B+B-1 of the stream
// The next entry begins at E + T + 4*K.
//
// The decoders take the view's begin and limit and never read past it; a
// view that breaks a rule is refused (false), never trusted.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/win/lebytes.h"

// The largest block the cabinet container accepts: each open stream keeps a
// buffer of one block, so a hostile size must not become a huge allocation.
constexpr uint32_t kDbCbsMaxBlockSize = 16u << 20;

class DbCbsHeader {
public:
    static constexpr size_t kNameOffset = 16;

    // Checks the fixed part, the block size (1 .. kDbCbsMaxBlockSize), the
    // cabinet name's NUL and a first-entry offset inside the view.
    [[nodiscard]] bool Decode(const uint8_t* begin, const uint8_t* limit);

    uint32_t FirstEntryOffset() const { return LeLoad32(m_begin + 0); }
    uint32_t BlockSize() const { return LeLoad32(m_begin + 8); }
    std::string_view CabinetName() const { return m_cabinetName; }

private:
    const uint8_t* m_begin = nullptr;
    std::string_view m_cabinetName;
};

class DbCbsEntry {
public:
    static constexpr size_t kFixedSize = 8;

    // Decodes the entry at begin + offset: fixed part, name with its NUL
    // before the table, and the whole block table inside the view.
    [[nodiscard]] bool Decode(const uint8_t* begin, const uint8_t* limit, uint64_t offset, uint32_t blockSize);

    uint32_t TableOffset() const { return LeLoad32(m_entry + 0); }
    uint32_t StreamSize() const { return LeLoad32(m_entry + 4); }
    std::string_view Name() const { return m_name; }
    uint32_t BlockCount() const { return m_blockCount; }
    // Cabinet position of block k; k must be below BlockCount().
    uint32_t BlockPosition(uint32_t k) const { return LeLoad32(m_entry + TableOffset() + 4 * size_t{k}); }
    // Offset of the entry after this one (may equal the view's size).
    uint64_t NextOffset() const { return m_next; }

private:
    const uint8_t* m_entry = nullptr;
    std::string_view m_name;
    uint32_t m_blockCount = 0;
    uint64_t m_next = 0;
};
