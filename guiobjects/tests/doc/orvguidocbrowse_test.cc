// The document viewer without a display, over the kit viewer (with its
// highlights), the kit's attributes, a highlighter, a contents tree and a
// storage of the test's own: which stream a found document shows and how
// highlighting is switched without reading the base again, the found words
// stepped through, the title and its cut, the page marked read, the status
// pane, the save question, edit mode, find in contents (with a cycle in
// the tree and two finds before either is handled), the address with the
// selected anchor, and a document the base gives no stream for.
#include "guiobjects/orvguidocbrowse.h"
#include "guiobjects/orvcontentspath.h"

#include <algorithm>

#include "base/comhelp.h"
#include "classlib/services/msgboxhook.h"
#include "classlib/services/sfccreate.h"
#include "classlib/services/sfcwin.h"
#include "common/model/orvhelpers.h"
#include "guiobjects/tests/doc/dockit.h"
#include "platform/framework/cmdui.h"
#include "platform/framework/olelock.h"
#include "platform/framework/winmsg.h"
#include "platform/ui/uibell.h"

using ClTestBrowse = ClDocKitRecording<ClOrvGuiDocBrowse>;

namespace {

// The status attribute: the kit's, with a decoration.
class ClDecoratedAttr : public ClGuiKitAttr {
public:
    // The text and background colours differ, so TheStatusPaneShowsTheStatusAttributeDecorated
    // would notice if the viewer swapped them on the way into the pane.
    STDMETHOD(GetDecoration)(DWORD* text, DWORD* background, DWORD* font) override
    {
        *text = 0x0000FF;
        *background = 0x00FF00;
        *font = 0x1 | 0x4 | 0x30;
        return S_OK;
    }
};

// The bell hook is a plain function with no context argument, so its count has to live in a
// global. The test that installs it zeroes the count before each case.
int g_bells = 0;
void CountBell(UINT)
{
    ++g_bells;
}

std::string g_clipboard;
BOOL TakeClipboard(const char* text)
{
    g_clipboard = text;
    return TRUE;
}

std::vector<std::string> g_questions;
int g_answer = IDNO;
// Plays the user at the message box: it returns whatever button g_answer holds and records
// "text|type", so one string comparison checks both the wording and the buttons and icon.
int AnswerQuestion(HWND, LPCSTR text, LPCSTR, UINT type)
{
    g_questions.push_back(std::string(text) + "|" + std::to_string(type));
    return g_answer;
}

// Start writes the class id of each slot into the configuration, and SetUp puts the object there
// that the viewer is to find under that id. TearDown empties the same three slots.
constexpr int kStatusSlot = 0;
constexpr int kLightSlot = 1;
constexpr int kSyncSlot = 2;
// The number ties two places in Start together: the TypeId of the [Status] section and the key
// under which the document item holds its status value. If they differ, the attribute finds no
// value.
constexpr LONG kStatusType = 3;
constexpr char kPage[] = "<p>налог</p>";

// What one test varies; the defaults describe a found document with two highlighted words,
// highlighting on and a read-only stream. The text members are pasted into the configuration as
// they are, so each line in them needs its own newline.
struct DocSetup {
    std::string viewer = "Highlight = 1\nSteps = 2\nScrollPos = 300\n";
    std::string doc = "TextHighlight = 1\n";
    std::string base;
    // 7 matches the key "Hilight-1-7" that Start writes, which is how the highlighter is found.
    // With -1 highlight data is still set, but with that id; -2 is this fixture's own sign to set
    // no highlight data.
    LONG highlightId = 7;
    DWORD streamMode = STGM_READ;
    bool stream = true;
    std::string name = "Указ о налогах";
    DWORD flags = 0;
};

class ClOrvGuiDocBrowseTest : public ClDocKitFixture {
protected:
    void SetUp() override
    {
        // The module lock count is taken before anything is created, so TearDown can tell whether
        // a test left a COM object locked.
        m_locks = AfxOleGetLockCount();
        // The fixture keeps the reference that comes from new for this attribute and for the
        // contents tree, and gives both up in TearDown after their slots are emptied. The
        // highlighter is a plain member, so it is never released that way; its count only has to
        // be back at 1.
        m_status = new ClDecoratedAttr;
        GuiKitServe(kStatusSlot, static_cast<TavAttr*>(m_status));
        GuiKitServe(kLightSlot, &m_light);
        m_contents = new ClDocKitContents;
        GuiKitServe(kSyncSlot, static_cast<TavAttr*>(m_contents));
    }
    void TearDown() override
    {
        // The viewer goes before the parameter and the served objects it may still refer to. Only
        // after that do the checks below mean something: no kit viewer alive, no reference left on
        // the highlighter, and the lock count back where it started.
        if (m_object)
            m_object->Release();
        m_object = nullptr;
        m_param.reset();
        for (int slot : {kStatusSlot, kLightSlot, kSyncSlot})
            GuiKitServe(slot, nullptr);
        m_status->Release();
        m_contents->Release();
        EXPECT_TRUE(ClGuiKitViewer::Alive().empty());
        EXPECT_EQ(m_light.m_refs, 1u);
        EXPECT_EQ(AfxOleGetLockCount(), m_locks);
    }
    // Builds configuration, document item, parameter and viewer, in that order, and returns what
    // Init gave. It overwrites m_object without releasing it, so a test that calls it in a loop
    // must release the object and null the pointer at the end of each case.
    HRESULT Start(const DocSetup& setup)
    {
        m_param.reset();
        const std::string text =
            DocKitSections("_DocNameAttr = [NameAttr]\n_DocStatusAttr = [Status]\nSyncAttr = [Sync]\n"
                           "Hilight-1-7 = [Light]\n" + setup.doc,
                           setup.viewer) +
            "[NameAttr]\nCLSID = " + GuiKitAttrClsid() + "\nTypeId = 1\n" +
            "[Status]\nCLSID = " + GuiKitServedClsid(kStatusSlot) + "\nTypeId = " + std::to_string(kStatusType) +
            "\n[Light]\nCLSID = " + GuiKitServedClsid(kLightSlot) + "\n[Sync]\nCLSID = " +
            GuiKitServedClsid(kSyncSlot) + "\n";
        // The base's own keys close its section, just before the object's.
        std::string withBase = text;
        // The text must contain "[Doc]": otherwise find gives npos and insert throws. An empty
        // setup.base leaves the text as it was.
        withBase.insert(withBase.find("[Doc]"), setup.base);
        EXPECT_TRUE(Configure("Doc", withBase));
        // Document 5 is the one the later expectations speak of: "5 1 1" in the read marks, row 1
        // of the contents list and 0x00000005 in the copied address.
        GuiKitItem document = GuiKitItem::Document(5, setup.name);
        document.m_values[kContentsType] = {"Docs\\P.htm"};
        document.m_values[kStatusType] = {"Действует"};
        m_param = DocParam(&document);
        m_param->m_dwParamFlags |= setup.flags;
        if (setup.stream) {
            // The test's own reference is dropped straight away, so from here the stream lives by
            // the one the parameter holds.
            auto* stream = new ClDocKitStream(kPage, setup.streamMode);
            m_param->SetStream(stream);
            stream->Release();
        }
        if (setup.highlightId != -2) {
            ClHilightData data;
            const BYTE bytes[] = {1, 2, 3};
            data.SetData(setup.highlightId, bytes, sizeof bytes);
            m_param->SetHilightData(data);
        }
        // The object is stored before Init runs, so after a failed Init the test can still call it
        // and TearDown still releases it. m_doc is the same object under its concrete type and
        // carries no reference of its own.
        m_object = DocKitMake(&m_doc);
        ISrvInitInstance* init = nullptr;
        EXPECT_EQ(m_object->QueryInterface(IID_ISrvInitInstance, reinterpret_cast<void**>(&init)), S_OK);
        // Init gets the parameter as raw bytes, and the fixture goes on owning it. That lets a
        // test look at m_param afterwards, for instance at the flag that Init clears.
        const HRESULT hr = init->Init(reinterpret_cast<LPBYTE>(m_param.get()), 0);
        init->Release();
        return hr;
    }
    // The newest living viewer, or null when there is none. Shown() and most tests use the result
    // unchecked, so they may only be called while a document holds its viewer.
    ClGuiKitViewer* Viewer() const
    {
        return ClGuiKitViewer::Alive().empty() ? nullptr : ClGuiKitViewer::Alive().back();
    }
    // The kit viewer records each load as "address||content"; this is the latest one, or an empty
    // string before the first load.
    std::string Shown() const { return Viewer()->m_loads.empty() ? "" : Viewer()->m_loads.back(); }
    ClStateCmdUI Update(UINT id) { return DocKitUpdate(m_object, id); }
    // Sends the command straight to the object without asking for its state first, so a disabled
    // command reaches the handler too. The edit mode test relies on this.
    void Command(UINT id) { m_object->OnCmdMsg(id, CN_COMMAND, nullptr, nullptr, nullptr); }

