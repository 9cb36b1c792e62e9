// The tab documents without a window: fake GUI objects answer ISrvObjID
// (their keys), OrvIViewState (a state text, and whether they show an
// address as it is) and ISrvGuiObj (idle time); a fake tab view records
// dropping its tabs, the tabs it activates and its initial update, which
// builds its tabs from the document's objects and lets the shown tab's
// object take its saved state, as the storage tab view does. The program's
// side is the test host; the dispatcher's codes are recorded.
#include <memory>

#include "classlib/services/srvenum.h"
#include "classlib/services/srvobjid.h"
#include "classlib/ui/sfctabviewroot.h"
#include "classlib/ui/srvguiobj.h"
#include "common/model/navhistory.h"
#include "guiobjects/orvnavifaces.h"
#include "shell/docs/guihistoryitem.h"
#include "shell/find/orvfindparam.h"
#include "shell/docs/ovidbdoc.h"
#include "shell/docs/ovitextdoc.h"
#include "shell/tests/navtestkit.h"

using navtest::Lower;
using navtest::NavTest;
using navtest::Url;
using shelltest::BaseId;

namespace {

using navtest::kTextDocLower;

// A tab object: keys, a state text, the address it shows as it is.
class ClFakeObject : public ISrvObjID, public OrvIViewState, public ISrvGuiObj {
public:
    // With viewState false the object denies OrvIViewState in QueryInterface, though it still has
    // the methods. A test may also switch the member later, before the document asks.
    ClFakeObject(const char* keyA, const char* keyB, bool viewState = true)
        : m_keyA(keyA), m_keyB(keyB), m_bViewState(viewState)
    {
    }
    virtual ~ClFakeObject() = default;

    STDMETHODIMP QueryInterface(REFIID iid, void** out) override
    {
        // Each interface is a separate base class, so the cast decides which pointer goes out.
        // IUnknown and ISrvObjID share one pointer, which keeps the object's identity the same
        // however it is asked for.
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_ISrvObjID))
            *out = static_cast<ISrvObjID*>(this);
        else if (IsEqualIID(iid, IID_OrvIViewState) && m_bViewState)
            *out = static_cast<OrvIViewState*>(this);
        else if (IsEqualIID(iid, IID_ISrvGuiObj))
            *out = static_cast<ISrvGuiObj*>(this);
        else {
            *out = nullptr;
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++m_refs; }
    STDMETHODIMP_(ULONG) Release() override
    {
        // The count is copied first, because after delete the member can no longer be read.
        const ULONG left = --m_refs;
        if (left == 0)
            delete this;
        return left;
    }

    // ISrvObjID
    STDMETHODIMP_(LPCSTR) GetName() override { return "tab"; }
    STDMETHODIMP_(LPCSTR) GetFullName() override { return "tab"; }
    STDMETHODIMP_(LPCSTR) GetShortName() override { return "tab"; }
    // The two keys go out as text, here the class key and below the object key. The fake view
    // turns both into numbers, and the object key is what the tests call the tab's number.
    STDMETHODIMP_(LPCSTR) GetClassID() override { return m_keyA.c_str(); }
    STDMETHODIMP_(LPCSTR) GetObjID() override { return m_keyB.c_str(); }
    STDMETHODIMP_(HICON) GetIcon() override { return nullptr; }

    // OrvIViewState
    STDMETHODIMP SaveState(CString* text, HWND) override
    {
        *text = m_state.c_str();
        return S_OK;
    }
    // Keeps the text both as the current state and in a list, so a test can check what was handed
    // over even after SetStates has replaced the state. The pane shows which tab's handle came
    // with it.
    STDMETHODIMP RestoreState(LPCSTR text, HWND pane) override
    {
        m_state = text;
        m_restored.push_back(text);
        m_lastPane = pane;
        return S_OK;
    }
    // The value carries a pointer to a ClOrvParam, whose path alone is compared. A miss answers
    // S_FALSE, which is still a success code, so a caller has to compare with S_OK and not merely
    // test for success.
    STDMETHODIMP IsShowing(ULONG_PTR value, HWND) override
    {
        const auto* param = reinterpret_cast<const ClOrvParam*>(value);
        return !m_showable.empty() && param != nullptr && param->m_strPath == m_showable.c_str() ? S_OK : S_FALSE;
    }

