// Record operations of the page layer: fix, create, resize, delete, mark.
#include "recdb/dbapage.h"
#include "recdb/dbopen.h"
#include "recdb/pagecache.h"
#include "recdb/pagelayout.h"
#include "recdb/slotdirectory.h"
#include "recdb/spacebounds.h"
#include "recdb/spacemap.h"

namespace {

constexpr uint16_t kUpdateExclusive = MM_FIX | MM_CHANGED | MM_EXCLUSIVE;           // 0x1081
// Takes back the changed mark along with the fix, for requests that failed before altering the
// page.
constexpr uint16_t kReleaseUnchanged = MM_RELEASE_KEEP | MM_UNCHANGED;                // 0x102

// Shared by both fix calls. On success exactly one fix stays with the caller; on failure none does
// and *record is null.
bool FixRecord(uint16_t file, dba address, uint16_t bits, uint8_t** record, uint16_t* length)
{
    _db_error = 0;
    *record = nullptr;
    // Slot 0 names a whole-page record, which has no slot entry to locate.
    if (DbaSlot(address) == 0)
        return DbFail(kDbErrBadSlotOrSize);
    uint8_t* page = DbpGetRecordPage(file, address, bits);
    if (page == nullptr)
        return false;
    if (!DbpLocateSlot(address, page, record, length)) {
        DbpReleaseDataPage(page, (bits & MM_CHANGED) ? kReleaseUnchanged : uint16_t{MM_RELEASE_KEEP});
        *record = nullptr;
        // Set after the release, so this is the code the caller finds.
        return DbFail(kDbErrBadSlot);
    }
    return true;
}

// Fetches the page of address for moving its records: fixed, changed and
// exclusive, and held by nobody else.
uint8_t* FetchForMove(uint16_t file, dba address)
{
    // A page kept between calls carries a fix of its own, which would make the count below 2 and
    // refuse the move.
    DbpLetGoDataPageAt(file, DbDataPagePhysical(DbaPage(address)));
    uint8_t* page = DbpGetPage(file, address, kUpdateExclusive);
    if (page == nullptr)
        return nullptr;
    int16_t fixes = 0, changes = 0;
    uint8_t state = 0;
    MmGetPageState(page, &state, &fixes, &changes);
    // One fix is the request just made. Any further fix belongs to someone who may hold pointers
    // into the page, and moving records would leave those pointing at wrong bytes.
    if (fixes != 1) {
        MmHeldPage(page, 1, kGiveBackHeld);
        _db_error = kDbErrPageHeld;
        return nullptr;
    }
    return page;
}

}  // namespace

bool DbpFixRecord(uint16_t file, dba address, uint8_t** record, uint16_t* length)
{
    return FixRecord(file, address, MM_FIX, record, length);
}

bool DbpFixRecordForUpdate(uint16_t file, dba address, uint8_t** record, uint16_t* length)
{
    // The page is marked changed at once, so the caller can write through *record and needs no
    // DbpMarkRecordChanged.
    return FixRecord(file, address, MM_FIX | MM_CHANGED, record, length);
}

bool DbpReleaseRecord(uint8_t* record)
{
    _db_error = 0;
    // Only the page base matters, so any record of the page will do; each call gives back one fix.
    return DbpReleaseDataPage(DbpPageOfRecord(record), MM_RELEASE_KEEP);
}

bool DbpMarkRecordChanged(uint8_t* record)
{
    _db_error = 0;
    // Without MM_RELEASE_KEEP the fix stays, so DbpReleaseRecord is still due afterwards.
    return DbpReleaseDataPage(DbpPageOfRecord(record), MM_CHANGED);
}

bool DbpCreateRecord(uint16_t file, dba hint, uint16_t size, dba* address, uint8_t** record)
{
    _db_error = 0;
    *record = nullptr;
    if (size > kDbMaxRecord)
        return DbFail(kDbErrBadSlotOrSize);
    return DbpCreateRecords(file, hint, &size, 1, 0, kDbpNoRoot, address, record);
}

