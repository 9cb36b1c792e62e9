// The viewer server file on real windows, made by class id as the program
// makes it, hosted in a window of its own: a Windows-1251 page given as a
// stream is shown through the program's scheme and reads back its Cyrillic
// title (a screenshot is kept); a real mouse click on a link reaches the
// host's events rewritten, and the link shows as visited when the page is
// shown again; Ctrl+F3 pressed in the page reaches the host window's
// pre-translation; two viewers show their pages side by side, and the one
// left keeps serving when the other goes, which takes its window along; the
// HTML document GUI object configured with the viewer shows a page and
// follows its links; a picture named in Cyrillic and a style sheet are
// read from the base's file storage. Where xvfb-run runs the tests
// the engine must start: no skipping there.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <wx/uiaction.h>
#include <wx/window.h>

#include "base/comhelp.h"
#include "base/streammem.h"
#include "classlib/services/sfccreate.h"
#include "classlib/services/srvinidata.h"
#include "classlib/ui/cldoc.h"
#include "classlib/ui/sfccomview.h"
#include "classlib/ui/srvguiobj.h"
#include "common/gui/orvguihtm.h"
#include "common/gui/orvhtmlbrowser.h"
#include "common/model/tests/orvparamtestini.h"
#include "platform/ui/tests/uitestkit.h"
#include "platform/ui/uiapp.h"
#include "platform/ui/uiframe.h"
#include "platform/ui/uikeys.h"
#include "platform/ui/uiwnd.h"
#include "platform/win/module.h"
#include "common/model/namespacetable.h"
#include "htmlview/tests/orvpfakestorage.h"
#include "htmlview/tests/window/mshtmhostedviewer.h"

