#include "recdb/spacemap.h"

#include <algorithm>

#include "recdb/dba.h"
#include "recdb/dbopen.h"
#include "recdb/pagecache.h"
#include "recdb/pagelayout.h"
#include "recdb/spacebounds.h"

namespace {

struct MapCacheEntry {
    DB_DATA_FILE* m_file = nullptr;
    uint32_t m_physical = 0;
    uint8_t* m_page = nullptr;  // null: the entry is empty
    int m_uses = 0;
    int m_changes = 0;
    uint32_t m_lastUse = 0;  // data entries: when a fix last reached it
};

// The most slotted data pages held for record access: a record's page, the
// index's root and the leaf an insertion goes into.
constexpr uint32_t kDataEntries = 3;
// The most space map pages held (rule 8): a base past one map page reaches
// the pages of two maps in turn, and one entry would give up each map for
// the other.
constexpr uint32_t kMapEntries = 2;

bool g_on = false;
MapCacheEntry g_maps[kMapEntries];   // the last space map pages
uint32_t g_mapsInUse = 1;            // how many of them this cache size allows
MapCacheEntry g_header;              // the last file header page
MapCacheEntry g_data[kDataEntries];  // slotted data pages fixed for record access
uint32_t g_dataInUse = 1;            // how many of them this cache size allows
uint32_t g_useClock = 0;
// The entry a fix reached last: record access fixes one page many times in
// a row, so it is looked at first.
MapCacheEntry* g_lastData = &g_data[0];

// The data entry holding page (not null), or null. Entries past the ones
// in use stay empty, so every entry is looked at: a fixed count the
// compiler unrolls.
MapCacheEntry* DataEntryOf(const uint8_t* page)
{
    if (g_lastData->m_page == page)
        return g_lastData;
    for (MapCacheEntry& entry : g_data) {
        if (entry.m_page == page)
            return &entry;
    }
    return nullptr;
}

// The map entry holding map page `physical` of file, or null. A request
// that reaches it counts as its latest use.
MapCacheEntry* MapEntryAt(const DB_DATA_FILE* file, uint32_t physical)
{
    for (MapCacheEntry& entry : g_maps) {
        if (entry.m_page && entry.m_physical == physical && entry.m_file == file) {
            entry.m_lastUse = ++g_useClock;
            return &entry;
        }
    }
    return nullptr;
}

// The map entry a request for map page `physical` of file goes through
// (rule 8): the one holding it, else an empty one, else the one reached
// least lately among those no caller holds, else the first (the request
// then goes to the page cache, rule 3).
MapCacheEntry* MapEntryFor(const DB_DATA_FILE* file, uint32_t physical)
{
    if (MapCacheEntry* held = MapEntryAt(file, physical))
        return held;
    MapCacheEntry* chosen = &g_maps[0];
    for (uint32_t i = 1; i < g_mapsInUse; ++i) {
        const MapCacheEntry& candidate = g_maps[i];
        const bool better = chosen->m_page != nullptr &&
                            (candidate.m_page == nullptr ||
                             (candidate.m_uses == 0 && (chosen->m_uses != 0 || candidate.m_lastUse < chosen->m_lastUse)));
        if (better)
            chosen = &g_maps[i];
    }
    return chosen;
}

// The map entry holding the buffer page, or null.
MapCacheEntry* MapEntryOf(const uint8_t* page)
{
    for (MapCacheEntry& entry : g_maps) {
        if (entry.m_page == page)
            return &entry;
    }
    return nullptr;
}

// The data entry holding page `physical` of file, or null.
MapCacheEntry* DataEntryAt(const DB_DATA_FILE* file, uint32_t physical)
{
    for (MapCacheEntry& entry : g_data) {
        if (entry.m_page && entry.m_physical == physical && entry.m_file == file)
            return &entry;
    }
    return nullptr;
}

void Forget(MapCacheEntry* cached)
{
    cached->m_file = nullptr;
    cached->m_page = nullptr;
    cached->m_uses = 0;
    cached->m_changes = 0;
}

// Applies the counting bits of a request to the cached page (rule 2). False
// when the page cache refused a changed mark.
bool CountPrivately(MapCacheEntry* cached, uint16_t bits)
{
    // A plain fix and a plain release are most requests.
    if (bits == MM_FIX) {
        ++cached->m_uses;
        return true;
    }
    if (bits == MM_RELEASE_KEEP) {
        if (cached->m_uses > 0)
            --cached->m_uses;
        return true;
    }
    if (bits == (MM_FIX | MM_CHANGED) && cached->m_changes > 0) {
        ++cached->m_uses;
        ++cached->m_changes;
        return true;
    }
    if (bits & MM_FIX)
        ++cached->m_uses;
    if ((bits & (MM_RELEASE_KEEP | MM_RELEASE)) && cached->m_uses > 0)
        --cached->m_uses;
    if (bits & MM_RESET)
        cached->m_uses = 0;
    if (bits & MM_CHANGED) {
        if (cached->m_changes++ == 0 && MmHeldPage(cached->m_page, 1, MM_CHANGED) == nullptr)
            return false;
    }
    if ((bits & MM_UNCHANGED) && cached->m_changes > 0)
        --cached->m_changes;
    return true;
}

// Page `physical` of dataFile through the entry (rules 2 and 3); null with
// the page cache's error.
uint8_t* GetCached(MapCacheEntry* cached, DB_DATA_FILE* dataFile, uint32_t physical, uint16_t bits)
{
    if (g_on && cached->m_page && cached->m_file == dataFile && cached->m_physical == physical) {
        if (!CountPrivately(cached, bits)) {
            _db_error = kDbErrPageAccess;
            return nullptr;
        }
        return cached->m_page;
    }
    if (g_on && cached->m_page && cached->m_uses == 0) {
        MmHeldPage(cached->m_page, 1, MM_RELEASE_KEEP);
        Forget(cached);
    }
    uint8_t* page = MmGetPage(dataFile, physical, 1, bits);
    if (page == nullptr) {
        _db_error = kDbErrPageAccess;
        return nullptr;
    }
    if (g_on && cached->m_page == nullptr && (bits & MM_FIX)) {
        cached->m_file = dataFile;
        cached->m_physical = physical;
        cached->m_page = page;
        cached->m_uses = 1;
        cached->m_changes = (bits & MM_CHANGED) ? 1 : 0;
    }
    return page;
}

// Releases a page no entry keeps: the page cache counts the fix.
bool ReleaseToPageCache(uint8_t* page, uint16_t bits)
{
    if (MmHeldPage(page, 1, bits) == nullptr) {
        _db_error = kDbErrPageAccess;
        return false;
    }
    return true;
}

bool ReleaseCached(MapCacheEntry* cached, uint8_t* page, uint16_t bits)
{
    if (g_on && cached->m_page == page) {
        if (bits & MM_DROP) {
            // The entry's own fix goes with the drop.
            const bool ok = MmHeldPage(page, 1, static_cast<uint16_t>(bits | MM_RELEASE_KEEP)) != nullptr;
            Forget(cached);
            if (!ok)
                _db_error = kDbErrPageAccess;
            return ok;
        }
        if (!CountPrivately(cached, bits)) {
            _db_error = kDbErrPageAccess;
            return false;
        }
        return true;
    }
    return ReleaseToPageCache(page, bits);
}

// Gives back the entry's own fix when no caller holds the page (rule 4).
void Drop(MapCacheEntry* cached)
{
    if (cached->m_page && cached->m_uses == 0)
        MmHeldPage(cached->m_page, 1, MM_RELEASE_KEEP);
    Forget(cached);
}

// Ends a data entry's hold; its callers' private fixes become fixes of
// the page cache, so each later release finds its own (rule 6).
void DropData(MapCacheEntry* entry)
{
    for (int i = 1; i < entry->m_uses; ++i)
        MmHeldPage(entry->m_page, 1, MM_FIX);
    Drop(entry);
}

DB_DATA_FILE* CurrentFile(uint16_t file)
{
    DB_DATA_FILE* dataFile = _db_current ? _db_current->File(file) : nullptr;
    if (dataFile == nullptr)
        _db_error = kDbErrPageAccess;
    return dataFile;
}

}  // namespace

