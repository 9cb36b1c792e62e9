// The window framework on a display (run under xvfb-run; skipped without
// one): a real frame made with a creation context holds a view of a
// document, and the view a child window. A send answers the handler's
// result at once; posts arrive later, in order, after the sends; WM_SIZE
// reaches the child with the size its parent gave it; Shift+F10 on the
// child reaches the view as WM_CONTEXTMENU at (-1, -1); a key the frame
// translates first never reaches the child; a timer on a replaced clock
// delivers WM_TIMER; painting reaches the view's OnDraw. Faults built soundly: a post to a window destroyed
// before delivery is dropped and its owned parameter freed by the channel
// (a failed post leaves it to the sender), counted by allocation; a frame
// that destroys itself from its own handler is deleted only after the
// handler returned. A wrapper frame attached to a foreign parent is what
// SfcGetParentFrame finds, until it is detached and the parent lives on.
// A screenshot of the frame goes to $ORV_SCREENSHOT_DIR.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include <wx/app.h>
#include <wx/dc.h>
#include <wx/frame.h>
#include <wx/panel.h>

#include "platform/framework/document.h"
#include "platform/ui/uiwindows.h"
#include "platform/ui/tests/uitestkit.h"
#include "platform/ui/uiapp.h"
#include "platform/ui/uiframe.h"
#include "platform/ui/uikeys.h"
#include "platform/ui/uilayout.h"
#include "platform/ui/uimdiframe.h"
#include "platform/ui/uimessage.h"
#include "platform/ui/uitimers.h"
#include "platform/ui/uiview.h"
#include "platform/ui/uiwinapp.h"
#include "platform/ui/uiwndhook.h"

namespace {

constexpr UINT kAsk = WM_USER + 1;
constexpr UINT kLog = WM_USER + 2;
constexpr UINT kOwned = WM_USER + 3;
constexpr UINT kChildId = 100;

std::vector<std::string> g_log;
int g_ownedAlive = 0;

// A posted parameter that its receiver owns.
struct ClOwned {
    ClOwned() { ++g_ownedAlive; }
    ~ClOwned() { --g_ownedAlive; }
};

void DropOwned(LPARAM lParam)
{
    delete reinterpret_cast<ClOwned*>(lParam);
}

class ClChildWnd : public CWnd {
public:
    void OnSize(UINT, int cx, int cy)
    {
        m_size = {cx, cy};
        ++m_sizes;
    }
    LRESULT OnOwned(WPARAM, LPARAM lParam)
    {
        delete reinterpret_cast<ClOwned*>(lParam);
        ++m_owned;
        return 0;
    }
    void OnTimer(UINT_PTR id) { m_timers.push_back(id); }
    void OnWindowPosChanged(WINDOWPOS* pos)
    {
        m_positions.push_back(*pos);
        Default();
    }
    std::vector<WINDOWPOS> m_positions;
    void OnKeyDown(UINT key, UINT, UINT)
    {
        m_keys.push_back(key);
        Default();
    }
    void OnLButtonDown(UINT flags, POINT point)
    {
        m_clickFlags = flags;
        m_clickAt = point;
    }
    UINT m_clickFlags = 0;
    POINT m_clickAt{0, 0};
    POINT m_size{0, 0};
    int m_sizes = 0;
    int m_owned = 0;
    std::vector<UINT_PTR> m_timers;
    std::vector<UINT> m_keys;
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ClChildWnd, CWnd)
ON_WM_SIZE()
ON_WM_TIMER()
ON_WM_WINDOWPOSCHANGED()
ON_WM_KEYDOWN()
ON_WM_LBUTTONDOWN()
ON_MESSAGE(kOwned, OnOwned)
END_MESSAGE_MAP()

class ClTestView : public CView {
    DECLARE_DYNCREATE(ClTestView)

public:
    // Paints its name on white, so that the screenshot shows the pane.
    void OnDraw(CDC* cdc) override
    {
        auto* dc = reinterpret_cast<wxDC*>(cdc->GetSafeHdc());
        dc->SetBackground(*wxWHITE_BRUSH);
        dc->Clear();
        dc->DrawText(UiText("Представление"), 8, 120);
        ++m_draws;
    }
    int m_draws = 0;
    LRESULT OnAsk(WPARAM wParam, LPARAM) { return static_cast<LRESULT>(wParam) * 10; }
    // Logs wParam, marked "p" when the message came posted.
    LRESULT OnLog(WPARAM wParam, LPARAM)
    {
        g_log.push_back(std::to_string(wParam) + (UiCurrentMessagePosted() ? "p" : ""));
        return 0;
    }
    int OnCreate(LPCREATESTRUCT cs)
    {
        if (CView::OnCreate(cs) == -1)
            return -1;
        m_child = new ClChildWnd;
        return m_child->Create(nullptr, "child", WS_CHILD | WS_VISIBLE, RECT{0, 0, 10, 10}, this, kChildId) ? 0 : -1;
    }
    void OnSize(UINT, int cx, int cy)
    {
        if (m_child->GetSafeHwnd() != nullptr)
            m_child->MoveWindow(0, 0, cx, cy / 2);
    }
    void OnContextMenu(CWnd* wnd, POINT point)
    {
        m_menuFrom = wnd != nullptr ? wnd->GetSafeHwnd() : nullptr;
        m_menuAt = point;
        ++m_menus;
    }
    ~ClTestView() override { delete m_child; }