namespace {

// The entry points as the program binds them: the one class by its id,
// nothing else; nothing registered; unloadable once no viewer is left.
TEST(MsHtmServerFile, EntryPoints)
{
    HMODULE module = LoadLibraryA((ProgramHostFolder() + "/OrvMsHtm.so").c_str());
    ASSERT_NE(module, nullptr);
    auto getClassObject = reinterpret_cast<LPFNGETCLASSOBJECT>(GetProcAddress(module, "DllGetClassObject"));
    auto canUnloadNow = reinterpret_cast<LPFNCANUNLOADNOW>(GetProcAddress(module, "DllCanUnloadNow"));
    auto registerServer = reinterpret_cast<HRESULT(STDAPICALLTYPE*)()>(GetProcAddress(module, "DllRegisterServer"));
    auto unregisterServer =
        reinterpret_cast<HRESULT(STDAPICALLTYPE*)()>(GetProcAddress(module, "DllUnregisterServer"));
    ASSERT_TRUE(getClassObject && canUnloadNow && registerServer && unregisterServer);
    EXPECT_EQ(registerServer(), E_NOTIMPL);
    EXPECT_EQ(unregisterServer(), S_OK);

    void* object = reinterpret_cast<void*>(1);
    CLSID other = kClsidMsHtmlViewer;
    other.Data1 += 1;
    EXPECT_EQ(getClassObject(other, IID_IClassFactory, &object), CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(getClassObject(kClsidMsHtmlViewer, IID_IClassFactory, nullptr), E_POINTER);

    ASSERT_EQ(getClassObject(kClsidMsHtmlViewer, IID_IClassFactory, &object), S_OK);
    auto* factory = static_cast<IClassFactory*>(object);
    IUnknown* viewer = nullptr;
    ASSERT_EQ(factory->CreateInstance(nullptr, IID_IUnknown, reinterpret_cast<void**>(&viewer)), S_OK);
    factory->Release();
    EXPECT_EQ(canUnloadNow(), S_FALSE);
    OrvIHtmlBrowser* browser = nullptr;
    EXPECT_EQ(viewer->QueryInterface(IID_OrvIHtmlBrowser, reinterpret_cast<void**>(&browser)), S_OK);
    browser->Release();
    viewer->Release();
    EXPECT_EQ(canUnloadNow(), S_OK);
    // The file stays loaded, as the program keeps its server files.
}

// A link over the page's top left corner, where the mouse clicks.
const std::string kLinkPage =
    "<html><head><title>Заголовок</title></head><body style=\"margin:0\">"
    "<a id=\"go\" href=\"Другая/стр.htm#Часть\" style=\"display:block;width:300px;height:120px;"
    "font-size:60px;font-weight:bold;text-decoration:none\">Ссылка</a>"
    "<p>Текст документа</p></body></html>";

TEST_F(MsHtmWebKit, CyrillicPageClickedLinkVisitedLinkAndKeys)
{
    ClHostedViewer hosted;
    ASSERT_NO_FATAL_FAILURE(hosted.Start(m_ini->Get(), 0));
    ASSERT_TRUE(UiTestWaitForSize(hosted.m_view, wxSize(kHostWidth / 2, kHostHeight / 2), 10000));
    ASSERT_TRUE(hosted.Show("Папка\\стр.htm", "Пространство", kLinkPage));
    CString title;
    ASSERT_EQ(hosted.m_browser->GetTitle(&title), S_OK);
    EXPECT_STREQ(title, "Заголовок");
    UiTestRunFor(300);
    const wxRect link(hosted.m_view->GetScreenPosition(), wxSize(300, 120));
    const wxImage before = UiTestShot("htmlview_cyrillic_page.png");
    auto purple = [](int r, int g, int b) { return r > 90 && b > 90 && g < 60; };
    EXPECT_FALSE(UiTestAnyPixel(before, link, purple));

    // A real click, through the X server.
    wxUIActionSimulator input;
    input.MouseMove(link.GetPosition() + wxPoint(40, 40));
    UiTestRunFor(100);
    input.MouseClick();
    ASSERT_TRUE(UiTestRunUntil([&] { return !hosted.m_events.m_links.empty(); }, 10000));
    EXPECT_EQ(hosted.m_events.m_links, std::vector<std::string>{"orvp:///Папка/Другая/стр.htm|#Часть"});

    // Taken by the host, so visited when the page is shown again.
    ASSERT_TRUE(hosted.Show("Папка\\стр.htm", "Пространство", kLinkPage));
    const wxImage after = UiTestShot("htmlview_visited_link.png");
    EXPECT_TRUE(UiTestAnyPixel(after, link, purple));

    // Keys pressed in the page go to the host's pre-translation first.
    hosted.m_viewer->SetFocus(nullptr);
    UiTestRunFor(200);
    input.KeyDown(WXK_F3, wxMOD_CONTROL);
    input.KeyUp(WXK_F3, wxMOD_CONTROL);
    EXPECT_TRUE(UiTestRunUntil([&] { return !hosted.m_host->m_keys.empty(); }, 5000));
    EXPECT_EQ(hosted.m_host->m_keys, std::vector<std::string>{"Ctrl+F3"});

    // Keys from the host: WM_KEYDOWN sent on to the host's window, whose
    // answer decides; Ctrl+Tab left to the host's window switching.
    hosted.m_host->m_sent.clear();
    MSG f5{nullptr, WM_KEYDOWN, kVkF5, 0, 0, POINT{}};
    MSG f4{nullptr, WM_KEYDOWN, VK_F3 + 1, 0, 0, POINT{}};
    MSG tab{nullptr, WM_KEYDOWN, VK_TAB, 0, 0, POINT{}};
    EXPECT_TRUE(hosted.m_viewer->PreTranslateMessage(&f5, nullptr));
    EXPECT_FALSE(hosted.m_viewer->PreTranslateMessage(&f4, nullptr));
    UiSetModifiers(true, false, false);
    EXPECT_FALSE(hosted.m_viewer->PreTranslateMessage(&tab, nullptr));
    UiSetModifiers(false, false, false);
    EXPECT_EQ(hosted.m_host->m_sent, (std::vector<UINT>{kVkF5, VK_F3 + 1}));
}

TEST_F(MsHtmWebKit, TwoViewersServeTheirOwnPagesAndTheOneLeftKeepsServing)
{
    auto first = std::make_unique<ClHostedViewer>();
    ClHostedViewer second;
    ASSERT_NO_FATAL_FAILURE(first->Start(m_ini->Get(), 0));
    ASSERT_NO_FATAL_FAILURE(second.Start(m_ini->Get(), kHostWidth + 10));
    ASSERT_TRUE(first->Show("a.htm", "Один", "<title>Первый</title><p>1</p>"));
    ASSERT_TRUE(second.Show("a.htm", "Два", "<title>Второй</title><p>2</p>"));
    CString title;
    ASSERT_EQ(first->m_browser->GetTitle(&title), S_OK);
    EXPECT_STREQ(title, "Первый");
    ASSERT_EQ(second.m_browser->GetTitle(&title), S_OK);
    EXPECT_STREQ(title, "Второй");

    // The viewer takes its window with it; its host stays empty.
    first->ReleaseViewer();
    UiTestRunFor(100);
    EXPECT_TRUE(first->m_host->GetWxWindow()->GetChildren().empty());
    first.reset();
    UiTestRunFor(100);
    ASSERT_TRUE(second.Show("b.htm", "Два", "<title>Снова</title><p>3</p>"));
    ASSERT_EQ(second.m_browser->GetTitle(&title), S_OK);
    EXPECT_STREQ(title, "Снова");
}

}  // namespace

// The HTML document GUI object configured with the viewer's class and
// server file, hosted by a host view in a frame: it shows a base's page
// with its Cyrillic text, a real click on a link reaches the object
// rewritten, and Ctrl+F3 pressed in the page reaches the frame's
// pre-translation (where the program's accelerators are).
class ClPageHtm : public ClOrvGuiHtm {
    DECLARE_DYNCREATE(ClPageHtm)

public:
    ClPageHtm() { s_last = this; }
    HRESULT OnNavigate(LPCSTR address, LPCSTR location, DWORD) override
    {
        m_links.push_back(std::string(address) + "|" + location);
        return S_OK;
    }
    static ClPageHtm* s_last;
    std::vector<std::string> m_links;
};

IMPLEMENT_DYNCREATE(ClPageHtm, ClOrvGuiHtm)
ClPageHtm* ClPageHtm::s_last = nullptr;

namespace {

class ClKeyFrame : public CFrameWnd {
public:
    BOOL PreTranslateMessage(MSG* msg) override
    {
        if (msg->message == WM_KEYDOWN && msg->wParam == VK_F3 && GetKeyState(VK_CONTROL) < 0)
            ++m_ctrlF3;
        return FALSE;
    }
    int m_ctrlF3 = 0;
};

TEST_F(MsHtmWebKit, GuiObjectConfiguredWithTheViewerShowsAPageAndFollowsLinks)
{
    OrvParamTestIni ini("Doc", "[Doc]\nObjID = Html\nBrowseDoc = [Viewer]\n"
                               "[Viewer]\nCLSID = {0A15AF70-19A5-11D3-9244-00605203251D},OrvMsHtm.dll\n");
    auto* frame = new ClKeyFrame;
    ASSERT_TRUE(frame->Create(nullptr, "Html", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{0, 0, kHostWidth, kHostHeight}));
    ISrvGuiObj* object = nullptr;
    ASSERT_EQ(SfcNewInstance(RUNTIME_CLASS(ClPageHtm), nullptr, IID_ISrvGuiObj, reinterpret_cast<void**>(&object),
                             reinterpret_cast<LPBYTE>(ini.Get()), 0),
              S_OK);
    ClPageHtm* page = ClPageHtm::s_last;
    ASSERT_NE(page->GetBrowser(), nullptr);

    ClDoc doc;
    doc.Create();
    CCreateContext context;
    context.m_pCurrentDoc = &doc;
    auto* view = new ClSfcComView;
    const HWND gui =
        view->CreateGui("Html", "html", WS_VISIBLE, RECT{0, 0, kHostWidth, kHostHeight}, frame, 0xE901, object, &context, nullptr);
    ASSERT_NE(gui, nullptr);
    view->MoveWindow(0, 0, kHostWidth, kHostHeight);
    wxWindow* shown = UiFindWindow(gui);
    ASSERT_TRUE(UiTestWaitForSize(shown, wxSize(kHostWidth / 2, kHostHeight / 2), 10000));
    ASSERT_EQ(object->InitialUpdate(nullptr, 0), S_OK);
    EXPECT_TRUE(page->IsLoading());

    auto* stream = new ClStreamMem;
    stream->Create(reinterpret_cast<unsigned char*>(const_cast<char*>(kLinkPage.data())),
                   static_cast<ULONG>(kLinkPage.size()));
    ASSERT_EQ(page->GetBrowser()->Load("Папка\\стр.htm", "База", stream), S_OK);
    stream->Release();
    ASSERT_TRUE(UiTestRunUntil([&] { return !page->IsLoading(); }, 30000));
    CString title;
    ASSERT_EQ(page->GetBrowser()->GetTitle(&title), S_OK);
    EXPECT_STREQ(title, "Заголовок");
    UiTestShot("htmlview_gui_object_page.png");

    wxUIActionSimulator input;
    input.MouseMove(shown->GetScreenPosition() + wxPoint(40, 40));
    UiTestRunFor(100);
    input.MouseClick();
    ASSERT_TRUE(UiTestRunUntil([&] { return !page->m_links.empty(); }, 10000));
    EXPECT_EQ(page->m_links, std::vector<std::string>{"orvp:///Папка/Другая/стр.htm|#Часть"});

    view->SetFocus();
    UiTestRunFor(200);
    input.KeyDown(WXK_F3, wxMOD_CONTROL);
    input.KeyUp(WXK_F3, wxMOD_CONTROL);
    EXPECT_TRUE(UiTestRunUntil([&] { return frame->m_ctrlF3 > 0; }, 5000));
    // Offered once: by the viewer, not by the window layer as well.
    UiTestRunFor(200);
    EXPECT_EQ(frame->m_ctrlF3, 1);

    view->DestroyWindow();
    UiTestRunFor(20);
    object->Release();
    frame->DestroyWindow();
}

// A picture of the page read from the base's file storage, named in
// Cyrillic: the page's title is set from its natural size once it loads.
TEST_F(MsHtmWebKit, PictureOfThePageFromTheFileStorage)
{
    ClOrvpFakeStorage storage;
    storage.m_files = {{"Папка/рис/карта.png", std::string("\x89\x50\x4E\x47\x0D\x0A\x1A\x0A\x00\x00\x00\x0D\x49\x48\x44\x52\x00\x00\x00\x03\x00\x00\x00\x02\x08\x02\x00\x00\x00\x12\x16\xF1\x4D\x00\x00\x00\x10\x49\x44\x41\x54\x78\x9C\x63\xF8\xCF\xC0\x00\x41\x0C\x70\x16\x00\x41\xD2\x05\xFB\x87\xF0\xB9\x48\x00\x00\x00\x00\x49\x45\x4E\x44\xAE\x42\x60\x82", 73)}};
    ASSERT_EQ(OvcNameSpaceTable.Register("Файлы", &storage, 1), S_OK);
    {
        ClHostedViewer hosted;
        ASSERT_NO_FATAL_FAILURE(hosted.Start(m_ini->Get(), 0));
        ASSERT_TRUE(hosted.Show("Папка\\стр.htm", "Файлы",
                                "<html><head><title>нет</title></head><body><img src=\"рис\\карта.png\" "
                                "onload=\"document.title='w'+this.naturalWidth+'h'+this.naturalHeight\"></body></html>"));
        CString title;
        EXPECT_TRUE(UiTestRunUntil([&] { return SUCCEEDED(hosted.m_browser->GetTitle(&title)) && title == "w3h2"; }, 10000));
        EXPECT_STREQ(title, "w3h2");
        UiTestShot("htmlview_orvp_picture.png");
    }
    OvcNameSpaceTable.UnRegister("Файлы");
}

// A style sheet of the page read from the base's file storage applies: the
// page's title is set from the computed style of its body once it loads.
TEST_F(MsHtmWebKit, StyleSheetOfThePageFromTheFileStorage)
{
    ClOrvpFakeStorage storage;
    storage.m_files = {{"Папка/вид/стиль.css", "body { margin-left: 37px; }"}};
    ASSERT_EQ(OvcNameSpaceTable.Register("Стили", &storage, 1), S_OK);
    {
        ClHostedViewer hosted;
        ASSERT_NO_FATAL_FAILURE(hosted.Start(m_ini->Get(), 0));
        ASSERT_TRUE(hosted.Show("Папка\\стр.htm", "Стили",
                                "<html><head><title>нет</title><link rel=\"stylesheet\" href=\"вид/стиль.css\"></head>"
                                "<body onload=\"document.title=getComputedStyle(document.body).marginLeft\">"
                                "Текст</body></html>"));
        CString title;
        EXPECT_TRUE(UiTestRunUntil([&] { return SUCCEEDED(hosted.m_browser->GetTitle(&title)) && title == "37px"; }, 10000));
        EXPECT_STREQ(title, "37px");
    }
    OvcNameSpaceTable.UnRegister("Стили");
}

}  // namespace
