// OrvUpdateGuiWindow against a recording double of the window layer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "classlib/services/sfcwin.h"
#include "common/model/orvguiwindow.h"

namespace {

// A made-up handle that the doubles only compare, so no real window is needed.
HWND const kKnown = reinterpret_cast<HWND>(0x10);
std::vector<std::string> g_calls;

std::string Text(const RECT& r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

// The client and frame rectangles differ, so the moves that follow reveal which of the two was
// asked for.
BOOL GetRect(HWND window, BOOL client, RECT* rect)
{
    g_calls.push_back(client ? "client" : "frame");
    if (window != kKnown)
        return FALSE;
    *rect = client ? RECT{0, 0, 300, 200} : RECT{40, 50, 348, 280};
    return TRUE;
}

BOOL Move(HWND, const RECT* rect, BOOL repaint)
{
    // The suffix appears only when a repaint is requested, so expected moves without it prove that
    // none was.
    g_calls.push_back("move " + Text(*rect) + (repaint ? " paint" : ""));
    return TRUE;
}

void Update(HWND)
{
    g_calls.push_back("update");
}

class GuiWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        SFC_WINDOW_HOOKS hooks{};
        hooks.pfnGetWindowRect = &GetRect;
        hooks.pfnMoveWindow = &Move;
        hooks.pfnUpdateWindow = &Update;
        SfcSetWindowHooks(&hooks);
        // The list is shared by the whole process and would otherwise still hold the calls of an
        // earlier test.
        g_calls.clear();
    }
    void TearDown() override { SfcSetWindowHooks(nullptr); }
};

// Left and right shift together, so the size stays: 0..300 becomes 1..301 and returns, and the
// frame's 40..348 becomes 41..349.
TEST_F(GuiWindow, MovesAPixelRightAndBackWithoutPaintingThenUpdates)
{
    const struct {
        int client;
        std::vector<std::string> calls;
    } cases[] = {
        {1, {"client", "move 1,0,301,200", "move 0,0,300,200", "update"}},
        {0, {"frame", "move 41,50,349,280", "move 40,50,348,280", "update"}},
    };
    for (const auto& c : cases) {
        g_calls.clear();
        OrvUpdateGuiWindow(kKnown, c.client);
        EXPECT_EQ(g_calls, c.calls) << "client " << c.client;
    }
}

TEST_F(GuiWindow, NullOrForeignWindowsAreLeftAlone)
{
    OrvUpdateGuiWindow(nullptr, 1);
    EXPECT_TRUE(g_calls.empty());
    // A null window is not even queried. For this one the rectangle query fails, and neither a
    // move nor an update may follow.
    OrvUpdateGuiWindow(reinterpret_cast<HWND>(0x20), 0);
    EXPECT_EQ(g_calls, std::vector<std::string>{"frame"});
}

TEST(GuiWindowWithoutLayer, DoesNothing)
{
    SfcSetWindowHooks(nullptr);
    OrvUpdateGuiWindow(kKnown, 1);
    RECT rect{};
    EXPECT_FALSE(SfcGetWindowRect(kKnown, TRUE, &rect));
}

}  // namespace
