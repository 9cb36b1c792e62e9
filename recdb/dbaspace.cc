// DbpFindSpace: choosing a data page with room for a new record. Space map
// pages are probed outwards from the hint's (m0, m0 - 1, m0 + 1, ...) by
// their header summaries; a chosen one is scanned for its first entry with
// room, passing the runs of entries its bounds (recdb/spacebounds.h) rule out.
#include <algorithm>

#include "recdb/dbapage.h"
#include "recdb/dbopen.h"
#include "recdb/dbopencorrupt.h"
#include "recdb/pagecache.h"
#include "recdb/pagelayout.h"
#include "recdb/slotdirectory.h"
#include "recdb/spacebounds.h"
#include "recdb/spacemap.h"

namespace {

constexpr uint16_t kTakeNewPage = MM_FIX | MM_CHANGED | MM_EXTEND | MM_EXCLUSIVE;  // 0x1281

enum class Scan { kFound, kNoRoom, kFailed };

// Fetches space map page m for the scan, creating it when the header says
// it does not exist yet.
uint8_t* FetchMapForScan(uint16_t file, uint8_t* header, uint32_t m)
{
    const uint16_t summary = DbMapWord(header, m);
    if ((summary & kDbMapMissing) == 0)
        return DbpGetMapPage(file, m, MM_FIX | MM_CHANGED);
    uint8_t* map = DbpGetMapPage(file, m, MM_FIX | MM_CHANGED | MM_EXTEND);
    if (map == nullptr)
        return nullptr;
    for (uint32_t e = 0; e < kDbMapEntries; ++e)
        DbpSetMapEntry(map, e, kDbFreeUnallocated);
    DbSetMapWord(header, m, static_cast<uint16_t>(summary & ~kDbMapMissing));
    if (!DbpReleaseHeaderPage(header, MM_CHANGED)) {
        DbpReleaseMapPage(map, MM_RELEASE_KEEP);
        return nullptr;
    }
    DbpNoteMark(kDbpMarkMapCreated);
    return map;
}

// Scans space map page m for a page with room; on success *page is fixed,
// changed and no longer exclusive.
Scan ScanMap(uint16_t file, uint8_t* header, uint32_t m, uint16_t size, uint16_t needed, uint8_t** page,
             uint32_t* pageNumber, uint16_t* overhead)
{
    uint8_t* map = FetchMapForScan(file, header, m);
    if (map == nullptr)
        return Scan::kFailed;
    const bool wholePage = size == kDbWholePageRequest;
    DB_MAP_BOUNDS* bounds = DbpMapBounds(map);
    for (uint32_t run = bounds->NextRun(0, needed); run < kDbMapRuns; run = bounds->NextRun(run + 1, needed)) {
        for (uint32_t e = run * kDbMapRun; e < (run + 1) * kDbMapRun; ++e) {
            const uint16_t entry = DbMapWord(map, e);
            if (entry & kDbMapNeverChoose)
                continue;
            const uint16_t free = DbMapFree(entry);
            if (free < needed)
                continue;
            const uint32_t number = DbDataPageOf(m, e);
            uint8_t* candidate = MmGetPage(_db_current->File(file), DbDataPagePhysical(number), 1, kTakeNewPage);
            if (candidate == nullptr) {
                DbpReleaseMapPage(map, MM_RELEASE_KEEP);
                return Scan::kFailed;
            }
            int16_t fixes = 0, changes = 0;
            uint8_t state = 0;
            MmGetPageState(candidate, &state, &fixes, &changes);
            if (fixes != 1) {
                DbpNoteMark(kDbpMarkHeldSkipped);
                MmHeldPage(candidate, 1, kGiveBackHeld);
                continue;
            }
            ClSlotDirectory directory(candidate);
            *overhead = 0;
            bool checked = false;
            if (wholePage) {
                DbpSetMapEntry(map, e, static_cast<uint16_t>(entry | kDbMapWholePage));
            } else if (free == kDbFreeUnallocated) {
                directory.Initialise();
                *overhead = 4;
                DbpNoteMark(kDbpMarkPageInit);
            } else if (!(checked = MmIsChecked(candidate)) && !directory.IsSound()) {
                MmHeldPage(candidate, 1, kGiveBackHeld);
                DbpReleaseMapPage(map, MM_RELEASE_KEEP);
                DB_CORRUPT(kDbErrPageAccess);
                return Scan::kFailed;
            } else if (!directory.CanTake(size)) {
                // Full of slots (an address names at most slot 1023), or its
                // space map entry promised more than the page has.
                DbpNoteMark(kDbpMarkSlotLimit);
                MmHeldPage(candidate, 1, kGiveBackHeld);
                continue;
            }
            if (!wholePage && !checked)
                MmNoteChecked(candidate);  // initialised or found sound
            MmHeldPage(candidate, 1, MM_END_EXCLUSIVE);
            DbpReleaseMapPage(map, MM_RELEASE_KEEP);
            *page = candidate;
            *pageNumber = number;
            return Scan::kFound;
        }
        bounds->SetRead(run, DbpMapRunLargest(map, run));
    }
    // Every run read anew, so the header gets the largest value there is.
    uint16_t largest = 0;
    for (uint32_t run = 0; run < kDbMapRuns; ++run) {
        bounds->SetRead(run, DbpMapRunLargest(map, run));
        largest = std::max(largest, bounds->m_run[run]);
    }
    // Nothing fits: lower the summary to what was seen.
    DbSetMapWord(header, m, DbMapWithFree(DbMapWord(header, m), largest));
    DbpReleaseHeaderPage(header, MM_CHANGED);
    DbpReleaseMapPage(map, MM_RELEASE_KEEP);
    DbpNoteMark(kDbpMarkMapExhausted);
    return Scan::kNoRoom;
}

}  // namespace

