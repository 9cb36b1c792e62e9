// Fuzz target: the value records a bookmark's name and position are
// written with, as a caller hands them over. The record is copied to a
// block of its own size and read with that size as its bound, so a read
// past it is caught by the sanitizers. An accepted name never holds a
// zero and lies inside the record; an accepted position lies inside the
// record with its length just before it; a record of other than one
// value, or whose length field does not cover its count, is refused by
// both.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/win/lebytes.h"
#include "storage/objects/tavbmkvalue.h"

namespace {

[[noreturn]] void Fail() { std::abort(); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<uint8_t> bytes(data, data + size);
    const uint8_t* block = bytes.empty() ? nullptr : bytes.data();
    // A record of one value whose length field covers at least its count.
    const bool oneValue = size >= 8 && LeLoad32(data + 4) == 1 && LeLoad32(data) >= 4;

    CString name;
    const bool named = TavBmkNameOfValue(block, bytes.size(), &name);
    if (named != oneValue)
        Fail();
    if (named && (static_cast<size_t>(name.GetLength()) + 8 > size ||
                  std::memchr(name.GetString(), 0, static_cast<size_t>(name.GetLength())) != nullptr))
        Fail();

    const uint8_t* position = nullptr;
    uint32_t length = 0;
    if (TavBmkPositionOfValue(block, bytes.size(), &position, &length)) {
        if (!oneValue || position < block + 12 || position + length > block + size ||
            LeLoad32(position - 4) != length)
            Fail();
    }
    return 0;
}
