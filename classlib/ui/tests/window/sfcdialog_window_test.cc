// The dialog and form view bases on a display (run under xvfb-run; skipped
// without one), over the test program's own dialog resources (tests/res):
// a ClSfcDialog runs PostInitialUpdate once, after it is shown; data
// exchange carries a Russian text and a check both ways; a check box and
// a combo box report as WM_COMMAND with BN_CLICKED and CBN_SELCHANGE; Enter ends it
// with IDOK through the default button and Escape with IDCANCEL, and
// DM_SETDEFID moves the default; without the test seam DoModal runs its
// own nested loop until the dialog ends; a dialog ended in OnInitDialog or
// destroyed before its 0x9001 arrives gets no PostInitialUpdate; a modal
// dialog whose owner goes while it runs ends with IDCANCEL; an idle modal
// dialog hears WM_KICKIDLE with a growing count. A ClSfcFormView in a
// frame posts 0x9001 once after its first real size and again after the
// next InitialUpdate; a drop made at the window layer reaches its OnDrop
// with the data and the effect, and Ctrl and Shift reach OnDragOver; its
// last release destroys its window. Screenshots of the dialog and of the
// form view go to $ORV_SCREENSHOT_DIR.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/dialog.h>
#include <wx/timer.h>

#include "classlib/services/msgboxhook.h"
#include "classlib/ui/sfcdialog.h"
#include "classlib/ui/sfcformview.h"
#include "platform/ui/tests/uitestkit.h"
#include "platform/ui/uiapp.h"
#include "platform/ui/uidlgctrl.h"
#include "platform/ui/uidropbridge.h"
#include "platform/ui/uiframe.h"

namespace {

constexpr UINT kDialogId = 100;
constexpr UINT kFormId = 101;
constexpr int kEdit = 1001;
constexpr int kCheck = 1002;
constexpr int kCombo = 1003;
constexpr UINT kFormViewId = 0xE901;

class ClTestDialog : public ClSfcDialog {
public:
    explicit ClTestDialog(CWnd* parent = nullptr, bool endInInit = false)
        : ClSfcDialog(kDialogId, parent), m_endInInit(endInInit)
    {
    }

    BOOL OnInitDialog() override
    {
        const BOOL result = ClSfcDialog::OnInitDialog();
        UiSetControlText(GetWxWindow(), kEdit, m_text);  // the edit starts with the member's text
        CheckDlgButton(kCheck, static_cast<UINT>(m_check));
        if (m_endInInit)
            EndDialog(IDABORT);
        return result;
    }
    long PostInitialUpdate() override
    {
        ++m_posts;
        m_shownAtPost = IsWindowVisible() != FALSE;
        return 0;
    }
    void Exchange(BOOL save)
    {
        CDataExchange dx(this, save);
        DDX_Text(&dx, kEdit, m_value);
        DDX_Check(&dx, kCheck, m_check);
    }

    void OnCheckClicked() { m_controls.push_back("check clicked"); }
    void OnKindChanged() { m_controls.push_back("combo changed"); }

