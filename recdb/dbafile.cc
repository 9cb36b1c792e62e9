// File-level operations of the page layer, run by flush, undo and close.
#include <algorithm>

#include "recdb/dbapage.h"
#include "recdb/dbopen.h"
#include "recdb/pagecache.h"
#include "recdb/pagelayout.h"
#include "recdb/spacemap.h"

namespace {

// The highest allocated entry of space map page m, or -1.
bool HighestAllocated(uint16_t file, uint32_t m, int* highest)
{
    uint8_t* map = DbpGetMapPage(file, m, MM_FIX);
    if (map == nullptr)
        return false;
    *highest = -1;
    for (int e = static_cast<int>(kDbMapEntries) - 1; e >= 0; --e) {
        if (DbMapFree(DbMapWord(map, static_cast<uint32_t>(e))) != kDbFreeUnallocated) {
            *highest = e;
            break;
        }
    }
    return DbpReleaseMapPage(map, MM_RELEASE_KEEP);
}

}  // namespace

bool DbpTruncateFile(uint16_t file)
{
    _db_error = 0;
    DB_DATA_FILE* dataFile = _db_current ? _db_current->File(file) : nullptr;
    uint8_t* header = MmGetHeaderPage(file, MM_FIX);
    if (dataFile == nullptr || header == nullptr)
        return false;
    int m = 0;
    while (m < static_cast<int>(kDbMapPages) && (DbMapWord(header, static_cast<uint32_t>(m)) & kDbMapMissing) == 0)
        ++m;
    --m;  // the last space map page in use
    int highest = -1;
    uint16_t release = MM_RELEASE_KEEP;
    for (; m >= 0; --m) {
        if (!HighestAllocated(file, static_cast<uint32_t>(m), &highest)) {
            MmHeldPage(header, 1, MM_RELEASE_KEEP);
            _db_error = kDbErrPageAccess;
            return false;
        }
        if (highest >= 0)
            break;
        // An empty space map page is cut off; it is made anew when chosen.
        DbSetMapWord(header, static_cast<uint32_t>(m), kDbHeaderEntryEmpty);
        release = MM_RELEASE_KEEP | MM_CHANGED;
    }
    if (m < 0)
        m = 0;
    // The header leaves with its cut marks written: the flush that runs this
    // after its write-back must not commit a cut file whose header still
    // names the space map pages cut off. A failed write keeps the cache's
    // own code (503), as the write-back before it would.
    if (MmHeldPage(header, 1, static_cast<uint16_t>(release | MM_WRITE_BACK)) == nullptr)
        return false;
    // A cut, or a fresh file made up to its header and space map 0; never
    // more: a damaged map that names pages past the end of the file must
    // not grow it (to gigabytes, for a compound file held in memory).
    const uint64_t present = dataFile->PageCount();
    if (present == kDbBadPosition) {
        _db_error = kDbErrPageAccess;
        return false;
    }
    uint64_t pages = static_cast<uint64_t>(m) * 2049 + static_cast<uint64_t>(highest + 3);
    if (pages > present)
        pages = std::max<uint64_t>(present, 2);
    if (pages != present && !dataFile->SetPageCount(pages)) {
        _db_error = kDbErrPageAccess;
        return false;
    }
    return true;
}

bool DbpTruncateFiles()
{
    _db_error = 0;
    if (_db_current == nullptr)
        return false;
    for (uint16_t i = 0; i < _db_current->m_fileCount; ++i)
        if (!DbpTruncateFile(i))
            return false;
    return true;
}

void DbpFlushAllFiles()
{
    _db_error = 0;
    if (_db_current == nullptr)
        return;
    for (uint16_t i = 0; i < _db_current->m_fileCount; ++i)
        MmApplyToFile(_db_current->File(i), MM_WRITE_BACK);
}
