// The host view and the kit's frame on a display (run under xvfb-run;
// skipped without one), with a GUI object that makes a coloured panel: the
// object's window follows the view's size, 4 pixels less with a border;
// a view made under a plain parent window, or under a window inside a frame
// that hosts objects of another library, attaches a wrapper frame there,
// which the object's search for its parent frame finds, through which a
// posted 0x9002 reaches the host document, and which goes with the view
// while the parent lives on (also when the parent goes first); 0x9000 and
// a key in the view reach the document as routed notifications, focus the
// object; a
// reflected notification is the object's, an unhandled one the parent
// frame's; the object is released once whichever of WM_DESTROY,
// DestroyGui and the destructor comes first; the frame passes unhandled
// notifications to its parent only when asked, and closes its document
// when it goes. A screenshot of a frame hosting the object goes to
// $ORV_SCREENSHOT_DIR.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <wx/frame.h>
#include <wx/panel.h>

#include "classlib/ui/cldoc.h"
#include "classlib/ui/clframewnd.h"
#include "classlib/ui/sfccomview.h"
#include "classlib/services/sfcwin.h"
#include "classlib/ui/tests/fakeguiobj.h"
#include "platform/ui/tests/uitestkit.h"
#include "platform/ui/uiapp.h"
#include "platform/ui/uimessage.h"

