// TFArray: room for 8 at the start, growth to capacity * 3 / 2 + 2 with the
// pointers kept, and removal that deletes owned elements but skips null
// and all-ones entries (counted by a destructor tally), keeping the capacity.
#include <gtest/gtest.h>

#include <cstdint>

#include "common/model/tfarray.h"

namespace {

struct Counted {
    explicit Counted(int* deaths) : m_deaths(deaths) {}
    ~Counted() { ++*m_deaths; }
    int* m_deaths;
};

Counted* AllOnes() { return reinterpret_cast<Counted*>(~uintptr_t{0}); }

TEST(TFArray, GrowsByHalfPlusTwo)
{
    int deaths = 0;
    TFArray<Counted> items(true);
    EXPECT_EQ(items.GetCapacity(), 8);
    const int expected[] = {8, 8, 8, 8, 8, 8, 8, 8, 14, 14, 14, 14, 14, 14, 23};
    for (int i = 0; i < static_cast<int>(std::size(expected)); ++i) {
        EXPECT_EQ(items.Add(new Counted(&deaths)), i);
        EXPECT_EQ(items.GetCapacity(), expected[i]) << "after " << i + 1;
    }
    EXPECT_EQ(items.GetAt(14)->m_deaths, &deaths);
    EXPECT_EQ(items.GetAt(15), nullptr);
    EXPECT_EQ(items.GetAt(-1), nullptr);
}

TEST(TFArray, RemoveAllDeletesOwnedElementsOnly)
{
    int deaths = 0;
    {
        TFArray<Counted> owning(true);
        owning.Add(new Counted(&deaths));
        owning.Add(nullptr);
        owning.Add(AllOnes());
        owning.Add(new Counted(&deaths));
        for (int i = 0; i < 10; ++i)
            owning.Add(nullptr);
        const int capacity = owning.GetCapacity();
        owning.RemoveAll();
        EXPECT_EQ(deaths, 2);
        EXPECT_EQ(owning.GetCount(), 0);
        EXPECT_EQ(owning.GetCapacity(), capacity);
        owning.Add(new Counted(&deaths));
    }
    EXPECT_EQ(deaths, 3);  // the destructor removes what is left

    Counted kept(&deaths);
    {
        TFArray<Counted> borrowing(false);
        borrowing.Add(&kept);
    }
    EXPECT_EQ(deaths, 3);
}

TEST(TFArray, SetAtReplacesWithoutDeleting)
{
    int deaths = 0;
    TFArray<Counted> owning(true);
    owning.Add(AllOnes());
    auto* made = new Counted(&deaths);
    EXPECT_TRUE(owning.SetAt(0, made));
    EXPECT_EQ(owning.GetAt(0), made);
    EXPECT_FALSE(owning.SetAt(1, made));
    EXPECT_FALSE(owning.SetAt(-1, made));
    EXPECT_EQ(owning.GetCount(), 1);
    EXPECT_EQ(deaths, 0);
}

}  // namespace
