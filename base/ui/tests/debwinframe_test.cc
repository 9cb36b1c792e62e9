// The debug window on a display (run under xvfb-run; skipped without a
// display): with KitCom's window half installed as its factory, the
// window layer's start-up opens the window that pelvrin.ini asks for; it
// shows the lines traced to it (also from another thread), is the one
// debug window on the desktop, obeys its menu, hides and comes back on the
// icon's message, and is never taken for the main window.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/timer.h>

#include "base/debwin.h"
#include "base/debwinmodel.h"
#include "base/tracehook.h"
#include "base/ui/debwinframe.h"
#include "platform/ui/uiapp.h"
#include "platform/ui/uimessage.h"
#include "platform/ui/uiwindows.h"

namespace {

std::string g_folder;
bool g_debWinReady = false;

// Runs the event loop until done() holds or the time is up, whichever
// comes first: a loaded machine may take a while to deliver posted lines.
void RunUntil(const std::function<bool()>& done, int milliseconds)
{
    for (int waited = 0; waited < milliseconds && !done(); waited += 50) {
        wxEventLoop loop;
        wxTimer timer;
        timer.Bind(wxEVT_TIMER, [&loop](wxTimerEvent&) { loop.Exit(); });
        timer.StartOnce(50);
        loop.Run();
    }
}

ClDebWndFrame* ShownDebWindow()
{
    for (wxWindow* top : wxTopLevelWindows) {
        if (auto* window = dynamic_cast<ClDebWndFrame*>(top))
            return window;
    }
    return nullptr;
}

// A failed toolkit check fails the test instead of opening a dialog.
void FailOnAssert(const wxString& file, int line, const wxString& func, const wxString& cond, const wxString& msg)
{
    ADD_FAILURE() << file << ":" << line << " " << cond << " " << msg;
}

class DebWndFrameTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        wxSetAssertHandler(&FailOnAssert);
        std::string pattern = (std::filesystem::temp_directory_path() / "debwinXXXXXX").string();
        g_folder = ::mkdtemp(pattern.data());
        ::setenv("ORV_PELVRIN_DIR", g_folder.c_str(), 1);
        ::setenv("XDG_RUNTIME_DIR", g_folder.c_str(), 1);
        std::ofstream(g_folder + "/pelvrin.ini") << "[Debug]\nDebugWindow=1\nDebWndPos=20 20 420 260\n";
        SrvSetDebWndFactory(&DebWndMakeFrame);
        g_debWinReady = UiStartWindowLayer();
        if (g_debWinReady)
            InitDebugWindow(nullptr);
    }
    static void TearDownTestSuite()
    {
        if (g_debWinReady) {
            DestroyDebWnd();
            UiStopWindowLayer();
        }
        std::filesystem::remove_all(g_folder);
    }
    void SetUp() override
    {
        if (!g_debWinReady)
            GTEST_SKIP() << "no display";
    }
};

}  // namespace

TEST_F(DebWndFrameTest, ShowsTracedLinesAndObeysItsMenu)
{
    ASSERT_EQ(IsDebWndPresent(), 1) << "opened at start-up as pelvrin.ini asks";
    ClDebWndFrame* window = ShownDebWindow();
    ASSERT_NE(window, nullptr);
    for (int i = 1; i <= 12; ++i)
        AddDebFStr("Строка номер %d", i);
    AddDebTimeStr(1);
    std::thread other([] { SrvTraceF("из другого потока"); });
    other.join();
    RunUntil([window] { return window->ShownCount() >= 14; }, 10000);
    ASSERT_EQ(window->ShownCount(), 14);
    EXPECT_EQ(window->ShownLine(0), UiText("Строка номер 1"));
    EXPECT_EQ(window->ShownLine(13), UiText("из другого потока"));

    ClDebWindow second(g_folder, std::string());  // the lock where every process of the desktop looks
    EXPECT_EQ(second.Init(nullptr), 0) << "one debug window per desktop";

    window->RunCommand(kDebCmdClear);
    EXPECT_EQ(window->ShownCount(), 0);

    // "Скрыть", then the icon's left-button message brings it back.
    window->RunCommand(kDebCmdHide);
    EXPECT_FALSE(window->IsShown());
    EXPECT_EQ(DebWindow().Settings().ShowState(), 1);
    EXPECT_TRUE(UiPostMessage(window->Handle(), kDebIconMessage, kDebIconId, 0x0201));
    RunUntil([window] { return window->IsShown(); }, 2000);
    EXPECT_TRUE(window->IsShown());
    EXPECT_EQ(DebWindow().Settings().ShowState(), 0);
    int local = 0;
    EXPECT_FALSE(UiPostMessage(reinterpret_cast<HWND>(&local), kDebIconMessage, kDebIconId, 0x0201))
        << "no message goes to a handle that is no window of this process";
}

TEST_F(DebWndFrameTest, IsNeverTheMainWindow)
{
    ASSERT_NE(ShownDebWindow(), nullptr);
    auto* frame = new wxFrame(nullptr, wxID_ANY, "main");
    EXPECT_EQ(UiMainWindow(), UiHandle(frame));
    frame->Destroy();
}
