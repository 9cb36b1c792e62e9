/*
 * Finds the fixed file version of a PE image by walking its bytes: headers, section table, then
 * the resource tree. WinFileVersion resolves a Windows path, maps the whole file and hands the
 * bytes to WinPeFileVersion, which does the walk. ClPeImage holds the bounds and the section
 * table; its Open has to succeed before FileOffset can translate addresses, because Open sets
 * where the table lies. Offsets inside the resource block count from the block's start, while a
 * data entry gives an address that goes through the sections again.
 */
#include "platform/win/peversion.h"

#include <memory>
#include <string>

#include "platform/win/osenv.h"
#include "platform/win/pelayout.h"
#include "platform/win/winpath.h"

namespace {

// The image with its end: every read asks At first.
class ClPeImage {
public:
    ClPeImage(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}

    // The bytes [offset, offset + length), or null when they are not all there.
    const uint8_t* At(uint64_t offset, uint64_t length) const
    {
        // Subtracting only after offset is known to be within m_size keeps the test from wrapping,
        // which offset + length could do.
        return offset <= m_size && length <= m_size - offset ? m_data + offset : nullptr;
    }

    // The file offset of length bytes at rva, inside one section's raw data.
    bool FileOffset(uint32_t rva, uint32_t length, uint64_t* offset) const
    {
        for (uint32_t i = 0; i < m_sections; ++i) {
            const uint8_t* s = At(m_sectionTable + uint64_t{i} * kPeSectionSize, kPeSectionSize);
            if (s == nullptr)
                return false;
            const uint64_t start = PeSectionAddress(s);
            const uint64_t raw = PeSectionRawSize(s);
            // The sum is taken in 64 bits, so an rva near 4 GiB cannot wrap into a section. With a
            // section at 0x3000, raw size 0x400 and raw offset 0x1200, rva 0x3010 gives file
            // offset 0x1210.
            if (rva < start || uint64_t{rva} + length > start + raw)
                continue;
            *offset = PeSectionRawOffset(s) + (rva - start);
            // The section header may claim raw data beyond the end of the file, so the translated
            // range is checked as well.
            return At(*offset, length) != nullptr;
        }
        return false;
    }

    // Reads the headers; the resource directory's file offset and size.
    bool Open(uint64_t* resource, uint32_t* resourceSize)
    {
        const uint8_t* dos = At(0, kPeDosLfanew + 4);
        if (dos == nullptr || dos[0] != 'M' || dos[1] != 'Z')
            return false;
        const uint64_t pe = LeLoad32(dos + kPeDosLfanew);
        const uint8_t* header = At(pe, kPeFileHeaderSize);
        if (header == nullptr || header[0] != 'P' || header[1] != 'E' || header[2] != 0 || header[3] != 0)
            return false;
        m_sections = LeLoad16(header + kPeSectionCount);
        const uint32_t optionalSize = LeLoad16(header + kPeOptionalSize);
        const uint64_t optional = pe + kPeFileHeaderSize;
        // The section table follows the optional header at its stated size, not at a fixed
        // distance. FileOffset at the end of this method already depends on this value and on
        // m_sections.
        m_sectionTable = optional + optionalSize;
        const uint8_t* magic = At(optional, 2);
        if (magic == nullptr)
            return false;
        const bool wide = LeLoad16(magic) == kPeMagic64;
        if (!wide && LeLoad16(magic) != kPeMagic32)
            return false;
        const uint32_t countAt = wide ? kPeDirCount64 : kPeDirCount32;
        const uint32_t dirsAt = wide ? kPeDirs64 : kPeDirs32;
        const uint8_t* count = At(optional + countAt, 4);
        // The resource entry is the third, so the count must be at least 3 and the optional header
        // must hold three entries of 8 bytes: 0x60 + 24 = 120 bytes for 32-bit, 0x70 + 24 = 136
        // for 64-bit.
        if (count == nullptr || LeLoad32(count) <= kPeResourceDir || dirsAt + (kPeResourceDir + 1) * 8 > optionalSize)
            return false;
        const uint8_t* dir = At(optional + dirsAt + kPeResourceDir * 8, 8);
        if (dir == nullptr)
            return false;
        *resourceSize = LeLoad32(dir + 4);
        // Success means the whole resource block lies inside the data, so the caller can take its
        // pointer without a null check.
        return *resourceSize >= kPeResDirSize && FileOffset(LeLoad32(dir), *resourceSize, resource);
    }

private:
    const uint8_t* m_data;
    size_t m_size;
    uint32_t m_sections = 0;
    uint64_t m_sectionTable = 0;
};

// The offset field of the entry of directory (at dirOffset inside the
// resource block) with the id, or its first entry when any is set.
bool FindEntry(const uint8_t* block, uint32_t blockSize, uint32_t dirOffset, uint32_t id, bool any, uint32_t* field)
{
    if (uint64_t{dirOffset} + kPeResDirSize > blockSize)
        return false;
    const uint32_t entries = PeResEntryCount(block + dirOffset);
    for (uint32_t i = 0; i < entries; ++i) {
        // The position is computed in 64 bits and checked per entry, so an inflated entry count
        // ends the search at the block's end.
        const uint64_t at = uint64_t{dirOffset} + kPeResDirSize + uint64_t{i} * kPeResEntrySize;
        if (at + kPeResEntrySize > blockSize)
            return false;
        if (any || PeResEntryId(block + at) == id) {
            *field = PeResEntryOffset(block + at);
            return true;
        }
    }
    return false;
}

const char16_t kVersionKey[] = u"VS_VERSION_INFO";

}  // namespace

