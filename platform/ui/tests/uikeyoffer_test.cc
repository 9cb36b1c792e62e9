// Keys typed in toolkit windows without an object of their own reach the
// frame's translation (its accelerators) once (run under xvfb-run;
// skipped without a display): a key the frame takes never reaches the
// window, one it leaves does; a window that offers its own keys is passed
// by; a list's rows, which hand their keys on to the list, offer a typed
// press once, and the list still gets it as WM_KEYDOWN; Enter typed there
// is the list's NM_RETURN, never a double click.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <wx/panel.h>

#include "platform/ui/tests/uitestkit.h"
#include "platform/ui/uiapp.h"
#include "platform/ui/uiframe.h"
#include "platform/ui/uikeyoffer.h"
#include "platform/ui/uikeys.h"
#include "platform/ui/uilistctrl.h"
#include "platform/ui/uiwndmap.h"

namespace {

// A frame that takes F2 and notes every key press offered to it.
class ClOfferFrame : public CFrameWnd {
public:
    BOOL PreTranslateMessage(MSG* msg) override
    {
        if (msg->message != WM_KEYDOWN)
            return FALSE;
        m_offered.push_back(static_cast<UINT>(msg->wParam));
        return msg->wParam == VK_F2;
    }
    std::vector<UINT> m_offered;
};

// A list noting the key presses dispatched to it and the activations it
// is told of; it goes with its window.
class ClKeyList : public CListCtrl {
public:
    void OnKeyDown(UINT key, UINT, UINT)
    {
        m_pressed.push_back(key);
        Default();
    }
    void OnDblClk(NMHDR*, LRESULT*) { m_activations.push_back("double click"); }
    void OnReturn(NMHDR*, LRESULT*) { m_activations.push_back("return"); }
    void PostNcDestroy() override { delete this; }
    std::vector<UINT> m_pressed;
    std::vector<std::string> m_activations;

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ClKeyList, CListCtrl)
ON_WM_KEYDOWN()
ON_NOTIFY_REFLECT(NM_DBLCLK, OnDblClk)
ON_NOTIFY_REFLECT(NM_RETURN, OnReturn)
END_MESSAGE_MAP()

// A toolkit window without an object, noting the keys that reach it.
class ClPlainPanel : public wxPanel {
public:
    explicit ClPlainPanel(wxWindow* parent) : wxPanel(parent)
    {
        Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& event) { m_reached.push_back(event.GetKeyCode()); });
        Bind(wxEVT_KEY_UP, [this](wxKeyEvent& event) { m_reached.push_back(-event.GetKeyCode()); });
    }
    std::vector<int> m_reached;  // key releases negated
};

// A key event as the toolkit makes it from a typed key (time stamp set).
wxKeyEvent Typed(wxWindow* window, wxEventType type, int key, long time)
{
    wxKeyEvent event(type);
    event.SetEventObject(window);
    event.m_keyCode = key;
    event.m_rawCode = static_cast<wxUint32>(key);
    event.SetTimestamp(time);
    return event;
}

class UiKeyOfferTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_ready = UiTestStart(); }
    void SetUp() override
    {
        if (!s_ready)
            GTEST_SKIP() << "no display";
        m_frame = new ClOfferFrame;
        ASSERT_TRUE(m_frame->Create(nullptr, "Клавиши", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{60, 60, 460, 360}));
        m_frameWindow = m_frame->m_hWnd;
    }
    void TearDown() override
    {
        if (!s_ready)
            return;
        if (CWnd::FromHandlePermanent(m_frameWindow) == m_frame)
            m_frame->DestroyWindow();
        UiTestRunFor(20);
    }

    static inline bool s_ready = false;
    ClOfferFrame* m_frame = nullptr;
    HWND m_frameWindow = nullptr;
};

TEST_F(UiKeyOfferTest, KeysOfAWindowWithoutObjectReachTheFrameFirst)
{
    struct Case {
        const char* m_name;
        wxEventType m_type;
        int m_key;
        bool m_offered;
        bool m_reachesWindow;
    };
    const Case cases[] = {
        {"a key the frame takes", wxEVT_KEY_DOWN, WXK_F2, true, false},
        {"a key the frame leaves", wxEVT_KEY_DOWN, 'Q', true, true},
        {"a release", wxEVT_KEY_UP, 'Q', false, true},
        {"a key without a virtual key", wxEVT_KEY_DOWN, WXK_NONE, false, true},
    };
    auto* panel = new ClPlainPanel(m_frame->GetWxWindow());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_name);
        m_frame->m_offered.clear();
        panel->m_reached.clear();
        UiTestKey(panel, c.m_key, 0, c.m_type == wxEVT_KEY_DOWN);
        EXPECT_EQ(m_frame->m_offered.size(), c.m_offered ? 1u : 0u);
        const int reached = c.m_type == wxEVT_KEY_DOWN ? c.m_key : -c.m_key;
        EXPECT_EQ(panel->m_reached, c.m_reachesWindow ? std::vector<int>{reached} : std::vector<int>{});
    }
}

