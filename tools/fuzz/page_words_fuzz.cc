// Fuzz target: the words the base compiler indexes of a Windows-1251 page.
// Each is a non-empty run of characters a query reads as a word, and the
// numbers never go down (parts of one word share its number). Reads
// outside the page are caught by the sanitizers.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/query/fndquerylex.h"
#include "tools/htmlbase/pagewords.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1 << 16)
        return 0;
    std::vector<ClPageWord> words;
    std::string why;
    if (!ClReadPageWords(std::string(reinterpret_cast<const char*>(data), size), &words, &why))
        return 0;
    uint32_t last = 0;
    for (const ClPageWord& word : words) {
        if (word.m_text.empty() || word.m_number < last)
            std::abort();
        for (const char c : word.m_text) {
            if (!FndIsWordChar(static_cast<unsigned char>(c)))
                std::abort();
        }
        last = word.m_number;
    }
    return 0;
}
