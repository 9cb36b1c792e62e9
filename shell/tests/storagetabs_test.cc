// What the tab views of base and document windows decide without a
// window: the Ctrl+PageDown / Ctrl+PageUp wrap, the object keys read as
// numbers, the tab window's relay of the command channel and who frees its
// payloads (counted by a navigation parameter that counts its deletions),
// the tab window's size de-duplication and debug lines, and the navigation
// a folder chosen in a document window's tree makes, built from the test
// kit's folder view and document list over a connected configuration.
#include <memory>
#include <string>
#include <vector>

#include "common/gui/tests/kit/guikitdoclist.h"
#include "common/gui/tests/kit/guikitviews.h"
#include "common/model/orvdocparam.h"
#include "shell/docs/nbintabsize.h"
#include "shell/docs/nbtabkeys.h"
#include "shell/docs/nbtabrelay.h"
#include "shell/docs/ovifolderchoice.h"
#include "shell/docs/ovitabdoc.h"
#include "shell/docs/ovitabobjects.h"
#include "shell/tests/navtestkit.h"

namespace {

// Drives the tab helpers with plain values and lambdas, so that no live window is needed. The key,
// relay plan and size tests are tables whose rows hold the input and the expected answer. The
// folder choice tests start a configuration with StartNav, build the window's parameter with
// MakeDocParam, and run Make on a choice that overrides the address lookup. Ownership is checked
// by counting: deletions of a parameter, references on a tree object, and the kit's live objects,
// which TearDown compares with the number SetUp took.
TEST(StorageTabKeys, CtrlPageDownAndUpWrapAroundTheTabs)
{
    // used and select are separate answers. With no tabs Ctrl+PageDown is still used up but
    // selects nothing (-1), while a key that is no tab shortcut is left unused for others to
    // handle.
    struct Case {
        int count;
        int current;
        UINT key;
        BOOL ctrl;
        BOOL used;
        int select;
    };
    // With 3 tabs, PageDown on 2 gives 0 and PageUp on 0 gives 2. From -1 a bare modular step back
    // would give (-1 - 1 + 3) % 3 = 1, so the expected 2, the last tab, needs a rule of its own. A
    // single tab selects itself again.
    const Case cases[] = {
        {3, 0, VK_NEXT, TRUE, TRUE, 1},   {3, 2, VK_NEXT, TRUE, TRUE, 0},   // last -> first
        {3, 0, VK_PRIOR, TRUE, TRUE, 2},  {3, 1, VK_PRIOR, TRUE, TRUE, 0},  // first -> last
        {1, 0, VK_NEXT, TRUE, TRUE, 0},   {3, -1, VK_NEXT, TRUE, TRUE, 0},  // none current yet
        {3, -1, VK_PRIOR, TRUE, TRUE, 2}, {0, -1, VK_NEXT, TRUE, TRUE, -1},  // no tabs: nothing
        {0, -1, VK_PRIOR, TRUE, TRUE, -1}, {3, 0, VK_NEXT, FALSE, FALSE, -1},  // without Ctrl
        {3, 0, VK_TAB, TRUE, FALSE, -1},  {3, 0, 'A', FALSE, FALSE, -1},
    };
    for (const Case& c : cases) {
        const SNBTabKey answer = NBTabKey(c.count, c.current, c.key, c.ctrl);
        EXPECT_EQ(answer.m_bUsed, c.used) << c.count << " " << c.current << " " << c.key << " " << c.ctrl;
        EXPECT_EQ(answer.m_nSelect, c.select) << c.count << " " << c.current << " " << c.key << " " << c.ctrl;
    }
}

TEST(StorageTabKeys, KeyTextsAreLeadingSignedDecimalsAndOverflowGivesZero)
{
    struct Case {
        const char* text;
        int number;
    };
    // A number outside the int range gives 0 and is not clamped: 2147483647 is kept, one more is
    // 0. Null, an empty text and "abc" give 0 too, so a caller can't tell these from a real zero.
    // "0x10" stops at the x. The lowest int is written as -2147483647 - 1 because the literal
    // 2147483648 doesn't fit an int before the minus applies.
    const Case cases[] = {
        {"12abc", 12},        {nullptr, 0},           {"", 0},          {"-3", -3},
        {"99999999999", 0},   {"-99999999999", 0},    {"2147483647", 2147483647},
        {"2147483648", 0},    {"-2147483648", -2147483647 - 1},       {" +7", 7},
        {"abc", 0},           {"-", 0},               {"0x10", 0},      {"007", 7},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OviKeyNumber(c.text), c.number) << (c.text != nullptr ? c.text : "(null)");
}

// A navigation parameter that counts its deletions.
class ClCountedParam : public ClOrvParam {
public:
    // The counter belongs to the test and has to outlive the parameter, since the destructor
    // writes to it.
    explicit ClCountedParam(int* deleted) : m_pDeleted(deleted) {}
    // The override compiles only because the base destructor is virtual, and that is also what
    // makes a delete through a ClOrvParam pointer arrive here and be counted.
    ~ClCountedParam() override { ++*m_pDeleted; }

private:
    int* m_pDeleted;
};

// One message as the tab view would get it. Parameters are kept as bare numbers, so a record can
// still be compared after its payload has been freed.
struct SSent {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

TEST(StorageTabRelay, APostedParameterIsDeletedOnceAfterTheTabViewHadItASentOneStays)
{
    const HWND tab = reinterpret_cast<HWND>(0x5150);
    // The sender of a posted message has moved on and can't free the payload, so the relay has to.
    // The sender of a sent message waits for the answer and keeps its object.
    for (BOOL posted : {TRUE, FALSE}) {
        int deleted = 0;
        auto* param = new ClCountedParam(&deleted);
        std::vector<SSent> sent;
        const LRESULT result = NBRelay(SFC_UCMD_NAVIGATE_PARAM, reinterpret_cast<LPARAM>(param), posted, tab,
                                       [&](UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
                                           // Checked inside the callback because the count after
                                           // NBRelay returns can't show whether the deletion came
                                           // before or after the tab view's turn.
                                           EXPECT_EQ(deleted, 0) << "alive while the tab view has it";
                                           sent.push_back({message, wParam, lParam});
                                           // Neither 0 nor 1, so a relay that answered with a
                                           // fixed value instead of passing this on would be
                                           // noticed.
                                           return 7;
                                       });
        EXPECT_EQ(result, 7) << "the tab view's answer";
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].message, WM_SFC_USERCOMMAND);
        EXPECT_EQ(sent[0].wParam, SFC_UCMD_NAVIGATE_PARAM);
        // Compares the pointer's value without following it: in the posted round the object is
        // already gone.
        EXPECT_EQ(sent[0].lParam, reinterpret_cast<LPARAM>(param));
        EXPECT_EQ(deleted, posted ? 1 : 0) << "posted " << posted;
        // The relay left the sent parameter alone, so the test still owns it and frees it here.
        if (!posted)
            delete param;
    }
}

