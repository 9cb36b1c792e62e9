// The multi-base search without a window: the query's tokens, when typing
// and the proximity bar start the search again (over a fake timer), the
// tick states of the tree and its filling from a storage-master
// configuration, the search over fake bases stepped in idle time with one
// progress bar over all of them, and the hits kept as references in a
// fake common base with the address that opens them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <deque>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "classlib/services/msgboxhook.h"
#include "classlib/services/progressnotify.h"
#include "common/model/hilightdata.h"
#include "common/model/nfdatabase.h"
#include "common/model/orvdocparam.h"
#include "common/model/query.h"
#include "common/model/tests/inquiryfakes.h"
#include "common/model/tests/storagemastertestkit.h"
#include "shell/find/multifindchanges.h"
#include "shell/find/multifindsearch.h"
#include "shell/find/multifindstore.h"
#include "shell/find/multifindtree.h"
#include "shell/find/querytokens.h"
#include "shell/tests/multifindfixture.h"
#include "contracts/tavinterfaces.h"

namespace {

namespace fs = std::filesystem;

// Returns plain strings so that a case can be compared with a vector in one step and gtest can
// print the difference.
std::vector<std::string> TokensOf(const char* text)
{
    ClQueryTokens tokens;
    tokens.Split(text);
    std::vector<std::string> out;
    for (const CString& token : tokens.Tokens())
        out.emplace_back(token.GetString());
    return out;
}

TEST(QueryTokensTest, SplitsWordsAndOperatorsInTurn)
{
    // An operator or bracket is a token of its own even with no blank beside it, as in "a|b". A
    // hyphen and a trailing '*' stay inside their word, and text made of punctuation alone gives
    // no token at all.
    const struct {
        const char* text;
        std::vector<std::string> tokens;
    } cases[] = {
        {"мама & !папа", {"мама", "&", "", "!", "папа", ""}},
        {"Ёж-ик", {"Ёж-ик", ""}},
        {"a|b", {"a", "|", "b", ""}},
        {"  ,.;  ", {}},
        {"", {}},
        {"(ТЕКСТ*) | слово", {"", "(", "ТЕКСТ*", ")", "", "|", "слово", ""}},
        {"ї є і ў", {"ї", "", "є", "", "і", "", "ў", ""}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TokensOf(c.text), c.tokens) << c.text;
}

TEST(QueryTokensTest, EqualityIgnoresBlanksButNotOperatorsOrCase)
{
    // Runs of blanks and trailing blanks make no difference, while a letter's case, an operator or
    // an extra word does. OnlyAChangedTokenListRestarts relies on the same rule when "abc" becomes
    // "abc   ".
    const struct {
        const char* a;
        const char* b;
        bool equal;
    } cases[] = {
        {"a  b", "a b", true},
        {"abc", "abc   ", true},
        {"a|b", "a b", false},
        {"Слово", "слово", false},
        {"a b", "a b c", false},
    };
    for (const auto& c : cases) {
        ClQueryTokens a;
        ClQueryTokens b;
        a.Split(c.a);
        b.Split(c.b);
        EXPECT_EQ(a == b, c.equal) << c.a << " / " << c.b;
    }
}

// A timer over a clock the test advances one millisecond at a time.
class ClFakeTimer : public IOrvMultiFindTimer {
public:
    BOOL SetTimer(UINT id, UINT elapseMs) override
    {
        // A failing call leaves before touching m_nId and m_due, so no timer gets armed by it.
        if (m_bFailing)
            return FALSE;
        m_nId = id;
        // The due time is absolute, and there is a single slot: setting the timer again moves the
        // due time. Set at 0 for 300 ms it is due at 300; set again at 100 it is due at 400.
        m_due = m_now + elapseMs;
        return TRUE;
    }
    void KillTimer(UINT id) override
    {
        // Killing some other id leaves the armed timer alone; 0 in m_nId means that none is armed.
        if (id == m_nId)
            m_nId = 0;
    }
    // Advances to time, firing the timer when due; the times of the restarts.
    std::vector<uint64_t> RunTo(uint64_t time, ClOrvMultiFindChanges& changes)
    {
        std::vector<uint64_t> restarts;
        while (m_now < time) {
            ++m_now;
            // OnTimer stands last in the condition, so it is called only when the timer is armed
            // and due, and its result says whether the search restarts. The fake does not disarm
            // itself: until KillTimer is called, OnTimer would be called again at each further
            // millisecond.
            if (m_nId == ClOrvMultiFindChanges::kTimerId && m_now >= m_due && changes.OnTimer())
                restarts.push_back(m_now);
        }
        return restarts;
    }

    uint64_t m_now = 0;
    // Has a meaning only while m_nId is not 0.
    uint64_t m_due = 0;
    UINT m_nId = 0;
    // Makes SetTimer return FALSE, for the path that has to do without a timer.
    bool m_bFailing = false;
};

class MultiFindChangesTest : public ::testing::Test {
protected:
    ClFakeTimer m_timer;
    CString m_texts[2];
    // Declared after the timer and the texts it refers to, so it is built after them and destroyed
    // before them. The callback reads m_texts when it is called, so a test sets the text first and
    // then reports the edit.
    ClOrvMultiFindChanges m_changes{&m_timer, [this](int box) { return m_texts[box]; }};
};

// The edit at 0 would be due at 300, but the one at 100 puts that off to 400. Both together give
// one restart, at 400, and none in the rest of the 2000 ms.
TEST_F(MultiFindChangesTest, EditsAreGatheredUntilQuietFor300Ms)
{
    m_texts[0] = "мама";
    EXPECT_FALSE(m_changes.OnEditChange(ClOrvMultiFindChanges::kFindBox));
    EXPECT_TRUE(m_timer.RunTo(100, m_changes).empty());
    m_texts[0] = "мама папа";
    EXPECT_FALSE(m_changes.OnEditChange(ClOrvMultiFindChanges::kFindBox));
    EXPECT_EQ(m_timer.RunTo(2000, m_changes), std::vector<uint64_t>{400});
    EXPECT_FALSE(m_changes.IsTimerPending());
}

TEST_F(MultiFindChangesTest, OnlyAChangedTokenListRestarts)
{
    m_texts[1] = "abc";
    m_changes.OnEditChange(ClOrvMultiFindChanges::kExcludeBox);
    // RunTo includes its end time, so an edit made at 0 and due at 300 still fires within
    // RunTo(300).
    EXPECT_EQ(m_timer.RunTo(300, m_changes).size(), 1u);

    m_texts[1] = "abc   ";
    m_changes.OnEditChange(ClOrvMultiFindChanges::kExcludeBox);
    // The edit at 300 is due at 600, well inside this run. The missing restart therefore comes
    // from the equal token lists, not from a timer that had no time to fire.
    EXPECT_TRUE(m_timer.RunTo(1000, m_changes).empty());

    m_texts[1] = "abc|";
    m_changes.OnEditChange(ClOrvMultiFindChanges::kExcludeBox);
    // The added "|" is a new token, so the edit made at 1000 gives its restart before 2000.
    EXPECT_EQ(m_timer.RunTo(2000, m_changes).size(), 1u);
}

TEST_F(MultiFindChangesTest, WithoutATimerTheEditIsHandledAtOnce)
{
    m_timer.m_bFailing = true;
    m_texts[0] = "слово";
    // With no timer to wait for, the comparison is made inside OnEditChange and its result
    // returned. The new tokens are kept too: the second call finds the same text and returns
    // FALSE.
    EXPECT_TRUE(m_changes.OnEditChange(ClOrvMultiFindChanges::kFindBox));
    EXPECT_FALSE(m_changes.OnEditChange(ClOrvMultiFindChanges::kFindBox));
}

TEST_F(MultiFindChangesTest, TrackbarRestartsOnANewPositionUnlessDragging)
{
    // The steps run in order on one object, so each result depends on the position the earlier
    // ones left. Dragging to 9 must not store the 9, or the release at 9 would no longer count as
    // a new position.
    const struct {
        UINT code;
        int position;
        bool restart;
    } steps[] = {
        {5, 9, false},  // dragged: the thumb tracks
        {4, 9, true},   // released at a new position
        {8, 9, false},  // the end of the drag: not a position code
        {4, 9, false},  // the same position again
        {1, 10, true},  // a line down by the keyboard
        {8, 11, false},
    };
    EXPECT_EQ(m_changes.Proximity(), 6);
    for (const auto& step : steps)
        EXPECT_EQ(m_changes.OnTrackbar(step.code, step.position), step.restart) << step.code << " " << step.position;
    // The last step reported 11 with a code that carries no position, so the 10 from the step
    // before it stays.
    EXPECT_EQ(m_changes.Proximity(), 10);
}

// root { G1 { A, B }, G2 { Sub { C, D }, E } }
class MultiFindTickTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_root.m_strText = "root";
        SMultiFindItem* g1 = Add(&m_root, "G1");
        Add(g1, "A");
        Add(g1, "B");
        SMultiFindItem* g2 = Add(&m_root, "G2");
        SMultiFindItem* sub = Add(g2, "Sub");
        Add(sub, "C");
        Add(sub, "D");
        Add(g2, "E");
    }
    // The children are held by unique_ptr, so the returned pointers and those in m_items stay
    // valid while m_children grows. The names serve as keys and must differ within the tree.
    SMultiFindItem* Add(SMultiFindItem* parent, const char* text)
    {
        parent->m_children.push_back(std::make_unique<SMultiFindItem>());
        SMultiFindItem* item = parent->m_children.back().get();
        item->m_strText = text;
        item->m_pParent = parent;
        m_items[text] = item;
        return item;
    }
    // Goes down the whole subtree and writes the states directly, without Toggle, so that a case
    // starts from a known state whatever the one before it left.
    static void Untick(SMultiFindItem* item)
    {
        item->m_nState = kOrvUnticked;
        for (const auto& child : item->m_children)
            Untick(child.get());
    }
    // The states depth first: '.' unticked, 'x' ticked, '~' partly.
    static void States(const SMultiFindItem* item, std::string* out)
    {
        *out += ".x~"[item->m_nState];
        for (const auto& child : item->m_children)
            States(child.get(), out);
    }

