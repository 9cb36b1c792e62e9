// The splash's timing without a window, on a clock the test moves: a fake
// window lets events run in 10 ms steps, delivering a click or firing the
// close timer when their time comes. CloseWindow waits out the minimum
// time and no longer; a click ends the wait early only while cancelling
// is allowed, and never while the first showing holds the switch off;
// closing time 0 starts no timer and timer 1 closes at its time; a new
// start stops the running splash first; the window is destroyed once.
#include <gtest/gtest.h>

#include <algorithm>

#include "classlib/ui/sfcsplashrun.h"
#include "platform/ui/uitimers.h"

namespace {

class FakeClock : public IUiClock {
public:
    uint64_t NowMs() override { return m_now; }
    uint64_t m_now = 100000;
};

class FakeSplash : public ISfcSplashWindow {
public:
    explicit FakeSplash(FakeClock& clock) : m_clock(clock) {}

    bool ShowSplash() override
    {
        ++m_shown;
        if (m_clickWhileShowing)
            m_run->OnInput();
        return m_canShow;
    }
    void StartCloseTimer(UINT milliseconds) override { m_timerDue = m_clock.m_now + milliseconds; }
    void RunEvents(uint64_t milliseconds) override
    {
        const uint64_t step = std::min<uint64_t>(milliseconds, 10);
        m_clock.m_now += step;
        m_waited += step;
        if (m_clickAt != 0 && m_clock.m_now >= m_clickAt) {
            m_clickAt = 0;
            m_run->OnInput();
        }
        if (m_timerDue != 0 && m_clock.m_now >= m_timerDue) {
            m_timerDue = 0;
            m_run->OnTimer(ClSfcSplashRun::kCloseTimer);
        }
    }
    void DestroySplash() override { ++m_destroyed; }

    FakeClock& m_clock;
    ClSfcSplashRun* m_run = nullptr;
    bool m_canShow = true;
    bool m_clickWhileShowing = false;
    int m_shown = 0;
    int m_destroyed = 0;
    uint64_t m_waited = 0;
    uint64_t m_clickAt = 0;   // clock time of a click, 0: none
    uint64_t m_timerDue = 0;  // 0: no timer
};

class SplashRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        UiSetClock(&m_clock);
        m_window.m_run = &m_run;
    }
    void TearDown() override { UiSetClock(nullptr); }

    uint64_t At(uint64_t sinceStart) const { return m_run.StartTime() + sinceStart; }

    FakeClock m_clock;
    FakeSplash m_window{m_clock};
    ClSfcSplashRun m_run{&m_window};
};

TEST_F(SplashRunTest, CloseWaitsOnlyForWhatIsLeftOfTheMinimumTime)
{
    const struct {
        uint64_t m_closeAt;  // after the start
        UINT m_minimum;
        uint64_t m_waited;
    } cases[] = {{500, 2000, 1500}, {3000, 2000, 0}, {2000, 2000, 0}, {0, 0, 0}};
    for (const auto& c : cases) {
        m_window.m_waited = 0;
        m_window.m_destroyed = 0;
        ASSERT_TRUE(m_run.Start(0));
        m_clock.m_now += c.m_closeAt;
        m_run.Close(c.m_minimum, FALSE);
        EXPECT_EQ(m_window.m_waited, c.m_waited) << c.m_closeAt;
        EXPECT_FALSE(m_run.IsRunning());
        EXPECT_EQ(m_window.m_destroyed, 1);
    }
}

TEST_F(SplashRunTest, AClickEndsTheWaitOnlyWhileCancellingIsAllowed)
{
    const struct {
        BOOL m_cancel;
        uint64_t m_waited;
    } cases[] = {{TRUE, 700}, {FALSE, 2000}};
    for (const auto& c : cases) {
        m_window.m_waited = 0;
        m_window.m_destroyed = 0;
        ASSERT_TRUE(m_run.Start(0));
        m_window.m_clickAt = At(700);
        m_run.Close(2000, c.m_cancel);
        EXPECT_EQ(m_window.m_waited, c.m_waited) << c.m_cancel;
        EXPECT_EQ(m_window.m_destroyed, 1) << "destroyed once, by the click or by the close";
        EXPECT_EQ(m_run.IsCancelAvailable(), c.m_cancel);
    }
}

TEST_F(SplashRunTest, TheFirstShowingHoldsTheCancelSwitchOff)
{
    m_run.SetCancelAvailable(TRUE);
    m_window.m_clickWhileShowing = true;
    ASSERT_TRUE(m_run.Start(0));
    EXPECT_TRUE(m_run.IsRunning()) << "a click while it is first shown does not close it";
    EXPECT_TRUE(m_run.IsCancelAvailable()) << "the switch is restored afterwards";
    m_run.OnInput();
    EXPECT_FALSE(m_run.IsRunning());
    EXPECT_EQ(m_window.m_destroyed, 1);
}

TEST_F(SplashRunTest, ClosingTimeZeroStaysUntilCloseAndTimerOneClosesAtItsTime)
{
    ASSERT_TRUE(m_run.Start(0));
    EXPECT_EQ(m_window.m_timerDue, 0u) << "no timer";
    m_window.RunEvents(10);
    m_clock.m_now += 60000;
    EXPECT_TRUE(m_run.IsRunning());
    m_run.Close(0, FALSE);
    EXPECT_FALSE(m_run.IsRunning());

    m_window.m_waited = 0;
    ASSERT_TRUE(m_run.Start(1500));
    EXPECT_EQ(m_window.m_timerDue, At(1500));
    m_run.Close(5000, FALSE);
    EXPECT_EQ(m_window.m_waited, 1500u) << "the timer ended the wait";
    EXPECT_EQ(m_window.m_destroyed, 2);
    m_run.OnTimer(ClSfcSplashRun::kCloseTimer);
    EXPECT_EQ(m_window.m_destroyed, 2) << "a stopped splash is not touched again";
}

TEST_F(SplashRunTest, CloseWithoutASplashOnlySetsTheSwitch)
{
    m_run.Close(2000, TRUE);
    EXPECT_TRUE(m_run.IsCancelAvailable());
    EXPECT_EQ(m_window.m_waited, 0u);
    EXPECT_EQ(m_window.m_destroyed, 0);
    EXPECT_TRUE(m_run.SetCancelAvailable(FALSE)) << "the previous value";
}

TEST_F(SplashRunTest, ANewStartStopsTheRunningSplashAndAFailedShowLeavesNoneRunning)
{
    ASSERT_TRUE(m_run.Start(0));
    ASSERT_TRUE(m_run.Start(0));
    EXPECT_EQ(m_window.m_shown, 2);
    EXPECT_EQ(m_window.m_destroyed, 1);
    m_window.m_canShow = false;
    EXPECT_FALSE(m_run.Start(0));
    EXPECT_FALSE(m_run.IsRunning());
    EXPECT_EQ(m_window.m_destroyed, 3) << "the old one, and what the failed show left";
}

}  // namespace
