// Feeds arbitrary bytes to the NAME.DBV check as a whole name file; a file
// that passes is then walked as the vocabulary readers walk it (every chain
// by its next offsets, each record type's field entries): the walk must end
// and stay inside the bytes.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "recdb/dictionarynames.h"

namespace {

[[noreturn]] void Fail() { std::abort(); }

void WalkChain(const std::vector<uint8_t>& bytes, uint32_t at, bool fields)
{
    size_t steps = 0;
    while (at != 0) {
        if (++steps > bytes.size())
            Fail();  // the check let a cycle through
        const DbvEntry entry{bytes.data() + at};
        (void)entry.Name();
        if (fields)
            for (uint32_t f = 0; f < entry.FieldCount(); ++f)
                (void)DbvFieldEntry{bytes.data() + at + kDbvEntrySize + f * kDbvFieldEntrySize}.Name();
        at = entry.Next();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<uint8_t> bytes(data, data + size);
    if (!DbCheckNameFile(bytes.data(), bytes.data() + bytes.size()))
        return 0;
    const DbvHeader header{bytes.data()};
    WalkChain(bytes, bytes.size() > kDbvHeaderSize ? kDbvHeaderSize : 0, true);
    WalkChain(bytes, header.FirstLink(), false);
    WalkChain(bytes, header.FirstIndex(), false);
    return 0;
}
