#include "recdb/spacebounds.h"

#include <algorithm>
#include <iterator>
#include <unordered_map>

#include "recdb/pagecache.h"

namespace {

using Bounds = DB_MAP_BOUNDS;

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
// The page found last, which is nearly always the one asked for next, and
// the buffer that held it. A checked buffer still holds that page: a buffer
// that takes another page is read, which clears its check, and only
// DbpMapBounds checks a space map page, making its bounds the last found.
PageKey g_lastKey{};
Bounds* g_last = nullptr;
const uint8_t* g_lastBuffer = nullptr;

uint16_t Choosable(uint16_t word)
{
    return (word & kDbMapNeverChoose) ? 0 : DbMapFree(word);
}

// The bounds kept for a fixed page, or null when it has none that hold (rule 3).
Bounds* Find(const uint8_t* map)
{
    if (!MmIsChecked(map))
        return nullptr;
    if (g_last != nullptr && map == g_lastBuffer)
        return g_last;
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
    g_lastBuffer = map;
    return g_last;
}

}  // namespace

uint32_t DB_MAP_BOUNDS::NextRun(uint32_t from, uint16_t needed) const
{
    uint32_t r = from;
    while (r < kDbMapRuns) {
        const uint32_t group = r / kDbMapGroup;
        if (m_group[group] < needed)
            r = (group + 1) * kDbMapGroup;
        else if (m_run[r] >= needed)
            return r;
        else
            ++r;
    }
    return kDbMapRuns;
}

void DB_MAP_BOUNDS::SetRead(uint32_t r, uint16_t largest)
{
    m_run[r] = largest;
    const uint32_t first = r / kDbMapGroup * kDbMapGroup;
    m_group[r / kDbMapGroup] = *std::max_element(m_run + first, m_run + first + kDbMapGroup);
}

void DbpSetMapEntry(uint8_t* map, uint32_t e, uint16_t word)
{
    DbSetMapWord(map, e, word);
    if (Bounds* bounds = Find(map)) {
        const uint32_t run = e / kDbMapRun;
        bounds->m_run[run] = std::max(bounds->m_run[run], Choosable(word));
        uint16_t& group = bounds->m_group[run / kDbMapGroup];
        group = std::max(group, bounds->m_run[run]);
    }
}

DB_MAP_BOUNDS* DbpMapBounds(uint8_t* map)
{
    if (Bounds* bounds = Find(map))
        return bounds;
    DB_DATA_FILE* file = nullptr;
    uint32_t page = 0;
    MmGetPageOwner(map, &file, &page);
    const PageKey key{file, page};
    Bounds& bounds = g_bounds[key];
    std::fill(std::begin(bounds.m_run), std::end(bounds.m_run), kDbFreeUnallocated);
    std::fill(std::begin(bounds.m_group), std::end(bounds.m_group), kDbFreeUnallocated);
    g_lastKey = key;
    g_last = &bounds;
    g_lastBuffer = map;
    MmNoteChecked(map);
    return &bounds;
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