    SMultiFindItem m_root;
    std::map<std::string, SMultiFindItem*> m_items;
};

TEST_F(MultiFindTickTest, ToggleSetsDescendantsAndOnlyTheDirectParent)
{
    // The root is a member and not made by Add, so it has to be entered by hand for the cases that
    // toggle it.
    m_items["root"] = &m_root;
    // Toggling "C" makes Sub partly ticked but leaves G2 unticked, since the change goes up one
    // level only. For the same reason the root stays ticked after {"root", "A"}, although G1 below
    // it is now partly ticked. A partly ticked item is cleared by a toggle, with all below it, as
    // {"A", "G1"} shows.
    const struct {
        std::vector<const char*> toggles;
        const char* states;  // root G1 A B G2 Sub C D E
    } cases[] = {
        {{"A"}, ".~x......"},
        {{"G1"}, "~xxx....."},
        {{"A", "B"}, ".xxx....."},
        {{"root"}, "xxxxxxxxx"},
        {{"root", "root"}, "........."},
        {{"root", "A"}, "x~.xxxxxx"},
        {{"root", "A", "root"}, "........."},
        {{"A", "G1"}, "........."},
        {{"C"}, ".....~x.."},
        {{"C", "E"}, "....~~x.x"},
        {{"C", "D", "E"}, "....xxxxx"},
    };
    for (const auto& c : cases) {
        Untick(&m_root);
        for (const char* name : c.toggles)
            ClOrvMultiFindTree::Toggle(m_items.at(name));
        std::string states;
        States(&m_root, &states);
        EXPECT_EQ(states, c.states) << c.toggles.size() << " toggles, first " << c.toggles[0];
    }
}

class MultiFindFillTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The former mode is kept so that TearDown can put it back for the tests that follow in
        // the same process.
        m_wasSilent = SfcSetSilentMode(TRUE);
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        m_dir = fs::temp_directory_path() / ("multifind_" + std::to_string(::getpid()));
        fs::create_directories(m_dir);
        CoSetComponentFolders({mastertest::FakeServerDir().string()});
    }
    void TearDown() override
    {
        // The master goes first, while the component folders are still set and the folder with the
        // configuration it was made from still exists.
        m_master.reset();
        CoSetComponentFolders({});
        fs::remove_all(m_dir);
        SfcSetSilentMode(m_wasSilent);
    }
    static void Lines(const SMultiFindItem* item, int depth, std::vector<std::string>* out)
    {
        // One space for each level, '*' for a bold item and " ticked" for any state but unticked.
        // As the expected lines hold no " ticked", the comparison also checks that Fill leaves all
        // items unticked.
        out->push_back(std::string(static_cast<size_t>(depth), ' ') + (item->m_bBold ? "*" : "") +
                       item->m_strText.GetString() + (item->m_nState != kOrvUnticked ? " ticked" : ""));
        for (const auto& child : item->m_children)
            Lines(child.get(), depth + 1, out);
    }

    fs::path m_dir;
    std::unique_ptr<ClNfStorageMaster> m_master;
    BOOL m_wasSilent = FALSE;
};

