// Found words on WebKit through the server file: the words a page carries
// in the viewer's highlight tags are selected one by one (read back from
// the page's selection), with the bell at the end and the place kept over
// a reload that still has it and forgotten on a page that does not; a page
// of a base's file storage, through the program's scheme, shows its
// picture at its natural size and its found words in cyan, and a real
// click on its link reaches the host (a screenshot is kept).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <wx/uiaction.h>
#include <wx/window.h>

#include "common/gui/orvhighlight.h"
#include "common/model/namespacetable.h"
#include "htmlview/tests/orvpfakestorage.h"
#include "htmlview/tests/window/mshtmhostedviewer.h"
#include "platform/ui/tests/uitestkit.h"
#include "platform/ui/uibell.h"

namespace {

int g_bells = 0;

void CountBell(UINT)
{
    ++g_bells;
}

// The viewer's OrvIHighlight (the viewer's own reference keeps it).
OrvIHighlight* HighlightOf(ClHostedViewer& hosted)
{
    OrvIHighlight* highlight = nullptr;
    EXPECT_EQ(hosted.m_viewer->QueryInterface(IID_OrvIHighlight, reinterpret_cast<void**>(&highlight)), S_OK);
    if (highlight)
        highlight->Release();
    return highlight;
}

// words wrapped in the viewer's tags, as the base's highlighter wraps them.
std::string Wrapped(OrvIHighlight* highlight, const std::vector<std::string>& words)
{
    const char* open = nullptr;
    const char* close = nullptr;
    EXPECT_EQ(highlight->GetHighlightTags(&open, &close), S_OK);
    std::string text;
    for (const std::string& word : words)
        text += std::string("<p>Текст ") + open + word + close + " дальше.</p>";
    return text;
}

// The page's title follows its selection.
constexpr const char* kSelectionToTitle =
    "<script>document.addEventListener('selectionchange', function () {"
    " document.title = 'выбрано ' + window.getSelection().toString(); });</script>";

class MsHtmHighlightWebKit : public MsHtmWebKit {
protected:
    void SetUp() override
    {
        MsHtmWebKit::SetUp();
        m_previousBell = TestSetBellHook(CountBell);
        g_bells = 0;
    }
    void TearDown() override
    {
        TestSetBellHook(m_previousBell);
        MsHtmWebKit::TearDown();
    }
    // Steps and waits until the page's title says that word is selected.
    static bool StepSelects(ClHostedViewer& hosted, OrvIHighlight* highlight, BOOL stopAtEnd, const char* word)
    {
        if (highlight->GoToHighlight(TRUE, stopAtEnd) != S_OK)
            return false;
        CString title;
        const std::string wanted = std::string("выбрано ") + word;
        return UiTestRunUntil(
            [&] { return SUCCEEDED(hosted.m_browser->GetTitle(&title)) && wanted == static_cast<LPCSTR>(title); },
            5000);
    }