    ClChildWnd* m_child = nullptr;
    HWND m_menuFrom = nullptr;
    POINT m_menuAt{0, 0};
    int m_menus = 0;
    DECLARE_MESSAGE_MAP()
};

IMPLEMENT_DYNCREATE(ClTestView, CView)

BEGIN_MESSAGE_MAP(ClTestView, CView)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_CONTEXTMENU()
ON_MESSAGE(kAsk, OnAsk)
ON_MESSAGE(kLog, OnLog)
END_MESSAGE_MAP()

// A bar along the bottom of its frame, 20 pixels high.
class ClBottomBar : public CWnd {
public:
    LRESULT OnSizeParent(WPARAM, LPARAM lParam)
    {
        auto* layout = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam);
        layout->rect.bottom -= 20;
        layout->sizeTotal.cy += 20;
        if (!layout->bQuery)
            MoveWindow(layout->rect.left, layout->rect.bottom, layout->rect.right - layout->rect.left, 20);
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ClBottomBar, CWnd)
ON_MESSAGE(WM_SIZEPARENT, OnSizeParent)
END_MESSAGE_MAP()

class ClTestFrame : public CFrameWnd {
public:
    BOOL PreTranslateMessage(MSG* msg) override { return msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE; }
};

// A child frame that closes itself when told to through WM_NOTIFY.
int g_closingFramesAlive = 0;

class ClClosingFrame : public CFrameWnd {
public:
    ClClosingFrame() { ++g_closingFramesAlive; }
    ~ClClosingFrame() override { --g_closingFramesAlive; }
    BOOL OnNotify(WPARAM, LPARAM, LRESULT* result) override
    {
        DestroyWindow();
        m_stillHere = g_closingFramesAlive;  // the object outlives its own handler
        *result = 5;
        return TRUE;
    }
    int m_stillHere = 0;
};

class UiFrameTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_ready = UiTestStart();
    }
    void SetUp() override
    {
        if (!s_ready)
            GTEST_SKIP() << "no display";
        g_log.clear();
        m_doc.m_bAutoDelete = FALSE;
        CCreateContext context;
        context.m_pNewViewClass = RUNTIME_CLASS(ClTestView);
        context.m_pCurrentDoc = &m_doc;
        m_frame = new ClTestFrame;
        ASSERT_TRUE(m_frame->Create(nullptr, "Окно", WS_OVERLAPPEDWINDOW, RECT{40, 40, 440, 340}, nullptr, nullptr, 0,
                                    &context));
        m_frame->InitialUpdateFrame(&m_doc, TRUE);
        m_view = static_cast<ClTestView*>(m_frame->GetActiveView());
        ASSERT_NE(m_view, nullptr);
        ASSERT_TRUE(UiTestWaitForSize(m_view->GetWxWindow(), wxSize(100, 100), 5000));
    }
    void TearDown() override
    {
        if (m_frame != nullptr && CWnd::FromHandlePermanent(m_frameHandle()) == m_frame)
            m_frame->DestroyWindow();
        UiTestRunFor(20);
    }
    HWND m_frameHandle() const { return m_frame != nullptr ? m_frame->m_hWnd : nullptr; }

    static bool s_ready;
    CDocument m_doc;
    ClTestFrame* m_frame = nullptr;
    ClTestView* m_view = nullptr;
};

bool UiFrameTest::s_ready = false;

}  // namespace

