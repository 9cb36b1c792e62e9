// Fuzz target: any bytes as a typed query, split into tokens. The list
// alternates words and operator runs, every word holds only word
// characters and every operator run only operator characters, splitting
// the text again gives an equal list, and nothing is read past the text's
// zero.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "shell/find/querytokens.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    ClQueryTokens tokens;
    tokens.Split(text.c_str());
    const auto& list = tokens.Tokens();
    if (list.size() % 2 != 0)
        std::abort();
    for (size_t i = 0; i < list.size(); ++i) {
        const auto* at = reinterpret_cast<const unsigned char*>(list[i].GetString());
        for (int k = 0; k < list[i].GetLength(); ++k) {
            if (i % 2 == 0 ? !ClQueryTokens::IsWordChar(at[k]) : !ClQueryTokens::IsOperatorChar(at[k]))
                std::abort();
        }
    }
    ClQueryTokens again;
    again.Split(text.c_str());
    if (again != tokens)
        std::abort();
    return 0;
}