    // ISrvGuiObj
    STDMETHODIMP_(HWND) CreateGui(CREATESTRUCT*) override { return nullptr; }
    STDMETHODIMP_(BOOL) DestroyGui(CWnd*) override { return TRUE; }
    STDMETHODIMP_(void) SetFocus(HWND) override {}
    STDMETHODIMP_(void) OnActivate() override {}
    STDMETHODIMP_(void) OnDeactivate() override {}
    STDMETHODIMP_(BOOL) OnIdle(LONG count) override
    {
        m_idles.push_back(count);
        return m_bMoreIdle;
    }
    STDMETHODIMP_(LONG) InitialUpdate(BYTE*, LONG) override { return 0; }
    STDMETHODIMP_(LONG) OnUpdate(SFC_GUIUPDATE*, UINT) override { return 0; }
    STDMETHODIMP_(BOOL) OnCmdMsg(UINT, int, void*, AFX_CMDHANDLERINFO*, HWND) override { return FALSE; }
    STDMETHODIMP_(BOOL) PreTranslateMessage(MSG*, HWND) override { return FALSE; }

    std::string m_keyA;
    std::string m_keyB;
    bool m_bViewState;
    std::string m_state;
    std::string m_showable;  // the path it shows as it is; empty: none
    std::vector<std::string> m_restored;
    HWND m_lastPane = nullptr;
    std::vector<LONG> m_idles;
    BOOL m_bMoreIdle = FALSE;

private:
    // An object starts with one reference, which belongs to g_objects and is released in TearDown.
    ULONG m_refs = 1;
};

// The objects every enumerator of the test documents holds.
struct ClObjectSet {
    // Plain pointers, each standing for one reference that the set owns.
    ClFakeObject* m_pParent = nullptr;
    std::vector<ClFakeObject*> m_items;
    // Counts the enumerators made. A test reads it to tell a reload, which makes a new one, from a
    // move to a tab that is already there.
    int m_made = 0;
};
// Global because the documents build their enumerators themselves, and because several documents
// in one test must see the same objects.
ClObjectSet g_objects;

// A document window over the fake objects.
class ClTestTabDoc : public ClOviTextDoc {
public:
    // Stands in for reading the objects from a base: the parameter is ignored and the result is
    // built from g_objects, so an opening succeeds whatever address it gets.
    HRESULT GetObjEnum(ClOrvParam*, ISrvEnum** out) override
    {
        *out = nullptr;
        auto* made = new ClSfcEnum;
        made->InternalQueryInterface(&IID_ISrvEnum, reinterpret_cast<void**>(out));
        // The query gave the caller a reference of its own, so the one from creation is dropped
        // and the caller's is the only one left.
        made->InternalRelease();
        if (g_objects.m_pParent != nullptr) {
            g_objects.m_pParent->AddRef();
            (*out)->SetParent(static_cast<ISrvObjID*>(g_objects.m_pParent));
        }
        for (ClFakeObject* item : g_objects.m_items) {
            // A reference is added for each object handed over, so the one that g_objects holds is
            // still there for TearDown to release.
            item->AddRef();
            (*out)->Add(&IID_ISrvGuiObj, static_cast<ISrvObjID*>(item));
        }
        ++g_objects.m_made;
        return S_OK;
    }
};

