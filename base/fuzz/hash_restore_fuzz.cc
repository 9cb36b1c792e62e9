// Feeds arbitrary bytes to RestoreHash of both hash variants. An accepted
// image must give a table that can be walked to its end with GetNext, finds
// every key it walks over, and writes an image that restores to the same
// bytes again; a refused one must leave the table empty. Any read outside
// the input is caught by the sanitizers.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/hash.h"

namespace {

[[noreturn]] void Fail() { std::abort(); }

template <class K>
void Check(const uint8_t* data, size_t size) {
    // An exact-size copy, so that a read past the input is a heap overflow.
    std::vector<uint8_t> input(data, data + size);
    ClHash<K> table;
    if (table.RestoreHash(input.empty() ? nullptr : input.data(), static_cast<unsigned>(input.size())) != S_OK) {
        if (table.GetTableSize() != 0 || table.GetItemNum() != 0) Fail();
        return;
    }
    unsigned walked = 0;
    void* item = nullptr;
    while (table.GetNext(item, &item)) {
        if (++walked > table.GetItemNum()) Fail();
        typename ClHash<K>::KeyPtr key = nullptr;
        table.GetKey(item, &key, nullptr);
        if constexpr (std::is_pointer_v<typename ClHash<K>::KeyArg>) {
            if (!table.Find(key, nullptr, nullptr)) Fail();
        } else {
            if (!table.Find(*key, nullptr, nullptr)) Fail();
        }
    }
    if (walked != table.GetItemNum()) Fail();

    void* image = nullptr;
    const unsigned imageSize = table.StoreHash(&image);
    if (table.GetTableSize() != 0 && !image) Fail();
    if (image) {
        ClHash<K> again;
        if (again.RestoreHash(image, imageSize) != S_OK || again.GetItemNum() != walked) Fail();
        void* second = nullptr;
        const unsigned secondSize = again.StoreHash(&second);
        if (secondSize != imageSize || std::memcmp(image, second, imageSize) != 0) Fail();
        std::free(second);
        std::free(image);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 0xFFFFFFFFu) return 0;
    Check<char[]>(data, size);
    Check<unsigned int>(data, size);
    return 0;
}
