// Fuzz target: the search history read from a user's ini file. Any bytes
// make a configuration (through the test environment of the OS seam, so
// nothing is read from the real file system); the history loads from it
// without a crash, a hang (a huge "StringNum" included) or a read outside
// the input, keeps only non-empty texts, each once, and saves and loads
// again with the same guarantees.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "classlib/services/fuzz/fuzzenv.h"
#include "classlib/services/inidata.h"
#include "classlib/ui/csearchparam.h"

namespace {

void Check(const CSearchParam& history)
{
    for (int i = 0; i < history.GetNumber(); ++i) {
        const char* text = history.GetItem(i);
        if (text == nullptr || *text == '\0' || history.IsStrExist(text) != i + 1)
            std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ClFuzzEnv fuzz;
    ClTestEnv& env = fuzz.Env();
    env.PutFile("/fuzz/user.ini", std::string(reinterpret_cast<const char*>(data), size));
    auto* ini = new ClIniData;
    if (SUCCEEDED(ini->Init(",/fuzz/user.ini"))) {
        CSearchParam history("SearchParam10");
        history.Load(ini->GetIniData());
        Check(history);
        history.AddString("fuzz");
        history.Save(ini->GetIniData());
        CSearchParam again("SearchParam10");
        again.Load(ini->GetIniData());
        Check(again);
    }
    ini->InternalRelease();
    return 0;
}