// The tab view: one tab per object of its document, keys as numbers.
class ClFakeTabView : public ClSfcTabViewRoot {
public:
    explicit ClFakeTabView(ClOviTabDoc* doc) : m_pDoc(doc)
    {
        m_pDocument = doc;
        doc->AddView(this);
    }
    void OnDraw(CDC*) override {}
    // Builds the tabs anew and picks the one to show: the first whose object key equals the
    // document's current tab, otherwise tab 0. With the current tab at 2 and object keys 1, 2 and
    // 3, index 1 is shown. With no objects nothing is shown and no state is restored.
    void OnInitialUpdate() override
    {
        m_log.push_back("initial update");
        m_tabs.clear();
        m_cur = -1;
        ISrvEnum* objects = m_pDoc->GetObjects();
        for (int i = 0; objects != nullptr && i < objects->GetCount(); ++i) {
            IUnknown* item = nullptr;
            objects->GetItem(i, &item);
            // The cast goes through ISrvObjID because that is the pointer GetObjEnum put in. Going
            // straight from IUnknown to the class would be ambiguous, as the object has three
            // interface bases.
            auto* names = static_cast<ISrvObjID*>(static_cast<ClFakeObject*>(static_cast<ISrvObjID*>(item)));
            m_tabs.push_back({std::atoi(names->GetClassID()), std::atoi(names->GetObjID())});
            // A negative key never matches, so a current tab of -1, meaning none, cannot pick a
            // tab by accident.
            if (m_cur < 0 && m_tabs.back().second >= 0 && m_tabs.back().second == m_pDoc->GetCurTab())
                m_cur = i;
            item->Release();
        }
        if (m_cur < 0 && !m_tabs.empty())
            m_cur = 0;
        if (m_cur >= 0) {
            m_log.push_back("shows " + std::to_string(m_cur));
            // Comes after m_cur is set, so the view already reports the shown tab while the object
            // takes its state back.
            m_pDoc->RestoreObjectState(m_cur, static_cast<HWND>(GetGuiHandle(m_cur)));
        }
    }
    int GetTabCount() override { return static_cast<int>(m_tabs.size()); }
    int GetCurTabNum() override { return m_cur; }
    void ResetTabs(BOOL layout) override
    {
        m_log.push_back(std::string("reset ") + (layout ? "1" : "0"));
        m_tabs.clear();
        m_cur = -1;
    }
    // The index is not checked, and GetTabID uses it directly, so callers must pass the position
    // of an existing tab.
    BOOL SetCurBookMark(int index, BOOL) override
    {
        m_log.push_back("activate " + std::to_string(index));
        m_cur = index;
        return TRUE;
    }
    int GetTabID() override { return m_cur >= 0 ? m_tabs[static_cast<size_t>(m_cur)].second : -1; }
    // A made-up handle that tells the tabs apart: index 2 gives 0x102, the value the tests look
    // for in m_lastPane. It must never be used as a real window.
    void* GetGuiHandle(int index) override { return reinterpret_cast<void*>(static_cast<intptr_t>(0x100 + index)); }
    long UpdateTab(int, DWORD) override { return E_NOTIMPL; }
    // A key below 1 matches anything, and the first fit wins. With tabs (1,1), (1,2) and (2,3),
    // the keys -1 and 3 give position 2, while 1 and 0 give position 0.
    int GetTabPos(int keyA, int keyB) override
    {
        for (size_t i = 0; i < m_tabs.size(); ++i) {
            if ((keyA < 1 || m_tabs[i].first == keyA) && (keyB < 1 || m_tabs[i].second == keyB))
                return static_cast<int>(i);
        }
        return -1;
    }

    ClOviTabDoc* m_pDoc;
    std::vector<std::pair<int, int>> m_tabs;
    int m_cur = -1;
    std::vector<std::string> m_log;
};

// The dispatcher's codes with the address each carried.
class ClRecordingParts : public navtest::ClNavParts {
public:
    // Records and answers 1 without opening a window, so tests see exactly what would have been
    // navigated to. A query for folder 77 is recorded as code 2, the address, its flags, then
    // "folder 77", with "base" added when the parameter carries one.
    LRESULT Dispatch(UINT code, LPARAM param) override
    {
        std::string text = std::to_string(code);
        if (code == SFC_UCMD_NAVIGATE_PARAM) {
            const auto* address = reinterpret_cast<const ClOrvParam*>(param);
            text += " " + Url(*address) + " flags " + std::to_string(address->m_dwParamFlags);
            if (const auto* find = dynamic_cast<const ClOrvFindParam*>(address))
                text += " folder " + std::to_string(find->m_nFolderId) + (find->m_pDb != nullptr ? " base" : "");
        } else if (code == SFC_UCMD_NAVIGATE_TEXT) {
            text += std::string(" ") + reinterpret_cast<const CString*>(param)->GetString();
        }
        m_codes.push_back(text);
        return 1;
    }
    std::vector<std::string> m_codes;
};

