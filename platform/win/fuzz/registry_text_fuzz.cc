// Fuzz target: the registry hive text reader. Any bytes must parse without
// a crash or a read outside the input, and the tree read must survive a
// write and a second read unchanged (so a hive this process saves always
// reads back as it was).
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/win/registrytext.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // An exact-size copy, so that the sanitizer sees any read past the end.
    std::vector<uint8_t> input(data, data + size);
    ClRegKey first("");
    RegParseHiveText(input.data(), input.data() + input.size(), &first);

    std::string text = RegFormatHiveText(first, "HKEY_FUZZ");
    ClRegKey second("");
    RegParseHiveText(reinterpret_cast<const uint8_t*>(text.data()),
                     reinterpret_cast<const uint8_t*>(text.data() + text.size()), &second);
    if (!second.SameTree(first))
        std::abort();
    return 0;
}
