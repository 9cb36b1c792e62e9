// Shared by the fuzz targets that open a folder store from arbitrary
// bytes: the input cut into the store's files (NAME.DBS, NAME.DBV and its
// eight data files; each part a 32-bit little-endian length and its bytes,
// as basefuzzkit.h cuts them) in the test environment, and a bounded walk
// over the store's folders.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "classlib/services/errchain.h"
#include "engine/folders/accessfolder.h"
#include "tools/fuzz/basefuzzkit.h"

namespace storefuzz {

constexpr size_t kFileCount = 10;

// Puts the parts of data into env under /fz as the files of the store name.
inline void PutStoreFiles(ClTestEnv& env, const char* name, const uint8_t* data, size_t size)
{
    static const char* const kExtensions[] = {".DBS", ".DBV", ".dat"};
    const std::vector<std::string> parts = basefuzz::SplitParts(data, size, kFileCount);
    for (size_t i = 0; i < parts.size(); ++i) {
        if (parts[i].empty())
            continue;
        const std::string file =
            i < 3 ? std::string(name) + kExtensions[i] : std::string(name) + std::to_string(i - 2) + ".dat";
        env.PutFile("/fz/" + file, parts[i]);
    }
}

// Calls look for the root and the folders below it, depth first, at most
// budget of them; the error chain is cleared around each step.
template <class Look>
void WalkFolders(ACCESS_FOLDER* store, int budget, Look look)
{
    std::vector<uint32_t> pending{store->GetRootFolder()};
    CleareError();
    for (int seen = 0; !pending.empty() && seen < budget; ++seen) {
        const uint32_t folder = pending.back();
        pending.pop_back();
        look(folder);
        CleareError();
        std::unique_ptr<DBA_ARRAY> subs(store->GetAllSubFolder(folder, nullptr));
        CleareError();
        for (INT_PTR i = 0; subs && i < subs->GetSize() && pending.size() < static_cast<size_t>(budget); ++i)
            pending.push_back((*subs)[i]);
    }
}

}  // namespace storefuzz
