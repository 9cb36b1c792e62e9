// The windowed engine on a real window: a Windows-1251 page that names no
// character set, given as bytes and loaded through the "orvp" scheme, reads
// back its Cyrillic title and text, and a screenshot of it is kept; a
// followed link goes to the sink instead of elsewhere. Where
// xvfb-run runs the tests the engine must start: no skipping there.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <wx/timer.h>

#include "platform/html/webkit/htmlwebkit.h"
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

// Clearing the selection works on the page itself (a selection made by the
// page's script or by the engine's select-all): nothing is selected
// afterwards.
TEST_F(HtmlWebKit, ClearingTheSelectionLeavesNothingSelected)
{
    ASSERT_EQ(m_engine->Load("Orvp://ns/a.htm", "<html><body><p id=\"p\">Текст страницы</p></body></html>", "text/html"),
              S_OK);
    ASSERT_TRUE(UiTestRunUntil([this] { return m_sink.Complete(); }, 30000));
    const auto selectByScript = [this] {
        return m_engine->RunScript("window.getSelection().selectAllChildren(document.getElementById('p'))");
    };
    const auto selectAll = [this] { return m_engine->Exec(HtmlPageCommand::SelectAll); };
    for (const std::function<HRESULT()>& select : {std::function<HRESULT()>(selectByScript), std::function<HRESULT()>(selectAll)}) {
        ASSERT_EQ(select(), S_OK);
        bool selected = false;
        ASSERT_EQ(m_engine->HasTextSelection(selected), S_OK);
        ASSERT_TRUE(selected);
        ASSERT_EQ(m_engine->Exec(HtmlPageCommand::ClearSelection), S_OK);
        ASSERT_EQ(m_engine->HasTextSelection(selected), S_OK);
        EXPECT_FALSE(selected);
    }
}

// A script run while another is waited for (a page that completes, a
// command state asked from the event loop) gets its own answer, and the
// one waited for keeps its own.
TEST_F(HtmlWebKit, AScriptRunWhileAnotherWaitsGetsItsOwnAnswer)
{
    ASSERT_EQ(m_engine->Load("Orvp://ns/a.htm", "<html><head><title>Внешний</title></head><body>Текст</body></html>",
                             "text/html"),
              S_OK);
    ASSERT_TRUE(UiTestRunUntil([this] { return m_sink.Complete(); }, 30000));
    constexpr HRESULT kNotRun = 1;
    std::string inner;
    HRESULT innerResult = kNotRun;
    wxTimer timer;
    timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { innerResult = m_engine->GetText(inner); });
    timer.StartOnce(20);
    // The page keeps busy long after the timer is due.
    std::string outer;
    ASSERT_EQ(m_engine->RunScript("var until = Date.now() + 400; while (Date.now() < until) {}"), S_OK);
    ASSERT_EQ(m_engine->GetTitle(outer), S_OK);
    ASSERT_TRUE(UiTestRunUntil([&] { return innerResult != kNotRun; }, 10000));
    EXPECT_EQ(innerResult, S_OK);
    EXPECT_EQ(inner, "Текст");
    EXPECT_EQ(outer, "Внешний");
}

}  // namespace
