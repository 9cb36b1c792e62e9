// Pages that talk to the program, on WebKit through the server file: a
// page's script reads the host's parameter through window.external while
// the page loads and writes it into the page; a real click on a button
// sets a parameter and asks for the window to be closed; a page made
// editable and changed by its script is dirty, and saved into its own
// stream as Windows-1251 bytes that show the changed text when loaded
// again; a real right click in the page reaches the host's pre-translation
// first and no engine menu shows unless the system key setting is on
// (screenshots are kept); a page saves a text it made as a file the user
// chose; a page reads no data of another name space; the HTML document
// GUI object hears once of its page's deactivation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <wx/dialog.h>
#include <wx/uiaction.h>
#include <wx/window.h>

#include "common/model/namespacetable.h"
#include "common/model/orvhelpers.h"
#include "htmlview/tests/orvpfakestorage.h"
#include "base/streammem.h"
#include "classlib/services/msgboxhook.h"
#include "classlib/services/sfccreate.h"
#include "classlib/ui/cldoc.h"
#include "classlib/ui/sfccomview.h"
#include "common/gui/orvguihtm.h"
#include "platform/ui/uiapp.h"
#include "platform/ui/uiframe.h"
#include "platform/ui/uifiledlg.h"
#include "platform/win/fileapi.h"
#include "htmlview/tests/mshtmlpagefile.h"
#include "htmlview/tests/window/mshtmhostedviewer.h"
#include "platform/ui/tests/uitestkit.h"

