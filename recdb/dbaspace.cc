// DbpFindSpace: choosing a data page with room for new records. The hint's
// own page is asked first; then space map pages are probed outwards from the
// hint's (m0, m0 - 1, m0 + 1, ...) by their header summaries, and a chosen
// one is scanned for its first entry with room, passing the runs of entries
// its bounds (recdb/spacebounds.h) rule out.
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
enum class Take { kTaken, kPassed, kFailed };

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

// Takes a page kept for record access that nobody else holds, fixed for
// the caller through its entry, as TakePage takes a page of the page cache.
Take TakeKeptPage(uint8_t* kept, uint16_t size, uint32_t records, uint8_t** page, uint16_t* overhead)
{
    ClSlotDirectory directory(kept);
    *overhead = 0;
    if (!MmIsChecked(kept) && !directory.IsSound()) {
        DbpReleaseDataPage(kept, MM_RELEASE_KEEP);
        DB_CORRUPT(kDbErrPageAccess);
        return Take::kFailed;
    }
    if (!directory.CanTake(size, records)) {
        DbpNoteMark(kDbpMarkSlotLimit);
        DbpReleaseDataPage(kept, MM_RELEASE_KEEP);
        return Take::kPassed;
    }
    if (!DbpReleaseDataPage(kept, MM_CHANGED)) {
        DbpReleaseDataPage(kept, MM_RELEASE_KEEP);
        return Take::kFailed;
    }
    DbpNoteMark(kDbpMarkKeptTaken);
    *page = kept;
    return Take::kTaken;
}

// Takes data page `number`, whose space map entry says `free`, for new
// records of size bytes in all: fixed, changed and no longer exclusive. A
// page another holder has fixed, or one that cannot take them after all, is
// passed over.
Take TakePage(uint16_t file, uint32_t number, uint16_t free, uint16_t size, uint32_t records, uint8_t** page,
              uint16_t* overhead)
{
    const uint32_t physical = DbDataPagePhysical(number);
    if (free != kDbFreeUnallocated && size != kDbWholePageRequest) {
        if (uint8_t* kept = DbpTakeKeptDataPage(file, physical))
            return TakeKeptPage(kept, size, records, page, overhead);
    }
    // A page held for record access must not look held by another.
    DbpLetGoDataPageAt(file, physical);
    uint8_t* candidate = MmGetPage(_db_current->File(file), physical, 1, kTakeNewPage);
    if (candidate == nullptr)
        return Take::kFailed;
    int16_t fixes = 0, changes = 0;
    uint8_t state = 0;
    MmGetPageState(candidate, &state, &fixes, &changes);
    if (fixes != 1) {
        DbpNoteMark(kDbpMarkHeldSkipped);
        MmHeldPage(candidate, 1, kGiveBackHeld);
        return Take::kPassed;
    }
    ClSlotDirectory directory(candidate);
    *overhead = 0;
    const bool wholePage = size == kDbWholePageRequest;
    bool checked = false;
    if (wholePage) {
        // The page takes no slot directory.
    } else if (free == kDbFreeUnallocated) {
        directory.Initialise();
        *overhead = 4;
        DbpNoteMark(kDbpMarkPageInit);
    } else if (!(checked = MmIsChecked(candidate)) && !directory.IsSound()) {
        MmHeldPage(candidate, 1, kGiveBackHeld);
        DB_CORRUPT(kDbErrPageAccess);
        return Take::kFailed;
    } else if (!directory.CanTake(size, records)) {
        // Full of slots (an address names at most slot 1023), or its
        // space map entry promised more than the page has.
        DbpNoteMark(kDbpMarkSlotLimit);
        MmHeldPage(candidate, 1, kGiveBackHeld);
        return Take::kPassed;
    }
    if (!wholePage && !checked)
        MmNoteChecked(candidate);  // initialised or found sound
    MmHeldPage(candidate, 1, MM_END_EXCLUSIVE);
    *page = candidate;
    return Take::kTaken;
}

