// Feeds arbitrary bytes to the record database as the data files of a base
// with a sound dictionary, so that every run reaches the pages: header and
// space-map pages, slot directories, stored records and their layouts, set
// trees, index trees and long-field chains. The dictionary is compiled once
// from a schema with each of those structures; the input is split into data
// files 0 and 1, and the checker walks the base (basefuzzkit.h).
#include <cstdint>
#include <string>
#include <vector>

#include "tools/fuzz/basefuzzkit.h"
#include "tools/fuzz/datafilekit.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    size_t used = 0;
    std::vector<std::string> files = datafilefuzz::BaseFiles(data, size, &used);
    ClTestEnv env;
    basefuzz::CheckBase(env, files);
    return 0;
}
