// The text input form on a display (run under xvfb-run; skipped without
// one): its window in a frame with the query line and the distances (a
// screenshot goes to $ORV_SCREENSHOT_DIR); typing into the line fills the
// inquiry item and reports the change, choosing a distance reports it too,
// the list manager's clear code empties the line, Tab from the distance
// and Shift+Tab from the line leave the form to its parent.
#include <gtest/gtest.h>

#include <wx/combobox.h>
#include <wx/textctrl.h>

#include "common/model/tsinquiryitem.h"
#include "platform/ui/tests/uitestkit.h"
#include "platform/ui/uiapp.h"
#include "platform/ui/uiframe.h"
#include "shell/findforms/textform.h"
#include "shell/find/findpanedoc.h"
#include "shell/find/orvformnotify.h"

namespace {

// Passed to the model by pointer while it lives as a fixture member, so AddRef and Release return
// fixed numbers and free nothing. The fixture decides how long it lives.
class ClCountingNotify : public OrvIFormNotify {
public:
    STDMETHOD(QueryInterface)(REFIID, void** out) override
    {
        *out = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHOD_(ULONG, AddRef)() override { return 2; }
    STDMETHOD_(ULONG, Release)() override { return 1; }
    STDMETHOD_(int, OnFormChanged)(int code, int, TInquiryItem*) override
    {
        // The codes are kept in order of arrival, so a test can check both the latest report and
        // how many came in between.
        m_codes.push_back(code);
        return 1;
    }
    std::vector<int> m_codes;
};

// The form's parent: counts the moves to the next pane.
class ClPaneParent : public CFrameWnd {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // The move is recorded and answered here with 1 and does not reach CFrameWnd, so the focus
        // stays where it was. Other messages take the normal path.
        if (message == WM_ORV_NEXTPANE) {
            m_nextPanes.push_back(static_cast<int>(wParam));
            return 1;
        }
        return CFrameWnd::WindowProc(message, wParam, lParam);
    }
    std::vector<int> m_nextPanes;
};

class TextFormWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_ready = UiTestStart(); }
    void SetUp() override
    {
        // A skip here still runs TearDown, which is why m_outer starts as null and is tested
        // there.
        if (!s_ready)
            GTEST_SKIP() << "no display";
        m_item.SetNewName("Текст");
        ClServerFactory<ClOrvTextForm> factory(m_counts);
        // The factory writes the new form straight into the item. m_pForm below is a second
        // pointer to the same object with no reference of its own, so it must not be released.
        ASSERT_EQ(factory.CreateInstance(nullptr, IID_OrvIForm, reinterpret_cast<void**>(&m_item.m_pForm)), S_OK);
        m_pForm = static_cast<ClOrvTextForm*>(m_item.m_pForm);
        m_pForm->Model().Bind(&m_item, nullptr);
        m_pForm->Model().SetNotify(&m_notify);
        m_outer = new ClPaneParent;
        ASSERT_TRUE(m_outer->Create(nullptr, "outer", WS_OVERLAPPEDWINDOW, RECT{0, 0, 360, 200}, nullptr, nullptr, 0,
                                    nullptr));
    }
    void TearDown() override
    {
        if (m_outer != nullptr)
            m_outer->DestroyWindow();
        UiTestRunFor(50);
    }

    static bool s_ready;
    // Members are destroyed in reverse order, so the counts and m_notify outlive m_item, which
    // holds the form that was given both.
    ClServerCounts m_counts;
    ClCountingNotify m_notify;
    TInquiryItem m_item{nullptr, nullptr};
    ClOrvTextForm* m_pForm = nullptr;
    ClPaneParent* m_outer = nullptr;
};

bool TextFormWindowTest::s_ready = false;

TEST_F(TextFormWindowTest, TypingFillsTheItemAndTheClearCodeEmptiesIt)
{
    CREATESTRUCT cs{};
    cs.hwndParent = m_outer->m_hWnd;
    cs.cx = 340;
    cs.cy = 150;
    const HWND window = static_cast<ISrvGuiObj*>(m_pForm)->CreateGui(&cs);
    ASSERT_NE(window, nullptr);
    ClOrvTextFormWnd& form = m_pForm->Window();
    form.ShowWindow(SW_SHOW);
    m_outer->ShowWindow(SW_SHOW);
    EXPECT_EQ(form.Distance().GetCount(), static_cast<int>(std::size(kOrvTextDistances)));
    EXPECT_EQ(form.Distance().GetCurSel(), 0);

    auto* line = dynamic_cast<wxTextCtrl*>(form.Line().GetWxWindow());
    ASSERT_NE(line, nullptr);
    line->SetValue(UiText("налог"));
    // The wait lets the change reach the item through the event loop; the checks of the condition
    // and the code below rely on it.
    ASSERT_TRUE(UiTestRunUntil([&] { return m_item.IsFilled() != 0; }, 2000));
    EXPECT_EQ(m_pForm->Model().Condition().m_strInclude, CString("налог"));
    EXPECT_EQ(m_notify.m_codes.back(), kOrvFormChanged);
    EXPECT_TRUE(UiTestShot("text_form.png").IsOk());

    auto* distance = dynamic_cast<wxComboBox*>(form.Distance().GetWxWindow());
    ASSERT_NE(distance, nullptr);
    // SetCurSel sends no CBN_SELCHANGE, as in Win32, so the test sends the command a user's choice
    // would cause. Index 2 must then give the third entry of kOrvTextDistances.
    form.Distance().SetCurSel(2);
    form.SendMessage(WM_COMMAND, MAKEWPARAM(ClOrvTextFormWnd::IDC_DISTANCE, CBN_SELCHANGE), 0);
    EXPECT_EQ(m_pForm->Model().Condition().m_nDistance, kOrvTextDistances[2]);

    // Taken before the clear, so that exactly one new report is proved: with 2 codes here, 3 must
    // follow.
    const size_t reports = m_notify.m_codes.size();
    EXPECT_EQ(form.SendMessage(WM_SFC_USERNOTIFY, ORV_FIND_CLEAR, 0), 1);
    EXPECT_FALSE(m_item.IsFilled());
    EXPECT_EQ(form.Line().GetWindowText(), CString(""));
    EXPECT_EQ(m_notify.m_codes.size(), reports + 1) << "the emptied line reported once";

    form.Distance().SetFocus();
    // The key is sent only once the focus has really arrived, since the form's answer to Tab
    // depends on which control has it.
    ASSERT_TRUE(UiTestRunUntil([&] { return wxWindow::FindFocus() == distance; }, 2000));
    UiTestKey(distance, WXK_TAB, 0);
    form.SendMessage(WM_ORV_SELECTCONDITION, 0, 0);
    ASSERT_TRUE(UiTestRunUntil([&] { return wxWindow::FindFocus() == line; }, 2000)) << "the line selected";
    UiTestKey(line, WXK_TAB, wxMOD_SHIFT);
    // Tab from the distance comes first and gives 0, Shift+Tab from the line gives 1.
    EXPECT_EQ(m_outer->m_nextPanes, (std::vector<int>{0, 1}));
}

}  // namespace