    bool m_endInInit;
    std::vector<std::string> m_controls;
    const char* m_text = "";
    CString m_value;
    int m_check = 0;
    int m_posts = 0;
    bool m_shownAtPost = false;
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ClTestDialog, ClSfcDialog)
ON_CONTROL(BN_CLICKED, kCheck, OnCheckClicked)
ON_CONTROL(CBN_SELCHANGE, kCombo, OnKindChanged)
END_MESSAGE_MAP()

// A dialog that counts its idle calls and wants three more each time.
class ClIdleDialog : public ClSfcDialog {
public:
    ClIdleDialog() : ClSfcDialog(kDialogId) {}
    LRESULT OnKickIdle(WPARAM, LPARAM count)
    {
        m_counts.push_back(static_cast<long>(count));
        return count < 3 ? TRUE : FALSE;
    }
    std::vector<long> m_counts;
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ClIdleDialog, ClSfcDialog)
ON_MESSAGE(WM_KICKIDLE, OnKickIdle)
END_MESSAGE_MAP()

class ClTestForm : public ClSfcFormView {
public:
    ClTestForm() : ClSfcFormView(kFormId) {}
    long PostInitialUpdate() override
    {
        ++m_posts;
        return 0;
    }
    DROPEFFECT OnDragOver(COleDataObject*, DWORD keyState, CPoint) override
    {
        m_keyStates.push_back(keyState);
        return (keyState & MK_CONTROL) ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
    }
    BOOL OnDrop(COleDataObject* data, DROPEFFECT effect, CPoint point) override
    {
        m_dropped = data->GetData(RegisterClipboardFormat("OrvCFSTR_ObjList"), &m_bytes) != FALSE;
        m_effect = effect;
        m_point = point;
        return TRUE;
    }
    int m_posts = 0;
    std::vector<DWORD> m_keyStates;
    bool m_dropped = false;
    std::vector<BYTE> m_bytes;
    DROPEFFECT m_effect = 0;
    CPoint m_point;
};

wxDialog* WindowOf(CDialog& dialog)
{
    return dynamic_cast<wxDialog*>(dialog.GetWxWindow());
}

void PressKey(CDialog& dialog, int key)
{
    wxKeyEvent press(wxEVT_CHAR_HOOK);
    press.m_keyCode = key;
    press.SetEventObject(dialog.GetWxWindow());
    dialog.GetWxWindow()->GetEventHandler()->ProcessEvent(press);
}

class SfcDialogWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_ready = UiTestStart(); }
    void SetUp() override
    {
        if (!s_ready)
            GTEST_SKIP() << "no display";
    }
    void TearDown() override
    {
        UiSetModalRunner(nullptr);
        UiTestRunFor(20);
    }
    static bool s_ready;
};

bool SfcDialogWindowTest::s_ready = false;

}  // namespace

