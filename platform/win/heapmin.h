// Giving the heap's free memory back to the system after a large piece of
// work, as the CRT's heap compaction does.
//
// The allocator already returns the top of the heap and every large block
// as they are freed; what stays is free space between blocks still in use.
// Advising that away walks every arena and makes the next allocations
// fault their pages in again, which costs more than a search, so it is
// done only when the free space has grown enough to matter. Space advised
// away still counts as free to the allocator: what counts is the growth
// since the least free space seen after the last trim, or a heap pinned
// by a few blocks would be trimmed again after every search. Even counting
// the free space walks every free block, which on a heap of many small
// holes costs more than a quick search: it is looked at once a second at
// the most.
#pragma once

#include <chrono>
#include <cstddef>

// The growth of free space below which WinHeapMin leaves the heap as it is.
constexpr size_t kWinHeapMinFree = 32u << 20;

// How seldom WinHeapMin looks at the free space.
constexpr std::chrono::milliseconds kWinHeapMinEvery{1000};

// Gives free heap memory back when more than kWinHeapMinFree bytes more of
// it lie unused than at the least since the last time, unless it looked
// less than `every` ago; true when memory went back.
bool WinHeapMin(std::chrono::milliseconds every = kWinHeapMinEvery);