TEST(StorageTabRelay, WhoFreesEachCodesPayload)
{
    const HWND tab = reinterpret_cast<HWND>(0x5150);
    // NBPlanRelay decides from the code, the posted flag and whether data is zero. It must not
    // follow data, as there is no object behind this number.
    const LPARAM data = 0x1234;
    struct Case {
        WPARAM code;
        BOOL posted;
        SNBRelayStep::EnFree free;
    };
    // Texts and parameters have separate answers because each must be deleted as its own type.
    // Closing a base, a new query and a title are kept even when posted: the relay owns nothing
    // there.
    const Case cases[] = {
        {SFC_UCMD_NAVIGATE_TEXT, TRUE, SNBRelayStep::kFreeText},   {SFC_UCMD_NAVIGATE_TEXT, FALSE, SNBRelayStep::kKeep},
        {SFC_UCMD_NAVIGATE_PARAM, TRUE, SNBRelayStep::kDeleteParam}, {SFC_UCMD_NAVIGATE_PARAM, FALSE, SNBRelayStep::kKeep},
        {SFC_UCMD_REFERENCE, TRUE, SNBRelayStep::kFreeText},       {SFC_UCMD_REFERENCE, FALSE, SNBRelayStep::kKeep},
        {SFC_UCMD_SHOW_ADDRESS, TRUE, SNBRelayStep::kFreeText},    {SFC_UCMD_SHOW_ADDRESS, FALSE, SNBRelayStep::kKeep},
        {SFC_UCMD_CLOSE_BASE, TRUE, SNBRelayStep::kKeep},          {SFC_UCMD_NEW_QUERY, TRUE, SNBRelayStep::kKeep},
        {SFC_UCMD_SET_TITLE, TRUE, SNBRelayStep::kKeep},           {SFC_UCMD_SET_TITLE, FALSE, SNBRelayStep::kKeep},
    };
    for (const Case& c : cases) {
        const SNBRelayStep step = NBPlanRelay(c.code, data, c.posted, tab);
        EXPECT_EQ(step.m_enFree, c.free) << "code " << c.code << " posted " << c.posted;
        // A title is sent on as a different message with other parameters, which the title test
        // checks.
        if (c.code != SFC_UCMD_SET_TITLE) {
            EXPECT_EQ(step.m_nMessage, WM_SFC_USERCOMMAND) << "code " << c.code;
            EXPECT_EQ(step.m_wParam, c.code);
            EXPECT_EQ(step.m_lParam, data);
            EXPECT_FALSE(step.m_bResultOne);
        }
    }
    // Nothing to free without a payload.
    EXPECT_EQ(NBPlanRelay(SFC_UCMD_NAVIGATE_PARAM, 0, TRUE, tab).m_enFree, SNBRelayStep::kKeep);
}

