// Pages in their own base, on real windows with the viewer server file:
// the name spaces are named as the program's file storages name them
// ("@FILE:" and a folder written with '|', which no URL parser keeps as a
// host). A page (its name holding a blank) loads its picture, style sheet
// and script from its base; a page of one base reads nothing of another
// base's page or files, which the scheme refuses before the storage is
// asked; a page's frames (a frame set, an inline frame) load from its
// base, while a frame of an outside address is never fetched and shows a
// link instead, which reaches the host only when the user clicks it; a
// page opens no window and changes no address by itself. A local socket
// stands for the outside address and counts what reaches it. Screenshots
// of the pages are kept.
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <vector>

#include <wx/image.h>
#include <wx/mstream.h>
#include <wx/uiaction.h>
#include <wx/webview.h>
#include <wx/window.h>

#include "common/model/namespacetable.h"
#include "htmlview/tests/orvpfakestorage.h"
#include "htmlview/tests/window/mshtmhostedviewer.h"
#include "platform/ui/tests/uitestkit.h"
#include "platform/win/codepage.h"

namespace {

constexpr char kBaseA[] = "@FILE:C:|Базы|Справка|Files@";
constexpr char kBaseB[] = "@FILE:C:|Базы|Личное|Files@";

// A web server's address on this computer that answers nobody: it counts
// the connections made to it.
class ClOutsideAddress {
public:
    ClOutsideAddress()
    {
        m_socket = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (m_socket >= 0 && ::bind(m_socket, reinterpret_cast<sockaddr*>(&address), length) == 0 &&
            ::listen(m_socket, 4) == 0 && ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            m_port = ntohs(address.sin_port);
    }
    ~ClOutsideAddress()
    {
        if (m_socket >= 0)
            ::close(m_socket);
    }
    std::string Url(const char* path) const { return "http://127.0.0.1:" + std::to_string(m_port) + path; }
    int Connections()
    {
        for (int client; (client = ::accept(m_socket, nullptr, nullptr)) >= 0; ++m_connections)
            ::close(client);
        return m_connections;
    }
    int m_port = 0;

private:
    int m_socket = -1;
    int m_connections = 0;
};

wxWebView* PageOf(wxWindow* window)
{
    if (auto* page = dynamic_cast<wxWebView*>(window))
        return page;
    for (wxWindow* child : window->GetChildren()) {
        if (wxWebView* page = PageOf(child))
            return page;
    }
    return nullptr;
}

// A picture of width x height in one colour, as PNG bytes.
std::string Picture(int width, int height)
{
    wxImage image(width, height);
    image.SetRGB(wxRect(0, 0, width, height), 200, 30, 30);
    wxMemoryOutputStream out;
    image.SaveFile(out, wxBITMAP_TYPE_PNG);
    std::string bytes(out.GetLength(), '\0');
    out.CopyTo(bytes.data(), bytes.size());
    return bytes;
}

// The title the page gave itself, once it is wanted (or the last one).
std::string AwaitTitle(ClHostedViewer& hosted, const std::string& wanted, int milliseconds = 10000)
{
    CString title;
    UiTestRunUntil([&] { return SUCCEEDED(hosted.m_browser->GetTitle(&title)) && wanted == title.GetString(); },
                   milliseconds);
    return title.GetString();
}

class MsHtmBaseWebKit : public MsHtmWebKit {
protected:
    void SetUp() override
    {
        MsHtmWebKit::SetUp();
        ASSERT_EQ(OvcNameSpaceTable.Register(kBaseA, &m_a, 1), S_OK);
        ASSERT_EQ(OvcNameSpaceTable.Register(kBaseB, &m_b, 1), S_OK);
    }
    void TearDown() override
    {
        OvcNameSpaceTable.UnRegister(kBaseA);
        OvcNameSpaceTable.UnRegister(kBaseB);
        MsHtmWebKit::TearDown();
    }
    ClOrvpFakeStorage m_a;
    ClOrvpFakeStorage m_b;
};

TEST_F(MsHtmBaseWebKit, APageLoadsItsPictureStyleSheetAndScriptFromItsBase)
{
    m_a.m_files = {{"Раздел/рис/карта.png", Picture(120, 80)},
                   {"Раздел/вид/стиль.css", "body { margin-left: 37px; } h1 { color: rgb(0, 128, 0); }"},
                   {"Раздел/код/код.js", "window.ran = 'да';"}};
    ClHostedViewer hosted;
    ASSERT_NO_FATAL_FAILURE(hosted.Start(m_ini->Get(), 0));
    // A blank in the page's name: the engine writes it escaped, and the
    // page is found all the same.
    ASSERT_TRUE(hosted.Show("Раздел\\эта стр.htm", kBaseA,
                            "<html><head><title>нет</title><link rel=\"stylesheet\" href=\"вид/стиль.css\">"
                            "<script src=\"код/код.js\"></script></head>"
                            "<body onload=\"document.title = getComputedStyle(document.body).marginLeft + ' ' +"
                            " getComputedStyle(document.querySelector('h1')).color + ' ' +"
                            " document.images[0].naturalWidth + ' ' + window.ran\">"
                            "<h1>Заголовок</h1><img src=\"рис\\карта.png\"></body></html>"));
    EXPECT_EQ(AwaitTitle(hosted, "37px rgb(0, 128, 0) 120 да"), "37px rgb(0, 128, 0) 120 да");
    UiTestRunFor(300);
    UiTestShot("htmlview_base_page_styled.png");
}

TEST_F(MsHtmBaseWebKit, APageOfOneBaseReadsNothingOfAnotherBase)
{
    m_a.m_files = {{"a/data.txt", "mine"}};
    m_b.m_files = {{"b/data.txt", "theirs"}};
    ClHostedViewer other;
    ASSERT_NO_FATAL_FAILURE(other.Start(m_ini->Get(), kHostWidth + 10));
    ASSERT_TRUE(other.Show("b\\стр.htm", kBaseB, "<html><head><title>Чужая</title></head><body>тайна</body></html>"));
    // The addresses of the other base as its page has them.
    wxWebView* page = PageOf(other.m_view);
    ASSERT_NE(page, nullptr);
    const std::string otherPage = page->GetCurrentURL().utf8_string();
    const std::string otherFile = otherPage.substr(0, otherPage.rfind('/')) + "/data.txt";
    ASSERT_NE(otherPage.find("ns-"), std::string::npos) << otherPage;

    ClHostedViewer hosted;
    ASSERT_NO_FATAL_FAILURE(hosted.Start(m_ini->Get(), 0));
    ASSERT_TRUE(hosted.Show("a\\стр.htm", kBaseA,
                            "<html><head><title>-</title><script>"
                            "function read(address) {"
                            " try { var r = new XMLHttpRequest(); r.open('GET', address, false); r.send();"
                            "  return r.status == 200 ? r.responseText : 'refused'; } catch (e) { return 'refused'; } }"
                            "document.title = read('data.txt') + ' ' + read('" + otherPage + "') + ' ' + read('" +
                                otherFile + "');"
                            "</script></head><body>страница</body></html>"));
    EXPECT_EQ(AwaitTitle(hosted, "mine refused refused"), "mine refused refused");
    // Refused by the scheme, not only by the engine: the other base's
    // storage was never asked.
    EXPECT_TRUE(m_b.m_asked.empty()) << m_b.m_asked.front();
    // An inline frame of the other base's page shows nothing of it either.
    ASSERT_TRUE(hosted.Show("a\\рамка.htm", kBaseA,
                            "<html><head><title>-</title></head><body><iframe src='" + otherPage + "'></iframe>"
                            "<script>window.onload = function () { var d = null;"
                            " try { d = frames[0].document.body.textContent; } catch (e) { d = 'closed'; }"
                            " document.title = 'frame: ' + (d || 'empty'); };</script></body></html>"));
    CString title;
    EXPECT_TRUE(UiTestRunUntil(
        [&] { return SUCCEEDED(hosted.m_browser->GetTitle(&title)) && title.Left(7) == "frame: "; }, 10000));
    EXPECT_TRUE(title == "frame: empty" || title == "frame: closed") << title.GetString();
    EXPECT_TRUE(m_b.m_asked.empty());
}

TEST_F(MsHtmBaseWebKit, FramesLoadFromTheBaseAndAnOutsideFrameIsALinkToClick)
{
    ClOutsideAddress outside;
    ASSERT_NE(outside.m_port, 0);
    const std::string away = outside.Url("/away.htm");
    m_a.m_files = {{"f/левая.htm", "<html><body style='background:#cfe'>Слева</body></html>"},
                   {"f/правая.htm", "<html><body style='background:#fec'>Справа</body></html>"},
                   {"f/вложенная", "<html><body style='background:#ecf'>Внутри</body></html>"}};
    ClHostedViewer hosted;
    ASSERT_NO_FATAL_FAILURE(hosted.Start(m_ini->Get(), 0));

    // A frame set: both frames from the base.
    ASSERT_TRUE(hosted.Show("f\\набор.htm", kBaseA,
                            "<html><head><title>-</title></head><frameset cols='50%,50%' onload=\"document.title ="
                            " frames[0].document.body.textContent + '|' + frames[1].document.body.textContent\">"
                            "<frame name='left' src='левая.htm'><frame src='правая.htm'></frameset></html>"));
    EXPECT_EQ(AwaitTitle(hosted, "Слева|Справа"), "Слева|Справа");
    UiTestRunFor(300);
    UiTestShot("htmlview_base_frameset.png");

    // Inline frames: one of the base (a page under a name of no known
    // type), one of an outside address, shown as a link.
    ASSERT_TRUE(hosted.Show("f\\рамки.htm", kBaseA,
                            "<html><head><title>-</title></head><body style='margin:0'>"
                            "<iframe src='вложенная' style='position:absolute;left:0;top:0;width:300px;height:100px'>"
                            "</iframe><iframe src='" + away + "' style='position:absolute;left:0;top:120px;"
                            "width:300px;height:100px'></iframe>"
                            "<script>function check() { var link = frames[1].document.querySelector('a');"
                            " document.title = frames[0].document.body.textContent + '|' + (link ? link.href : '');"
                            " if (!link) setTimeout(check, 100); } window.onload = check;</script></body></html>"));
    EXPECT_EQ(AwaitTitle(hosted, "Внутри|" + away), "Внутри|" + away);
    UiTestRunFor(300);
    UiTestShot("htmlview_base_iframes.png");
    EXPECT_TRUE(hosted.m_events.m_links.empty()) << hosted.m_events.m_links.front();
    EXPECT_EQ(outside.Connections(), 0);

    // The user's click on the link reaches the host, which decides.
    wxUIActionSimulator input;
    input.MouseMove(hosted.m_view->GetScreenPosition() + wxPoint(20, 132));
    UiTestRunFor(100);
    input.MouseClick();
    ASSERT_TRUE(UiTestRunUntil([&] { return !hosted.m_events.m_links.empty(); }, 10000));
    EXPECT_EQ(hosted.m_events.m_links, std::vector<std::string>{away + "|"});
    EXPECT_EQ(outside.Connections(), 0);
}

TEST_F(MsHtmBaseWebKit, APageOpensNoWindowAndChangesNoAddressByItself)
{
    ClOutsideAddress outside;
    ASSERT_NE(outside.m_port, 0);
    m_a.m_files = {{"p/другая.htm", "<html><head><title>Другая</title></head><body>другая</body></html>"}};
    ClHostedViewer hosted;
    ASSERT_NO_FATAL_FAILURE(hosted.Start(m_ini->Get(), 0));
    ASSERT_TRUE(hosted.Show("p\\стр.htm", kBaseA,
                            "<html><head><title>Своя</title></head><body>своя<script>"
                            "window.open('" + outside.Url("/window.htm") + "');"
                            "window.open('другая.htm');"
                            "setTimeout(function () { location.href = 'другая.htm'; }, 100);"
                            "setTimeout(function () { location.href = '" + outside.Url("/page.htm") + "'; }, 200);"
                            "</script></body></html>"));
    UiTestRunFor(1500);
    EXPECT_EQ(AwaitTitle(hosted, "Своя", 100), "Своя");
    EXPECT_TRUE(hosted.m_events.m_links.empty()) << hosted.m_events.m_links.front();
    EXPECT_EQ(outside.Connections(), 0);
}

}  // namespace