    LONG m_locks = 0;
    ClDecoratedAttr* m_status = nullptr;
    ClDocKitLight m_light;
    ClDocKitContents* m_contents = nullptr;
    std::unique_ptr<ClOrvDocParam> m_param;
    ISrvGuiObj* m_object = nullptr;
    ClTestBrowse* m_doc = nullptr;
};

// The path Docs\P.htm from Start comes out in lower case with a forward slash. The <hl> pair is
// the kit highlighter's mark, which tells the highlighted stream from the plain one.
const std::string kLit = std::string("docs/p.htm||<hl>") + kPage + "</hl>";
const std::string kPlain = std::string("docs/p.htm||") + kPage;

TEST_F(ClOrvGuiDocBrowseTest, AFoundDocumentShowsItsFoundWordsAndGoesToTheFirst)
{
    DocSetup setup;
    setup.flags = ClOrvGuiHDoc::kGoToFirstHighlight;
    ASSERT_EQ(Start(setup), S_OK);
    // The caller learns that the first word is taken care of.
    EXPECT_EQ(m_param->m_dwParamFlags & ClOrvGuiHDoc::kGoToFirstHighlight, 0u);
    EXPECT_EQ(m_light.m_prepared, std::vector<LONG>{7});
    ASSERT_EQ(m_object->InitialUpdate(nullptr, 0), S_OK);
    EXPECT_EQ(Shown(), kLit);
    // With two words and none visited yet there is a next word but no previous one. The jump to
    // the first word waits for OnDocumentComplete.
    EXPECT_EQ(Update(ID_NEXT_HIGHLIGHT).m_enabled, 1);
    EXPECT_EQ(Update(ID_PREV_HIGHLIGHT).m_enabled, 0);

    Viewer()->m_calls.clear();
    m_doc->OnDocumentComplete();
    EXPECT_EQ(Viewer()->m_calls, std::vector<std::string>{"GoToHighlight 1 1"});
    EXPECT_EQ(m_marks.m_set, std::vector<std::string>{"5 1 1"});
    EXPECT_EQ(Update(ID_PREV_HIGHLIGHT).m_enabled, 0);
    // Moves from word 1 to word 2. That is the last one, so the two commands change places:
    // previous becomes available and next does not.
    Command(ID_NEXT_HIGHLIGHT);
    EXPECT_EQ(Update(ID_PREV_HIGHLIGHT).m_enabled, 1);
    EXPECT_EQ(Update(ID_NEXT_HIGHLIGHT).m_enabled, 0);
    // Only once per document.
    Viewer()->m_calls.clear();
    m_doc->OnDocumentComplete();
    EXPECT_TRUE(Viewer()->m_calls.empty());
}

// Four different reasons for having no highlights, all with the same outcome. None is an error:
// Init still succeeds, and the page is shown from the plain stream with both step commands
// disabled.
TEST_F(ClOrvGuiDocBrowseTest, WithoutHighlightsThePlainStreamIsShownAndTheWordsCannotBeStepped)
{
    const struct {
        const char* what;
        LONG id;
        std::string viewer;
        HRESULT lightStream;
    } cases[] = {
        {"highlight id -1", -1, "Highlight = 1\nSteps = 2\n", S_OK},
        {"no highlight data", -2, "Highlight = 1\nSteps = 2\n", S_OK},
        {"a viewer without highlights", 7, "", S_OK},
        {"a highlighter that fails", 7, "Highlight = 1\nSteps = 2\n", E_FAIL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DocSetup setup;
        setup.highlightId = c.id;
        setup.viewer = c.viewer;
        // Has to be set before Start, because the highlighter is asked for its stream during Init.
        // The highlighter is shared by all cases, so each one sets the value afresh.
        m_light.m_hrStream = c.lightStream;
        ASSERT_EQ(Start(setup), S_OK);
        EXPECT_FALSE(m_doc->HasViewerHighlights());
        EXPECT_FALSE(m_doc->IsHighlightOn());
        ASSERT_EQ(m_object->InitialUpdate(nullptr, 0), S_OK);
        EXPECT_EQ(Shown(), kPlain);
        EXPECT_EQ(Update(ID_NEXT_HIGHLIGHT).m_enabled, 0);
        EXPECT_EQ(Update(ID_PREV_HIGHLIGHT).m_enabled, 0);
        // Start would overwrite the pointer, and TearDown releases only the last object, so each
        // case gives up its own.
        m_object->Release();
        m_object = nullptr;
    }
}

TEST_F(ClOrvGuiDocBrowseTest, TurningHighlightingOnShowsTheKeptStreamAtTheSamePlace)
{
    DocSetup setup;
    setup.doc = "TextHighlight = 0\n";
    ASSERT_EQ(Start(setup), S_OK);
    EXPECT_FALSE(m_doc->IsHighlightOn());
    // Even with highlighting off, Init has the highlighter make its stream and keeps it. That is
    // why the switch below needs no second request and m_nStreams stays at 1.
    EXPECT_TRUE(m_doc->HasHighlightedStream());
    ASSERT_EQ(m_object->InitialUpdate(nullptr, 0), S_OK);
    EXPECT_EQ(Shown(), kPlain);
    m_doc->OnDocumentComplete();

    Viewer()->m_calls.clear();
    // Changes the key while the document is open, and the viewer reloads at once: the second load
    // is already there before the page is reported complete.
    SetKey("Doc", "TextHighlight", "1");
    EXPECT_TRUE(m_doc->IsHighlightOn());
    EXPECT_EQ(Shown(), kLit);
    EXPECT_EQ(m_light.m_nStreams, 1);
    ASSERT_EQ(Viewer()->m_loads.size(), 2u);
    m_doc->OnDocumentComplete();
    // 300 is the ScrollPos from the viewer's section, the place the page had before the switch.
    // The list is searched, not compared, because the reload may make other calls as well.
    EXPECT_NE(std::find(Viewer()->m_calls.begin(), Viewer()->m_calls.end(), "SetScrollPos 300"),
              Viewer()->m_calls.end());

    // And off again.
    SetKey("Doc", "TextHighlight", "0");
    EXPECT_EQ(Shown(), kPlain);
    EXPECT_EQ(m_light.m_nStreams, 1);
}

TEST_F(ClOrvGuiDocBrowseTest, TheTitleIsTheNameAttributeCutTo128)
{
    const struct {
        std::string name;
        std::string title;
    } cases[] = {
        {"Указ о налогах", "Указ о налогах"},
        {std::string(200, 'x'), std::string(128, 'x')},
    };
    for (const auto& c : cases) {
        DocSetup setup;
        setup.name = c.name;
        ASSERT_EQ(Start(setup), S_OK);
        ASSERT_EQ(m_object->InitialUpdate(nullptr, 0), S_OK);
        // Exactly one message is expected by the end of InitialUpdate. The 200-character name
        // arrives as its first 128 characters, while the short one is passed on whole.
        ASSERT_EQ(m_doc->m_messages.m_sent.size(), 1u);
        EXPECT_EQ(m_doc->m_messages.m_sent[0].m_message, WM_SFC_USERCOMMAND);
        EXPECT_EQ(m_doc->m_messages.m_sent[0].m_code, SFC_UCMD_SET_TITLE);
        EXPECT_EQ(m_doc->m_messages.m_sent[0].m_text, c.title);
        m_object->Release();
        m_object = nullptr;
    }
}

// With an empty name InitialUpdate still sends its title message. The page's own title is known
// only when the page is complete, so it follows as a second message, at index 1, and replaces the
// title the document keeps.
TEST_F(ClOrvGuiDocBrowseTest, AnUntitledDocumentTakesThePagesOwnTitle)
{
    DocSetup setup;
    setup.name = "";
    setup.viewer = "Title = Страница\n";
    ASSERT_EQ(Start(setup), S_OK);
    ASSERT_EQ(m_object->InitialUpdate(nullptr, 0), S_OK);
    m_doc->OnDocumentComplete();
    ASSERT_EQ(m_doc->m_messages.m_sent.size(), 2u);
    EXPECT_EQ(m_doc->m_messages.m_sent[1].m_text, "Страница");
    EXPECT_EQ(m_doc->GetTitle(), "Страница");
}

TEST_F(ClOrvGuiDocBrowseTest, TheStatusPaneShowsTheStatusAttributeDecorated)
{
    ASSERT_EQ(Start(DocSetup()), S_OK);
    // The status text is ready after Init, before any page is loaded.
    EXPECT_EQ(m_doc->GetStatusText(), "\t\t Действует ");
    const SStatusPaneInfo& pane = m_doc->GetStatusPane();
    // The attribute's background goes behind the text only (m_clrTextBack); the pane itself keeps
    // the system colour. The font style is compared exactly, so one flag more or less fails the
    // test.
    EXPECT_EQ(pane.m_clrBack, kPaneSystemColour);
    EXPECT_EQ(pane.m_clrText, 0x0000FFu);
    EXPECT_EQ(pane.m_clrTextBack, 0x00FF00u);
    EXPECT_EQ(pane.m_dwFontStyle, kPaneBold | kPaneUnderline);
    EXPECT_EQ(pane.m_strText, m_doc->GetStatusText());

    ASSERT_EQ(m_object->InitialUpdate(nullptr, 0), S_OK);
    // From InitialUpdate until OnDocumentComplete the pane shows the loading text in place of the
    // status, and it is enabled in both states.
    ClStateCmdUI loading = Update(ID_INDICATOR_DOCSTATUS);
    EXPECT_EQ(loading.m_text, "\t\tЗагрузка...");
    EXPECT_EQ(loading.m_enabled, 1);
    m_doc->OnDocumentComplete();
    EXPECT_EQ(Update(ID_INDICATOR_DOCSTATUS).m_enabled, 1);
}

TEST_F(ClOrvGuiDocBrowseTest, AChangedPageAsksWhetherToSave)
{
    const struct {
        const char* name;
        int answer;
        const char* question;
        // Whether the viewer's last call has to be "Save". The two rows also cover the wording:
        // with a Name key the question reads "name: title", without one the name and its colon are
        // left out.
        bool saved;
    } cases[] = {
        {"Документ", IDYES, "Файл «Документ: Указ о налогах»\nбыл изменен. Сохранить ?", true},
        {"", IDNO, "Файл «Указ о налогах»\nбыл изменен. Сохранить ?", false},
    };
    for (const auto& c : cases) {
        DocSetup setup;
        setup.viewer = "Dirty = 1\n";
        if (*c.name)
            setup.doc += std::string("Name = ") + c.name + "\n";
        ASSERT_EQ(Start(setup), S_OK);
        ASSERT_EQ(m_object->InitialUpdate(nullptr, 0), S_OK);
        g_questions.clear();
        g_answer = c.answer;
        // The former silent mode and hook are kept and put back directly after the one call under
        // test, so no later test is answered by AnswerQuestion.
        const BOOL silent = SfcSetSilentMode(FALSE);
        const SFC_MESSAGEBOX_HOOK hook = SfcSetMessageBoxHook(&AnswerQuestion);
        m_doc->OnDocumentDeactivate();
        SfcSetMessageBoxHook(hook);
        SfcSetSilentMode(silent);
        EXPECT_EQ(g_questions,
                  std::vector<std::string>{std::string(c.question) + "|" + std::to_string(MB_YESNO | MB_ICONQUESTION)});
        EXPECT_EQ(Viewer()->m_calls.back() == "Save", c.saved);
        m_object->Release();
        m_object = nullptr;
    }
}

// Both conditions are needed: OrvDbEditMode = 1 in the base's section and a stream opened for
// writing. The first three rows each lack at least one of them, and only the last may enter edit
// mode.
TEST_F(ClOrvGuiDocBrowseTest, EditModeNeedsAnEditedBaseAndAWritableStream)
{
    const struct {
        const char* what;
        std::string base;
        DWORD mode;
        bool can;
    } cases[] = {
        {"a read-only stream", "", STGM_READ, false},
        {"a base that is not edited", "", STGM_READWRITE, false},
        {"an edited base, a read-only stream", "OrvDbEditMode = 1\n", STGM_READ, false},
        {"an edited base, a writable stream", "OrvDbEditMode = 1\n", STGM_READWRITE, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DocSetup setup;
        setup.base = c.base;
        setup.streamMode = c.mode;
        ASSERT_EQ(Start(setup), S_OK);
        ASSERT_EQ(m_object->InitialUpdate(nullptr, 0), S_OK);
        EXPECT_EQ(Update(ID_EDIT_MODE).m_enabled, c.can ? 1 : 0);
        // The calls made while loading are dropped, so a "SetEditMode 1" found below can only come
        // from this command. It is sent even where it is disabled, and the handler must then
        // change nothing and load nothing.
        Viewer()->m_calls.clear();
        Command(ID_EDIT_MODE);
        EXPECT_EQ(Viewer()->m_bEditMode, c.can);
        if (c.can) {
            // Entering shows the stream as stored; leaving brings the words back.
            EXPECT_EQ(Shown(), kPlain);
            EXPECT_FALSE(m_doc->IsHighlightOn());
            EXPECT_EQ(Update(ID_EDIT_MODE).m_checked, 1);
            Command(ID_EDIT_MODE);
            EXPECT_FALSE(Viewer()->m_bEditMode);
            EXPECT_TRUE(m_doc->IsHighlightOn());
            EXPECT_EQ(Shown(), kLit);
        } else {
            EXPECT_EQ(std::find(Viewer()->m_calls.begin(), Viewer()->m_calls.end(), "SetEditMode 1"),
                      Viewer()->m_calls.end());
            EXPECT_EQ(Viewer()->m_loads.size(), 1u);
        }
        m_object->Release();
        m_object = nullptr;
    }
}

TEST_F(ClOrvGuiDocBrowseTest, FindInContentsOpensTheDocumentsPlaceFromTheRootSide)
{
    // 1 "Кодексы" > 2 "Налоги" > 3 "Общая часть" holding document 5 (the
    // list's second row).
    m_contents->m_parents = {{3, {2}}, {2, {1}}};
    m_contents->m_documents = {{5, {3}}};
    // Rows count from 0, so document 5 behind document 4 gives the LstItem=1 of the expected
    // address.
    auto* list = new ClGuiKitDocList({GuiKitItem::Document(4, "a"), GuiKitItem::Document(5, "b")});
    m_contents->m_pView->m_pList = list;
    ASSERT_EQ(Start(DocSetup()), S_OK);
    EXPECT_EQ(Update(ID_FIND_IN_CONTENTS).m_enabled, 1);
    // Two finds before either is handled: each carries its own address.
    Command(ID_FIND_IN_CONTENTS);
    Command(ID_FIND_IN_CONTENTS);
    const std::string expected = std::string("//") + kBaseGuid +
                                 "/<PilotId>::/0x10/0x20/0x30?LstItem=1 LstIndex=0xffffffff PltCurView=1";
    ASSERT_EQ(m_doc->m_messages.m_posted.size(), 2u);
    for (const auto& posted : m_doc->m_messages.m_posted) {
        EXPECT_EQ(posted.m_code, SFC_UCMD_NAVIGATE_TEXT);
        EXPECT_EQ(posted.m_text, expected);
    }
}

// Folder i's parent is i + 1, one more level than the walk takes.
std::map<ULONG, std::vector<ULONG>> DeepChain()
{
    std::map<ULONG, std::vector<ULONG>> parents;
    // The keys run from 1 to the limit and the last one points past it. With a limit of 3 the
    // chain would be 1, 2, 3, 4: three steps up, and the walk stops before it meets a folder
    // without a parent.
    for (ULONG folder = 1; folder <= kMaxContentsDepth; ++folder)
        parents[folder] = {folder + 1};
    return parents;
}

TEST_F(ClOrvGuiDocBrowseTest, FindInContentsOpensNothingForADocumentInNoFolderOrInACycle)
{
    // In the first row the tree has folders but none holds the document. In the other three the
    // document has a folder, but climbing from it never ends at a root within the limit, so the
    // walk must give up and not post half an address.
    const struct {
        const char* what;
        std::map<ULONG, std::vector<ULONG>> parents;
        std::map<ULONG, std::vector<ULONG>> documents;
    } cases[] = {
        {"in no folder", {{3, {2}}}, {}},
        {"a cycle", {{3, {2}}, {2, {3}}}, {{5, {3}}}},
        {"a folder its own parent", {{3, {3}}}, {{5, {3}}}},
        {"a chain deeper than the walk goes", DeepChain(), {{5, {1}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The contents tree is shared by all cases, so both maps are replaced each time, the empty
        // one included.
        m_contents->m_parents = c.parents;
        m_contents->m_documents = c.documents;
        ASSERT_EQ(Start(DocSetup()), S_OK);
        Command(ID_FIND_IN_CONTENTS);
        EXPECT_TRUE(m_doc->m_messages.m_posted.empty());
        m_object->Release();
        m_object = nullptr;
    }
}

TEST_F(ClOrvGuiDocBrowseTest, TheAddressWithTheSelectedAnchorGoesToTheClipboard)
{
    const UiBellHook bell = TestSetBellHook(&CountBell);
    SrvShellHooks hooks{};
    hooks.m_textToClipboard = &TakeClipboard;
    SrvSetShellHooks(&hooks);
    // Without an anchor the command rings the bell once and leaves the clipboard alone. With
    // "p1,p2" it takes the first anchor and writes document 5 as eight hex digits:
    // "...::|0x00000005#p1".
    const struct {
        const char* anchors;
        int bells;
        std::string clipboard;
    } cases[] = {
        {"", 1, "unchanged"},
        {"p1,p2", 0, std::string("Orvp://") + kBaseGuid + "::|0x00000005#p1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.anchors);
        DocSetup setup;
        setup.viewer = std::string("Anchors = ") + c.anchors + "\n";
        ASSERT_EQ(Start(setup), S_OK);
        g_bells = 0;
        // A marker text, not an empty one, so that a clipboard overwritten with nothing would also
        // be noticed.
        g_clipboard = "unchanged";
        Command(ID_COPY_DOC_TEXT);
        EXPECT_EQ(g_bells, c.bells);
        EXPECT_EQ(g_clipboard, c.clipboard);
        m_object->Release();
        m_object = nullptr;
    }
    SrvSetShellHooks(nullptr);
    TestSetBellHook(bell);
}

// Init fails, and the viewer it had created must be gone at once, while the document object is
// still held. A later InitialUpdate on that object has to fail as well and not reach for the
// missing viewer.
TEST_F(ClOrvGuiDocBrowseTest, ADocumentWithoutAStreamFailsAndLetsTheViewerGo)
{
    DocSetup setup;
    setup.stream = false;
    EXPECT_EQ(Start(setup), E_FAIL);
    EXPECT_TRUE(ClGuiKitViewer::Alive().empty());
    EXPECT_EQ(m_object->InitialUpdate(nullptr, 0), E_FAIL);
}

TEST_F(ClOrvGuiDocBrowseTest, PageScriptsReachNoParametersWithoutAStorageMaster)
{
    ASSERT_EQ(Start(DocSetup()), S_OK);
    // Starts filled, to show that a failed lookup clears the caller's string and does not leave
    // the old value beside the null result.
    CString out = "old";
    EXPECT_EQ(m_doc->GetParam("Anything", out), nullptr);
    EXPECT_TRUE(out.IsEmpty());
}

TEST_F(ClOrvGuiDocBrowseTest, TheContextMenuIsTheBrowsersOwn)
{
    ASSERT_EQ(Start(DocSetup()), S_OK);
    // The hook below is a lambda without captures, as a plain function pointer requires, so it can
    // only report through static variables.
    static std::string popup;
    static HWND owner = nullptr;
    SFC_WINDOW_HOOKS hooks{};
    // Records which submenu and owner window were asked for and returns 0, so no menu is put up
    // and the test needs no display.
    hooks.pfnContextMenu = [](HMENU, UINT, HINSTANCE, LPCSTR subMenu, const POINT*, HWND to) -> UINT {
        popup = subMenu ? subMenu : "";
        owner = to;
        return 0;
    };
    hooks.pfnMainWindow = [] { return reinterpret_cast<HWND>(0x1234); };
    SfcSetWindowHooks(&hooks);
    // The system key is a global that other code reads, so its value is kept here and restored
    // after both settings, 0 and 1, have been tried.
    const int32_t systemKey = _bOrvSystemKey;
    const POINT point{1, 2};
    for (const int32_t key : {0, 1}) {
        _bOrvSystemKey = key;
        // The window passed in is 1, yet the owner must be 0x1234, the handle from the main window
        // hook. Both handles are made up and serve only for comparison.
        m_doc->ContextMenu(reinterpret_cast<HWND>(1), &point);
        EXPECT_EQ(popup, key ? "OrvBrowseSys" : "OrvBrowse");
        EXPECT_EQ(owner, reinterpret_cast<HWND>(0x1234)) << "the main window takes the command";
    }
    _bOrvSystemKey = systemKey;
    SfcSetWindowHooks(nullptr);
}

}  // namespace
