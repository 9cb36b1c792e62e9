// The window-free engine: a document given as bytes is parsed as the
// windowed engine would read it (Windows-1251 unless it names a charset),
// the ready states arrive in order, followed links reach the sink resolved
// and split at "#", elements found by name and exact id in page order have
// their text selected, and every read without a document fails.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/html/htmldomengine.h"

namespace {

class RecordingSink : public IHtmlEngineSink {
public:
    void OnReadyState(HtmlReadyState state) override { states.push_back(state); }
    HRESULT OnFollowLink(const std::string& target, const std::string& location) override
    {
        links.push_back(target + "|" + location);
        return answer;
    }
    bool OnPageInput(const MSG& msg) override
    {
        keys.push_back(static_cast<UINT>(msg.wParam));
        return consumeKeys;
    }
    bool OnContextMenu() override { return false; }
    bool OnChannelCall(const HtmlChannelCall&, HtmlChannelValue&) override { return false; }

    std::vector<HtmlReadyState> states;
    std::vector<std::string> links;
    std::vector<UINT> keys;
    HRESULT answer = S_OK;
    bool consumeKeys = false;
};

TEST(HtmlDomEngine, LoadReportsInteractiveThenComplete)
{
    ClHtmlDomEngine engine;
    RecordingSink sink;
    engine.SetSink(&sink);
    ASSERT_EQ(engine.Load("Orvp://ns/a.htm", "<p>x</p>", "text/html"), S_OK);
    EXPECT_EQ(sink.states, (std::vector{HtmlReadyState::Interactive, HtmlReadyState::Complete}));
    EXPECT_EQ(engine.Address(), "Orvp://ns/a.htm");
    EXPECT_EQ(engine.ContentType(), "text/html");

    ASSERT_EQ(engine.Reload(), S_OK);
    EXPECT_EQ(sink.states.size(), 4u);
    EXPECT_EQ(engine.Address(), "Orvp://ns/a.htm");
}

TEST(HtmlDomEngine, CyrillicTextReadsBackWhateverTheDeclaredCharset)
{
    struct Case {
        const char* name;
        std::string bytes;
    };
    const std::string text = "Текст документа";  // the system's 1251 bytes
    const Case cases[] = {
        {"no charset: 1251", "<html><head><title>Заголовок</title></head><body>" + text + "</body></html>"},
        {"utf-8 named",
         "<html><head><meta charset=\"utf-8\"><title>\xD0\x97\xD0\xB0\xD0\xB3\xD0\xBE\xD0\xBB\xD0\xBE\xD0\xB2\xD0\xBE\xD0"
         "\xBA</title></head><body>\xD0\xA2\xD0\xB5\xD0\xBA\xD1\x81\xD1\x82 \xD0\xB4\xD0\xBE\xD0\xBA\xD1\x83\xD0\xBC\xD0"
         "\xB5\xD0\xBD\xD1\x82\xD0\xB0</body></html>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClHtmlDomEngine engine;
        ASSERT_EQ(engine.Load("Orvp://ns/", c.bytes, ""), S_OK);
        std::string title, body;
        ASSERT_EQ(engine.GetTitle(title), S_OK);
        ASSERT_EQ(engine.GetText(body), S_OK);
        EXPECT_EQ(title, "Заголовок");
        EXPECT_EQ(body, text);
    }
}

TEST(HtmlDomEngine, WithoutDocumentEveryPageCallFails)
{
    ClHtmlDomEngine engine;
    RecordingSink sink;
    engine.SetSink(&sink);
    std::string text = "stale";
    bool on = true;
    EXPECT_FALSE(engine.HasDocument());
    EXPECT_EQ(engine.GetTitle(text), E_FAIL);
    EXPECT_EQ(text, "");
    EXPECT_EQ(engine.GetText(text), E_FAIL);
    EXPECT_EQ(engine.GetDesignMode(on), E_FAIL);
    EXPECT_FALSE(on);
    EXPECT_EQ(engine.SetDesignMode(true), E_FAIL);
    EXPECT_EQ(engine.RunScript("f()"), E_FAIL);
    EXPECT_EQ(engine.Reload(), E_FAIL);
    EXPECT_EQ(engine.FollowLink("a.htm"), E_FAIL);
    long count = 5;
    EXPECT_EQ(engine.CountElements("span", "Highlight", count), E_FAIL);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(engine.SelectElementText("span", "Highlight", 0), E_FAIL);
    EXPECT_EQ(engine.IsDirty(), E_FAIL);
    EXPECT_EQ(engine.MarkSaved(), E_FAIL);
    text = "stale";
    EXPECT_EQ(engine.GetSource(text), E_FAIL);
    EXPECT_EQ(text, "");
    EXPECT_EQ(engine.Type("x"), E_FAIL);
    std::string answer;
    EXPECT_FALSE(engine.Prompt("orvp-channel:" + engine.ChannelToken() + ":OrvDebug", "", answer));
    EXPECT_TRUE(sink.states.empty());
    EXPECT_TRUE(sink.links.empty());
}

TEST(HtmlDomEngine, EmptyBytesStillMakeADocument)
{
    ClHtmlDomEngine engine;
    ASSERT_EQ(engine.Load("Orvp://ns/", "", ""), S_OK);
    std::string title = "stale";
    EXPECT_TRUE(engine.HasDocument());
    EXPECT_EQ(engine.GetTitle(title), S_OK);
    EXPECT_EQ(title, "");
}

TEST(HtmlDomEngine, DesignModeIsKeptUntilTheNextLoad)
{
    ClHtmlDomEngine engine;
    ASSERT_EQ(engine.Load("Orvp://ns/", "<p>x</p>", ""), S_OK);
    bool on = false;
    ASSERT_EQ(engine.SetDesignMode(true), S_OK);
    ASSERT_EQ(engine.GetDesignMode(on), S_OK);
    EXPECT_TRUE(on);
    ASSERT_EQ(engine.Load("Orvp://ns/", "<p>y</p>", ""), S_OK);
    ASSERT_EQ(engine.GetDesignMode(on), S_OK);
    EXPECT_FALSE(on);
}

TEST(HtmlDomEngine, OnlyDesignModeEditsAndANewPageIsUnchanged)
{
    ClHtmlDomEngine engine;
    ASSERT_EQ(engine.Load("Orvp://ns/", "<p>x</p>", ""), S_OK);
    EXPECT_EQ(engine.Type("y"), E_FAIL);
    EXPECT_EQ(engine.IsDirty(), S_FALSE);
    ASSERT_EQ(engine.SetDesignMode(true), S_OK);
    ASSERT_EQ(engine.Type("Ещё"), S_OK);
    EXPECT_EQ(engine.IsDirty(), S_OK);
    std::string html;
    ASSERT_EQ(engine.GetSource(html), S_OK);
    EXPECT_NE(html.find("<p>x</p>Ещё</body></html>"), std::string::npos) << html;
    ASSERT_EQ(engine.MarkSaved(), S_OK);
    EXPECT_EQ(engine.IsDirty(), S_FALSE);
    ASSERT_EQ(engine.Type("!"), S_OK);
    ASSERT_EQ(engine.Load("Orvp://ns/", "<p>y</p>", ""), S_OK);
    EXPECT_EQ(engine.IsDirty(), S_FALSE);
}

TEST(HtmlDomEngine, FollowedLinksReachTheSinkResolvedAndSplit)
{
    struct Case {
        const char* href;
        const char* reported;
    };
    const Case cases[] = {
        {"page.htm", "Orvp://ns/folder/page.htm|"},
        {"../up.htm#part", "Orvp://ns/up.htm|#part"},
        {"#top", "Orvp://ns/folder/doc.htm|#top"},
        {"http://host/a/", "http://host/a/|"},
        {"orvp://{AB}/x/y.htm", "orvp://{AB}/x/y.htm|"},
        {"javascript:go('#x')", "javascript:go('#x')|"},
        {"Папка/стр.htm", "Orvp://ns/folder/Папка/стр.htm|"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.href);
        ClHtmlDomEngine engine;
        RecordingSink sink;
        sink.answer = S_FALSE;
        ASSERT_EQ(engine.Load("Orvp://ns/folder/doc.htm", "<a>x</a>", ""), S_OK);
        engine.SetSink(&sink);
        EXPECT_EQ(engine.FollowLink(c.href), S_FALSE);
        EXPECT_EQ(sink.links, std::vector<std::string>{c.reported});
    }
}

TEST(HtmlDomEngine, WithoutSinkLinksAndKeysGoNowhere)
{
    ClHtmlDomEngine engine;
    ASSERT_EQ(engine.Load("Orvp://ns/", "<a>x</a>", ""), S_OK);
    EXPECT_EQ(engine.FollowLink("a.htm"), S_OK);
    EXPECT_FALSE(engine.PressKey(MSG{nullptr, WM_KEYDOWN, 0x72, 0, 0, {}}));
}

TEST(HtmlDomEngine, KeysAreOfferedToTheSinkFirst)
{
    ClHtmlDomEngine engine;
    RecordingSink sink;
    engine.SetSink(&sink);
    const MSG f3{nullptr, WM_KEYDOWN, 0x72, 0, 0, {}};
    EXPECT_FALSE(engine.PressKey(f3));
    sink.consumeKeys = true;
    EXPECT_TRUE(engine.PressKey(f3));
    EXPECT_EQ(sink.keys, (std::vector<UINT>{0x72, 0x72}));
}

TEST(HtmlDomEngine, ElementsByNameAndIdInPageOrderGetTheirTextSelected)
{
    ClHtmlDomEngine engine;
    ASSERT_EQ(engine.Load("Orvp://ns/",
                          "<p><SPAN ID=\"Highlight\">первое</SPAN> <span id=\"highlight\">no</span>"
                          "<div id=\"Highlight\">no</div><span id=\"Highlight\">вто<b>рое</b></span>"
                          "<span>no</span><span id=\"Highlight\"></span></p>",
                          ""),
              S_OK);
    long count = 0;
    ASSERT_EQ(engine.CountElements("span", "Highlight", count), S_OK);
    EXPECT_EQ(count, 3);
    ASSERT_EQ(engine.SelectElementText("span", "Highlight", 1), S_OK);
    EXPECT_EQ(engine.SelectedText(), "второе");
    ASSERT_EQ(engine.SelectElementText("span", "Highlight", 0), S_OK);
    EXPECT_EQ(engine.SelectedText(), "первое");
    // No such element: the selection stays.
    EXPECT_EQ(engine.SelectElementText("span", "Highlight", 3), E_FAIL);
    EXPECT_EQ(engine.SelectElementText("span", "Highlight", -1), E_FAIL);
    EXPECT_EQ(engine.SelectedText(), "первое");
    ASSERT_EQ(engine.CountElements("span", "Нет", count), S_OK);
    EXPECT_EQ(count, 0);

    ASSERT_EQ(engine.Load("Orvp://ns/", "<p>x</p>", ""), S_OK);
    EXPECT_EQ(engine.SelectedText(), "");
}

TEST(HtmlDomEngine, ScriptsAndFocusAreRecorded)
{
    ClHtmlDomEngine engine;
    ASSERT_EQ(engine.Load("Orvp://ns/", "<p>x</p>", ""), S_OK);
    ASSERT_EQ(engine.RunScript("mark()"), S_OK);
    EXPECT_EQ(engine.Scripts(), std::vector<std::string>{"mark()"});
    EXPECT_FALSE(engine.HasFocus());
    engine.SetFocus();
    EXPECT_TRUE(engine.HasFocus());
}

}  // namespace
