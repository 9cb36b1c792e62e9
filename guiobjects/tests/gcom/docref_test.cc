// The document reference list without windows: its initialisation on a
// document and its reference attribute, the references opened into the
// list, the title, opening a reference, the list's notifications and keys,
// its state as an address, a new list style, and the commands run through
// its own command routing. The host window, the views, the dialogs and
// the menu are recording overrides (docreffixture.h).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/gui/orvsavefolderiface.h"
#include "common/model/nfdatabase.h"
#include "common/model/orvguibookmark.h"
#include "common/model/storagemaster.h"
#include "guiobjects/orvdocrefrules.h"
#include "guiobjects/orvpilotcmdids.h"
#include "guiobjects/tests/gcom/docreffixture.h"
#include "platform/framework/afxids.h"
#include "platform/framework/cmdui.h"
#include "platform/ui/uikeys.h"

namespace {

// Catches what an update handler says about a command, with no menu or status bar behind it. The
// base class still gets its Enable call, and the fields keep the last values for the test to read.
class ClCmdState : public CCmdUI {
public:
    void Enable(BOOL on) override
    {
        CCmdUI::Enable(on);
        m_bEnabled = on;
    }
    void SetText(LPCSTR text) override { m_text = text ? text : ""; }
    // Starts off, so a handler that never calls Enable reads as a disabled command.
    BOOL m_bEnabled = FALSE;
    std::string m_text;
};

// A saver recording the title, the current object, the number prefix and
// the header it is given.
class ClRefSaver : public ClGuiKitObject, public OrvISaveFolderWriter {
public:
    // Follows the COM rules: the out pointer is cleared before the interface is checked, and a
    // successful answer carries its own reference. The cast matters because the class has two
    // bases, and the caller needs the address of the interface part.
    STDMETHOD(QueryInterface)(REFIID iid, void** out) override
    {
        if (!out)
            return E_POINTER;
        *out = nullptr;
        if (!IsEqualIID(iid, IID_IUnknown) && !IsEqualIID(iid, IID_OrvISaveFolderWriter))
            return E_NOINTERFACE;
        *out = static_cast<OrvISaveFolderWriter*>(this);
        AddRef();
        return S_OK;
    }
    GUIKIT_UNKNOWN()
    STDMETHOD(OpenFile)(DWORD flags, const char* title, HANDLE) override
    {
        // A null title is written as "(none)", which keeps it apart from an empty one.
        m_calls.push_back("OpenFile " + std::to_string(flags) + " " + (title ? title : "(none)"));
        return S_OK;
    }
    STDMETHOD(Close)() override
    {
        m_calls.push_back("Close");
        return 0;
    }
    STDMETHOD(WriteItem)(TavDList* list, TavAttr*, TavCurObj* current, const char* number, const char* text) override
    {
        // Three references and an empty number give "WriteItem 3 []"; a null number would give
        // "[(null)]".
        m_calls.push_back(std::string("WriteItem ") + (list ? std::to_string(list->GetCount()) : "none") + " [" +
                          (number ? number : "(null)") + "]");
        // Kept without a reference, for comparing addresses only.
        m_current = current;
        m_header = text ? text : "(none)";
        return S_OK;
    }
    std::vector<std::string> m_calls;
    TavCurObj* m_current = nullptr;
    // Three outcomes can be told apart: empty means WriteItem never came, "(none)" means it came
    // with a null text, anything else is the header itself.
    std::string m_header;
};

// A storage master that knows the configuration's base as named.
class ClKnownBase {
public:
    ClKnownBase(ISrvIniData* ini, const char* name)
    {
        auto* storage = new ClNfStorageInfo(&m_master);
        m_master.m_arrStorages.Add(storage);
        auto* base = new ClNfDataBase;
        ClSrvIniSection section;
        {
            IniSectionGuard keep(ini);
            ini->SetSection("Base");
            ini->SetKeyValue("DBName", name, FALSE, FALSE);
            // The handle is taken while "Base" is the current section and outlives the block. Init
            // reads the base's name through it, so it is closed only after that.
            ini->GetCurrentSection(&section);
        }
        base->Init(&section, ini);
        ini->CloseSection(&section);
        storage->m_arrDataBases.Add(base);
        ClOrvParam::SetSMaster(&m_master);
    }
    // The registered pointer leads into this object. It is cleared here, before the member master
    // is destroyed, so nobody is left with a dangling one. Two of these alive at once would
    // disturb each other.
    ~ClKnownBase() { ClOrvParam::SetSMaster(nullptr); }

private:
    ClNfStorageMaster m_master;
};

// The base's binder dialog, recording what it is given.
class ClRefBookMark : public ClOrvGuiBookMark {
public:
    ClRefBookMark() : ClOrvGuiBookMark(nullptr) {}
    INT_PTR SendToBookMarkDialog(IUnknown* data) override
    {
        // Only calls that bring data are counted; a call with null leaves the count as it was.
        s_given += data ? 1 : 0;
        return IDOK;
    }
    // Static because the dialog is made by the factory and the test holds no pointer to it. SetUp
    // resets it, otherwise counts would leak from one test into the next.
    static inline int s_given = 0;
};

ClOrvGuiBookMark* MakeRefBookMark(HWND)
{
    return new ClRefBookMark;
}

// Adds command routing to the fixture and replaces the binder dialog with the recording one for
// the length of each test.
class ClDocRefCmdTest : public ClDocRefTest {
protected:
    void SetUp() override
    {
        ClDocRefTest::SetUp();
        // Installed before the test body makes its list object, so a binder dialog made for that
        // object comes from this factory.
        m_oldBookMark = OrvSetBookMarkFactory(MakeRefBookMark);
        ClRefBookMark::s_given = 0;
    }
    void TearDown() override
    {
        // The base class tears down first, while the fake factory is still in force; the former
        // one comes back afterwards for the tests that follow.
        ClDocRefTest::TearDown();
        OrvSetBookMarkFactory(m_oldBookMark);
    }
    ORV_BOOKMARK_FACTORY m_oldBookMark = nullptr;
    // Sends the command straight to its handler without asking for its enabled state first, so
    // handlers have to check their own preconditions.
    BOOL Run(UINT id) { return m_refList->OnCmdMsg(id, CN_COMMAND, nullptr, nullptr); }
    ClCmdState Update(UINT id)
    {
        ClCmdState ui;
        ui.m_nID = id;
        // DoUpdate is told not to disable commands that lack a handler, and its result must be
        // true. A disabled state returned from here therefore comes from a handler, not from a
        // missing one.
        EXPECT_TRUE(ui.DoUpdate(m_refList, FALSE)) << id;
        return ui;
    }
};

TEST(DocRefRulesTest, TheSaveHeaderNamesTheObject)
{
    EXPECT_STREQ(DocRefSaveHeader("Ссылки"), "\r\nСсылки:\r\n\r\n------\r\n");
    // No name gives an empty string, not a null pointer: EXPECT_STREQ would tell the two apart.
    EXPECT_STREQ(DocRefSaveHeader(""), "");
    EXPECT_STREQ(DocRefSaveHeader(nullptr), "");
}

// Whether Init left the section that was current before it current.
bool KeepsSection(ISrvIniData* ini, const std::function<void()>& init)
{
    ClSrvIniSection before;
    ClSrvIniSection after;
    ini->GetCurrentSection(&before);
    init();
    ini->GetCurrentSection(&after);
    // Compared while both handles are still open; they are closed only afterwards.
    const bool same = ini->IsSameSection(&before, &after) == 1;
    ini->CloseSection(&before);
    ini->CloseSection(&after);
    return same;
}

TEST_F(ClDocRefTest, InitNeedsTheDocumentAndAReferenceAttributeOfKindOne)
{
    Configure(kRefKeys);
    // A failing ASSERT leaves only the lambda, so the section is still compared and the handles
    // are still closed.
    EXPECT_TRUE(KeepsSection(Ini(), [&] { ASSERT_EQ(Make(), S_OK); }));
    EXPECT_STREQ(m_refList->GetParam()->m_strObjPrefix, "{base}/Refs");
    EXPECT_EQ(m_refList->GetDocument(), static_cast<TavCurObj*>(m_doc));
    EXPECT_EQ(m_attr->m_pBound, static_cast<TavCurObj*>(m_doc));

    // Each row spoils one thing in a setup that otherwise works: the attribute's kind, the
    // document, or the making of the attribute.
    const struct {
        const char* what;
        HRESULT kind;          // slot 14 of the attribute
        bool document;         // the parameter gives the document
        bool served;           // the attribute's class makes one
    } cases[] = {
        {"kind 2", 2, true, true},
        {"kind 0", 0, true, true},
        {"no current object", 1, false, true},
        {"no attribute", 1, true, false},
    };
    for (const auto& c : cases) {
        m_attr->m_hrKind = c.kind;
        // Serving null in the slot makes the creation of the attribute come up empty. The slot is
        // set again in each round, since the row before may have changed it.
        GuiKitServe(kRefAttrSlot, c.served ? static_cast<TavAttr*>(m_attr) : nullptr);
        Configure(kRefKeys, c.document);
        EXPECT_TRUE(KeepsSection(Ini(), [&] { EXPECT_EQ(Make(), E_FAIL) << c.what; })) << c.what;
        // A failed Init keeps nothing: even where the document was found, as in the two rows with
        // a wrong kind, it is let go again.
        EXPECT_EQ(m_refList->GetDocument(), nullptr) << c.what;
        EXPECT_EQ(m_refList->GetRefAttr(), nullptr) << c.what;
    }
    auto* init = static_cast<ISrvInitInstance*>(m_refList->GetInterface(&IID_ISrvInitInstance));
    EXPECT_EQ(init->Init(nullptr, 0), E_FAIL);
}

TEST_F(ClDocRefTest, TheReferencesFillTheListOfTheConfiguredStyle)
{
    Ready();
    EXPECT_STREQ(m_refList->GetListStyle(), "StdList");
    EXPECT_EQ(m_refList->GetReferences(), static_cast<TavDList*>(m_refs));
    EXPECT_EQ(m_refList->GetList(), static_cast<OrvIComList*>(m_std));
    ASSERT_NE(m_refList->GetListData(), nullptr);
    EXPECT_EQ(m_refList->GetListData()->GetItemCount(), 3);
    // The list pane found the folder list through the object and went to
    // the list state.
    EXPECT_EQ(m_std->m_pListData, static_cast<IUnknown*>(m_refList->GetListData()));
    // The order counts: the pane is initialised and updated before it is told to navigate.
    EXPECT_EQ(m_std->m_calls, (std::vector<std::string>{"InitialUpdate", "OnUpdate 0", "Navigate"}));

    auto* source = static_cast<ISrvGetInterface*>(m_refList->GetInterface(&IID_ISrvGetInterface));
    IUnknown* got = nullptr;
    // The folder view is refused with the out pointer left null, so a caller cannot mistake it for
    // an answer.
    EXPECT_EQ(source->GetInterface(IID_TavFolderView, reinterpret_cast<void**>(&got), nullptr, 0, nullptr),
              E_NOTIMPL);
    EXPECT_EQ(got, nullptr);
}

TEST_F(ClDocRefTest, WithoutAStyleOrAValueObjectNothingOpens)
{
    // The first configuration has no style key, the second one made of blanks only, which counts
    // as no style.
    for (const char* keys : {"Name = Ссылки\n", "PilotListStyle =   \n"}) {
        Configure(keys);
        ASSERT_EQ(Make(), S_OK) << keys;
        // The missing style does not stop Make; it shows only when the references are opened. That
        // failure also drops the document, and a later LoadList fails in turn.
        EXPECT_EQ(m_refList->OpenReferences(), E_FAIL) << keys;
        EXPECT_EQ(m_refList->GetDocument(), nullptr) << keys;
        EXPECT_EQ(m_refList->GetReferences(), nullptr) << keys;
        EXPECT_EQ(m_refList->LoadList(), E_FAIL) << keys;
    }
    // Here the style is present and only the attribute's value object is missing, which is enough
    // for the same failure.
    m_attr->m_pRefs = nullptr;
    Configure(kRefKeys);
    ASSERT_EQ(Make(), S_OK);
    EXPECT_EQ(m_refList->OpenReferences(), E_FAIL);
    EXPECT_EQ(m_refList->GetReferences(), nullptr);
}

TEST_F(ClDocRefTest, TheTitleIsTheNameAttributesTextCutForTheTab)
{
    // Longer than the limit: of the 200 characters the first 128 reach the host, and the stored
    // title has the same length.
    const std::string longName(200, 'x');
    const struct {
        std::vector<std::string> values;
        const char* sent;  // null: nothing sent
    } cases[] = {
        {{longName}, nullptr},  // filled in below: the first 128
        {{"Приказ", "№ 5"}, "Приказ;№ 5"},
        {{}, nullptr},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        // Set before Ready, because the title is taken from the document. Every round then begins
        // with an empty host record, so one message is expected each time, not a growing number.
        m_doc->KitItem()->m_values[kRefNameType] = cases[i].values;
        Ready();
        EXPECT_EQ(GuiObj()->InitialUpdate(nullptr, 0), S_OK);
        if (i == 0) {
            ASSERT_EQ(m_refList->m_host.size(), 1u);
            EXPECT_EQ(m_refList->m_host[0], (HostMessage{SFC_UCMD_SET_TITLE, false, longName.substr(0, 128)}));
            EXPECT_EQ(m_refList->GetTitle().GetLength(), ClOrvGuiDocRefList::kTitleLength);
        } else if (cases[i].sent) {
            ASSERT_EQ(m_refList->m_host.size(), 1u);
            EXPECT_EQ(m_refList->m_host[0].text, cases[i].sent);
        } else {
            // An attribute without values sends no message at all, which differs from sending an
            // empty title.
            EXPECT_TRUE(m_refList->m_host.empty());
        }
    }
    // No name attribute configured: no title.
    m_doc->KitItem()->m_values[kRefNameType] = {"Приказ"};
    // The document still has its name value, but these keys do not say which attribute holds it.
    Ready("PilotListStyle = StdList\n");
    GuiObj()->InitialUpdate(nullptr, 0);
    EXPECT_TRUE(m_refList->m_host.empty());
}

TEST_F(ClDocRefTest, UpdatedTitlesAgainAndUpdatesTheViews)
{
    m_doc->KitItem()->m_values[kRefNameType] = {"Приказ"};
    Ready();
    GuiObj()->InitialUpdate(nullptr, 0);
    m_doc->KitItem()->m_values[kRefNameType] = {"Приказ в новой редакции"};
    // Writing the key is the whole trigger: the object hears of the change in its section and
    // reads the name from the document again. Message 0 is the title from InitialUpdate, message 1
    // the new one.
    ASSERT_EQ(Ini()->SetKeyValue("Updated", "1", FALSE, FALSE), S_OK);
    ASSERT_EQ(m_refList->m_host.size(), 2u);
    EXPECT_EQ(m_refList->m_host[1].text, "Приказ в новой редакции");
    EXPECT_EQ(m_refList->m_nViewUpdates, 1);
}

TEST_F(ClDocRefTest, OpeningAReferencePostsItsParameterAndSetsNoMark)
{
    // Marks are configured here on purpose. Without them, the check below that no mark was set
    // would prove nothing.
    Ready(kRefKeys + std::string("MarkOverlayImageList = Marks.dll,#1\n"));
    ASSERT_EQ(m_refList->GetMarks(), static_cast<TavMarks*>(m_marks));
    const struct {
        int item;
        const char* address;
        bool object;  // the current object travels with it
    } cases[] = {
        {0, "http://h/p", true},
        {1, "viewer::docs/a.htm", true},
        // Its own object id: opened anew from its address.
        {2, "orvp:{0a0b0c0d-0000-0000-0000-000000000001}::doc.htm", false},
    };
    for (const auto& c : cases) {
        m_refList->m_host.clear();
        EXPECT_EQ(Notify(ORV_LN_OPEN, c.item), 0);
        ASSERT_EQ(m_refList->m_host.size(), 1u) << c.item;
        const HostMessage& told = m_refList->m_host[0];
        EXPECT_EQ(told.code, SFC_UCMD_NAVIGATE_PARAM);
        // The parameter is posted, unlike the title, which is sent. It has to live until the
        // message is handled, so its ownership passes on with a successful post.
        EXPECT_TRUE(told.posted);
        EXPECT_EQ(told.address, c.address);
        EXPECT_EQ(told.object, c.object) << c.item;
    }
    EXPECT_EQ(m_marks->m_nSetCalls, 0);
    // No item: nothing. A post that fails frees the parameter here.
    m_refList->m_host.clear();
    // Runs while posts are still accepted, so a message for item -1 would stay in the record and
    // fail the last check.
    Notify(ORV_LN_OPEN, -1);
    m_refList->m_bRefusePosts = true;
    Notify(ORV_LN_OPEN, 1);
    EXPECT_TRUE(m_refList->m_host.empty());
}

TEST_F(ClDocRefTest, TheContextMenuOpensAtThePointOrInsideThePane)
{
    Ready();
    // A y of -1 is enough to give up the whole point: {5, -1} opens at {4, 4}, not at {5, 4}.
    const struct {
        POINT at;
        POINT shown;
    } cases[] = {{{10, 20}, {10, 20}}, {{-1, -1}, {4, 4}}, {{5, -1}, {4, 4}}};
    for (const auto& c : cases) {
        POINT at = c.at;
        // The point travels as an address inside the LPARAM. The answer 1 says the notification
        // was handled, against the 0 for a changed selection below.
        EXPECT_EQ(Notify(ORV_LN_CONTEXTMENU, 0, reinterpret_cast<LPARAM>(&at)), 1);
        ASSERT_FALSE(m_refList->m_menus.empty());
        EXPECT_EQ(m_refList->m_menus.back().first, "OrvPilot");
        EXPECT_EQ(m_refList->m_menus.back().second.x, c.shown.x);
        EXPECT_EQ(m_refList->m_menus.back().second.y, c.shown.y);
    }
    // Other notifications are not the object's.
    EXPECT_EQ(Notify(ORV_LN_SELCHANGED, 0), 0);
}

TEST_F(ClDocRefTest, TheMarksEventRedrawsTheView)
{
    Ready(kRefKeys + std::string("MarkOverlayImageList = Marks.dll,#1\n"));
    EXPECT_EQ(m_marks->SinkCount(), 1);
    m_marks->FireDocMark(21);
    EXPECT_EQ(m_refList->m_nRedraws, 1);
    // Dropping the object must also end its subscription; otherwise the marks would go on calling
    // an object that is gone.
    Drop();
    EXPECT_EQ(m_marks->SinkCount(), 0);
}

TEST_F(ClDocRefTest, TheStateSavedIsTheStateANewObjectRestores)
{
    Ready();
    m_std->m_nItem = 2;
    auto* state = static_cast<OrvIViewState*>(m_refList->GetInterface(&IID_OrvIViewState));
    CString text;
    ASSERT_EQ(state->SaveState(&text, nullptr), S_OK);
    EXPECT_EQ(state->IsShowing(0, nullptr), E_NOTIMPL);

    // A new object over a list that remembers nothing.
    ASSERT_EQ(Make(), S_OK);
    // The fake list is shared by both objects and still stands at 2. Without this reset the final
    // check would pass even if nothing were restored.
    m_std->m_nItem = -1;
    // References first, then the list, then the state: the position can only be set in a list that
    // is already filled.
    ASSERT_EQ(m_refList->OpenReferences(), S_OK);
    ASSERT_EQ(m_refList->LoadList(), S_OK);
    // Asked for again, because the earlier pointer belonged to the object that Make replaced.
    state = static_cast<OrvIViewState*>(m_refList->GetInterface(&IID_OrvIViewState));
    ASSERT_EQ(state->RestoreState(text, nullptr), S_OK) << text.GetString();
    EXPECT_EQ(m_std->m_nItem, 2);
    EXPECT_EQ(state->RestoreState(nullptr, nullptr), E_FAIL);
}

TEST_F(ClDocRefTest, ANewListStyleRebuildsTheListWhereItStood)
{
    Ready();
    m_std->m_nItem = 2;
    // The same words with other blanks: nothing.
    ASSERT_EQ(Ini()->SetKeyValue("PilotListStyle", "StdList", FALSE, FALSE), S_OK);
    EXPECT_EQ(m_refList->GetList(), static_cast<OrvIComList*>(m_std));
    // Blanks are removed before the comparison, so " Std  List " becomes "StdList" and equals the
    // style in use.
    EXPECT_EQ(m_refList->ChangeListStyle(" Std  List "), 0);

    ASSERT_EQ(Ini()->SetKeyValue("PilotListStyle", "Wide List", FALSE, FALSE), S_OK);
    EXPECT_STREQ(m_refList->GetListStyle(), "WideList");
    EXPECT_EQ(m_refList->GetList(), static_cast<OrvIComList*>(m_wide));
    // The position is carried over from the old list, and the line below shows that the data
    // object is reused, not built again from the references.
    EXPECT_EQ(m_wide->m_nItem, 2);
    EXPECT_EQ(m_wide->m_pListData, static_cast<IUnknown*>(m_refList->GetListData()));
    // Find goes to the new list.
    ASSERT_NE(m_refList->GetListSearch(), nullptr);
    NMKEY f3{{nullptr, ClOrvGuiDocRefList::kListId, NM_KEYDOWN}, VK_F3, 0};
    EXPECT_EQ(m_refList->OnListKeyDown(&f3), 1);
    ASSERT_EQ(m_refList->m_findTargets.size(), 1u);
    // Searching through the recorded target shows where it really leads: the search interface was
    // exchanged together with the list.
    m_refList->m_findTargets[0]->Search("Вега", 0);
    EXPECT_EQ(m_wide->m_calls.back(), "Search Вега");
}

TEST_F(ClDocRefTest, BeforeTheListIsLoadedAStyleChangeFails)
{
    Configure(kRefKeys);
    ASSERT_EQ(Make(), S_OK);
    // A style change replaces a list that is there; it does not load the first one. That remains
    // the job of LoadList.
    EXPECT_EQ(m_refList->ChangeListStyle("WideList"), E_FAIL);
    EXPECT_EQ(m_refList->GetList(), nullptr);
}

TEST_F(ClDocRefCmdTest, AStyleWhoseListCannotBeMadeLeavesNoListUntilAGoodOne)
{
    Ready();
    m_std->m_nItem = 1;
    // With a selection the binder command would be on, so its disabled state below is due to the
    // missing list alone.
    m_std->m_bSelection = TRUE;
    // The old list is already gone when the new one fails, so the object stays without a list. The
    // stored style remains the last one that worked.
    EXPECT_EQ(m_refList->ChangeListStyle("Broken"), E_FAIL);
    EXPECT_EQ(m_refList->GetList(), nullptr);
    EXPECT_EQ(m_refList->GetListSearch(), nullptr);
    EXPECT_STREQ(m_refList->GetListStyle(), "StdList");

    // Keys, commands and translation do nothing; every command is off.
    NMKEY f3{{nullptr, ClOrvGuiDocRefList::kListId, NM_KEYDOWN}, VK_F3, 0};
    EXPECT_EQ(m_refList->OnListKeyDown(&f3), 0);
    NMKEY other{{nullptr, ClOrvGuiDocRefList::kListId, NM_KEYDOWN}, VK_RETURN, 0};
    EXPECT_EQ(m_refList->OnListKeyDown(&other), 0);
    for (UINT id : {ID_SORT, ID_ADD_TO_BINDER, ID_ADD_TO_FAVORITES, static_cast<UINT>(ID_FILE_SAVE_AS), ID_FIND_TEXT,
                    ID_REF_TO_VIEW, ID_INDICATOR_DOCSTATUS}) {
        // Update also requires that a handler answered, so each command is switched off by its
        // handler. Run then calls the same handler, which must cope with having no list.
        EXPECT_FALSE(Update(id).m_bEnabled) << id;
        Run(id);
    }
    EXPECT_TRUE(m_refList->m_findTargets.empty());
    EXPECT_TRUE(m_refList->m_host.empty());
    MSG key{nullptr, WM_KEYDOWN, VK_RETURN, 0};
    EXPECT_FALSE(GuiObj()->PreTranslateMessage(&key, nullptr));
    EXPECT_FALSE(GuiObj()->OnCmdMsg(ID_FIND_TEXT, CN_COMMAND, nullptr, nullptr, nullptr));

    // A good style, the one shown before included, brings a list back at
    // the position it had.
    EXPECT_EQ(m_refList->ChangeListStyle("StdList"), S_OK);
    EXPECT_EQ(m_refList->GetList(), static_cast<OrvIComList*>(m_std));
    EXPECT_EQ(m_std->m_nItem, 1);
    EXPECT_TRUE(Update(ID_FIND_TEXT).m_bEnabled);
    EXPECT_EQ(m_refList->ChangeListStyle("StdList"), 0);
}

TEST_F(ClDocRefCmdTest, TheStatusPaneShowsTheItemOfTheCount)
{
    // Four more on top of the fixture's three references make seven, added before Ready so that
    // the opened list includes them.
    for (ULONG number : {24u, 25u, 26u, 27u})
        m_refs->AddItem(RefDocument(number, "docs/more.htm"));
    Ready();
    m_std->m_nItem = 2;
    ClCmdState ui = Update(ID_INDICATOR_DOCSTATUS);
    EXPECT_TRUE(ui.m_bEnabled);
    // The item index counts from zero and the display from one: index 2 of 7 reads "3 / 7". The
    // two tabs are part of the text.
    EXPECT_EQ(ui.m_text, "\t\t3 / 7");
}

TEST_F(ClDocRefCmdTest, TheCommandsAreOnWhenTheirObjectsAre)
{
    Ready();
    EXPECT_TRUE(Update(ID_SORT).m_bEnabled);
    EXPECT_TRUE(Update(ID_FIND_TEXT).m_bEnabled);
    EXPECT_TRUE(Update(ID_REF_TO_VIEW).m_bEnabled);
    EXPECT_TRUE(Update(ID_FILE_SAVE_AS).m_bEnabled);
    // The binder is the base's; favourites need the common base.
    ASSERT_NE(m_refList->GetBinderDialog(), nullptr);
    // The dialog exists but nothing is selected; the command needs both. For the favourites the
    // selection is there and the dialog is missing, so that one stays off.
    EXPECT_FALSE(Update(ID_ADD_TO_BINDER).m_bEnabled);
    m_std->m_bSelection = TRUE;
    EXPECT_TRUE(Update(ID_ADD_TO_BINDER).m_bEnabled);
    EXPECT_EQ(m_refList->GetFavoritesDialog(), nullptr);
    EXPECT_FALSE(Update(ID_ADD_TO_FAVORITES).m_bEnabled);

    // Sorting takes the chosen sort on OK only.
    m_refList->m_sortChosen = {0, 0};
    // This first run ends without IDOK and must not touch the list. The count of exactly one below
    // covers it, since a wrongly applied sort would be recorded twice.
    Run(ID_SORT);
    m_refList->m_sortAnswer = IDOK;
    Run(ID_SORT);
    EXPECT_EQ(m_std->m_calls.back(), "SetSortIndex 0 0");
    EXPECT_EQ(std::count(m_std->m_calls.begin(), m_std->m_calls.end(), "SetSortIndex 0 0"), 1);

    // Find searches the list.
    Run(ID_FIND_TEXT);
    // The target is the very interface the object returns, not another wrapper around the list.
    EXPECT_EQ(m_refList->m_findTargets, std::vector<ISfcLocalSearch*>{m_refList->GetListSearch()});
}

TEST_F(ClDocRefCmdTest, TheReferenceToTheViewNamesThisObjectAndItsListItem)
{
    Ready();
    m_std->m_nItem = 1;
    Run(ID_REF_TO_VIEW);
    ASSERT_EQ(m_refList->m_host.size(), 1u);
    EXPECT_EQ(m_refList->m_host[0].code, SFC_UCMD_REFERENCE);
    EXPECT_TRUE(m_refList->m_host[0].posted);
    const std::string& text = m_refList->m_host[0].text;
    EXPECT_NE(text.find("{base}/Refs"), std::string::npos) << text;
    // The position is written in hexadecimal, so item 1 appears as 0x1.
    EXPECT_NE(text.find("LstItem=0x1"), std::string::npos) << text;
    // Not posted: freed here.
    m_refList->m_bRefusePosts = true;
    Run(ID_REF_TO_VIEW);
    // Still the one message from the first run: a refused post adds none.
    EXPECT_EQ(m_refList->m_host.size(), 1u);
}

TEST_F(ClDocRefCmdTest, SavingTitlesWithTheBaseAndHeadsWithTheObjectsName)
{
    // An empty base name opens the file with a null title, while an unknown base stops the command
    // before the saver is called. An empty object name affects only the header, which then arrives
    // as null.
    const struct {
        const char* keys;      // the object's name
        const char* baseName;  // null: the master does not know the base
        std::vector<std::string> calls;
        const char* header;
    } cases[] = {
        {"Name = Ссылки\n", "X", {"OpenFile 0 База данных: X", "WriteItem 3 []", "Close"},
         "\r\nСсылки:\r\n\r\n------\r\n"},
        {"", "X", {"OpenFile 0 База данных: X", "WriteItem 3 []", "Close"}, "(none)"},
        {"Name = Ссылки\n", "", {"OpenFile 0 (none)", "WriteItem 3 []", "Close"}, "\r\nСсылки:\r\n\r\n------\r\n"},
        {"Name = Ссылки\n", nullptr, {}, ""},
    };
    for (const auto& c : cases) {
        Ready(std::string(c.keys) + "PilotListStyle = StdList\n");
        auto* saver = new ClRefSaver;
        m_refList->TestSetSaver(saver);
        {
            // The master is registered only while the command runs; leaving the block withdraws it
            // before the results are checked.
            std::unique_ptr<ClKnownBase> known;
            if (c.baseName)
                known = std::make_unique<ClKnownBase>(Ini(), c.baseName);
            Run(ID_FILE_SAVE_AS);
        }
        EXPECT_EQ(saver->m_calls, c.calls) << c.keys << (c.baseName ? c.baseName : "(no base)");
        EXPECT_EQ(saver->m_header, c.header);
        // In the row without calls WriteItem never ran, so there is no current object to compare.
        if (!c.calls.empty()) {
            EXPECT_EQ(saver->m_current, static_cast<TavCurObj*>(m_doc));
        }
        // The object lets go of the saver first. The test's own reference kept it alive for the
        // checks above and is given up last.
        m_refList->TestSetSaver(nullptr);
        saver->Release();
    }
}

TEST_F(ClDocRefCmdTest, TheSelectionGoesToTheBinderOnlyWhenThereIsOne)
{
    Ready();
    // Run bypasses the disabled state, so the handler itself has to notice that nothing is
    // selected.
    Run(ID_ADD_TO_BINDER);
    EXPECT_EQ(ClRefBookMark::s_given, 0);
    m_std->m_bSelection = TRUE;
    Run(ID_ADD_TO_BINDER);
    EXPECT_EQ(ClRefBookMark::s_given, 1);
    Run(ID_ADD_TO_FAVORITES);  // no favourites dialog: nothing
    EXPECT_EQ(ClRefBookMark::s_given, 1);
}

}  // namespace
