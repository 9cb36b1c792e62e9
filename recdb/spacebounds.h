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
// Runs are summed up again in groups, so a scan passes a full stretch of
// 256 entries with one comparison.
constexpr uint32_t kDbMapGroup = 16;
constexpr uint32_t kDbMapGroups = kDbMapRuns / kDbMapGroup;

// The bounds of one space map page: a bound per run, and per group of runs
// the largest of its runs' bounds.
struct DB_MAP_BOUNDS {
    uint16_t m_run[kDbMapRuns];
    uint16_t m_group[kDbMapGroups];

    // The first run from `from` on whose bound reaches needed; kDbMapRuns when none.
    uint32_t NextRun(uint32_t from, uint16_t needed) const;
    // Run r was read whole: its bound becomes the largest value read (rule 2).
    void SetRead(uint32_t r, uint16_t largest);
};

// Writes entry e of a space map page the caller holds fixed.
void DbpSetMapEntry(uint8_t* map, uint32_t e, uint16_t word);
// The bounds of a space map page the caller holds fixed; the scan may
// lower them (rule 2). Valid while the page stays fixed.
DB_MAP_BOUNDS* DbpMapBounds(uint8_t* map);
// The largest choosable free value of run r of a space map page.
uint16_t DbpMapRunLargest(const uint8_t* map, uint32_t run);
// Forgets every page's bounds (a database closes or undoes its changes).
void DbpForgetMapBounds();
