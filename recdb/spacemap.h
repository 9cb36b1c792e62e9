// The map-page cache: three process-wide entries that keep the last space
// map page, the last file header page and the last slotted data page
// fetched for record access fixed in the page cache between calls, so
// record access does not fetch them anew for every address check, every
// search for room and every part of a record.
//
// Rules (for each entry):
//  1. While the entry holds a page, the page cache counts exactly one fix
//     for it (the entry's own); the callers' fixes and changed marks are the
//     entry's private counts.
//  2. A request for the cached page adjusts the private counts; the first
//     changed mark also marks the page changed in the page cache; a request
//     that drops it releases it in the page cache at once.
//  3. A request for another page of the entry's kind first releases the
//     cached page when no caller holds it; the new page becomes the cached
//     one when the entry is empty and the request fixes it.
//  4. DbpDropMapCache releases the entries' fixes when no caller holds the
//     page (otherwise that caller's later release, which then goes to the
//     page cache directly, gives it back) and switches the cache off; while
//     off, every request goes to the page cache. Database open switches it
//     on; close and undo drop it before any page of a file leaves the cache.
// The data-page entry differs:
//  5. It takes a page only when no other holder has it fixed, and only
//     plain fixes (with or without a changed mark) reach it; a fix of
//     another page leaves the held one in place (unlike rule 3). Requests that
//     need a page nobody else holds (a search for room, a record moved,
//     resized or deleted) and a flush first give the page back when no
//     caller holds it (DbpLetGoDataPage): they see the fix counts and write
//     the pages they would see and write without the entry.
//  6. When it is dropped while callers hold the page, each caller's fix
//     becomes a fix of the page cache, so their releases there balance.
#pragma once

#include <cstdint>

// Space map page m (0..511) of data file `file` of the current database,
// with page-cache request bits. Null with 4 (m too large) or 1 (the page
// cache failed).
uint8_t* DbpGetMapPage(uint16_t file, uint32_t map, uint16_t bits);
// Releases (or marks) a space map page got from DbpGetMapPage. False with 1.
bool DbpReleaseMapPage(uint8_t* page, uint16_t bits);
// Entry e of space map page m, read as a fix and release of the page
// would read it; a read of the cached page touches no count. False with 4
// or 1 as DbpGetMapPage.
bool DbpReadMapEntry(uint16_t file, uint32_t map, uint32_t e, uint16_t* entry);
// The file header page of data file `file` of the current database, with
// page-cache request bits, and its release (or mark). Null or false with 1.
uint8_t* DbpGetHeaderPage(uint16_t file, uint16_t bits);
bool DbpReleaseHeaderPage(uint8_t* page, uint16_t bits);
void DbpDropMapCache();
void DbpMapCacheOn();

class DB_DATA_FILE;
// The data-page entry (rules 5 and 6). True when the entry answered a plain
// fix of page `physical` of file: *page is its buffer, or null with 1 when
// the page cache refused the changed mark. False when the caller must ask
// the page cache.
bool DbpFixHeldDataPage(DB_DATA_FILE* file, uint32_t physical, uint16_t bits, uint8_t** page);
// The whole of a plain fix of a record page (recdb/dbapage.h) when the
// data-page entry holds the page, the space map page that describes it is
// the cached one and admits the address, and the request changes no count
// of the page cache: the entry's buffer, counted privately. Null, with
// nothing done, when any of that does not hold.
uint8_t* DbpFixKeptRecordPage(uint16_t file, uint32_t address, uint16_t bits);
// Offers a slotted data page the caller just fixed (plain bits, checked
// sound) to the empty entry, which keeps it when nobody else holds it.
void DbpHoldDataPage(uint8_t* page, DB_DATA_FILE* file, uint32_t physical, uint16_t bits);
// Releases (or marks) a data page fixed through DbpGetPage. False with 1.
bool DbpReleaseDataPage(uint8_t* page, uint16_t bits);
// Gives the entry's page back to the page cache when no caller holds it.
void DbpLetGoDataPage();
// Whether a data page fixed for record access has no fix besides the
// caller's `holds`: counted by the data-page entry (whose own fix is then
// the page cache's only one) or by the page cache.
bool DbpOnlyHolder(uint8_t* page, uint32_t holds);

// --- Test hooks
bool DbpTestMapCacheOn();
// The private use count of the cached page (-1 when the entry is empty).
int DbpTestMapCacheUses();
