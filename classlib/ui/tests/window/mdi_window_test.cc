// MDI frames and a multi-document template on a display (run under
// xvfb-run; skipped without one): a template opens two kit documents in
// child frames of one main frame, each with a host view; commands sent to
// the main frame reach the active child's view and document, and follow
// the activation; the application's idle calls reach every open document,
// and its command-state update reaches the bars of the main frame and of
// the children; closing a child closes and deletes its document and
// leaves the other active; a renamed document renames its frame at idle
// time. The menu bar and the keys are those of the
// active child's kind (menu and accelerator resources 341 and 342 of this
// program), and the main frame's own (340) once no child is left. A child
// whose view draws itself at once while it is being made (as a tab view
// showing its first tab does) leaves the toolkit nothing to warn about. A
// screenshot of the main frame goes to $ORV_SCREENSHOT_DIR.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/aui/auibook.h>

#include "classlib/ui/cldoc.h"
#include "classlib/ui/sfccomview.h"
#include "platform/ui/tests/uitestkit.h"
#include "platform/ui/uiapp.h"
#include "platform/ui/uidoctemplate.h"
#include "platform/ui/uimdiframe.h"
#include "platform/ui/uiwinapp.h"

namespace {

constexpr UINT kViewCmd = 42001;
constexpr UINT kDocCmd = 42002;

std::vector<std::string> g_calls;
int g_docsAlive = 0;

class ClMdiDoc : public ClDoc {
    DECLARE_DYNCREATE(ClMdiDoc)

public:
    ClMdiDoc() { ++g_docsAlive; }
    ~ClMdiDoc() override { --g_docsAlive; }
    void OnIdle() override { ++m_idles; }
    void OnDocCmd() { g_calls.push_back("document " + std::string(GetPathName())); }
    int m_idles = 0;
    DECLARE_MESSAGE_MAP()
};

IMPLEMENT_DYNCREATE(ClMdiDoc, ClDoc)

BEGIN_MESSAGE_MAP(ClMdiDoc, ClDoc)
ON_COMMAND(kDocCmd, OnDocCmd)
END_MESSAGE_MAP()

class ClMdiView : public ClSfcComView {
    DECLARE_DYNCREATE(ClMdiView)

public:
    void OnViewCmd() { g_calls.push_back("view " + std::string(GetDocument()->GetPathName())); }
    DECLARE_MESSAGE_MAP()
};

IMPLEMENT_DYNCREATE(ClMdiView, ClSfcComView)

BEGIN_MESSAGE_MAP(ClMdiView, ClSfcComView)
ON_COMMAND(kViewCmd, OnViewCmd)
END_MESSAGE_MAP()

// A view that draws itself at once when its frame first shows it.
class ClEagerView : public ClMdiView {
    DECLARE_DYNCREATE(ClEagerView)

public:
    void OnInitialUpdate() override
    {
        ClMdiView::OnInitialUpdate();
        UpdateWindow();
    }
};

IMPLEMENT_DYNCREATE(ClEagerView, ClMdiView)

// What the process writes to its standard error while the object lives.
class ClErrorCapture {
public:
    ClErrorCapture() : m_path(std::filesystem::temp_directory_path() / ("mdierr_" + std::to_string(::getpid())))
    {
        std::fflush(stderr);
        m_saved = ::dup(2);
        const int file = ::open(m_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(file, 2);
        ::close(file);
    }
    ~ClErrorCapture() { Take(); }
    // Stops the capture; what was written.
    std::string Take()
    {
        if (m_saved >= 0) {
            std::fflush(stderr);
            ::dup2(m_saved, 2);
            ::close(m_saved);
            m_saved = -1;
            std::ifstream in(m_path);
            std::ostringstream text;
            text << in.rdbuf();
            m_text = text.str();
            std::filesystem::remove(m_path);
        }
        return m_text;
    }

private:
    std::filesystem::path m_path;
    int m_saved = -1;
    std::string m_text;
};

// A bar that counts the idle updates of command states it receives.
class ClCountingBar : public CWnd {
public:
    LRESULT OnIdleUpdate(WPARAM, LPARAM)
    {
        ++m_updates;
        return 0;
    }
    void PostNcDestroy() override { delete this; }
    int m_updates = 0;
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ClCountingBar, CWnd)
ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdate)
END_MESSAGE_MAP()

CMDIChildWnd* ChildOf(CDocument* document)
{
    POSITION pos = document->GetFirstViewPosition();
    CView* view = document->GetNextView(pos);
    return view != nullptr ? DYNAMIC_DOWNCAST(CMDIChildWnd, view->GetParentFrame()) : nullptr;
}

TEST(MdiWindowTest, TemplateOpensDocumentsInChildrenOfOneMainFrame)
{
    if (!UiTestStart())
        GTEST_SKIP() << "no display";
    g_calls.clear();
    CWinApp app;
    auto* main = new CMDIFrameWnd;
    ASSERT_TRUE(main->Create(nullptr, "Главное окно", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{20, 20, 620, 420}));
    app.m_pMainWnd = main;
    auto* docTemplate = new CMultiDocTemplate(337, RUNTIME_CLASS(ClMdiDoc), RUNTIME_CLASS(CMDIChildWnd),
                                              RUNTIME_CLASS(ClMdiView));
    app.AddDocTemplate(docTemplate);

    auto* first = DYNAMIC_DOWNCAST(ClMdiDoc, docTemplate->OpenDocumentFile("first"));
    auto* second = DYNAMIC_DOWNCAST(ClMdiDoc, docTemplate->OpenDocumentFile("second"));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(g_docsAlive, 2);
    EXPECT_EQ(main->GetMDIChildCount(), 2);
    CMDIChildWnd* firstChild = ChildOf(first);
    CMDIChildWnd* secondChild = ChildOf(second);
    ASSERT_NE(firstChild, nullptr);
    ASSERT_NE(secondChild, nullptr);
    EXPECT_EQ(firstChild->GetMDIFrame(), main);
    EXPECT_EQ(main->MDIGetActive(), secondChild) << "the newest child is active";
    firstChild->SetWindowText("Первый");
    secondChild->SetWindowText("Второй");
    auto* book = dynamic_cast<wxAuiNotebook*>(UiFindWindow(main->m_hWndMDIClient));
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(book->GetPageText(0), UiText("Первый"));

    // Commands go through the active child: its view, then its document.
    EXPECT_TRUE(main->OnCmdMsg(kViewCmd, CN_COMMAND, nullptr, nullptr));
    main->SendMessage(WM_COMMAND, kDocCmd, 0);
    firstChild->MDIActivate();
    EXPECT_EQ(main->MDIGetActive(), firstChild);
    main->SendMessage(WM_COMMAND, kDocCmd, 0);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"view second", "document second", "document first"}));

    // Idle: documents at count 1, command states at count 0 to every bar.
    auto* mainBar = new ClCountingBar;
    ASSERT_TRUE(mainBar->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, RECT{0, 0, 10, 10}, main, AFX_IDW_STATUS_BAR));
    auto* childBar = new ClCountingBar;
    ASSERT_TRUE(
        childBar->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, RECT{0, 0, 10, 10}, secondChild, AFX_IDW_STATUS_BAR));
    EXPECT_TRUE(app.OnIdle(0));
    EXPECT_EQ(mainBar->m_updates, 1);
    EXPECT_EQ(childBar->m_updates, 1);
    EXPECT_FALSE(app.OnIdle(1));
    EXPECT_EQ(first->m_idles, 1);
    EXPECT_EQ(second->m_idles, 1);

    // A document renamed after its frame was shown: the frame and its page
    // take the new title at the next idle time.
    second->SetTitle("Переименован");
    EXPECT_EQ(book->GetPageText(1), UiText("Второй"));
    app.OnIdle(0);
    EXPECT_STREQ(secondChild->GetWindowText().GetString(), "Переименован");
    EXPECT_EQ(book->GetPageText(1), UiText("Переименован"));

    ASSERT_TRUE(UiTestWaitForSize(firstChild->GetWxWindow(), wxSize(200, 150), 5000));
    UiTestRunFor(100);
    UiTestScreenshot("mdiframe.png");

    // Closing a child closes its document; the other child becomes active.
    firstChild->SendMessage(WM_CLOSE);
    EXPECT_TRUE(UiTestRunUntil([] { return g_docsAlive == 1; }, 5000));
    EXPECT_EQ(main->GetMDIChildCount(), 1);
    EXPECT_EQ(main->MDIGetActive(), secondChild);
    POSITION pos = docTemplate->GetFirstDocPosition();
    EXPECT_EQ(docTemplate->GetNextDoc(pos), second);
    EXPECT_EQ(pos, nullptr);
    g_calls.clear();
    main->SendMessage(WM_COMMAND, kDocCmd, 0);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"document second"}));

    main->DestroyWindow();
    EXPECT_EQ(app.m_pMainWnd, nullptr) << "the application forgets its main window";
    EXPECT_TRUE(UiTestRunUntil([] { return g_docsAlive == 0; }, 5000));
}