uint8_t* DbpGetMapPage(uint16_t file, uint32_t map, uint16_t bits)
{
    if (map >= kDbMapPages) {
        _db_error = kDbErrBadPage;
        return nullptr;
    }
    DB_DATA_FILE* dataFile = CurrentFile(file);
    if (dataFile == nullptr)
        return nullptr;
    const uint32_t physical = DbMapPagePhysical(map);
    return GetCached(MapEntryFor(dataFile, physical), dataFile, physical, bits);
}

bool DbpReleaseMapPage(uint8_t* page, uint16_t bits)
{
    MapCacheEntry* entry = g_on && page ? MapEntryOf(page) : nullptr;
    return entry ? ReleaseCached(entry, page, bits) : ReleaseToPageCache(page, bits);
}

uint8_t* DbpGetHeaderPage(uint16_t file, uint16_t bits)
{
    DB_DATA_FILE* dataFile = CurrentFile(file);
    return dataFile ? GetCached(&g_header, dataFile, 0, bits) : nullptr;
}

bool DbpReleaseHeaderPage(uint8_t* page, uint16_t bits)
{
    return ReleaseCached(&g_header, page, bits);
}

const uint8_t* DbpReadKeptHeaderPage(uint16_t file)
{
    if (!g_on || g_header.m_page == nullptr || _db_current == nullptr || g_header.m_file != _db_current->File(file))
        return nullptr;
    return g_header.m_page;
}