TEST_F(UiFrameTest, FrameHoldsTheViewOfItsDocument)
{
    POSITION pos = m_doc.GetFirstViewPosition();
    EXPECT_EQ(m_doc.GetNextView(pos), m_view);
    EXPECT_EQ(m_view->GetDocument(), &m_doc);
    EXPECT_EQ(m_view->GetDlgCtrlID(), static_cast<int>(AFX_IDW_PANE_FIRST));
    EXPECT_EQ(m_view->GetParentFrame(), m_frame);
    EXPECT_EQ(SfcGetParentFrame(m_view->m_child), m_frame);
    EXPECT_EQ(SfcGetTopWindow(m_view->m_child), m_frame);
    EXPECT_EQ(CWnd::FromHandle(m_view->m_hWnd), m_view);
    EXPECT_EQ(m_frame->GetWindowText(), CString("Окно"));
    RECT frameClient{}, viewRect{};
    m_frame->GetClientRect(&frameClient);
    m_view->GetWindowRect(&viewRect);
    EXPECT_EQ(viewRect.right - viewRect.left, frameClient.right) << "the first pane fills the frame";
    EXPECT_EQ(viewRect.bottom - viewRect.top, frameClient.bottom);

    // A bar takes its room first; the pane gets the rest.
    auto* bar = new ClBottomBar;
    ASSERT_TRUE(bar->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, RECT{0, 0, 1, 1}, m_frame, AFX_IDW_STATUS_BAR));
    EXPECT_EQ(bar->GetDlgCtrlID(), static_cast<int>(AFX_IDW_STATUS_BAR));
    m_frame->RecalcLayout();
    m_view->GetWindowRect(&viewRect);
    EXPECT_EQ(viewRect.bottom - viewRect.top, frameClient.bottom - 20);
    RECT left{};
    m_frame->RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST, CWnd::reposQuery, &left);
    EXPECT_EQ(left.bottom, frameClient.bottom - 20) << "a query moves nothing and answers what is left";
    m_view->Invalidate();
    EXPECT_TRUE(UiTestRunUntil([this] { return m_view->m_draws > 0; }, 3000)) << "WM_PAINT reaches OnDraw";
    UiTestRunFor(100);
    UiTestScreenshot("frame.png");
    delete bar;
}

TEST_F(UiFrameTest, SendAnswersNowAndPostsFollowInOrder)
{
    EXPECT_EQ(m_view->SendMessage(kAsk, 4), 40);
    EXPECT_EQ(UiSendMessage(m_view->m_hWnd, kAsk, 5, 0), 50);
    int local = 0;
    EXPECT_EQ(UiSendMessage(reinterpret_cast<HWND>(&local), kAsk, 5, 0), 0) << "not a window of this process";
    EXPECT_TRUE(m_view->PostMessage(kLog, 1));
    EXPECT_TRUE(m_view->PostMessage(kLog, 2));
    m_view->SendMessage(kLog, 3);
    EXPECT_EQ(g_log, std::vector<std::string>{"3"}) << "posts wait for the event loop";
    UiTestRunUntil([] { return g_log.size() == 3; }, 2000);
    EXPECT_EQ(g_log, (std::vector<std::string>{"3", "1p", "2p"})) << "a handler tells posted from sent";
    EXPECT_FALSE(UiCurrentMessagePosted()) << "outside any handler";

    // Another thread may post, but never send.
    const HWND view = m_view->m_hWnd;
    LRESULT sent = -1;
    BOOL posted = FALSE;
    std::thread other([&] {
        sent = UiSendMessage(view, kAsk, 1, 0);
        posted = UiPostMessage(view, kLog, 4, 0);
    });
    other.join();
    EXPECT_EQ(sent, 0);
    EXPECT_TRUE(posted);
    UiTestRunUntil([] { return g_log.size() == 4; }, 2000);
    EXPECT_EQ(g_log.back(), "4p");
}

