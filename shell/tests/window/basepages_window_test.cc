// A compiled base's pages in its document windows, as the program shows
// them: the page's address names the base's file storage, so a document's
// page is styled by its base's style sheet and shows its picture and runs
// its script; a page put into the base's files after the compile shows its
// text (it used to show the engine's "The URL can't be shown"); a page
// with a frame set and one with inline frames show their frames from the
// base, and a frame of an outside address shows a link instead of being
// fetched. The pages are written into the compiled base's file folder;
// screenshots are kept.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include <wx/webview.h>

#include "platform/win/codepage.h"
#include "shell/tests/window/compiledbasekit.h"

namespace {

using compiledbase::FindToolkitBelow;
using compiledbase::kWait;
namespace fs = std::filesystem;

class BasePagesWindowTest : public compiledbase::Fixture {
protected:
    // Writes a file of the base: its path (the system's text) named on
    // disk as the system names files there, its text as it stands.
    void WriteFile(const std::string& path, const std::string& text)
    {
        const fs::path file = m_dir / "Help" / "Files" / AnsiToUtf8(path);
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }
    // The page of the window once it is shown with title (UTF-8); null when
    // it is not.
    wxWebView* AwaitPage(ClOviDirView* view, const char* title)
    {
        wxWebView* page = nullptr;
        const bool shown = view != nullptr && UiTestRunUntil(
                                                  [&] {
                                                      page = FindToolkitBelow<wxWebView>(view->GetWxWindow());
                                                      return page != nullptr && !page->IsBusy() &&
                                                             page->GetCurrentTitle().utf8_string() == title;
                                                  },
                                                  kWait);
        return shown ? page : nullptr;
    }
    // A document window on the base's file path, as a link to it opens
    // one, in a frame of its own.
    wxWebView* OpenFile(const std::string& path, const char* title)
    {
        ClOrvParam param;
        CFrameWnd* frame = NewFrame(path.c_str());
        if (frame == nullptr ||
            !ParseAddress("OrvP://" + BaseId() + "/{E6D699A1-0A2B-11D4-9346-00605203251D}::" + path, &param))
            return nullptr;
        return AwaitPage(Open<ClOviTextDoc, ClOviDirView>(&param, RUNTIME_CLASS(ClOviDirView), frame), title);
    }
    // What script gives in page once it gives wanted (UTF-8), or its last answer.
    static std::string Await(wxWebView* page, const char* script, const std::string& wanted)
    {
        wxString answer;
        UiTestRunUntil([&] { return page->RunScript(script, &answer) && answer.utf8_string() == wanted; }, kWait);
        return answer.utf8_string();
    }
};

TEST_F(BasePagesWindowTest, ADocumentsPageShowsItsStyleSheetPictureAndScriptFromItsBase)
{
    // The document "Озеро" as the base holds it, now with its own files.
    WriteFile("htmlbase/guide/deep/lake.html",
              "<html><head><title>Озеро</title><link rel=\"stylesheet\" href=\"вид/озеро.css\">"
              "<script src=\"озеро.js\"></script></head><body><h1>Озеро</h1>"
              "<img src=\"../../images/wave.png\"><p>Озеро тихое.</p></body></html>");
    WriteFile("htmlbase/guide/deep/вид/озеро.css", "body { margin-left: 37px } h1 { color: rgb(0, 128, 0) }");
    WriteFile("htmlbase/guide/deep/озеро.js", "window.ran = 'yes';");
    wxWebView* page = nullptr;
    ASSERT_NE(OpenDocumentWindow("0x00000001", reinterpret_cast<const char*>(u8"Озеро"), &page), nullptr);
    EXPECT_EQ(Await(page,
                    "getComputedStyle(document.body).marginLeft + ' ' +"
                    " getComputedStyle(document.querySelector('h1')).color + ' ' +"
                    " (document.images[0].naturalWidth > 0) + ' ' + window.ran",
                    "37px rgb(0, 128, 0) true yes"),
              "37px rgb(0, 128, 0) true yes");
    UiTestRunFor(300);
    UiTestShot("basepages_document_styled.png");
}

TEST_F(BasePagesWindowTest, APagePutIntoTheBaseAfterItsCompileShowsItsText)
{
    WriteFile("guide/новая.html", "<html><head><title>Новая</title></head><body>Новая страница</body></html>");
    wxWebView* page = OpenFile("guide/новая.html", reinterpret_cast<const char*>(u8"Новая"));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(Await(page, "document.body.textContent", reinterpret_cast<const char*>(u8"Новая страница")),
              reinterpret_cast<const char*>(u8"Новая страница"));
    UiTestShot("basepages_added_page.png");
}

TEST_F(BasePagesWindowTest, AFrameSetAndInlineFramesShowTheirPagesFromTheBase)
{
    WriteFile("frames/left.html", "<html><body style=\"background:#cfe\">Слева</body></html>");
    WriteFile("frames/right.html", "<html><body style=\"background:#fec\">Справа</body></html>");
    WriteFile("frames/set.html",
              "<html><head><title>Набор</title></head><frameset cols=\"40%,60%\">"
              "<frame name=\"left\" src=\"left.html\"><frame src=\"right.html\"></frameset></html>");
    wxWebView* set = OpenFile("frames/set.html", reinterpret_cast<const char*>(u8"Набор"));
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(Await(set, "frames[0].document.body.textContent + '|' + frames[1].document.body.textContent",
                    reinterpret_cast<const char*>(u8"Слева|Справа")),
              reinterpret_cast<const char*>(u8"Слева|Справа"));
    UiTestRunFor(300);
    UiTestShot("basepages_frameset.png");

    // An outside address is never fetched: its frame shows it as a link.
    WriteFile("frames/inline.html",
              "<html><head><title>Рамки</title></head><body><p>Рамки страницы</p>"
              "<iframe src=\"left.html\"></iframe> <iframe src=\"http://outside.invalid/away.html\"></iframe></body></html>");
    wxWebView* inlined = OpenFile("frames/inline.html", reinterpret_cast<const char*>(u8"Рамки"));
    ASSERT_NE(inlined, nullptr);
    const std::string link = "http://outside.invalid/away.html";
    EXPECT_EQ(Await(inlined,
                    "frames[0].document.body.textContent + '|' +"
                    " (frames[1].document.querySelector('a') || {}).href",
                    reinterpret_cast<const char*>(u8"Слева|") + link),
              reinterpret_cast<const char*>(u8"Слева|") + link);
    UiTestRunFor(300);
    UiTestShot("basepages_inline_frames.png");
}

}  // namespace
