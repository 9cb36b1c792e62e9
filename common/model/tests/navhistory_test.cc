// Navigation history: items made by run-time class, Back and Forward as
// pending steps that the next navigation applies, the forward part cut by
// a new item, the oldest item dropped at the maximum, copies that clone
// the reachable items and leave unreachable ones null, and removal that
// deletes the item even above the mark. Live items are counted, so every
// path shows it neither leaks nor deletes twice.
#include <gtest/gtest.h>

#include <string>

#include "common/model/navhistory.h"

namespace {

int g_liveItems = 0;
int g_nextSerial = 0;

class TestHistoryItem : public ClOrvHistoryItem {
    DECLARE_DYNCREATE(TestHistoryItem)

public:
    TestHistoryItem() : m_name(std::string(1, static_cast<char>('A' + g_nextSerial++))) { ++g_liveItems; }
    ~TestHistoryItem() override { --g_liveItems; }
    ClOrvHistoryItem* Duplicate() const override
    {
        auto* copy = new TestHistoryItem;
        copy->m_name = m_name + "'";
        return copy;
    }
    std::string m_name;
};

IMPLEMENT_DYNCREATE(TestHistoryItem, CObject)

// A creatable class that is no history item.
class NotAnItem : public CObject {
    DECLARE_DYNCREATE(NotAnItem)
};
IMPLEMENT_DYNCREATE(NotAnItem, CObject)

std::string NameAt(const ClOrvHistory& history, LONG index, BOOL check = TRUE)
{
    auto* item = static_cast<TestHistoryItem*>(history.GetHItem(index, check));
    return item ? item->m_name : "-";
}

std::string Names(const ClOrvHistory& history)
{
    std::string names;
    for (INT_PTR i = 0; i < history.GetStoredCount(); ++i)
        names += NameAt(history, static_cast<LONG>(i), FALSE);
    return names;
}

class NavHistoryTest : public ::testing::Test {
protected:
    void SetUp() override { g_nextSerial = 0; }
    void TearDown() override { EXPECT_EQ(g_liveItems, 0); }
};

TEST_F(NavHistoryTest, MaximumDropsTheOldest)
{
    ClOrvHistory history(RUNTIME_CLASS(TestHistoryItem), 3);
    EXPECT_EQ(history.GetGrowBy(), 3);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(history.AddHItem(), 1);
    EXPECT_EQ(Names(history), "BCD");
    EXPECT_EQ(history.GetCurrent(), 2);
    EXPECT_EQ(history.GetMark(), 2);
    EXPECT_EQ(g_liveItems, 3);
}

TEST_F(NavHistoryTest, BackThenNavigateMovesWithinTheHistory)
{
    ClOrvHistory history(RUNTIME_CLASS(TestHistoryItem), 10);
    EXPECT_EQ(history.OkPrev(), 0);
    for (int i = 0; i < 3; ++i)
        history.AddHItem();
    EXPECT_EQ(history.OkPrev(), 1);
    EXPECT_EQ(history.OkNext(), 0);

    auto* back = static_cast<TestHistoryItem*>(history.GetPrevHItem());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->m_name, "B");
    EXPECT_EQ(history.GetPendingStep(), -1);
    EXPECT_EQ(history.AddHItem(), 1);  // applies the step, makes nothing
    EXPECT_EQ(history.GetCurrent(), 1);
    EXPECT_EQ(history.GetPendingStep(), 0);
    EXPECT_EQ(g_liveItems, 3);
    EXPECT_EQ(history.OkNext(), 1);

    // Forward, ended by Sync.
    EXPECT_EQ(NameAt(history, history.GetCurrent() + 1), "C");
    ASSERT_NE(history.GetNextHItem(), nullptr);
    history.Sync();
    EXPECT_EQ(history.GetCurrent(), 2);
    EXPECT_EQ(history.GetNextHItem(), nullptr);  // at the last item: no step
    EXPECT_EQ(history.GetPendingStep(), 0);

    // Back, then a new navigation replaces the forward part.
    history.GetPrevHItem();
    history.AddHItem();
    EXPECT_EQ(history.AddHItem(), 1);
    EXPECT_EQ(Names(history), "ABD");
    EXPECT_EQ(history.GetCurrent(), 2);
    EXPECT_EQ(history.GetMark(), 2);
    EXPECT_EQ(g_liveItems, 3);
}

TEST_F(NavHistoryTest, ItemsAboveTheMarkAreUnreachable)
{
    ClOrvHistory history(RUNTIME_CLASS(TestHistoryItem), 10);
    for (int i = 0; i < 3; ++i)
        history.AddHItem();
    for (int i = 0; i < 2; ++i) {
        history.GetPrevHItem();
        history.Sync();
    }
    history.AddHItem();  // D replaces B; C stays stored above the mark
    EXPECT_EQ(Names(history), "ADC");
    EXPECT_EQ(history.GetMark(), 1);
    EXPECT_EQ(history.TestHItem(2), 0);
    EXPECT_EQ(NameAt(history, 2), "-");
    EXPECT_EQ(NameAt(history, 2, FALSE), "C");
    EXPECT_EQ(NameAt(history, -1, FALSE), "-");
    EXPECT_EQ(NameAt(history, 3, FALSE), "-");

    ClOrvHistory copy(history);
    EXPECT_EQ(Names(copy), "A'D'-");
    EXPECT_EQ(copy.GetCurrent(), 1);
    EXPECT_EQ(copy.GetMark(), 1);
    EXPECT_EQ(copy.GetMaximum(), 10);
    EXPECT_EQ(copy.GetGrowBy(), 50);

    // Removing above the mark deletes the item instead of leaking it.
    const int live = g_liveItems;
    history.RemoveHItem(2);
    EXPECT_EQ(g_liveItems, live - 1);
    EXPECT_EQ(Names(history), "AD");
    history.RemoveHItem(7);
    EXPECT_EQ(Names(history), "AD");
}

TEST_F(NavHistoryTest, AssignmentCopiesAndResetEmpties)
{
    ClOrvHistory source(RUNTIME_CLASS(TestHistoryItem), 5);
    source.AddHItem();
    source.AddHItem();
    source.GetPrevHItem();
    ClOrvHistory target(RUNTIME_CLASS(TestHistoryItem), 2);
    target.AddHItem();
    {
        ClOrvHistory returned = (target = source);
        EXPECT_EQ(Names(returned), "A''B''");
    }
    EXPECT_EQ(Names(target), "A'B'");
    EXPECT_EQ(target.GetPendingStep(), -1);
    EXPECT_EQ(target.GetMaximum(), 5);
    target = target;
    EXPECT_EQ(Names(target), "A'B'");

    target.Reset();
    EXPECT_EQ(target.GetStoredCount(), 0);
    EXPECT_EQ(target.GetCurrent(), -1);
    EXPECT_EQ(target.GetMark(), -1);
    EXPECT_EQ(target.GetCurHItem(TRUE), nullptr);
}

TEST_F(NavHistoryTest, NoItemWithoutAUsableClass)
{
    ClOrvHistory none(nullptr, 5);
    EXPECT_EQ(none.AddHItem(), 0);
    ClOrvHistory wrong(RUNTIME_CLASS(NotAnItem), 5);
    EXPECT_EQ(wrong.AddHItem(), 0);
    EXPECT_EQ(wrong.GetCurrent(), -1);
    ClOrvHistory unbounded(RUNTIME_CLASS(TestHistoryItem), -1);
    EXPECT_EQ(unbounded.GetGrowBy(), 0);
}

}  // namespace