class OviTabDocTest : public NavTest {
protected:
    void SetUp() override
    {
        NavTest::SetUp();
        // A fresh history: an earlier test's end took the library's away.
        GuiApp().InitLibrary();
        g_objects = ClObjectSet();
        g_objects.m_pParent = new ClFakeObject("9", "0");
        // The object keys 1 to 3 are one more than the positions 0 to 2. Tests use both: addresses
        // name the key, while SetCurBookMark and the pane handles go by position.
        g_objects.m_items = {new ClFakeObject("1", "1"), new ClFakeObject("1", "2"), new ClFakeObject("2", "3")};
    }
    void TearDown() override
    {
        // View and document go before the objects, because the document's enumerator was given
        // references to them.
        m_view.reset();
        m_doc.reset();
        g_objects.m_pParent->Release();
        for (ClFakeObject* item : g_objects.m_items)
            item->Release();
        g_objects = ClObjectSet();
        NavTest::TearDown();
    }
    // Not part of SetUp, because a test that needs its own configuration has to write it first.
    void Start()
    {
        StartNav();
        GuiSetShellParts(&m_parts);
        m_doc = std::make_unique<ClTestTabDoc>();
        // MFC deletes a closed document that has this flag set. Here the unique_ptr owns it, and
        // Back may close the window in the middle of a test.
        m_doc->m_bAutoDelete = FALSE;
        m_view = std::make_unique<ClFakeTabView>(m_doc.get());
    }
    std::string Address(const std::string& tail) const
    {
        return "orvp://" + BaseId(1) + "/" + kTextDocLower + tail;
    }
    // Opens the document directly, with the object prefix set, as a new window would be opened.
    // Navigate below goes through the command channel instead and sets no prefix.
    BOOL Open(const std::string& tail, LONG marker = 0)
    {
        ClOrvParam param;
        param.ClOrvURL::Parse(Address(tail).c_str(), 1);
        param.m_strObjPrefix = kTextDocLower.c_str();
        param.m_lUserValue = marker;
        return m_doc->OpenParam(&param);
    }
    BOOL Navigate(const std::string& tail, LONG marker = 0)
    {
        ClOrvParam param;
        param.ClOrvURL::Parse(Address(tail).c_str(), 1);
        param.m_lUserValue = marker;
        return static_cast<BOOL>(m_doc->OnUserCommand(SFC_UCMD_NAVIGATE_PARAM, reinterpret_cast<LPARAM>(&param)));
    }
    void Command(UINT id) { m_doc->OnCmdMsg(id, CN_COMMAND, nullptr, nullptr); }
    // Gives recognisable states: the prefix "s" makes "sp" for the parent and "s0" to "s2" for the
    // items. States returns them in the same order, parent first.
    static void SetStates(const char* prefix)
    {
        g_objects.m_pParent->m_state = std::string(prefix) + "p";
        for (size_t i = 0; i < g_objects.m_items.size(); ++i)
            g_objects.m_items[i]->m_state = prefix + std::to_string(i);
    }
    static std::vector<std::string> States()
    {
        std::vector<std::string> states{g_objects.m_pParent->m_state};
        for (ClFakeObject* item : g_objects.m_items)
            states.push_back(item->m_state);
        return states;
    }
    ClOrvHistory* History() const { return GuiApp().History(); }

    ClRecordingParts m_parts;
    std::unique_ptr<ClTestTabDoc> m_doc;
    std::unique_ptr<ClFakeTabView> m_view;
};

