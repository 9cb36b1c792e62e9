// Fuzz target for the inquiry dump reader: any bytes, read as a full dump
// and as a mini dump, must be refused or read within their bounds; what is
// read must write back to a dump that reads to the same bytes again.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "common/model/inquirydump.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ClInqDump node;
    if (node.SetNewDump(data, size) == 1) {
        BYTE* first = nullptr;
        const int length = node.GetDump(&first);
        ClInqDump again;
        if (again.SetNewDump(first, static_cast<size_t>(length)) != 1)
            std::abort();
        BYTE* second = nullptr;
        if (again.GetDump(&second) != length || std::memcmp(first, second, static_cast<size_t>(length)) != 0)
            std::abort();
    }
    ClInqDump mini;
    if (mini.SetMiniDump(data, size) == 1) {
        BYTE* out = nullptr;
        if (static_cast<size_t>(mini.GetMiniDump(&out)) != size || (size && std::memcmp(out, data, size) != 0))
            std::abort();
    }
    return 0;
}
