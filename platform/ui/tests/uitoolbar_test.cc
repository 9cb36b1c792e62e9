// The framework toolbar on a display: a TOOLBAR resource of a resource
// module gives the buttons and their images (separators take none); a
// resource without its bitmap is refused and leaves the bar as it was; a
// click reaches the frame's command map; an idle update disables a command
// nobody handles; the tooltip and the flying prompt come from the command's
// prompt; a bar docked to the right of another sits at its top right
// corner, and a rebar holding a bar takes the top of the frame.
#include <gtest/gtest.h>

#include <wx/toolbar.h>

#include "platform/framework/afxids.h"
#include "platform/framework/cmdui.h"
#include "platform/ui/tests/uitestkit.h"
#include "platform/ui/uiapp.h"
#include "platform/ui/uiframe.h"
#include "platform/ui/uimenubar.h"
#include "platform/ui/uimessage.h"
#include "platform/ui/uirebar.h"
#include "platform/ui/uistatusbar.h"
#include "platform/ui/uitoolbar.h"
#include "platform/win/module.h"

namespace {

class ClBarFrame : public CFrameWnd {
public:
    void OnSave() { ++m_saves; }
    void OnUpdateSave(CCmdUI* ui) { ui->Enable(TRUE); }
    int m_saves = 0;
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ClBarFrame, CFrameWnd)
ON_COMMAND(ID_FILE_SAVE, OnSave)
ON_UPDATE_COMMAND_UI(ID_FILE_SAVE, OnUpdateSave)
END_MESSAGE_MAP()

class UiToolBarWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!UiTestStart())
            GTEST_SKIP() << "no display";
        m_module = LoadLibraryA("OrvUiTestRes.dll");
        ASSERT_NE(m_module, nullptr);
        m_frame = new ClBarFrame;
        ASSERT_TRUE(m_frame->Create(nullptr, "bars", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{0, 0, 400, 300}));
        ASSERT_TRUE(m_status.Create(m_frame));
        const UINT panes[] = {ID_SEPARATOR};
        m_status.SetIndicators(panes, 1);
    }
    void TearDown() override
    {
        if (m_frame != nullptr)
            m_frame->DestroyWindow();
        if (m_module != nullptr)
            FreeLibrary(m_module);
    }

    HMODULE m_module = nullptr;
    ClBarFrame* m_frame = nullptr;
    CStatusBar m_status;
};

TEST_F(UiToolBarWindow, ButtonsCommandsPromptsAndUpdates)
{
    CToolBar bar;
    ASSERT_TRUE(bar.CreateEx(m_frame, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP | CBRS_TOOLTIPS | CBRS_FLYBY));
    ASSERT_TRUE(bar.LoadToolBar(7, m_module));
    ASSERT_EQ(bar.GetCount(), 4);
    const int images[] = {0, -1, 1, 2};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(bar.GetButtonImage(i), images[i]) << i;
    EXPECT_EQ(bar.CommandToIndex(ID_FILE_OPEN), 3);
    EXPECT_EQ(bar.GetImageSize().cx, 16);

    EXPECT_FALSE(bar.LoadToolBar(9, m_module)) << "no bitmap 9";
    EXPECT_FALSE(bar.LoadToolBar(10, m_module)) << "no toolbar 10";
    EXPECT_EQ(bar.GetCount(), 4);

    wxToolBar* tools = bar.GetToolBarWindow();
    ASSERT_NE(tools, nullptr);
    EXPECT_EQ(tools->GetToolShortHelp(kUiFirstMenuId), UiText("Сохранить"));

    wxCommandEvent click(wxEVT_TOOL, kUiFirstMenuId);
    click.SetEventObject(tools);
    tools->GetEventHandler()->ProcessEvent(click);
    EXPECT_EQ(m_frame->m_saves, 1);

    m_frame->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
    EXPECT_TRUE(tools->GetToolEnabled(kUiFirstMenuId));
    EXPECT_FALSE(tools->GetToolEnabled(kUiFirstMenuId + 2)) << "nobody handles ID_FILE_NEW";

    wxCommandEvent enter(wxEVT_TOOL_ENTER, tools->GetId());
    enter.SetEventObject(tools);
    enter.SetInt(kUiFirstMenuId);
    tools->GetEventHandler()->ProcessEvent(enter);
    EXPECT_EQ(std::string(m_status.GetPaneText(0)), "Сохранить документ");
    enter.SetInt(-1);
    tools->GetEventHandler()->ProcessEvent(enter);
    EXPECT_EQ(std::string(m_status.GetPaneText(0)), kUiIdleMessage);
}

TEST_F(UiToolBarWindow, DockedBarsAndTheRebar)
{
    CReBar rebar;
    CToolBar main;
    auto* added = new CToolBar;
    added->m_bAutoDelete = TRUE;
    ASSERT_TRUE(main.CreateEx(m_frame));
    ASSERT_TRUE(main.LoadToolBar(7, m_module));
    ASSERT_TRUE(rebar.Create(m_frame));
    ASSERT_TRUE(rebar.AddBar(&main));
    ASSERT_TRUE(added->CreateEx(m_frame, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, 342));
    ASSERT_TRUE(added->LoadToolBar(7, m_module));
    added->DockRightOf(&main);
    m_frame->RecalcLayout();

    wxWindow* rebarWindow = rebar.GetWxWindow();
    wxWindow* mainWindow = main.GetWxWindow();
    wxWindow* addedWindow = added->GetWxWindow();
    EXPECT_EQ(mainWindow->GetParent(), rebarWindow);
    EXPECT_EQ(rebarWindow->GetPosition().y, 0);
    EXPECT_GE(rebarWindow->GetSize().y, mainWindow->GetBestSize().y);
    const wxPoint mainCorner = mainWindow->ClientToScreen(wxPoint(mainWindow->GetSize().x, 0));
    const wxPoint addedCorner = addedWindow->GetScreenPosition();
    EXPECT_NEAR(addedCorner.x, mainCorner.x, 2);
    EXPECT_EQ(addedCorner.y, mainWindow->GetScreenPosition().y);
    UiTestShot("ui_toolbars.png");

    // A frame too narrow for both side by side: the added bar gets a row of
    // its own under the band, inside the frame.
    RECT client;
    m_frame->GetClientRect(&client);
    const int narrow = mainWindow->GetSize().x + addedWindow->GetSize().x / 2;
    m_frame->SetWindowPos(nullptr, 0, 0, narrow + (m_frame->GetWxWindow()->GetSize().x - client.right), 300,
                          SWP_NOMOVE | SWP_NOZORDER);
    ASSERT_TRUE(UiTestRunUntil(
        [&] {
            m_frame->GetClientRect(&client);
            return client.right <= narrow;
        },
        5000));
    m_frame->RecalcLayout();
    EXPECT_EQ(addedWindow->GetPosition().x, 0);
    EXPECT_GE(addedWindow->GetPosition().y, rebarWindow->GetPosition().y + rebarWindow->GetSize().y);
    EXPECT_LE(addedWindow->GetPosition().x + addedWindow->GetSize().x, client.right);
}

}  // namespace