TEST_F(SfcDialogWindowTest, RunsPostInitialUpdateOnceAfterItIsShown)
{
    ClTestDialog dialog;
    dialog.m_text = "Начальный текст";
    dialog.m_check = 1;
    UiSetModalRunner([](CDialog& running) {
        auto& d = static_cast<ClTestDialog&>(running);
        EXPECT_EQ(d.m_posts, 0) << "posted, not called";
        EXPECT_TRUE(UiTestRunUntil([&] { return d.m_posts > 0; }, 5000));
        UiTestRunFor(100);
        EXPECT_EQ(d.m_posts, 1);
        EXPECT_TRUE(d.m_shownAtPost);

        // Data exchange both ways, Russian text and a check.
        d.Exchange(TRUE);
        EXPECT_STREQ(d.m_value, "Начальный текст");
        EXPECT_EQ(d.m_check, 1);
        d.m_value = "Документы найдены";
        d.m_check = 0;
        d.Exchange(FALSE);
        CString back;
        d.GetDlgItemText(kEdit, back);
        EXPECT_STREQ(back, "Документы найдены");
        EXPECT_EQ(d.IsDlgButtonChecked(kCheck), 0u);

        auto* combo = dynamic_cast<wxComboBox*>(UiFindControl(d.GetWxWindow(), kCombo));
        ASSERT_NE(combo, nullptr);
        combo->Append(UiText("Список"));
        combo->SetSelection(0);

        // Check boxes and combo boxes report to the dialog as the platform's controls do.
        wxCommandEvent picked(wxEVT_COMBOBOX, combo->GetId());
        picked.SetEventObject(combo);
        combo->GetEventHandler()->ProcessEvent(picked);
        wxWindow* check = UiFindControl(d.GetWxWindow(), kCheck);
        wxCommandEvent clicked(wxEVT_CHECKBOX, check->GetId());
        clicked.SetEventObject(check);
        check->GetEventHandler()->ProcessEvent(clicked);
        EXPECT_EQ(d.m_controls, std::vector<std::string>({"combo changed", "check clicked"}));
        UiTestWaitForSize(d.GetWxWindow(), wxSize(100, 50), 5000);
        UiTestRunFor(200);
        UiTestScreenshot("sfcdialog.png");
        PressKey(d, WXK_RETURN);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.m_posts, 1);
    EXPECT_EQ(dialog.m_hWnd, nullptr) << "the window goes when DoModal returns";
}

TEST_F(SfcDialogWindowTest, EnterPressesTheDefaultButtonAndEscapeCancels)
{
    const struct {
        int m_key;
        int m_newDefault;  // 0: keep
        INT_PTR m_result;
    } cases[] = {
        {WXK_RETURN, 0, IDOK},
        {WXK_ESCAPE, 0, IDCANCEL},
        {WXK_RETURN, IDCANCEL, IDCANCEL},  // DM_SETDEFID moved the default to the other button
    };
    for (const auto& c : cases) {
        ClTestDialog dialog;
        UiSetModalRunner([&](CDialog& running) {
            if (c.m_newDefault != 0) {
                running.SendMessage(DM_SETDEFID, static_cast<WPARAM>(c.m_newDefault));
                auto* button = dynamic_cast<wxButton*>(UiFindControl(running.GetWxWindow(), c.m_newDefault));
                ASSERT_NE(button, nullptr);
                EXPECT_EQ(WindowOf(running)->GetDefaultItem(), button);
            }
            EXPECT_EQ(LOWORD(static_cast<uint32_t>(running.SendMessage(DM_GETDEFID))),
                      c.m_newDefault != 0 ? c.m_newDefault : IDOK);
            PressKey(running, c.m_key);
        });
        EXPECT_EQ(dialog.DoModal(), c.m_result) << c.m_key;
    }
}

TEST_F(SfcDialogWindowTest, TheNestedLoopRunsUntilTheDialogEnds)
{
    ClTestDialog dialog;
    auto* timer = new wxTimer;
    timer->Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (dialog.m_posts > 0 && dialog.m_hWnd != nullptr)
            PressKey(dialog, WXK_ESCAPE);
    });
    timer->Start(50);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(dialog.m_posts, 1);
    timer->Stop();
    delete timer;
}

TEST_F(SfcDialogWindowTest, EndedInInitOrDestroyedEarlyGetsNoPostInitialUpdate)
{
    bool ran = false;
    UiSetModalRunner([&](CDialog&) { ran = true; });
    ClTestDialog ended(nullptr, true);
    EXPECT_EQ(ended.DoModal(), IDABORT);
    EXPECT_FALSE(ran) << "never shown";
    UiTestRunFor(100);
    EXPECT_EQ(ended.m_posts, 0);

    auto* modeless = new ClTestDialog;
    ASSERT_TRUE(modeless->Create());
    modeless->DestroyWindow();
    delete modeless;
    UiTestRunFor(100);  // the posted 0x9001 finds no window and is dropped

    ClTestDialog kept;
    ASSERT_TRUE(kept.Create());
    kept.EndDialog(IDCANCEL);
    UiTestRunFor(100);
    EXPECT_EQ(kept.m_posts, 0) << "ended before its 0x9001 arrived";
    kept.DestroyWindow();
}

