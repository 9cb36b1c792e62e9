// The tree control's items without a window, with a recording receiver of
// the notifications: a dead handle (deleted, as one arriving in a posted
// message may be, or never made) is refused by every operation and never
// followed; state, overlay and state-image bits round-trip, also through
// the display-information record; callback images and children counts are
// asked when the rules say; callback texts are cut to the caller's
// buffer; selection, expansion and label edits obey their vetoes; the
// visible order follows the expanded items.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <vector>

#include "platform/ui/uitreeitems.h"

namespace {

// Plays the part of the tree's parent window. Each code is logged before its answer is looked up,
// so vetoed notifications are counted as well. A code without an answer gets 0, which lets a
// change go ahead; tests swap the answers in mid-course to alter the rules.
class Recorder : public IUiTreeNotify {
public:
    LRESULT Notify(NMHDR* header) override
    {
        m_codes.push_back(header->code);
        auto found = m_answers.find(header->code);
        return found != m_answers.end() ? found->second(header) : 0;
    }
    int Count(UINT code) const { return static_cast<int>(std::count(m_codes.begin(), m_codes.end(), code)); }

    std::vector<UINT> m_codes;
    std::map<UINT, std::function<LRESULT(NMHDR*)>> m_answers;
};

// Appends a last child and returns its handle, or null if the parent is dead. The one image serves
// as normal and selected image, so passing I_IMAGECALLBACK makes both of them callbacks.
HTREEITEM Add(ClUiTreeItems& items, HTREEITEM parent, const char* text, LPARAM data = 0, int image = 0,
              int children = 0)
{
    TVINSERTSTRUCT insert{};
    insert.hParent = parent;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_CHILDREN;
    insert.item.pszText = const_cast<char*>(text);
    insert.item.lParam = data;
    insert.item.iImage = image;
    insert.item.iSelectedImage = image;
    insert.item.cChildren = children;
    return items.Insert(insert);
}

TEST(UiTreeItemsTest, ADeadHandleIsRefusedByEveryOperation)
{
    Recorder recorder;
    ClUiTreeItems items(&recorder);
    items.SetShown(true);
    HTREEITEM root = Add(items, TVI_ROOT, "root");
    HTREEITEM gone = Add(items, root, "gone", 7);
    Add(items, gone, "grandchild");
    ASSERT_TRUE(items.Expand(root, TVE_EXPAND));
    // The doomed item holds the caret and has a child, so the deletion has to clean up both the
    // selection and the subtree.
    ASSERT_TRUE(items.Select(gone, TVGN_CARET));
    ASSERT_TRUE(items.Delete(gone));
    EXPECT_EQ(items.GetCount(), 1u) << "the grandchild went with it";
    EXPECT_EQ(items.GetNextItem(nullptr, TVGN_CARET), nullptr) << "the caret does not outlive its item";

    // The address of a local is readable memory that was never handed out as a handle. It has to
    // be refused because the items do not know it, not because following it happens to fail.
    int local = 0;
    const HTREEITEM never = reinterpret_cast<HTREEITEM>(&local);
    for (HTREEITEM dead : {gone, never}) {
        // Cleared for each handle, so the final emptiness check covers just the operations of this
        // round.
        recorder.m_codes.clear();
        EXPECT_FALSE(items.IsAlive(dead));
        TVITEM item{};
        item.mask = TVIF_TEXT | TVIF_STATE | TVIF_PARAM;
        item.hItem = dead;
        char text[16] = "x";
        item.pszText = text;
        item.cchTextMax = sizeof text;
        EXPECT_FALSE(items.GetItem(&item));
        EXPECT_FALSE(items.SetItem(item));
        EXPECT_EQ(items.GetText(dead), "");
        EXPECT_EQ(items.GetState(dead, 0xFFFF), 0u);
        EXPECT_FALSE(items.SetState(dead, TVIS_BOLD, TVIS_BOLD));
        EXPECT_EQ(items.GetData(dead), 0);
        int image = 0, selected = 0;
        EXPECT_FALSE(items.GetShownImages(dead, &image, &selected));
        EXPECT_FALSE(items.HasChildren(dead));
        EXPECT_EQ(items.GetIntegral(dead), -1);
        for (UINT code : {TVGN_NEXT, TVGN_PREVIOUS, TVGN_PARENT, TVGN_CHILD, TVGN_NEXTVISIBLE, TVGN_PREVIOUSVISIBLE})
            EXPECT_EQ(items.GetNextItem(dead, code), nullptr) << code;
        for (UINT code : {TVE_EXPAND, TVE_COLLAPSE, TVE_TOGGLE})
            EXPECT_FALSE(items.Expand(dead, code));
        for (UINT code : {TVGN_CARET, TVGN_DROPHILITE, TVGN_FIRSTVISIBLE})
            EXPECT_FALSE(items.Select(dead, code));
        EXPECT_FALSE(items.BeginLabelEdit(dead));
        // A dead parent must not make the new item fall back to the top level; the count after the
        // loop would show it.
        EXPECT_EQ(Add(items, dead, "orphan"), nullptr);
        EXPECT_FALSE(items.Delete(dead));
        EXPECT_EQ(items.GetViewId(dead), nullptr);
        EXPECT_TRUE(recorder.m_codes.empty()) << "nothing is raised for a dead item";
    }
    EXPECT_EQ(items.GetCount(), 1u);
    // If a new item could take over the old value, a stale handle in a late message would pass for
    // a living one.
    EXPECT_NE(Add(items, root, "new"), gone) << "handles are never reused";
}

TEST(UiTreeItemsTest, StateBitsRoundTripAlsoThroughDisplayInformation)
{
    Recorder recorder;
    ClUiTreeItems items(&recorder);
    UINT seenState = 0;
    recorder.m_answers[TVN_GETDISPINFO] = [&seenState](NMHDR* header) {
        auto* info = reinterpret_cast<NMTVDISPINFO*>(header);
        // Only the bits the record marks as valid in stateMask are taken, so a state sent without
        // its mask would show up as 0.
        seenState = info->item.state & info->item.stateMask;
        info->item.iImage = 4;
        info->item.iSelectedImage = 5;
        return 0;
    };
    const UINT masks = TVIS_OVERLAYMASK | TVIS_STATEIMAGEMASK | TVIS_BOLD | TVIS_CUT;
    // The first case is 0x200 for the overlay, 0x1000 for the state image and 0x10 for bold,
    // together 0x1210. Index 15 is the largest either four-bit field can hold, so a spill into a
    // neighbouring field would show.
    const UINT cases[] = {INDEXTOOVERLAYMASK(2) | INDEXTOSTATEIMAGEMASK(1) | TVIS_BOLD,
                          INDEXTOOVERLAYMASK(15) | TVIS_CUT, INDEXTOSTATEIMAGEMASK(15), 0};
    for (UINT state : cases) {
        HTREEITEM item = Add(items, TVI_ROOT, "item", 0, 1);
        ASSERT_TRUE(items.SetState(item, state, masks));
        EXPECT_EQ(items.GetState(item, masks), state);
        EXPECT_EQ(OVERLAYINDEX(items.GetState(item, TVIS_OVERLAYMASK)), OVERLAYINDEX(state));

        // An image by callback is asked with the item's state in the record.
        TVITEM image{};
        image.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE;
        image.hItem = item;
        image.iImage = image.iSelectedImage = I_IMAGECALLBACK;
        // A value unlike any case: without it the case with state 0 could pass on a leftover even
        // if the handler was never called.
        seenState = 0xDEAD;
        // Switching the images to callbacks asks at once, without waiting for the item to be
        // drawn.
        ASSERT_TRUE(items.SetItem(image));
        EXPECT_EQ(seenState, state);
        int shown = 0, shownSelected = 0;
        // The item was inserted with image 1, so 4 and 5 can only come from the handler.
        ASSERT_TRUE(items.GetShownImages(item, &shown, &shownSelected));
        EXPECT_EQ(shown, 4);
        EXPECT_EQ(shownSelected, 5);
    }
    // Selection and expansion are not set through the state.
    HTREEITEM item = Add(items, TVI_ROOT, "plain");
    // These two bits belong to Select and Expand, where the receiver can refuse; setting them here
    // would bypass its veto.
    items.SetState(item, TVIS_SELECTED | TVIS_EXPANDED, TVIS_SELECTED | TVIS_EXPANDED);
    EXPECT_EQ(items.GetState(item, 0xFFFF), 0u);
}

TEST(UiTreeItemsTest, CallbackImagesAreAskedWhenTheRulesSay)
{
    Recorder recorder;
    ClUiTreeItems items(&recorder);
    int asked = 0;
    bool keep = false;
    recorder.m_answers[TVN_GETDISPINFO] = [&](NMHDR* header) {
        auto* info = reinterpret_cast<NMTVDISPINFO*>(header);
        // Questions about other fields pass uncounted, so the totals below concern images only.
        if (info->item.mask & TVIF_IMAGE) {
            ++asked;
            info->item.iImage = 3;
            if (keep)
                info->item.mask |= TVIF_DI_SETITEM;
        }
        return 0;
    };
    // The tree is never marked as shown in this test, so image questions do not wait for that,
    // unlike the children counts in the next test.
    HTREEITEM root = Add(items, TVI_ROOT, "root", 0, I_IMAGECALLBACK);
    EXPECT_EQ(asked, 1) << "inserted";
    // The child has a fixed image and adds nothing to the count; it is there to give the root
    // something to expand.
    Add(items, root, "child");
    items.Expand(root, TVE_EXPAND);
    EXPECT_EQ(asked, 2) << "expanded";
    items.Expand(root, TVE_COLLAPSE);
    EXPECT_EQ(asked, 3) << "collapsed";
    items.Select(root, TVGN_CARET);
    EXPECT_EQ(asked, 4) << "selected";
    items.Refresh();
    EXPECT_EQ(asked, 5) << "refreshed";
    // From here the answer carries TVIF_DI_SETITEM, which tells the tree to store it. The first
    // refresh still asks, making 6, and the second uses the stored image.
    keep = true;
    items.Refresh();
    items.Refresh();
    EXPECT_EQ(asked, 6) << "an answer with TVIF_DI_SETITEM is kept";
    TVITEM item{};
    item.mask = TVIF_IMAGE;
    item.hItem = root;
    items.GetItem(&item);
    EXPECT_EQ(item.iImage, 3);
}

TEST(UiTreeItemsTest, CallbackChildrenAreAskedOnceWhenFirstVisible)
{
    Recorder recorder;
    ClUiTreeItems items(&recorder);
    std::vector<LPARAM> asked;
    recorder.m_answers[TVN_GETDISPINFO] = [&asked](NMHDR* header) {
        auto* info = reinterpret_cast<NMTVDISPINFO*>(header);
        if (info->item.mask & TVIF_CHILDREN) {
            // The item's data tells who is being asked about: 1 is the root, which claims
            // children, and 2 is the child, which has none.
            asked.push_back(info->item.lParam);
            info->item.cChildren = info->item.lParam == 2 ? 0 : 1;
        }
        return 0;
    };
    HTREEITEM root = Add(items, TVI_ROOT, "root", 1, 0, I_CHILDRENCALLBACK);
    HTREEITEM child = Add(items, root, "child", 2, 0, I_CHILDRENCALLBACK);
    EXPECT_TRUE(asked.empty()) << "the tree is not shown yet";
    // Showing the tree makes the root visible and triggers its question; the child stays unasked
    // because its parent is still closed.
    items.SetShown(true);
    EXPECT_EQ(asked, std::vector<LPARAM>{1});
    EXPECT_TRUE(items.HasChildren(root));
    items.Expand(root, TVE_EXPAND);
    EXPECT_EQ(asked, (std::vector<LPARAM>{1, 2})) << "the child shows once its parent opens";
    EXPECT_FALSE(items.HasChildren(child));
    // Closing, reopening and showing again make both items visible anew, but their answers have
    // been kept.
    items.Expand(root, TVE_COLLAPSE);
    items.Expand(root, TVE_EXPAND);
    items.SetShown(true);
    EXPECT_EQ(asked.size(), 2u) << "asked once";
}

TEST(UiTreeItemsTest, CallbackTextsAreCutToTheCallersBuffer)
{
    Recorder recorder;
    ClUiTreeItems items(&recorder);
    std::string answer;
    bool ownBuffer = false;
    recorder.m_answers[TVN_GETDISPINFO] = [&](NMHDR* header) {
        auto* info = reinterpret_cast<NMTVDISPINFO*>(header);
        if (!(info->item.mask & TVIF_TEXT))
            return LRESULT(0);
        // A handler may answer in two ways: point the record at a string of its own, or write into
        // the buffer it was given. Both have to end up cut and terminated in the caller's buffer.
        if (ownBuffer)
            info->item.pszText = answer.data();
        else  // a careless handler fills the whole buffer without a terminator
            memset(info->item.pszText, 'y', static_cast<size_t>(info->item.cchTextMax));
        return LRESULT(0);
    };
    TVINSERTSTRUCT insert{};
    insert.hParent = TVI_ROOT;
    insert.item.mask = TVIF_TEXT;
    insert.item.pszText = LPSTR_TEXTCALLBACK;
    HTREEITEM item = items.Insert(insert);
    // The size includes the terminator: 6 leaves room for five characters, so "a longer text"
    // becomes "a lon" and the unterminated run of y loses its last one. A size of 1 holds the
    // terminator alone, hence the empty text.
    const struct {
        bool m_own;
        std::string m_answer;
        int m_size;
        std::string m_got;
    } cases[] = {{true, "short", 16, "short"},
                 {true, "a longer text", 6, "a lon"},
                 {false, "", 6, "yyyyy"},
                 {true, "cut", 1, ""}};
    for (const auto& c : cases) {
        ownBuffer = c.m_own;
        answer = c.m_answer;
        // One byte more than the tree is told about; its 'z' must survive.
        std::vector<char> buffer(static_cast<size_t>(c.m_size) + 1, 'z');
        TVITEM get{};
        get.mask = TVIF_TEXT;
        get.hItem = item;
        get.pszText = buffer.data();
        get.cchTextMax = c.m_size;
        ASSERT_TRUE(items.GetItem(&get));
        EXPECT_EQ(std::string(buffer.data()), c.m_got) << c.m_answer;
        EXPECT_EQ(buffer.back(), 'z') << "nothing written past the buffer";
    }
}

TEST(UiTreeItemsTest, SelectionAndExpansionObeyTheirVetoes)
{
    Recorder recorder;
    ClUiTreeItems items(&recorder);
    items.SetShown(true);
    HTREEITEM a = Add(items, TVI_ROOT, "a", 10);
    HTREEITEM b = Add(items, TVI_ROOT, "b", 20);
    Add(items, a, "a1");
    // The order matters: the vetoed attempt comes first, while there is no caret yet, so null
    // shows that nothing moved. The second attempt then sets the caret on a.
    const struct {
        bool m_veto;
        HTREEITEM m_caret;
        int m_changed;
    } cases[] = {{true, nullptr, 0}, {false, a, 1}};
    for (const auto& c : cases) {
        recorder.m_codes.clear();
        // The answer of the last round stays installed after the loop. It does not veto, so the
        // later selection of b goes through.
        recorder.m_answers[TVN_SELCHANGING] = [&c](NMHDR*) { return LRESULT(c.m_veto); };
        EXPECT_EQ(items.Select(a, TVGN_CARET, TVC_BYMOUSE), !c.m_veto);
        EXPECT_EQ(items.GetNextItem(nullptr, TVGN_CARET), c.m_caret);
        EXPECT_EQ(recorder.Count(TVN_SELCHANGED), c.m_changed);
        EXPECT_EQ(items.GetState(a, TVIS_SELECTED) != 0, !c.m_veto);
    }
    LPARAM oldData = 0, newData = 0;
    // The data values 10 and 20 show that the record names the item losing the caret as old and
    // the one gaining it as new.
    recorder.m_answers[TVN_SELCHANGED] = [&](NMHDR* header) {
        auto* record = reinterpret_cast<NMTREEVIEW*>(header);
        oldData = record->itemOld.lParam;
        newData = record->itemNew.lParam;
        return LRESULT(0);
    };
    ASSERT_TRUE(items.Select(b, TVGN_CARET));
    EXPECT_EQ(oldData, 10);
    EXPECT_EQ(newData, 20);
    EXPECT_EQ(items.GetState(a, TVIS_SELECTED), 0u);

    // A refusal must leave the state bit alone and must not be followed by the "expanded"
    // notification.
    recorder.m_answers[TVN_ITEMEXPANDING] = [](NMHDR*) { return LRESULT(1); };
    EXPECT_FALSE(items.Expand(a, TVE_EXPAND));
    EXPECT_EQ(items.GetState(a, TVIS_EXPANDED), 0u);
    EXPECT_EQ(recorder.Count(TVN_ITEMEXPANDED), 0);
    recorder.m_answers[TVN_ITEMEXPANDING] = [](NMHDR*) { return LRESULT(0); };
    // The item is still closed after the refusal, so toggling opens it.
    EXPECT_TRUE(items.Expand(a, TVE_TOGGLE));
    EXPECT_NE(items.GetState(a, TVIS_EXPANDED), 0u);
    EXPECT_EQ(recorder.Count(TVN_ITEMEXPANDED), 1);
    EXPECT_FALSE(items.Expand(a, TVE_EXPAND)) << "no change";
    // The veto is back, yet the collapse succeeds because nobody is asked: after an item's first
    // expansion the program's own calls raise no notifications. The last call passes true to mark
    // a user's action, which is asked and refused. The count of 1 confirms that neither call was
    // announced.
    recorder.m_answers[TVN_ITEMEXPANDING] = [](NMHDR*) { return LRESULT(1); };
    EXPECT_TRUE(items.Expand(a, TVE_COLLAPSE)) << "expanded once: the program's collapse raises nothing";
    EXPECT_FALSE(items.Expand(a, TVE_EXPAND, true)) << "the user's is asked";
    EXPECT_EQ(recorder.Count(TVN_ITEMEXPANDED), 1);
}

TEST(UiTreeItemsTest, LabelEditsObeyTheirAnswers)
{
    Recorder recorder;
    ClUiTreeItems items(&recorder);
    HTREEITEM item = Add(items, TVI_ROOT, "old");
    // A copy of the text the edit starts with; it is expected to be "old" in every round, the
    // vetoed one included.
    std::string begun;
    const struct {
        LRESULT m_begin;
        const char* m_text;
        LRESULT m_end;
        const char* m_after;
    } cases[] = {{1, "new", 1, "old"},       // vetoed at the start
                 {0, "new", 0, "old"},       // the end refused
                 {0, nullptr, 1, "old"},     // cancelled
                 {0, "Новый", 1, "Новый"}};  // taken
    for (const auto& c : cases) {
        // Both answers refer to variables of this round, so they have to be replaced before each
        // edit begins.
        recorder.m_answers[TVN_BEGINLABELEDIT] = [&](NMHDR* header) {
            begun = reinterpret_cast<NMTVDISPINFO*>(header)->item.pszText;
            return c.m_begin;
        };
        // A mark that separates "never notified" from "notified with a null text", which is what a
        // cancelled edit sends.
        const char* ended = "-";
        recorder.m_answers[TVN_ENDLABELEDIT] = [&](NMHDR* header) {
            ended = reinterpret_cast<NMTVDISPINFO*>(header)->item.pszText;
            return c.m_end;
        };
        const bool started = items.BeginLabelEdit(item);
        EXPECT_EQ(started, c.m_begin == 0);
        EXPECT_EQ(items.GetEditItem(), started ? item : nullptr);
        // Called even when the start was vetoed: with no edit open it must not change the text,
        // although the end answer would accept it.
        items.EndLabelEdit(c.m_text);
        EXPECT_EQ(items.GetText(item), c.m_after);
        EXPECT_EQ(begun, "old");
        if (started && c.m_text == nullptr) {
            EXPECT_EQ(ended, nullptr) << "a cancelled edit carries no text";
        }
        EXPECT_EQ(items.GetEditItem(), nullptr);
        // Puts the text back for the next round, since an accepted edit has changed it.
        items.SetItem(TVITEM{TVIF_TEXT, item, 0, 0, const_cast<char*>("old")});
    }
}

TEST(UiTreeItemsTest, TheVisibleOrderFollowsTheExpandedItems)
{
    Recorder recorder;
    ClUiTreeItems items(&recorder);
    items.SetShown(true);
    HTREEITEM a = Add(items, TVI_ROOT, "a");
    HTREEITEM a1 = Add(items, a, "a1");
    HTREEITEM a11 = Add(items, a1, "a11");
    HTREEITEM a2 = Add(items, a, "a2");
    HTREEITEM b = Add(items, TVI_ROOT, "b");
    // Walks forward from the first visible item until null, so the list also shows that the chain
    // ends.
    auto order = [&items] {
        std::vector<HTREEITEM> seen;
        for (HTREEITEM h = items.GetNextItem(nullptr, TVGN_FIRSTVISIBLE); h; h = items.GetNextItem(h, TVGN_NEXTVISIBLE))
            seen.push_back(h);
        return seen;
    };
    // Items start collapsed, so only the two top-level ones are in the order.
    EXPECT_EQ(order(), (std::vector<HTREEITEM>{a, b}));
    items.Expand(a, TVE_EXPAND);
    items.Expand(a1, TVE_EXPAND);
    EXPECT_EQ(order(), (std::vector<HTREEITEM>{a, a1, a11, a2, b}));
    EXPECT_EQ(items.GetNextItem(b, TVGN_PREVIOUSVISIBLE), a2);
    // Going back from a2 lands on a11, the last visible item inside the previous sibling's open
    // branch, and not on the sibling a1 itself. From a1, which has no earlier sibling, it is the
    // parent.
    EXPECT_EQ(items.GetNextItem(a2, TVGN_PREVIOUSVISIBLE), a11);
    EXPECT_EQ(items.GetNextItem(a1, TVGN_PREVIOUSVISIBLE), a);
    EXPECT_EQ(items.GetNextItem(a11, TVGN_PARENT), a1);
    // The plain next and previous codes stay among siblings and pass over a11, which lies one
    // level deeper.
    EXPECT_EQ(items.GetNextItem(a1, TVGN_NEXT), a2);
    EXPECT_EQ(items.GetNextItem(a2, TVGN_PREVIOUS), a1);
    EXPECT_EQ(items.GetNextItem(TVI_ROOT, TVGN_CHILD), a);
    // The caret sits two levels below a, so it has to climb to the item being collapsed and not
    // merely to its own parent a1, which is hidden as well.
    items.Select(a11, TVGN_CARET);
    items.Expand(a, TVE_COLLAPSE);
    EXPECT_EQ(items.GetNextItem(nullptr, TVGN_CARET), a) << "a caret inside a collapsed branch moves up";
    EXPECT_EQ(order(), (std::vector<HTREEITEM>{a, b}));
}

}  // namespace
