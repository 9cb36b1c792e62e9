// The search window's panes without a window: the inquiry tree's filling
// (which item is selected), its selection and Delete key as calls on a
// recording search document, UpdateItem keeping the sub-condition children
// in step with the item's dump, the document-list panel's state, the list
// manager's layout and focus rules, and the inner frame's sizing. The tree
// is the real control, used on its items without a window.
#include <gtest/gtest.h>

#include "shell/find/doclistpanelstate.h"
#include "shell/find/findframesizing.h"
#include "shell/find/findpanefocus.h"
#include "shell/find/inqtreerules.h"
#include "shell/find/listmanagerlayout.h"
#include "shell/tests/findpanesfake.h"

using findtest::ClRecordingFindDoc;
using findtest::ClTestInquiry;
using findtest::ItemDef;

namespace {

// Walks the direct children of parent in tree order, without going deeper, and gives an empty list
// when there are none. Callers compare the whole list, so a wrong order, a missing child or an
// extra one fails the same check.
std::vector<std::string> ChildTexts(LBNextTreeCtrl& tree, HTREEITEM parent)
{
    std::vector<std::string> texts;
    for (HTREEITEM at = tree.GetChildItem(parent); at != nullptr; at = tree.GetNextSiblingItem(at))
        texts.push_back(static_cast<LPCSTR>(tree.GetItemText(at)));
    return texts;
}

// --- filling ---------------------------------------------------------------

struct FillCase {
    // Becomes the test's name suffix through the lambda at the instantiation. GoogleTest wants
    // such suffixes unique in their list and made of ASCII letters, digits or underscores.
    const char* name;
    // In each item the flag after the name is true for an item still at its defaults, false for
    // one with something entered. The list holds the texts of its conditions.
    std::vector<ItemDef> items;
    const char* selected;  // null: nothing
};

class InqTreeFill : public testing::TestWithParam<FillCase> {};

// Fill must report its choice twice in agreement: as the returned handle and as the tree's own
// selection. The choice is the item at level 2, never the condition below it, which sits at level
// 3.
TEST_P(InqTreeFill, SelectsTheItemOfTheOneEnteredCondition)
{
    const FillCase& c = GetParam();
    ClTestInquiry inquiry(c.items);
    ClRecordingFindDoc doc;
    LBNextTreeCtrl tree;
    ClInqTreeRules rules(tree);

    const HTREEITEM chosen = rules.Fill(inquiry.Get(), &doc);
    if (c.selected == nullptr) {
        EXPECT_EQ(chosen, nullptr);
        return;
    }
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(tree.GetSelectedItem(), chosen);
    EXPECT_STREQ(static_cast<LPCSTR>(tree.GetItemText(chosen)), c.selected);
    EXPECT_EQ(rules.Level(chosen), 2);
}

// With nothing entered the first item is chosen. In the case of two entered conditions A is not at
// its defaults but has no conditions, so the choice goes to B, and C's later condition does not
// move it. A later default item takes the selection if it has a condition listed: b1 moves it from
// A to B in DefaultsAfterTheOneCondition, while the empty C in OneEnteredCondition leaves B
// chosen.
INSTANTIATE_TEST_SUITE_P(
    Inquiries, InqTreeFill,
    testing::Values(
        FillCase{"AllDefault", {{"A", true, {"a1"}}, {"B", true, {"b1", "b2"}}, {"C", true, {}}}, "A"},
        FillCase{"OneEnteredCondition", {{"A", true, {"a1"}}, {"B", false, {"b1"}}, {"C", true, {}}}, "B"},
        FillCase{"TwoEnteredConditionsKeepTheFirst", {{"A", false, {}}, {"B", false, {"b1"}}, {"C", false, {"c1"}}},
                 "B"},
        // The counter stays at 1 over a later item of defaults, which is listed while it is 1.
        FillCase{"DefaultsAfterTheOneCondition", {{"A", false, {"a1"}}, {"B", true, {"b1"}}}, "B"},
        FillCase{"OneItemWithTwoConditions", {{"A", true, {}}, {"B", false, {"b1", "b2"}}}, "B"},
        FillCase{"NoItems", {}, nullptr}),
    [](const testing::TestParamInfo<FillCase>& info) { return std::string(info.param.name); });

// Shares its suite name with the parameterised tests without a clash, because those are registered
// under the prefix "Inquiries/".
TEST(InqTreeFill, ListsTheBaseItemsAndConditionsWithTheirLooks)
{
    ClTestInquiry inquiry({{"Дата", true, {}}, {"Текст", false, {"первое", "второе"}}});
    ClRecordingFindDoc doc;
    LBNextTreeCtrl tree;
    ClInqTreeRules rules(tree);
    rules.Fill(inquiry.Get(), &doc);

    const HTREEITEM root = tree.GetRootItem();
    ASSERT_NE(root, nullptr);
    EXPECT_STREQ(static_cast<LPCSTR>(tree.GetItemText(root)), "База");
    EXPECT_EQ(tree.GetNextSiblingItem(root), nullptr) << "one root";
    EXPECT_EQ(ChildTexts(tree, root), (std::vector<std::string>{"Дата", "Текст"}));
    EXPECT_NE(tree.GetItemState(root, TVIS_EXPANDED) & TVIS_EXPANDED, 0u);

    const HTREEITEM date = tree.GetChildItem(root);
    const HTREEITEM text = tree.GetNextSiblingItem(date);
    // An item's data is the address of its inquiry item, while a condition's data is 0, as checked
    // below. Code that reads item data must expect the 0 for a condition and go to the parent to
    // reach the inquiry item.
    EXPECT_EQ(tree.GetItemData(text), reinterpret_cast<DWORD_PTR>(inquiry.Item(1)));
    EXPECT_FALSE(tree.GetItemBold(date));
    EXPECT_TRUE(tree.GetItemBold(text));
    EXPECT_EQ(ChildTexts(tree, text), (std::vector<std::string>{"первое", "второе"}));
    const HTREEITEM first = tree.GetChildItem(text);
    int image = -1, selectedImage = -1;
    ASSERT_TRUE(tree.GetItemImage(first, image, selectedImage));
    EXPECT_EQ(image, 2);
    EXPECT_EQ(selectedImage, 2);
    // A COLORREF keeps red in its lowest byte, so this is red 0, green 0x40, blue 0x80. The
    // literal pins the value itself, where the update tests compare with the named constant.
    EXPECT_EQ(tree.GetItemColor(first), 0x804000u);
    EXPECT_EQ(tree.GetItemData(first), 0u);
    EXPECT_EQ(rules.Level(first), 3);

    // One call for each item in inquiry order, and no ShowItemForm although Fill also selects an
    // item: the selection made while filling is not passed on to the document.
    EXPECT_EQ(doc.m_calls, (std::vector<std::string>{"EnsureItemForm(Дата)", "EnsureItemForm(Текст)"}));
}

// Covers two ways of having nothing to list: no inquiry at all, and an inquiry built on a null
// storage. Both must return before a root is inserted or the document is called.
TEST(InqTreeFill, NothingWithoutAnInquiryOrABase)
{
    LBNextTreeCtrl tree;
    ClInqTreeRules rules(tree);
    ClRecordingFindDoc doc;
    EXPECT_EQ(rules.Fill(nullptr, &doc), nullptr);
    TSInquiry bare(nullptr);
    EXPECT_EQ(rules.Fill(&bare, &doc), nullptr);
    EXPECT_EQ(tree.GetCount(), 0u);
    EXPECT_TRUE(doc.m_calls.empty());
}

// --- selection and Delete --------------------------------------------------

struct KeyCase {
    const char* name;
    // Each number is a zero-based position one level further down: {0, 1} is the second condition
    // of the first item.
    std::vector<int> path;  // child positions from the root: {} the root
    bool deleteKey;
    // Compared for the Delete key alone; a selection change returns nothing that is checked here.
    bool handled;
    std::vector<std::string> calls;
};

class InqTreeKeys : public testing::TestWithParam<KeyCase> {};

TEST_P(InqTreeKeys, MapToTheDocument)
{
    const KeyCase& c = GetParam();
    ClTestInquiry inquiry({{"A", false, {"x", "y"}}, {"B", true, {}}});
    ClRecordingFindDoc doc;
    LBNextTreeCtrl tree;
    ClInqTreeRules rules(tree);
    // Filled with a null document, so no EnsureItemForm calls are recorded and the list compared
    // at the end holds just what the key or the selection caused.
    rules.Fill(inquiry.Get(), nullptr);
    HTREEITEM item = tree.GetRootItem();
    // For {0, 1} this goes from the root to A, then to its first child x, then one sibling on to
    // y.
    for (int position : c.path) {
        item = tree.GetChildItem(item);
        for (int i = 0; i < position; ++i)
            item = tree.GetNextSiblingItem(item);
    }
    ASSERT_NE(item, nullptr);
    // OnDeleteKey is given no item and works on the tree's selection, so the item must be selected
    // first. OnSelChanged gets its item as an argument.
    tree.SelectItem(item);
    if (c.deleteKey)
        EXPECT_EQ(rules.OnDeleteKey(&doc), c.handled ? TRUE : FALSE);
    else
        rules.OnSelChanged(item, &doc);
    EXPECT_EQ(doc.m_calls, c.calls);
}

// The two document calls count differently: for y, the second condition, DeleteCondition gets 2
// and SelectCondition gets 1. DeleteCondition counts conditions from 1 because 0 stands for the
// item itself. Delete on the root calls ClearAll and yet reports the key as not handled, and
// selecting the root calls nothing.
INSTANTIATE_TEST_SUITE_P(
    Items, InqTreeKeys,
    testing::Values(
        KeyCase{"DeleteOnTheRootClearsAll", {}, true, false, {"ClearAll"}},
        KeyCase{"DeleteOnAnItem", {0}, true, true, {"DeleteCondition(A,0)", "ShowItemForm(A)"}},
        KeyCase{"DeleteOnTheSecondCondition",
                {0, 1},
                true,
                true,
                {"DeleteCondition(A,2)", "ShowItemForm(A)", "SelectCondition(1)"}},
        KeyCase{"SelectingTheSecondCondition", {0, 1}, false, false, {"ShowItemForm(A)", "SelectCondition(1)"}},
        KeyCase{"SelectingAnItem", {1}, false, false, {"ShowItemForm(B)"}},
        KeyCase{"SelectingTheRoot", {}, false, false, {}}),
    [](const testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

// The tree was never filled, so there is no selection: the result is FALSE and the document is
// left untouched.
TEST(InqTreeKeys, DeleteWithoutASelectionIsLeftToTheTree)
{
    LBNextTreeCtrl tree;
    ClInqTreeRules rules(tree);
    ClRecordingFindDoc doc;
    EXPECT_FALSE(rules.OnDeleteKey(&doc));
    EXPECT_TRUE(doc.m_calls.empty());
}

// --- UpdateItem -------------------------------------------------------------

struct UpdateCase {
    const char* name;
    std::vector<std::string> before;
    std::vector<std::string> after;
    // Expected boldness after the update. It follows the new list: bold while at least one
    // condition remains, plain once the list is empty.
    bool bold;
};

class InqTreeUpdate : public testing::TestWithParam<UpdateCase> {};

TEST_P(InqTreeUpdate, KeepsTheChildrenInStepWithTheForm)
{
    const UpdateCase& c = GetParam();
    ClTestInquiry inquiry({{"A", false, c.before}, {"B", true, {}}});
    LBNextTreeCtrl tree;
    ClInqTreeRules rules(tree);
    rules.Fill(inquiry.Get(), nullptr);
    const HTREEITEM a = rules.FindItem(inquiry.Item(0));
    ASSERT_NE(a, nullptr);
    // Null when the item starts without conditions. The handle is kept to tell a child that was
    // left in place from one deleted and inserted again with the same text.
    const HTREEITEM firstBefore = tree.GetChildItem(a);

    // Changes the inquiry item alone; the tree goes on showing the old texts until UpdateItem is
    // called.
    ClTestInquiry::SetConditions(inquiry.Item(0), c.after);
    EXPECT_EQ(rules.UpdateItem(inquiry.Item(0)), 0);
    EXPECT_EQ(ChildTexts(tree, a), c.after);
    EXPECT_EQ(tree.GetItemBold(a) != FALSE, c.bold);
    // Reached by FewerNames, MoreNames and Unchanged, where the first text is "a" on both sides.
    // Replacing that child would give the right texts but lose its handle, and with it a selection
    // standing on it.
    if (!c.before.empty() && !c.after.empty() && c.before[0] == c.after[0]) {
        EXPECT_EQ(tree.GetChildItem(a), firstBefore) << "an equal text keeps its child";
    }
    // Children added by the update need the condition colour as much as those inserted by Fill.
    for (HTREEITEM at = tree.GetChildItem(a); at != nullptr; at = tree.GetNextSiblingItem(at))
        EXPECT_EQ(tree.GetItemColor(at), kInqConditionColour);
    // A redraw switch left off would leave the control unpainted, so the update has to balance it
    // on each path, including those where nothing changes.
    EXPECT_EQ(tree.GetRedrawCount(), 0) << "drawing is on again";
}

INSTANTIATE_TEST_SUITE_P(Names, InqTreeUpdate,
                         testing::Values(UpdateCase{"FewerNames", {"a", "x", "y"}, {"a", "b"}, true},
                                         UpdateCase{"NoNames", {"a", "x"}, {}, false},
                                         UpdateCase{"MoreNames", {"a"}, {"a", "b", "c"}, true},
                                         UpdateCase{"FirstCondition", {}, {"a"}, true},
                                         UpdateCase{"Unchanged", {"a", "b"}, {"a", "b"}, true}),
                         [](const testing::TestParamInfo<UpdateCase>& info) { return std::string(info.param.name); });

// The conditions are emptied before the calls, so an update that wrongly went through would remove
// "a" and "x". Their survival proves the call was ignored; the return value cannot, since it is 0
// for real updates too.
TEST(InqTreeUpdate, OnlyInquiryItemsWithATreeItem)
{
    ClTestInquiry inquiry({{"A", false, {"a", "x"}}});
    LBNextTreeCtrl tree;
    ClInqTreeRules rules(tree);
    rules.Fill(inquiry.Get(), nullptr);
    const HTREEITEM a = rules.FindItem(inquiry.Item(0));

    ClTestInquiry::SetConditions(inquiry.Item(0), {});
    inquiry.Item(0)->SetType(Q4_TYPE_PLAIN);
    EXPECT_EQ(rules.UpdateItem(inquiry.Item(0)), 0);
    EXPECT_EQ(ChildTexts(tree, a), (std::vector<std::string>{"a", "x"})) << "another type is left alone";

    // The type is put back so that the next two calls are ignored for their own reasons: the
    // stranger has no tree item, and null is no item at all.
    inquiry.Item(0)->SetType(Q4_TYPE_INQUIRY_ITEM);
    TInquiryItem stranger(inquiry.Get(), nullptr);
    EXPECT_EQ(rules.UpdateItem(&stranger), 0);
    EXPECT_EQ(rules.UpdateItem(nullptr), 0);
    EXPECT_EQ(ChildTexts(tree, a), (std::vector<std::string>{"a", "x"}));
}

// --- the document-list panel -----------------------------------------------

TEST(DocListPanelState, CountAndRunningDecideTheButton)
{
    // Marks a setter to be skipped in a step. It must stay different from the counts and running
    // values in the table, which include -3.
    constexpr int kKeep = -1000;
    struct Step {
        const char* what;
        int count;    // kKeep: no change
        int running;  // kKeep: no change
        const char* text;
        bool button;
        bool progress;
    };
    // The steps run in order on one state object, so each row also depends on those before it. The
    // button needs a count other than 0 and no run in progress: 5 while running leaves it off, and
    // ending the run turns it on. A negative count is shown as it is and enables the button.
    const Step steps[] = {
        {"after start-up", kKeep, 0, "нет", false, false},
        {"SetCount(0)", 0, kKeep, "нет", false, false},
        {"running", kKeep, 1, "нет", false, true},
        {"SetCount(5) while running", 5, kKeep, "5", false, true},
        {"SetRunning(0)", kKeep, 0, "5", true, false},
        {"SetCount(0) again", 0, kKeep, "нет", false, false},
        {"SetCount(-3)", -3, kKeep, "-3", true, false},
    };
    ClDocListPanelState state;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        if (step.count != kKeep)
            state.SetCount(step.count);
        if (step.running != kKeep)
            state.SetRunning(step.running);
        EXPECT_STREQ(static_cast<LPCSTR>(state.CountText()), step.text);
        EXPECT_EQ(state.ButtonEnabled() != FALSE, step.button);
        EXPECT_EQ(state.ProgressShown() != FALSE, step.progress);
    }
    // SetRunning returns whether the state changed, and any non-zero value is stored as 1, as the
    // 7 below shows.
    EXPECT_FALSE(state.SetRunning(0)) << "an unchanged state does nothing";
    EXPECT_TRUE(state.SetRunning(7));
    EXPECT_EQ(state.IsRunning(), 1);
}

// --- the list manager's layout -------------------------------------------

TEST(ListManagerLayout, AFormWithoutMinimumGetsTheDefaultAndScrolls)
{
    ClListManagerLayout layout;
    // A dialog unit is a quarter of the base width and an eighth of the base height, hence 8/4 = 2
    // and 16/8 = 2 pixels. The default minimum of 360 x 260 pixels is therefore 180 x 130 units.
    layout.SetBase(SIZE{8, 16});  // 2 x 2 pixels a dialog unit
    EXPECT_EQ(layout.DefaultMinimum().cx, 360);
    EXPECT_EQ(layout.DefaultMinimum().cy, 260);
    EXPECT_EQ(layout.RowHeight(), 32) << "16 dialog units beat the message line's 10";

    ClListManagerLayout::Input input;
    input.m_client = SIZE{200, 150};
    input.m_form = RECT{-30, -40, 170, 110};  // scrolled
    input.m_minimum = SIZE{500, 0};           // either value 0: the default
    input.m_panel = SIZE{300, 40};
    input.m_bReset = TRUE;
    // One zero discards the whole minimum, so the width becomes 360 and not 500. The form then
    // ends at 260, the panel starts 2 pixels lower at 262 and ends at 302, and the 32-pixel row
    // follows, for 334 in all. The message line ends 10 pixels before the form's 360, not before
    // the client's 200.
    const ClListManagerLayout::Result r = layout.Arrange(input);

    EXPECT_EQ(r.m_form.left, 0);
    EXPECT_EQ(r.m_form.top, 0);
    EXPECT_EQ(r.m_form.right, 360);
    EXPECT_EQ(r.m_form.bottom, 260);
    EXPECT_EQ(r.m_panel.left, 0) << "a panel wider than the pane starts at 0";
    EXPECT_EQ(r.m_panel.top, 262);
    EXPECT_EQ(r.m_panel.bottom, 302);
    EXPECT_EQ(r.m_icon.left, 10);
    EXPECT_EQ(r.m_icon.right, 10) << "no icon, no width";
    EXPECT_EQ(r.m_message.left, 10);
    EXPECT_EQ(r.m_message.right, 350);
    EXPECT_EQ(r.m_message.top, 302 + (32 - 20) / 2);
    EXPECT_GE(r.m_scroll.cx, 360);
    EXPECT_GE(r.m_scroll.cy, 302 + 32);
    EXPECT_GT(r.m_scroll.cx, input.m_client.cx) << "the pane scrolls";
    EXPECT_GT(r.m_scroll.cy, input.m_client.cy);
}

TEST(ListManagerLayout, ALargePaneStretchesTheFormAndCentresThePanel)
{
    ClListManagerLayout layout;
    layout.SetBase(SIZE{8, 16});
    ClListManagerLayout::Input input;
    input.m_client = SIZE{800, 600};
    input.m_form = RECT{0, 0, 10, 10};
    input.m_minimum = SIZE{100, 80};
    input.m_panel = SIZE{300, 40};
    // Heights are shared out from the bottom: the row takes 32, the panel 40 and the gap 2, which
    // leaves the form 526. The panel is centred at (800 - 300) / 2 = 250. Everything fits, so the
    // scroll size equals the client.
    const ClListManagerLayout::Result r = layout.Arrange(input);
    EXPECT_EQ(r.m_form.right, 800);
    EXPECT_EQ(r.m_form.bottom, 600 - 40 - 2 - 32);
    EXPECT_EQ(r.m_panel.left, 250);
    EXPECT_EQ(r.m_panel.bottom + 32, 600) << "the row ends at the client's bottom";
    EXPECT_EQ(r.m_message.right, 790);
    EXPECT_EQ(r.m_scroll.cx, 800);
    EXPECT_EQ(r.m_scroll.cy, 600);
}

// --- focus and sizing -------------------------------------------------------

TEST(ListManagerNextPane, FromEachSenderAndDirection)
{
    struct {
        ClNextPaneSender sender;
        bool backwards;
        // True when the frame is asked first to take the focus to the tree; toForm then names the
        // pane used if it does not.
        bool askFrame;
        bool toForm;
    } cases[] = {
        {ClNextPaneSender::Form, false, false, false},  // Tab at the form's end: the panel
        {ClNextPaneSender::Form, true, true, false},    // Shift+Tab at its start: the tree, else the panel
        {ClNextPaneSender::Panel, false, true, true},   // Tab at the panel's end: the tree, else the form
        {ClNextPaneSender::Panel, true, false, true},   // Shift+Tab at its start: the form
        {ClNextPaneSender::Other, false, false, true},  // from the tree: the form's first stop
        {ClNextPaneSender::Other, true, false, false},  // from the tree backwards: the panel's last
    };
    for (const auto& c : cases) {
        const ClNextPaneStep step = ListManagerNextPane(c.sender, c.backwards);
        // Gives each sender and direction its own number, so a failure shows which row it came
        // from.
        SCOPED_TRACE(static_cast<int>(c.sender) * 2 + c.backwards);
        EXPECT_EQ(step.m_bAskFrameFirst, c.askFrame);
        EXPECT_EQ(step.m_bToForm, c.toForm);
        // Moving backwards enters the next pane at its last stop, so that Shift+Tab retraces the
        // path of Tab.
        EXPECT_EQ(step.m_bLastStop, c.backwards);
    }
}

TEST(FindFrameSizing, FirstSizingGrowsTheOuterFrameLaterOnesInset)
{
    ClFindFrameSizing sizing;
    sizing.StartFirstSizing();
    // An empty view gives nothing to measure against, so the first sizing stays pending for a
    // later call instead of being used up.
    EXPECT_EQ(sizing.OnSize(400, 300, SIZE{0, 0}, SIZE{400, 300}, true).m_action, ClFindFrameSizing::kNothing)
        << "an empty view waits";
    ASSERT_TRUE(sizing.IsFirstSizing());

    ClFindFrameSizing::Step step = sizing.OnSize(400, 300, SIZE{250, 180}, SIZE{400, 300}, true);
    EXPECT_EQ(step.m_action, ClFindFrameSizing::kGrowOuter);
    // For kGrowOuter the rectangle carries the amount to grow by, not a position: the frame
    // exceeds the view by 150 x 120, and 2 more pixels each way make 152 x 122.
    EXPECT_EQ(step.m_rect.right, 400 - 250 + 2);
    EXPECT_EQ(step.m_rect.bottom, 300 - 180 + 2);
    EXPECT_FALSE(sizing.IsFirstSizing());

    // The first sizing is over and the size equals the view's, so the frame moves itself one pixel
    // outside on each side: from -1, and 402 + 2 = 404 wide.
    step = sizing.OnSize(402, 302, SIZE{402, 302}, SIZE{400, 300}, true);
    EXPECT_EQ(step.m_action, ClFindFrameSizing::kMoveSelf);
    EXPECT_EQ(step.m_rect.left, -1);
    EXPECT_EQ(step.m_rect.top, -1);
    EXPECT_EQ(step.m_rect.right - step.m_rect.left, 404);
    EXPECT_EQ(step.m_rect.bottom - step.m_rect.top, 304);

    // Moving itself brings the frame another size message. Without this stop each answer would add
    // 2 pixels and cause the next.
    EXPECT_EQ(sizing.OnSize(404, 304, SIZE{402, 302}, SIZE{404, 304}, true).m_action, ClFindFrameSizing::kNothing)
        << "the frame's own new size is not the view's";
    // The size equals the view's again, which would normally move the frame; the flag alone holds
    // it back.
    sizing.SetInSizing(true);
    EXPECT_EQ(sizing.OnSize(500, 400, SIZE{500, 400}, SIZE{404, 304}, true).m_action, ClFindFrameSizing::kNothing);

    // With the last argument false there is no outer frame to grow, so the same 152 x 122 is added
    // to the frame's own size, giving 552 x 422.
    ClFindFrameSizing alone;
    alone.StartFirstSizing();
    step = alone.OnSize(400, 300, SIZE{250, 180}, SIZE{400, 300}, false);
    EXPECT_EQ(step.m_action, ClFindFrameSizing::kMoveSelf);
    EXPECT_EQ(step.m_rect.right, 400 + 152);
    EXPECT_EQ(step.m_rect.bottom, 300 + 122);
}

}  // namespace
