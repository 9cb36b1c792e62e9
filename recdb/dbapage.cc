// Address checks, slot location and the choice of a page with room.
#include "recdb/dbapage.h"

#include "recdb/dbopen.h"
#include "recdb/dbopencorrupt.h"
#include "recdb/pagecache.h"
#include "recdb/pagelayout.h"
#include "recdb/slotdirectory.h"
#include "recdb/spacebounds.h"
#include "recdb/spacemap.h"

namespace {

uint32_t g_marks[kDbpMarkCount];

// The bits that give back what a request on a held page took: its fix, its
// changed mark and its exclusive mark.
uint16_t UndoBits(uint16_t request)
{
    uint16_t bits = MM_RELEASE_KEEP;
    if (request & MM_CHANGED)
        bits |= MM_UNCHANGED;
    if (request & MM_EXCLUSIVE)
        bits |= MM_END_EXCLUSIVE;
    return bits;
}

}  // namespace

uint32_t DbpTestMark(DbpMark mark) { return g_marks[mark]; }
void DbpTestResetMarks()
{
    for (uint32_t& m : g_marks)
        m = 0;
}
void DbpNoteMark(DbpMark mark) { ++g_marks[mark]; }

namespace {

uint8_t* GetPage(uint16_t file, dba address, uint16_t bits, bool mayHold)
{
    const uint32_t pageNumber = DbaPage(address);
    if (pageNumber == 0) {
        _db_error = kDbErrBadPage;
        return nullptr;
    }
    uint16_t entry = 0;
    if (!DbpReadMapEntry(file, DbDataPageMap(pageNumber), DbDataPageEntry(pageNumber), &entry)) {
        _db_error = kDbErrPageAccess;
        return nullptr;
    }
    if (!DbMapEntrySuits(entry, DbaSlot(address))) {
        _db_error = kDbErrBadPage;
        return nullptr;
    }
    const bool wholePage = (entry & kDbMapWholePage) != 0;
    DB_DATA_FILE* dataFile = _db_current->File(file);
    const uint32_t physical = DbDataPagePhysical(pageNumber);
    // A plain fix of a slotted page may find it held for record access.
    const bool plain = mayHold && !wholePage && (bits == MM_FIX || bits == (MM_FIX | MM_CHANGED));
    uint8_t* page = nullptr;
    if (plain && DbpFixHeldDataPage(dataFile, physical, bits, &page))
        return page;
    page = MmGetPage(dataFile, physical, 1, bits);
    if (page == nullptr) {
        _db_error = kDbErrPageAccess;
        return nullptr;
    }
    // A slotted page is checked once after each read from its file; the
    // page level's own changes keep it sound.
    if (!wholePage && !MmIsChecked(page)) {
        if (!ClSlotDirectory(page).IsSound()) {
            MmHeldPage(page, 1, UndoBits(bits));
            DB_CORRUPT(kDbErrPageAccess);
            return nullptr;
        }
        MmNoteChecked(page);
    }
    if (plain)
        DbpHoldDataPage(page, dataFile, physical, bits);
    return page;
}

// The header summary of a space map page after one of its pages got
// newFree bytes free (by delta) or a root: raised, never lowered.
uint16_t RaisedSummary(uint16_t summary, uint16_t newFree, int delta, bool root)
{
    if (delta > 0 && (newFree & kDbFreeMask) > DbMapFree(summary))
        summary = DbMapWithFree(summary, newFree);
    if (root)
        summary |= kDbMapRootMark;
    return summary;
}

}  // namespace

uint8_t* DbpGetPage(uint16_t file, dba address, uint16_t bits)
{
    return GetPage(file, address, bits, false);
}

uint8_t* DbpGetRecordPage(uint16_t file, dba address, uint16_t bits)
{
    if (uint8_t* page = DbpFixKeptRecordPage(file, address, bits))
        return page;
    return GetPage(file, address, bits, true);
}

bool DbpLocateSlot(dba address, uint8_t* page, uint8_t** record, uint16_t* length)
{
    if (!ClSlotDirectory(page).Locate(DbaSlot(address), record, length))
        return DbFail(kDbErrBadSlot);
    return true;
}

bool DbpUpdateFreeSpace(uint16_t file, dba address, int delta, bool root)
{
    const uint32_t pageNumber = DbaPage(address);
    const uint32_t m = DbDataPageMap(pageNumber);
    // Most updates find the space map page kept and already changed.
    uint8_t* map = DbpChangeKeptMapPage(file, m);
    const bool kept = map != nullptr;
    if (!kept)
        map = DbpGetMapPage(file, m, MM_FIX | MM_CHANGED);
    if (map == nullptr)
        return DbFail(kDbErrPageAccess);
    const uint32_t e = DbDataPageEntry(pageNumber);
    const uint16_t entry = DbMapWord(map, e);
    uint16_t newFree;
    if (delta == kDbFreeUnallocated) {
        newFree = kDbFreeUnallocated;
        DbpSetMapEntry(map, e, static_cast<uint16_t>((entry & ~kDbMapWholePage) | kDbFreeUnallocated));
    } else {
        // A page that was just initialised still says 4095: it counts as 4096.
        const int old = DbMapFree(entry) == kDbFreeUnallocated ? 4096 : DbMapFree(entry);
        newFree = static_cast<uint16_t>(old + delta);
        const uint16_t mark = root ? kDbMapRootMark : 0;
        DbpSetMapEntry(map, e, static_cast<uint16_t>(DbMapWithFree(entry, newFree) | mark));
    }
    bool ok = true;
    // Header summaries are raised at once; only DbpFindSpace lowers them.
    // Most updates leave the summary as it is, which the kept header page
    // shows without a fix of its own.
    const bool mayRaise = delta > 0 || root;
    const uint8_t* shown = mayRaise ? DbpReadKeptHeaderPage(file) : nullptr;
    if (mayRaise &&
        (shown == nullptr || RaisedSummary(DbMapWord(shown, m), newFree, delta, root) != DbMapWord(shown, m))) {
        uint8_t* header = DbpGetHeaderPage(file, MM_FIX);
        if (header == nullptr) {
            ok = false;
        } else {
            const uint16_t summary = DbMapWord(header, m);
            const uint16_t raised = RaisedSummary(summary, newFree, delta, root);
            uint16_t release = MM_RELEASE_KEEP;
            if (raised != summary) {
                DbSetMapWord(header, m, raised);
                release |= MM_CHANGED;
            }
            ok = DbpReleaseHeaderPage(header, release);
        }
    }
    if (!kept)
        ok = DbpReleaseMapPage(map, MM_RELEASE_KEEP) && ok;
    return ok ? true : DbFail(kDbErrPageAccess);
}