TEST_F(UiFrameTest, SizeReachesTheChildAndKeysAreTranslated)
{
    ClChildWnd* child = m_view->m_child;
    m_frame->MoveWindow(40, 40, 500, 420);
    ASSERT_TRUE(UiTestRunUntil(
        [&] {
            RECT view{};
            m_view->GetClientRect(&view);
            return child->m_size.x == view.right && child->m_size.y == view.bottom / 2;
        },
        5000))
        << child->m_size.x << "x" << child->m_size.y;

    // Shift+F10 on the child, which has no menu of its own: the view gets
    // it from the keyboard.
    UiTestKey(child->GetWxWindow(), WXK_F10, wxMOD_SHIFT);
    EXPECT_EQ(m_view->m_menus, 1);
    EXPECT_EQ(m_view->m_menuFrom, child->m_hWnd);
    EXPECT_EQ(m_view->m_menuAt.x, -1);
    EXPECT_EQ(m_view->m_menuAt.y, -1);
    EXPECT_TRUE(child->m_keys.empty()) << "F10 comes as a system key";
    UiTestKey(child->GetWxWindow(), WXK_WINDOWS_MENU, 0);
    EXPECT_EQ(m_view->m_menus, 2);

    UiTestKey(child->GetWxWindow(), WXK_ESCAPE, 0);
    UiTestKey(child->GetWxWindow(), 'a', wxMOD_CONTROL);
    EXPECT_EQ(child->m_keys, (std::vector<UINT>{VK_APPS, 'A'})) << "the frame translated Escape first";
    EXPECT_LT(GetKeyState(VK_CONTROL), 0);

    UiTestMouse(child->GetWxWindow(), wxEVT_LEFT_DOWN, wxPoint(7, 9), wxMOD_SHIFT);
    EXPECT_EQ(child->m_clickFlags, MK_LBUTTON | MK_SHIFT);
    EXPECT_EQ(child->m_clickAt.x, 7);
    EXPECT_EQ(child->m_clickAt.y, 9);
}

// An MDI frame that takes Escape as an accelerator, noting the keys offered.
class ClKeyMdiFrame : public CMDIFrameWnd {
public:
    BOOL PreTranslateMessage(MSG* msg) override
    {
        m_offered.push_back(static_cast<UINT>(msg->wParam));
        return msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE;
    }
    std::vector<UINT> m_offered;
};

TEST_F(UiFrameTest, KeysOnTheMdiTabStripReachTheFramesTranslation)
{
    auto* frame = new ClKeyMdiFrame;
    ASSERT_TRUE(frame->Create(nullptr, "Главное", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{60, 60, 460, 360}));
    wxWindow* strip = UiFindWindow(frame->m_hWndMDIClient);
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(CWnd::FromHandlePermanent(frame->m_hWndMDIClient), nullptr) << "the strip has no object of its own";
    // Escape is translated, so the strip never gets it; a key nobody takes
    // goes on to the strip's own handling.
    const auto press = [strip](int toolkitKey, int modifiers) {
        wxKeyEvent key(wxEVT_KEY_DOWN);
        key.SetEventObject(strip);
        key.m_keyCode = toolkitKey;
        key.SetControlDown((modifiers & wxMOD_CONTROL) != 0);
        return strip->GetEventHandler()->ProcessEvent(key);
    };
    EXPECT_TRUE(press(WXK_ESCAPE, 0));
    EXPECT_FALSE(press('Q', wxMOD_CONTROL));
    EXPECT_EQ(frame->m_offered, (std::vector<UINT>{VK_ESCAPE, 'Q'}));
    frame->DestroyWindow();
    UiTestRunFor(20);
}

TEST_F(UiFrameTest, MoveAloneIsAPositionChangeWithoutSize)
{
    ClChildWnd* child = m_view->m_child;
    RECT before{};
    child->GetClientRect(&before);
    child->MoveWindow(0, 0, 60, 30);
    ASSERT_TRUE(UiTestRunUntil([&] { return child->m_size.x == 60 && child->m_size.y == 30; }, 3000));
    const int sizes = child->m_sizes;
    child->m_positions.clear();
    child->MoveWindow(7, 9, 60, 30);
    ASSERT_TRUE(UiTestRunUntil([&] { return !child->m_positions.empty(); }, 3000)) << "a move is announced";
    const WINDOWPOS& pos = child->m_positions.back();
    EXPECT_EQ(pos.x, 7);
    EXPECT_EQ(pos.y, 9);
    EXPECT_EQ(pos.cx, 60);
    EXPECT_EQ(pos.cy, 30);
    EXPECT_TRUE(pos.flags & SWP_NOSIZE);
    UiTestRunFor(50);
    EXPECT_EQ(child->m_sizes, sizes) << "no WM_SIZE for a move";
}

TEST_F(UiFrameTest, TimersOnAReplacedClock)
{
    struct ClClock : IUiClock {
        uint64_t NowMs() override { return m_now; }
        uint64_t m_now = 0;
    } clock;
    UiSetClock(&clock);
    ClChildWnd* child = m_view->m_child;
    EXPECT_EQ(child->SetTimer(3, 100), 3u);
    EXPECT_EQ(child->SetTimer(4, 40), 4u);
    clock.m_now = 120;
    UiRunDueTimers();
    EXPECT_TRUE(child->KillTimer(4));
    clock.m_now = 300;
    UiRunDueTimers();
    EXPECT_EQ(child->m_timers, (std::vector<UINT_PTR>{4, 3, 3}));
    UiSetClock(nullptr);
    child->KillTimer(3);
}

