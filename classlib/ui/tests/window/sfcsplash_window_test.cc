// The splash on a display (run under xvfb-run; skipped without one): a
// picture from a file shows centred on the 1024 x 768 screen at its own
// size (screenshot, its colour read back) and a real click closes it
// while cancelling is allowed, not while it is not; a kit resource id
// loads; timer 1 closes it at its time; CloseWindow runs the event loop
// while it waits, so a click or a key arriving meanwhile ends the wait,
// and the window is gone afterwards.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <wx/app.h>

#include "classlib/ui/kitresources.h"
#include "classlib/ui/sfcsplash.h"
#include "classlib/ui/tests/splashtestkit.h"
#include "platform/ui/tests/uitestkit.h"
#include "platform/ui/uiapp.h"

namespace {

bool g_splashReady = false;
// Far smaller than the screen and unequal, so that swapped sides would show in the size check.
constexpr int kWidth = 200;
constexpr int kHeight = 120;

class SplashWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { g_splashReady = UiTestStart(); }
    void SetUp() override
    {
        if (!g_splashReady)
            GTEST_SKIP() << "no display";
        m_file = UiTestFolder() + "/splash.bmp";
        const std::vector<uint8_t> bmp = splashtest::MakeBmp(kWidth, kHeight, 200, 40, 160);
        // The stream is a temporary that closes at the end of this statement, so the picture is
        // completely written before a test opens it.
        std::ofstream(m_file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bmp.data()), static_cast<std::streamsize>(bmp.size()));
    }

    // Checks that there is a window before asking whether it is visible, since the splash may not
    // have one at that moment.
    bool Shown(ClSfcSplash& splash)
    {
        return UiTestRunUntil(
            [&] { return splash.GetWxWindow() != nullptr && splash.GetWxWindow()->IsShownOnScreen(); }, 5000);
    }
    // Takes the handle, not the window, because the window may already have been deleted. Callers
    // therefore copy m_hWnd before they close the splash.
    static bool Gone(HWND window)
    {
        return UiTestRunUntil([window] { return UiFindWindow(window) == nullptr; }, 5000);
    }

    std::string m_file;
};

TEST_F(SplashWindowTest, ShowsCentredAtItsSizeAndAClickClosesItWhileCancellingIsAllowed)
{
    ClSfcSplash splash;
    ASSERT_TRUE(splash.Create(nullptr, m_file.c_str(), 0, TRUE, nullptr));
    ASSERT_TRUE(Shown(splash));
    RECT client{};
    splash.GetClientRect(&client);
    EXPECT_EQ(client.right, kWidth);
    EXPECT_EQ(client.bottom, kHeight);
    const wxPoint at = splash.GetWxWindow()->GetScreenPosition();
    // Works out as (412, 324): (1024 - 200) / 2 and (768 - 120) / 2.
    EXPECT_EQ(at, wxPoint((1024 - kWidth) / 2, (768 - kHeight) / 2));
    const wxImage shot = UiTestShot("splash.png");
    ASSERT_TRUE(shot.IsOk());
    // Looks at the one pixel in the picture's middle, (512, 384) on the screen, for the colour
    // SetUp wrote.
    EXPECT_TRUE(UiTestAnyPixel(shot, wxRect(at.x + kWidth / 2, at.y + kHeight / 2, 1, 1),
                               [](int r, int g, int b) { return r == 200 && g == 40 && b == 160; }));

    const HWND window = splash.m_hWnd;
    UiTestMouse(splash.GetWxWindow(), wxEVT_LEFT_DOWN, wxPoint(10, 10));
    // The splash stops running at once, while its window may take until a later turn of the event
    // loop to go.
    EXPECT_FALSE(splash.IsRunning());
    EXPECT_TRUE(Gone(window));
}

TEST_F(SplashWindowTest, AClickDoesNothingWhileCancellingIsNotAllowed)
{
    ClSfcSplash splash;
    ASSERT_TRUE(splash.Create(nullptr, m_file.c_str(), 0, FALSE, ""));
    ASSERT_TRUE(Shown(splash));
    UiTestMouse(splash.GetWxWindow(), wxEVT_LEFT_DOWN, wxPoint(10, 10));
    UiTestKey(splash.GetWxWindow(), WXK_ESCAPE, 0);
    // Gives a close that was wrongly started by the click or by Esc time to take effect.
    UiTestRunFor(50);
    EXPECT_TRUE(splash.IsRunning());
    const HWND window = splash.m_hWnd;
    splash.CloseWindow(0, FALSE);
    EXPECT_FALSE(splash.IsRunning());
    EXPECT_FALSE(splash.GetBitmap().GetToolkitBitmap().IsOk()) << "the picture goes with the splash";
    EXPECT_TRUE(Gone(window));
}

TEST_F(SplashWindowTest, AKitResourceLoadsByItsId)
{
    ClSfcSplash splash;
    // The id travels in the pointer argument itself, in the Win32 manner; it is not the address of
    // a string.
    ASSERT_TRUE(splash.Create(SfcKitResourceModule(), reinterpret_cast<LPCSTR>(29189), 0, FALSE, nullptr));
    ASSERT_TRUE(Shown(splash));
    BITMAP picture{};
    // The expected size is read from the loaded picture, so the test holds whatever the resource's
    // measurements are.
    ASSERT_TRUE(splash.GetBitmap().GetBitmap(&picture));
    RECT client{};
    splash.GetClientRect(&client);
    EXPECT_EQ(client.right, picture.bmWidth);
    EXPECT_EQ(client.bottom, picture.bmHeight);
    splash.CloseWindow(0, FALSE);
    EXPECT_FALSE(splash.IsRunning());
}

TEST_F(SplashWindowTest, TimerOneClosesItAtItsTime)
{
    ClSfcSplash splash;
    ASSERT_TRUE(splash.Create(nullptr, m_file.c_str(), 150, FALSE, nullptr));
    const HWND window = splash.m_hWnd;
    // Nothing else closes this splash, and a click could not, so only the 150 given to Create can
    // end it.
    EXPECT_TRUE(UiTestRunUntil([&] { return !splash.IsRunning(); }, 5000));
    EXPECT_TRUE(Gone(window));
}

TEST_F(SplashWindowTest, InputDuringTheWaitEndsItEarly)
{
    const struct {
        const char* m_what;
        bool m_key;
    } inputs[] = {{"a click", false}, {"a key", true}};
    for (const auto& input : inputs) {
        ClSfcSplash splash;
        ASSERT_TRUE(splash.Create(nullptr, m_file.c_str(), 0, FALSE, nullptr));
        ASSERT_TRUE(Shown(splash));
        const HWND window = splash.m_hWnd;
        // Queued beforehand because CloseWindow blocks: the event loop it runs while waiting
        // delivers the input. Both captured references are still good then, as the wait is inside
        // this round of the loop.
        wxTheApp->CallAfter([&splash, &input] {
            if (input.m_key)
                UiTestKey(splash.GetWxWindow(), WXK_SPACE, 0);
            else
                UiTestMouse(splash.GetWxWindow(), wxEVT_LEFT_DOWN, wxPoint(5, 5));
        });
        const auto before = std::chrono::steady_clock::now();
        // The wait asked for is a whole minute, so returning in under 30 seconds shows that the
        // input ended it. This works even though Create was told not to allow cancelling.
        splash.CloseWindow(60000, TRUE);
        EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(30)) << input.m_what;
        EXPECT_FALSE(splash.IsRunning()) << input.m_what;
        EXPECT_TRUE(Gone(window)) << input.m_what;
    }
}

}  // namespace
