// Fuzz target: a duplicated base's text file rewritten with any bytes. The
// first byte picks the rules, the first line after it is the old folder
// name, the rest the file's text; the new name is "Xy". The rewriting must
// stay inside the text and keep its lines: no line end is made or lost.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "shell/admin/dupbasetext.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    SOrvDupTextRules rules;
    rules.m_bKeepWritten = (data[0] & 1) != 0;
    rules.m_bKeepDbHeader = (data[0] & 2) != 0;
    const auto* text = reinterpret_cast<const char*>(data + 1);
    const size_t length = size - 1;
    size_t nameEnd = 0;
    while (nameEnd < length && text[nameEnd] != '\n')
        ++nameEnd;
    const std::string oldName(text, nameEnd);
    const size_t rest = nameEnd < length ? nameEnd + 1 : length;
    // An exact-size copy, so that the sanitizer sees any read past the end.
    const std::vector<char> file(text + rest, text + length);
    std::string out;
    OrvDupReplaceText(std::string_view(file.data(), file.size()), oldName, "Xy", rules, &out);
    if (oldName.find('\r') == std::string::npos &&
        std::count(out.begin(), out.end(), '\n') != std::count(file.begin(), file.end(), '\n'))
        std::abort();
    return 0;
}
