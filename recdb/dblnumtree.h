// A numbered set's link value handled by position (from 1), whatever its
// form: 0, a single partner, or a numbered tree. Each change writes the
// source's link field when the link value changes. Internal to the
// numbered-set operations.
#pragma once

#include <cstdint>

#include "recdb/dblblock.h"
#include "recdb/settree.h"

// The number of partners.
bool DblNumCount(CLBL* block, uint32_t* count);
// The partner at position n; *found false when there are fewer than n.
bool DblNumAt(CLBL* block, uint32_t n, DBT_ENTRY* entry, bool* found);
// The position of the first partner with the entry's address; 0 when absent.
bool DblNumFind(CLBL* block, dba partner, uint32_t* position, DBT_ENTRY* entry);
// Places entry so that it gets position n (1 .. count + 1).
bool DblNumInsertAt(CLBL* block, uint32_t n, DBT_ENTRY entry);
// Removes the partner at position n (1 .. count); *removed receives it.
bool DblNumRemoveAt(CLBL* block, uint32_t n, DBT_ENTRY* removed);
