// The bookmark dialog on a display (run under xvfb-run; skipped without
// one), made by the storage master's factory and run modally through the
// modal-run seam over the kit's storage objects: the binder tree in place
// of its placeholder with the base's folders, the new-binder button's tip,
// the bookmark's name shown for editing, a selection in the tree putting
// the binder's name into edit 252 through the tree's notification, and OK
// storing the edited name; then, run again for a selection's data object,
// the name hidden and the tree reaching the bottom of the client area.
// Screenshots go to $ORV_SCREENSHOT_DIR.
#include <gtest/gtest.h>

#include <memory>

#include <wx/button.h>
#include <wx/window.h>

#include "classlib/services/msgboxhook.h"
#include "common/gui/orvcomtree.h"
#include "common/gui/orvcopypaste.h"
#include "common/gui/orvguibookmarkdlg.h"
#include "common/gui/tests/helpers/bookmarkkit.h"
#include "common/model/tests/orvparamtestini.h"
#include "platform/ui/tests/uitestkit.h"
#include "platform/ui/uiapp.h"
#include "platform/ui/uidlgctrl.h"

namespace {

class BookMarkWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_ready = UiTestStart(); }
    void SetUp() override
    {
        if (!s_ready)
            GTEST_SKIP() << "no display";
        GuiKitServe(0, static_cast<TavFolderView*>(m_view));
        GuiKitServe(1, static_cast<TavAttr*>(m_position));
        m_ini = std::make_unique<OrvParamTestIni>("Base", BookMarkIniText());
        m_storage = std::make_unique<ClBookMarkStorage>(m_ini->Get(), &m_log);
        m_dialog.reset(OrvNewGuiBookMark(nullptr));
        ASSERT_EQ(m_dialog->Init(m_storage->GetIni(), nullptr, "_BookMarkCreate"), 1);
    }
    void TearDown() override
    {
        UiSetModalRunner(nullptr);
        m_dialog.reset();
        m_storage.reset();
        m_ini.reset();
        GuiKitServe(0, nullptr);
        GuiKitServe(1, nullptr);
        m_view->Release();
        m_position->Release();
        UiTestRunFor(20);
    }
    static std::string Text(CDialog& dialog, int id)
    {
        std::string text;
        UiGetControlText(dialog.GetWxWindow(), id, &text);
        return text;
    }

    static bool s_ready;
    BookMarkLog m_log;
    ClBookMarkView* m_view = new ClBookMarkView(&m_log);
    ClBookMarkPosAttr* m_position = new ClBookMarkPosAttr(&m_log);
    std::unique_ptr<OrvParamTestIni> m_ini;
    std::unique_ptr<ClBookMarkStorage> m_storage;
    std::unique_ptr<ClOrvGuiBookMark> m_dialog;
};

bool BookMarkWindowTest::s_ready = false;

