// Fuzz target: the command-line reader. The input is an argument vector,
// its words separated by NUL bytes; any vector must be read without a crash
// or a read outside it, and what it sets must come from its words.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/orvcmdline.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<std::string> args;
    std::string word;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            args.push_back(word);
            word.clear();
        } else {
            word.push_back(static_cast<char>(data[i]));
        }
    }
    args.push_back(word);
    ClOrvCmdLine line;
    OrvReadCommandLine(args, "orv", &line);
    if (line.m_address.size() > size || line.m_regIni.size() > size || line.m_tmpDir.size() > size)
        std::abort();
    bool tmpDirGiven = false;
    for (const std::string& arg : args)
        tmpDirGiven = tmpDirGiven || arg == "-TmpDir";
    if (line.m_bTmpRegMode && !tmpDirGiven)
        std::abort();
    return 0;
}
