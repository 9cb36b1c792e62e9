#include "platform/win/heapmin.h"

#include <malloc.h>

#include <algorithm>
#include <atomic>

namespace {

// When the free space was last looked at.
std::atomic<int64_t> s_lookedAt{INT64_MIN};
// The least free space seen since the last trim (the free space a trim
// leaves counts as seen). Calls from two threads at once may trim once too
// often or too seldom, which costs time and nothing else.
std::atomic<size_t> s_leastFree{0};

}  // namespace

bool WinHeapMin(std::chrono::milliseconds every)
{
    const int64_t now =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    const int64_t lookedAt = s_lookedAt.load(std::memory_order_relaxed);
    if (lookedAt != INT64_MIN && now - lookedAt < every.count())
        return false;
    s_lookedAt.store(now, std::memory_order_relaxed);
    const size_t free = mallinfo2().fordblks;
    const size_t least = std::min(s_leastFree.load(std::memory_order_relaxed), free);
    if (free - least <= kWinHeapMinFree) {
        s_leastFree.store(least, std::memory_order_relaxed);
        return false;
    }
    const bool gave = malloc_trim(0) != 0;
    s_leastFree.store(mallinfo2().fordblks, std::memory_order_relaxed);
    return gave;
}
