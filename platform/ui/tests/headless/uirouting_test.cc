// Command routing, timers, the idle chain and key translation, without a
// display (no window is ever made): a frame routes a command to its active
// view, the view's document, itself and the application, and stops at the
// first handler (a table of who handles what); an update of a command's
// user interface follows the same road; a 0x9000 handled in a view becomes
// a notification routed to its document, whose answer is the view's;
// timers on a fake clock fire in time order, once per turn, and a killed
// timer never fires; the idle chain asks again while any answer is TRUE
// and starts at 0 after a FALSE; toolkit keys become virtual keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <wx/defs.h>

#include "platform/framework/document.h"
#include "platform/framework/cmdui.h"
#include "platform/framework/tests/recordingcmdui.h"
#include "platform/ui/uiframe.h"
#include "platform/ui/uikeys.h"
#include "platform/ui/uitimers.h"
#include "platform/ui/uiview.h"
#include "platform/ui/uiwinapp.h"

namespace {

// Handlers of the document, the view, the frame and the application append here, so one list shows
// both who was reached and in what order. It outlives a single test, hence the clearing before
// each measured step.
std::vector<std::string> g_calls;

constexpr UINT kViewCmd = 40001;
constexpr UINT kDocCmd = 40002;
constexpr UINT kFrameCmd = 40003;
constexpr UINT kAppCmd = 40004;
constexpr UINT kSharedCmd = 40005;  // the view and every later stop handle it
// No message map below lists this one, so its routing has to run past the last stop and come back
// FALSE.
constexpr UINT kNobodyCmd = 40006;
// The only notification code the document's map accepts; the notification test sends the next
// number to miss it.
constexpr UINT kNotifyCode = 17;

class ClTestDoc : public CDocument {
public:
    void OnDoc() { g_calls.push_back("document"); }
    void OnShared() { g_calls.push_back("document shared"); }
    // The answer is twice the header's address, a value that can only come out right if the
    // pointer arrived unchanged and the result travelled back. The header itself is never read, so
    // a null one would give 0.
    void OnUserNotify(UINT id, NMHDR* header, LRESULT* result)
    {
        g_calls.push_back("document notify " + std::to_string(id));
        *result = reinterpret_cast<LRESULT>(header) * 2;
    }
    DECLARE_MESSAGE_MAP()
};

// The notification entry covers a range of ids, and AFX_IDW_PANE_FIRST, the id the test view
// sends, is its lower end.
BEGIN_MESSAGE_MAP(ClTestDoc, CDocument)
ON_COMMAND(kDocCmd, OnDoc)
ON_COMMAND(kSharedCmd, OnShared)
ON_NOTIFY_MESSAGE_RANGE(WM_SFC_USERNOTIFY, kNotifyCode, AFX_IDW_PANE_FIRST, 0xEA00, OnUserNotify)
END_MESSAGE_MAP()

// A view without a window: it joins its document by hand, and turns
// 0x9000 into a routed notification as the host views do.
class ClTestView : public CView {
public:
    // Links both ways: the view's pointer to the document and the document's list of views. The
    // document is dereferenced here, so it must be non-null and already constructed.
    explicit ClTestView(CDocument* document)
    {
        m_pDocument = document;
        document->AddView(this);
    }
    void OnDraw(CDC*) override {}
    void OnView() { g_calls.push_back("view"); }
    void OnShared() { g_calls.push_back("view shared"); }
    // Disabling is the visible outcome: it tells this handler's work from a command merely left
    // enabled.
    void OnUpdateView(CCmdUI* ui) { ui->Enable(FALSE); }
    // Only a pointer to the local result goes into the routed record, and a handler down the road
    // writes through it. The return value of OnCmdMsg is ignored: with no taker the result keeps
    // its initial 0. The code is the low 16 bits of wParam. This view's map has no notification
    // entry, so the call moves on to the document.
    LRESULT OnUserNotify(WPARAM wParam, LPARAM lParam)
    {
        LRESULT result = 0;
        AFX_NOTIFY notify{&result, reinterpret_cast<NMHDR*>(lParam)};
        OnCmdMsg(AFX_IDW_PANE_FIRST, AfxNotifyCode(WM_SFC_USERNOTIFY, static_cast<UINT>(wParam & 0xFFFF)), &notify,
                 nullptr);
        return result;
    }
    void OnActivateView(BOOL activate, CView*, CView*) override
    {
        g_calls.push_back(activate ? "activate" : "deactivate");
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ClTestView, CView)
ON_COMMAND(kViewCmd, OnView)
ON_COMMAND(kSharedCmd, OnShared)
ON_UPDATE_COMMAND_UI(kViewCmd, OnUpdateView)
ON_MESSAGE(WM_SFC_USERNOTIFY, OnUserNotify)
END_MESSAGE_MAP()

class ClTestFrame : public CFrameWnd {
public:
    void OnFrame() { g_calls.push_back("frame"); }
    void OnShared() { g_calls.push_back("frame shared"); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ClTestFrame, CFrameWnd)
ON_COMMAND(kFrameCmd, OnFrame)
ON_COMMAND(kSharedCmd, OnShared)
END_MESSAGE_MAP()

class ClTestApp : public CWinApp {
public:
    void OnApp() { g_calls.push_back("application"); }
    void OnShared() { g_calls.push_back("application shared"); }
    // The base is called before the || and not inside it, so its idle work is never skipped by the
    // short circuit. With m_ownWork at 3 the counts 0, 1 and 2 answer TRUE whatever the base says,
    // and count 3 leaves the answer to the base.
    BOOL OnIdle(LONG count) override
    {
        m_counts.push_back(count);
        const BOOL base = CWinApp::OnIdle(count);
        return base || count < m_ownWork;
    }
    std::vector<LONG> m_counts;
    LONG m_ownWork = 0;
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ClTestApp, CWinApp)
ON_COMMAND(kAppCmd, OnApp)
ON_COMMAND(kSharedCmd, OnShared)
END_MESSAGE_MAP()

class ClFakeClock : public IUiClock {
public:
    // Time stands still until a test adds to m_now, so every due time can be worked out
    // beforehand.
    uint64_t NowMs() override { return m_now; }
    uint64_t m_now = 1000;
};

class RoutingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Activating the view already logs a call, which is why the log is cleared after this line
        // and not before.
        m_frame.SetActiveView(&m_view);
        g_calls.clear();
    }
    // Detaches the view while it still exists; the members are destroyed only after TearDown.
    void TearDown() override { m_frame.SetActiveView(nullptr, FALSE); }

