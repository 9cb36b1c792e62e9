// Fuzz target: thesaurus texts as the base compiler reads them. Every
// entry read has one head word and synonyms of at least one word each,
// none of them empty. Reads outside the text are caught by the sanitizers.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "tools/htmlbase/thesaurus.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1 << 16)
        return 0;
    std::vector<ClThesaurusEntry> entries;
    std::string why;
    if (!ClReadThesaurus(std::string_view(reinterpret_cast<const char*>(data), size), &entries, &why))
        return 0;
    for (const ClThesaurusEntry& entry : entries) {
        if (entry.m_word.empty() || entry.m_synonyms.empty())
            std::abort();
        for (const auto& synonym : entry.m_synonyms) {
            if (synonym.empty())
                std::abort();
            for (const std::string& word : synonym) {
                if (word.empty())
                    std::abort();
            }
        }
    }
    return 0;
}
