#include "recdb/container.h"

#include <cstring>

DB_DATA_FILE::PageIo DB_DATA_FILE::ReadPage(uint32_t page, uint8_t* buffer)
{
    const uint64_t offset = uint64_t{page} * kDbPageSize;
    if (Seek(offset) != offset)
        return PageIo::kSeekFailed;
    uint32_t done = 0;
    if (!Read(buffer, kDbPageSize, &done))
        return PageIo::kIoFailed;
    // A short read (the end of the file inside or before the page) must not
    // leave bytes of the page that last used this buffer.
    if (done < kDbPageSize)
        std::memset(buffer + done, 0, kDbPageSize - done);
    return PageIo::kOk;
}

DB_DATA_FILE::PageIo DB_DATA_FILE::WritePage(uint32_t page, const uint8_t* buffer)
{
    const uint64_t offset = uint64_t{page} * kDbPageSize;
    if (Seek(offset) != offset)
        return PageIo::kSeekFailed;
    uint32_t done = 0;
    if (!Write(buffer, kDbPageSize, &done) || done != kDbPageSize)
        return PageIo::kIoFailed;
    return PageIo::kOk;
}

uint64_t DB_DATA_FILE::PageCount()
{
    const uint64_t size = GetSize();
    if (size == kDbBadPosition)
        return kDbBadPosition;
    return (size + kDbPageSize - 1) / kDbPageSize;
}

bool DB_DATA_FILE::SetPageCount(uint64_t pages)
{
    return SetSize(pages * kDbPageSize);
}