// Finds one page for the whole group, enters the records in its slot directory, then books the
// space in the space map. Addresses are written only on success; after a failure past the count
// check the record pointers are null.
bool DbpCreateRecords(uint16_t file, dba hint, const uint16_t* sizes, uint32_t count, uint16_t reserve,
                      uint32_t root, dba* addresses, uint8_t** records)
{
    _db_error = 0;
    if (count == 0 || count > kDbpMaxGroup)
        return DbFail(kDbErrBadSlotOrSize);
    // Summed in 32 bits because four sizes and the reserve can exceed 65535; the cast below is
    // made only after the limit check.
    uint32_t bytes = reserve;
    for (uint32_t i = 0; i < count; ++i) {
        records[i] = nullptr;
        bytes += sizes[i];
    }
    // Each record needs a 2-byte slot entry, and kDbMaxRecord (4090) already leaves room for one,
    // so the total may reach 4092. Four records use 8 bytes for entries, leaving 4084 for their
    // sizes and the reserve together.
    if (bytes + 2 * count > kDbMaxRecord + 2)
        return DbFail(kDbErrBadSlotOrSize);
    uint32_t pageNumber = 0;
    uint16_t overhead = 0;
    uint8_t* page = DbpFindSpace(file, hint, static_cast<uint16_t>(bytes), &pageNumber, &overhead, count);
    if (page == nullptr)
        return false;
    ClSlotDirectory directory(page);
    // Starts at 4 when the page was initialised for this request, else 0. If Append then reports
    // 102 bytes, used is 106 and the fresh page's free value goes from 4096 to 3990. The reserve
    // is not booked, as it only steers the choice of page.
    int used = overhead;
    uint16_t slots[kDbpMaxGroup] = {};
    // Append enters the whole group in one call, and is used only when no slot is deleted;
    // otherwise each record is inserted singly and its cost added up.
    if (!directory.HasDeleted()) {
        used += directory.Append(sizes, count, slots);
    } else {
        for (uint32_t i = 0; i < count; ++i) {
            uint16_t taken = 0;
            slots[i] = directory.Insert(sizes[i], &taken);
            used += taken;
        }
    }
    // kDbpNoRoot equals the largest count, so it never passes this test. The same condition below
    // has DbpUpdateFreeSpace mark the space map entry and the header.
    if (root < count)
        directory.MarkRoot(slots[root]);
    // Only the page number of the address is used here, so the first slot stands for the whole
    // group.
    if (!DbpUpdateFreeSpace(file, DbaMake(pageNumber, slots[0]), -used, root < count)) {
        DbpReleaseDataPage(page, MM_RELEASE_KEEP);
        return false;
    }
    // The new records are written and read next: their page stays at hand
    // (it may be kept already).
    DbpHoldDataPage(page, _db_current->File(file), DbDataPagePhysical(pageNumber), MM_FIX | MM_CHANGED);
    // A later insert may shift the records before it: offsets are read last.
    for (uint32_t i = 0; i < count; ++i) {
        addresses[i] = DbaMake(pageNumber, slots[i]);
        records[i] = page + directory.Offset(slots[i]);
    }
    return true;
}

// Needs the page to itself: a caller that still has a record of it fixed gets kDbErrPageHeld and
// should use DbpResizeFixedRecord.
bool DbpResizeRecord(uint16_t file, dba address, uint16_t size, uint8_t** record)
{
    _db_error = 0;
    *record = nullptr;
    if (size > kDbMaxRecord)
        return DbFail(kDbErrBadSlotOrSize);
    uint8_t* page = FetchForMove(file, address);
    if (page == nullptr)
        return false;
    ClSlotDirectory directory(page);
    uint8_t* bytes = nullptr;
    uint16_t oldSize = 0;
    if (!directory.Locate(DbaSlot(address), &bytes, &oldSize)) {
        MmHeldPage(page, 1, kGiveBackHeld);
        return DbFail(kDbErrBadSlot);
    }
    // When there is no room the page goes back with its changed and exclusive marks undone, and
    // the record keeps its old size.
    if (!directory.Resize(DbaSlot(address), size)) {
        MmHeldPage(page, 1, kGiveBackHeld);
        return DbFail(kDbErrNoRoom);
    }
    // Ends only the exclusive mark, since the records have finished moving; the fix stays and
    // passes to the caller.
    MmHeldPage(page, 1, MM_END_EXCLUSIVE);
    const int delta = static_cast<int>(size) - static_cast<int>(oldSize);
    // Growth lowers the free value: from 10 to 30 bytes delta is 20 and the page loses 20. An
    // unchanged size leaves the space map alone.
    if (delta != 0 && !DbpUpdateFreeSpace(file, address, -delta)) {
        MmHeldPage(page, 1, MM_RELEASE_KEEP);
        return false;
    }
    // The record is written next: its page stays at hand.
    DbpHoldDataPage(page, _db_current->File(file), DbDataPagePhysical(DbaPage(address)), MM_FIX | MM_CHANGED);
    *record = bytes;
    return true;
}