TEST_F(MultiFindFillTest, ListsVisibleFullTextBasesUnderTheirGroups)
{
    // The fixture puts storage StDaily into group "DAILY" while the group itself is called
    // "daily", so the line for "Утро" also shows that case does not matter in this match.
    m_master = MakeMultiFindMaster(m_dir, kMultiFindStorages, kMultiFindGroups);
    ClOrvMultiFindTree tree;
    tree.Fill(m_master.get());
    std::vector<std::string> lines;
    Lines(tree.Root(), 0, &lines);
    // "Законы" has only a base without a full-text attribute, "Пусто" no
    // storage: both are left out, as are the hidden base and the one
    // without a full-text attribute among the ungrouped ones.
    const std::vector<std::string> expected = {
        "Все БД",      " *Новости",       "  *Ежедневные", "   Утро",       "  Лента", "  Архив",
        " *Справка",   "  Руководство",   "  Вопросы",     " Свободная",
    };
    // The order counts as well: a sub-group comes before the bases of its parent group, and a base
    // without a group stands directly under the root, after the groups.
    EXPECT_EQ(lines, expected);

    // Each base's item carries its own full-text attribute.
    ClOrvMultiFindTree::Toggle(tree.Root());
    // Toggling the unticked root ticks the whole tree, yet the groups are not returned: of the ten
    // lines above, six are bases.
    const std::vector<SMultiFindItem*> leaves = tree.TickedLeaves();
    ASSERT_EQ(leaves.size(), 6u);
    for (const SMultiFindItem* leaf : leaves) {
        ASSERT_NE(leaf->m_pAttrib, nullptr);
        // The attribute has the same name in each base, so its owner's name is what tells whether
        // an item got the right one.
        EXPECT_STREQ(leaf->m_pAttrib->m_pOwner->GetName(), leaf->m_strText.GetString());
        EXPECT_STREQ(leaf->m_pAttrib->GetName(), "Слова");
    }
}

TEST_F(MultiFindFillTest, WithoutAMasterOnlyTheRootIsThere)
{
    ClOrvMultiFindTree tree;
    tree.Fill(nullptr);
    // A null master is accepted, and the root still gets its caption.
    EXPECT_STREQ(tree.Root()->m_strText.GetString(), "Все БД");
    EXPECT_TRUE(tree.Root()->m_children.empty());
    EXPECT_TRUE(tree.TickedLeaves().empty());
}