TEST_F(OviTabDocTest, TheTabComesFromTheAddressOrTheObjectThatShowsIt)
{
    struct Case {
        std::string tail;
        int showing;  // the item that shows the address as it is; -1: none
        int tab;
    };
    // A number after the slash or backslash wins, even when another object shows the address.
    // Where it is -1, not a number or absent, the object that shows the path decides: item 1 gives
    // its key 2, item 2 gives 3. With neither, the tab is -1.
    const Case cases[] = {
        {"/3::a.htm", -1, 3}, {"/3/x::a.htm", 1, 3},          {"\\2::a.htm", -1, 2},
        {"/-1::a.htm", 1, 2}, {"/x::a.htm", 2, 3},            {"::a.htm", 1, 2},
        {"/-1::a.htm", -1, -1},
    };
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tail);
        m_doc = std::make_unique<ClTestTabDoc>();
        m_doc->m_bAutoDelete = FALSE;
        m_view = std::make_unique<ClFakeTabView>(m_doc.get());
        for (size_t i = 0; i < g_objects.m_items.size(); ++i)
            g_objects.m_items[i]->m_showable = static_cast<int>(i) == c.showing ? "a.htm" : "";
        ASSERT_TRUE(Open(c.tail));
        EXPECT_EQ(m_doc->GetCurTab(), c.tab);
        // The old tabs must be dropped before new ones are built, so this has to be the view's
        // first entry.
        EXPECT_EQ(m_view->m_log.front(), "reset 0");
    }
}

TEST_F(OviTabDocTest, AnAddressAnObjectShowsAsItIsReachesItWithoutAReload)
{
    Start();
    ASSERT_TRUE(Open("/2::a.htm"));
    ASSERT_EQ(g_objects.m_made, 1);
    // Cleared so that the check below sees only what the navigation did and not the opening.
    m_view->m_log.clear();
    g_objects.m_items[2]->m_showable = "b.htm";
    ASSERT_TRUE(Navigate("/3::b.htm"));
    EXPECT_EQ(g_objects.m_made, 1);
    // The object gets the whole address as its state text, along with the handle of its own pane,
    // since no state was saved for this address.
    EXPECT_EQ(g_objects.m_items[2]->m_restored, std::vector<std::string>{Address("/3::b.htm")});
    EXPECT_EQ(g_objects.m_items[2]->m_lastPane, reinterpret_cast<HWND>(0x102));
    EXPECT_EQ(m_view->m_log, std::vector<std::string>{"activate 2"});
    EXPECT_EQ(m_windows.m_calls.back(), "restore frame");
}

TEST_F(OviTabDocTest, BackInTheFirstStateOfAWindowClosesIt)
{
    Start();
    // This item takes position 0, so the window's first state lands at 1 and Back has somewhere to
    // return to.
    History()->AddHItem();  // the window this one was opened from
    ASSERT_TRUE(Open("/1::a.htm"));
    EXPECT_EQ(History()->GetCurrent(), 1);
    SetStates("s");
    m_windows.m_calls.clear();
    Command(ID_BACK);
    EXPECT_EQ(m_windows.m_calls, std::vector<std::string>{"close frame"});
    EXPECT_EQ(History()->GetCurrent(), 0);
    // Its state was kept for Forward.
    auto* item = dynamic_cast<ClOrvGuiHistoryItem*>(History()->GetHItem(1, TRUE));
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->m_bCloseOnBack);
    // Four states are the parent's and those of the three items. The parent comes first, so state
    // 2 belongs to item 1, whose text is "s1".
    ASSERT_EQ(item->GetStateCount(), 4);
    EXPECT_EQ(std::string(item->GetState(2).m_strState), "s1");
}

TEST_F(OviTabDocTest, ForwardAfterBackReopensTheTabAndRestoresEachState)
{
    Start();
    ASSERT_TRUE(Open("/2::a.htm"));
    SetStates("s");
    ASSERT_TRUE(Navigate("::b.htm"));
    EXPECT_EQ(History()->GetCurrent(), 1);
    // Position 2 holds the object with key 3. The address of b.htm names no tab, so only the
    // history item can bring this choice back on Forward.
    m_view->SetCurBookMark(2, TRUE);  // the user moves to the tab numbered 3
    SetStates("t");

    // Back has to save the "t" states into the item being left before it restores the "s" states,
    // or Forward below would find nothing to put back.
    Command(ID_BACK);
    EXPECT_EQ(History()->GetCurrent(), 0);
    EXPECT_EQ(Lower(Url(*m_doc->GetParam())), Lower(Address("/2::a.htm")));
    EXPECT_EQ(m_doc->GetCurTab(), 2);
    EXPECT_EQ(m_view->GetTabID(), 2);
    EXPECT_EQ(States(), (std::vector<std::string>{"sp", "s0", "s1", "s2"}));

    Command(ID_FORWARD);
    EXPECT_EQ(History()->GetCurrent(), 1);
    EXPECT_EQ(Lower(Url(*m_doc->GetParam())), Lower(Address("::b.htm")));
    // The tab is 3 although the address names none, so it was taken from the state saved when Back
    // was chosen.
    EXPECT_EQ(m_view->GetTabID(), 3);
    EXPECT_EQ(States(), (std::vector<std::string>{"tp", "t0", "t1", "t2"}));
    EXPECT_EQ(g_objects.m_items[2]->m_lastPane, reinterpret_cast<HWND>(0x102));
}