namespace {

TEST_F(MsHtmWebKit, ScriptReadsAParameterWhileThePageLoads)
{
    ClHostedViewer hosted;
    ASSERT_NO_FATAL_FAILURE(hosted.Start(m_ini->Get(), 0));
    ASSERT_TRUE(hosted.Show("стр.htm", "База",
                            "<html><head><title>нет</title><script>"
                            "var e = window.external;"
                            "document.title = e.OrvGetParam('Color') + '|' + e.OrvGetParam('Size') + '|' +"
                            " typeof e.OrvSaveAs + '|' + e.OrvDebug('x');"
                            "</script></head><body><p id=\"t\"></p>"
                            "<script>document.getElementById('t').textContent = window.external.OrvGetParam('Color');"
                            "</script></body></html>"));
    CString title;
    ASSERT_EQ(hosted.m_browser->GetTitle(&title), S_OK);
    EXPECT_STREQ(title, "красный|null|function|null");
}

// A button over the page's top left corner, where the mouse clicks.
const std::string kButtonPage =
    "<html><body style=\"margin:0\"><button style=\"width:300px;height:120px\" onclick=\""
    "window.external.OrvSetParam('Цвет', 'синий', true);"
    "window.external.OrvSetParam('Размер', '\\u2135', 1);"
    "window.external.OrvCloseWindow()\">Кнопка</button></body></html>";

TEST_F(MsHtmWebKit, ClickedButtonSetsParametersAndClosesTheWindow)
{
    ClHostedViewer hosted;
    ASSERT_NO_FATAL_FAILURE(hosted.Start(m_ini->Get(), 0));
    ASSERT_TRUE(UiTestWaitForSize(hosted.m_view, wxSize(kHostWidth / 2, kHostHeight / 2), 10000));
    ASSERT_TRUE(hosted.Show("стр.htm", "База", kButtonPage));
    UiTestRunFor(300);
    wxUIActionSimulator input;
    input.MouseMove(hosted.m_view->GetScreenPosition() + wxPoint(40, 40));
    UiTestRunFor(100);
    input.MouseClick();
    ASSERT_TRUE(UiTestRunUntil([&] { return hosted.m_events.m_closes > 0; }, 10000));
    // A character without a Windows-1251 form arrives as '?'; a flag that
    // is no boolean is 0.
    EXPECT_EQ(hosted.m_events.m_params, (std::vector<std::string>{"Цвет=синий 1", "Размер=? 0"}));
    EXPECT_EQ(hosted.m_events.m_closes, 1);
}

TEST_F(MsHtmWebKit, EditedPageIsDirtyAndSavesIntoItsStream)
{
    ClHostedViewer hosted;
    ASSERT_NO_FATAL_FAILURE(hosted.Start(m_ini->Get(), 0));
    // The page changes itself once it is editable.
    auto* stream = new ClPageFile(
        "<!DOCTYPE html><html><head><title>Правка</title></head><body><p id=\"t\">Было</p><script>"
        "var timer = setInterval(function () { if (document.designMode === 'on') {"
        " clearInterval(timer); document.getElementById('t').textContent = 'Стало'; } }, 20);"
        "</script></body></html>");
    const int before = hosted.m_events.m_completes;
    ASSERT_EQ(hosted.m_browser->Load("стр.htm", "База", stream), S_OK);
    ASSERT_TRUE(UiTestRunUntil([&] { return hosted.m_events.m_completes > before; }, 30000));
    ASSERT_TRUE(hosted.m_browser->IsWritable());
    EXPECT_EQ(hosted.m_browser->IsDirty(), S_FALSE);

    ASSERT_EQ(hosted.m_browser->SetEditMode(TRUE), S_OK);
    ASSERT_TRUE(UiTestRunUntil([&] { return hosted.m_browser->IsDirty() == S_OK; }, 10000));
    ASSERT_EQ(hosted.m_browser->Save(nullptr), S_OK);
    EXPECT_EQ(hosted.m_browser->IsDirty(), S_FALSE);
    const std::string saved = stream->m_bytes;
    EXPECT_EQ(saved.rfind("<!DOCTYPE html><html>", 0), 0u) << saved;
    EXPECT_NE(saved.find("<p id=\"t\">Стало</p>"), std::string::npos) << saved;
    EXPECT_EQ(saved.find("Было"), std::string::npos) << saved;

    // Loaded again, without edit mode: the changed text.
    ASSERT_EQ(hosted.m_browser->SetEditMode(FALSE), S_OK);
    const int again = hosted.m_events.m_completes;
    ASSERT_EQ(hosted.m_browser->Load("стр.htm", "База", stream), S_OK);
    stream->Release();
    ASSERT_TRUE(UiTestRunUntil([&] { return hosted.m_events.m_completes > again; }, 30000));
    CString title;
    ASSERT_EQ(hosted.m_browser->GetTitle(&title), S_OK);
    EXPECT_STREQ(title, "Правка");
    EXPECT_EQ(hosted.m_browser->IsDirty(), S_FALSE);
}

TEST_F(MsHtmWebKit, RightClickReachesTheHostFirstAndShowsNoEngineMenu)
{
    ClHostedViewer hosted;
    ASSERT_NO_FATAL_FAILURE(hosted.Start(m_ini->Get(), 0));
    ASSERT_TRUE(UiTestWaitForSize(hosted.m_view, wxSize(kHostWidth / 2, kHostHeight / 2), 10000));
    ASSERT_TRUE(hosted.Show("стр.htm", "База",
                            "<html><body style=\"margin:0\"><p style=\"font-size:40px\">Текст</p>"
                            "<script>document.addEventListener('contextmenu', function () {"
                            " document.title = 'menu'; });</script></body></html>"));
    UiTestRunFor(300);
    wxUIActionSimulator input;
    input.MouseMove(hosted.m_view->GetScreenPosition() + wxPoint(60, 60));
    UiTestRunFor(100);

    // The host takes it: the page never sees the press.
    hosted.m_host->m_takeRightButton = true;
    input.MouseClick(wxMOUSE_BTN_RIGHT);
    ASSERT_TRUE(UiTestRunUntil([&] { return hosted.m_host->m_rightPresses == 1; }, 5000));
    UiTestRunFor(300);
    CString title;
    ASSERT_EQ(hosted.m_browser->GetTitle(&title), S_OK);
    EXPECT_STREQ(title, "");

    // The host leaves it: the page sees it, the engine shows no menu.
    hosted.m_host->m_takeRightButton = false;
    input.MouseClick(wxMOUSE_BTN_RIGHT);
    ASSERT_TRUE(UiTestRunUntil([&] { return hosted.m_host->m_rightPresses == 2; }, 5000));
    EXPECT_TRUE(UiTestRunUntil(
        [&] { return SUCCEEDED(hosted.m_browser->GetTitle(&title)) && title == "menu"; }, 5000));
    UiTestRunFor(300);
    // Beside the pointer, where a menu would open, the page is blank.
    const wxRect beside(hosted.m_view->GetScreenPosition() + wxPoint(70, 70), wxSize(120, 60));
    auto drawn = [](int r, int g, int b) { return r < 200 || g < 200 || b < 200; };
    EXPECT_FALSE(UiTestAnyPixel(UiTestShot("htmlview_right_click_no_menu.png"), beside, drawn));

    // With the system key setting the engine's own menu opens there.
    const int32_t systemKey = _bOrvSystemKey;
    _bOrvSystemKey = 1;
    input.MouseClick(wxMOUSE_BTN_RIGHT);
    ASSERT_TRUE(UiTestRunUntil([&] { return hosted.m_host->m_rightPresses == 3; }, 5000));
    UiTestRunFor(500);
    _bOrvSystemKey = systemKey;
    EXPECT_TRUE(UiTestAnyPixel(UiTestShot("htmlview_right_click_engine_menu.png"), beside, drawn));
    input.Char(WXK_ESCAPE);
    UiTestRunFor(200);
}

}  // namespace

