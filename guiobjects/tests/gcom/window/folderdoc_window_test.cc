// The folder document on a display (run under xvfb-run; skipped without
// one), in a frame that stands in for a base window's tab window and
// relays the GUI commands it is posted as that window does (freeing the
// payloads it owns). The kit's navigators show coloured panels.
// - CreateGui makes a host view per call (ids 0xE900, 0xE901) around a
//   navigator made for the document's parameter; the navigator calls and
//   the view state reach the navigator of the view named.
// - A navigator's notifications through its host view become posted
//   commands: an address text the sender changes at once arrives as it
//   was, once; NM_KEYDOWN reaches the frame as WM_KEYDOWN.
// - Changing "NavigatorStyle" rebuilds every view whose navigator keeps a
//   view state, in the same host view; the same words with other blanks
//   change nothing; a style whose navigator cannot be made leaves that
//   view empty, later views untouched, and the empty view safe for focus,
//   idle, commands and keys.
#include <algorithm>
#include <cstring>

#include <wx/panel.h>
#include <wx/stattext.h>

#include "classlib/ui/sfccomview.h"
#include "guiobjects/orvnavnotify.h"
#include "guiobjects/tests/gcom/folderdockit.h"
#include "platform/ui/tests/uitestkit.h"
#include "platform/ui/uiapp.h"
#include "platform/ui/uiframe.h"
#include "platform/ui/uimessage.h"

namespace {

constexpr UINT kFirst = ClOrvFolderDoc::kFirstViewId;

HWND MakePanel(ClGuiNavigator* navigator, CREATESTRUCT* cs)
{
    auto* panel = new wxPanel(UiFindWindow(cs->hwndParent), wxID_ANY, wxPoint(cs->x, cs->y), wxSize(cs->cx, cs->cy));
    const bool full = navigator->m_kind == GuiNavKind::full;
    panel->SetBackgroundColour(full ? wxColour(70, 130, 200) : wxColour(90, 170, 90));
    new wxStaticText(panel, wxID_ANY, wxString::FromUTF8(full ? "Навигатор" : "Дерево"), wxPoint(12, 12));
    return UiHandle(panel);
}

// The tab window's part: relays the posted commands and frees what the
// posted ones carry; records the keys it is sent.
class ClRelayFrame : public CFrameWnd {
public:
    struct Command {
        WPARAM code;
        std::string text;
        DWORD flags;
    };
    LRESULT OnUserCommand(WPARAM code, LPARAM data)
    {
        Command command{code, "", 0};
        if (code == SFC_UCMD_NAVIGATE_TEXT || code == SFC_UCMD_REFERENCE) {
            auto* text = reinterpret_cast<CString*>(data);
            command.text = text ? text->GetString() : "<null>";
            delete text;
        } else if (code == SFC_UCMD_NAVIGATE_PARAM) {
            auto* param = reinterpret_cast<ClOrvParam*>(data);
            command.flags = param ? param->m_dwParamFlags : 0;
            delete param;
        }
        m_commands.push_back(command);
        return 1;
    }
    LRESULT OnKeyDownMsg(WPARAM key, LPARAM flags)
    {
        m_keys.push_back({key, flags});
        return 77;
    }
    std::vector<Command> m_commands;
    std::vector<std::pair<WPARAM, LPARAM>> m_keys;

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ClRelayFrame, CFrameWnd)
ON_MESSAGE(WM_SFC_USERCOMMAND, OnUserCommand)
ON_MESSAGE(WM_KEYDOWN, OnKeyDownMsg)
END_MESSAGE_MAP()

class ClFolderDocWindowTest : public ClFolderDocTest {
protected:
    static void SetUpTestSuite() { s_ready = UiTestStart(); }
    void SetUp() override
    {
        if (!s_ready)
            GTEST_SKIP() << "no display";
        ClFolderDocTest::SetUp();
        ClGuiNavigator::SetWindowMaker(MakePanel);
        m_frame = new ClRelayFrame;
        ASSERT_TRUE(m_frame->Create(nullptr, "Folder", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{60, 60, 660, 460}));
    }
    void TearDown() override
    {
        if (!s_ready)
            return;
        if (m_frame)
            m_frame->DestroyWindow();
        UiTestRunFor(20);
        ClGuiNavigator::SetWindowMaker(nullptr);
        ClFolderDocTest::TearDown();
    }
    ISrvGuiObj* Gui() const { return static_cast<ISrvGuiObj*>(m_doc->GetInterface(&IID_ISrvGuiObj)); }
    // A host view made by CreateGui for param, placed at x in the frame.
    HWND Create(const ClOrvParam* param, int x)
    {
        CREATESTRUCT cs{};
        cs.hwndParent = m_frame->GetSafeHwnd();
        cs.lpCreateParams = const_cast<ClOrvParam*>(param);
        const HWND host = Gui()->CreateGui(&cs);
        if (host)
            CWnd::FromHandlePermanent(host)->MoveWindow(x, 0, 290, 380);
        return host;
    }
    ClGuiNavigator* NavigatorIn(HWND host) const
    {
        ClSfcComView* view = m_doc->FindHostView(host);
        return view ? dynamic_cast<ClGuiNavigator*>(view->GetGuiObj()) : nullptr;
    }