// A text search object: what it was made from.
class ClFakeTextObject : public IUnknown {
public:
    ClFakeTextObject(std::string text, uint32_t refine, uint32_t proximity)
        : m_text(std::move(text)), m_refine(refine), m_proximity(proximity)
    {
    }
    STDMETHOD(QueryInterface)(REFIID iid, void** out) override
    {
        *out = IsEqualGUID(iid, IID_IUnknown) ? this : nullptr;
        if (*out == nullptr)
            return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    ORV_FAKE_UNKNOWN()
    std::string m_text;
    uint32_t m_refine;
    uint32_t m_proximity;
};

class ClFakeTextSource : public TavSchSource {
public:
    STDMETHOD(QueryInterface)(REFIID, void** out) override
    {
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ORV_FAKE_UNKNOWN()
    STDMETHOD_(LONG, GetTypeId)() override { return 5000; }
    STDMETHOD(CreateSearchObject)(const void* condition, int, IUnknown** out) override
    {
        // The caller has to pass a TAV_TEXT_CONDITION, as the cast checks nothing. The new object
        // is handed out without AddRef: the caller takes over the reference it was made with,
        // which is why the tests expect its count to drop to 0 and not to 1.
        const auto* text = static_cast<const TAV_TEXT_CONDITION*>(condition);
        m_made.emplace_back(text->m_pText, text->m_nRefine, text->m_nDistance);
        *out = &m_made.back();
        // A refused text still hands its object back, as the text search does.
        return m_refuse == text->m_pText ? TAV_E_SCH_SYNTAX : S_OK;
    }
    STDMETHOD_(int, GetPriority)() override { return 0; }

    // A deque, because adding at its end does not move the objects whose pointers were already
    // handed out.
    std::deque<ClFakeTextObject> m_made;
    // The one text that CreateSearchObject answers with TAV_E_SCH_SYNTAX; a test sets it before
    // the search starts.
    std::string m_refuse;
};

// A find object delivering its ids, reporting its range when given a sink.
class ClFakeFind : public TavFind, public ISrvSetProgressNotify {
public:
    ClFakeFind(int range, std::vector<DWORD> ids) : m_range(range), m_ids(std::move(ids)) {}
    ~ClFakeFind() { ComRelease(m_pNotify); }
    STDMETHOD(QueryInterface)(REFIID iid, void** out) override
    {
        // The object has two interface bases, so each id needs the cast to its own base. IUnknown
        // is answered through TavFind each time, which gives the object a single identity.
        if (IsEqualGUID(iid, IID_ISrvSetProgressNotify))
            *out = static_cast<ISrvSetProgressNotify*>(this);
        else if (IsEqualGUID(iid, IID_TavFind) || IsEqualGUID(iid, IID_IUnknown))
            *out = static_cast<TavFind*>(this);
        else
            *out = nullptr;
        if (*out == nullptr)
            return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    ORV_FAKE_UNKNOWN()
    STDMETHOD(FindAll)(const ClQuery*, ClDocIdArr**) override { return E_NOTIMPL; }
    STDMETHOD(Search)(const ClQuery* query) override
    {
        // The copy keeps the query's search objects referenced after the search itself is gone.
        // Tests therefore assign an empty ClQuery before they look at the counts of those objects.
        m_query = *query;
        ++m_searches;
        return m_searchResult;
    }
    // The end is told by an empty ClDocId and not by the result, which is S_OK in either case. A
    // base with two ids thus needs three calls until it is known to be exhausted.
    STDMETHOD(Next)(ClDocId* out) override
    {
        *out = m_next < m_ids.size() ? ClDocId(m_ids[m_next++], 0x10000) : ClDocId();
        return S_OK;
    }
    // Reports the range at once, while the sink is being set, so the caller knows it before the
    // first document is asked for. Passing null just lets go of the sink held so far.
    STDMETHOD(SetProgressNotify)(ISrvProgressNotify* notify) override
    {
        ComRelease(m_pNotify);
        m_pNotify = notify;
        if (notify != nullptr) {
            notify->AddRef();
            notify->SetRange(0, m_range);
        }
        return S_OK;
    }
    STDMETHOD(Terminate)() override { return E_NOTIMPL; }
    STDMETHOD(Reserved5)() override { return E_NOTIMPL; }
    STDMETHOD(Reserved6)() override { return E_NOTIMPL; }

    int m_range;
    std::vector<DWORD> m_ids;
    // Search does not set this back, so a find delivers its ids once.
    size_t m_next = 0;
    ClQuery m_query;
    int m_searches = 0;
    // What Search returns. Next does not look at it, so the ids are delivered even after a failed
    // start.
    HRESULT m_searchResult = S_OK;
    ISrvProgressNotify* m_pNotify = nullptr;
};

// A name attribute of one base: the name of the document it is bound to
// is the base's label and the document number.
class ClFakeBaseNameAttr : public ClFakeNameAttr {
public:
    explicit ClFakeBaseNameAttr(std::string label) : m_label(std::move(label)) {}
    STDMETHOD(SetCurObj)(TavCurObj* object) override
    {
        // An object without a document id binds as number 0, just as no object does.
        m_bound = object != nullptr && object->GetDocId() != nullptr ? object->GetDocId()->GetArtId() : 0;
        return object != nullptr ? S_OK : E_INVALIDARG;
    }
    STDMETHOD_(const char*, GetValueText)(char) override
    {
        // The text is kept in a member because a bare pointer is returned; it is valid until the
        // next call.
        m_text = m_label + ":" + std::to_string(m_bound);
        return m_text.c_str();
    }
    std::string m_label;
    DWORD m_bound = 0;
};

class ClFakeBar : public IOrvMultiFindBar {
public:
    void SetRange(int lower, int upper) override
    {
        m_lower = lower;
        m_upper = upper;
    }
    void SetPos(int position) override { m_pos = position; }
    // The -1 tells a bar that was not touched from one that was set to 0.
    int m_lower = -1;
    int m_upper = -1;
    int m_pos = -1;
};

// One fake base with its objects, handed to a search with a reference each.
struct FakeBase {
    FakeBase(const char* label, int guid, int range, std::vector<DWORD> ids)
        : m_find(range, std::move(ids)), m_name(label)
    {
        m_base.SetNewName(label);
        m_base.m_guidDb = ParsedGuid(guid);
    }
    // Adds one reference to each of the three objects, and the receiver of the entry has to
    // release them. Released() then expects 1, the reference the fixture itself holds. The base is
    // passed as a plain pointer, without a count.
    SMultiFindBase Entry()
    {
        m_find.AddRef();
        m_name.AddRef();
        m_source.AddRef();
        return SMultiFindBase{&m_base, &m_find, &m_name, &m_source};
    }
    // Every reference handed out came back.
    bool Released() const { return m_find.m_refs == 1 && m_name.m_refs == 1 && m_source.m_refs == 1; }

