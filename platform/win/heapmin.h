// Giving the heap's free memory back to the system after a large piece of
// work, as the CRT's heap compaction does.
//
// The allocator already returns the top of the heap and every large block
// as they are freed; what stays is free space between blocks still in use.
// Advising that away walks every arena and makes the next allocations
// fault their pages in again, which costs more than a search, so it is
// done only when the free space is large enough to matter.
#pragma once

#include <cstddef>

// The free space below which WinHeapMin leaves the heap as it is.
constexpr size_t kWinHeapMinFree = 32u << 20;

// Gives free heap memory back when more than kWinHeapMinFree bytes of it
// lie unused; true when memory went back.
bool WinHeapMin();
