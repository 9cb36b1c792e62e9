// A base compiled again from its own base window, end to end (run under
// xvfb-run; skipped without one): the shell connected to the installation
// the run command lays out (a base compiled into it, the configuration of
// scripts/sample-config.sh), the program's side making a frame for each
// window the shell opens; the base window opened by its address; a folder
// of pages added to what the base's compile section names; the base
// window's compile command runs the real compile step (orvbasemake as a
// child) from the real dialog. The run closes the base, its window with
// it; closing the dialog reads the configuration again and opens the
// window again, now showing the folder and page that only the new base
// has. The dialog and the reopened window are photographed into
// $ORV_SCREENSHOT_DIR.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "classlib/services/msgboxhook.h"
#include "classlib/ui/cnbvtab.h"
#include "common/gui/orvcomlist.h"
#include "platform/ui/uidoctemplate.h"
#include "platform/ui/uiwinapp.h"
#include "platform/com/combase.h"
#include "platform/win/winpath.h"
#include "shell/docs/cnbstoragetabview.h"
#include "shell/app/guiclosewindows.h"
#include "shell/admin/orvcompiledbdlg.h"
#include "shell/docs/ovidbdoc.h"
#include "shell/tests/window/compiledbasekit.h"

extern "C" {
CCmdTarget* _OrvConnect(HINSTANCE host, LPCSTR initString);
BOOL _OrvPostConnect();
int _OrvGetTemplatesInfo(OrvTemplateInfo** templates);
void _OrvGuiExit();
}

namespace {

namespace fs = std::filesystem;
using compiledbase::ChildTexts;
using compiledbase::FindBelow;
using compiledbase::kWait;
using compiledbase::RowTexts;

std::string WinForm(const fs::path& path)
{
    std::string text;
    EXPECT_TRUE(WinPathFromHost(path.string(), &text)) << path;
    return text;
}

// The program's side: each window kind's template in the application, and
// a frame of the kind's view for every window the shell opens.
CDocTemplate* KindTemplate(UINT resourceId)
{
    static std::vector<CDocTemplate*> templates;
    for (CDocTemplate* each : templates) {
        if (each->GetResourceID() == resourceId)
            return each;
    }
    templates.push_back(new CMultiDocTemplate(resourceId, nullptr, nullptr, nullptr));
    AfxGetApp()->AddDocTemplate(templates.back());
    return templates.back();
}

CFrameWnd* MakeFrame(UINT resourceId, CDocument* document)
{
    OrvTemplateInfo* kinds = nullptr;
    const int count = _OrvGetTemplatesInfo(&kinds);
    CRuntimeClass* viewClass = nullptr;
    for (int i = 0; i < count; ++i) {
        if (static_cast<UINT>(kinds[i].m_nResourceId) == resourceId)
            viewClass = kinds[i].m_pViewClass;
    }
    CoTaskMemFree(kinds);
    if (viewClass == nullptr || document == nullptr)
        return nullptr;
    KindTemplate(resourceId)->AddDocument(document);
    auto* frame = new CFrameWnd;
    if (!frame->Create(nullptr, "Окно", WS_OVERLAPPEDWINDOW, RECT{20, 20, 820, 620}))
        return nullptr;
    CCreateContext context;
    context.m_pNewViewClass = viewClass;
    context.m_pCurrentDoc = document;
    context.m_pCurrentFrame = frame;
    if (frame->CreateView(&context) == nullptr) {
        frame->DestroyWindow();
        return nullptr;
    }
    frame->InitialUpdateFrame(document, TRUE);
    return frame;
}

// The base window open now, or null.
CNBStorageTabView* BaseWindow()
{
    CWinApp* app = AfxGetApp();
    for (POSITION t = app->GetFirstDocTemplatePosition(); t != nullptr;) {
        CDocTemplate* kind = app->GetNextDocTemplate(t);
        for (POSITION d = kind->GetFirstDocPosition(); d != nullptr;) {
            CDocument* doc = kind->GetNextDoc(d);
            if (DYNAMIC_DOWNCAST(ClOviDbDoc, doc) == nullptr)
                continue;
            POSITION v = doc->GetFirstViewPosition();
            if (auto* view = DYNAMIC_DOWNCAST(CNBStorageTabView, v != nullptr ? doc->GetNextView(v) : nullptr))
                return view;
        }
    }
    return nullptr;
}

// The classifier's tree of a base window once it shows these top folders;
// null when it does not.
CTreeCtrl* ClassifierTree(CNBStorageTabView* view, const std::vector<std::string>& folders)
{
    CTreeCtrl* tree = nullptr;
    UiTestRunUntil(
        [&] {
            tree = view->GetTabCount() > 0 && view->GetTab(0)->m_pWnd != nullptr
                       ? FindBelow<CTreeCtrl>(view->GetTab(0)->m_pWnd->GetWxWindow())
                       : nullptr;
            return tree != nullptr && tree->GetRootItem() != nullptr &&
                   ChildTexts(tree, tree->GetRootItem()) == folders;
        },
        kWait);
    return tree != nullptr && tree->GetRootItem() != nullptr && ChildTexts(tree, tree->GetRootItem()) == folders
               ? tree
               : nullptr;
}

class CompileReopenWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_ready = UiTestStart(); }
    void SetUp() override
    {
        if (!s_ready)
            GTEST_SKIP() << "no display";
        m_wasSilent = SfcSetSilentMode(TRUE);
        m_dir = fs::temp_directory_path() / ("compilereopen_" + std::to_string(::getpid()));
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        const fs::path pages = compiledbase::SourceDir() / "testdata" / "htmlbase";
        ASSERT_FALSE(basemaketest::CompileBase(m_dir / "Database", "Help", {{"GIMP", pages}}, true).empty());
        ASSERT_NO_FATAL_FAILURE(compiledbase::WriteSampleConfiguration(m_dir));
        m_host = LoadLibraryA((compiledbase::BinDir() / "shellhost" / "OrvTestHost.so").string().c_str());
        ASSERT_NE(m_host, nullptr);
        m_setMaker = reinterpret_cast<void (*)(PFN_Orv7CreateFrame)>(GetProcAddress(m_host, "TestHostSetFrameMaker"));
        ASSERT_NE(m_setMaker, nullptr);
        m_setMaker(&MakeFrame);
    }
    // The shell connected to the installation's configuration.
    void Connect()
    {
        const std::string init = "Orv," + (m_dir / "Orv.ini").string() + "," + (m_dir / "Orv.prm").string();
        ASSERT_NE(_OrvConnect(m_host, init.c_str()), nullptr);
        m_connected = true;
        ASSERT_TRUE(_OrvPostConnect());
    }
    void TearDown() override
    {
        if (!s_ready)
            return;
        UiSetModalRunner(nullptr);
        GuiCloseBaseWindows(nullptr, nullptr);
        UiTestRunFor(50);
        if (m_connected)
            _OrvGuiExit();
        if (m_setMaker != nullptr)
            m_setMaker(nullptr);
        fs::remove_all(m_dir);
        SfcSetSilentMode(m_wasSilent);
    }
    std::string BaseId() const { return compiledbase::BaseIdOf(m_dir / "Database" / "Help" / "Help.ini"); }

    static inline bool s_ready = false;
    fs::path m_dir;
    HMODULE m_host = nullptr;
    void (*m_setMaker)(PFN_Orv7CreateFrame) = nullptr;
    bool m_connected = false;
    BOOL m_wasSilent = FALSE;
};