uint8_t* DbpChangeKeptMapPage(uint16_t file, uint32_t map)
{
    if (!g_on || map >= kDbMapPages || _db_current == nullptr)
        return nullptr;
    MapCacheEntry* entry = MapEntryAt(_db_current->File(file), DbMapPagePhysical(map));
    if (entry == nullptr || entry->m_changes == 0)
        return nullptr;
    ++entry->m_changes;
    return entry->m_page;
}

bool DbpReadMapEntry(uint16_t file, uint32_t map, uint32_t e, uint16_t* entry)
{
    // A fix and a release of the cached page cancel out (rule 2).
    if (g_on && map < kDbMapPages && _db_current) {
        if (const MapCacheEntry* cached = MapEntryAt(_db_current->File(file), DbMapPagePhysical(map))) {
            *entry = DbMapWord(cached->m_page, e);
            return true;
        }
    }
    uint8_t* page = DbpGetMapPage(file, map, MM_FIX);
    if (page == nullptr)
        return false;
    *entry = DbMapWord(page, e);
    return DbpReleaseMapPage(page, MM_RELEASE_KEEP);
}

bool DbpFixHeldDataPage(DB_DATA_FILE* file, uint32_t physical, uint16_t bits, uint8_t** page)
{
    *page = nullptr;
    MapCacheEntry* entry = g_on ? DataEntryAt(file, physical) : nullptr;
    if (entry == nullptr)
        return false;
    _db_error = 0;
    entry->m_lastUse = ++g_useClock;
    g_lastData = entry;
    if (!CountPrivately(entry, bits))
        _db_error = kDbErrPageAccess;
    else
        *page = entry->m_page;
    return true;
}

uint8_t* DbpFixKeptRecordPage(uint16_t file, uint32_t address, uint16_t bits)
{
    const uint32_t pageNumber = DbaPage(address);
    if (!g_on || pageNumber == 0 || _db_current == nullptr)
        return nullptr;
    const uint32_t physical = DbDataPagePhysical(pageNumber);
    const DB_DATA_FILE* dataFile = _db_current->File(file);
    MapCacheEntry* entry = g_lastData;
    if (entry->m_page == nullptr || entry->m_physical != physical || entry->m_file != dataFile) {
        entry = DataEntryAt(dataFile, physical);
        if (entry == nullptr)
            return nullptr;
    }
    // A changed fix of a page the entry has not marked changed yet must
    // mark it in the page cache: that goes the general way.
    const bool changed = bits == (MM_FIX | MM_CHANGED);
    if (bits != MM_FIX && !(changed && entry->m_changes > 0))
        return nullptr;
    if (DbaSlot(address) == 0)
        return nullptr;
    const MapCacheEntry* map = MapEntryAt(dataFile, DbMapPagePhysical(DbDataPageMap(pageNumber)));
    if (map == nullptr || !DbMapEntrySuits(DbMapWord(map->m_page, DbDataPageEntry(pageNumber)), DbaSlot(address)))
        return nullptr;
    _db_error = 0;
    entry->m_lastUse = ++g_useClock;
    g_lastData = entry;
    ++entry->m_uses;
    if (changed)
        ++entry->m_changes;
    return entry->m_page;
}

