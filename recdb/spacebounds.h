// Bounds that let the search for room (DbpFindSpace) pass over the full
// part of a space map page without reading it: for each run of 16 entries,
// an upper bound of the largest free value a new record could take there
// (entries never chosen count as 0). A scan reads only the runs whose
// bound reaches the space it needs, and still takes the first entry with
// room, as a scan of every entry would.
//
// Rules:
//  1. A bound is never below the largest choosable free value of its run:
//     every space map entry is written through DbpSetMapEntry, which raises
//     its run's bound at once.
//  2. Only a scan that has read a whole run lowers its bound, to the
//     largest value it read.
//  3. A map page's bounds hold only while the page cache has not read the
//     page anew since they were made (MmIsChecked): the first use after a
//     read, or after DbpForgetMapBounds, starts them over at 4095 (every
//     run is read).
//
// The bounds live in memory only and belong to the engine's thread.
#pragma once

#include <cstdint>

#include "recdb/pagelayout.h"

constexpr uint32_t kDbMapRun = 16;
constexpr uint32_t kDbMapRuns = kDbMapEntries / kDbMapRun;

// Writes entry e of a space map page the caller holds fixed.
void DbpSetMapEntry(uint8_t* map, uint32_t e, uint16_t word);
// The kDbMapRuns bounds of a space map page the caller holds fixed; the
// scan may lower them (rule 2). Valid while the page stays fixed.
uint16_t* DbpMapBounds(uint8_t* map);
// The largest choosable free value of run r of a space map page.
uint16_t DbpMapRunLargest(const uint8_t* map, uint32_t run);
// Forgets every page's bounds (a database closes or undoes its changes).
void DbpForgetMapBounds();