TEST_F(CompileReopenWindowTest, ThePagesOfTheBaseCompiledFromItsWindowAreShownInItAfterwards)
{
    // Pages the base does not have yet, in a root its compile section now
    // names (the section is the ini's last).
    const fs::path added = m_dir / "added";
    fs::create_directories(added);
    std::ofstream(added / "new.html", std::ios::binary)
        << "<html><head><title>Новая страница</title></head><body><p>Только в новой базе.</p></body></html>";
    std::ofstream(m_dir / "Database" / "Help" / "Help.ini", std::ios::binary | std::ios::app)
        << "Root2 = Новое=" << WinForm(added) << "\r\n";
    ASSERT_NO_FATAL_FAILURE(Connect());

    const std::string id = BaseId();
    ASSERT_FALSE(id.empty());
    ASSERT_TRUE(GuiShellParts()->Navigate(("OrvP://" + id + "/<PilotID>").c_str()));
    CNBStorageTabView* before = BaseWindow();
    ASSERT_NE(before, nullptr) << "no base window";
    ASSERT_NE(ClassifierTree(before, {"GIMP"}), nullptr);

    bool ran = false;
    UiSetModalRunner([&](CDialog& running) {
        auto* dialog = dynamic_cast<ClOrvCompileDbDlg*>(&running);
        ASSERT_NE(dialog, nullptr);
        ran = true;
        ASSERT_EQ(dialog->GetStepCount(), 1);
        running.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        EXPECT_EQ(BaseWindow(), nullptr) << "the base's window is closed while its files change";
        CString status;
        ASSERT_TRUE(UiTestRunUntil(
            [&] {
                running.GetDlgItemText(IDCANCEL, status);
                return status == "Закрыть";
            },
            60000))
            << "the compile did not end";
        EXPECT_EQ(dialog->GetPicture(0), IDB_COMPILE_DONE) << dialog->GetLogText().GetString();
        UiTestRunFor(200);
        UiTestScreenshot("compilereopen_dialog.png");
        running.SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    });
    // The base window's own command, as its menu gives it.
    auto* doc = DYNAMIC_DOWNCAST(ClOviDoc, before->GetDocument());
    ASSERT_NE(doc, nullptr);
    doc->OnCmdMsg(ID_COMPILE_DB, CN_COMMAND, nullptr, nullptr);
    ASSERT_TRUE(ran);

    CNBStorageTabView* after = BaseWindow();
    ASSERT_NE(after, nullptr) << "the base window did not open again";
    CTreeCtrl* tree = ClassifierTree(after, {"GIMP", "Новое"});
    ASSERT_NE(tree, nullptr) << "the new base's folders are not shown";
    HTREEITEM folder = tree->GetChildItem(tree->GetRootItem());
    while (folder != nullptr && std::string(tree->GetItemText(folder).GetString()) != "Новое")
        folder = tree->GetNextSiblingItem(folder);
    ASSERT_NE(folder, nullptr);
    tree->SelectItem(folder);
    auto* list = FindBelow<ClOrvComList>(after->GetTab(0)->m_pWnd->GetWxWindow());
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(UiTestRunUntil([&] { return RowTexts(list) == std::vector<std::string>{"Новая страница"}; }, kWait))
        << ::testing::PrintToString(RowTexts(list));
    UiTestRunFor(200);
    UiTestShot("compilereopen_window.png");
}

}  // namespace
