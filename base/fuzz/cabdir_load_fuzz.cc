// Feeds arbitrary bytes to ClCabDir::LoadDir as a stored directory image,
// into an empty directory and into one that holds entries already. Loading
// must answer S_OK and never read outside the input (the sanitizers catch
// it); every name the image holds must either be refused by Find or give a
// NUL-terminated cabinet name that fits CABDIRENTRY; the entries held
// before must survive; and a loaded directory's own image must load again
// to the same image.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/cabdir.h"
#include "base/hash.h"

namespace {

[[noreturn]] void Fail() { std::abort(); }

void CheckFind(ClCabDir& dir, const char* name)
{
    CABDIRENTRY entry;
    std::memset(&entry, 0x5A, sizeof(entry));
    if (dir.Find(name, &entry, 0) == S_OK && !std::memchr(entry.cabinet, 0, sizeof(entry.cabinet)))
        Fail();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 0xFFFFFFFFu)
        return 0;
    // An exact-size copy, so that a read past the input is a heap overflow.
    std::vector<uint8_t> input(data, data + size);
    const void* image = input.empty() ? nullptr : input.data();
    const unsigned imageSize = static_cast<unsigned>(input.size());

    ClCabDir fresh;
    if (fresh.LoadDir(image, imageSize) != S_OK)
        Fail();

    // The names the image holds, as the hash table reads them.
    ClHash<char[]> table;
    if (table.RestoreHash(image, imageSize) == S_OK) {
        void* item = nullptr;
        while (table.GetNext(item, &item)) {
            char* key = nullptr;
            table.GetKey(item, &key, nullptr);
            CheckFind(fresh, key);
        }
    }

    // A directory with an entry of its own keeps it.
    ClHash<char[]> own(3, 1, 4096);
    const char ownData[] = "\x24\0\0\0own.cab";
    own.Store("OWN/ENTRY.TXT", ownData, sizeof(ownData));
    void* ownImage = nullptr;
    const unsigned ownSize = own.StoreHash(&ownImage);
    ClCabDir merged;
    merged.LoadDir(ownImage, ownSize);
    std::free(ownImage);
    if (merged.LoadDir(image, imageSize) != S_OK)
        Fail();
    CABDIRENTRY entry;
    if (merged.Find("own/entry.txt", &entry, 0) != S_OK || entry.position != 0x24 ||
        std::strcmp(entry.cabinet, "own.cab") != 0)
        Fail();

    void* again = nullptr;
    const unsigned againSize = fresh.GetDir(&again);
    if (again) {
        ClCabDir reloaded;
        reloaded.LoadDir(again, againSize);
        void* third = nullptr;
        const unsigned thirdSize = reloaded.GetDir(&third);
        if (thirdSize != againSize || !third || std::memcmp(again, third, againSize) != 0)
            Fail();
        std::free(third);
        std::free(again);
    }
    return 0;
}
