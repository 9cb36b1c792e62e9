// The form view on a display (run under xvfb-run; skipped without one),
// hosted by a host view in a frame: the test program's form (resource 120)
// is made with its controls and its tooltip (tips at most half the
// screen's work area wide), InitialUpdate gives the focus
// to its first edit, DestroyGui takes the window and leaves the object,
// and the last release frees it. A screenshot goes to $ORV_SCREENSHOT_DIR.
#include <gtest/gtest.h>

#include <memory>

#include <wx/window.h>

#include "classlib/ui/sfccomview.h"
#include "common/gui/orvformview.h"
#include "common/model/tests/orvparamtestini.h"
#include "platform/framework/olelock.h"
#include "platform/ui/tests/uitestkit.h"
#include "platform/ui/uiapp.h"
#include "platform/ui/uidlgctrl.h"
#include "platform/ui/uiframe.h"
#include "platform/ui/uimetrics.h"

namespace {

constexpr UINT kFormId = 120;
constexpr UINT kFormViewId = 0xE901;
constexpr int kAuthorEdit = 1201;

class ClFormWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_ready = UiTestStart(); }
    void SetUp() override
    {
        if (!s_ready)
            GTEST_SKIP() << "no display";
        m_frame = new CFrameWnd;
        ASSERT_TRUE(m_frame->Create(nullptr, "Form", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{60, 60, 480, 300}));
    }
    void TearDown() override
    {
        if (m_frame)
            m_frame->DestroyWindow();
        UiTestRunFor(20);
    }

    static bool s_ready;
    CFrameWnd* m_frame = nullptr;
};

bool ClFormWindowTest::s_ready = false;

TEST_F(ClFormWindowTest, HostedFormShowsItsControlsAndFocusesTheFirst)
{
    const LONG locks = AfxOleGetLockCount();
    OrvParamTestIni ini("Doc", "[Doc]\nObjID = Form\n");
    auto* form = new ClOrvFormView(kFormId);
    SOrvFormViewInit pair{ini.Get(), ini.Get()};
    ASSERT_EQ(form->Init(reinterpret_cast<LPBYTE>(&pair), 0), S_OK);
    ISrvGuiObj* object = nullptr;
    ASSERT_EQ(form->ExternalQueryInterface(&IID_ISrvGuiObj, reinterpret_cast<void**>(&object)), S_OK);
    form->InternalRelease();  // the interface's reference is the test's now

    auto* view = new ClSfcComView;
    ASSERT_NE(view->CreateGui("Form", "form", WS_VISIBLE, RECT{0, 0, 400, 200}, m_frame, kFormViewId, object, nullptr,
                              nullptr),
              nullptr);
    view->MoveWindow(0, 0, 400, 200);
    ASSERT_EQ(view->GetGuiObjHandle(), form->m_hWnd);
    wxWindow* window = form->GetWxWindow();
    ASSERT_TRUE(UiTestWaitForSize(window, wxSize(300, 150), 5000));
    for (int id : {kAuthorEdit, 1202, 1203})
        EXPECT_NE(UiFindControl(window, id), nullptr) << id;
    EXPECT_EQ(form->GetToolTip().GetOwnerWindow(), form->m_hWnd);
    EXPECT_EQ(form->GetToolTip().GetMaxTipWidth(), GetSystemMetrics(SM_CXFULLSCREEN) / 2);
    EXPECT_GT(form->GetToolTip().GetMaxTipWidth(), 0);

    EXPECT_EQ(object->InitialUpdate(nullptr, 0), 0);
    EXPECT_TRUE(form->IsInitialised());
    EXPECT_TRUE(UiTestRunUntil([&] { return wxWindow::FindFocus() == UiFindControl(window, kAuthorEdit); }, 3000));
    UiTestRunFor(200);
    UiTestScreenshot("formview.png");

    // The window goes, the object stays until its last release.
    EXPECT_TRUE(object->DestroyGui(nullptr));
    UiTestRunFor(50);
    EXPECT_EQ(form->GetSafeHwnd(), nullptr);
    EXPECT_EQ(object->OnIdle(0), FALSE);
    view->DestroyWindow();
    UiTestRunFor(20);
    object->Release();
    EXPECT_EQ(AfxOleGetLockCount(), locks);
}

}  // namespace