    static bool s_ready;
    ClRelayFrame* m_frame = nullptr;
};

bool ClFolderDocWindowTest::s_ready = false;

TEST_F(ClFolderDocWindowTest, HostViewsCarryTheNavigatorsAndTheirTraffic)
{
    Ready();
    const HWND first = Create(m_param.get(), 0);
    ASSERT_NE(first, nullptr);
    ClOrvParam tree;
    tree = *m_param;
    tree.m_strObjPath = "{base}/Classes/Tree";
    const HWND second = Create(&tree, 300);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(m_doc->GetViewListCount(), 2);
    EXPECT_EQ(m_doc->FindHostView(first)->GetDlgCtrlID(), static_cast<int>(kFirst));
    EXPECT_EQ(m_doc->FindHostView(second)->GetDlgCtrlID(), static_cast<int>(kFirst + 1));
    EXPECT_EQ(m_doc->FindHostView(first)->GetStyle() & ClOrvFolderDoc::kViewStyle, ClOrvFolderDoc::kViewStyle);

    ClGuiNavigator* pilot = NavigatorIn(first);
    ClGuiNavigator* dirs = NavigatorIn(second);
    ASSERT_NE(pilot, nullptr);
    ASSERT_NE(dirs, nullptr);
    EXPECT_EQ(pilot->m_kind, GuiNavKind::full);
    EXPECT_EQ(dirs->m_kind, GuiNavKind::nostate);
    EXPECT_EQ(pilot->m_calls, (std::vector<std::string>{"Init", "InitialUpdate", "CreateGui"}));
    EXPECT_EQ(pilot->m_objPrefix, "{base}/Classes");
    EXPECT_TRUE(UiTestRunUntil([&] { return UiFindWindow(pilot->m_hWnd)->GetSize() == wxSize(290, 380); }, 5000));
    UiTestShot("folderdoc.png");

    // The navigator calls name a host view.
    auto* mode = static_cast<OrvINavigatorMode*>(m_doc->GetInterface(&IID_OrvINavigatorMode));
    EXPECT_EQ(mode->SelectFolder(first, 7), S_OK);
    EXPECT_EQ(pilot->m_calls.back(), "SelectFolder 7");
    EXPECT_EQ(mode->SelectFolder(nullptr, 7), E_FAIL);
    pilot->m_dwValue = 5;
    EXPECT_EQ(mode->GetValue(first), 5u);
    EXPECT_EQ(mode->GetValue(nullptr), 0u);
    auto* state = static_cast<OrvIViewState*>(m_doc->GetInterface(&IID_OrvIViewState));
    CString text;
    EXPECT_EQ(state->SaveState(&text, first), S_OK);
    EXPECT_EQ(text, pilot->m_strState.c_str());
    EXPECT_EQ(state->SaveState(&text, second), E_FAIL) << "that navigator keeps no state";
    EXPECT_EQ(state->IsShowing(5, first), S_OK);
    EXPECT_FALSE(Gui()->OnIdle(0));
    EXPECT_EQ(std::count(dirs->m_calls.begin(), dirs->m_calls.end(), "OnIdle"), 1);

    // An address the sender changes right after notifying arrives as it was.
    char address[] = "orvp://{base}/classes/pilotnav::|0x1|0x2";
    EXPECT_EQ(UiSendMessage(first, WM_SFC_USERNOTIFY, ORV_NOTIFY_ADDRESS, reinterpret_cast<LPARAM>(address)), 1);
    std::strcpy(address, "changed");
    auto* param = new ClOrvParam;
    param->m_dwParamFlags = 0x1000;
    EXPECT_EQ(UiSendMessage(second, WM_SFC_USERNOTIFY, ORV_NOTIFY_NAVIGATE, reinterpret_cast<LPARAM>(param)), 1);
    EXPECT_TRUE(UiTestRunUntil([&] { return m_frame->m_commands.size() == 2; }, 3000));
    ASSERT_EQ(m_frame->m_commands.size(), 2u);
    EXPECT_EQ(m_frame->m_commands[0].code, SFC_UCMD_NAVIGATE_TEXT);
    EXPECT_EQ(m_frame->m_commands[0].text, "orvp://{base}/classes/pilotnav::|0x1|0x2");
    EXPECT_EQ(m_frame->m_commands[1].code, SFC_UCMD_NAVIGATE_PARAM);
    EXPECT_EQ(m_frame->m_commands[1].flags, 0x1000u);
    UiTestRunFor(50);
    EXPECT_EQ(m_frame->m_commands.size(), 2u) << "each command once";

    EXPECT_EQ(UiSendMessage(first, WM_KEYDOWN, 0x74, 0x3F0001), 77);
    ASSERT_EQ(m_frame->m_keys.size(), 1u);
    EXPECT_EQ(m_frame->m_keys[0], (std::pair<WPARAM, LPARAM>{0x74, 0x3F0001}));

    EXPECT_TRUE(Gui()->DestroyGui(nullptr));
    EXPECT_EQ(m_doc->GetViewListCount(), 2);
}

TEST_F(ClFolderDocWindowTest, ANewStyleRebuildsTheNavigatorsThatKeepAState)
{
    Configure(FolderDocSections(FolderDocKeys("_NavigatorStyle_3 = [NavOther]\n_NavigatorStyle_4 = [NavBad]\n"), "",
                                "[NavOther]\nObjID = Other\nCLSID = " + GuiNavClsid(GuiNavKind::full) + "\n" +
                                    "[NavBad]\nObjID = Bad\nCLSID = " + GuiNavClsid(GuiNavKind::refused) + "\n"));
    Make();
    ASSERT_EQ(Init(m_param.get()), S_OK);
    const HWND first = Create(m_param.get(), 0);
    ClOrvParam tree;
    tree = *m_param;
    tree.m_strObjPath = "{base}/Classes/Tree";
    const HWND second = Create(&tree, 300);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ClGuiNavigator* dirs = NavigatorIn(second);

    // The same words with other blanks: nothing is rebuilt.
    ASSERT_EQ(Ini()->SetKeyValue("NavigatorStyle", "Pilot Nav", FALSE, FALSE), S_OK);
    EXPECT_EQ(ClGuiNavigator::Alive().size(), 2u);
    EXPECT_EQ(NavigatorIn(first)->m_calls.back(), "CreateGui");

    // Another style: the first view's navigator saves its state and is
    // replaced in the same host view; the tree keeps no state and stays.
    ASSERT_EQ(Ini()->SetKeyValue("NavigatorStyle", "Other", FALSE, FALSE), S_OK);
    ClGuiNavigator* other = NavigatorIn(first);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->m_objPath, "{base}/Classes/Other");
    EXPECT_EQ(other->m_objPrefix, "{base}/Classes");
    EXPECT_EQ(other->m_calls, (std::vector<std::string>{"Init", "InitialUpdate", "CreateGui"}));
    EXPECT_EQ(NavigatorIn(second), dirs);
    EXPECT_EQ(ClGuiNavigator::Alive().size(), 2u) << "the old navigator is gone";
    EXPECT_EQ(m_doc->GetViewListCount(), 2);
    UiTestShot("folderdoc_restyled.png");

    // A style whose navigator cannot be made: that view stays empty and the
    // change stops there.
    const ClGuiNavigator* before = NavigatorIn(second);
    EXPECT_EQ(m_doc->ChangeNavigatorStyle("Bad"), E_FAIL);
    ClSfcComView* empty = m_doc->FindHostView(first);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->GetGuiObj(), nullptr);
    EXPECT_EQ(NavigatorIn(second), before);
    EXPECT_EQ(m_doc->GetNavigatorStyle(), "Bad");

    // The empty host view stays safe.
    Gui()->SetFocus(first);
    EXPECT_FALSE(Gui()->OnIdle(1));
    EXPECT_FALSE(Gui()->OnCmdMsg(57600, 0, nullptr, nullptr, first));
    MSG msg{first, WM_KEYDOWN, 0x41, 0, 0, {0, 0}};
    EXPECT_FALSE(Gui()->PreTranslateMessage(&msg, first));
    EXPECT_EQ(UiSendMessage(first, WM_KEYDOWN, 0x41, 0), 77);
    UiTestRunFor(20);
}

}  // namespace
