#include "recdb/spacebounds.h"

#include <algorithm>
#include <array>
#include <unordered_map>

#include "recdb/pagecache.h"

namespace {

using Bounds = std::array<uint16_t, kDbMapRuns>;

struct PageKey {
    const DB_DATA_FILE* m_file;
    uint32_t m_page;
    bool operator==(const PageKey&) const = default;
};

struct PageKeyHash {
    size_t operator()(const PageKey& key) const
    {
        return std::hash<const void*>()(key.m_file) ^ (size_t{key.m_page} * 0x9E3779B97F4A7C15ull);
    }
};

// Node-based: a page's bounds stay where they are while others are added.
std::unordered_map<PageKey, Bounds, PageKeyHash> g_bounds;
// The page found last, which is nearly always the one asked for next.
PageKey g_lastKey{};
Bounds* g_last = nullptr;

uint16_t Choosable(uint16_t word)
{
    return (word & kDbMapNeverChoose) ? 0 : DbMapFree(word);
}

// The bounds kept for a fixed page, or null when it has none that hold (rule 3).
Bounds* Find(const uint8_t* map)
{
    if (!MmIsChecked(map))
        return nullptr;
    DB_DATA_FILE* file = nullptr;
    uint32_t page = 0;
    if (MmGetPageOwner(const_cast<uint8_t*>(map), &file, &page) == nullptr)
        return nullptr;
    const PageKey key{file, page};
    if (g_last != nullptr && key == g_lastKey)
        return g_last;
    const auto found = g_bounds.find(key);
    if (found == g_bounds.end())
        return nullptr;
    g_lastKey = key;
    g_last = &found->second;
    return g_last;
}

}  // namespace

void DbpSetMapEntry(uint8_t* map, uint32_t e, uint16_t word)
{
    DbSetMapWord(map, e, word);
    if (Bounds* bounds = Find(map)) {
        uint16_t& bound = (*bounds)[e / kDbMapRun];
        bound = std::max(bound, Choosable(word));
    }
}

uint16_t* DbpMapBounds(uint8_t* map)
{
    if (Bounds* bounds = Find(map))
        return bounds->data();
    DB_DATA_FILE* file = nullptr;
    uint32_t page = 0;
    MmGetPageOwner(map, &file, &page);
    const PageKey key{file, page};
    Bounds& bounds = g_bounds[key];
    bounds.fill(kDbFreeUnallocated);
    g_lastKey = key;
    g_last = &bounds;
    MmNoteChecked(map);
    return bounds.data();
}

uint16_t DbpMapRunLargest(const uint8_t* map, uint32_t run)
{
    uint16_t largest = 0;
    for (uint32_t e = run * kDbMapRun; e < (run + 1) * kDbMapRun; ++e)
        largest = std::max(largest, Choosable(DbMapWord(map, e)));
    return largest;
}

void DbpForgetMapBounds()
{
    g_last = nullptr;
    g_bounds.clear();
}
