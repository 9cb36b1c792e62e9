// Fuzz target: the file list of a paste ("OrvCFSTR_FileList"), which may
// come from another program. The input is taken whole as the block (copied
// to a block of its own size, so that a read past it is caught by the
// sanitizers). A block that is read must hold its header, a storage name
// ended by its zero byte at 32 + L - 1, and N + M zero-terminated paths;
// what was read writes back as a block that reads as the same list.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/win/lebytes.h"
#include "storage/objects/tavcliplayout.h"

namespace {

[[noreturn]] void Fail() { std::abort(); }

bool Same(const TAV_FILE_LIST& a, const TAV_FILE_LIST& b)
{
    return std::memcmp(&a.m_dbid, &b.m_dbid, sizeof a.m_dbid) == 0 && a.m_flags == b.m_flags &&
           a.m_storageName == b.m_storageName && a.m_directories == b.m_directories && a.m_files == b.m_files;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<uint8_t> bytes(data, data + size);
    const uint8_t* block = bytes.empty() ? nullptr : bytes.data();

    TAV_FILE_LIST list;
    if (!TavReadFileList(block, bytes.size(), &list))
        return 0;
    const uint64_t nameLength = LeLoad32(data + 16);
    if (size < kTavFileListHeader || nameLength < 1 || kTavFileListHeader + nameLength > size ||
        data[kTavFileListHeader + nameLength - 1] != 0)
        Fail();
    if (list.m_directories.size() != LeLoad32(data + 24) || list.m_files.size() != LeLoad32(data + 28))
        Fail();
    const std::vector<uint8_t> again = TavWriteFileList(list);
    TAV_FILE_LIST reread;
    if (again.size() > size || !TavReadFileList(again.data(), again.size(), &reread) || !Same(list, reread))
        Fail();
    return 0;
}
