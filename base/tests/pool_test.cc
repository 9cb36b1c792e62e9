// ClPool: pieces come from the current block until it runs short, then from
// a fresh block in the next entry; requests past the last block allowed or
// larger than a block are refused with null; moving a pool hands its blocks
// over so that they are freed once (the sanitizer build checks that).
#include <gtest/gtest.h>

#include <utility>

#include "base/pool.h"

TEST(PoolTest, PiecesFillABlockThenRollOverToTheNext) {
    ClPool pool(3, 16);
    EXPECT_EQ(pool.TestBlocksInUse(), 0u);

    auto* first = static_cast<char*>(pool.GetMem(10u));
    ASSERT_NE(first, nullptr);
    auto* second = static_cast<char*>(pool.GetMem(6u));  // exactly the rest of block 1
    EXPECT_EQ(second, first + 10);
    EXPECT_EQ(pool.TestBlocksInUse(), 1u);

    auto* third = static_cast<char*>(pool.GetMem(1u));  // block 1 is full
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(pool.TestBlocksInUse(), 2u);

    // 15 bytes are left in block 2, so 16 need block 3; the rest of block 2 is abandoned.
    ASSERT_NE(pool.GetMem(16u), nullptr);
    EXPECT_EQ(pool.TestBlocksInUse(), 3u);

    // All three blocks are in use and the last one is full.
    EXPECT_EQ(pool.GetMem(1u), nullptr);
    EXPECT_EQ(pool.TestBlocksInUse(), 3u);
}

TEST(PoolTest, RefusesRequestsItCannotServe) {
    ClPool pool(2, 16);
    EXPECT_EQ(pool.GetMem(17u), nullptr);  // larger than a block
    EXPECT_EQ(pool.GetMem(-1), nullptr);   // negative through the int form
    EXPECT_EQ(pool.TestBlocksInUse(), 0u);
    EXPECT_NE(pool.GetMem(16), nullptr);   // the int form forwards

    ClPool none(0, 16);
    EXPECT_EQ(none.GetMem(1u), nullptr);
}

TEST(PoolTest, DefaultPoolHasTwentyBlocksOfFourMebibytes) {
    ClPool pool;
    EXPECT_EQ(pool.GetBlockSize(), 0x400000u);
    for (int i = 0; i < 20; ++i) ASSERT_NE(pool.GetMem(0x400000u), nullptr) << i;
    EXPECT_EQ(pool.GetMem(1u), nullptr);
}

TEST(PoolTest, MovingHandsTheBlocksOver) {
    ClPool pool(2, 32);
    void* piece = pool.GetMem(8u);
    ClPool moved(std::move(pool));
    EXPECT_EQ(moved.TestBlocksInUse(), 1u);
    EXPECT_EQ(static_cast<char*>(moved.GetMem(8u)), static_cast<char*>(piece) + 8);
    EXPECT_EQ(pool.GetMem(1u), nullptr);  // the moved-from pool has nothing left

    ClPool assigned(1, 8);
    assigned = std::move(moved);
    EXPECT_EQ(assigned.TestBlocksInUse(), 1u);
    EXPECT_EQ(assigned.GetBlockSize(), 32u);
}
