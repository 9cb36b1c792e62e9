// The process-wide cache of 4096-byte pages through which the record
// database reads and changes every page of its data files.
//
// Callers fix a page (MmGetPage), work on its buffer in place, mark it
// changed and release it (MmHeldPage / MmReleasePage). Released pages stay
// cached in least-recently-used order; a changed page is written back when
// its buffer is reused, on MM_WRITE_BACK (flush) and at the last MmStop.
// A failing read or write asks the installed error hook whether to retry.
//
// Lifetime: created by the first MmStart (database open), counted by later
// ones, released by the last MmStop. Used from the engine's thread only,
// unlocked. Every operation that returns a buffer sets `_db_error`
// (recdb/dbopen.h) to 0 first and to a cache code (501-509) on failure.
//
// A data file must not be destroyed while the cache holds pages of it:
// before closing a file, apply MM_RESET | MM_DROP to it and then
// MmDetachFile, which forgets the pages whose write-back failed (the file's
// latched error, DB_DATA_FILE::GetFirstError, reports the loss).
#pragma once

#include <cstdint>
#include <vector>

#include "recdb/container.h"

// Request bits; several may be combined.
constexpr uint16_t MM_FIX = 0x0001;            // fix count + 1
constexpr uint16_t MM_RELEASE_KEEP = 0x0002;   // fix count - 1; joins the released list when unfixed
constexpr uint16_t MM_RELEASE = 0x0004;        // fix count - 1
constexpr uint16_t MM_DROP = 0x0008;           // leaves the cache (written first when changed)
constexpr uint16_t MM_RESET = 0x0010;          // fix count = 0; a nonzero change count becomes 1
constexpr uint16_t MM_READ = 0x0020;           // read from the data file (implied for an uncached page)
constexpr uint16_t MM_WRITE_BACK = 0x0040;     // write when changed; an unfixed page then counts as unchanged
constexpr uint16_t MM_CHANGED = 0x0080;        // change count + 1
constexpr uint16_t MM_UNCHANGED = 0x0100;      // change count - 1
constexpr uint16_t MM_EXTEND = 0x0200;         // with MM_READ: the file must reach the page's end (grown with MM_CHANGED, else 508)
constexpr uint16_t MM_PRESENT_ONLY = 0x0800;   // deliver only a cached, fixed page; apply only the exclusive bits
constexpr uint16_t MM_EXCLUSIVE = 0x1000;      // mark the page taken exclusively
constexpr uint16_t MM_END_EXCLUSIVE = 0x2000;  // clear the exclusive mark (before the 509 test)
// Gives back a page taken exclusively and left as it was.
constexpr uint16_t kGiveBackHeld = MM_RELEASE_KEEP | MM_UNCHANGED | MM_END_EXCLUSIVE;  // 0x2102

// Descriptor state bits (MmGetPageState).
constexpr uint8_t MM_STATE_IN_LRU = 0x02;
constexpr uint8_t MM_STATE_RELEASED_LIST = 0x04;
constexpr uint8_t MM_STATE_WRITE_FAILED = 0x08;
constexpr uint8_t MM_STATE_EXCLUSIVE = 0x10;

// Asked with the failing data file when a page read or write fails; 1 repeats the operation.
typedef int (*MM_ERROR_HOOK)(DB_DATA_FILE* file);

// The cache size in pages for the next creation (4096 at start). Refused
// (false, size unchanged) while a cache exists. A size below 2 makes every
// request fail with 501.
bool MmSetCacheSize(uint16_t pages);
uint16_t MmGetCacheSize();
// Installs the error hook; null removes it.
void MmSetErrorHook(MM_ERROR_HOOK hook);

// count must be 1 (507). The page buffer, or null with `_db_error` set.
uint8_t* MmGetPage(DB_DATA_FILE* file, uint32_t page, int count, uint16_t bits);
// A request on a fixed page by its buffer (506 when it belongs to no fixed page).
uint8_t* MmHeldPage(uint8_t* buffer, int count, uint16_t bits);
// For a fixed page: the buffer and its state; otherwise null and zeros.
uint8_t* MmGetPageState(uint8_t* buffer, uint8_t* state, int16_t* fixCount, int16_t* changeCount);
uint8_t* MmGetPageOwner(uint8_t* buffer, DB_DATA_FILE** file, uint32_t* page);
// MmHeldPage(buffer, 1, bits) with every error turned into 1.
uint8_t* MmReleasePage(uint8_t* buffer, uint16_t bits);
// MmGetPage(data file `index` of `_db_current`, page 0, 1, bits) with every
// error turned into 1. Defined beside the database context, which it reads.
uint8_t* MmGetHeaderPage(uint16_t index, uint16_t bits);

// Whether a fixed page's contents were checked (MmNoteChecked) since the
// page was last read from its file. The page level checks what a page read
// from a file holds once, not on every fix: its own changes keep a page
// sound. For a space map page the mark says that the bounds kept for it
// (recdb/spacebounds.h) were made after the read.
bool MmIsChecked(const uint8_t* buffer);
void MmNoteChecked(const uint8_t* buffer);

// Applies bits to every cached page of file (null: of every file), pages in
// page order. A page in an LRU list is skipped unless bits hold MM_DROP or
// MM_WRITE_BACK. Nothing without a cache. Stops at nothing: every page is
// tried, and `_db_error` keeps the first failure.
void MmApplyToFile(DB_DATA_FILE* file, uint16_t bits);
// The numbers of file's changed pages, ascending (emptied first).
void MmListChangedPages(DB_DATA_FILE* file, std::vector<uint32_t>* pages);
// Forgets every page the cache still holds for file (those whose
// write-back failed), unwritten; their buffers become free. True when
// nothing changed was lost.
bool MmDetachFile(DB_DATA_FILE* file);

void MmStart();
// At the last stop: writes back every changed page, then frees the cache.
void MmStop();

// --- Test hooks
// Number of open counts (0: no cache).
int MmTestOpenCount();
// The pages in the free list (releasedList false) or the released list,
// head first: their page numbers, or -1 for a descriptor without a page.
std::vector<int64_t> MmTestListPages(bool releasedList);
