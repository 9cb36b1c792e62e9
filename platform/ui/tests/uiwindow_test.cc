// The window layer on a display (run under xvfb-run; skipped without a
// display): frames and top windows are found (a tool window is never the
// main window); GrayRect draws its sunken edge and nothing without a rectangle
// or a window; a window's destruction put off by a running handler never
// reaches another object's window on the same handle.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/panel.h>

#include "platform/ui/tests/uitestkit.h"
#include "platform/ui/uiapp.h"
#include "platform/ui/uigrayrect.h"
#include "platform/ui/uiwindows.h"
#include "platform/ui/uiwnd.h"

namespace {

bool g_windowReady = false;

// Asks for its window's destruction from inside a handler (so it is put
// off), then lets the window go, so that its handle may name a window of
// another object by the time the put-off step runs.
class ClLeavingWnd : public CWnd {
protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message != WM_USER + 1)
            return CWnd::WindowProc(message, wParam, lParam);
        DestroyWindow();
        Detach();
        return 0;
    }
};

class UiWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        g_windowReady = UiTestStart();
    }
    void SetUp() override
    {
        if (!g_windowReady)
            GTEST_SKIP() << "no display";
    }
};

}  // namespace

TEST_F(UiWindowTest, FramesAndTopWindows)
{
    auto* tool = new wxFrame(nullptr, wxID_ANY, "tool", wxDefaultPosition, wxDefaultSize,
                             wxDEFAULT_FRAME_STYLE | wxFRAME_TOOL_WINDOW);
    auto* frame = new wxFrame(nullptr, wxID_ANY, "frame");
    auto* panel = new wxPanel(frame);
    auto* inner = new wxPanel(panel);
    EXPECT_EQ(UiParentFrame(UiHandle(inner)), UiHandle(frame));
    EXPECT_EQ(UiParentFrame(UiHandle(frame)), nullptr) << "a frame's own frame is an ancestor's";
    EXPECT_EQ(UiTopWindow(UiHandle(inner)), UiHandle(frame));
    int local = 0;
    const HWND stranger = reinterpret_cast<HWND>(&local);
    EXPECT_EQ(UiParentFrame(stranger), nullptr) << "a handle that is no window here is not followed";
    EXPECT_EQ(UiTopWindow(stranger), nullptr);
    // The toolkit's top window may be a tool window (the debug window, made
    // first, is one); the main window is then another frame.
    wxTheApp->SetTopWindow(tool);
    EXPECT_NE(UiMainWindow(), UiHandle(tool)) << "never a tool window";
    EXPECT_NE(UiMainWindow(), nullptr);
    wxTheApp->SetTopWindow(frame);
    EXPECT_EQ(UiMainWindow(), UiHandle(frame));
    wxTheApp->SetTopWindow(nullptr);
    frame->Destroy();
    tool->Destroy();
    UiTestRunFor(50);
}

TEST_F(UiWindowTest, GrayRectDrawsIntoADeviceContext)
{
    wxBitmap bitmap(20, 20, 24);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxBLUE_BRUSH);
    dc.Clear();
    GrayRect(nullptr, reinterpret_cast<HDC>(&dc), nullptr, 0);  // no rectangle, no window
    const RECT area = {0, 0, 20, 20};
    GrayRect(nullptr, reinterpret_cast<HDC>(&dc), &area, 4);
    dc.SelectObject(wxNullBitmap);
    const wxImage image = bitmap.ConvertToImage();
    EXPECT_EQ(wxColour(image.GetRed(10, 10), image.GetGreen(10, 10), image.GetBlue(10, 10)), *wxBLUE)
        << "the sunken edge leaves the inside alone";
    EXPECT_EQ(image.GetRed(0, 10), 0x80) << "grey outer left";
    EXPECT_EQ(image.GetRed(10, 19), 0xFF) << "white outer bottom";
    EXPECT_EQ(image.GetRed(1, 10), 0) << "black inside the grey";
}

TEST_F(UiWindowTest, APutOffDestructionNeverReachesAnotherObjectsWindowOnTheSameHandle)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "frame", wxDefaultPosition, wxSize(200, 100));
    auto* panel = new wxPanel(frame, wxID_ANY);
    ClLeavingWnd leaving;
    ASSERT_TRUE(leaving.Attach(UiHandle(panel)));
    leaving.SendMessage(WM_USER + 1);
    CWnd other;
    ASSERT_TRUE(other.Attach(UiHandle(panel)));
    UiTestRunFor(100);
    EXPECT_EQ(other.GetWxWindow(), panel) << "the window of an object that never asked stays";
    other.Detach();
    frame->Destroy();
    UiTestRunFor(50);
}
