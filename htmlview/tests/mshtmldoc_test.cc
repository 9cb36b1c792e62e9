// The HTML viewer without a window, over the window-free engine: Init's
// steps (the section given back, the scheme registered once per viewer,
// the message shown once when no engine can run, "AnchorHighlight" from
// the storage master's section and its changes), Load (the page's address
// and type, the writable flag from the stream's mode), the ready states
// watched only with an events sink, followed links reaching the host
// rewritten and remembered as visited, script links run in the page, the
// marks of named anchors put on and taken off the page as the mode
// changes and again on every new page, the
// found-word highlights stepped through with the bell at the ends (the
// place kept over a reload that still has it), the key and window slots
// that need no window, the page's calls of window.external answered by the
// events sink, the engine's context menu only with the system key setting,
// and an edited page's changes and saving.
#include "htmlview/tests/mshtmldocfixture.h"

IMPLEMENT_DYNCREATE(ClTestMsHtmlDoc, ClMsHtmlDoc)
ClTestMsHtmlDoc* ClTestMsHtmlDoc::s_last = nullptr;

namespace {

TEST_F(MsHtmlDocTest, InitKeepsItsSectionAndGivesTheCallersBack)
{
    ISrvGuiObj* viewer = Make();
    EXPECT_EQ(Init(viewer, nullptr), E_FAIL);
    EXPECT_FALSE(HtmlIsOrvpServing());

    ASSERT_EQ(Init(viewer, m_ini->Get()), S_OK);
    EXPECT_EQ(CurrentSection(), "Viewer");
    EXPECT_TRUE(HtmlIsOrvpServing());
    // The aggregate answers for the viewer with the section's names.
    ISrvObjID* id = nullptr;
    ASSERT_EQ(viewer->QueryInterface(IID_ISrvObjID, reinterpret_cast<void**>(&id)), S_OK);
    EXPECT_STREQ(id->GetName(), "Просмотр");
    EXPECT_STREQ(id->GetObjID(), "HtmlViewer");
    id->Release();
    // Without a storage master the anchor marks are wanted.
    EXPECT_TRUE(Doc()->GetAnchorMode());
}

TEST_F(MsHtmlDocTest, SchemeServedFromTheFirstViewerToTheLastOneCountedOnce)
{
    ISrvGuiObj* first = Make();
    ISrvGuiObj* second = Make();
    ASSERT_EQ(Init(first, m_ini->Get()), S_OK);
    ASSERT_EQ(Init(first, m_ini->Get()), S_OK);  // a second Init counts nothing more
    ASSERT_EQ(Init(second, m_ini->Get()), S_OK);
    m_viewers.erase(m_viewers.begin());
    first->Release();
    EXPECT_TRUE(HtmlIsOrvpServing());
    m_viewers.clear();
    second->Release();
    EXPECT_FALSE(HtmlIsOrvpServing());
}

TEST_F(MsHtmlDocTest, WithoutAnEngineTheMessageComesOnceAndEveryInitFails)
{
    MsHtmlSetEngineMaker(nullptr);
    const BOOL wasSilent = SfcSetSilentMode(FALSE);
    EXPECT_EQ(Init(Make(), m_ini->Get()), E_FAIL);
    EXPECT_EQ(Init(Make(), m_ini->Get()), E_FAIL);
    SfcSetSilentMode(wasSilent);
    ASSERT_EQ(g_boxes.size(), 1u);
    EXPECT_EQ(g_boxes[0], std::string(kMsHtmlNoEngineMessage) + "|" + std::to_string(MB_ICONEXCLAMATION));
    EXPECT_EQ(CurrentSection(), "Viewer");
    EXPECT_FALSE(HtmlIsOrvpServing());
}

// The storage master on the configuration's section [Main] for as long as
// it lives; the viewers that read it must go first.
class ClTestMaster {
public:
    explicit ClTestMaster(ISrvIniData* ini) : m_ini(ini)
    {
        EXPECT_EQ(m_ini->GetSection("Master", &m_main), S_OK);
        m_master.Init(&m_main, m_ini);
        m_previous = ClOrvParam::GetSMaster();
        ClOrvParam::SetSMaster(&m_master);
    }
    ~ClTestMaster()
    {
        ClOrvParam::SetSMaster(m_previous);
        m_ini->CloseSection(&m_main);
    }
    // Sets the master's "AnchorHighlight"; the current section stays.
    void SetAnchorHighlight(const char* value)
    {
        IniSectionGuard guard(m_ini);
        m_ini->SetSection(&m_main);
        m_ini->SetKeyValue("AnchorHighlight", value, FALSE, FALSE);
    }

private:
    ISrvIniData* m_ini;
    ClSrvIniSection m_main;
    ClNfStorageMaster m_master;
    ClNfStorageMaster* m_previous = nullptr;
};

TEST_F(MsHtmlDocTest, AnchorHighlightFollowsTheStorageMastersSection)
{
    ClTestMaster master(m_ini->Get());
    ISrvGuiObj* viewer = Make();
    ASSERT_EQ(Init(viewer, m_ini->Get()), S_OK);
    EXPECT_EQ(CurrentSection(), "Viewer");
    EXPECT_FALSE(Doc()->GetAnchorMode());

    master.SetAnchorHighlight("1");
    EXPECT_TRUE(Doc()->GetAnchorMode());
    master.SetAnchorHighlight("0");
    EXPECT_FALSE(Doc()->GetAnchorMode());

    m_viewers.clear();
    viewer->Release();
}

TEST_F(MsHtmlDocTest, AnchorMarksFollowTheModeOnThePageShown)
{
    ClTestMaster master(m_ini->Get());
    OrvIHtmlBrowser* browser = MakeBrowser();
    ASSERT_EQ(browser->SetEventSink(&m_events), S_OK);
    const std::string page = "<a name=\"Раздел\">Раздел</a><a href=\"x.htm\">x</a>";
    // Off from the start: no marks, and switching off again changes nothing.
    ASSERT_EQ(LoadPage(browser, "p.htm", page), S_OK);
    ClHtmlDomEngine* engine = g_lastEngine;
    const std::string on = MsHtmlAnchorMarksScript(true, engine->ChannelFunction(kMsHtmlAnchorClickMember));
    const std::string off = MsHtmlAnchorMarksScript(false, engine->ChannelFunction(kMsHtmlAnchorClickMember));
    master.SetAnchorHighlight("0");
    EXPECT_TRUE(engine->Scripts().empty());

    master.SetAnchorHighlight("1");
    master.SetAnchorHighlight("1");
    EXPECT_EQ(engine->Scripts(), std::vector<std::string>{on});
    master.SetAnchorHighlight("0");
    master.SetAnchorHighlight("0");
    EXPECT_EQ(engine->Scripts(), (std::vector<std::string>{on, off}));
    // Every new page gets them while they are wanted, and only then.
    ASSERT_EQ(LoadPage(browser, "p.htm", page), S_OK);
    EXPECT_EQ(engine->Scripts().size(), 2u);
    master.SetAnchorHighlight("1");
    ASSERT_EQ(LoadPage(browser, "q.htm", page), S_OK);
    EXPECT_EQ(engine->Scripts(), (std::vector<std::string>{on, off, on, on}));

    ISrvGuiObj* viewer = m_viewers.back();
    m_viewers.clear();
    viewer->Release();
}

TEST_F(MsHtmlDocTest, LoadShowsTheStreamUnderItsAddress)
{
    OrvIHtmlBrowser* browser = MakeBrowser();
    EXPECT_EQ(browser->Load("a.htm", "Ns", nullptr), E_FAIL);

    struct Case {
        const char* path;
        const char* address;
        const char* type;
    };
    // The page is a page under any name, also without one.
    const Case cases[] = {
        {nullptr, "Orvp://Ns/", "text/html"},
        {"Папка\\Стр.HTML", "Orvp://Ns/Папка/Стр.HTML", "text/html"},
        {"pic\\a.gif?x\\y", "Orvp://Ns/pic/a.gif?x\\y", "text/html"},
        {"стр.shtml", "Orvp://Ns/стр.shtml", "text/html"},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(LoadPage(browser, c.path, "<p>текст</p>"), S_OK) << c.address;
        EXPECT_EQ(g_lastEngine->Address(), c.address);
        EXPECT_EQ(g_lastEngine->ContentType(), c.type) << c.address;
        std::string text;
        ASSERT_EQ(g_lastEngine->GetText(text), S_OK);
        EXPECT_EQ(text, "текст");
    }
}

TEST_F(MsHtmlDocTest, WritableFlagFollowsTheStreamsMode)
{
    OrvIHtmlBrowser* browser = MakeBrowser();
    struct Case {
        DWORD mode;
        BOOL writable;
    };
    for (const Case c : {Case{STGM_READ, FALSE}, Case{STGM_WRITE, TRUE}, Case{STGM_READWRITE, TRUE}}) {
        ASSERT_EQ(LoadPage(browser, "p.htm", "<p>x</p>", c.mode), S_OK);
        EXPECT_EQ(browser->IsWritable(), c.writable) << c.mode;
        EXPECT_EQ(browser->SetEditMode(TRUE), c.writable ? S_OK : E_FAIL) << c.mode;
        EXPECT_EQ(browser->GetEditMode(), c.writable) << c.mode;
        bool designMode = false;
        ASSERT_EQ(g_lastEngine->GetDesignMode(designMode), S_OK);
        EXPECT_EQ(designMode, c.writable != FALSE);
        if (c.writable) {
            EXPECT_EQ(browser->SetEditMode(FALSE), S_OK);
        }
    }
}

TEST_F(MsHtmlDocTest, ReadyStatesAreWatchedOnlyForPagesLoadedWithASink)
{
    OrvIHtmlBrowser* browser = MakeBrowser();
    ASSERT_EQ(LoadPage(browser, "p.htm", "<p>x</p>"), S_OK);
    EXPECT_FALSE(Doc()->IsComplete());

    EXPECT_EQ(browser->SetEventSink(nullptr), E_FAIL);
    ASSERT_EQ(browser->SetEventSink(&m_events), S_OK);
    EXPECT_TRUE(m_events.m_calls.empty());
    ASSERT_EQ(LoadPage(browser, "p.htm", "<p>x</p>"), S_OK);
    EXPECT_TRUE(Doc()->IsComplete());
    EXPECT_EQ(m_events.m_calls, std::vector<std::string>{"complete"});

    // OnUpdate loads the page again.
    ISrvGuiObj* viewer = m_viewers.back();
    EXPECT_EQ(viewer->OnUpdate(nullptr, 0), S_OK);
    EXPECT_EQ(m_events.m_calls.size(), 2u);
}

TEST_F(MsHtmlDocTest, TitleOfTheShownPage)
{
    OrvIHtmlBrowser* browser = MakeBrowser();
    EXPECT_EQ(browser->GetTitle(nullptr), E_FAIL);
    CString title = "старый";
    EXPECT_EQ(browser->GetTitle(&title), E_FAIL);
    EXPECT_STREQ(title, "");
    ASSERT_EQ(LoadPage(browser, "p.htm", "<title>Заголовок</title><p>x</p>"), S_OK);
    ASSERT_EQ(browser->GetTitle(&title), S_OK);
    EXPECT_STREQ(title, "Заголовок");
}

TEST_F(MsHtmlDocTest, FollowedLinksReachTheHostRewrittenAndAreRememberedWhenTaken)
{
    OrvIHtmlBrowser* browser = MakeBrowser();
    const std::string page =
        "<a href=\"Папка/Взята.htm#Часть\">1</a><a href=\"Отказ.htm\">2</a><a href=\"javascript:f(1)\">3</a>"
        "<a href=\"http://example.org/a/\">4</a>";
    // Without an events sink nothing happens.
    ASSERT_EQ(LoadPage(browser, "Начало.htm", page), S_OK);
    EXPECT_EQ(g_lastEngine->FollowLink("Папка/Взята.htm"), S_OK);

    ASSERT_EQ(browser->SetEventSink(&m_events), S_OK);
    m_events.m_navigateAnswer = 5;
    EXPECT_EQ(g_lastEngine->FollowLink("Папка/Взята.htm#Часть"), 5);
    m_events.m_navigateAnswer = E_ABORT;
    EXPECT_EQ(g_lastEngine->FollowLink("Отказ.htm"), E_ABORT);
    m_events.m_navigateAnswer = S_OK;
    EXPECT_EQ(g_lastEngine->FollowLink("javascript:f(1)"), S_OK);
    EXPECT_EQ(g_lastEngine->FollowLink("http://example.org/a/"), S_OK);
    EXPECT_EQ(m_events.m_calls, (std::vector<std::string>{"navigate Orvp:///Папка/Взята.htm #Часть 0",
                                                          "navigate Orvp:///Отказ.htm  0",
                                                          "navigate http://example.org/a/  0"}));
    EXPECT_EQ(g_lastEngine->Scripts(), std::vector<std::string>{"f(1)"});

    // The page shown again marks what the host took: the first link and
    // the outside one, not the refused one nor the script.
    ASSERT_EQ(LoadPage(browser, "Начало.htm", page), S_OK);
    EXPECT_EQ(g_lastEngine->VisitedLinks(), (std::vector<size_t>{0, 3}));
}

TEST_F(MsHtmlDocTest, KeysAndWindowSlotsWithoutAWindow)
{
    OrvIHtmlBrowser* browser = MakeBrowser();
    ISrvGuiObj* viewer = m_viewers.back();
    MSG key{nullptr, WM_KEYDOWN, VK_F3, 0, 0, POINT{}};
    EXPECT_FALSE(viewer->PreTranslateMessage(&key, nullptr));  // no page yet
    ASSERT_EQ(LoadPage(browser, "p.htm", "<p>x</p>"), S_OK);
    MSG up{nullptr, WM_KEYUP, VK_F3, 0, 0, POINT{}};
    EXPECT_FALSE(viewer->PreTranslateMessage(&up, nullptr));
    UiSetModifiers(true, false, false);
    MSG tab{nullptr, WM_KEYDOWN, VK_TAB, 0, 0, POINT{}};
    EXPECT_FALSE(viewer->PreTranslateMessage(&tab, nullptr));
    UiSetModifiers(false, false, false);
    // No host window to hand keys to, in the page or from the host.
    EXPECT_FALSE(viewer->PreTranslateMessage(&key, nullptr));
    EXPECT_FALSE(g_lastEngine->PressKey(key));

    EXPECT_EQ(viewer->InitialUpdate(nullptr, 0), E_FAIL);  // no view
    EXPECT_TRUE(viewer->DestroyGui(nullptr));
    EXPECT_FALSE(viewer->OnIdle(0));
    viewer->SetFocus(nullptr);
    EXPECT_TRUE(g_lastEngine->HasFocus());
    EXPECT_EQ(browser->Reserved3(), E_NOTIMPL);
}

// The viewer's OrvIHighlight (the viewer's own reference keeps it).
OrvIHighlight* HighlightOf(OrvIHtmlBrowser* browser)
{
    OrvIHighlight* highlight = nullptr;
    EXPECT_EQ(browser->QueryInterface(IID_OrvIHighlight, reinterpret_cast<void**>(&highlight)), S_OK);
    if (highlight)
        highlight->Release();
    return highlight;
}

int g_bells = 0;

void CountBell(UINT type)
{
    EXPECT_EQ(type, static_cast<UINT>(-1));
    ++g_bells;
}

TEST_F(MsHtmlDocTest, HighlightTagsArePointersToTheViewersTexts)
{
    OrvIHighlight* highlight = HighlightOf(MakeBrowser());
    const char* open = nullptr;
    const char* close = nullptr;
    ASSERT_EQ(highlight->GetHighlightTags(&open, &close), S_OK);
    EXPECT_EQ(open, kMsHtmlHighlightOpen);
    EXPECT_EQ(close, kMsHtmlHighlightClose);
}

TEST_F(MsHtmlDocTest, FoundWordsAreSteppedThroughWithTheBellAtTheEnds)
{
    const UiBellHook previousBell = TestSetBellHook(CountBell);
    g_bells = 0;
    OrvIHtmlBrowser* browser = MakeBrowser();
    OrvIHighlight* highlight = HighlightOf(browser);
    ASSERT_EQ(browser->SetEventSink(&m_events), S_OK);
    const std::string open = kMsHtmlHighlightOpen;
    const std::string three = "<p>" + open + "первое</SPAN> и " + open + "второе</SPAN>, " + open +
                              "третье</SPAN></p>";
    ASSERT_EQ(LoadPage(browser, "p.htm", three), S_OK);
    EXPECT_EQ(Doc()->GetHighlights().Count(), 3);

    for (const char* word : {"первое", "второе", "третье"}) {
        ASSERT_EQ(highlight->GoToHighlight(TRUE, FALSE), S_OK);
        EXPECT_EQ(g_lastEngine->SelectedText(), word);
    }
    EXPECT_EQ(g_bells, 0);
    EXPECT_FALSE(highlight->CanGoToHighlight(TRUE, TRUE));
    ASSERT_EQ(highlight->GoToHighlight(TRUE, FALSE), S_OK);  // wraps with the bell
    EXPECT_EQ(g_bells, 1);
    EXPECT_EQ(g_lastEngine->SelectedText(), "первое");
    ASSERT_EQ(highlight->GoToHighlight(FALSE, TRUE), S_OK);  // stays with the bell
    EXPECT_EQ(g_bells, 2);
    EXPECT_EQ(Doc()->GetHighlights().Current(), 0);

    // A reload keeps the place.
    ASSERT_EQ(highlight->GoToHighlight(TRUE, TRUE), S_OK);
    ISrvGuiObj* viewer = m_viewers.back();
    ASSERT_EQ(viewer->OnUpdate(nullptr, 0), S_OK);
    EXPECT_EQ(Doc()->GetHighlights().Current(), 1);
    ASSERT_EQ(highlight->GoToHighlight(TRUE, TRUE), S_OK);
    EXPECT_EQ(g_lastEngine->SelectedText(), "третье");

    // A page with one highlight: the place past its end is forgotten, so
    // the first step selects it without the bell.
    ASSERT_EQ(LoadPage(browser, "q.htm", "<p>" + open + "одно</SPAN></p>"), S_OK);
    EXPECT_EQ(Doc()->GetHighlights().Current(), -1);
    ASSERT_EQ(highlight->GoToHighlight(TRUE, TRUE), S_OK);
    EXPECT_EQ(g_lastEngine->SelectedText(), "одно");
    EXPECT_EQ(g_bells, 2);

    // A page without highlights: nothing to step through.
    ASSERT_EQ(LoadPage(browser, "r.htm", "<p><span>нет</span></p>"), S_OK);
    EXPECT_EQ(highlight->GoToHighlight(TRUE, FALSE), S_OK);
    EXPECT_EQ(g_lastEngine->SelectedText(), "");
    EXPECT_FALSE(highlight->CanGoToHighlight(TRUE, FALSE));
    EXPECT_FALSE(highlight->CanGoToHighlight(FALSE, FALSE));
    EXPECT_EQ(g_bells, 2);
    TestSetBellHook(previousBell);
}

}  // namespace

