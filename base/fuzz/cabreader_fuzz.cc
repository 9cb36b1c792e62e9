// Fuzz target: the cabinet reader walks the input as a cabinet (every name it
// opens, a next cabinet included, is the input again) and extracts every file
// into a sink, so libmspack's MSZIP, Quantum and LZX decoders run on whatever
// the folders hold. Nothing may crash, hang or read outside the input.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "base/cabreader.h"

namespace {

const uint8_t* g_data;
size_t g_size;
int64_t g_position[2];
int g_opened;
uint64_t g_written;

constexpr CABHANDLE kSink = 7;
constexpr uint64_t kWriteLimit = 64u << 20;

CABHANDLE Open(const char*, int, int)
{
    int hf = g_opened++ % 2;
    g_position[hf] = 0;
    return hf + 1;
}

int32_t Read(CABHANDLE hf, void* buffer, uint32_t cb)
{
    if (hf != 1 && hf != 2)
        return -1;
    int64_t& at = g_position[hf - 1];
    int64_t count = std::max<int64_t>(0, std::min<int64_t>(cb, static_cast<int64_t>(g_size) - at));
    if (count > 0)
        std::memcpy(buffer, g_data + at, static_cast<size_t>(count));
    at += count;
    return static_cast<int32_t>(count);
}

int32_t Write(CABHANDLE hf, const void*, uint32_t cb)
{
    if (hf != kSink || g_written + cb > kWriteLimit)
        return 0;
    g_written += cb;
    return static_cast<int32_t>(cb);
}

int Close(CABHANDLE) { return 0; }

int32_t Seek(CABHANDLE hf, int32_t distance, int origin)
{
    if (hf != 1 && hf != 2)
        return -1;
    int64_t& at = g_position[hf - 1];
    int64_t base = origin == 0 ? 0 : origin == 1 ? at : static_cast<int64_t>(g_size);
    if (base + distance < 0)
        return -1;
    at = base + distance;
    return static_cast<int32_t>(at);
}

CABHANDLE Notify(int type, CABNOTIFICATION*)
{
    if (type == CABNOTIFY_COPY_FILE)
        return kSink;
    return type == CABNOTIFY_CLOSE_FILE ? 1 : 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    g_data = data;
    g_size = size;
    g_opened = 0;
    g_written = 0;
    ClCabReader reader;
    CABERROR error{};
    reader.SetIo(&Open, &Read, &Write, &Close, &Seek, &error);
    CABINFO info;
    reader.IsCabinet(Open("", 0, 0), &info);
    reader.Copy("fuzz.cab", "", 0, &Notify, nullptr);
    return 0;
}
