#include "recdb/containercbs.h"

#include <cstring>

namespace {

// Every refusal of a bad NAME.CBS passes here, so a debugger can stop at
// the one place and the callers map it to their own failure.
bool Corrupt()
{
    return false;
}

}  // namespace

bool DbCbsHeader::Decode(const uint8_t* begin, const uint8_t* limit)
{
    const size_t size = static_cast<size_t>(limit - begin);
    if (!begin || size <= kNameOffset)
        return Corrupt();
    m_begin = begin;
    const void* nul = std::memchr(begin + kNameOffset, 0, size - kNameOffset);
    if (!nul)
        return Corrupt();
    m_cabinetName = std::string_view(reinterpret_cast<const char*>(begin + kNameOffset),
                                     static_cast<const uint8_t*>(nul) - (begin + kNameOffset));
    if (BlockSize() == 0 || BlockSize() > kDbCbsMaxBlockSize)
        return Corrupt();
    if (FirstEntryOffset() > size)
        return Corrupt();
    return true;
}

bool DbCbsEntry::Decode(const uint8_t* begin, const uint8_t* limit, uint64_t offset, uint32_t blockSize)
{
    const uint64_t size = static_cast<uint64_t>(limit - begin);
    if (blockSize == 0 || offset > size || size - offset < kFixedSize)
        return Corrupt();
    m_entry = begin + offset;
    const uint64_t table = TableOffset();
    // The name and its NUL lie between the fixed part and the table.
    if (table <= kFixedSize || table > size - offset)
        return Corrupt();
    const void* nul = std::memchr(m_entry + kFixedSize, 0, table - kFixedSize);
    if (!nul)
        return Corrupt();
    m_name = std::string_view(reinterpret_cast<const char*>(m_entry + kFixedSize),
                              static_cast<const uint8_t*>(nul) - (m_entry + kFixedSize));
    const uint64_t blocks = (uint64_t{StreamSize()} + blockSize - 1) / blockSize;
    const uint64_t tableBytes = blocks * 4;
    if (tableBytes > size - offset - table)
        return Corrupt();
    m_blockCount = static_cast<uint32_t>(blocks);
    m_next = offset + table + tableBytes;
    return true;
}