    // The frame is never handed this object; the routing finds the application by itself, so one
    // has to exist during the test.
    ClTestApp m_app;
    ClTestDoc m_doc;
    // Members are initialized in the order of declaration, so m_doc must stay above this line.
    ClTestView m_view{&m_doc};
    ClTestFrame m_frame;
};

}  // namespace

TEST_F(RoutingTest, FrameRoutesToViewDocumentItselfAndApplication)
{
    // The shared command has a handler in all four classes, so a single "view shared" in the log
    // shows that the later stops were not called.
    const struct {
        UINT m_id;
        BOOL m_handled;
        const char* m_by;
    } cases[] = {
        {kViewCmd, TRUE, "view"},       {kDocCmd, TRUE, "document"},       {kFrameCmd, TRUE, "frame"},
        {kAppCmd, TRUE, "application"}, {kSharedCmd, TRUE, "view shared"}, {kNobodyCmd, FALSE, nullptr},
    };
    for (const auto& c : cases) {
        g_calls.clear();
        EXPECT_EQ(m_frame.OnCmdMsg(c.m_id, CN_COMMAND, nullptr, nullptr), c.m_handled) << c.m_id;
        if (c.m_by != nullptr)
            EXPECT_EQ(g_calls, std::vector<std::string>{c.m_by}) << "the first handler ends the routing";
        else
            EXPECT_TRUE(g_calls.empty());
    }

    // Without an active view the document is not asked either.
    m_frame.SetActiveView(nullptr);
    g_calls.clear();
    // With the view gone, the same shared command reveals the next stop: the frame comes before
    // the application.
    EXPECT_TRUE(m_frame.OnCmdMsg(kSharedCmd, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(g_calls, std::vector<std::string>{"frame shared"});
    EXPECT_FALSE(m_frame.OnCmdMsg(kDocCmd, CN_COMMAND, nullptr, nullptr));
}

// Both views belong to the same document, so only the frame's choice of active view changes here.
TEST_F(RoutingTest, ActivationTellsBothViewsAndUpdatesFollowTheRoute)
{
    ClTestView other(&m_doc);
    g_calls.clear();
    m_frame.SetActiveView(&other);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"deactivate", "activate"}));
    EXPECT_EQ(m_frame.GetActiveView(), &other);
    // The local view dies at the end of this test, so the frame must let go of it first; the
    // updates below also need m_view back on the route.
    m_frame.SetActiveView(&m_view);

    ClRecordingCmdUI viewUi;
    viewUi.m_nID = kViewCmd;
    EXPECT_TRUE(viewUi.DoUpdate(&m_frame, TRUE));
    EXPECT_EQ(viewUi.m_enabled, FALSE) << "the view's update handler disabled it";
    ClRecordingCmdUI appUi;
    appUi.m_nID = kAppCmd;
    // There is a command handler but no update handler on the route: DoUpdate reports FALSE, yet
    // does not disable the item. The TRUE passed in asks for disabling only where no command
    // handler exists, as for the next command.
    EXPECT_FALSE(appUi.DoUpdate(&m_frame, TRUE));
    EXPECT_EQ(appUi.m_enabled, -1) << "the application handles it, so it stays enabled";
    ClRecordingCmdUI noneUi;
    noneUi.m_nID = kNobodyCmd;
    noneUi.DoUpdate(&m_frame, TRUE);
    EXPECT_EQ(noneUi.m_enabled, FALSE);
}