TEST_F(OviTabDocTest, RestoringStopsAtAnObjectWhoseKeysChanged)
{
    Start();
    ASSERT_TRUE(Open("::a.htm"));
    SetStates("s");
    ASSERT_TRUE(Navigate("::b.htm"));
    SetStates("t");
    // Changed after the "s" states were saved with key 2, so the saved state of item 1 no longer
    // fits its object.
    g_objects.m_items[1]->m_keyB = "7";
    Command(ID_BACK);
    // The parent and item 0 are restored, then item 1 fails the key check. Item 2 keeps "t2"
    // although its own keys still fit, because restoring ends at the first mismatch instead of
    // skipping it.
    EXPECT_EQ(States(), (std::vector<std::string>{"sp", "s0", "t1", "t2"}));
}

TEST_F(OviTabDocTest, ObjectsWithoutAStateArePassedOver)
{
    Start();
    g_objects.m_items[0]->m_bViewState = false;
    ASSERT_TRUE(Open("::a.htm"));
    SetStates("s");
    ASSERT_TRUE(Navigate("::b.htm"));
    auto* item = dynamic_cast<ClOrvGuiHistoryItem*>(History()->GetHItem(0, TRUE));
    ASSERT_NE(item, nullptr);
    ASSERT_EQ(item->GetStateCount(), 3);
    // Item 0 saved nothing, so the state after the parent's is that of item 1, with object key 2.
    EXPECT_EQ(std::string(item->GetState(1).m_strKeyB), "2");
    SetStates("t");
    Command(ID_BACK);
    // Item 0 keeps "t0", as it has no state to restore, and the items after it are still restored.
    // Unlike a changed key, a missing interface does not end the run.
    EXPECT_EQ(States(), (std::vector<std::string>{"sp", "t0", "s1", "s2"}));
}

TEST_F(OviTabDocTest, TheTreesOwnNavigationAddsNoHistoryItem)
{
    Start();
    ASSERT_TRUE(Open("::a.htm"));
    const LONG mark = History()->GetMark();
    const INT_PTR stored = History()->GetStoredCount();
    // The marker travels in the parameter's user value. The address changes as usual, but the
    // history stays as it was and the document is left without a current item. The marker itself
    // is cleared, so it cannot affect a later navigation.
    ASSERT_TRUE(Navigate("::b.htm", kDirViewMarker));
    EXPECT_EQ(History()->GetMark(), mark);
    EXPECT_EQ(History()->GetStoredCount(), stored);
    EXPECT_EQ(m_doc->GetCurHItem(), nullptr);
    EXPECT_EQ(m_doc->GetParam()->m_lUserValue, 0);
    EXPECT_EQ(Lower(Url(*m_doc->GetParam())), Lower(Address("::b.htm")));
}

TEST_F(OviTabDocTest, ForwardToAnItemThatBeganAWindowOpensItAgain)
{
    Start();
    ASSERT_TRUE(Open("::a.htm"));
    // Another window opened from this one, with a made-up path, then closed by Back.
    ClTestTabDoc other;
    other.m_bAutoDelete = FALSE;
    ClOrvParam start;
    start.ClOrvURL::Parse(Address("/1::start.htm").c_str(), 1);
    ASSERT_TRUE(other.OpenParam(&start));
    // Marks the item's path as not to be reopened, which is why the address sent by Forward below
    // ends at the tab and lacks "::start.htm".
    other.GetCurHItem()->m_bNoRestore = TRUE;
    // The item is the first state of the other window, so Back closes that window and leaves the
    // history at the first document's item.
    other.OnCmdMsg(ID_BACK, CN_COMMAND, nullptr, nullptr);
    ASSERT_EQ(History()->GetCurrent(), 0);

    shelltest::ClTestCmdUI forward(ID_FORWARD);
    forward.DoUpdate(m_doc.get(), FALSE);
    EXPECT_EQ(forward.m_enabled, TRUE);
    Command(ID_FORWARD);
    // Forward does not load the item into this document but sends its address to the dispatcher,
    // whose code 2 opens an address given as a parameter.
    EXPECT_EQ(m_parts.m_codes, std::vector<std::string>{"2 " + Address("/1") + " flags 0"});
}