TEST(StorageTabRelay, ATitleGoesOnAsTheTabTitleMessageWithTheTabWindowAndAnswersOne)
{
    const HWND tab = reinterpret_cast<HWND>(0x5150);
    // Here lParam points at the characters, not at a CString object as with the navigation texts,
    // so deleting it as a CString would be wrong.
    CString title = "Документ";
    std::vector<SSent> sent;
    const LRESULT result = NBRelay(SFC_UCMD_SET_TITLE, reinterpret_cast<LPARAM>(title.GetString()), TRUE, tab,
                                   [&](UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
                                       sent.push_back({message, wParam, lParam});
                                       return 0;
                                   });
    // The callback answered 0, so the 1 comes from the relay itself, whatever the tab view says.
    EXPECT_EQ(result, 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].message, 0x4E1u);
    // The tab window takes the place that the command code has in relayed commands.
    EXPECT_EQ(sent[0].wParam, reinterpret_cast<WPARAM>(tab));
    EXPECT_STREQ(reinterpret_cast<LPCSTR>(sent[0].lParam), "Документ") << "the sender's text, untouched";
}

TEST(StorageTabRelay, PostedTextsAreFreedAfterTheTabViewReadThem)
{
    // Freed through the relay: the sanitizer build sees a leak or a double free.
    for (WPARAM code : {SFC_UCMD_NAVIGATE_TEXT, SFC_UCMD_REFERENCE, SFC_UCMD_SHOW_ADDRESS}) {
        // Allocated with new because the relay takes over a posted text and deletes it; the test
        // must not free it again.
        auto* text = new CString("orvp://x");
        std::string seen;
        NBRelay(code, reinterpret_cast<LPARAM>(text), TRUE, nullptr, [&](UINT, WPARAM, LPARAM lParam) -> LRESULT {
            // Copied while the text is alive. After NBRelay returns the pointer is no longer
            // valid.
            seen = reinterpret_cast<const CString*>(lParam)->GetString();
            return 1;
        });
        EXPECT_EQ(seen, "orvp://x") << "code " << code;
    }
    // Lives on the stack, so a relay that freed a sent text would delete memory that new never
    // gave out.
    CString kept = "orvp://y";
    NBRelay(SFC_UCMD_REFERENCE, reinterpret_cast<LPARAM>(&kept), FALSE, nullptr,
            [](UINT, WPARAM, LPARAM) -> LRESULT { return 1; });
    EXPECT_STREQ(kept.GetString(), "orvp://y") << "a sent text stays its sender's";
}

