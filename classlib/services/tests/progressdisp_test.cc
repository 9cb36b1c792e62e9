// The progress state: percentages from a known range, the estimate that
// approaches 100 for an unknown range, "finished" and "no range"; resets
// and copies; the process-wide data lock taken, refused and taken over
// between two threads without anyone waiting.
#include <gtest/gtest.h>

#include <thread>

#include "classlib/services/progressdisp.h"

// Checks the numbers that ClSrvDisp answers for known and unknown ranges, then what Reset and
// copying do to its fields, and last its data lock. The progress tests each use objects of their
// own, but the lock is static and shared by the whole process, so both lock tests must leave it
// free. The last one needs a second thread and joins it before it looks at the results.
TEST(ClSrvDisp, PercentagesFromTheRange)
{
    struct Case {
        const char* what;
        int range, position, percent, positionAfter;
    } cases[] = {
        {"a quarter", 200, 50, 25, 50},
        {"truncated", 3, 2, 66, 2},
        {"no range: nothing changes", 0, 50, -1, 0},
        {"finished", 200, -1, 100, 200},
        {"large positions do not overflow", 1000000000, 500000000, 50, 500000000},
    };
    for (const Case& c : cases) {
        ClSrvDisp disp(c.range);
        // 2 of 3 is 66.67 and gives 66. Half of 1000000000 times 100 would not fit in 32 bits, yet
        // must give 50.
        EXPECT_EQ(disp.SetPos(c.position), c.percent) << c.what;
        EXPECT_EQ(disp.GetPos(), c.positionAfter) << c.what;
    }
    ClSrvDisp disp(10);
    disp.SetPos(4);
    EXPECT_EQ(disp.IncPos(3), 70);
    EXPECT_EQ(disp.GetPos(), 7);
}

TEST(ClSrvDisp, UnknownLengthEstimateApproachesAHundred)
{
    ClSrvDisp disp;
    disp.SetPos(5);
    disp.Reset(-1);
    EXPECT_EQ(disp.GetRange(), -1);
    EXPECT_EQ(disp.GetPos(), 0);
    EXPECT_DOUBLE_EQ(disp.GetEstimate(), 0.2);  // the reset's own SetPos(0)

    int calls = 1;  // counted from the reset's own
    int percent = 0;
    while (percent == 0 && calls < 100) {
        percent = disp.SetPos(calls);
        ++calls;
    }
    EXPECT_EQ(percent, 1);
    // The reset's own update is the first, so the fifth SetPos of the loop makes the sixth, the
    // first to answer 1.
    EXPECT_EQ(calls, 6) << "0 is answered while the estimate is below 1";
    // Brings the updates to 346, which leaves the estimate just below 50; the next one crosses it.
    while (calls < 346)
        disp.SetPos(calls++);
    EXPECT_LT(disp.GetEstimate(), 50.0);
    EXPECT_EQ(disp.SetPos(calls++), 50);
    EXPECT_GT(disp.GetEstimate(), 50.0);
    // However many updates follow, 100 is kept for the explicit finish, SetPos(-1).
    for (int i = 0; i < 20000; ++i)
        EXPECT_LT(disp.SetPos(i), 100);
    EXPECT_EQ(disp.SetPos(-1), 100);
    EXPECT_EQ(disp.GetPos(), -1);  // the position becomes the range
}

TEST(ClSrvDisp, ResetClearsTextAndStopFlagAndCopiesKeepEveryField)
{
    static const char kText[] = "Чтение";
    ClSrvDisp disp(100);
    EXPECT_EQ(disp.SetText(kText), nullptr);
    disp.SetStopFlag(1);
    disp.SetPos(40);

    ClSrvDisp copy(disp);
    // This compares pointers, not letters: the copy refers to the same text.
    EXPECT_EQ(copy.GetText(), kText);
    EXPECT_EQ(copy.bStopFlag(), 1);
    EXPECT_EQ(copy.GetPos(), 40);
    EXPECT_EQ(copy.GetRange(), 100);

    disp.Reset(10);
    EXPECT_EQ(disp.GetText(), nullptr);
    EXPECT_EQ(disp.bStopFlag(), 0);
    EXPECT_EQ(disp.GetRange(), 10);
    EXPECT_EQ(disp.GetPos(), 0);
    copy = disp;
    EXPECT_EQ(copy.GetText(), nullptr);
    EXPECT_EQ(copy.GetRange(), 10);
}

TEST(ClSrvDispLock, GlobalLockReportsWhatItWasBefore)
{
    EXPECT_FALSE(ClSrvDisp::GlobalLockData(true));
    EXPECT_TRUE(ClSrvDisp::IsGlobalDataLocked());
    EXPECT_TRUE(ClSrvDisp::IsDataLocked());
    // The global lock also shuts out the thread that set it, unlike a lock by thread, which leaves
    // its owner free.
    EXPECT_TRUE(ClSrvDisp::IsDataThreadLocked());
    EXPECT_TRUE(ClSrvDisp::GlobalLockData(false));
    EXPECT_FALSE(ClSrvDisp::GlobalLockData(false));
    EXPECT_FALSE(ClSrvDisp::IsDataLocked());
}

TEST(ClSrvDispLock, SecondThreadIsRefusedWithCheckAndTakesOverWithout)
{
    const DWORD first = ClSrvDisp::CallingThreadId();
    ASSERT_EQ(ClSrvDisp::LockData(ClSrvDisp::kCallingThread, true), 0u);
    EXPECT_TRUE(ClSrvDisp::IsDataLocked());
    EXPECT_FALSE(ClSrvDisp::IsDataThreadLocked());  // the owner itself
    EXPECT_EQ(ClSrvDisp::LockData(ClSrvDisp::kCallingThread, true), first);  // ours already

    DWORD second = 0, refused = 0, takenFrom = 0;
    bool lockedForSecond = false;
    std::thread other([&] {
        second = ClSrvDisp::CallingThreadId();
        lockedForSecond = ClSrvDisp::IsDataThreadLocked();
        // The refusal leaves the owner as it was, so the next call still reports the first thread.
        refused = ClSrvDisp::LockData(ClSrvDisp::kCallingThread, true);
        takenFrom = ClSrvDisp::LockData(ClSrvDisp::kCallingThread, false);
    });
    other.join();
    EXPECT_NE(second, first);
    EXPECT_TRUE(lockedForSecond);
    EXPECT_EQ(refused, 0xFFFFFFFFu);
    EXPECT_EQ(takenFrom, first);
    EXPECT_TRUE(ClSrvDisp::IsDataThreadLocked());  // now the other thread's

    // An id of 0 releases the lock even though another thread holds it and the check is on.
    EXPECT_EQ(ClSrvDisp::LockData(0, true), second);  // releasing is never refused
    EXPECT_FALSE(ClSrvDisp::IsDataLocked());
}
