// The map-page cache: process-wide entries that keep the last space map
// pages, the last file header page and the slotted data pages fetched last
// for record access fixed in the page cache between calls, so record access
// does not fetch them anew for every address check, every search for room,
// every part of a record and every index node it visits again.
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
// The data-page entries (up to three: a record's page, an index's root and
// the leaf an insertion goes into) differ:
//  5. An entry takes a page only when no other holder has it fixed, and
//     only plain fixes (with or without a changed mark) reach it. A page
//     chosen for new records that an entry keeps and nobody else holds is
//     taken through the entry (DbpTakeKeptDataPage); other requests that
//     need a page nobody else holds (a record moved, resized or deleted)
//     first give that page back when no caller holds it
//     (DbpLetGoDataPageAt), and a flush gives back every such page
//     (DbpLetGoDataPage): they see the fix counts and write the pages they
//     would see and write without the entries.
//  6. When one is dropped while callers hold the page, each caller's fix
//     becomes a fix of the page cache, so their releases there balance.
//  7. A page offered while no entry is empty replaces the page a fix
//     reached least lately among those no caller holds (it goes back to the
//     page cache). A cache of fewer than 24 pages gets one entry per eight
//     pages, so that the pages held between calls leave room for the ones an
//     operation fixes itself.
//  8. Space map pages have two entries (one in a cache of fewer than 24
//     pages), so that a file of more than one space map keeps the maps of
//     the pages it reaches in turn: a request for a map page neither holds
//     goes through an empty one, else through the one a request reached
//     least lately among those no caller holds (rule 3 for that entry).
#pragma once

#include <cstdint>

// Space map page m (0..511) of data file `file` of the current database,
// with page-cache request bits. Null with 4 (m too large) or 1 (the page
// cache failed).
uint8_t* DbpGetMapPage(uint16_t file, uint32_t map, uint16_t bits);
// Releases (or marks) a space map page got from DbpGetMapPage. False with 1.
bool DbpReleaseMapPage(uint8_t* page, uint16_t bits);
// The cached space map page m of file when the cache holds it already
// marked changed: a change the caller makes and ends before its next call
// of the page layer needs no fix of its own there (the page stays fixed by
// the cache, rule 1), and is counted as a fix and a release with
// MM_CHANGED would count it. Null otherwise: the caller asks
// DbpGetMapPage.
uint8_t* DbpChangeKeptMapPage(uint16_t file, uint32_t map);
// Entry e of space map page m, read as a fix and release of the page
// would read it; a read of the cached page touches no count. False with 4
// or 1 as DbpGetMapPage.
bool DbpReadMapEntry(uint16_t file, uint32_t map, uint32_t e, uint16_t* entry);
// The file header page of data file `file` of the current database, with
// page-cache request bits, and its release (or mark). Null or false with 1.
uint8_t* DbpGetHeaderPage(uint16_t file, uint16_t bits);
bool DbpReleaseHeaderPage(uint8_t* page, uint16_t bits);
// The cached file header page of data file `file` for a read that ends
// before the caller's next call of the page layer: a fix and a release
// of it would cancel out (rule 2). Null when the cache does not hold it:
// the caller asks DbpGetHeaderPage.
const uint8_t* DbpReadKeptHeaderPage(uint16_t file);
void DbpDropMapCache();
void DbpMapCacheOn();

class DB_DATA_FILE;
// The data-page entries (rules 5 to 7). True when an entry answered a plain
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
// sound) to the entries, which keep it when nobody else holds it (rule 7).
void DbpHoldDataPage(uint8_t* page, DB_DATA_FILE* file, uint32_t physical, uint16_t bits);
// Releases (or marks) a data page fixed through DbpGetPage. False with 1.
bool DbpReleaseDataPage(uint8_t* page, uint16_t bits);
// The page an entry keeps as page `physical` of data file `file` of the
// current database, for new records: fixed once more for the caller,
// counted privately and not marked changed. Null when no entry keeps it or
// anybody else holds it fixed.
uint8_t* DbpTakeKeptDataPage(uint16_t file, uint32_t physical);
// Gives the entries' pages back to the page cache where no caller holds
// them; DbpLetGoDataPageAt only page `physical` of data file `file` of the
// current database.
void DbpLetGoDataPage();
void DbpLetGoDataPageAt(uint16_t file, uint32_t physical);
// The data file and physical page number of a page a data-page entry
// holds; false when none holds it.
bool DbpKeptPageOwner(const uint8_t* page, DB_DATA_FILE** file, uint32_t* physical);
// Whether a data page fixed for record access has no fix besides the
// caller's `holds`: counted by its data-page entry (whose own fix is then
// the page cache's only one) or by the page cache.
bool DbpOnlyHolder(uint8_t* page, uint32_t holds);

// --- Test hooks
bool DbpTestMapCacheOn();
// The private use counts of the cached space map pages, summed (-1 when
// no entry holds one).
int DbpTestMapCacheUses();