    UiBellHook m_previousBell = nullptr;
};

TEST_F(MsHtmHighlightWebKit, FoundWordsAreSelectedOneByOne)
{
    ClHostedViewer hosted;
    ASSERT_NO_FATAL_FAILURE(hosted.Start(m_ini->Get(), 0));
    OrvIHighlight* highlight = HighlightOf(hosted);
    ASSERT_NE(highlight, nullptr);
    const std::string three = std::string(kSelectionToTitle) + Wrapped(highlight, {"первое", "второе", "третье"});
    ASSERT_TRUE(hosted.Show("стр.htm", "База", three));

    EXPECT_TRUE(StepSelects(hosted, highlight, FALSE, "первое"));
    EXPECT_TRUE(StepSelects(hosted, highlight, FALSE, "второе"));
    EXPECT_TRUE(StepSelects(hosted, highlight, FALSE, "третье"));
    EXPECT_EQ(g_bells, 0);
    EXPECT_TRUE(StepSelects(hosted, highlight, FALSE, "первое"));  // wraps
    EXPECT_EQ(g_bells, 1);

    // The same page again (as when highlighting is switched off and on):
    // the place is kept.
    EXPECT_TRUE(StepSelects(hosted, highlight, FALSE, "второе"));
    ASSERT_TRUE(hosted.Show("стр.htm", "База", three));
    EXPECT_TRUE(StepSelects(hosted, highlight, TRUE, "третье"));
    EXPECT_FALSE(highlight->CanGoToHighlight(TRUE, TRUE));

    // A page with one highlight: stepping starts anew, without the bell.
    ASSERT_TRUE(hosted.Show("одно.htm", "База", std::string(kSelectionToTitle) + Wrapped(highlight, {"одно"})));
    EXPECT_TRUE(StepSelects(hosted, highlight, TRUE, "одно"));
    EXPECT_EQ(g_bells, 1);
}

// A link over the page's top left corner, the picture below it.
TEST_F(MsHtmHighlightWebKit, PageOfABaseWithItsPictureFoundWordsAndLink)
{
    ClOrvpFakeStorage storage;
    storage.m_files = {{"Папка/рис/карта.png", std::string("\x89\x50\x4E\x47\x0D\x0A\x1A\x0A\x00\x00\x00\x0D\x49\x48\x44\x52\x00\x00\x00\x03\x00\x00\x00\x02\x08\x02\x00\x00\x00\x12\x16\xF1\x4D\x00\x00\x00\x10\x49\x44\x41\x54\x78\x9C\x63\xF8\xCF\xC0\x00\x41\x0C\x70\x16\x00\x41\xD2\x05\xFB\x87\xF0\xB9\x48\x00\x00\x00\x00\x49\x45\x4E\x44\xAE\x42\x60\x82", 73)}};
    ASSERT_EQ(OvcNameSpaceTable.Register("Файлы", &storage, 1), S_OK);
    {
        ClHostedViewer hosted;
        ASSERT_NO_FATAL_FAILURE(hosted.Start(m_ini->Get(), 0));
        ASSERT_TRUE(UiTestWaitForSize(hosted.m_view, wxSize(kHostWidth / 2, kHostHeight / 2), 10000));
        OrvIHighlight* highlight = HighlightOf(hosted);
        ASSERT_NE(highlight, nullptr);
        const std::string page =
            "<html><head><title>нет</title>" + std::string(kSelectionToTitle) +
            "</head><body style=\"margin:0;font-size:24px\">"
            "<a href=\"Другая.htm\" style=\"display:block;width:300px;height:60px\">Ссылка</a>"
            "<img id=\"img\" src=\"рис\\карта.png\" style=\"display:block\">" +
            Wrapped(highlight, {"книга", "книги"}) +
            "<script>document.getElementById('img').onload = function () {"
            " document.title = 'w' + this.naturalWidth + 'h' + this.naturalHeight + ' ' +"
            " getComputedStyle(document.getElementById('Highlight')).backgroundColor; };</script>"
            "</body></html>";
        ASSERT_TRUE(hosted.Show("Папка\\стр.htm", "Файлы", page));
        CString title;
        EXPECT_TRUE(UiTestRunUntil(
            [&] { return SUCCEEDED(hosted.m_browser->GetTitle(&title)) && title == "w3h2 rgb(0, 255, 255)"; },
            10000))
            << static_cast<LPCSTR>(title);

        EXPECT_TRUE(StepSelects(hosted, highlight, TRUE, "книга"));
        UiTestRunFor(200);
        UiTestShot("htmlview_highlighted_page.png");

        wxUIActionSimulator input;
        input.MouseMove(hosted.m_view->GetScreenPosition() + wxPoint(40, 30));
        UiTestRunFor(100);
        input.MouseClick();
        ASSERT_TRUE(UiTestRunUntil([&] { return !hosted.m_events.m_links.empty(); }, 10000));
        EXPECT_EQ(hosted.m_events.m_links, std::vector<std::string>{"orvp:///Папка/Другая.htm|"});
    }
    OvcNameSpaceTable.UnRegister("Файлы");
}

}  // namespace
