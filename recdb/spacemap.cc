#include "recdb/spacemap.h"

#include "recdb/dbopen.h"
#include "recdb/pagecache.h"
#include "recdb/pagelayout.h"
#include "recdb/spacebounds.h"

namespace {

struct MapCacheEntry {
    bool m_on = false;
    DB_DATA_FILE* m_file = nullptr;
    uint32_t m_physical = 0;
    uint8_t* m_page = nullptr;  // null: the entry is empty
    int m_uses = 0;
    int m_changes = 0;
};

MapCacheEntry g_map;

void Forget()
{
    g_map.m_file = nullptr;
    g_map.m_page = nullptr;
    g_map.m_uses = 0;
    g_map.m_changes = 0;
}

// Applies the counting bits of a request to the cached page (rule 2). False
// when the page cache refused a changed mark.
bool CountPrivately(uint16_t bits)
{
    if (bits & MM_FIX)
        ++g_map.m_uses;
    if ((bits & (MM_RELEASE_KEEP | MM_RELEASE)) && g_map.m_uses > 0)
        --g_map.m_uses;
    if (bits & MM_RESET)
        g_map.m_uses = 0;
    if (bits & MM_CHANGED) {
        if (g_map.m_changes++ == 0 && MmHeldPage(g_map.m_page, 1, MM_CHANGED) == nullptr)
            return false;
    }
    if ((bits & MM_UNCHANGED) && g_map.m_changes > 0)
        --g_map.m_changes;
    return true;
}

}  // namespace

uint8_t* DbpGetMapPage(uint16_t file, uint32_t map, uint16_t bits)
{
    if (map >= kDbMapPages) {
        _db_error = kDbErrBadPage;
        return nullptr;
    }
    DB_DATA_FILE* dataFile = _db_current ? _db_current->File(file) : nullptr;
    if (dataFile == nullptr) {
        _db_error = kDbErrPageAccess;
        return nullptr;
    }
    const uint32_t physical = DbMapPagePhysical(map);
    if (g_map.m_on && g_map.m_page && g_map.m_file == dataFile && g_map.m_physical == physical) {
        if (!CountPrivately(bits)) {
            _db_error = kDbErrPageAccess;
            return nullptr;
        }
        return g_map.m_page;
    }
    if (g_map.m_on && g_map.m_page && g_map.m_uses == 0) {
        MmHeldPage(g_map.m_page, 1, MM_RELEASE_KEEP);
        Forget();
    }
    uint8_t* page = MmGetPage(dataFile, physical, 1, bits);
    if (page == nullptr) {
        _db_error = kDbErrPageAccess;
        return nullptr;
    }
    if (g_map.m_on && g_map.m_page == nullptr && (bits & MM_FIX)) {
        g_map.m_file = dataFile;
        g_map.m_physical = physical;
        g_map.m_page = page;
        g_map.m_uses = 1;
        g_map.m_changes = (bits & MM_CHANGED) ? 1 : 0;
    }
    return page;
}

bool DbpReleaseMapPage(uint8_t* page, uint16_t bits)
{
    if (g_map.m_on && g_map.m_page == page) {
        if (bits & MM_DROP) {
            // The entry's own fix goes with the drop.
            const bool ok = MmHeldPage(page, 1, static_cast<uint16_t>(bits | MM_RELEASE_KEEP)) != nullptr;
            Forget();
            if (!ok)
                _db_error = kDbErrPageAccess;
            return ok;
        }
        if (!CountPrivately(bits)) {
            _db_error = kDbErrPageAccess;
            return false;
        }
        return true;
    }
    if (MmHeldPage(page, 1, bits) == nullptr) {
        _db_error = kDbErrPageAccess;
        return false;
    }
    return true;
}

bool DbpReadMapEntry(uint16_t file, uint32_t map, uint32_t e, uint16_t* entry)
{
    // A fix and a release of the cached page cancel out (rule 2).
    if (g_map.m_on && g_map.m_page && map < kDbMapPages && _db_current &&
        g_map.m_file == _db_current->File(file) && g_map.m_physical == DbMapPagePhysical(map)) {
        *entry = DbMapWord(g_map.m_page, e);
        return true;
    }
    uint8_t* page = DbpGetMapPage(file, map, MM_FIX);
    if (page == nullptr)
        return false;
    *entry = DbMapWord(page, e);
    return DbpReleaseMapPage(page, MM_RELEASE_KEEP);
}

void DbpDropMapCache()
{
    DbpForgetMapBounds();
    if (g_map.m_page && g_map.m_uses == 0)
        MmHeldPage(g_map.m_page, 1, MM_RELEASE_KEEP);
    Forget();
    g_map.m_on = false;
}

void DbpMapCacheOn() { g_map.m_on = true; }

bool DbpTestMapCacheOn() { return g_map.m_on; }

int DbpTestMapCacheUses() { return g_map.m_page ? g_map.m_uses : -1; }