namespace {

constexpr UINT kViewId = 0xE901;
constexpr UINT kUserCode = 0x2345;
constexpr UINT kFrameNotify = 77;
constexpr UINT kParentNotify = 78;

// Makes the object's window: a coloured panel where the record says.
HWND MakePanel(CREATESTRUCT* cs)
{
    auto* panel = new wxPanel(UiFindWindow(cs->hwndParent), wxID_ANY, wxPoint(cs->x, cs->y), wxSize(cs->cx, cs->cy));
    panel->SetBackgroundColour(wxColour(40, 120, 200));
    return UiHandle(panel);
}

class ClChannelDoc : public ClDoc {
public:
    LRESULT OnUserCommand(UINT code, LPARAM data) override
    {
        m_commands.push_back(code);
        m_data = data;
        return 31;
    }
    void OnUserNotify(UINT id, NMHDR*, LRESULT* result)
    {
        m_notifyId = id;
        *result = 7;
    }
    void OnKey(NMHDR* header, LRESULT* result)
    {
        m_key = reinterpret_cast<NMKEY*>(header)->nVKey;
        m_keyCode = header->code;
        *result = 1;
    }
    std::vector<UINT> m_commands;
    LPARAM m_data = 0;
    UINT m_notifyId = 0;
    UINT m_key = 0;
    UINT m_keyCode = 0;
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ClChannelDoc, ClDoc)
ON_NOTIFY_MESSAGE_RANGE(WM_SFC_USERNOTIFY, kUserCode, AFX_IDW_PANE_FIRST, 0xEA00, OnUserNotify)
ON_NOTIFY(NM_KEYDOWN, kViewId, OnKey)
END_MESSAGE_MAP()

// A window that is not a frame and relays 0x9002 to the view inside it, as
// the windows that hold host views do.
class ClRelayWnd : public CWnd {
public:
    LRESULT OnUserCommand(WPARAM wParam, LPARAM lParam)
    {
        return m_view != nullptr ? m_view->SendMessage(WM_SFC_USERCOMMAND, wParam, lParam) : 0;
    }
    void OnParentNotify(NMHDR*, LRESULT* result) { *result = 21; }
    void PostNcDestroy() override { delete this; }
    BOOL HostsForeignObjects() const override { return m_bForeignHost; }
    CWnd* m_view = nullptr;
    bool m_bForeignHost = false;
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ClRelayWnd, CWnd)
ON_MESSAGE(WM_SFC_USERCOMMAND, OnUserCommand)
ON_NOTIFY(kParentNotify, 0, OnParentNotify)
END_MESSAGE_MAP()

class ClNotifiedFrame : public CFrameWnd {
public:
    void OnFrameNotify(NMHDR*, LRESULT* result) { *result = 13; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ClNotifiedFrame, CFrameWnd)
ON_NOTIFY(kFrameNotify, 0, OnFrameNotify)
END_MESSAGE_MAP()

class ClHostWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_ready = UiTestStart(); }
    void SetUp() override
    {
        if (!s_ready)
            GTEST_SKIP() << "no display";
        m_object.m_maker = MakePanel;
        m_frame = new ClNotifiedFrame;
        ASSERT_TRUE(m_frame->Create(nullptr, "Host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{30, 30, 430, 330}));
    }
    void TearDown() override
    {
        if (m_frame != nullptr && CWnd::FromHandlePermanent(m_frameHandle) == m_frame)
            m_frame->DestroyWindow();
        UiTestRunFor(20);
    }
    // A host view in the frame, hosting m_object.
    ClSfcComView* Host(DWORD style, CCreateContext* context = nullptr)
    {
        m_frameHandle = m_frame->m_hWnd;
        auto* view = new ClSfcComView;
        const HWND gui = view->CreateGui("HostClass", "host", style | WS_VISIBLE, RECT{0, 0, 50, 40}, m_frame,
                                         kViewId, &m_object, context, nullptr);
        EXPECT_NE(gui, nullptr);
        return view;
    }

    static bool s_ready;
    ClFakeGuiObj m_object;
    ClNotifiedFrame* m_frame = nullptr;
    HWND m_frameHandle = nullptr;
};

bool ClHostWindowTest::s_ready = false;

TEST_F(ClHostWindowTest, ObjectWindowFollowsTheViewSize)
{
    struct Case {
        DWORD style;
        wxSize expected;
    } const cases[] = {{WS_BORDER, wxSize(196, 96)}, {0, wxSize(200, 100)}};
    for (const Case& c : cases) {
        m_object.m_calls.clear();
        ClSfcComView* view = Host(c.style);
        ASSERT_NE(view->GetSafeHwnd(), nullptr);
        EXPECT_EQ(view->GetWrapperFrame(), nullptr) << "a frame is among the ancestors";
        EXPECT_EQ(view->GetStyle() & (WS_CHILD | WS_CLIPCHILDREN | WS_BORDER), WS_CHILD | WS_CLIPCHILDREN | c.style);
        EXPECT_EQ(m_object.m_created.hwndParent, view->m_hWnd);
        EXPECT_EQ(m_object.m_created.style & static_cast<LONG>(WS_BORDER), 0);
        EXPECT_TRUE(view->IsAppropriate(view->m_hWnd));
        EXPECT_TRUE(view->IsAppropriate(view->GetGuiObjHandle()));
        EXPECT_FALSE(view->IsAppropriate(nullptr));
        wxWindow* gui = UiFindWindow(view->GetGuiObjHandle());
        ASSERT_NE(gui, nullptr);
        view->MoveWindow(10, 10, 200, 100);
        EXPECT_TRUE(UiTestRunUntil([&] { return gui->GetSize() == c.expected; }, 5000))
            << gui->GetSize().x << "x" << gui->GetSize().y;
        EXPECT_EQ(gui->GetPosition(), wxPoint(0, 0));

        // A move alone keeps the object's size.
        view->MoveWindow(20, 15, 200, 100);
        UiTestRunFor(50);
        EXPECT_EQ(gui->GetSize(), c.expected);

        if (c.style & WS_BORDER) {
            UiTestRunFor(100);
            UiTestScreenshot("hostview.png");
        }
        view->DestroyWindow();
        EXPECT_EQ(m_object.m_releases, 1);
        m_object.m_releases = 0;
    }
}

TEST_F(ClHostWindowTest, ChannelReachesObjectViewAndDocument)
{
    ClChannelDoc doc;
    doc.Create();
    CCreateContext context;
    context.m_pCurrentDoc = &doc;
    ClSfcComView* view = Host(0, &context);
    ASSERT_EQ(view->GetDocument(), &doc);

    NMHDR header{view->m_hWnd, kViewId, 0};
    // No handler for the code: 0 back, and the object was asked first
    // with the code made of 0x9000 and the low word.
    EXPECT_EQ(view->SendMessage(WM_SFC_USERNOTIFY, 0x12346, reinterpret_cast<LPARAM>(&header)), 0);
    EXPECT_EQ(static_cast<uint32_t>(m_object.m_lastCode), 0x90002346u);
    EXPECT_EQ(doc.m_notifyId, 0u);
    // The document's handler of 0x2345 answers 7, which the sender gets.
    EXPECT_EQ(view->SendMessage(WM_SFC_USERNOTIFY, 0x12345, reinterpret_cast<LPARAM>(&header)), 7);
    EXPECT_EQ(static_cast<uint32_t>(m_object.m_lastCode), 0x90002345u);
    EXPECT_EQ(doc.m_notifyId, kViewId);

    // Focus on the view goes to the object, with its window.
    view->SendMessage(WM_SETFOCUS);
    EXPECT_EQ(m_object.m_focusHandle, view->GetGuiObjHandle());

    EXPECT_EQ(view->SendMessage(WM_SFC_USERCOMMAND, SFC_UCMD_SET_TITLE, 99), 31);
    EXPECT_EQ(doc.m_commands, std::vector<UINT>{static_cast<UINT>(SFC_UCMD_SET_TITLE)});
    EXPECT_EQ(doc.m_data, 99);

    // A key pressed in the view reaches the document as NM_KEYDOWN; the
    // object is not asked.
    m_object.m_calls.clear();
    UiTestKey(view->GetWxWindow(), WXK_F5, 0);
    EXPECT_EQ(doc.m_keyCode, NM_KEYDOWN);
    EXPECT_EQ(doc.m_key, 0x74u);
    for (const std::string& call : m_object.m_calls)
        EXPECT_EQ(call.rfind("OnCmdMsg", 0), std::string::npos) << call;

    view->DestroyWindow();
    EXPECT_EQ(doc.GetViewListCount(), 0);
}

TEST_F(ClHostWindowTest, UserCommandWithoutDocumentAnswersZero)
{
    ClSfcComView* view = Host(0);
    EXPECT_EQ(view->SendMessage(WM_SFC_USERCOMMAND, SFC_UCMD_CLOSE_WINDOW, 0), 0);
    view->DestroyWindow();
}

TEST_F(ClHostWindowTest, NotificationsReflectedToTheObjectThenToTheParentFrame)
{
    ClSfcComView* view = Host(0);
    const HWND from = view->GetGuiObjHandle();
    m_object.m_handledCodes = {AfxNotifyCode(WM_REFLECT_BASE + WM_NOTIFY, 5)};
    NMHDR reflected{from, 0, 5};
    EXPECT_EQ(view->SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&reflected)), 11);
    NMHDR toFrame{from, 0, kFrameNotify};
    EXPECT_EQ(view->SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&toFrame)), 13);
    view->DestroyWindow();
}