namespace {

// A page saves a text it made as a file the user chose: the Save dialog
// offers the page's name, the file holds the text's Windows-1251 bytes;
// a cancelled dialog gives false to the script.
TEST_F(MsHtmWebKit, PageSavesATextAsAFileTheUserChose)
{
    const std::string path = UiTestFolder() + "/отчёт.txt";
    std::vector<std::string> offered;
    UiSetFileDialogRunner([&](CFileDialog& dialog) -> INT_PTR {
        offered.push_back(std::string(dialog.GetInitialName()));
        if (offered.size() > 1)
            return IDCANCEL;
        dialog.TestSetPathName(path.c_str());
        return IDOK;
    });
    ClHostedViewer hosted;
    ASSERT_NO_FATAL_FAILURE(hosted.Start(m_ini->Get(), 0));
    const bool shown = hosted.Show("стр.htm", "База",
                                   "<html><head><title>-</title><script>"
                                   "document.title = window.external.OrvSaveAs('отчёт.txt', 'Итог: 5\\r\\n') + ' ' +"
                                   " window.external.OrvSaveAs('', 'x') + ' ' + window.external.OrvSaveAs('y.txt');"
                                   "</script></head><body></body></html>");
    UiSetFileDialogRunner(nullptr);
    ASSERT_TRUE(shown);
    CString title;
    ASSERT_EQ(hosted.m_browser->GetTitle(&title), S_OK);
    EXPECT_STREQ(title, "true false false");
    EXPECT_EQ(offered, (std::vector<std::string>{"отчёт.txt", ""}));
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    char buffer[64] = {};
    DWORD read = 0;
    ReadFile(file, buffer, sizeof(buffer), &read, nullptr);
    CloseHandle(file);
    EXPECT_EQ(std::string(buffer, read), "Итог: 5\r\n");
}

// A page reads the files of its own name space, and nothing of another
// base's name space, whose storage is registered all the same.
TEST_F(MsHtmWebKit, APageReadsItsOwnNameSpaceOnly)
{
    ClOrvpFakeStorage own;
    own.m_files = {{"a/data.txt", "mine"}};
    ClOrvpFakeStorage other;
    other.m_files = {{"b/data.txt", "theirs"}};
    ASSERT_EQ(OvcNameSpaceTable.Register("Своя", &own, 1), S_OK);
    ASSERT_EQ(OvcNameSpaceTable.Register("Chuzhaya", &other, 1), S_OK);
    {
        ClHostedViewer hosted;
        ASSERT_NO_FATAL_FAILURE(hosted.Start(m_ini->Get(), 0));
        ASSERT_TRUE(hosted.Show("a\\стр.htm", "Своя",
                                "<html><head><title>-</title><script>"
                                "function read(address) {"
                                " try { var r = new XMLHttpRequest(); r.open('GET', address, false); r.send();"
                                "  return r.responseText; } catch (e) { return 'refused'; } }"
                                "document.title = read('data.txt') + ' ' + read('orvp://Chuzhaya/b/data.txt') + ' ' +"
                                " read('/../../Chuzhaya/b/data.txt');"
                                "</script></head><body></body></html>"));
        CString title;
        ASSERT_EQ(hosted.m_browser->GetTitle(&title), S_OK);
        EXPECT_STREQ(title, "mine refused refused");
    }
    OvcNameSpaceTable.UnRegister("Своя");
    OvcNameSpaceTable.UnRegister("Chuzhaya");
}

}  // namespace

