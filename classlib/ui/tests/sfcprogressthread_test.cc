// A progress dialog's worker protocol over a fake dialog (a recorder of
// what is posted to it), with the wait bound shortened: the worker's
// result arrives as WM_SFC_USERNOTIFY with the result as wParam; cancelling
// is seen by the worker; the worker's calls change the shared state and
// ask for one repaint per run of changes; and a worker held past both
// waits is detached, finds its calls answering -1 and TRUE, and posts
// nothing once the dialog has let go (run under the sanitizers, and
// ThreadSanitizer, for the races this used to have).
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

#include "classlib/ui/sfcprogressthread.h"
#include "platform/framework/winmsg.h"

namespace {

constexpr UINT kRepaint = WM_USER + 1;

// What a dialog window would receive.
struct FakeDialog {
    std::mutex m_lock;
    std::vector<std::pair<UINT, WPARAM>> m_posted;

    ClSfcProgressLink::Post Poster()
    {
        return [this](UINT message, WPARAM wParam, LPARAM) {
            std::lock_guard<std::mutex> hold(m_lock);
            m_posted.emplace_back(message, wParam);
        };
    }
    std::vector<std::pair<UINT, WPARAM>> Posted()
    {
        std::lock_guard<std::mutex> hold(m_lock);
        return m_posted;
    }
};

ClSfcProgressLink* LinkOf(LPARAM dialog)
{
    return reinterpret_cast<ClSfcProgressLink*>(dialog);
}

class ProgressWorkerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClSfcProgressThread::TestSetWaitBound(50);
        m_link = std::make_shared<ClSfcProgressLink>();
        m_link->Attach(m_dialog.Poster(), kRepaint);
    }
    void TearDown() override { ClSfcProgressThread::TestSetWaitBound(0); }

    FakeDialog m_dialog;
    std::shared_ptr<ClSfcProgressLink> m_link;
};

TEST_F(ProgressWorkerTest, ResultArrivesAsUserNotify)
{
    ClSfcProgressThread thread;
    ASSERT_TRUE(thread.Start([](UINT value, LPARAM) -> UINT { return value * 2; }, 21, m_link));
    EXPECT_TRUE(thread.Wait(5000));
    thread.Forget();
    const auto posted = m_dialog.Posted();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].first, WM_SFC_USERNOTIFY);
    EXPECT_EQ(posted[0].second, 42u);
    EXPECT_FALSE(thread.IsStarted());
}

TEST_F(ProgressWorkerTest, CancelIsSeenAndStateIsShared)
{
    static std::promise<void> started;
    started = std::promise<void>();
    ClSfcProgressThread thread;
    ASSERT_TRUE(thread.Start(
                    [](UINT, LPARAM dialog) -> UINT {
                        ClSfcProgressLink* link = LinkOf(dialog);
                        link->SetProgressRange(2, 0, 10);
                        link->SetProgressPos(2, 4);
                        link->SetProgressPos(7, 3);  // any other number: the first bar
                        link->OutText(2, "Копирование");
                        link->SetWindowText("Сжатие базы");
                        started.set_value();
                        while (!link->IsCanceled())
                            std::this_thread::yield();
                        return 7;
                    },
                    0, m_link));
    started.get_future().wait();
    const ClSfcProgressLink::State state = m_link->TakeState();
    EXPECT_EQ(state.m_bars[1].m_nUpper, 10);
    EXPECT_EQ(state.m_bars[1].m_nPos, 4);
    EXPECT_EQ(state.m_bars[0].m_nPos, 3);
    EXPECT_STREQ(state.m_lines[1], "Копирование");
    EXPECT_STREQ(state.m_caption, "Сжатие базы");
    EXPECT_FALSE(thread.Wait(ClSfcProgressThread::WaitBound()));
    m_link->Cancel();
    EXPECT_TRUE(thread.Wait(5000));
    thread.Forget();
    const auto posted = m_dialog.Posted();
    ASSERT_EQ(posted.size(), 2u) << "one repaint for the run of changes, then the result";
    EXPECT_EQ(posted[0].first, kRepaint);
    EXPECT_EQ(posted[1], std::make_pair(WM_SFC_USERNOTIFY, WPARAM{7}));
}

TEST_F(ProgressWorkerTest, WorkerOutlivingTheDialogTouchesNothing)
{
    static std::promise<void> latch;
    static std::promise<std::pair<int, BOOL>> answers;
    latch = std::promise<void>();
    answers = std::promise<std::pair<int, BOOL>>();
    std::weak_ptr<ClSfcProgressLink> watch = m_link;
    {
        ClSfcProgressThread thread;
        ASSERT_TRUE(thread.Start(
                        [](UINT, LPARAM dialog) -> UINT {
                            latch.get_future().wait();
                            ClSfcProgressLink* link = LinkOf(dialog);
                            link->OutText(1, "поздно");
                            answers.set_value({link->SetProgressPos(1, 5), link->IsCanceled()});
                            return 1;
                        },
                        0, m_link));
        // The dialog's two bounded waits pass; it forgets the thread and goes.
        EXPECT_FALSE(thread.Wait(ClSfcProgressThread::WaitBound()));
        EXPECT_FALSE(thread.Wait(ClSfcProgressThread::WaitBound()));
        thread.Forget();
        EXPECT_FALSE(thread.IsStarted());
        m_link->Detach();
        m_link.reset();
    }
    latch.set_value();
    const auto answered = answers.get_future().get();
    EXPECT_EQ(answered.first, -1);
    EXPECT_TRUE(answered.second);
    // The detached thread lets go of the link when it ends.
    for (int i = 0; i < 500 && !watch.expired(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(watch.expired());
    EXPECT_TRUE(m_dialog.Posted().empty());
}

}  // namespace
