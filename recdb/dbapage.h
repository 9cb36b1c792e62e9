// The page layer: records of the data files of the current database
// (`_db_current`), reached by their address (`dba`, recdb/dba.h) in
// slotted data pages (recdb/slotdirectory.h) found through space maps
// (recdb/pagelayout.h). Data files are named by their index in the
// database's list. Every operation clears `_db_error` on entry and leaves
// an engine code there on failure:
//   1 the page cache failed, or a data page reached through a valid address
//     breaks the rules of its slot directory (a corrupt page is reported as
//     a failed page access, so no operation reads past its records);
//   2 slot 0 where a record is meant, or a size above 4090;
//   3 no page has room, or a record cannot grow in its page;
//   4 the page is not allocated or does not suit the slot;
//   5 the slot does not exist or is deleted;
//   6 the page is fixed by another holder.
// After a failure every page the failing operation fixed is released; the
// caller's own fixes stay. A page never receives a 1024th slot (an address
// could not name it): such a page is passed over as full.
#pragma once

#include <cstdint>

#include "recdb/dba.h"
#include "recdb/slotdirectory.h"

// Record access: the page stays fixed until DbpReleaseRecord.
bool DbpFixRecord(uint16_t file, dba address, uint8_t** record, uint16_t* length);
bool DbpFixRecordForUpdate(uint16_t file, dba address, uint8_t** record, uint16_t* length);
bool DbpReleaseRecord(uint8_t* record);
// The page buffer that holds a fixed record. The cache's page buffers
// start at multiples of 4096 (one aligned page area), and the cache refuses
// any other address, so a wrong rounding could not go unnoticed.
inline uint8_t* DbpPageOfRecord(uint8_t* record)
{
    return reinterpret_cast<uint8_t*>(reinterpret_cast<uintptr_t>(record) & ~uintptr_t{kDbPageBytes - 1});
}
bool DbpMarkRecordChanged(uint8_t* record);
// A new record of size zero bytes near hint; its page fixed and changed.
bool DbpCreateRecord(uint16_t file, dba hint, uint16_t size, dba* address, uint8_t** record);
// New records of sizes[0..count) zero bytes, all on one page near hint
// that has reserve bytes more room (so that one of them can grow there
// right away); their addresses and pointers in order. Record number root,
// when below count, gets the root mark as DbpMarkRoot gives it. The page is
// fixed and changed once: one DbpReleaseRecord of any of them releases it.
// At most kDbpMaxGroup records; their bytes, reserve and slot entries must
// fit one page (else 2).
constexpr uint32_t kDbpMaxGroup = 4;
constexpr uint32_t kDbpNoRoot = kDbpMaxGroup;
bool DbpCreateRecords(uint16_t file, dba hint, const uint16_t* sizes, uint32_t count, uint16_t reserve,
                      uint32_t root, dba* addresses, uint8_t** records);
// New bytes are zero; the page stays fixed and changed for the caller.
bool DbpResizeRecord(uint16_t file, dba address, uint16_t size, uint8_t** record);
// Resizes in place the record at address whose page the caller holds
// fixed `holds` times through record access, *record being that record:
// it stays where it starts, its new bytes are zero, and the page's other
// records may move (the caller locates again any other it holds). The
// caller's fixes stay, the page marked changed. 6 when anybody else has
// the page fixed, 3 when the page has no room (nothing changes then).
bool DbpResizeFixedRecord(uint16_t file, dba address, uint16_t size, uint32_t holds, uint8_t** record);
bool DbpDeleteRecord(uint16_t file, dba address);
bool DbpMarkRoot(uint16_t file, dba address);

// Page level.
// The data page of address after checking its space map entry, fetched
// with the page-cache request bits.
uint8_t* DbpGetPage(uint16_t file, dba address, uint16_t bits);
// DbpGetPage for record access: a plain fix (MM_FIX, with or without
// MM_CHANGED) may be answered by the data page held between calls
// (recdb/spacemap.h), so the page goes back only through DbpReleaseRecord,
// DbpMarkRecordChanged or DbpReleaseDataPage.
uint8_t* DbpGetRecordPage(uint16_t file, dba address, uint16_t bits);
bool DbpLocateSlot(dba address, uint8_t* page, uint8_t** record, uint16_t* length);
// Chooses, fixes (changed, not exclusive) and returns a data page with room
// for `records` new records of size bytes in all, their slot entries
// counted (4095 with one record: a whole page): *page number, *overhead 4
// when the page was initialised for this request. The hint's own page is
// taken when it has room; otherwise the first page with room from the
// hint's space map page outwards. A page kept for record access is fixed
// through its entry, so the page goes back only through DbpReleaseDataPage.
uint8_t* DbpFindSpace(uint16_t file, dba hint, uint16_t size, uint32_t* pageNumber, uint16_t* overhead,
                      uint32_t records = 1);
// Adds delta to the page's free value (4095: the page becomes unallocated);
// with root, also sets the root mark on the page's space map entry and its
// header entry (a record root was just made there).
bool DbpUpdateFreeSpace(uint16_t file, dba address, int delta, bool root = false);

// File level.
// Sets the file's size to end after its last allocated data page.
bool DbpTruncateFile(uint16_t file);
bool DbpTruncateFiles();
void DbpFlushAllFiles();

// --- Test hooks: boundary markers counted since the last reset.
enum DbpMark {
    kDbpMarkMapCreated,     // a space map page was created
    kDbpMarkMapExhausted,   // a space map page had no room; its header summary was lowered
    kDbpMarkHeldSkipped,    // a candidate page was held by another holder
    kDbpMarkSlotLimit,      // a candidate page had 1023 slots and was passed over
    kDbpMarkPageInit,       // an unallocated page was initialised
    kDbpMarkKeptTaken,      // a page kept for record access took new records through its entry
    kDbpMarkCount
};
uint32_t DbpTestMark(DbpMark mark);
void DbpTestResetMarks();
void DbpNoteMark(DbpMark mark);
