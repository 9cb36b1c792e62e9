// The pilot navigator without windows: its configuration, its panes (fakes
// served through the kit's server file, with the real folder list and
// comment), the navigation it reports to its container, the document
// parameter of a list item, the comment's text, Tab between the panes, the
// marks' events, its state as an address, and a new list style. The
// container is a recording override of the pilot's two messages.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "classlib/services/sfcdevices.h"
#include "common/gui/tests/kit/guikitattr.h"
#include "common/gui/tests/kit/guikitimages.h"
#include "common/gui/tests/kit/guikitserved.h"
#include "common/model/nfdatabase.h"
#include "common/model/orvdocparam.h"
#include "common/model/orvpilotparam.h"
#include "common/model/tests/orvparamtestini.h"
#include "guiobjects/orvguipilot.h"
#include "guiobjects/orvguipilotlist.h"
#include "guiobjects/orvnavnotify.h"
#include "guiobjects/orvpilotrules.h"
#include "guiobjects/tests/gcom/pilotfixture.h"
#include "guiobjects/tests/gcom/pilotkit.h"
#include "platform/framework/olelock.h"
#include "platform/ui/uikeys.h"

namespace {

// A single line break or a tab becomes a space, while a run of two or more breaks becomes exactly
// one blank line, however long the run.
TEST(PilotRulesTest, CommentKeepsParagraphsAndRunsLinesTogether)
{
    const struct {
        const char* text;
        const char* shown;
    } cases[] = {
        {"a\r\nb\r\n\r\n\r\nc\td", "a b\r\n\r\nc d"},
        {"a\r\n\r\n\r\n\r\n\r\nb", "a\r\n\r\nb"},
        {"one\r\ntwo\r\nthree", "one two three"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(PilotCommentText(c.text), c.shown) << c.text;
    // A null text is treated as an empty one.
    EXPECT_STREQ(PilotCommentText(nullptr), "");
}

TEST(PilotRulesTest, AListPaneReportsEveryFailureAsEFail)
{
    // The particular error is lost on purpose of the rule: E_INVALIDARG comes back as plain
    // E_FAIL.
    EXPECT_EQ(PilotListResult(E_INVALIDARG), E_FAIL);
    EXPECT_EQ(PilotListResult(E_FAIL), E_FAIL);
    EXPECT_EQ(PilotListResult(0), S_OK);
    // A positive result is still a success and is flattened to S_OK.
    EXPECT_EQ(PilotListResult(1), S_OK);
}

TEST_F(ClPilotTest, InitNeedsAListStyleFromTheSectionOrTheParameter)
{
    // The section's style, blanks removed.
    Configure("PilotListStyle =  Std List \n");
    ASSERT_EQ(Make(), S_OK);
    // Blanks inside the name go as well as those around it, so " Std List " becomes "StdList".
    EXPECT_STREQ(m_pilot->GetListStyle(), "StdList");
    EXPECT_EQ(m_pilot->GetParam()->m_dwParamFlags & ClOrvPilotParam::kListTypeBound, ClOrvPilotParam::kListTypeBound);
    EXPECT_STREQ(m_pilot->GetParam()->m_strObjPrefix, "{base}/Pilot");
    EXPECT_EQ(m_pilot->GetValue(), ClOrvGuiPilot::kInitialValue);

    // A parameter that carries a style needs no key.
    Configure<ClOrvPilotParam>("");
    // The cast holds only because Configure was given ClOrvPilotParam as the parameter's type.
    auto* carried = static_cast<ClOrvPilotParam*>(m_param);
    carried->m_strListType = "WideList";
    // The text and its flag are set together: the flag says that the parameter carries a list
    // style.
    carried->m_dwParamFlags |= ClOrvPilotParam::kListTypeBound;
    ASSERT_EQ(Make(), S_OK);
    EXPECT_STREQ(m_pilot->GetListStyle(), "WideList");

    // Neither, or only blanks: no pilot.
    for (const char* keys : {"", "PilotListStyle =   \n"}) {
        Configure(keys);
        EXPECT_EQ(Make(), E_FAIL) << keys;
        // A failed Init leaves no parameter behind in the pilot.
        EXPECT_EQ(m_pilot->GetParam(), nullptr);
    }
    // The blank style of the loop's last round is still configured, so this Make has nothing
    // better to work with. Its result is not checked, because only a pilot object is needed to
    // call Init directly.
    Make();
    auto* init = static_cast<ISrvInitInstance*>(m_pilot->GetInterface(&IID_ISrvInitInstance));
    EXPECT_EQ(init->Init(nullptr, 0), E_FAIL);
}

TEST_F(ClPilotTest, TheListStylesCommentSettingDecidesTheCommentPane)
{
    const struct {
        const char* keys;
        bool comment;
    } cases[] = {
        {"PilotListStyle = StdList\n", false},   // "Comment = 0"
        {"PilotListStyle = WideList\n", true},   // "Comment = 1"
    };
    for (const auto& c : cases) {
        // Ready takes the keys of the pilot's own section; the Comment values noted in the table
        // belong to the list styles they name.
        Ready(c.keys);
        EXPECT_EQ(m_pilot->GetComment() != nullptr, c.comment) << c.keys;
        // A comment pane starts out due for filling, and without the pane nothing is ever due.
        EXPECT_EQ(m_pilot->IsCommentDue(), c.comment);
    }
    // A style without a "Pane_" section has none either.
    Configure("PilotListStyle = Broken\n");
    // The style's name is accepted here without a look at its section; the failure comes only when
    // the panes are loaded.
    ASSERT_EQ(Make(), S_OK);
    EXPECT_EQ(m_pilot->LoadPanes(), E_FAIL);  // and its list cannot be made
    EXPECT_EQ(m_pilot->GetComment(), nullptr);
    // The tree is gone too, although only the list could not be made.
    EXPECT_EQ(m_pilot->GetTree(), nullptr);
}

TEST_F(ClPilotTest, BoundPanesGetTheFolderObjectTheFolderListAndTheMode)
{
    Ready("PilotListStyle = StdList\nMode = 0x1\n");
    // Both sides must reach IUnknown through the same base, since an object with several
    // interfaces has several IUnknown addresses and the comparison is of plain pointers.
    EXPECT_EQ(m_tree->m_pFolder, static_cast<IUnknown*>(static_cast<TavFolderView*>(m_folder)));
    EXPECT_EQ(m_std->m_pListData, static_cast<IUnknown*>(m_pilot->GetListData()));
    // The section says 0x1 but both panes hold 0x7, so the key's value is not what a pane finally
    // gets.
    EXPECT_EQ(m_tree->m_dwMode, 0x7u);
    EXPECT_EQ(m_std->m_dwMode, 0x7u);
    // The whole log is compared, which fixes the order: a pane gets InitialUpdate before it is
    // sent to a folder or a place.
    EXPECT_EQ(m_tree->m_calls, (std::vector<std::string>{"InitialUpdate", "SetFolderPath"}));
    EXPECT_EQ(m_std->m_calls, (std::vector<std::string>{"InitialUpdate", "Navigate"}));

    auto* source = static_cast<ISrvGetInterface*>(m_pilot->GetInterface(&IID_ISrvGetInterface));
    IUnknown* got = nullptr;
    EXPECT_EQ(source->GetInterface(IID_TavAttr, reinterpret_cast<void**>(&got), nullptr, 0, nullptr), E_NOTIMPL);
    // An interface the pilot does not offer must leave the caller's pointer null besides returning
    // an error.
    EXPECT_EQ(got, nullptr);
}

TEST_F(ClPilotTest, ChoosingATreeFolderFillsTheListAndKeepsItsPlaceForTheSameNode)
{
    Ready();
    // A made-up handle; what counts is whether the next choice brings the same one.
    const auto node = reinterpret_cast<HTREEITEM>(0x10);
    Choose(node, 5);
    // The items are numbered 0 to 4: a folder first, then four documents.
    EXPECT_EQ(m_pilot->GetListData()->GetItemCount(), 5);
    Choose(node, 5);
    Choose(reinterpret_cast<HTREEITEM>(0x20), 6);
    // The first choice and the move to node 0x20 update the list with 0, while choosing node 0x10
    // again gives -1, which keeps the list's place.
    EXPECT_EQ(m_std->m_calls, (std::vector<std::string>{"InitialUpdate", "Navigate", "OnUpdate 0", "OnUpdate -1",
                                                        "OnUpdate 0"}));
    // A folder without a document list changes nothing.
    m_folder->m_pList = nullptr;
    Choose(node, 7);
    // Still the five calls from above: the list was not told of folder 7.
    EXPECT_EQ(m_std->m_calls.size(), 5u);
    m_folder->m_pList = m_list;
}

TEST_F(ClPilotTest, OpeningAListItemTellsTheContainer)
{
    // The overlay key is what makes the pilot take up the marks; without it the marked column
    // could not be checked.
    Ready("PilotListStyle = StdList\nMarkOverlayImageList = Marks.dll,#1\n");
    Choose(reinterpret_cast<HTREEITEM>(0x10), 5);
    const struct {
        int item;
        WPARAM code;
        const char* address;  // code 2
        bool object;          // the current object travels with it
        bool marked;
    } cases[] = {
        {1, ORV_NOTIFY_NAVIGATE, "http://h/p", true, false},                  // another program's address
        // Without an object id: the viewer's for a document of the base.
        {2, ORV_NOTIFY_NAVIGATE, "viewer::docs/a.htm", true, false},
        {3, ORV_NOTIFY_NAVIGATE, "external::docs/b.htm", true, false},
        // With its own: marked, and opened anew from its address.
        {4, ORV_NOTIFY_NAVIGATE, "orvp:{0a0b0c0d-0000-0000-0000-000000000001}::doc.htm", false, true},
    };
    for (const auto& c : cases) {
        // Emptied in each round, so the single message expected below belongs to this item.
        m_pilot->m_told.clear();
        EXPECT_EQ(Open(c.item), 0);
        // An assertion, because the next line reads the first entry.
        ASSERT_EQ(m_pilot->m_told.size(), 1u) << c.item;
        const Told& told = m_pilot->m_told[0];
        EXPECT_EQ(told.code, c.code);
        EXPECT_EQ(told.address, c.address);
        EXPECT_EQ(told.object, c.object) << c.item;
        // The flag has to agree with the pointer: a set flag without an object, or the reverse,
        // would mislead the receiver of the parameter.
        EXPECT_EQ((told.flags & ClOrvDocParam::kCurObjBound) != 0, c.object) << c.item;
        // Document ids are the item number plus 20, so item 4 is document 24, the only one of
        // these marked.
        EXPECT_EQ(m_marks->DocumentMark(20 + static_cast<ULONG>(c.item), 1), c.marked ? 1 : 0) << c.item;
    }
    // Three is the number of cases above in which the object goes along.
    EXPECT_GE(m_list->m_nFillItemState, 3);

    // A folder opens in the tree and is told with the notification's value.
    m_pilot->m_told.clear();
    // Item 0 is folder 11, and 77 is the value of the notification, which must come out unchanged.
    Open(0, 77);
    ASSERT_EQ(m_pilot->m_told.size(), 1u);
    EXPECT_EQ(m_pilot->m_told[0].code, ORV_NOTIFY_OPEN_FOLDER);
    EXPECT_EQ(m_pilot->m_told[0].folder, 11u);
    EXPECT_EQ(m_pilot->m_told[0].value, 77u);
    // The tree is moved by a posted request, recorded here with the folder and the word "caret";
    // SelectFolder from outside gives "root" instead.
    EXPECT_EQ(m_tree->m_calls.back(), "PostSetFolder 11 caret");
    // No item: nothing.
    m_pilot->m_told.clear();
    Open(-1);
    EXPECT_TRUE(m_pilot->m_told.empty());
}

TEST_F(ClPilotTest, PaneNotificationsBecomeTheContainersCodes)
{
    Ready();
    const struct {
        bool tree;
        UINT code;
        LRESULT result;
        WPARAM told;  // 0: nothing
        bool posted;
    } cases[] = {
        {true, ORVTN_CHANGED, 0, ORV_NOTIFY_CHANGED, true},   {true, ORVTN_RENAMED, 0, ORV_NOTIFY_CHANGED, true},
        {true, ORVTN_DELETED, 0, ORV_NOTIFY_CHANGED, true},   {true, 3, 0, ORV_NOTIFY_OPEN_FOLDER, false},
        {true, ORVTN_CONTEXTMENU, 1, 0, false},               {true, ORVTN_ACTIVATE, 1, 0, false},
        {true, ORVTN_LEAVING, 0, 0, false},                   {false, ORV_LN_CHANGED, 0, ORV_NOTIFY_CHANGED, true},
        {false, ORV_LN_CONTEXTMENU, 1, 0, false},             {false, ORV_LN_ACTIVATE, 1, 0, false},
    };
    for (const auto& c : cases) {
        m_pilot->m_told.clear();
        // A context menu's parameter is its screen point.
        POINT at{1, 2};
        // For the two menu codes the LPARAM must point to a real POINT, as a plain number like 33
        // would be taken for an address.
        const bool menu = c.code == (c.tree ? ORVTN_CONTEXTMENU : ORV_LN_CONTEXTMENU);
        ORVTREENOTIFY tree{{nullptr, ClOrvGuiPilot::kTreeId, c.code}, nullptr, 9,
                           menu ? reinterpret_cast<LPARAM>(&at) : 33};
        ORV_NMCOMLIST list{{nullptr, ClOrvGuiPilot::kListId, c.code}, 1, menu ? reinterpret_cast<LPARAM>(&at) : 0};
        EXPECT_EQ(c.tree ? m_pilot->OnTreeNotify(c.code, &tree) : m_pilot->OnListNotify(c.code, &list), c.result)
            << c.tree << " " << c.code;
        // Stops here on a wrong count, since the checks below index the first message.
        ASSERT_EQ(m_pilot->m_told.size(), c.told ? 1u : 0u) << c.tree << " " << c.code;
        if (c.told) {
            EXPECT_EQ(m_pilot->m_told[0].code, c.told);
            EXPECT_EQ(m_pilot->m_told[0].posted, c.posted);
        }
    }
    // Tree code 3 carries the folder and the value.
    ORVTREENOTIFY open{{nullptr, ClOrvGuiPilot::kTreeId, 3}, nullptr, 9, 33};
    m_pilot->m_told.clear();
    m_pilot->OnTreeNotify(3, &open);
    EXPECT_EQ(m_pilot->m_told[0].folder, 9u);
    EXPECT_EQ(m_pilot->m_told[0].value, 33u);
    // Up one level and find are taken.
    for (UINT key : {static_cast<UINT>(VK_BACK), static_cast<UINT>(VK_F3)}) {
        NMKEY record{{nullptr, ClOrvGuiPilot::kListId, NM_KEYDOWN}, key, 0};
        // The result 1 says the key was taken, although it came from the list's id.
        EXPECT_EQ(m_pilot->OnPaneKeyDown(&record), 1);
    }
}

TEST_F(ClPilotTest, TheCommentShowsTheFolderNameOrTheItemsCommentLaidOut)
{
    // WideList is the style with a comment pane; StdList has none to fill.
    Ready("PilotListStyle = WideList\n");
    Choose(reinterpret_cast<HTREEITEM>(0x10), 5);
    // The tree is the active pane at this point, so the text is the name of its selected folder.
    m_tree->m_dwSelected = 5;
    m_tree->m_names[5] = "Раздел";
    CString text;
    ASSERT_TRUE(m_pilot->GetCommentText(&text));
    EXPECT_STREQ(text, "Раздел");

    // Changing the active pane changes the source of the text from the folder to the focused item.
    m_pilot->SetActivePane(ClOrvGuiPilot::kListPane);
    m_wide->m_nItem = 2;
    ASSERT_TRUE(m_pilot->GetCommentText(&text));
    // The item's raw comment goes through the same layout as in the rules test: lines run together
    // and paragraphs stay apart.
    EXPECT_STREQ(text, "a b\r\n\r\nc d");
    // Nothing focused: nothing to show.
    m_wide->m_nItem = -1;
    EXPECT_FALSE(m_pilot->GetCommentText(&text));

    // Idle asks the panes in order, then refills the comment once.
    EXPECT_TRUE(m_pilot->IsCommentDue());
    // This idle call fills the comment and clears the due mark, yet answers FALSE because no pane
    // asked for more idle time.
    EXPECT_FALSE(GuiObj()->OnIdle(0));
    EXPECT_FALSE(m_pilot->IsCommentDue());
    // Idle work reported by one pane is enough for the pilot to ask for more.
    m_wide->m_bIdle = TRUE;
    EXPECT_TRUE(GuiObj()->OnIdle(0));
    // The tree is asked too, even though it is the list that has work left.
    EXPECT_EQ(m_tree->m_calls.back(), "OnIdle");
}

TEST_F(ClPilotTest, TabMovesBetweenTreeAndListAndFromTheComment)
{
    // Needs the style with a comment pane, as two of the starting points below are that pane.
    Ready("PilotListStyle = WideList\n");
    const struct {
        int from;
        bool shift;
        int to;
    } cases[] = {
        {ClOrvGuiPilot::kTreePane, false, ClOrvGuiPilot::kListPane},
        {ClOrvGuiPilot::kListPane, false, ClOrvGuiPilot::kTreePane},
        {ClOrvGuiPilot::kCommentPane, false, ClOrvGuiPilot::kTreePane},
        {ClOrvGuiPilot::kTreePane, true, ClOrvGuiPilot::kListPane},
        {ClOrvGuiPilot::kListPane, true, ClOrvGuiPilot::kTreePane},
        {ClOrvGuiPilot::kCommentPane, true, ClOrvGuiPilot::kListPane},
    };
    // Between tree and list Shift makes no difference, since each is the other's only neighbour.
    // From the comment it chooses the list instead of the tree, and Tab never leads into the
    // comment.
    for (const auto& c : cases) {
        m_pilot->SetActivePane(c.from);
        // The modifiers are set separately because the key message itself does not carry them.
        UiSetModifiers(false, c.shift, false);
        MSG tab{nullptr, WM_KEYDOWN, VK_TAB, 0};
        EXPECT_TRUE(m_pilot->PreTranslate(&tab));
        EXPECT_EQ(m_pilot->GetActivePane(), c.to) << c.from << " " << c.shift;
        // The bare rule must give the same answer as the pilot with its panes present.
        EXPECT_EQ(PilotNextPane(c.from, c.shift), c.to);
    }
    // Ctrl+Tab is not the pilot's.
    m_pilot->SetActivePane(ClOrvGuiPilot::kTreePane);
    UiSetModifiers(true, false, false);
    MSG tab{nullptr, WM_KEYDOWN, VK_TAB, 0};
    EXPECT_FALSE(m_pilot->PreTranslate(&tab));
    EXPECT_EQ(m_pilot->GetActivePane(), ClOrvGuiPilot::kTreePane);
    // The modifier state is global, so it is released for the tests that follow.
    UiSetModifiers(false, false, false);
}

TEST_F(ClPilotTest, AFolderMarkRedrawsOnlyForTheFoldersOwnStore)
{
    Ready("PilotListStyle = StdList\nMarkOverlayImageList = Marks.dll,#1\n");
    ASSERT_EQ(m_pilot->GetMarks(), static_cast<TavMarks*>(m_marks));
    EXPECT_EQ(m_marks->SinkCount(), 1);
    // 0x6000 is not the address of the folder's store, so the event concerns some other base and
    // nothing is redrawn.
    m_marks->FireFolderMark(0x6000, 3);
    EXPECT_TRUE(m_pilot->m_redrawn.empty());
    // The store is identified by its address passed as a number, so the same folder id now counts.
    m_marks->FireFolderMark(reinterpret_cast<ULONG_PTR>(ClStoreFolder::Store()), 3);
    // Both panes can show a folder, so both are redrawn, the tree first.
    EXPECT_EQ(m_pilot->m_redrawn, (std::vector<int>{ClOrvGuiPilot::kTreePane, ClOrvGuiPilot::kListPane}));
    m_pilot->m_redrawn.clear();
    m_marks->FireDocMark(21);
    // A document appears only in the list, so the tree is left alone.
    EXPECT_EQ(m_pilot->m_redrawn, std::vector<int>{ClOrvGuiPilot::kListPane});
    // The pilot going leaves the marks without its sink.
    Drop();
    // A sink left behind would be called on a pilot that no longer exists.
    EXPECT_EQ(m_marks->SinkCount(), 0);
}

TEST_F(ClPilotTest, WithoutAnOverlayListThePilotDoesNotListenToMarks)
{
    Ready();
    EXPECT_EQ(m_pilot->GetMarks(), nullptr);
    // No sink is registered either, so mark events never reach a pilot that draws no marks.
    EXPECT_EQ(m_marks->SinkCount(), 0);
}

TEST_F(ClPilotTest, TheStateSavedIsTheStateANewPilotRestores)
{
    Ready("PilotListStyle = WideList\n");
    // Three separate parts of the state are set: the tree's path, the list's item and the active
    // pane.
    m_tree->m_path = {"5", "12"};
    m_wide->m_nItem = 3;
    m_pilot->SetActivePane(ClOrvGuiPilot::kListPane);
    auto* state = static_cast<OrvIViewState*>(m_pilot->GetInterface(&IID_OrvIViewState));
    CString text;
    ASSERT_EQ(state->SaveState(&text, nullptr), S_OK);
    EXPECT_EQ(state->IsShowing(0, nullptr), E_NOTIMPL);

    // A new pilot, with panes that remember nothing.
    ASSERT_EQ(Make(), S_OK);
    // The values checked at the end live in these fakes, so they are wiped first; otherwise a
    // restore that did nothing would pass.
    m_tree->m_path.clear();
    m_wide->m_nItem = -1;
    // The panes have to exist before RestoreState, which hands them their parts of the text.
    ASSERT_EQ(m_pilot->LoadPanes(), S_OK);
    // Fetched again, because the earlier pointer belonged to the pilot that Make replaced.
    state = static_cast<OrvIViewState*>(m_pilot->GetInterface(&IID_OrvIViewState));
    ASSERT_EQ(state->RestoreState(text, nullptr), S_OK) << text.GetString();
    EXPECT_EQ(m_tree->m_path, (std::vector<std::string>{"5", "12"}));
    EXPECT_EQ(m_wide->m_nItem, 3);
    EXPECT_EQ(m_pilot->GetActivePane(), ClOrvGuiPilot::kListPane);
    EXPECT_EQ(state->RestoreState(nullptr, nullptr), E_FAIL);
}

TEST_F(ClPilotTest, ANewListStyleRebuildsOnlyTheList)
{
    Ready("PilotListStyle = StdList\n");
    m_pilot->SetActivePane(ClOrvGuiPilot::kListPane);
    m_std->m_nItem = 2;
    // Remembered so that only the calls made after this point are compared below.
    const size_t treeCalls = m_tree->m_calls.size();

    // The same style with other blanks: nothing.
    ASSERT_EQ(Ini()->SetKeyValue("PilotListStyle", "Std  List", FALSE, FALSE), S_OK);
    EXPECT_EQ(m_pilot->GetList(), static_cast<OrvIComList*>(m_std));

    // Another style: only the list, in its state; the tree keeps its folder.
    ASSERT_EQ(Ini()->SetKeyValue("PilotListStyle", "Wide List", FALSE, FALSE), S_OK);
    EXPECT_STREQ(m_pilot->GetListStyle(), "WideList");
    EXPECT_EQ(m_pilot->GetList(), static_cast<OrvIComList*>(m_wide));
    // The place moves over from the old list: item 2 was set on m_std and is now found on m_wide.
    EXPECT_EQ(m_wide->m_nItem, 2);
    EXPECT_NE(m_pilot->GetComment(), nullptr);
    EXPECT_EQ(m_pilot->GetActivePane(), ClOrvGuiPilot::kListPane);
    // One update and no InitialUpdate or SetFolderPath: the tree was not built again and was not
    // sent to another folder.
    EXPECT_EQ(std::vector<std::string>(m_tree->m_calls.begin() + static_cast<long>(treeCalls), m_tree->m_calls.end()),
              std::vector<std::string>{"OnUpdate"});
    // Find goes to the new list.
    ASSERT_NE(m_pilot->GetListSearch(), nullptr);
    m_pilot->GetListSearch()->Search("Вега", 0);
    EXPECT_EQ(m_wide->m_calls.back(), "Search Вега");
}

TEST_F(ClPilotTest, AStyleWhoseListCannotBeMadeLeavesNoListUntilAGoodOne)
{
    Ready("PilotListStyle = StdList\n");
    Choose(reinterpret_cast<HTREEITEM>(0x10), 5);
    // The old list is given up before the new one is known to work, so a failure leaves none.
    EXPECT_EQ(m_pilot->ChangeListStyle("Broken"), E_FAIL);
    EXPECT_EQ(m_pilot->GetList(), nullptr);
    EXPECT_EQ(m_pilot->GetListSearch(), nullptr);

    // Tab, idle, the comment, the notifications and the keys find no list.
    m_pilot->SetActivePane(ClOrvGuiPilot::kTreePane);
    MSG tab{nullptr, WM_KEYDOWN, VK_TAB, 0};
    // Tab is still taken by the pilot, but with no list to go to the tree stays active.
    EXPECT_TRUE(m_pilot->PreTranslate(&tab));
    EXPECT_EQ(m_pilot->GetActivePane(), ClOrvGuiPilot::kTreePane);
    EXPECT_FALSE(GuiObj()->OnIdle(0));
    Choose(reinterpret_cast<HTREEITEM>(0x20), 6);
    // Opening an item answers 0 as usual, even though item 2 has no pane to come from.
    EXPECT_EQ(Open(2), 0);
    NMKEY key{{nullptr, ClOrvGuiPilot::kListId, NM_KEYDOWN}, VK_F3, 0};
    EXPECT_EQ(m_pilot->OnPaneKeyDown(&key), 1);
    CString state;
    // The result is left unchecked; what matters is that saving copes with a missing list.
    m_pilot->SaveState(&state);

    // The style it had before brings its list back.
    EXPECT_EQ(m_pilot->ChangeListStyle("StdList"), S_OK);
    // The failed style must not block a later one, and the list in use is again m_std.
    EXPECT_EQ(m_pilot->GetList(), static_cast<OrvIComList*>(m_std));
    // The same style again answers 0, which is also the value of S_OK, so the result does not tell
    // whether anything was rebuilt.
    EXPECT_EQ(m_pilot->ChangeListStyle("StdList"), 0);
}

TEST_F(ClPilotTest, TheNavigatorModeAnswersForThePilotsOwnWindow)
{
    Ready();
    auto* mode = static_cast<OrvINavigatorMode*>(m_pilot->GetInterface(&IID_OrvINavigatorMode));
    // Null in this test, so the calls with it show that the pilot compares handles rather than
    // demanding a real window.
    const HWND own = m_pilot->GetFrameHandle();  // none without windows
    const auto other = reinterpret_cast<HWND>(0x77);
    EXPECT_EQ(mode->GetValue(own), ClOrvGuiPilot::kInitialValue);
    EXPECT_EQ(mode->SetValue(other, 9), E_FAIL);
    EXPECT_EQ(mode->SetValue(own, 9), S_OK);
    // Only the accepted call took effect; the value refused for the other window was the same 9,
    // so the order of the calls matters here.
    EXPECT_EQ(mode->GetValue(own), 9u);
    EXPECT_EQ(mode->SelectFolder(other, 4), E_FAIL);
    EXPECT_EQ(mode->SelectFolder(own, 4), S_OK);
    EXPECT_EQ(m_tree->m_calls.back(), "PostSetFolder 4 root");
    // SetMode returns the mode before the call: 0 at first, then the 1 that this call has set.
    EXPECT_EQ(mode->SetMode(0xFFFFFFFE, 1), 0u);
    EXPECT_EQ(mode->SetMode(0, 0), 1u);
}

// --- The list panes -------------------------------------------------------------------

class ClRecordingListCD : public ClOrvGuiPilotListCD {
public:
    // Keeps the notification instead of sending it to a parent window, so the test needs no
    // windows.
    LRESULT SendNotifyMessageA(UINT code, int item, LPARAM param) override
    {
        m_sent.push_back({code, item, param});
        return 0;
    }
    struct Sent {
        UINT code;
        int item;
        LPARAM param;
        // Lets the test compare a whole record at once and stays right when a field is added.
        bool operator==(const Sent&) const = default;
    };
    std::vector<Sent> m_sent;
};

TEST_F(ClPilotTest, TheCdListRelaysACdRomDriveChangeOnly)
{
    Configure("PilotListStyle = StdList\n");
    // Made with new and counted, so it ends with InternalRelease below and not with delete.
    auto* list = new ClRecordingListCD;
    EXPECT_EQ(list->Init(reinterpret_cast<BYTE*>(Ini()), 0), S_OK);
    // A refused Init on a list already set up does no harm: the same object still relays events
    // below.
    EXPECT_EQ(list->Init(nullptr, 0), E_FAIL);
    const struct {
        int type;
        bool relayed;
    } cases[] = {{5, true}, {2, false}, {3, false}, {4, false}};
    for (const auto& c : cases) {
        list->m_sent.clear();
        // Called directly, without the device monitor, so only the list's own choice by drive type
        // is tested. Type 5 is the CD-ROM type; the other three must stay silent.
        list->OnDriveChanged(3, c.type, 2);
        EXPECT_EQ(list->m_sent.size(), c.relayed ? 1u : 0u) << c.type;
        if (c.relayed) {
            // Item -1 with the value 0 means that no single item changed but the list as a whole.
            EXPECT_EQ(list->m_sent[0], (ClRecordingListCD::Sent{ORV_LN_CHANGED, -1, 0}));
        }
    }
    list->InternalRelease();
}

TEST_F(ClPilotTest, AGoneCdListHearsNoMoreDriveEvents)
{
    Configure("PilotListStyle = StdList\n");
    auto* list = new ClRecordingListCD;
    ASSERT_EQ(list->Init(reinterpret_cast<BYTE*>(Ini()), 0), S_OK);
    // Drops the only reference, so the list is destroyed here and has to take back its connection
    // to the monitor.
    list->InternalRelease();
    // Under the address checker a dangling connection shows here.
    SfcGetDeviceMonitor()->UpdateDrive(3, 5, SFC_DRIVE_MOUNTED, "DISC");
    // The monitor outlives the test, so the drive added here is removed again.
    SfcGetDeviceMonitor()->TestReset();
}

TEST_F(ClPilotTest, TheCdListMarksADocumentItOpensButNoFolder)
{
    Ready("PilotListStyle = StdList\nMarkOverlayImageList = Marks.dll,#1\n");
    Choose(reinterpret_cast<HTREEITEM>(0x10), 5);
    // Item 0 is folder 11, which opens without being marked as read.
    PilotMarkOpened(m_pilot->GetListData(), 0);
    EXPECT_EQ(m_marks->FolderMark(11, 1), 0);
    PilotMarkOpened(m_pilot->GetListData(), 2);
    // Item 2 is document 22, by the same rule of item number plus 20.
    EXPECT_EQ(m_marks->DocumentMark(22, 1), 1);
    const int calls = m_marks->m_nSetCalls;
    PilotMarkOpened(m_pilot->GetListData(), 9);  // no such item
    PilotMarkOpened(nullptr, 2);
    // Counting the set calls shows that nothing was even tried for a missing item or null list
    // data, which a look at the marks alone could not prove.
    EXPECT_EQ(m_marks->m_nSetCalls, calls);
}

}  // namespace