TEST_F(RoutingTest, UserNotifyInAViewAnswersWithTheDocumentsResult)
{
    NMHDR header{nullptr, 0, 0};
    // The message map calls the view's OnUserNotify, which routes the record to the document; the
    // doubled address comes back as the window procedure's answer.
    const LRESULT answer = m_view.WindowProc(WM_SFC_USERNOTIFY, kNotifyCode, reinterpret_cast<LPARAM>(&header));
    EXPECT_EQ(answer, reinterpret_cast<LRESULT>(&header) * 2);
    EXPECT_EQ(g_calls, std::vector<std::string>{"document notify " + std::to_string(AFX_IDW_PANE_FIRST)});
    EXPECT_EQ(m_view.WindowProc(WM_SFC_USERNOTIFY, kNotifyCode + 1, 0), 0) << "nobody set the result";
}

TEST(UiTimerQueue, DueTimersFireInTimeOrderOncePerTurn)
{
    ClFakeClock clock;
    ClUiTimerQueue queue;
    // The queue uses handles only as keys here, so plain numbers cast to HWND will do.
    const HWND a = reinterpret_cast<HWND>(0x10);
    const HWND b = reinterpret_cast<HWND>(0x20);
    // From 1000 the three fall due at 1300, 1100 and 1050. Killing the last one leaves 1100 as the
    // earliest.
    queue.Set(a, 1, 300, clock.m_now);
    queue.Set(b, 7, 100, clock.m_now);
    queue.Set(a, 2, 50, clock.m_now);
    EXPECT_TRUE(queue.Kill(a, 2));
    EXPECT_FALSE(queue.Kill(a, 2)) << "already gone";
    uint64_t due = 0;
    ASSERT_TRUE(queue.NextDue(&due));
    EXPECT_EQ(due, 1100u);

    // The clock reads 1099, 1100, 1350, 1400 and 1450. A fired timer counts its period from the
    // time it was taken, not from when it was due: b taken at 1350 is next due at 1450, so 1400
    // yields nothing.
    const struct {
        uint64_t m_advance;
        std::vector<std::pair<HWND, UINT_PTR>> m_fired;
    } steps[] = {
        {99, {}},
        {1, {{b, 7}}},
        {250, {{b, 7}, {a, 1}}},  // b was due at 1200, a at 1300: time order; b once, not twice
        {50, {}},                 // both were rescheduled from 1350
        {50, {{b, 7}}},
    };
    for (const auto& step : steps) {
        clock.m_now += step.m_advance;
        std::vector<std::pair<HWND, UINT_PTR>> fired;
        for (const UiTimerShot& shot : queue.TakeDue(clock.m_now))
            fired.emplace_back(shot.m_window, shot.m_id);
        EXPECT_EQ(fired, step.m_fired) << "at " << clock.m_now;
    }
    // The new 10 ms period would fit many times into the 1000 ms that follow, yet one shot is
    // expected. The other window's timer, due at 1650, would have fired too without KillAll.
    queue.Set(b, 7, 10, clock.m_now);  // set again: replaces the timer
    queue.KillAll(a);
    clock.m_now += 1000;
    const auto fired = queue.TakeDue(clock.m_now);
    ASSERT_EQ(fired.size(), 1u);
    EXPECT_EQ(fired[0].m_window, b);
}