// The HTML document GUI object with the viewer in a host view: its page
// deactivated when the frame's active view goes elsewhere (as when another
// document window becomes the active one) reaches the object once, also
// when the object's question takes the focus meanwhile; a page activated
// again and then destroyed with its view reaches it once more.
class ClAskingHtm : public ClOrvGuiHtm {
    DECLARE_DYNCREATE(ClAskingHtm)

public:
    ClAskingHtm() { s_last = this; }
    void OnDocumentDeactivate() override
    {
        ++m_deactivations;
        // The document viewer's question: a window of its own with the focus.
        auto* box = new wxDialog(nullptr, wxID_ANY, UiText("Сохранить изменения?"));
        box->Show();
        box->SetFocus();
        UiTestRunFor(300);
        box->Destroy();
    }
    static ClAskingHtm* s_last;
    int m_deactivations = 0;
};

IMPLEMENT_DYNCREATE(ClAskingHtm, ClOrvGuiHtm)
ClAskingHtm* ClAskingHtm::s_last = nullptr;

namespace {

TEST_F(MsHtmWebKit, DeactivatedPageReachesTheGuiObjectOnce)
{
    OrvParamTestIni ini("Doc", "[Doc]\nObjID = Html\nBrowseDoc = [Viewer]\n"
                               "[Viewer]\nCLSID = {0A15AF70-19A5-11D3-9244-00605203251D},OrvMsHtm.dll\n");
    auto* frame = new CFrameWnd;
    ASSERT_TRUE(frame->Create(nullptr, "Html", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{0, 0, kHostWidth, kHostHeight}));
    ISrvGuiObj* object = nullptr;
    ASSERT_EQ(SfcNewInstance(RUNTIME_CLASS(ClAskingHtm), nullptr, IID_ISrvGuiObj, reinterpret_cast<void**>(&object),
                             reinterpret_cast<LPBYTE>(ini.Get()), 0),
              S_OK);
    ClAskingHtm* page = ClAskingHtm::s_last;
    ClDoc doc;
    doc.Create();
    CCreateContext context;
    context.m_pCurrentDoc = &doc;
    auto* view = new ClSfcComView;
    ASSERT_NE(view->CreateGui("Html", "html", WS_VISIBLE, RECT{0, 0, kHostWidth, kHostHeight}, frame, 0xE901, object,
                              &context, nullptr),
              nullptr);
    ASSERT_EQ(object->InitialUpdate(nullptr, 0), S_OK);
    const std::string html = "<title>Страница</title><p>Текст</p>";
    auto* stream = new ClStreamMem;
    stream->Create(reinterpret_cast<unsigned char*>(const_cast<char*>(html.data())), static_cast<ULONG>(html.size()));
    ASSERT_EQ(page->GetBrowser()->Load("стр.htm", "База", stream), S_OK);
    stream->Release();
    ASSERT_TRUE(UiTestRunUntil([&] { return !page->IsLoading(); }, 30000));

    frame->SetActiveView(view);
    frame->SetActiveView(nullptr);
    EXPECT_EQ(page->m_deactivations, 1);
    UiTestRunFor(300);
    EXPECT_EQ(page->m_deactivations, 1);

    // Active again through the focus, then gone with its view.
    frame->SetActiveView(view);
    view->SetFocus();
    UiTestRunFor(100);
    view->DestroyWindow();
    UiTestRunFor(20);
    EXPECT_EQ(page->m_deactivations, 2);
    object->Release();
    frame->DestroyWindow();
}

}  // namespace
