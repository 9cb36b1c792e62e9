// Fuzz target: the folder and list clipboard formats as a paste, the
// preferred effect and the performed-effect report read them, since
// clipboard and drag data may come from another program. The input is
// taken whole as each format's block (copied to a block of its own size,
// so that a read past it is caught by the sanitizers). A list is accepted
// exactly when the block holds 32 + 4(N + M) bytes, and then writes back
// as the block's first bytes; the source folder needs 24 bytes and an
// effect 4.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/win/lebytes.h"
#include "storage/objects/tavcliplayout.h"

namespace {

[[noreturn]] void Fail() { std::abort(); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<uint8_t> bytes(data, data + size);
    const uint8_t* block = bytes.empty() ? nullptr : bytes.data();

    TAV_OBJ_LIST list;
    const bool listRead = TavReadObjList(block, bytes.size(), &list);
    bool fits = size >= kTavObjListHeader;
    if (fits) {
        const uint64_t need = kTavObjListHeader + 4 * (uint64_t{LeLoad32(data + 24)} + LeLoad32(data + 28));
        fits = need <= size;
    }
    if (listRead != fits)
        Fail();
    if (listRead) {
        const std::vector<uint8_t> again = TavWriteObjList(list);
        if (again.size() > size || std::memcmp(again.data(), data, again.size()) != 0)
            Fail();
    }

    TAV_SOURCE_FOLDER source;
    const bool sourceRead = TavReadSourceFolder(block, bytes.size(), &source);
    if (sourceRead != (size >= kTavSourceFolderSize))
        Fail();
    if (sourceRead) {
        const std::vector<uint8_t> again = TavWriteSourceFolder(source);
        if (std::memcmp(again.data(), data, again.size()) != 0)
            Fail();
    }

    uint32_t effect = 0;
    const bool effectRead = TavReadEffect(block, bytes.size(), &effect);
    if (effectRead != (size >= kTavEffectSize) || (effectRead && effect != LeLoad32(data)))
        Fail();
    return 0;
}