TEST_F(BookMarkWindowTest, ChoosesABinderAndStoresTheEditedName)
{
    auto* dialog = dynamic_cast<ClOrvGuiBookMarkDlg*>(m_dialog.get());
    ASSERT_NE(dialog, nullptr);
    ClOrvComTree* tree = dialog->GetTree();
    m_view->SetCurrentFolder(3);
    CString name = "Документ";
    bool ran = false;
    UiSetModalRunner([&](CDialog& running) {
        ran = true;
        wxWindow* window = running.GetWxWindow();
        EXPECT_EQ(UiAnsiText(window->GetLabel()), "Создание закладки");
        ASSERT_NE(tree->GetSafeHwnd(), nullptr);
        EXPECT_EQ(UiFindControl(window, ClOrvGuiBookMarkDlg::IDC_TREE), tree->GetWxWindow());
        EXPECT_TRUE(UiTestRunUntil([&] { return tree->GetFolder(ORV_TREE_CARET) == 3; }, 3000))
            << "the folder view's current folder is selected";
        std::vector<std::string> binders;
        for (HTREEITEM node = tree->GetChildItem(tree->GetRootItem()); node; node = tree->GetNextSiblingItem(node))
            binders.push_back(static_cast<const char*>(tree->GetItemText(node)));
        EXPECT_EQ(binders, std::vector<std::string>({"Дом", "Работа"})) << "sorted by name";
        EXPECT_EQ(Text(running, ClOrvGuiBookMarkDlg::IDC_NAME), "Документ");
        EXPECT_TRUE(UiFindControl(window, ClOrvGuiBookMarkDlg::IDC_NAME)->IsShown());
        EXPECT_TRUE(UiFindControl(window, ClOrvGuiBookMarkDlg::IDC_NAMELABEL)->IsShown());
        auto* button = dynamic_cast<wxButton*>(UiFindControl(window, ClOrvGuiBookMarkDlg::IDC_NEWBINDER));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(UiAnsiText(button->GetToolTipText()), "Создать новую подшивку");
        EXPECT_TRUE(button->GetBitmap().IsOk()) << "icon 270";

        // The tree tells the dialog of the new selection: 252 names the binder.
        tree->SelectItem(2, TVI_ROOT, TRUE);
        EXPECT_TRUE(UiTestRunUntil([&] { return Text(running, ClOrvGuiBookMarkDlg::IDC_BINDER) == "Работа"; }, 3000));
        UiTestRunFor(200);
        UiTestScreenshot("bookmark.png");

        running.SetDlgItemText(ClOrvGuiBookMarkDlg::IDC_NAME, "Новое имя");
        running.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    });
    EXPECT_EQ(m_dialog->SendToBookMarkDialog(nullptr, "orvp://base/doc", &name, 3), IDOK);
    EXPECT_TRUE(ran);
    EXPECT_STREQ(name, "Новое имя");
    EXPECT_EQ(m_view->GetCurrentFolder(), 2u);
    ASSERT_GE(m_log.size(), 2u);
    EXPECT_EQ(m_log[0], "create orvp://base/doc as is 1");
    EXPECT_EQ(m_log[1], "add 77 to 2");
}

TEST_F(BookMarkWindowTest, RunAgainWithoutANameTheTreeReachesTheBottom)
{
    auto* dialog = dynamic_cast<ClOrvGuiBookMarkDlg*>(m_dialog.get());
    ASSERT_NE(dialog, nullptr);
    ClOrvComTree* tree = dialog->GetTree();
    auto* source = new COleDataSource;
    auto* data = new ClOrvDataObject(*source);
    source->InternalRelease();  // the data object keeps it
    // The dialog lives as long as its base: every run makes its windows anew.
    UiSetModalRunner([&](CDialog& running) { running.SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0); });
    EXPECT_EQ(m_dialog->SendToBookMarkDialog(data), IDCANCEL);
    UiSetModalRunner([&](CDialog& running) {
        wxWindow* window = running.GetWxWindow();
        EXPECT_FALSE(UiFindControl(window, ClOrvGuiBookMarkDlg::IDC_NAME)->IsShown());
        EXPECT_FALSE(UiFindControl(window, ClOrvGuiBookMarkDlg::IDC_NAMELABEL)->IsShown());
        RECT client;
        running.GetClientRect(&client);
        ASSERT_NE(tree->GetWxWindow(), nullptr);
        const wxRect at = tree->GetWxWindow()->GetRect();
        EXPECT_EQ(at.GetBottom() + 1, client.bottom);
        EXPECT_NE(tree->GetRootItem(), nullptr);
        tree->SelectItem(3, TVI_ROOT, TRUE);
        running.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    });
    EXPECT_EQ(m_dialog->SendToBookMarkDialog(data), IDOK);
    ASSERT_FALSE(m_view->m_copyCalls.empty());
    EXPECT_EQ(m_view->m_copyCalls.back(), "paste folders 0 effect 1 into 3");
    data->Release();
}

}  // namespace
