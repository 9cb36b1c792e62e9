// Both progress dialogs on real windows, under xvfb-run, with screenshots.
// ClSfcProgressDlg: the worker's range, positions, lines and caption reach
// the controls of dialog 102; Cancel only raises the flag, which the
// worker sees; its result 42 ends the dialog through WM_SFC_USERNOTIFY and
// is what Start answers. ClSimpleProgress: range and position set from a
// worker thread reach the bar and GetPos; SetText with flag 0 changes the
// caption and flag 1 does not; a slot on the main thread acts at once;
// Close from a worker ends the dialog; the last Release on a worker thread
// deletes the object on the main thread.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include <wx/window.h>

#include "classlib/services/msgboxhook.h"
#include "classlib/ui/clsimpleprogress.h"
#include "classlib/ui/sfcprogressdlg.h"
#include "platform/ui/tests/uitestkit.h"
#include "platform/ui/uiapp.h"
#include "platform/ui/uiframe.h"

namespace {

class ProgressDialogsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_ready = UiTestStart(); }
    void SetUp() override
    {
        if (!s_ready)
            GTEST_SKIP() << "no display";
        m_frame = new CFrameWnd;
        ASSERT_TRUE(m_frame->Create(nullptr, "Владелец", WS_OVERLAPPEDWINDOW, RECT{10, 10, 610, 410}));
        m_frameWindow = m_frame->m_hWnd;
        m_frame->ShowWindow(SW_SHOW);
        ASSERT_TRUE(UiTestWaitForSize(m_frame->GetWxWindow(), wxSize(300, 200), 5000));
    }
    void TearDown() override
    {
        UiSetModalRunner(nullptr);
        if (m_frame != nullptr && CWnd::FromHandlePermanent(m_frameWindow) == m_frame)
            m_frame->DestroyWindow();
        UiTestRunFor(20);
    }

    static bool s_ready;
    CFrameWnd* m_frame = nullptr;
    HWND m_frameWindow = nullptr;
};

bool ProgressDialogsTest::s_ready = false;

std::atomic<bool> g_workerSawCancel{false};

UINT CopyingWorker(UINT value, LPARAM dialog)
{
    ClSfcProgressDlg::SetWindowTextA(dialog, "Копирование базы");
    ClSfcProgressDlg::SetProgressRange(dialog, 1, 0, 10);
    ClSfcProgressDlg::SetProgressPos(dialog, 1, 3);
    ClSfcProgressDlg::OutText(dialog, 1, "Файл 3 из 10");
    ClSfcProgressDlg::SetProgressRange(dialog, 2, 0, 100);
    ClSfcProgressDlg::SetProgressPos(dialog, 2, 60);
    ClSfcProgressDlg::OutText(dialog, 2, "Страницы: 60%");
    while (!ClSfcProgressDlg::IsCanceled(dialog))
        std::this_thread::yield();
    g_workerSawCancel = true;
    return value;
}

TEST_F(ProgressDialogsTest, ProgressDialogRunsItsWorkerUntilCancelled)
{
    g_workerSawCancel = false;
    bool shown = false;
    UiSetModalRunner([&](CDialog& dialog) {
        auto& progress = static_cast<ClSfcProgressDlg&>(dialog);
        auto* bar2 = static_cast<CProgressCtrl*>(CWnd::FromHandlePermanent(progress.GetDlgItem(1003)->m_hWnd));
        shown = UiTestRunUntil(
            [&] {
                CString line;
                progress.GetDlgItemText(1002, line);
                return bar2 != nullptr && bar2->GetPos() == 60 && line == "Страницы: 60%" &&
                       progress.GetWindowText() == "Копирование базы";
            },
            5000);
        CString line1;
        progress.GetDlgItemText(1000, line1);
        EXPECT_STREQ(line1, "Файл 3 из 10");
        UiTestRunFor(200);
        UiTestScreenshot("progressdlg.png");
        // Cancel only raises the flag: the dialog stays until the worker answers.
        progress.SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        EXPECT_TRUE(UiTestRunUntil([&] { return dialog.IsEnded() != FALSE; }, 5000));
    });
    ClSfcProgressDlg dialog(&CopyingWorker, 42, m_frame);
    EXPECT_EQ(dialog.Start("Подготовка"), 42);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(g_workerSawCancel);
}

TEST_F(ProgressDialogsTest, NullDialogDoesNothing)
{
    ClSfcProgressDlg::SetProgressRange(0, 1, 0, 10);
    ClSfcProgressDlg::OutText(0, 2, "ничего");
    ClSfcProgressDlg::SetWindowTextA(0, "ничего");
    EXPECT_EQ(ClSfcProgressDlg::SetProgressPos(0, 1, 5), -1);
    EXPECT_FALSE(ClSfcProgressDlg::IsCanceled(0));
}

TEST_F(ProgressDialogsTest, SimpleProgressFollowsAWorkerThread)
{
    ISrvProgressNotify* notify = ClSimpleProgress::CreateAndRunThread(m_frame);
    ASSERT_NE(notify, nullptr);
    const int aliveBefore = ClSimpleProgress::TestObjectsAlive();
    ClSimpleProgress* dialog = nullptr;
    for (wxWindow* top : wxTopLevelWindows) {
        if (auto* found = dynamic_cast<ClSimpleProgress*>(CWnd::FromHandlePermanent(UiHandle(top))))
            dialog = found;
    }
    ASSERT_NE(dialog, nullptr);
    EXPECT_STREQ(dialog->GetWindowText(), "Процессы идут...");
    EXPECT_TRUE(UiTestRunUntil([&] { return dialog->IsWindowVisible() != FALSE; }, 5000));

    std::thread([notify] {
        notify->SetRange(0, 200);
        notify->SetPos(150);
        notify->SetText("Индексация", 0);
        notify->SetText("не заголовок", 1);
    }).join();
    EXPECT_EQ(notify->GetPos(), 150);
    int lower = -1, upper = -1;
    notify->GetRange(&lower, &upper);
    EXPECT_EQ(upper, 200);
    EXPECT_TRUE(UiTestRunUntil([&] { return dialog->GetBar().GetPos() == 150; }, 5000));
    EXPECT_STREQ(dialog->GetWindowText(), "Индексация");
    UiTestRunFor(200);
    UiTestScreenshot("simpleprogress.png");

    // On the main thread a slot acts at once.
    notify->OffsetPos(20);
    EXPECT_EQ(dialog->GetBar().GetPos(), 170);

    std::thread([notify] { notify->Close(0); }).join();
    EXPECT_TRUE(UiTestRunUntil([&] { return dialog->IsEnded() != FALSE; }, 5000));
    EXPECT_EQ(dialog->GetEndResult(), IDOK);

    std::thread([notify] { notify->Release(); }).join();
    EXPECT_TRUE(UiTestRunUntil([&] { return ClSimpleProgress::TestObjectsAlive() == aliveBefore - 1; }, 5000));
    EXPECT_TRUE(ClSimpleProgress::TestLastDeletedOnMainThread());
}

}  // namespace