TEST_F(SfcDialogWindowTest, OwnerGoingWhileModalEndsWithCancel)
{
    auto* owner = new CFrameWnd;
    ASSERT_TRUE(owner->Create(nullptr, "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{20, 20, 320, 220}));
    ClTestDialog dialog(owner);
    UiSetModalRunner([&](CDialog& running) {
        EXPECT_FALSE(owner->GetWxWindow()->IsEnabled()) << "the owner is disabled while the dialog runs";
        owner->DestroyWindow();
        EXPECT_TRUE(UiTestRunUntil([&] { return running.IsEnded(); }, 5000));
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

TEST_F(SfcDialogWindowTest, IdleModalDialogHearsKickIdleWithItsCount)
{
    ClIdleDialog dialog;
    UiSetModalRunner([&](CDialog& running) {
        EXPECT_TRUE(UiTestRunUntil([&] { return dialog.m_counts.size() >= 4; }, 5000));
        running.EndDialog(IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    ASSERT_GE(dialog.m_counts.size(), 4u);
    EXPECT_EQ(std::vector<long>(dialog.m_counts.begin(), dialog.m_counts.begin() + 4), std::vector<long>({0, 1, 2, 3}));
}

TEST_F(SfcDialogWindowTest, FormViewPostsAfterItsFirstRealSizeAndTakesDrops)
{
    auto* frame = new CFrameWnd;
    ASSERT_TRUE(frame->Create(nullptr, "Form", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{40, 40, 440, 300}));
    auto* form = new ClTestForm;
    ASSERT_TRUE(form->Create(WS_VISIBLE, RECT{0, 0, 0, 0}, frame, kFormViewId));
    form->InitialUpdate(nullptr, 0);
    UiTestRunFor(100);
    // Armed since construction: the post follows the first size with a
    // width, whether the toolkit gave one already or the move below does.
    const bool sized = form->GetWxWindow()->GetSize().x > 0;
    EXPECT_EQ(form->m_posts, sized ? 1 : 0);
    form->MoveWindow(0, 0, 380, 200);
    EXPECT_TRUE(UiTestRunUntil([&] { return form->m_posts == 1; }, 5000));
    form->MoveWindow(0, 0, 390, 210);
    UiTestRunFor(100);
    EXPECT_EQ(form->m_posts, 1) << "sizes after the post give none";
    form->InitialUpdate(nullptr, 0);
    form->MoveWindow(0, 0, 385, 205);
    EXPECT_TRUE(UiTestRunUntil([&] { return form->m_posts == 2; }, 5000));

    // A drop at the window layer, with Ctrl and then Shift held.
    auto* data = new COleDataSource;
    const BYTE bytes[] = {7, 0, 0, 0, 1, 2, 3};
    data->CacheData(RegisterClipboardFormat("OrvCFSTR_ObjList"), bytes, sizeof bytes);
    EXPECT_EQ(UiDeliverDrop(form->m_hWnd, data, MK_CONTROL, CPoint(12, 20), DROPEFFECT_COPY | DROPEFFECT_MOVE),
              DROPEFFECT_COPY);
    EXPECT_TRUE(form->m_dropped);
    EXPECT_EQ(form->m_bytes, std::vector<BYTE>(bytes, bytes + sizeof bytes));
    EXPECT_EQ(form->m_effect, DROPEFFECT_COPY);
    EXPECT_EQ(form->m_point, CPoint(12, 20));
    EXPECT_EQ(UiDeliverDrop(form->m_hWnd, data, MK_SHIFT, CPoint(1, 1), DROPEFFECT_COPY | DROPEFFECT_MOVE),
              DROPEFFECT_MOVE);
    EXPECT_EQ(form->m_keyStates, std::vector<DWORD>({MK_CONTROL, MK_SHIFT}));
    EXPECT_EQ(UiDeliverDrop(form->m_hWnd, data, MK_SHIFT, CPoint(1, 1), DROPEFFECT_COPY), DROPEFFECT_NONE)
        << "a move where only a copy is allowed";
    data->InternalRelease();

    UiTestRunFor(200);
    UiTestScreenshot("sfcformview.png");

    // The last COM release deletes the view, and its window with it.
    const HWND window = form->m_hWnd;
    form->InternalRelease();
    EXPECT_EQ(UiFindWindow(window), nullptr);
    EXPECT_EQ(UiDropTargetOf(window), nullptr);
    frame->DestroyWindow();
}