TEST_F(OviTabDocTest, NewQueryAndDuplicateWindowGoToTheDispatcher)
{
    WriteConfiguration("FindID = {E6D699A2-0A2B-11D4-9346-00605203251D}\n");
    Start();
    ClOrvParam param;
    param.ClOrvURL::Parse(Address("/2::a.htm").c_str(), 1);
    param.m_strObjPrefix = kTextDocLower.c_str();
    // Open does not set a base, so the parameter is filled in here; the query's parameter is
    // expected to carry the base on.
    param.m_pDb = Base(1);
    ASSERT_TRUE(m_doc->OpenParam(&param));
    // The value that comes with the code becomes the folder of the query. The menu command below
    // has no such value and gives folder 0.
    EXPECT_EQ(m_doc->OnUserCommand(SFC_UCMD_NEW_QUERY, 77), 1);
    Command(ID_NEW_QUERY);
    const std::string find = "2 OrvP://" + BaseId(1) + "/{E6D699A2-0A2B-11D4-9346-00605203251D} flags 1 folder ";
    ASSERT_EQ(m_parts.m_codes.size(), 2u);
    EXPECT_EQ(m_parts.m_codes[0], find + "77 base");
    EXPECT_EQ(m_parts.m_codes[1], find + "0 base");

    SetStates("s");
    Command(ID_DUPLICATE_WINDOW);
    ASSERT_EQ(m_parts.m_codes.size(), 3u);
    EXPECT_EQ(m_parts.m_codes[2], "2 " + Address("/2::a.htm") + " flags 0");
    auto* item = dynamic_cast<ClOrvGuiHistoryItem*>(History()->GetCurHItem(TRUE));
    ASSERT_NE(item, nullptr);
    // Before the address goes out, the current history item receives the shown tab and the four
    // object states.
    EXPECT_EQ(item->m_nTab, 2);
    EXPECT_EQ(item->GetStateCount(), 4);
}

// The base's search attributes are read when the command asks, not before.
TEST_F(OviTabDocTest, NewQueryIsOfferedWhenTheBaseHasSearchAttributes)
{
    // Base 1 has a search attribute, base 2 a search section without one,
    // base 3 no search section.
    m_baseKeys[1] = "FindAttributes = [Find1]\n";
    m_baseKeys[2] = "FindAttributes = [Find2]\n";
    // Find1 has a subsection that describes an attribute, while Find2 has only its class key. That
    // lets the test tell a base with a search section from one with something to search by.
    WriteConfiguration("", 3, "[Find1]\nFindClassID = 1\n[Find1\\Title]\nType = 3\n[Find2]\nFindClassID = 1\n");
    Start();
    struct SCase {
        int base;
        bool enabled;
    };
    for (const SCase& c : {SCase{1, true}, SCase{2, false}, SCase{3, false}}) {
        ClOrvParam param;
        param.ClOrvURL::Parse(("orvp://" + BaseId(c.base) + "/" + kTextDocLower + "::a.htm").c_str(), 1);
        param.m_strObjPrefix = kTextDocLower.c_str();
        param.m_pDb = Base(c.base);
        ASSERT_NE(param.m_pDb, nullptr);
        EXPECT_EQ(param.m_pDb->m_arrAttribs.GetCount(), 0) << "nothing read before the command asks";
        // The same document is opened on one base after another, so the state offered must follow
        // the base now open and not one seen before.
        ASSERT_TRUE(m_doc->OpenParam(&param));
        shelltest::ClTestCmdUI ui(ID_NEW_QUERY);
        m_doc->OnCmdMsg(ID_NEW_QUERY, CN_UPDATE_COMMAND_UI, &ui, nullptr);
        EXPECT_EQ(ui.m_enabled, c.enabled ? TRUE : FALSE) << "base " << c.base;
    }
}