TEST_F(UiFrameTest, PostToADestroyedWindowIsDroppedAndItsParameterFreedOnce)
{
    auto* doomed = new ClChildWnd;
    ASSERT_TRUE(doomed->Create(nullptr, nullptr, WS_CHILD, RECT{0, 0, 5, 5}, m_view, 7));
    const HWND handle = doomed->m_hWnd;
    EXPECT_TRUE(UiPostMessage(handle, kOwned, 0, reinterpret_cast<LPARAM>(new ClOwned), &DropOwned));
    EXPECT_TRUE(UiPostMessage(m_view->m_child->m_hWnd, kOwned, 0, reinterpret_cast<LPARAM>(new ClOwned), &DropOwned));
    delete doomed;  // destroys its window before the posts are delivered
    EXPECT_EQ(UiFindWindow(handle), nullptr);
    EXPECT_EQ(g_ownedAlive, 2);
    UiTestRunUntil([] { return g_ownedAlive == 0; }, 2000);
    EXPECT_EQ(g_ownedAlive, 0) << "one freed by the receiver, one by the channel";
    EXPECT_EQ(m_view->m_child->m_owned, 1);

    auto* refused = new ClOwned;
    EXPECT_FALSE(UiPostMessage(handle, kOwned, 0, reinterpret_cast<LPARAM>(refused), &DropOwned));
    EXPECT_EQ(g_ownedAlive, 1) << "a failed post leaves the parameter to the sender";
    delete refused;
}

TEST_F(UiFrameTest, FrameClosingFromItsOwnHandlerGoesAfterIt)
{
    auto* inner = new ClClosingFrame;
    ASSERT_TRUE(inner->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, RECT{0, 0, 50, 50}, m_view));
    const HWND handle = inner->m_hWnd;
    NMHDR header{m_view->m_hWnd, 1, NM_CLICK};
    EXPECT_EQ(UiSendMessage(handle, WM_NOTIFY, 1, reinterpret_cast<LPARAM>(&header)), 5);
    EXPECT_EQ(inner->m_stillHere, 1);
    EXPECT_EQ(g_closingFramesAlive, 1) << "not under the handler that closed it";
    UiTestRunUntil([] { return g_closingFramesAlive == 0; }, 2000);
    EXPECT_EQ(g_closingFramesAlive, 0) << "deleted by its PostNcDestroy once the handler returned";
    EXPECT_EQ(UiFindWindow(handle), nullptr);
}

TEST_F(UiFrameTest, WrapperFrameOverAForeignParent)
{
    auto* foreignTop = new wxFrame(nullptr, wxID_ANY, "foreign");
    auto* foreignParent = new wxPanel(foreignTop);
    auto* inside = new wxPanel(foreignParent);
    EXPECT_EQ(UiParentFrame(UiHandle(inside)), UiHandle(foreignTop));

    auto* wrapper = new CFrameWnd;
    ASSERT_TRUE(wrapper->Attach(UiHandle(foreignParent)));
    EXPECT_EQ(UiParentFrame(UiHandle(inside)), UiHandle(foreignParent)) << "the wrapper is found first";
    EXPECT_EQ(SfcGetParentFrame(CWnd::FromHandle(UiHandle(inside))), wrapper);
    EXPECT_EQ(CWnd::FromHandlePermanent(UiHandle(foreignParent)), wrapper);
    EXPECT_FALSE(wrapper->Attach(UiHandle(inside))) << "one window at a time";

    // A second object over a window that has one: the top one answers
    // first, and what it leaves goes on to the one below.
    auto* over = new CFrameWnd;
    ASSERT_TRUE(over->Attach(m_view->m_hWnd));
    EXPECT_EQ(CWnd::FromHandlePermanent(m_view->m_hWnd), over);
    EXPECT_EQ(UiSendMessage(m_view->m_hWnd, kAsk, 2, 0), 20) << "the view below still answers";
    EXPECT_EQ(over->Detach(), m_view->m_hWnd);
    EXPECT_EQ(CWnd::FromHandlePermanent(m_view->m_hWnd), m_view);
    delete over;

    EXPECT_EQ(wrapper->Detach(), UiHandle(foreignParent));
    delete wrapper;
    EXPECT_EQ(UiFindWindow(UiHandle(foreignParent)), foreignParent) << "the parent lives on";
    EXPECT_EQ(UiParentFrame(UiHandle(inside)), UiHandle(foreignTop));
    foreignTop->Destroy();
    UiTestRunFor(20);
}