bool WinPeFileVersion(const uint8_t* data, size_t size, uint32_t* versionMs, uint32_t* versionLs)
{
    ClPeImage image(data, size);
    uint64_t resource = 0;
    uint32_t resourceSize = 0;
    if (!image.Open(&resource, &resourceSize))
        return false;
    const uint8_t* block = image.At(resource, resourceSize);
    // Type, name, language: two sub-directories, then a data entry.
    uint32_t field = 0;
    if (!FindEntry(block, resourceSize, 0, kPeRtVersion, false, &field) || !(field & kPeResSubDir))
        return false;
    // The masked offset is passed by value, so field can serve as input and output of the same
    // call.
    if (!FindEntry(block, resourceSize, field & ~kPeResSubDir, 0, true, &field) || !(field & kPeResSubDir))
        return false;
    if (!FindEntry(block, resourceSize, field & ~kPeResSubDir, 0, true, &field) || (field & kPeResSubDir))
        return false;
    if (uint64_t{field} + kPeResDataSize > resourceSize)
        return false;
    const uint32_t length = PeResDataLength(block + field);
    // The key ends at 6 + 32 = 38, rounded up to a multiple of 4: 40. The block must therefore
    // hold at least 40 + 52 = 92 bytes.
    const uint32_t fixedAt = (kPeVersionKey + kPeVersionKeySize + 3) & ~3u;
    uint64_t version = 0;
    if (length < fixedAt + kPeFixedInfoSize ||
        !image.FileOffset(PeResDataAddress(block + field), fixedAt + kPeFixedInfoSize, &version))
        return false;
    const uint8_t* info = image.At(version, fixedAt + kPeFixedInfoSize);
    // The array's size includes the terminating NUL, so a longer key that merely starts with this
    // text does not match.
    for (size_t i = 0; i < sizeof kVersionKey / sizeof kVersionKey[0]; ++i) {
        if (LeLoad16(info + kPeVersionKey + 2 * i) != kVersionKey[i])
            return false;
    }
    const uint8_t* fixed = info + fixedAt;
    if (PeVersionValueLength(info) < kPeFixedInfoSize || PeFixedSignature(fixed) != kPeFixedSignature)
        return false;
    *versionMs = PeFixedVersionMs(fixed);
    *versionLs = PeFixedVersionLs(fixed);
    return true;
}

bool WinFileVersion(LPCSTR fileName, uint32_t* versionMs, uint32_t* versionLs)
{
    std::string host;
    if (WinResolvePath(fileName, &host) != 0)
        return false;
    std::unique_ptr<ClOsMapping> mapping;
    // Offset 0 and length 0 map the whole file. An empty file maps successfully but with null
    // data, hence the second test.
    if (ClOsEnv::Current().MapFile(host, 0, 0, &mapping) != 0 || mapping->Data() == nullptr)
        return false;
    return WinPeFileVersion(mapping->Data(), mapping->Size(), versionMs, versionLs);
}