uint8_t* DbpFindSpace(uint16_t file, dba hint, uint16_t size, uint32_t* pageNumber, uint16_t* overhead)
{
    _db_error = 0;
    if (size > kDbWholePageRequest) {
        _db_error = kDbErrBadSlotOrSize;
        return nullptr;
    }
    // The page held for record access must not look held by another.
    DbpLetGoDataPage();
    const uint16_t needed = size <= kDbMaxRecord ? static_cast<uint16_t>(size + 2) : kDbWholePageRequest;
    const uint32_t hintPage = DbaPage(hint) == 0 ? 1 : DbaPage(hint);
    int lower = static_cast<int>(DbDataPageMap(hintPage));
    int upper = lower;
    uint8_t* header = DbpGetHeaderPage(file, MM_FIX);
    if (header == nullptr)
        return nullptr;
    for (;;) {
        int chosen = -1;
        if (lower >= 0 && DbMapFree(DbMapWord(header, lower)) >= needed)
            chosen = lower;
        else if (upper < static_cast<int>(kDbMapPages) && DbMapFree(DbMapWord(header, upper)) >= needed)
            chosen = upper;
        if (chosen < 0) {
            if (lower >= 0)
                --lower;
            if (upper < static_cast<int>(kDbMapPages))
                ++upper;
            if (lower < 0 && upper >= static_cast<int>(kDbMapPages)) {
                DbpReleaseHeaderPage(header, MM_RELEASE_KEEP);
                _db_error = kDbErrNoRoom;
                return nullptr;
            }
            continue;
        }
        uint8_t* page = nullptr;
        const Scan scan = ScanMap(file, header, static_cast<uint32_t>(chosen), size, needed, &page, pageNumber,
                                  overhead);
        if (scan == Scan::kFound) {
            DbpReleaseHeaderPage(header, MM_RELEASE_KEEP);
            _db_error = 0;
            return page;
        }
        if (scan == Scan::kFailed) {
            DbpReleaseHeaderPage(header, MM_RELEASE_KEEP);
            _db_error = kDbErrPageAccess;
            return nullptr;
        }
        if (chosen == lower)
            --lower;
        else
            ++upper;
    }
}
