// Destructions put off under running handlers, on real windows (run under
// xvfb-run; skipped without a display): a window asked to go from its own
// handler, which then waits in a loop of its own, stays (hidden) while
// that handler runs and goes once it has returned, also while a loop that
// another window's handler runs is still running; a window that no
// running handler touches goes at once, whatever loop runs; and a message
// box waited for by its owner's handler ends, answered as its title bar's
// button answers, when the owner is asked to go, so that the owner does go.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/timer.h>

#include "base/ui/uimsgbox.h"
#include "classlib/services/msgboxhook.h"
#include "platform/ui/tests/uitestkit.h"
#include "platform/ui/uiapp.h"
#include "platform/ui/uiwnd.h"

namespace {

constexpr UINT kRun = WM_USER + 1;  // the window's handler runs its action

// A window whose handler of kRun runs an action given by the test.
class ClActingWnd : public CWnd {
public:
    std::function<void()> m_action;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message != kRun)
            return CWnd::WindowProc(message, wParam, lParam);
        if (m_action)
            m_action();
        return 0;
    }
};

// A top-level window of its own with a child.
struct STop {
    ClActingWnd m_frame;
    ClActingWnd m_child;
    bool Make(int x)
    {
        return m_frame.CreateEx(0, nullptr, "top", WS_OVERLAPPEDWINDOW | WS_VISIBLE, x, 40, 200, 150, nullptr, 0,
                                nullptr) &&
               m_child.Create(nullptr, "child", WS_CHILD | WS_VISIBLE, RECT{0, 0, 50, 50}, &m_frame, 1);
    }
};

// Runs action once from the event loop after milliseconds; the timer goes
// once the action, which may run loops of its own, is over.
void After(int milliseconds, std::function<void()> action)
{
    auto* timer = new wxTimer();
    timer->Bind(wxEVT_TIMER, [timer, action](wxTimerEvent&) {
        action();
        wxTheApp->CallAfter([timer] { delete timer; });
    });
    timer->StartOnce(milliseconds);
}

// Should a box stay, OK ends it after a while (timer runs it), and the
// test fails on the answer instead of waiting forever.
void AnswerOkIfStaying(wxTimer* timer)
{
    timer->Bind(wxEVT_TIMER, [](wxTimerEvent&) {
        for (wxWindow* top : wxTopLevelWindows) {
            if (auto* box = dynamic_cast<ClUiMessageDialog*>(top); box != nullptr && box->IsModal())
                box->EndModal(IDOK);
        }
    });
    timer->StartOnce(5000);
}

class UiPutOffTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_ready = UiTestStart(); }
    void SetUp() override
    {
        if (!s_ready)
            GTEST_SKIP() << "no display";
    }
    void TearDown() override { UiTestRunFor(50); }

    static inline bool s_ready = false;
};

TEST_F(UiPutOffTest, AWindowGoesOnceTheHandlersInItHaveReturnedWhateverLoopRuns)
{
    STop a, b;
    ASSERT_TRUE(a.Make(40));
    ASSERT_TRUE(b.Make(300));
    const HWND child = a.m_child.m_hWnd;
    bool keptWhileWaiting = false;
    bool goneInTheOuterLoop = false;
    // a's handler asks for its child's end, then waits in a loop of its
    // own: the child stays meanwhile, hidden.
    a.m_frame.m_action = [&] {
        a.m_child.DestroyWindow();
        UiTestRunFor(200);
        keptWhileWaiting = UiFindWindow(child) != nullptr && !UiFindWindow(child)->IsShown();
    };
    // b's handler runs a loop (a dialog's, a wait's) from which a's
    // handler is called; once that has returned the child goes while b's
    // loop still runs.
    b.m_frame.m_action = [&] {
        wxGUIEventLoop loop;
        After(50, [&] {
            a.m_frame.SendMessage(kRun);
            UiTestRunUntil([&] { return UiFindWindow(child) == nullptr; }, 3000);
            goneInTheOuterLoop = UiFindWindow(child) == nullptr;
            loop.Exit();
        });
        loop.Run();
    };
    b.m_frame.SendMessage(kRun);
    EXPECT_TRUE(keptWhileWaiting);
    EXPECT_TRUE(goneInTheOuterLoop) << "the child waited for a handler of another window";
    a.m_frame.DestroyWindow();
    b.m_frame.DestroyWindow();
}

TEST_F(UiPutOffTest, AMessageBoxOverAWindowAskedToGoEndsAndTheWindowGoes)
{
    // A box without an owner is over the whole program: it ends when the
    // main window goes. A box waited for outside any handler (an idle
    // step, a timer) keeps the window as long as it runs, also when the
    // window is asked to go outside any handler: the box lies on the stack
    // of the code that waits for it.
    const struct {
        const char* name;
        bool owned;
        bool fromHandler;
    } cases[] = {
        {"owned, waited for by the window's handler", true, true},
        {"without an owner, over the main window", false, true},
        {"owned, waited for and closed outside any handler", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        STop a;
        ASSERT_TRUE(a.Make(40));
        const HWND frame = a.m_frame.m_hWnd;
        wxWindow* const mainBefore = wxTheApp->GetTopWindow();
        if (!c.owned)
            wxTheApp->SetTopWindow(a.m_frame.GetWxWindow());
        int answer = 0;
        bool closeAsked = false;
        const auto ask = [&] { answer = UiSfcMessageBox(c.owned ? frame : nullptr, "Вопрос", "Заголовок", MB_OKCANCEL); };
        a.m_frame.m_action = [&] {
            if (closeAsked)
                a.m_frame.DestroyWindow();
            else
                ask();  // the handler waits for the user's answer
        };
        After(300, [&] {
            closeAsked = true;
            if (c.fromHandler)
                a.m_frame.SendMessage(kRun);
            else
                a.m_frame.DestroyWindow();
        });
        wxTimer stayed;
        AnswerOkIfStaying(&stayed);
        if (c.fromHandler) {
            a.m_frame.SendMessage(kRun);
        } else {
            wxGUIEventLoop loop;
            After(10, [&] {
                ask();
                loop.Exit();
            });
            loop.Run();
        }
        EXPECT_EQ(answer, IDCANCEL);
        EXPECT_TRUE(UiTestRunUntil([&] { return UiFindWindow(frame) == nullptr; }, 3000)) << "the window stayed";
        wxTheApp->SetTopWindow(mainBefore);
    }
}

// Code that goes on after its window was asked to go (the program's end
// came while it waited) and asks the user again gets Cancel at once: a
// box over a window that goes would keep the window, and the program,
// forever.
TEST_F(UiPutOffTest, AMessageBoxAskedOverAWindowThatGoesEndsAtOnce)
{
    STop a;
    ASSERT_TRUE(a.Make(40));
    const HWND frame = a.m_frame.m_hWnd;
    int answer = 0;
    a.m_frame.m_action = [&] {
        a.m_frame.DestroyWindow();
        answer = UiSfcMessageBox(frame, "Вопрос", "Заголовок", MB_OKCANCEL);
    };
    wxTimer stayed;
    AnswerOkIfStaying(&stayed);
    a.m_frame.SendMessage(kRun);
    EXPECT_EQ(answer, IDCANCEL);
    EXPECT_TRUE(UiTestRunUntil([&] { return UiFindWindow(frame) == nullptr; }, 3000)) << "the window stayed";
}

}  // namespace
