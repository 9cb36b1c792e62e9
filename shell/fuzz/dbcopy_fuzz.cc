// Fuzz target: the texts a base copy reads from the files of an
// installation. The first line of the input is a base's include name, the
// rest a base registry text: whether the registry lists the name must be
// answered without reading outside the text, and once the include line
// is appended (after a line end) the name must be listed.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "shell/dblstinclude.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto* text = reinterpret_cast<const char*>(data);
    size_t nameEnd = 0;
    while (nameEnd < size && text[nameEnd] != '\n' && text[nameEnd] != '\0')
        ++nameEnd;
    const std::string name(text, nameEnd);
    const size_t rest = nameEnd < size ? nameEnd + 1 : size;
    // An exact-size copy, so that the sanitizer sees any read past the end.
    std::vector<char> list(text + rest, text + size);
    OrvDbListHasInclude(list.data(), list.data() + list.size(), name.c_str());

    if (name.find_first_of("]\r") == std::string::npos) {
        const std::string added = "\r\n#include = [St," + name + "]\r\n";
        list.insert(list.end(), added.begin(), added.end());
        if (!OrvDbListHasInclude(list.data(), list.data() + list.size(), name.c_str()))
            std::abort();
    }
    return 0;
}
