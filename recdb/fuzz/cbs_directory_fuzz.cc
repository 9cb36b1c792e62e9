// Feeds arbitrary bytes to the cabinet container as NAME.CBS beside a small
// valid cabinet (in the test environment of the OS seam): the open, the
// walk of the directory entries, every stream open and whole-stream reads
// must end (no loop) without reading outside NAME.CBS or a block buffer
// (the sanitizers catch it), and a read past a stream's end is refused.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/win/testenv.h"
#include "recdb/containercab.h"
#include "recdb/containercbs.h"

namespace {

[[noreturn]] void Fail() { std::abort(); }

// A stored cabinet of three 16-byte files "a", "b", "c", made by hand.
std::string SmallCabinet()
{
    std::vector<uint8_t> out;
    auto put16 = [&out](uint32_t v) { out.push_back(uint8_t(v)); out.push_back(uint8_t(v >> 8)); };
    auto put32 = [&](uint32_t v) { put16(v & 0xFFFF); put16(v >> 16); };
    const uint32_t filesAt = 36 + 8, dataAt = filesAt + 3 * (16 + 2), total = dataAt + 8 + 48;
    put32(0x4643534D); put32(0); put32(total); put32(0); put32(filesAt); put32(0);
    out.push_back(3); out.push_back(1); put16(1); put16(3); put16(0); put16(1); put16(0);
    put32(dataAt); put16(1); put16(0);  // one stored folder of one block
    for (int i = 0; i < 3; ++i) {
        put32(16); put32(16u * i); put16(0); put16(0); put16(0); put16(0x20);
        out.push_back(uint8_t('a' + i)); out.push_back(0);
    }
    put32(0); put16(48); put16(48);
    for (int i = 0; i < 48; ++i)
        out.push_back(uint8_t(i));
    return std::string(out.begin(), out.end());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ClTestEnv env;
    ClTestEnvScope scope(&env);
    env.PutFile("/db/DB.CBS", std::string(reinterpret_cast<const char*>(data), size));
    env.PutFile("/db/DB.CAB", SmallCabinet());
    DB_CAB_CONTAINER container;
    if (!container.Open("/db/DB.CBS", 0))
        return 0;
    const uint8_t* view = container.GetDirectoryView();
    const uint8_t* limit = view + container.GetDirectorySize();
    DbCbsHeader header;
    if (!header.Decode(view, limit))
        Fail();  // the container opened what the decoder refuses
    uint64_t offset = header.FirstEntryOffset();
    for (int entries = 0; offset < container.GetDirectorySize() && entries < 64; ++entries) {
        DbCbsEntry entry;
        if (!entry.Decode(view, limit, offset, header.BlockSize()))
            break;
        if (entry.NextOffset() <= offset)
            Fail();
        offset = entry.NextOffset();
        std::unique_ptr<DB_DATA_FILE> stream = container.NewFile(0);
        if (!stream->Open(std::string(entry.Name()).c_str()) || entry.Name().empty())
            continue;
        const uint64_t streamSize = std::min<uint64_t>(stream->GetSize(), 1u << 16);
        std::vector<uint8_t> buffer(streamSize + 1);
        uint32_t done = 0;
        if (stream->Seek(0) == 0 && stream->Read(buffer.data(), static_cast<uint32_t>(streamSize), &done) &&
            done > streamSize)
            Fail();
        if (stream->Seek(stream->GetSize()) == stream->GetSize() && stream->Read(buffer.data(), 1, &done))
            Fail();
    }
    return 0;
}