void DbpHoldDataPage(uint8_t* page, DB_DATA_FILE* file, uint32_t physical, uint16_t bits)
{
    if (!g_on)
        return;
    // An empty entry, else the one a fix reached least lately among those
    // no caller holds (rule 7); none when an entry keeps the page already
    // (a page taken for new records through its entry).
    MapCacheEntry* entry = nullptr;
    for (uint32_t i = 0; i < g_dataInUse; ++i) {
        MapCacheEntry& candidate = g_data[i];
        if (candidate.m_page == page)
            return;
        if (entry != nullptr && entry->m_page == nullptr)
            continue;
        if (candidate.m_page == nullptr ||
            (candidate.m_uses == 0 && (entry == nullptr || candidate.m_lastUse < entry->m_lastUse)))
            entry = &candidate;
    }
    if (entry == nullptr)
        return;
    int16_t fixes = 0, changes = 0;
    uint8_t state = 0;
    if (MmGetPageState(page, &state, &fixes, &changes) == nullptr || fixes != 1)
        return;
    if (entry->m_page)
        Drop(entry);
    entry->m_file = file;
    entry->m_physical = physical;
    entry->m_page = page;
    entry->m_uses = 1;
    entry->m_changes = (bits & MM_CHANGED) ? 1 : 0;
    entry->m_lastUse = ++g_useClock;
    g_lastData = entry;
}

bool DbpReleaseDataPage(uint8_t* page, uint16_t bits)
{
    MapCacheEntry* entry = g_on && page ? DataEntryOf(page) : nullptr;
    if (entry == nullptr)
        return ReleaseToPageCache(page, bits);
    // A plain release of a kept page, most releases of record access, only
    // counts privately; so does a changed mark of a page marked already.
    if (bits == MM_RELEASE_KEEP) {
        if (entry->m_uses > 0)
            --entry->m_uses;
        return true;
    }
    if (bits == MM_CHANGED && entry->m_changes > 0) {
        ++entry->m_changes;
        return true;
    }
    return ReleaseCached(entry, page, bits);
}

void DbpLetGoDataPage()
{
    for (MapCacheEntry& entry : g_data) {
        if (entry.m_page && entry.m_uses == 0)
            Drop(&entry);
    }
}

uint8_t* DbpTakeKeptDataPage(uint16_t file, uint32_t physical)
{
    MapCacheEntry* entry = g_on && _db_current ? DataEntryAt(_db_current->File(file), physical) : nullptr;
    if (entry == nullptr || entry->m_uses != 0)
        return nullptr;
    int16_t fixes = 0, changes = 0;
    uint8_t state = 0;
    if (MmGetPageState(entry->m_page, &state, &fixes, &changes) == nullptr || fixes != 1)
        return nullptr;
    entry->m_lastUse = ++g_useClock;
    g_lastData = entry;
    ++entry->m_uses;
    return entry->m_page;
}

void DbpLetGoDataPageAt(uint16_t file, uint32_t physical)
{
    MapCacheEntry* entry = g_on && _db_current ? DataEntryAt(_db_current->File(file), physical) : nullptr;
    if (entry && entry->m_uses == 0)
        Drop(entry);
}

bool DbpKeptPageOwner(const uint8_t* page, DB_DATA_FILE** file, uint32_t* physical)
{
    const MapCacheEntry* entry = g_on && page ? DataEntryOf(page) : nullptr;
    if (entry == nullptr)
        return false;
    *file = entry->m_file;
    *physical = entry->m_physical;
    return true;
}

bool DbpOnlyHolder(uint8_t* page, uint32_t holds)
{
    int16_t fixes = 0, changes = 0;
    uint8_t state = 0;
    if (MmGetPageState(page, &state, &fixes, &changes) == nullptr)
        return false;
    if (const MapCacheEntry* entry = g_on && page ? DataEntryOf(page) : nullptr)
        return fixes == 1 && entry->m_uses == static_cast<int>(holds);
    return fixes == static_cast<int>(holds);
}

void DbpDropMapCache()
{
    DbpForgetMapBounds();
    for (MapCacheEntry& entry : g_maps)
        Drop(&entry);
    Drop(&g_header);
    for (MapCacheEntry& entry : g_data)
        DropData(&entry);
    g_on = false;
}

void DbpMapCacheOn()
{
    g_on = true;
    // Each held page stays fixed between calls: a small cache keeps room
    // for the pages an operation fixes itself (one held page per eight).
    g_dataInUse = std::clamp<uint32_t>(MmGetCacheSize() / 8, 1, kDataEntries);
    g_mapsInUse = MmGetCacheSize() < 24 ? 1 : kMapEntries;
}

bool DbpTestMapCacheOn() { return g_on; }

int DbpTestMapCacheUses()
{
    int uses = -1;
    for (const MapCacheEntry& entry : g_maps) {
        if (entry.m_page)
            uses = std::max(uses, 0) + entry.m_uses;
    }
    return uses;
}
