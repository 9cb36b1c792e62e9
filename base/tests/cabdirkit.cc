/*
 * Builds small cabinets for the directory tests, puts their bytes into the test environment and
 * reads entry names straight from the raw bytes, without the directory code under test.
 */
#include "base/tests/cabdirkit.h"

#include <cstdio>
#include <cstring>

#include "base/cabformat.h"

namespace cabdirtest {

Bytes StoredCabinet(const std::vector<Entry>& entries, uint16_t flags)
{
    Bytes all;
    cabtest::CabSpec spec;
    spec.flags = flags;
    for (const Entry& entry : entries) {
        // The size of all before the append is the file's offset in the folder: files of 10 and 20
        // bytes get offsets 0 and 10.
        spec.files.push_back({entry.name, static_cast<uint32_t>(entry.bytes.size()),
                              static_cast<uint32_t>(all.size()), 0});
        all.insert(all.end(), entry.bytes.begin(), entry.bytes.end());
    }
    spec.folders = {cabtest::StoredFolder(all)};
    return cabtest::BuildCabinet(spec);
}

std::vector<Entry> NumberedEntries(int count)
{
    std::vector<Entry> entries;
    for (int i = 0; i < count; ++i) {
        char name[24];
        std::snprintf(name, sizeof(name), "file%02d.txt", i);
        // Sizes grow as 100, 137, 174, and each file has its own seed.
        entries.push_back({name, cabtest::PatternBytes(100 + 37 * i, static_cast<uint32_t>(i + 1))});
    }
    return entries;
}

void PutBytes(ClTestEnv& env, const std::string& hostPath, const Bytes& bytes)
{
    env.PutFile(hostPath, std::string(bytes.begin(), bytes.end()));
}

std::string NameAt(const Bytes& cab, uint32_t position)
{
    const size_t nameAt = static_cast<size_t>(position) + CabFileView::kSize;
    if (nameAt >= cab.size())
        return {};
    // The search stops at the end of the bytes, so a name without a NUL gives an empty string.
    const void* nul = std::memchr(cab.data() + nameAt, 0, cab.size() - nameAt);
    if (!nul)
        return {};
    const char* name = reinterpret_cast<const char*>(cab.data() + nameAt);
    return std::string(name, static_cast<const char*>(nul));
}

}  // namespace cabdirtest
