/*
 * Finds the places in one document where every word of a near group stands within a window, by
 * moving one cursor per word forward under a shared high mark.
 */
#include "engine/wordindex/morphnear.h"

#include <algorithm>

namespace {
constexpr uint32_t kMaxDistance = 12;
constexpr uint32_t kEndPosition = 0xFFFFFFFF;  // never a position: ends the walk
}  // namespace

uint32_t MorphNearWindow(size_t words, uint32_t distance)
{
    const uint32_t c = std::min(distance, kMaxDistance);
    return static_cast<uint32_t>(words) * (c / 6 + 1) + c - 1;
}

void MorphNearPositions(const std::vector<std::vector<uint32_t>>& lists, uint32_t distance, std::vector<uint32_t>* out)
{
    if (lists.empty())
        return;
    const uint32_t w = MorphNearWindow(lists.size(), distance);
    std::vector<size_t> cursor(lists.size(), 0);
    // hi in 64 bits: it grows past the greatest position before the walk ends.
    uint64_t hi = w;
    for (;;) {
        uint32_t lo = kEndPosition;
        for (size_t j = 0; j < lists.size(); ++j) {
            const std::vector<uint32_t>& list = lists[j];
            while (cursor[j] < list.size() && list[cursor[j]] < hi - w)
                ++cursor[j];
            if (cursor[j] >= list.size() || list[cursor[j]] == kEndPosition)
                return;
            lo = std::min(lo, list[cursor[j]]);
            hi = std::max<uint64_t>(hi, list[cursor[j]]);
        }
        // lo is then below hi - w, so the next pass moves at least that cursor and the walk cannot
        // stall.
        if (hi - lo > w)
            continue;
        const uint64_t limit = uint64_t{lo} + w;
        for (size_t j = 0; j < lists.size(); ++j) {
            const std::vector<uint32_t>& list = lists[j];
            out->push_back(list[cursor[j]]);
            while (cursor[j] + 1 < list.size() && list[cursor[j] + 1] < limit)
                out->push_back(list[++cursor[j]]);
        }
        // The cursors stay put, so a position can be taken again: with w = 9, lists {1} and {5}
        // append 1, 5, 1, 5, neither sorted nor free of repeats.
        ++hi;
    }
}
