/*
 * Converts three small records between structures and flat byte blocks. The readers check the size
 * before they write to the result, so a false answer leaves it untouched. The writers put the
 * fields out in the order in which the readers take them, so the two sides must change together.
 * Numbers are stored in little-endian order, while a GUID is copied as it lies in memory.
 */
#include "storage/tavcliplayout.h"

#include <cstring>

#include "platform/win/lebytes.h"

namespace {

// Copied bytewise because the block need not be aligned for a GUID.
void ReadGuid(const uint8_t* bytes, GUID* out)
{
    std::memcpy(out, bytes, sizeof *out);
}

void PutGuid(std::vector<uint8_t>* out, const GUID& guid)
{
    const auto* bytes = reinterpret_cast<const uint8_t*>(&guid);
    out->insert(out->end(), bytes, bytes + sizeof guid);
}

void Put32(std::vector<uint8_t>* out, uint32_t value)
{
    uint8_t four[4];
    LeStore32(four, value);
    out->insert(out->end(), four, four + 4);
}

}  // namespace

// The readers look for the type id at offset 16, directly after the copied GUID.
static_assert(sizeof(GUID) == 16, "a GUID is 16 bytes in the formats");

bool TavReadObjList(const uint8_t* bytes, size_t size, TAV_OBJ_LIST* out)
{
    if (!bytes || size < kTavObjListHeader)
        return false;
    const uint32_t folders = LeLoad32(bytes + 24);
    const uint32_t documents = LeLoad32(bytes + 28);
    // Two folders and three documents need 20 bytes after the header. The sum is made in 64 bits:
    // counts of 0xFFFFFFFF and 1 would add up to 0 in 32 bits and pass the test below.
    const uint64_t need = kTavObjListHeader + 4 * (static_cast<uint64_t>(folders) + documents);
    if (need > size)
        return false;
    ReadGuid(bytes, &out->m_dbid);
    out->m_typeId = LeLoad32(bytes + 16);
    out->m_flags = LeLoad32(bytes + 20);
    // Sized only after the check above, so a false count cannot ask for more elements than the
    // block holds.
    out->m_folders.resize(folders);
    out->m_documents.resize(documents);
    // One pointer runs through both arrays, because the document ids follow the last folder id
    // without a gap.
    const uint8_t* at = bytes + kTavObjListHeader;
    for (uint32_t& folder : out->m_folders) {
        folder = LeLoad32(at);
        at += 4;
    }
    for (uint32_t& document : out->m_documents) {
        document = LeLoad32(at);
        at += 4;
    }
    return true;
}

bool TavReadSourceFolder(const uint8_t* bytes, size_t size, TAV_SOURCE_FOLDER* out)
{
    if (!bytes || size < kTavSourceFolderSize)
        return false;
    ReadGuid(bytes, &out->m_dbid);
    out->m_typeId = LeLoad32(bytes + 16);
    out->m_folder = LeLoad32(bytes + 20);
    return true;
}

bool TavReadEffect(const uint8_t* bytes, size_t size, uint32_t* out)
{
    if (!bytes || size < kTavEffectSize)
        return false;
    *out = LeLoad32(bytes);
    return true;
}

std::vector<uint8_t> TavWriteObjList(const TAV_OBJ_LIST& list)
{
    std::vector<uint8_t> out;
    out.reserve(kTavObjListHeader + 4 * (list.m_folders.size() + list.m_documents.size()));
    PutGuid(&out, list.m_dbid);
    Put32(&out, list.m_typeId);
    Put32(&out, list.m_flags);
    // Both counts go before the ids, since a reader needs them to tell where the folders end and
    // the documents begin.
    Put32(&out, static_cast<uint32_t>(list.m_folders.size()));
    Put32(&out, static_cast<uint32_t>(list.m_documents.size()));
    for (uint32_t folder : list.m_folders)
        Put32(&out, folder);
    for (uint32_t document : list.m_documents)
        Put32(&out, document);
    return out;
}

std::vector<uint8_t> TavWriteSourceFolder(const TAV_SOURCE_FOLDER& source)
{
    // The block has no counts and a fixed size: 16 + 4 + 4 = 24 bytes.
    std::vector<uint8_t> out;
    PutGuid(&out, source.m_dbid);
    Put32(&out, source.m_typeId);
    Put32(&out, source.m_folder);
    return out;
}
