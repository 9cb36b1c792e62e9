/*
 * Converts between clipboard byte blocks and the structures for object lists, source folders, drop
 * effects and file lists. Numbers are 32-bit little-endian and GUIDs are copied as they lie in
 * memory. The readers check sizes and counts against the block before they allocate or read, and
 * answer false for a block that is too short. The writers emit the fields in the order the readers
 * expect, so a change to one side's layout needs the same change on the other.
 */
#include "storage/objects/tavcliplayout.h"

#include <cstring>
#include <utility>

#include "platform/win/lebytes.h"

namespace {

// Copying avoids any alignment demand on the block; the caller must have checked that 16 bytes are
// there.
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

// A zero inside the text would end it early when it is read back.
void PutText(std::vector<uint8_t>* out, const std::string& text)
{
    out->insert(out->end(), text.begin(), text.end());
    out->push_back(0);
}

// The zero-terminated text at *at, which must end before end; *at moves
// past its zero byte.
bool ReadText(const uint8_t** at, const uint8_t* end, std::string* out)
{
    // At the end of the block the search length is 0, so nothing is found and a missing text is
    // reported as false.
    const auto* zero = static_cast<const uint8_t*>(std::memchr(*at, 0, static_cast<size_t>(end - *at)));
    if (!zero)
        return false;
    out->assign(reinterpret_cast<const char*>(*at), static_cast<size_t>(zero - *at));
    *at = zero + 1;
    return true;
}

}  // namespace

static_assert(sizeof(GUID) == 16, "a GUID is 16 bytes in the formats");

bool TavReadObjList(const uint8_t* bytes, size_t size, TAV_OBJ_LIST* out)
{
    if (!bytes || size < kTavObjListHeader)
        return false;
    const uint32_t folders = LeLoad32(bytes + 24);
    const uint32_t documents = LeLoad32(bytes + 28);
    // The sum is done in 64 bits: two counts of 0x80000000 would add up to 0 in 32 bits and pass.
    // Two folders and one document need 12 bytes after the header. Checking before the resizes
    // also keeps a false count from demanding memory.
    const uint64_t need = kTavObjListHeader + 4 * (static_cast<uint64_t>(folders) + documents);
    // Extra bytes after the last id are accepted.
    if (need > size)
        return false;
    // Nothing can be refused from here on, so the fields go straight into the output.
    ReadGuid(bytes, &out->m_dbid);
    out->m_typeId = LeLoad32(bytes + 16);
    out->m_flags = LeLoad32(bytes + 20);
    out->m_folders.resize(folders);
    out->m_documents.resize(documents);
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

bool TavReadFileList(const uint8_t* bytes, size_t size, TAV_FILE_LIST* out)
{
    if (!bytes || size < kTavFileListHeader)
        return false;
    const uint32_t nameLength = LeLoad32(bytes + 16);
    const uint32_t directories = LeLoad32(bytes + 24);
    const uint32_t files = LeLoad32(bytes + 28);
    // The paths start right behind the name and its zero: for "ab" the length is 3, so they begin
    // 3 bytes after the header.
    const uint64_t pathsAt = kTavFileListHeader + static_cast<uint64_t>(nameLength);
    // The name is looked up as a C string: its last byte must be its zero.
    if (nameLength < 1 || pathsAt > size || bytes[pathsAt - 1] != 0)
        return false;
    // Every path takes at least its zero byte.
    if (static_cast<uint64_t>(directories) + files > size - pathsAt)
        return false;
    // Filled aside and moved out at the end, because a path without its zero can still fail the
    // read; the caller's list then stays as it was.
    TAV_FILE_LIST list;
    ReadGuid(bytes, &list.m_dbid);
    list.m_flags = LeLoad32(bytes + 20);
    // The name stops at its first zero, even if the length field covers more; the paths are still
    // found by that length.
    list.m_storageName = reinterpret_cast<const char*>(bytes + kTavFileListHeader);
    const uint8_t* at = bytes + pathsAt;
    const uint8_t* end = bytes + size;
    list.m_directories.resize(directories);
    list.m_files.resize(files);
    // The directories come first and the files follow without a gap, so both loops advance the
    // same pointer.
    for (std::string& path : list.m_directories) {
        if (!ReadText(&at, end, &path))
            return false;
    }
    for (std::string& path : list.m_files) {
        if (!ReadText(&at, end, &path))
            return false;
    }
    *out = std::move(list);
    return true;
}

// Folder ids must precede document ids, since the reader tells them apart by the two counts alone.
std::vector<uint8_t> TavWriteObjList(const TAV_OBJ_LIST& list)
{
    std::vector<uint8_t> out;
    out.reserve(kTavObjListHeader + 4 * (list.m_folders.size() + list.m_documents.size()));
    PutGuid(&out, list.m_dbid);
    Put32(&out, list.m_typeId);
    Put32(&out, list.m_flags);
    Put32(&out, static_cast<uint32_t>(list.m_folders.size()));
    Put32(&out, static_cast<uint32_t>(list.m_documents.size()));
    for (uint32_t folder : list.m_folders)
        Put32(&out, folder);
    for (uint32_t document : list.m_documents)
        Put32(&out, document);
    return out;
}

// Gives 16 + 4 + 4 = 24 bytes.
std::vector<uint8_t> TavWriteSourceFolder(const TAV_SOURCE_FOLDER& source)
{
    std::vector<uint8_t> out;
    PutGuid(&out, source.m_dbid);
    Put32(&out, source.m_typeId);
    Put32(&out, source.m_folder);
    return out;
}

std::vector<uint8_t> TavWriteFileList(const TAV_FILE_LIST& list)
{
    std::vector<uint8_t> out;
    PutGuid(&out, list.m_dbid);
    // The length counts the closing zero, which the reader looks for at the name's last byte; an
    // empty name is therefore written with length 1.
    Put32(&out, static_cast<uint32_t>(list.m_storageName.size() + 1));
    Put32(&out, list.m_flags);
    Put32(&out, static_cast<uint32_t>(list.m_directories.size()));
    Put32(&out, static_cast<uint32_t>(list.m_files.size()));
    PutText(&out, list.m_storageName);
    for (const std::string& path : list.m_directories)
        PutText(&out, path);
    for (const std::string& path : list.m_files)
        PutText(&out, path);
    return out;
}
