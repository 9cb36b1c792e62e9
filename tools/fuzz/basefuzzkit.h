// Shared by the fuzz targets that open a whole record database: the files
// of a base "DB" put into the test environment of the OS seam (nothing
// touches the real file system), then the checker opens the base read-only
// and walks every data file, page, slot, record, set tree, index and long
// field. Whatever the files hold, that must end without a crash, a hang or
// a read outside the data (the sanitizers catch it).
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/win/testenv.h"
#include "recdb/dbopen.h"
#include "tools/checker.h"

namespace basefuzz {

// The files a base may have, in the order the input gives them.
inline const char* const kFileNames[] = {"DB.DBS", "DB.DBV", "DB.dat", "DB.d1", "DB.STG", "DB.CBS", "DB.CAB"};
constexpr size_t kFileCount = sizeof(kFileNames) / sizeof(kFileNames[0]);
// No file of the base is larger here: a bound on each run's work.
constexpr size_t kMaxFileBytes = 1u << 18;

// Splits data into the parts a base's files take: each part is a 32-bit
// little-endian length and that many bytes (cut at the end of the input).
inline std::vector<std::string> SplitParts(const uint8_t* data, size_t size, size_t count)
{
    std::vector<std::string> parts;
    size_t at = 0;
    while (parts.size() < count && at + 4 <= size) {
        size_t length = data[at] | (data[at + 1] << 8) | (data[at + 2] << 16) | (size_t(data[at + 3]) << 24);
        at += 4;
        length = std::min({length, size - at, kMaxFileBytes});
        parts.emplace_back(reinterpret_cast<const char*>(data + at), length);
        at += length;
    }
    return parts;
}

// Puts the non-empty files into env under /fz and runs the checker on
// them; the current database is left as it was.
inline void CheckBase(ClTestEnv& env, const std::vector<std::string>& files)
{
    for (size_t i = 0; i < files.size() && i < kFileCount; ++i)
        if (!files[i].empty())
            env.PutFile(std::string("/fz/") + kFileNames[i], files[i]);
    ClTestEnvScope scope(&env);
    DB_CONTEXT* previous = _db_current;
    std::vector<std::string> problems;
    (void)ClCheckDatabase("/fz/DB.DBS", &problems);
    _db_current = previous;
}

}  // namespace basefuzz