// The hint's own page, when its space map entry says it has room: parts of
// one record and records created one after another then share a page, and
// a part that grows right after its creation finds its room there.
Take TakeHintPage(uint16_t file, uint32_t number, uint16_t size, uint32_t records, uint16_t needed, uint8_t** page,
                  uint16_t* overhead)
{
    uint16_t entry = 0;
    if (!DbpReadMapEntry(file, DbDataPageMap(number), DbDataPageEntry(number), &entry)) {
        _db_error = 0;  // the scan meets the same page map and says what is wrong
        return Take::kPassed;
    }
    const uint16_t free = DbMapFree(entry);
    if ((entry & (kDbMapNeverChoose | kDbMapWholePage)) || free == kDbFreeUnallocated || free < needed)
        return Take::kPassed;
    return TakePage(file, number, free, size, records, page, overhead);
}

// Scans space map page m for a page with room; on success *page is fixed,
// changed and no longer exclusive.
Scan ScanMap(uint16_t file, uint8_t* header, uint32_t m, uint16_t size, uint32_t records, uint16_t needed,
             uint8_t** page, uint32_t* pageNumber, uint16_t* overhead)
{
    uint8_t* map = FetchMapForScan(file, header, m);
    if (map == nullptr)
        return Scan::kFailed;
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
            const Take take = TakePage(file, number, free, size, records, page, overhead);
            if (take == Take::kPassed)
                continue;
            if (take == Take::kTaken && size == kDbWholePageRequest)
                DbpSetMapEntry(map, e, static_cast<uint16_t>(entry | kDbMapWholePage));
            DbpReleaseMapPage(map, MM_RELEASE_KEEP);
            if (take == Take::kFailed)
                return Scan::kFailed;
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

// Whether header entry m offers a page with `needed` bytes that the search
// may take. Space map pages are made in order, so a missing one may be made
// only when the one before it is in the file: a damaged header (or a hint
// into a map never made) must not send a new map, and the file with it,
// gigabytes past the file's end.
bool MayChooseMap(uint16_t file, const uint8_t* header, uint32_t m, uint16_t needed)
{
    const uint16_t summary = DbMapWord(header, m);
    if (DbMapFree(summary) < needed)
        return false;
    if ((summary & kDbMapMissing) == 0 || m == 0)
        return true;
    if (DbMapWord(header, m - 1) & kDbMapMissing)
        return false;
    const uint64_t size = _db_current->File(file)->GetSize();
    return size != kDbBadPosition && size > uint64_t{DbMapPagePhysical(m - 1)} * kDbPageSize;
}

}  // namespace

uint8_t* DbpFindSpace(uint16_t file, dba hint, uint16_t size, uint32_t* pageNumber, uint16_t* overhead,
                      uint32_t records)
{
    _db_error = 0;
    if (records == 0 || size > kDbWholePageRequest || (records > 1 && size + 2 * records > kDbMaxRecord + 2)) {
        _db_error = kDbErrBadSlotOrSize;
        return nullptr;
    }
    const uint16_t needed =
        size <= kDbMaxRecord || records > 1 ? static_cast<uint16_t>(size + 2 * records) : kDbWholePageRequest;
    if (DbaPage(hint) != 0 && size != kDbWholePageRequest) {
        uint8_t* page = nullptr;
        const Take take = TakeHintPage(file, DbaPage(hint), size, records, needed, &page, overhead);
        if (take == Take::kFailed) {
            _db_error = kDbErrPageAccess;
            return nullptr;
        }
        if (take == Take::kTaken) {
            *pageNumber = DbaPage(hint);
            _db_error = 0;
            return page;
        }
    }
    const uint32_t hintPage = DbaPage(hint) == 0 ? 1 : DbaPage(hint);
    int lower = static_cast<int>(DbDataPageMap(hintPage));
    int upper = lower;
    uint8_t* header = DbpGetHeaderPage(file, MM_FIX);
    if (header == nullptr)
        return nullptr;
    for (;;) {
        int chosen = -1;
        if (lower >= 0 && MayChooseMap(file, header, static_cast<uint32_t>(lower), needed))
            chosen = lower;
        else if (upper < static_cast<int>(kDbMapPages) && MayChooseMap(file, header, static_cast<uint32_t>(upper), needed))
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
        const Scan scan = ScanMap(file, header, static_cast<uint32_t>(chosen), size, records, needed, &page,
                                  pageNumber, overhead);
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