    // The source first: the find's last query holds objects it made.
    ClNfDataBase m_base;
    ClFakeTextSource m_source;
    ClFakeFind m_find;
    ClFakeBaseNameAttr m_name;
};

std::string LeafText(const ClQuery* query)
{
    // GetBase hands back a counted reference, released below before the text is read. That works
    // because the object lives in its source's m_made and is not deleted when it is released.
    IUnknown* object = query != nullptr ? query->GetBase() : nullptr;
    // "()" stands for an empty query and "?" for no query or one that is not a single text, so a
    // wrong structure shows up in the compared string.
    if (object == nullptr)
        return query != nullptr && query->IsEmpty() ? "()" : "?";
    auto* text = static_cast<ClFakeTextObject*>(object);
    object->Release();
    return text->m_text + "@" + std::to_string(text->m_proximity);
}

// The query as "find", "()-exclude" or "find-exclude".
std::string Shape(const ClQuery& query)
{
    if (query.GetType() == FND_OP_SUB)
        return LeafText(query.GetOp1()) + "-" + LeafText(query.GetOp2());
    return LeafText(&query);
}

TEST(MultiFindSearchTest, QueryIsTheFindTextMinusTheExcludeText)
{
    const struct {
        const char* find;
        const char* exclude;
        const char* shape;  // null: no search started
    } cases[] = {
        {"мама", "", "мама@4"},
        {"мама", "папа", "мама@4-папа@4"},
        {"", "папа", "()-папа@4"},
        {"", "", nullptr},
    };
    for (const auto& c : cases) {
        ClFakeBar bar;
        FakeBase base("A", 1, 10, {});
        {
            // The inner scope ends the search before the counts are checked, since its destructor
            // has to give back the references from Entry().
            ClOrvMultiFindSearch search(&bar);
            std::vector<SMultiFindBase> bases{base.Entry()};
            search.Restart(std::move(bases), c.find, c.exclude, 4);
            EXPECT_TRUE(search.IsStartPending());
            EXPECT_EQ(search.IsRunning(), c.shape != nullptr) << c.find << "/" << c.exclude;
            if (c.shape != nullptr) {
                // The find was started inside Restart itself; no OnIdle has been called up to
                // here.
                EXPECT_EQ(base.m_find.m_searches, 1);
                EXPECT_EQ(Shape(base.m_find.m_query), c.shape);
                for (const ClFakeTextObject& made : base.m_source.m_made)
                    EXPECT_EQ(made.m_refine, 0u);
            } else {
                EXPECT_EQ(base.m_find.m_searches, 0);
            }
        }
        base.m_find.m_query = ClQuery();
        EXPECT_TRUE(base.Released()) << c.find << "/" << c.exclude;
        // Every search object made was let go once the find no longer holds it.
        for (const ClFakeTextObject& made : base.m_source.m_made)
            EXPECT_EQ(made.m_refs, 0u) << made.m_text;
    }
}

TEST(MultiFindSearchTest, BasesWithoutTheirObjectsOrARefusedTextAreLeftOut)
{
    ClFakeBar bar;
    FakeBase refusing("A", 1, 10, {5});
    // Refuses the exclude text only. The object for "мама" is made without trouble, and the base
    // must still be dropped and both objects released.
    refusing.m_source.m_refuse = "папа";
    FakeBase missing("B", 2, 10, {6});
    FakeBase failing("C", 3, 10, {7});
    failing.m_find.m_searchResult = E_FAIL;
    {
        ClOrvMultiFindSearch search(&bar);
        std::vector<SMultiFindBase> bases{refusing.Entry(), missing.Entry(), failing.Entry()};
        // Entry() added a reference to the source. As the pointer is taken out of the entry, the
        // search cannot release it, so the test does, or Released() would see 2.
        missing.m_source.Release();
        bases[1].m_pSource = nullptr;
        search.Restart(std::move(bases), "мама", "папа", 6);
        // The base whose find did not start stays: it ends at its first step.
        ASSERT_EQ(search.Bases().size(), 1u);
        EXPECT_EQ(search.Bases()[0].m_pBase, &failing.m_base);
        EXPECT_TRUE(refusing.Released());
        EXPECT_TRUE(missing.Released());
        while (search.OnIdle()) {
        }
        EXPECT_TRUE(search.IsFinished());
        // The one hit is id 7 of the failing base, which the fake delivers although its Search
        // returned E_FAIL. The bases left out add nothing.
        EXPECT_EQ(search.FoundCount(), 1);
    }
    EXPECT_EQ(refusing.m_source.m_made.back().m_refs, 0u) << "the refused object is let go";
    failing.m_find.m_query = ClQuery();
    EXPECT_TRUE(failing.Released());
}

TEST(MultiFindSearchTest, OneBarOverAllBasesAndTheListOnlyWhenAllAreDone)
{
    ClFakeBar bar;
    FakeBase first("A", 1, 100, {11, 12});
    FakeBase second("B", 2, 50, {13});
    ClOrvMultiFindSearch search(&bar);
    search.Restart({first.Entry(), second.Entry()}, "слово", "", 6);
    // The sum of the ranges both finds reported when they got their sinks: 100 + 50.
    EXPECT_EQ(search.TotalRange(), 150);

    // Each OnIdle takes one document from one base. The first base needs three calls, for 11, 12
    // and the end, and the second needs two, for 13 and the end, so the fifth call is the one that
    // returns false.
    EXPECT_TRUE(search.OnIdle());
    EXPECT_EQ(bar.m_lower, 0);
    EXPECT_EQ(bar.m_upper, 150);
    first.m_find.m_pNotify->SetPos(40);
    EXPECT_EQ(bar.m_pos, 40);
    EXPECT_TRUE(search.OnIdle());
    EXPECT_TRUE(search.OnIdle());  // the first base is exhausted
    EXPECT_FALSE(search.IsFinished());
    second.m_find.m_pNotify->SetPos(10);
    // An exhausted base counts with its full range, even though this one reported no more than 40:
    // 100 + 10 = 110. The StepIt below adds one to that.
    EXPECT_EQ(bar.m_pos, 110);
    second.m_find.m_pNotify->StepIt();
    EXPECT_EQ(bar.m_pos, 111);
    EXPECT_TRUE(search.OnIdle());
    EXPECT_FALSE(search.IsFinished());
    EXPECT_FALSE(search.OnIdle());  // the second is exhausted: done, no more idle wanted
    EXPECT_TRUE(search.IsFinished());
    // The finds reported nothing beyond 111; the end of the last base fills up the bar.
    EXPECT_EQ(bar.m_pos, 150);
    EXPECT_EQ(search.FoundCount(), 3);
    EXPECT_EQ(search.Counts(), (std::vector<int>{2, 1}));
    EXPECT_FALSE(search.OnIdle());
}

TEST(MultiFindSearchTest, NothingToDoAsksForNoIdleTime)
{
    ClFakeBar bar;
    ClOrvMultiFindSearch search(&bar);
    EXPECT_FALSE(search.WantsIdle());
    EXPECT_FALSE(search.OnIdle());
    // Without a Restart the bar is not even given a range.
    EXPECT_EQ(bar.m_upper, -1);
    // Both boxes emptied: the counters reset once, then nothing runs.
    search.Restart({}, "", "", 6);
    // Restart leaves a start pending even without bases. The next OnIdle uses it up by setting the
    // bar's range to 0 and asks for no further idle time.
    EXPECT_TRUE(search.WantsIdle());
    EXPECT_FALSE(search.OnIdle());
    EXPECT_EQ(bar.m_upper, 0);
    // An empty start does not count as a finished search, so a caller cannot take it for one with
    // no hits.
    EXPECT_FALSE(search.IsFinished());
}

// A common base's storage that records the references it makes.
class ClRefStorage : public ClFakeStorage {
public:
    struct Ref {
        std::string address;
        int nameAsIs;
        std::string title;
    };
    STDMETHOD(CreateDocument)(const char* name, int nameAsIs, const char* title, TavCurObj** out) override
    {
        m_made.push_back({name, nameAsIs, title});
        m_objects.emplace_back();
        // The number is taken after the entry was added, so the first reference becomes document
        // 901. These ids differ from those of the hits, which keeps the two from being mixed up.
        m_objects.back().m_id = ClDocId(static_cast<DWORD>(900 + m_made.size()), 0);
        *out = &m_objects.back();
        return S_OK;
    }
    std::vector<Ref> m_made;
    // A deque keeps the addresses of the objects already handed out when more are added.
    std::deque<ClFakeDocObj> m_objects;
};

// A query-history tree whose folder ids are set by the test.
class ClIdFolderView : public ClFakeFolderView {
public:
    STDMETHOD_(ULONG, GetFolderId)(ULONG folder) override
    {
        const auto found = m_ids.find(folder);
        // A folder without an entry has id 0, which MultiFindFolderAddress answers with an empty
        // address.
        return found != m_ids.end() ? found->second : 0;
    }
    std::map<ULONG, ULONG> m_ids;
};

TEST(MultiFindStoreTest, HilightDataHoldsTheFindTextAndProximity)
{
    ClHilightData data;
    ASSERT_TRUE(MultiFindHilightData("abc", 6, &data));
    EXPECT_EQ(data.GetId(), 5000);
    // Four zero bytes, the text with its closing zero, then the proximity as four bytes with the
    // lowest first: 12 bytes in all for "abc" and 6.
    const std::vector<BYTE> expected = {0, 0, 0, 0, 'a', 'b', 'c', 0, 6, 0, 0, 0};
    EXPECT_EQ(std::vector<BYTE>(data.GetData(), data.GetData() + data.GetDataLength()), expected);
}

TEST(MultiFindStoreTest, HitsBecomeReferencesNamedByTheirOwnBase)
{
    ClFakeBar bar;
    FakeBase first("A", 1, 100, {11, 12});
    FakeBase second("B", 2, 50, {11});
    ClOrvMultiFindSearch search(&bar);
    search.Restart({first.Entry(), second.Entry()}, "abc", "xyz", 6);
    // The search has to be run to its end first, so that all three hits are there to be stored.
    while (search.OnIdle()) {
    }
    ASSERT_EQ(search.FoundCount(), 3);

    ClIdFolderView view;
    ClRefStorage storage;
    const ULONG folder = MultiFindStore(search, &view, &storage);
    ASSERT_NE(folder, 0u);
    EXPECT_EQ(view.At(folder).parent, ClFakeFolderView::kRoot);
    EXPECT_EQ(view.m_commits, 1);

    // The folder's data: the mini dump of the highlight data alone.
    ClHilightData stored;
    const std::vector<BYTE>& bytes = view.At(folder).data;
    // The data for "abc" takes 12 bytes, as in the test above, and the dump adds 6. The exclude
    // text "xyz" takes up no room in it.
    ASSERT_EQ(bytes.size(), 18u);
    ASSERT_EQ(stored.Read(bytes.data(), bytes.data() + bytes.size()), 18u);
    EXPECT_EQ(stored.GetId(), 5000);
    // The text starts after the four leading zero bytes.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(stored.GetData()) + 4), "abc");

    // Document 11 is in both bases: each reference is named by its own.
    ASSERT_EQ(storage.m_made.size(), 3u);
    const struct {
        FakeBase* base;
        DWORD id;
        const char* title;
    } expected[] = {{&first, 11, "A:11"}, {&first, 12, "A:12"}, {&second, 11, "B:11"}};
    for (size_t i = 0; i < 3; ++i) {
        CString address;
        const ClDocId id(expected[i].id, 0x10000);
        // The address is built from the base's GUID as well as the document id, so the two hits
        // numbered 11 get different addresses. The 0x10000 has to match what ClFakeFind::Next puts
        // into its ids.
        ClOrvDocParam::BuildDocIdUrl(&address, expected[i].base->m_base.m_guidDb, &id);
        EXPECT_EQ(storage.m_made[i].address, address.GetString());
        EXPECT_EQ(storage.m_made[i].nameAsIs, 1);
        EXPECT_EQ(storage.m_made[i].title, expected[i].title);
    }
    // The folder lists the new references in the common base, not the documents 11 and 12 they
    // lead to.
    EXPECT_EQ(view.At(folder).documents, (std::vector<DWORD>{901, 902, 903}));
}

TEST(MultiFindStoreTest, AFailedFolderStoresNothing)
{
    ClFakeBar bar;
    ClOrvMultiFindSearch search(&bar);
    ClIdFolderView view;
    view.m_folders.clear();  // no root: no new folder
    ClRefStorage storage;
    EXPECT_EQ(MultiFindStore(search, &view, &storage), 0u);
    EXPECT_EQ(MultiFindStore(search, nullptr, &storage), 0u);
    // Neither the failed folder nor the missing view may lead to a commit.
    EXPECT_EQ(view.m_commits, 0);
}

TEST(MultiFindStoreTest, FolderAddressNeedsBothIds)
{
    ClIdFolderView view;
    // The keys are folders of the view and the values the ids that go into the address: first the
    // root's, then the folder's, each written with eight hexadecimal digits, so that 0x1A becomes
    // 0x0000001A.
    view.m_ids = {{ClFakeFolderView::kRoot, 0x1A}, {100, 0x2B}};
    EXPECT_STREQ(MultiFindFolderAddress(&view, 100).GetString(),
                 "OrvP://<DBID_CommonDB>/<PilotID>/<OID_Find>::/0x0000001A/0x0000002B");
    // An id with its highest bit set must come out unsigned and in full width.
    view.m_ids = {{ClFakeFolderView::kRoot, 0xABCDEF12}, {100, 0x7}};
    EXPECT_STREQ(MultiFindFolderAddress(&view, 100).GetString(),
                 "OrvP://<DBID_CommonDB>/<PilotID>/<OID_Find>::/0xABCDEF12/0x00000007");
    EXPECT_TRUE(MultiFindFolderAddress(&view, 101).IsEmpty());
    EXPECT_TRUE(MultiFindFolderAddress(&view, 0).IsEmpty());
    // The folder still has its id here, but without the root's no address can be made.
    view.m_ids.erase(ClFakeFolderView::kRoot);
    EXPECT_TRUE(MultiFindFolderAddress(&view, 100).IsEmpty());
}

}  // namespace
