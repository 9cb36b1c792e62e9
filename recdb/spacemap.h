// The map-page cache: two process-wide entries that keep the last space map
// page and the last file header page fetched for use fixed in the page
// cache between calls, so record access does not fetch them anew for every
// address check and every search for room.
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

// --- Test hooks
bool DbpTestMapCacheOn();
// The private use count of the cached page (-1 when the entry is empty).
int DbpTestMapCacheUses();