namespace {

// A prompt of the page's script calling member through the channel.
std::string ChannelMessage(const char* member)
{
    return "orvp-channel:" + g_lastEngine->ChannelToken() + ":" + member;
}

TEST_F(MsHtmlDocTest, PageScriptsCallTheHostThroughWindowExternal)
{
    OrvIHtmlBrowser* browser = MakeBrowser();
    ASSERT_EQ(LoadPage(browser, "p.htm", "<p>x</p>"), S_OK);
    std::string answer;
    // Without an events sink: null, nothing done.
    ASSERT_TRUE(g_lastEngine->Prompt(ChannelMessage("OrvGetParam"), "sColor", answer));
    EXPECT_EQ(answer, "n");

    ASSERT_EQ(browser->SetEventSink(&m_events), S_OK);
    ASSERT_TRUE(g_lastEngine->Prompt(ChannelMessage("OrvGetParam"), "sColor", answer));
    EXPECT_EQ(answer, "s\xD0\xBA\xD1\x80\xD0\xB0\xD1\x81\xD0\xBD\xD1\x8B\xD0\xB9");  // "красный", UTF-8
    ASSERT_TRUE(g_lastEngine->Prompt(ChannelMessage("OrvGetParam"), "sSize", answer));
    EXPECT_EQ(answer, "n");
    ASSERT_TRUE(g_lastEngine->Prompt(ChannelMessage("OrvSetParam"), "sa,s%D0%B1,b1", answer));
    ASSERT_TRUE(g_lastEngine->Prompt(ChannelMessage("OrvSetParam"), "sa,sb,s1", answer));
    // What is no member of window.external reaches nothing; the page's own
    // prompts are not the channel's.
    ASSERT_TRUE(g_lastEngine->Prompt(ChannelMessage("GetStream"), "s", answer));
    EXPECT_EQ(answer, "n");
    EXPECT_FALSE(g_lastEngine->Prompt("OrvGetParam", "sColor", answer));
    EXPECT_EQ(m_events.m_calls,
              (std::vector<std::string>{"get Color", "get Size", "set a=б 1", "set a=b 0"}));
}

TEST_F(MsHtmlDocTest, ClickedAnchorMarksReportOnlyANameToTheHost)
{
    OrvIHtmlBrowser* browser = MakeBrowser();
    ASSERT_EQ(LoadPage(browser, "p.htm", "<a name=\"x\">x</a>"), S_OK);
    std::string answer;
    // Without an events sink: answered, nothing done.
    ASSERT_TRUE(g_lastEngine->Prompt(ChannelMessage(kMsHtmlAnchorClickMember), "sx", answer));
    EXPECT_EQ(answer, "b1");

    ASSERT_EQ(browser->SetEventSink(&m_events), S_OK);
    struct Case {
        const char* arguments;
        const char* reported;  // null: nothing
    };
    const Case cases[] = {
        {"s%D0%A0%D0%B0%D0%B7%D0%B4%D0%B5%D0%BB", "anchor Раздел"},
        {"s", "anchor "},
        {"s%D0%B0,sextra", "anchor а"},
        {"n", nullptr},
        {"b1", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        m_events.m_calls.clear();
        ASSERT_TRUE(g_lastEngine->Prompt(ChannelMessage(kMsHtmlAnchorClickMember), c.arguments, answer));
        EXPECT_EQ(answer, "b1");
        EXPECT_EQ(m_events.m_calls, c.reported ? std::vector<std::string>{c.reported} : std::vector<std::string>{});
    }
}

TEST_F(MsHtmlDocTest, EngineMenuOnlyWithTheSystemKey)
{
    OrvIHtmlBrowser* browser = MakeBrowser();
    ASSERT_EQ(LoadPage(browser, "p.htm", "<p>x</p>"), S_OK);
    const int32_t systemKey = _bOrvSystemKey;
    _bOrvSystemKey = 0;
    EXPECT_EQ(g_lastEngine->RightClick(), ClHtmlDomEngine::Click::NoMenu);
    _bOrvSystemKey = 1;
    EXPECT_EQ(g_lastEngine->RightClick(), ClHtmlDomEngine::Click::EngineMenu);
    _bOrvSystemKey = systemKey;
}

TEST_F(MsHtmlDocTest, AnEditedPageIsDirtyUntilSavedIntoAStream)
{
    OrvIHtmlBrowser* browser = MakeBrowser();
    EXPECT_EQ(browser->IsDirty(), E_FAIL);  // no page
    ASSERT_EQ(LoadPage(browser, "p.htm", "<html><body><p>Было</p></body></html>", STGM_READWRITE), S_OK);
    EXPECT_EQ(browser->IsDirty(), S_FALSE);
    ASSERT_EQ(browser->SetEditMode(TRUE), S_OK);
    EXPECT_EQ(browser->IsDirty(), S_FALSE);
    ASSERT_EQ(g_lastEngine->Type(" и стало"), S_OK);
    EXPECT_EQ(browser->IsDirty(), S_OK);

    // A stream too small for the page: its error, still changed.
    auto* small = new ClPageFile("", 4);
    EXPECT_EQ(Doc()->GetItem()->SaveToStream(small), STG_E_MEDIUMFULL);
    small->Release();
    EXPECT_EQ(browser->IsDirty(), S_OK);
    EXPECT_EQ(Doc()->GetItem()->SaveToStream(nullptr), E_FAIL);

    // Saved from the stream's start, whatever its position, the old longer
    // bytes cut off.
    auto* stream = new ClPageFile(std::string(4096, 'x'));
    LARGE_INTEGER end{};
    stream->Seek(end, STREAM_SEEK_END, nullptr);
    ASSERT_EQ(Doc()->GetItem()->SaveToStream(stream), S_OK);
    const std::string saved = stream->m_bytes;
    EXPECT_NE(saved.find("<body><p>Было</p> и стало</body>"), std::string::npos) << saved;
    EXPECT_EQ(saved.find('x'), std::string::npos) << saved;
    EXPECT_EQ(browser->IsDirty(), S_FALSE);

    // The saved bytes show the changed page again.
    ASSERT_EQ(browser->Load("p.htm", "Ns", stream), S_OK);
    stream->Release();
    std::string text;
    ASSERT_EQ(g_lastEngine->GetText(text), S_OK);
    EXPECT_EQ(text, "Было и стало");
}

}  // namespace

namespace {

TEST_F(MsHtmlDocTest, DeactivationReachesTheHostOnceForEachActivation)
{
    OrvIHtmlBrowser* browser = MakeBrowser();
    ISrvGuiObj* viewer = m_viewers.back();
    ASSERT_EQ(browser->SetEventSink(&m_events), S_OK);
    // Never active: nothing to deactivate.
    viewer->OnDeactivate();
    EXPECT_TRUE(m_events.m_calls.empty());

    struct Case {
        const char* name;
        std::function<void()> activate;
    };
    const Case cases[] = {
        {"host view activated", [&] { viewer->OnActivate(); }},
        {"focus given", [&] { viewer->SetFocus(nullptr); }},
    };
    for (const Case& c : cases) {
        m_events.m_calls.clear();
        c.activate();
        // The host asks its question from the call; the focus the question
        // takes comes back as a deactivation, which finds nothing to do.
        m_events.m_onDeactivate = [&] { viewer->OnDeactivate(); };
        viewer->OnDeactivate();
        viewer->OnDeactivate();
        EXPECT_EQ(m_events.m_calls, std::vector<std::string>{"deactivate"}) << c.name;
        m_events.m_onDeactivate = nullptr;
    }
}

}  // namespace