TEST(StorageTabSize, ASizeWithTheSameWidthHeightAndTypeWritesNothing)
{
    // One memo runs through all the rows, so each row is judged against the one before it and
    // their order matters.
    ClNBSizeMemo memo;
    struct Step {
        UINT type;
        int cx;
        int cy;
        BOOL counts;
    };
    // 300x200 again is silent, while a change of width, height or type alone counts. The last row
    // repeats a size seen two steps earlier and still counts: the memo compares with the latest
    // size and not with all it has met.
    const Step steps[] = {
        {SIZE_RESTORED, 300, 200, TRUE}, {SIZE_RESTORED, 300, 200, FALSE}, {SIZE_RESTORED, 301, 200, TRUE},
        {SIZE_RESTORED, 301, 199, TRUE}, {2, 301, 199, TRUE},  // maximised
        {2, 301, 199, FALSE},           {SIZE_RESTORED, 301, 199, TRUE},
    };
    for (const Step& step : steps)
        EXPECT_EQ(memo.Changed(step.type, step.cx, step.cy), step.counts) << step.type << " " << step.cx << " " << step.cy;
    // SIZE_RESTORED is 0, so this size is all zeros. A memo that merely started with zeros would
    // take it for a repeat.
    ClNBSizeMemo first;
    EXPECT_TRUE(first.Changed(SIZE_RESTORED, 0, 0)) << "the first size always counts";
}

TEST(StorageTabSize, DebugLinesWriteTheHandleInHexadecimalAtItsFullWidth)
{
    const HWND window = reinterpret_cast<HWND>(static_cast<uintptr_t>(0xAB12));
    // Two digits for each byte of a pointer, less the four of ab12: 16 - 4 = 12 leading zeros in a
    // 64-bit build, 8 - 4 = 4 in a 32-bit one.
    const std::string digits = std::string(sizeof(void*) * 2 - 4, '0') + "ab12";
    EXPECT_EQ(std::string(NBSizeEnterLine(window, 640, 480).GetString()),
              ">>> CNBInTabWnd::OnSize hWnd=" + digits + " cx=640 cy=480");
    const WINDOWPOS pos{window, nullptr, 3, 4, 500, 300, 0};
    EXPECT_EQ(std::string(NBPosChangedEnterLine(window, pos).GetString()),
              ">>> CNBInTabWnd::OnWindowPosChanged hWnd=" + digits + " x=3 y=4 cx=500 cy=300");
}

// The folder choice with the document's address given by the test.
class ClGivenAddressChoice : public ClOviFolderChoice {
public:
    using ClOviFolderChoice::ClOviFolderChoice;
    std::string m_address = "|0x00000007";
    std::vector<ULONG> m_asked;  // the documents whose address was asked

protected:
    BOOL GetDocAddress(ClOrvDocParam*, TavCurObj* document, CString* out) override
    {
        // A document without an id is noted as 0, so it shows up as a wrong list in the
        // expectation instead of a crash.
        m_asked.push_back(document->GetDocId() != nullptr ? document->GetDocId()->GetArtId() : 0);
        *out = m_address.c_str();
        return TRUE;
    }
};

class FolderChoiceTest : public navtest::NavTest {
protected:
    void SetUp() override
    {
        NavTest::SetUp();
        // Taken after the base class has set up, so anything it made is part of the starting
        // number.
        m_kitObjects = GuiKitLiveObjects();
    }
    void TearDown() override
    {
        // The parameter points at base 1, so it goes before NavTest::TearDown. It also has to be
        // gone before the count.
        m_docParam.reset();
        EXPECT_EQ(GuiKitLiveObjects(), m_kitObjects) << "kit objects left";
        NavTest::TearDown();
    }
    // The window's parameter on base 1 with highlight data.
    void MakeDocParam()
    {
        m_docParam = std::make_unique<ClOrvDocParam>();
        m_docParam->m_strProtocol = "orvp";
        m_docParam->m_strNameSpace = shelltest::BaseId(1).c_str();
        m_docParam->m_strObjPath = "{e6d699a1-0a2b-11d4-9346-00605203251d}";
        m_docParam->m_pDb = Base(1);
        m_docParam->m_dwParamFlags |= ClOrvParam::kBaseBound;
        // The id 42 and the length 3 are what the test later looks for in the parameter that Make
        // returns.
        ClHilightData highlights;
        const BYTE bytes[] = {1, 2, 3};
        highlights.SetData(42, bytes, sizeof bytes);
        m_docParam->SetHilightData(highlights);
    }

    int m_kitObjects = 0;
    std::unique_ptr<ClOrvDocParam> m_docParam;
};

