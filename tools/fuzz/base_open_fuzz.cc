// Feeds arbitrary bytes to the record database as a whole base: the input
// is split into NAME.DBS, NAME.DBV, data files 0 and 1, NAME.STG, NAME.CBS
// and NAME.CAB (a cabinet and its directory, both hostile), and the checker
// opens the base in whatever container the files make and walks all of it
// (basefuzzkit.h).
#include <cstdint>

#include "tools/fuzz/basefuzzkit.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ClTestEnv env;
    basefuzz::CheckBase(env, basefuzz::SplitParts(data, size, basefuzz::kFileCount));
    return 0;
}
