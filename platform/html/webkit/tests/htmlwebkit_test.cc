// The windowed engine on a real window: a Windows-1251 page that names no
// character set, given as bytes and loaded through the "orvp" scheme, reads
// back its Cyrillic title and text, and a screenshot of it is kept; a
// followed link goes to the sink instead of elsewhere. Where
// xvfb-run runs the tests the engine must start: no skipping there.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/html/webkit/tests/webkitfixture.h"
#include "platform/ui/tests/uitestkit.h"
#include "platform/ui/uiapp.h"

namespace {

using webkittest::HtmlWebKit;

TEST_F(HtmlWebKit, CyrillicPageFromBytesReadsBackItsText)
{
    const std::string page =
        "<html><head><title>Заголовок</title></head>"
        "<body><h1>Текст документа</h1><p>Ещё абзац</p></body></html>";
    ASSERT_EQ(m_engine->Load("Orvp://Пространство/Папка/стр.htm", page, "text/html"), S_OK);
    ASSERT_TRUE(UiTestRunUntil([this] { return m_sink.Complete(); }, 30000));
    EXPECT_EQ(m_sink.states.front(), HtmlReadyState::Interactive);

    std::string title, text;
    ASSERT_EQ(m_engine->GetTitle(title), S_OK);
    ASSERT_EQ(m_engine->GetText(text), S_OK);
    EXPECT_EQ(title, "Заголовок");
    EXPECT_EQ(text, "Текст документаЕщё абзац");
    EXPECT_TRUE(m_sink.links.empty());
    UiTestScreenshot("htmlwebkit_cyrillic_page.png");
}

TEST_F(HtmlWebKit, FollowedLinkReachesTheSinkAndThePageStays)
{
    const std::string page = "<html><body><a id=\"go\" href=\"Другая/стр.htm#Часть\">ссылка</a></body></html>";
    ASSERT_EQ(m_engine->Load("Orvp://ns/Папка/a.htm", page, "text/html"), S_OK);
    ASSERT_TRUE(UiTestRunUntil([this] { return m_sink.Complete(); }, 30000));
    ASSERT_EQ(m_engine->RunScript("document.getElementById('go').click()"), S_OK);
    ASSERT_TRUE(UiTestRunUntil([this] { return !m_sink.links.empty(); }, 10000));
    EXPECT_EQ(m_sink.links, std::vector<std::string>{"orvp://ns/Папка/Другая/стр.htm|#Часть"});
    std::string text;
    ASSERT_EQ(m_engine->GetText(text), S_OK);
    EXPECT_EQ(text, "ссылка");
}

}  // namespace
