// The main toolbar's window under a display (run under xvfb-run; skipped
// without a display), the pointer moved and clicked through the X server:
// the button under the pointer is hot, and no button stays hot once the
// pointer has left the bar, however the button was let go of (a click and
// a move away at once, a click and a pause, a press carried off the bar
// and released there); a click sends the button's command to the frame, a
// press carried off sends none, and two quick clicks are two clicks.
#include <gtest/gtest.h>

#include <vector>

#include <wx/uiaction.h>

#include "app/orvmaintoolbar.h"
#include "app/orvtoolbarwindow.h"
#include "platform/ui/tests/uitestkit.h"
#include "platform/ui/uiframe.h"
#include "platform/win/module.h"

namespace {

bool g_barReady = false;
constexpr UINT kFirstCommand = 53248;

// A frame that keeps the commands it is sent.
class ClCommandsFrame : public CFrameWnd {
public:
    BOOL OnCommand(WPARAM wParam, LPARAM) override
    {
        m_commands.push_back(LOWORD(wParam));
        return TRUE;
    }
    std::vector<UINT> m_commands;
};

class OrvToolBarWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { g_barReady = UiTestStart(); }
    void SetUp() override
    {
        if (!g_barReady)
            GTEST_SKIP() << "no display";
        m_module = LoadLibraryA("OrvAppTestRes.dll");
        ASSERT_NE(m_module, nullptr);
        m_frame = new ClCommandsFrame;
        ASSERT_TRUE(m_frame->Create(nullptr, "Панель", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{20, 20, 620, 320}));
        m_frameWindow = m_frame->m_hWnd;
        ASSERT_TRUE(m_bar.CreateEx(m_frame));
        ASSERT_TRUE(m_bar.LoadToolBar(343, m_module));
        m_window = dynamic_cast<ClOrvToolBarWindow*>(m_bar.GetWxWindow());
        ASSERT_NE(m_window, nullptr);
        m_window->SetSize(m_window->GetBestSize());
        m_window->Show();
        ASSERT_TRUE(UiTestRunUntil([this] { return m_window->IsShownOnScreen() && m_window->GetClientSize().y >= 43; },
                                   5000));
        UiTestRunFor(200);
    }
    void TearDown() override
    {
        if (m_bar.GetSafeHwnd())
            m_bar.DestroyWindow();
        if (m_frame != nullptr && CWnd::FromHandlePermanent(m_frameWindow) == m_frame)
            m_frame->DestroyWindow();
        UiTestRunFor(20);
        if (m_module != nullptr)
            FreeLibrary(m_module);
    }
    // The middle of the first button, and a point well below the bar, on
    // the screen.
    wxPoint OnButton() const { return m_window->ClientToScreen(wxPoint(22, 22)); }
    wxPoint OffTheBar() const { return m_window->ClientToScreen(wxPoint(22, 150)); }
    bool HotBecomes(int hot) const
    {
        return UiTestRunUntil([this, hot] { return m_window->GetHotItem() == hot; }, 2000);
    }

    HMODULE m_module = nullptr;
    ClCommandsFrame* m_frame = nullptr;
    HWND m_frameWindow = nullptr;
    ClOrvMainToolBar m_bar;
    ClOrvToolBarWindow* m_window = nullptr;
};

TEST_F(OrvToolBarWindowTest, NoButtonStaysHotOnceThePointerHasLeft)
{
    struct Case {
        const char* name;
        bool carriedOff;  // the press moves off the bar before the release
        int pause;        // milliseconds between the release and the move away
        size_t commands;
    };
    const Case cases[] = {
        {"click and away at once", false, 0, 1},
        {"click and a pause", false, 300, 1},
        {"press carried off", true, 100, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_frame->m_commands.clear();
        wxUIActionSimulator input;
        input.MouseMove(OnButton());
        ASSERT_TRUE(HotBecomes(0));
        input.MouseDown();
        UiTestRunFor(100);
        if (c.carriedOff) {
            input.MouseMove(OffTheBar());
            UiTestRunFor(100);
        }
        input.MouseUp();
        UiTestRunFor(c.pause);
        input.MouseMove(OffTheBar());
        EXPECT_TRUE(HotBecomes(-1)) << "button " << m_window->GetHotItem() << " is still hot";
        EXPECT_EQ(m_frame->m_commands.size(), c.commands);
        // Far enough apart that the next press is no double click.
        UiTestRunFor(600);
    }
}

TEST_F(OrvToolBarWindowTest, TwoQuickClicksAreTwoClicks)
{
    wxUIActionSimulator input;
    input.MouseMove(OnButton());
    ASSERT_TRUE(HotBecomes(0));
    input.MouseDblClick();
    UiTestRunFor(300);
    EXPECT_EQ(m_frame->m_commands, (std::vector<UINT>{kFirstCommand, kFirstCommand}));
}

}  // namespace