// Works on the page the caller already holds instead of fetching it, so it first proves that
// *record, address and holds agree. It neither adds nor releases a fix, and *record is left as it
// is on success and failure alike.
bool DbpResizeFixedRecord(uint16_t file, dba address, uint16_t size, uint32_t holds, uint8_t** record)
{
    _db_error = 0;
    if (size > kDbMaxRecord || DbaSlot(address) == 0)
        return DbFail(kDbErrBadSlotOrSize);
    uint8_t* page = DbpPageOfRecord(*record);
    // The caller's fixes must be all the page has: its records move.
    if (!DbpOnlyHolder(page, holds))
        return DbFail(kDbErrPageHeld);
    DB_DATA_FILE* owner = nullptr;
    uint32_t physical = 0;
    // The kept-page entry is asked first, then the cache; the page found must be the very one that
    // file and address name.
    if (_db_current == nullptr ||
        (!DbpKeptPageOwner(page, &owner, &physical) && MmGetPageOwner(page, &owner, &physical) == nullptr) ||
        owner != _db_current->File(file) ||
        physical != DbDataPagePhysical(DbaPage(address)))
        return DbFail(kDbErrBadSlot);
    ClSlotDirectory directory(page);
    uint8_t* bytes = nullptr;
    uint16_t oldSize = 0;
    // Comparing the pointers catches a stale *record whose bytes have since moved within the page.
    if (!directory.Locate(DbaSlot(address), &bytes, &oldSize) || bytes != *record)
        return DbFail(kDbErrBadSlot);
    // Marked changed before any byte moves, and unmarked again if the resize finds no room; the
    // fixes stay in both cases.
    if (!DbpReleaseDataPage(page, MM_CHANGED))
        return false;
    if (!directory.Resize(DbaSlot(address), size)) {
        (void)DbpReleaseDataPage(page, MM_UNCHANGED);
        return DbFail(kDbErrNoRoom);
    }
    const int delta = static_cast<int>(size) - static_cast<int>(oldSize);
    return delta == 0 || DbpUpdateFreeSpace(file, address, -delta);
}

bool DbpDeleteRecord(uint16_t file, dba address)
{
    _db_error = 0;
    if (DbaSlot(address) == 0)
        return DbFail(kDbErrBadSlotOrSize);
    uint8_t* page = FetchForMove(file, address);
    if (page == nullptr)
        return false;
    ClSlotDirectory directory(page);
    uint8_t* bytes = nullptr;
    uint16_t length = 0;
    // Catches slots that do not exist or are already deleted, so deleting twice gives
    // kDbErrBadSlot.
    if (!directory.Locate(DbaSlot(address), &bytes, &length)) {
        MmHeldPage(page, 1, kGiveBackHeld);
        return DbFail(kDbErrBadSlot);
    }
    const uint16_t freed = directory.Remove(DbaSlot(address));
    // The fix and the exclusive mark go back together, while the changed mark stays so that the
    // page is written later.
    MmHeldPage(page, 1, MM_RELEASE_KEEP | MM_END_EXCLUSIVE);
    // The freed bytes are added to the page's free value, except that DbpUpdateFreeSpace takes
    // 4095 to mean the page becomes unallocated.
    return DbpUpdateFreeSpace(file, address, freed);
}

// Sets the root mark in three places in turn: the record's slot, the page's space map entry and
// the header entry of that map page. Each page is released before the next is fetched. Marks are
// only added, so repeating the call does no harm.
bool DbpMarkRoot(uint16_t file, dba address)
{
    _db_error = 0;
    if (DbaSlot(address) == 0)
        return DbFail(kDbErrBadSlotOrSize);
    uint8_t* page = DbpGetRecordPage(file, address, MM_FIX | MM_CHANGED);
    if (page == nullptr)
        return false;
    ClSlotDirectory directory(page);
    const uint32_t slot = DbaSlot(address);
    // The range test comes first so that IsDeleted is asked only about slots that exist; the two
    // cases report different codes.
    if (slot > directory.Count() || directory.IsDeleted(slot)) {
        DbpReleaseDataPage(page, kReleaseUnchanged);
        return DbFail(slot > directory.Count() ? kDbErrBadSlotOrSize : kDbErrBadSlot);
    }
    directory.MarkRoot(slot);
    DbpReleaseDataPage(page, MM_RELEASE_KEEP);

    const uint32_t pageNumber = DbaPage(address);
    const uint32_t m = DbDataPageMap(pageNumber);
    uint8_t* map = DbpGetMapPage(file, m, MM_FIX | MM_CHANGED);
    if (map == nullptr)
        return DbFail(kDbErrPageAccess);
    const uint32_t e = DbDataPageEntry(pageNumber);
    // OR keeps the free value and the other flags of the entry.
    DbpSetMapEntry(map, e, static_cast<uint16_t>(DbMapWord(map, e) | kDbMapRootMark));
    if (!DbpReleaseMapPage(map, MM_RELEASE_KEEP))
        return false;
    uint8_t* header = DbpGetHeaderPage(file, MM_FIX | MM_CHANGED);
    if (header == nullptr)
        return false;
    DbSetMapWord(header, m, static_cast<uint16_t>(DbMapWord(header, m) | kDbMapRootMark));
    return DbpReleaseHeaderPage(header, MM_RELEASE_KEEP);
}
