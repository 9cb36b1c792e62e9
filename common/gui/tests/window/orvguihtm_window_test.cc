// The HTML document GUI object on a display (run under xvfb-run; skipped
// without one), hosted by a host view in a frame over the kit's viewer,
// whose window is a coloured panel: the viewer's window is the object's
// and follows the view; closing, asked through the viewer's events, posts
// 0x9002 with code 9 and lParam 0 to the host window, which hands it to
// its document; the focus reaches the viewer with the object's window.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <wx/panel.h>

#include "classlib/services/sfccreate.h"
#include "classlib/ui/cldoc.h"
#include "classlib/ui/sfccomview.h"
#include "common/gui/orvguihtm.h"
#include "common/gui/tests/kit/guikitviewer.h"
#include "common/model/tests/orvparamtestini.h"
#include "platform/ui/tests/uitestkit.h"
#include "platform/ui/uiapp.h"
#include "platform/ui/uiframe.h"

namespace {

constexpr UINT kHtmlViewId = 0xE901;

HWND MakePanel(CREATESTRUCT* cs)
{
    auto* panel = new wxPanel(UiFindWindow(cs->hwndParent), wxID_ANY, wxPoint(cs->x, cs->y), wxSize(cs->cx, cs->cy));
    panel->SetBackgroundColour(wxColour(200, 120, 40));
    return UiHandle(panel);
}

// The host's document: records the commands the view hands it.
class ClCommandDoc : public ClDoc {
public:
    LRESULT OnUserCommand(UINT code, LPARAM data) override
    {
        m_commands.push_back({code, data});
        return 0;
    }
    std::vector<std::pair<UINT, LPARAM>> m_commands;
};

class ClGuiHtmWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_ready = UiTestStart(); }
    void SetUp() override
    {
        if (!s_ready)
            GTEST_SKIP() << "no display";
        ClGuiKitViewer::SetWindowMaker(MakePanel);
        m_frame = new CFrameWnd;
        ASSERT_TRUE(m_frame->Create(nullptr, "Html", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{80, 80, 480, 360}));
    }
    void TearDown() override
    {
        ClGuiKitViewer::SetWindowMaker(nullptr);
        if (m_frame)
            m_frame->DestroyWindow();
        UiTestRunFor(20);
    }

    static bool s_ready;
    CFrameWnd* m_frame = nullptr;
};

bool ClGuiHtmWindowTest::s_ready = false;

TEST_F(ClGuiHtmWindowTest, ViewerWindowIsHostedAndClosingReachesTheHost)
{
    OrvParamTestIni ini("Doc", "[Doc]\nObjID = Html\nBrowseDoc = [Viewer]\n[Viewer]\nCLSID = " + GuiKitViewerClsid() +
                                   "\n");
    ISrvGuiObj* object = nullptr;
    ASSERT_EQ(SfcNewInstance(RUNTIME_CLASS(ClOrvGuiHtm), nullptr, IID_ISrvGuiObj, reinterpret_cast<void**>(&object),
                             reinterpret_cast<LPBYTE>(ini.Get()), 0),
              S_OK);
    ASSERT_EQ(ClGuiKitViewer::Alive().size(), 1u);
    ClGuiKitViewer* viewer = ClGuiKitViewer::Alive().back();

    ClCommandDoc doc;
    doc.Create();
    CCreateContext context;
    context.m_pCurrentDoc = &doc;
    auto* view = new ClSfcComView;
    const HWND gui = view->CreateGui("Html", "html", WS_VISIBLE, RECT{0, 0, 50, 40}, m_frame, kHtmlViewId, object,
                                     &context, nullptr);
    ASSERT_NE(gui, nullptr);
    EXPECT_EQ(gui, view->GetGuiObjHandle());
    view->MoveWindow(0, 0, 300, 200);
    EXPECT_TRUE(UiTestRunUntil([&] { return UiFindWindow(gui)->GetSize() == wxSize(300, 200); }, 5000));

    view->SetFocus();
    EXPECT_TRUE(UiTestRunUntil([&] { return viewer->m_focus == gui; }, 3000));

    // The page's script asks through the viewer's events: the close code
    // is posted to the host window.
    ASSERT_NE(viewer->Sink(), nullptr);
    EXPECT_EQ(viewer->Sink()->CloseWindow(), S_OK);
    EXPECT_TRUE(UiTestRunUntil([&] { return doc.m_commands.size() == 1; }, 3000));
    ASSERT_EQ(doc.m_commands.size(), 1u);
    EXPECT_EQ(doc.m_commands[0].first, 9u);
    EXPECT_EQ(doc.m_commands[0].second, 0);
    UiTestScreenshot("htmlobject.png");

    view->DestroyWindow();
    UiTestRunFor(20);
    object->Release();
    EXPECT_TRUE(ClGuiKitViewer::Alive().empty());
}

}  // namespace