// The labels of the frame's menu bar, joined with "|".
wxString MenuTitles(CFrameWnd* frame)
{
    auto* window = dynamic_cast<wxFrame*>(frame->GetWxWindow());
    wxMenuBar* bar = window != nullptr ? window->GetMenuBar() : nullptr;
    if (bar == nullptr)
        return "<none>";
    wxString titles;
    for (size_t i = 0; i < bar->GetMenuCount(); ++i)
        titles += (i ? "|" : "") + bar->GetMenuLabelText(i);
    return titles;
}

TEST(MdiWindowTest, MenuBarAndKeysFollowTheActiveChildsKind)
{
    if (!UiTestStart())
        GTEST_SKIP() << "no display";
    g_calls.clear();
    CWinApp app;
    auto* main = new CMDIFrameWnd;
    ASSERT_TRUE(main->LoadFrame(340, WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr, nullptr));
    app.m_pMainWnd = main;
    EXPECT_EQ(main->GetShownMenuId(), 340u);
    EXPECT_EQ(MenuTitles(main), UiText("Файл"));
    auto* lists = new CMultiDocTemplate(341, RUNTIME_CLASS(ClMdiDoc), RUNTIME_CLASS(CMDIChildWnd),
                                        RUNTIME_CLASS(ClMdiView));
    auto* pages = new CMultiDocTemplate(342, RUNTIME_CLASS(ClMdiDoc), RUNTIME_CLASS(CMDIChildWnd),
                                        RUNTIME_CLASS(ClMdiView));
    app.AddDocTemplate(lists);
    app.AddDocTemplate(pages);

    CDocument* list = lists->OpenDocumentFile("list");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(main->GetShownMenuId(), 341u);
    EXPECT_EQ(MenuTitles(main), UiText("Файл|Список"));
    CDocument* page = pages->OpenDocumentFile("page");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(MenuTitles(main), UiText("Файл|Документ|Окна"));

    // The list's key works only while a list window is active.
    UiTestKey(main->GetWxWindow(), 'L', wxMOD_CONTROL);
    EXPECT_TRUE(g_calls.empty());
    ChildOf(list)->MDIActivate();
    EXPECT_EQ(MenuTitles(main), UiText("Файл|Список"));
    UiTestKey(main->GetWxWindow(), 'L', wxMOD_CONTROL);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"view list"}));

    // Closing the list's window shows the page's menu; closing the last
    // shows the frame's own.
    ChildOf(list)->SendMessage(WM_CLOSE);
    EXPECT_TRUE(UiTestRunUntil([] { return g_docsAlive == 1; }, 5000));
    EXPECT_EQ(MenuTitles(main), UiText("Файл|Документ|Окна"));
    ChildOf(page)->SendMessage(WM_CLOSE);
    EXPECT_TRUE(UiTestRunUntil([] { return g_docsAlive == 0; }, 5000));
    EXPECT_EQ(main->GetShownMenuId(), 340u);
    EXPECT_EQ(MenuTitles(main), UiText("Файл"));
    main->DestroyWindow();
    UiTestRunFor(50);
}

TEST(MdiWindowTest, AChildDrawnAtOnceWhileItIsMadeLeavesTheToolkitNothingToWarnAbout)
{
    if (!UiTestStart())
        GTEST_SKIP() << "no display";
    CWinApp app;
    auto* main = new CMDIFrameWnd;
    ASSERT_TRUE(main->Create(nullptr, "Главное окно", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{20, 20, 620, 420}));
    app.m_pMainWnd = main;
    auto* docTemplate = new CMultiDocTemplate(337, RUNTIME_CLASS(ClMdiDoc), RUNTIME_CLASS(CMDIChildWnd),
                                              RUNTIME_CLASS(ClEagerView));
    app.AddDocTemplate(docTemplate);
    ASSERT_NE(docTemplate->OpenDocumentFile("first"), nullptr);
    UiTestRunFor(300);

    ClErrorCapture errors;
    ASSERT_NE(docTemplate->OpenDocumentFile("second"), nullptr);
    UiTestRunFor(300);
    const std::string written = errors.Take();
    EXPECT_EQ(written.find("negative dimensions"), std::string::npos) << written;
    main->DestroyWindow();
    EXPECT_TRUE(UiTestRunUntil([] { return g_docsAlive == 0; }, 5000));
}

}  // namespace