TEST_F(OviTabDocTest, IdleTimeGoesToEachObjectUntilOneWantsMore)
{
    Start();
    ASSERT_TRUE(Open("::a.htm"));
    // Item 0 answers FALSE and the round goes on to item 1, whose TRUE ends it. Item 2 therefore
    // gets no call, and the parent is not part of the round at all.
    g_objects.m_items[1]->m_bMoreIdle = TRUE;
    m_doc->OnIdle();
    EXPECT_EQ(g_objects.m_items[0]->m_idles, std::vector<LONG>{1});
    EXPECT_EQ(g_objects.m_items[1]->m_idles, std::vector<LONG>{1});
    EXPECT_TRUE(g_objects.m_items[2]->m_idles.empty());
    EXPECT_TRUE(g_objects.m_pParent->m_idles.empty());
}

TEST_F(OviTabDocTest, ADocumentWindowWithoutABaseUsesTheStartList)
{
    WriteConfiguration("_DbListStart = [DbListStart]\n", 1, "\n[DbListStart]\nDbListStartDoc = <MainDir>/start.htm\n");
    StartNav();
    // A real ClOviTextDoc, because ClTestTabDoc replaces GetObjEnum, the method under test here.
    ClOviTextDoc doc;
    doc.m_bAutoDelete = FALSE;
    // Gives the history a current item, which the call below has to mark as not to be restored.
    GuiApp().History()->AddHItem();
    ClOrvParam param;
    param.ClOrvURL::Parse(("orvp://{00000000-0000-0000-0000-000000000000}/" + kTextDocLower).c_str(), 1);
    ISrvEnum* objects = nullptr;
    // The section names no objects: no enumerator, but the start page is set.
    EXPECT_EQ(doc.GetObjEnum(&param, &objects), E_FAIL);
    EXPECT_EQ(objects, nullptr);
    // The parameter is changed even though the call fails: its path becomes the section's start
    // page, with <MainDir> replaced by the test's directory.
    EXPECT_EQ(std::string(param.m_strPath), m_dir.string() + "/start.htm");
    auto* current = dynamic_cast<ClOrvGuiHistoryItem*>(GuiApp().History()->GetCurHItem(TRUE));
    ASSERT_NE(current, nullptr);
    EXPECT_TRUE(current->m_bNoRestore);
}

TEST_F(OviTabDocTest, ADocumentWindowThatCannotOpenSaysSo)
{
    StartNav();
    ClOviTextDoc doc;
    doc.m_bAutoDelete = FALSE;
    ClOrvParam param;
    param.ClOrvURL::Parse(("orvp://{00000000-0000-0000-0000-000000000000}/" + kTextDocLower).c_str(), 1);
    EXPECT_FALSE(doc.OpenParam(&param));
    ASSERT_EQ(m_boxes.m_calls.size(), 1u);
    EXPECT_EQ(m_boxes.m_calls[0].m_text, "Документ недоступен.");
    ClOviDbDoc base;
    ISrvEnum* objects = nullptr;
    // Without a parameter there is nothing to look up, and the call must fail without touching the
    // null pointer.
    EXPECT_EQ(base.GetObjEnum(nullptr, &objects), E_FAIL);
}

TEST_F(OviTabDocTest, HelpOpensThePagesOfEachWindowKind)
{
    Start();
    ClOviDbDoc base;
    base.OnCmdMsg(ID_ORV_HELP, CN_COMMAND, nullptr, nullptr);
    m_doc->OnCmdMsg(ID_ORV_HELP, CN_COMMAND, nullptr, nullptr);
    // Code 1 carries the address as text. The names in angle brackets are still in it, so
    // replacing them is left to whoever handles the code.
    EXPECT_EQ(m_parts.m_codes, (std::vector<std::string>{"1 OrvP://<DBID_HELP>/<RefID>::HELP_PILOT",
                                                         "1 OrvP://<DBID_HELP>/<RefID>::HELP_DOC"}));
}

}  // namespace
