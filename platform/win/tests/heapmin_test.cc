// Heap compaction after a search: free space between blocks in use goes
// back to the system once it has grown past the threshold, and not again
// until more has been freed, though the allocator still counts what went
// back as free; and the free space is looked at once in a while only.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <vector>

#include "platform/win/heapmin.h"

namespace {

// Blocks of which every other one is freed, so that the free space lies
// between blocks in use and stays in the heap. Blocks are below the size
// the allocator maps apart; each set of holes takes larger ones than the
// sets before it, which do not fit in their holes.
struct ClHoles {
    ClHoles(size_t freeBytes, size_t blockBytes)
    {
        for (size_t i = 0; i < 2 * freeBytes / blockBytes; ++i)
            m_blocks.push_back(std::make_unique<char[]>(blockBytes));
        for (size_t i = 0; i < m_blocks.size(); i += 2)
            m_blocks[i].reset();
    }
    std::vector<std::unique_ptr<char[]>> m_blocks;
};

TEST(HeapMin, FreeSpaceGoesBackOnceUntilMoreIsFreed)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's allocator keeps its own heap";
#else
    constexpr std::chrono::milliseconds kAlways{0};
    WinHeapMin(kAlways);  // whatever earlier tests left
    EXPECT_FALSE(WinHeapMin(kAlways)) << "nothing freed since";
    ClHoles first(kWinHeapMinFree + (8u << 20), 16u << 10);
    EXPECT_FALSE(WinHeapMin(std::chrono::hours(1))) << "looked too lately";
    EXPECT_TRUE(WinHeapMin(kAlways));
    EXPECT_FALSE(WinHeapMin(kAlways)) << "what went back is not given back again";
    ClHoles small(4u << 20, 24u << 10);
    EXPECT_FALSE(WinHeapMin(kAlways)) << "a little more free space is left as it is";
    ClHoles second(kWinHeapMinFree + (8u << 20), 32u << 10);
    EXPECT_TRUE(WinHeapMin(kAlways));
#endif
}

}  // namespace