// The tree object the parameter holds.
class ClTreeStandIn : public IUnknown {
public:
    STDMETHOD(QueryInterface)(REFIID, void** out) override
    {
        *out = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHOD_(ULONG, AddRef)() override { return ++m_refs; }
    // Doesn't delete at zero, since the object lives on the test's stack.
    STDMETHOD_(ULONG, Release)() override { return --m_refs; }
    // Starts with the test's own reference, so one holder more makes 2 and its release brings back
    // 1.
    ULONG m_refs = 1;
};

TEST_F(FolderChoiceTest, TheFoldersFirstDocumentOpensOnTheViewersTabWithTheMarker)
{
    StartNav();
    MakeDocParam();
    ASSERT_NE(m_docParam->m_pDb, nullptr);
    // The folder row comes first on purpose: a choice that took row 0 would ask for 10 and not for
    // 7.
    auto* list = new ClGuiKitDocList({GuiKitItem::Folder(10, "Раздел"), GuiKitItem::Document(7, "Первый"),
                                      GuiKitItem::Document(8, "Второй")});
    auto* folders = new ClGuiKitFolderView;
    folders->m_pList = list;  // its reference
    ClTreeStandIn tree;

    ClGivenAddressChoice choice(m_docParam.get(), Base(1), 2, &tree);
    // Make hands its result to the caller, who has to delete it.
    std::unique_ptr<ClOrvDocParam> made(choice.Make(folders, 10));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(choice.m_asked, std::vector<ULONG>{7}) << "the sub-folder row is passed over";
    EXPECT_STREQ(made->m_strObjPrefix.GetString(), "<ViewerID>\\2");
    EXPECT_EQ(made->m_lUserValue, kDirViewMarker);
    EXPECT_EQ(made->GetObj(), &tree);
    EXPECT_EQ(tree.m_refs, 2u) << "the parameter holds the tree";
    EXPECT_EQ(list->m_nFillItemState, 1) << "the list's decorations of the document";
    EXPECT_EQ(made->m_hilightData.GetId(), 42) << "the window's highlight data";
    EXPECT_EQ(made->m_hilightData.GetDataLength(), 3);
    EXPECT_NE(made->m_dwParamFlags & ClOrvDocParam::kHilightHeld, 0u);
    EXPECT_STREQ(made->m_strPath.GetString(), "|0x00000007");
    EXPECT_EQ(navtest::Lower(made->m_strNameSpace.GetString()), navtest::Lower(shelltest::BaseId(1)))
        << "completed from the window's parameter";
    EXPECT_STREQ(made->m_strObjPath.GetString(), "{e6d699a1-0a2b-11d4-9346-00605203251d}");
    ASSERT_NE(made->m_pCurObj, nullptr) << "a document of its own, not the list's moving row";
    EXPECT_NE(made->m_pCurObj, static_cast<IUnknown*>(static_cast<TavDList*>(list)));
    // Deleting the parameter must give back the tree reference it took, from 2 to 1.
    made.reset();
    EXPECT_EQ(tree.m_refs, 1u);

    // Without a tab view the prefix has no number.
    ClGivenAddressChoice untabbed(m_docParam.get(), Base(1), -1, nullptr);
    made.reset(untabbed.Make(folders, 10));
    ASSERT_NE(made, nullptr);
    EXPECT_STREQ(made->m_strObjPrefix.GetString(), "<ViewerID>");
    made.reset();
    // Drops the view, which holds the list. Leaving it out would show as kit objects left in
    // TearDown.
    folders->Release();
}

TEST_F(FolderChoiceTest, AFolderWithoutADocumentOpensNothing)
{
    StartNav();
    MakeDocParam();
    auto* folders = new ClGuiKitFolderView;
    folders->m_pList = new ClGuiKitDocList({GuiKitItem::Folder(10, "Раздел"), GuiKitItem::Folder(11, "Ещё")});
    ClGivenAddressChoice choice(m_docParam.get(), Base(1), 0, nullptr);
    EXPECT_EQ(choice.Make(folders, 1), nullptr);
    // Without a document row the address lookup isn't reached at all.
    EXPECT_TRUE(choice.m_asked.empty());

    auto* empty = new ClGuiKitFolderView;  // no document list at all
    EXPECT_EQ(choice.Make(empty, 1), nullptr);
    EXPECT_EQ(choice.Make(nullptr, 1), nullptr);
    ClGivenAddressChoice baseless(m_docParam.get(), nullptr, 0, nullptr);
    EXPECT_EQ(baseless.Make(folders, 1), nullptr);
    empty->Release();
    folders->Release();
}

}  // namespace