TEST_F(ClHostWindowTest, WrapperFrameOverAPlainParent)
{
    // The parent: a top-level window with no frame around it, or a child
    // of the frame that hosts objects of another library (as a tab window
    // does), where the search stops before reaching the frame.
    struct Case {
        const char* parent;
        bool inFrame;
    } const cases[] = {{"a plain top-level window", false}, {"a foreign objects' host in a frame", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.parent);
        auto* parent = new ClRelayWnd;
        parent->m_bForeignHost = c.inFrame;
        ASSERT_TRUE(c.inFrame ? parent->CreateEx(0, nullptr, "plain", WS_CHILD | WS_VISIBLE, 0, 0, 300, 200,
                                                 m_frame->m_hWnd, 0)
                              : parent->CreateEx(0, nullptr, "plain", WS_VISIBLE, 500, 30, 300, 200, nullptr, 0));
        const HWND parentHandle = parent->m_hWnd;
        ClChannelDoc doc;
        doc.Create();
        CCreateContext context;
        context.m_pCurrentDoc = &doc;
        auto* view = new ClSfcComView;
        ASSERT_NE(view->CreateGui("HostClass", "host", WS_VISIBLE, RECT{0, 0, 100, 80}, parentHandle, kViewId,
                                  &m_object, &context, nullptr),
                  nullptr);
        parent->m_view = view;
        ClFrameWnd* wrapper = view->GetWrapperFrame();
        ASSERT_NE(wrapper, nullptr);
        CWnd* objectWindow = CWnd::FromHandle(view->GetGuiObjHandle());
        EXPECT_EQ(SfcGetParentFrame(objectWindow), wrapper);
        EXPECT_EQ(SfcGetParentFrame(view->GetGuiObjHandle()), parentHandle);
        EXPECT_EQ(wrapper->m_hWnd, parentHandle);

        // The object posts 0x9002 to its parent frame: the parent window gets
        // it, past the wrapper, and relays it to the view and its document.
        EXPECT_TRUE(SfcGetParentFrame(objectWindow)->PostMessage(WM_SFC_USERCOMMAND, SFC_UCMD_CLOSE_WINDOW, 0));
        EXPECT_TRUE(UiTestRunUntil([&] { return !doc.m_commands.empty(); }, 2000));
        EXPECT_EQ(doc.m_commands, std::vector<UINT>{static_cast<UINT>(SFC_UCMD_CLOSE_WINDOW)});
        // Its unhandled notifications reach the parent window's own handler.
        NMHDR toParent{view->GetGuiObjHandle(), 0, kParentNotify};
        EXPECT_EQ(view->SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&toParent)), 21);

        parent->m_view = nullptr;
        view->DestroyWindow();
        EXPECT_EQ(m_object.m_releases, 1);
        ASSERT_NE(UiFindWindow(parentHandle), nullptr) << "the parent window stays";
        EXPECT_EQ(CWnd::FromHandlePermanent(parentHandle), parent);
        EXPECT_EQ(parent->SendMessage(WM_SFC_USERCOMMAND, 1, 0), 0);
        // Host-side code in the parent still finds the frame around it.
        EXPECT_EQ(parent->GetParentFrame(), c.inFrame ? m_frame : nullptr);
        parent->DestroyWindow();
        UiTestRunFor(20);
        m_object.m_releases = 0;
    }
}

