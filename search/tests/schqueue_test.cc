// The queue of an OR over many operands: after a step its stepped entries
// go back into the order (the later key first, an entry after those whose
// keys are at or past its own) exactly where walking from the back one
// entry at a time would put them, for queues long enough that the search
// reaches and halves (an OR of templates holds hundreds of words).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "search/schqueue.h"

namespace {

struct Entry {
    uint64_t m_key;
    int m_tag;  // tells entries with one key apart
};

// The place walking from the back finds, one entry at a time.
size_t PlaceByWalk(const std::vector<Entry>& queue, size_t end, uint64_t key)
{
    size_t place = end;
    while (place > 0 && queue[place - 1].m_key < key)
        --place;
    return place;
}

std::vector<Entry> Ordered(std::vector<uint64_t> keys)
{
    std::sort(keys.begin(), keys.end(), [](uint64_t a, uint64_t b) { return a > b; });
    std::vector<Entry> queue;
    for (uint64_t key : keys)
        queue.push_back({key, static_cast<int>(queue.size())});
    return queue;
}

TEST(SchQueue, PlaceIsAfterEveryKeyAtOrPastItsOwn)
{
    const std::vector<Entry> queue = Ordered({90, 80, 80, 70, 50, 50, 50, 40, 30, 20, 10, 5, 3, 2, 1});
    const struct {
        const char* name;
        uint64_t key;
        size_t place;
    } cases[] = {
        {"below every key stays at the back", 0, 15},
        {"equal to the last goes after it", 1, 15},
        {"one entry forward", 2, 14},
        {"past every key goes to the front", 100, 0},
        {"equal to the first goes after it", 90, 1},
        {"after a run of equal keys", 50, 7},
        {"between two keys far from the back", 60, 4},
        {"equal keys near the front", 80, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SchQueuePlace(queue.data(), queue.size(), c.key), c.place);
        EXPECT_EQ(PlaceByWalk(queue, queue.size(), c.key), c.place);
    }
    EXPECT_EQ(SchQueuePlace(queue.data(), 0, 7), 0u);
}

TEST(SchQueue, RequeuePutsSteppedEntriesWhereTheWalkDoes)
{
    std::mt19937 random(122);
    for (int round = 0; round < 2000; ++round) {
        const size_t size = 1 + random() % 300;
        std::vector<uint64_t> keys;
        for (size_t i = 0; i < size; ++i)
            keys.push_back(random() % (round % 2 ? 20 : 1000));
        std::vector<Entry> queue = Ordered(keys);
        // A step moves the tail's entries to keys at or past the last one.
        const size_t first = size - 1 - random() % std::min<size_t>(size, 8);
        for (size_t i = first; i < size; ++i)
            queue[i].m_key += random() % 1200;
        std::vector<Entry> expected = queue;
        for (size_t i = first; i < size; ++i) {
            const Entry entry = expected[i];
            size_t place = PlaceByWalk(expected, i, entry.m_key);
            expected.erase(expected.begin() + static_cast<long>(i));
            expected.insert(expected.begin() + static_cast<long>(place), entry);
        }
        SchRequeue(queue, first, size);
        for (size_t i = 0; i < size; ++i) {
            ASSERT_EQ(queue[i].m_key, expected[i].m_key) << "round " << round << " entry " << i;
            ASSERT_EQ(queue[i].m_tag, expected[i].m_tag) << "round " << round << " entry " << i;
        }
    }
}

}  // namespace