TEST_F(UiKeyOfferTest, AWindowThatOffersItsOwnKeysIsPassedBy)
{
    auto* panel = new ClPlainPanel(m_frame->GetWxWindow());
    UiOffersOwnKeys(panel);
    UiTestKey(panel, WXK_F2, 0);
    EXPECT_TRUE(m_frame->m_offered.empty());
    EXPECT_EQ(panel->m_reached, std::vector<int>{WXK_F2});

    // Once it is gone, another window in its place is offered as usual.
    panel->Destroy();
    auto* next = new ClPlainPanel(m_frame->GetWxWindow());
    UiTestKey(next, 'Q', 0);
    EXPECT_EQ(m_frame->m_offered, std::vector<UINT>{'Q'});
}

TEST_F(UiKeyOfferTest, ATypedPressHandedOnByTheListsRowsIsOfferedOnce)
{
    auto* list = new ClKeyList;
    ASSERT_TRUE(list->Create(LVS_REPORT | WS_VISIBLE, RECT{0, 0, 300, 200}, m_frame, 101));
    wxWindow* rows = UiTestListRows(list);
    ASSERT_NE(rows, nullptr);
    ASSERT_EQ(CWnd::FromHandlePermanent(UiHandle(rows)), nullptr) << "the rows have no object of their own";

    // The same key typed twice (even within one millisecond, the release
    // between): each press offered once and dispatched to the list once.
    for (long time : {1000L, 1000L}) {
        wxKeyEvent down = Typed(rows, wxEVT_KEY_DOWN, 'Q', time);
        rows->GetEventHandler()->ProcessEvent(down);
        wxKeyEvent up = Typed(rows, wxEVT_KEY_UP, 'Q', time + 20);
        rows->GetEventHandler()->ProcessEvent(up);
    }
    EXPECT_EQ(m_frame->m_offered, (std::vector<UINT>{'Q', 'Q'}));
    EXPECT_EQ(list->m_pressed, (std::vector<UINT>{'Q', 'Q'}));

    // A key the frame takes stops at the rows.
    m_frame->m_offered.clear();
    list->m_pressed.clear();
    wxKeyEvent taken = Typed(rows, wxEVT_KEY_DOWN, WXK_F2, 2000);
    rows->GetEventHandler()->ProcessEvent(taken);
    EXPECT_EQ(m_frame->m_offered, std::vector<UINT>{VK_F2});
    EXPECT_TRUE(list->m_pressed.empty());
}

// Enter typed on the rows reaches the list as WM_KEYDOWN and, through the
// toolkit's activation of the current row, as NM_RETURN: a list that opens
// its row on the key and on a double click opens it once.
TEST_F(UiKeyOfferTest, EnterOnTheRowsIsTheListsReturnNotADoubleClick)
{
    auto* list = new ClKeyList;
    ASSERT_TRUE(list->Create(LVS_REPORT | WS_VISIBLE, RECT{0, 0, 300, 200}, m_frame, 102));
    list->InsertColumn(0, "Название", LVCFMT_LEFT, 200);
    list->SetItemCount(3);
    list->SetItemState(1, LVIS_FOCUSED | LVIS_SELECTED, LVIS_FOCUSED | LVIS_SELECTED);
    wxWindow* rows = UiTestListRows(list);
    ASSERT_NE(rows, nullptr);
    rows->SetFocus();

    // As the toolkit types it: the press, the character, the release.
    wxKeyEvent down = Typed(rows, wxEVT_KEY_DOWN, WXK_RETURN, 3000);
    rows->GetEventHandler()->ProcessEvent(down);
    wxKeyEvent typed = Typed(rows, wxEVT_CHAR, WXK_RETURN, 3000);
    rows->GetEventHandler()->ProcessEvent(typed);
    wxKeyEvent up = Typed(rows, wxEVT_KEY_UP, WXK_RETURN, 3020);
    rows->GetEventHandler()->ProcessEvent(up);
    UiTestRunFor(20);
    EXPECT_EQ(list->m_pressed, std::vector<UINT>{VK_RETURN});
    EXPECT_EQ(list->m_activations, std::vector<std::string>{"return"});
}

}  // namespace
