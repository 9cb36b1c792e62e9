// The running instance's receiving side on a display (run under xvfb-run;
// skipped without a display): what a second start hands over reaches the
// published frame on the GUI thread, the address as WM_COPYDATA and the
// request to come to the front as a restored frame; nothing reaches a
// frame that has gone; the frame's display id is its X11 window.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/thread.h>
#include <wx/timer.h>

#include "platform/ui/uiapp.h"
#include "platform/ui/uiinstance.h"
#include "platform/ui/uimessage.h"
#include "platform/win/instancesender.h"

namespace {

bool g_instanceReady = false;

// Runs the event loop until done() holds or the time is up.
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

struct ClCopied {
    ULONG_PTR m_data;
    DWORD m_size;
    std::string m_text;
};

class UiInstanceTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { g_instanceReady = UiStartWindowLayer(); }
    static void TearDownTestSuite()
    {
        if (g_instanceReady)
            UiStopWindowLayer();
    }
    void SetUp() override
    {
        if (!g_instanceReady)
            GTEST_SKIP() << "no display";
        std::string pattern = (std::filesystem::temp_directory_path() / "uiinstXXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
        m_frame = new wxFrame(nullptr, wxID_ANY, "main", wxPoint(40, 40), wxSize(300, 200));
        m_frame->Bind(ORV_EVT_MESSAGE, [this](ClUiMessageEvent& event) {
            EXPECT_TRUE(wxThread::IsMain());
            if (event.Message() != WM_COPYDATA)
                return;
            const auto* block = reinterpret_cast<const COPYDATASTRUCT*>(event.LParam());
            m_copied.push_back({block->dwData, block->cbData, std::string(static_cast<const char*>(block->lpData))});
        });
        m_frame->Show();
        ASSERT_EQ(m_receiver.Publish(m_folder, "ORV", UiHandle(m_frame)), 0);
    }
    void TearDown() override
    {
        if (!g_instanceReady)
            return;
        m_receiver.Close();
        if (m_frame != nullptr)
            m_frame->Destroy();
        RunUntil([] { return false; }, 100);
        std::filesystem::remove_all(m_folder);
    }

    std::string m_folder;
    wxFrame* m_frame = nullptr;
    ClUiInstanceReceiver m_receiver;
    std::vector<ClCopied> m_copied;
};

TEST_F(UiInstanceTest, TheAddressArrivesAsCopiedData)
{
    ASSERT_EQ(WinInstanceHandOver(m_folder, "ORV", "orvp://base/Документ", false), ClInstanceSend::kHandedOver);
    RunUntil([this] { return !m_copied.empty(); }, 5000);
    ASSERT_EQ(m_copied.size(), 1u);
    EXPECT_EQ(m_copied[0].m_data, 1u);
    EXPECT_EQ(m_copied[0].m_size, sizeof("orvp://base/Документ"));
    EXPECT_EQ(m_copied[0].m_text, "orvp://base/Документ");
}

TEST_F(UiInstanceTest, TheRequestToComeToTheFrontRestoresAMinimisedFrame)
{
    // Without a window manager (as under xvfb) a shown frame cannot be
    // minimised; one minimised while hidden is shown minimised.
    m_frame->Hide();
    RunUntil([] { return false; }, 200);
    m_frame->Iconize(true);
    m_frame->Show();
    RunUntil([this] { return m_frame->IsIconized(); }, 3000);
    ASSERT_TRUE(m_frame->IsIconized());
    ASSERT_EQ(WinInstanceHandOver(m_folder, "ORV", "", false), ClInstanceSend::kHandedOver);
    RunUntil([this] { return !m_frame->IsIconized(); }, 5000);
    EXPECT_FALSE(m_frame->IsIconized());
    EXPECT_TRUE(m_copied.empty());
}

TEST_F(UiInstanceTest, NothingReachesAFrameThatHasGone)
{
    m_frame->Destroy();
    m_frame = nullptr;
    RunUntil([] { return false; }, 100);
    EXPECT_EQ(WinInstanceHandOver(m_folder, "ORV", "orvp://x", false), ClInstanceSend::kHandedOver);
    RunUntil([] { return false; }, 300);
    EXPECT_TRUE(m_copied.empty());
}

TEST_F(UiInstanceTest, TheFramesDisplayIdIsItsX11Window)
{
    RunUntil([this] { return UiNativeWindowId(UiHandle(m_frame)) != 0; }, 3000);
    EXPECT_NE(UiNativeWindowId(UiHandle(m_frame)), 0u);
    int foreign = 0;
    EXPECT_EQ(UiNativeWindowId(reinterpret_cast<HWND>(&foreign)), 0u);
}

}  // namespace