TEST_F(ClHostWindowTest, ParentGoingFirstTakesViewAndWrapper)
{
    auto* parent = new ClRelayWnd;
    ASSERT_TRUE(parent->CreateEx(0, nullptr, "plain", WS_VISIBLE, 500, 30, 300, 200, nullptr, 0));
    auto* view = new ClSfcComView;
    ASSERT_NE(view->CreateGui("HostClass", "host", WS_VISIBLE, RECT{0, 0, 100, 80}, parent->m_hWnd, kViewId,
                              &m_object, nullptr, nullptr),
              nullptr);
    ASSERT_NE(view->GetWrapperFrame(), nullptr);
    parent->DestroyWindow();
    UiTestRunFor(20);
    EXPECT_EQ(m_object.m_releases, 1);
    EXPECT_EQ(m_object.m_refs, 1u);
}

TEST_F(ClHostWindowTest, ObjectIsReleasedOnceInEveryOrder)
{
    struct Case {
        const char* order;
        bool destroyGuiFirst;
        bool deleteFirst;
        int destroyGuiCalls;
    } const cases[] = {
        {"WM_DESTROY, then the destructor", false, false, 1},
        {"DestroyGui, then WM_DESTROY", true, false, 1},
        {"the destructor first", false, true, 0},
    };
    for (const Case& c : cases) {
        ClFakeGuiObj object;
        object.m_maker = MakePanel;
        auto* view = new ClSfcComView;
        ASSERT_NE(view->CreateGui("HostClass", "host", WS_VISIBLE, RECT{0, 0, 50, 40}, m_frame, kViewId, &object,
                                  nullptr, nullptr),
                  nullptr);
        EXPECT_EQ(object.m_refs, 2u);
        if (c.destroyGuiFirst)
            view->DestroyGui();
        if (c.deleteFirst)
            delete view;
        else
            view->DestroyWindow();  // deletes the view after WM_DESTROY
        EXPECT_EQ(object.m_releases, 1) << c.order;
        EXPECT_EQ(object.m_refs, 1u) << c.order;
        int destroyGuiCalls = 0;
        for (const std::string& call : object.m_calls)
            destroyGuiCalls += call == "DestroyGui null";
        EXPECT_EQ(destroyGuiCalls, c.destroyGuiCalls) << c.order;
    }
}

TEST_F(ClHostWindowTest, FrameNotifiesItsParentOnlyWhenAsked)
{
    auto* parent = new ClRelayWnd;
    ASSERT_TRUE(parent->CreateEx(0, nullptr, "plain", WS_VISIBLE, 500, 30, 300, 200, nullptr, 0));
    ClDoc doc;
    doc.Create();
    doc.Open(nullptr, static_cast<EnDocAccFlag>(0));
    CCreateContext context;
    context.m_pCurrentDoc = &doc;
    auto* frame = new ClFrameWnd;
    ASSERT_TRUE(frame->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, RECT{0, 0, 100, 100}, parent, nullptr, 0,
                              &context));
    EXPECT_EQ(frame->GetDoc(), &doc);
    EXPECT_EQ(frame->GetSafeHwndParent(), parent->m_hWnd);

    NMHDR header{frame->m_hWnd, 0, kParentNotify};
    EXPECT_EQ(frame->SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&header)), 0);
    frame->SetNotifyParent(TRUE);
    EXPECT_EQ(frame->SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&header)), 21);

    // Its window going closes its document.
    frame->DestroyWindow();
    EXPECT_FALSE(doc.IsOpen());
    parent->DestroyWindow();
}

}  // namespace
