// Fuzz target: the texts a base copy reads from the files of an
// installation. The first line of the input is a base's include name, the
// rest a base registry text: whether the registry lists the name must be
// answered without reading outside the text, and once the include line
// is appended (after a line end) the name must be listed. The same text
// as an ini without "Group = <name>" must be the text with one piece cut
// out of it.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "shell/admin/dbcopykeyvalue.h"
#include "common/model/dblstinclude.h"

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

    std::string cut;
    const std::string_view ini(list.data(), list.size());
    if (OrvRemoveKeyValueText(ini, "Group", name, &cut)) {
        // Some split of the result must be a head and a tail of the text.
        size_t head = 0, tail = 0;
        while (head < cut.size() && cut[head] == ini[head])
            ++head;
        while (tail < cut.size() && cut[cut.size() - 1 - tail] == ini[ini.size() - 1 - tail])
            ++tail;
        if (cut.size() >= ini.size() || head + tail < cut.size())
            std::abort();
    }

    if (name.find_first_of("]\r") == std::string::npos) {
        const std::string added = "\r\n#include = [St," + name + "]\r\n";
        list.insert(list.end(), added.begin(), added.end());
        if (!OrvDbListHasInclude(list.data(), list.data() + list.size(), name.c_str()))
            std::abort();
    }
    return 0;
}
