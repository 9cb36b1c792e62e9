// Fuzz target: the base list of a publication folder rewritten without a
// base's include line, and the tab number read from an address's object
// path and an object's key text read as a number, for any text. The first line of the input names the base's ini
// file (relative; the full name is under "C:\P"), the rest is the list.
// The rewritten list must be the list with whole pieces taken out, never
// longer; a key text is its leading signed decimal number when that fits
// an int and 0 otherwise; nothing may read outside the input.
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "shell/admin/ovideletedb.h"
#include "shell/docs/ovitabdoc.h"
#include "shell/docs/ovitabobjects.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto* text = reinterpret_cast<const char*>(data);
    size_t nameEnd = 0;
    while (nameEnd < size && text[nameEnd] != '\n' && text[nameEnd] != '\0')
        ++nameEnd;
    const std::string relative(text, nameEnd);
    const std::string full = "C:\\P\\" + relative;
    const size_t listStart = nameEnd < size ? nameEnd + 1 : size;
    // An exact-size copy, so that the sanitizer sees any read past the end.
    std::vector<char> list(text + listStart, text + size);
    std::string out;
    OviDropIncludeLines(list.data(), list.size(), relative.c_str(), full.c_str(), &out);
    if (out.size() > list.size())
        std::abort();
    // What is kept comes in its order: the output is a subsequence of the list.
    size_t at = 0;
    for (char c : out) {
        while (at < list.size() && list[at] != c)
            ++at;
        if (at == list.size())
            std::abort();
        ++at;
    }
    OviTabFromPathTail(relative.c_str());

    // strtoll is the oracle: ERANGE or a value outside int reads as 0.
    errno = 0;
    const long long expected = std::strtoll(relative.c_str(), nullptr, 10);
    const bool fits = errno != ERANGE && expected >= INT_MIN && expected <= INT_MAX;
    if (OviKeyNumber(relative.c_str()) != (fits ? static_cast<int>(expected) : 0))
        std::abort();
    return 0;
}