TEST(UiIdleChain, AsksAgainWhileAnyAnswerWantsMore)
{
    ClTestApp app;
    app.m_ownWork = 3;
    ClUiIdleChain chain;
    int calls = 0;
    // The cap of 100 makes a chain that never ends fail the test instead of hanging it.
    while (chain.Step(&app) && calls < 100)
        ++calls;
    EXPECT_EQ(app.m_counts, (std::vector<LONG>{0, 1, 2, 3}));
    EXPECT_EQ(chain.Count(), 0) << "the next idle time starts again at 0";

    app.m_counts.clear();
    app.m_ownWork = 0;
    // With no work of its own the application passes on the base's answers alone: TRUE at 0, FALSE
    // at 1.
    while (chain.Step(&app))
        ;
    EXPECT_EQ(app.m_counts, (std::vector<LONG>{0, 1})) << "the base wants one more turn after count 0";
    EXPECT_FALSE(chain.Step(nullptr));
}

TEST(UiKeys, ToolkitKeysBecomeVirtualKeys)
{
    // Letters map to their capital whatever case the toolkit reports, both Enter keys share one
    // virtual key, and a key with no counterpart gives 0.
    const struct {
        int m_toolkit;
        UINT m_virtual;
    } keys[] = {{'a', 'A'},           {'Z', 'Z'},          {'7', '7'},           {WXK_F1, VK_F1},
                {WXK_F10, VK_F10},    {WXK_RETURN, VK_RETURN}, {WXK_NUMPAD_ENTER, VK_RETURN},
                {WXK_LEFT, VK_LEFT},  {WXK_NUMPAD3, VK_NUMPAD0 + 3}, {WXK_WINDOWS_MENU, VK_APPS},
                {WXK_DELETE, VK_DELETE}, {WXK_CONTROL, VK_CONTROL}, {WXK_ALT, VK_MENU}, {WXK_NONE, 0},
                {'~', 0}};
    for (const auto& k : keys)
        EXPECT_EQ(UiVirtualKey(k.m_toolkit), k.m_virtual) << k.m_toolkit;

    EXPECT_EQ(UiKeyMessage('A', false, true), WM_KEYDOWN);
    // Alt held turns a key press into a system key message; F10 gets the same treatment even
    // without Alt, as in Windows.
    EXPECT_EQ(UiKeyMessage('A', true, true), WM_SYSKEYDOWN);
    EXPECT_EQ(UiKeyMessage(VK_F10, false, true), WM_SYSKEYDOWN);
    EXPECT_EQ(UiKeyMessage('A', false, false), WM_KEYUP);
    EXPECT_EQ(UiKeyFlags(false, true), 1);
    // Bit 29 is the Alt context bit of a key message's lParam, and the low word holds a repeat
    // count of 1.
    EXPECT_EQ(UiKeyFlags(true, true), (1 << 29) | 1);
    EXPECT_TRUE(UiIsContextMenuKey(VK_F10, true));
    EXPECT_FALSE(UiIsContextMenuKey(VK_F10, false));
    EXPECT_TRUE(UiIsContextMenuKey(VK_APPS, false));
    EXPECT_EQ(UiMouseFlags(true, false, false, true, true), MK_LBUTTON | MK_SHIFT | MK_CONTROL);

    // GetKeyState marks a held key by its high bit, which makes the SHORT negative. The state
    // outlives this test, so it is cleared again at the end to keep later tests from seeing held
    // keys.
    UiSetModifiers(true, false, true);
    EXPECT_LT(GetKeyState(VK_CONTROL), 0);
    EXPECT_EQ(GetKeyState(VK_SHIFT), 0);
    EXPECT_LT(GetKeyState(VK_MENU), 0);
    UiSetModifiers(false, false, false);
}
