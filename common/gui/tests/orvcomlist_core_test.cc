// The list GUI object's behaviour without a display, over the real
// provider bound to the kit's document list and a list control kept in
// memory: "Mode", updates and what they select, the notifications and
// their switch, the event connection given up once, display information,
// sorting with the header's marks, the list state, search and tooltips.
#include <gtest/gtest.h>

#include "common/gui/tests/orvcomlisttestutil.h"
#include "common/model/orvlistparam.h"
#include "platform/com/combase.h"

using namespace comlisttest;

namespace {

// The text goes through C base detection: "0x11" gives 17, the leading zero makes "010" octal 8,
// and an empty or non-numeric value gives 0. A new ini, view and core for every row keep one mode
// from leaking into the next.
TEST(ComListInit, ModeIsReadInTheCLibrarysAutomaticBase)
{
    const struct {
        const char* text;
        DWORD mode;
    } cases[] = {{"", 0}, {"5", 5}, {"0x11", 0x11}, {"010", 8}, {"nonsense", 0}};
    for (const auto& c : cases) {
        OrvParamTestIni ini("List", std::string("[List]\nMode = ") + c.text + "\n");
        ClFakeListView view;
        ClOrvComListCore core(&view);
        EXPECT_EQ(core.Init(reinterpret_cast<BYTE*>(ini.Get()), 0), 0) << c.text;
        EXPECT_EQ(core.GetMode(), c.mode) << c.text;
        // SetMode returns the mode it replaces. Its first argument is the mask of old bits to
        // keep, the second the bits to set: from 0x11 the result is 0x4 | (0x11 & 0x1) = 5, from 8
        // it is 4.
        EXPECT_EQ(core.SetMode(0x1, 0x4), c.mode);
        EXPECT_EQ(core.GetMode(), 0x4 | (c.mode & 0x1)) << "bits | (mask & mode)";
    }
    ClFakeListView view;
    ClOrvComListCore core(&view);
    EXPECT_EQ(core.Init(nullptr, 0), E_FAIL);
}

// SetUp has already run InitialUpdate with m_host, so m_core holds a provider here, and the fake
// host has recorded the data pointer it was called with.
TEST_F(ComListTest, InitialUpdateNeedsAProviderFromTheHostOrHeld)
{
    EXPECT_EQ(m_host.m_data, reinterpret_cast<LPBYTE>(m_view.GetListHwnd())) << "the list window as the data";
    // This host answers E_NOINTERFACE. The same call therefore succeeds on m_core, which falls
    // back on its held provider, and fails on a core that never had one.
    ClFakeHost none(nullptr);
    EXPECT_EQ(m_core.InitialUpdate(none.Data(), 0), 0) << "the provider held stays";
    ClFakeListView view;
    ClOrvComListCore fresh(&view);
    EXPECT_EQ(fresh.InitialUpdate(none.Data(), 0), E_FAIL);
    EXPECT_EQ(fresh.InitialUpdate(nullptr, 0), E_FAIL);
}

// The first group checks what the Update in SetUp left in the view. The fake starts m_editLabels
// at -1, so TRUE there shows that the update really set it.
TEST_F(ComListTest, UpdateTakesTheCountImagesAndWriteAccessAndSelectsTheHint)
{
    EXPECT_EQ(m_view.GetItemCount(), 5);
    EXPECT_EQ(m_view.m_small, Data()->GetSmallImages());
    EXPECT_EQ(m_view.m_state, Data()->GetStateImages());
    EXPECT_EQ(m_view.m_editLabels, TRUE);

    ASSERT_EQ(m_core.Update(7, true), 0);
    EXPECT_EQ(m_view.Selected(), std::vector<int>{4}) << "past the end: the last item";
    EXPECT_EQ(m_view.Focused(), 4);
    EXPECT_EQ(m_view.m_sent.back(), (Sent{ORV_LN_SELCHANGED, 4, 0}));

    // A hint of -1 asks for no particular item. With no remembered item either, the choice falls
    // to the focused one, still 4 from the update before.
    ASSERT_EQ(m_core.Update(-1, true), 0);
    EXPECT_EQ(m_view.Focused(), 4) << "nothing remembered: the focus stays";

    // Write access is read again by the next Update, which is what turns label editing off.
    // Resizing the fake to 0 and back to 5 gives rows with state 0, so no focus survives.
    m_pList->m_bWritable = false;
    m_view.SetItemCount(0);  // the control forgets its rows and their focus
    ASSERT_EQ(m_core.Update(-1, true), 0);
    EXPECT_EQ(m_view.Selected(), std::vector<int>{0}) << "nothing focused: the first item";
    EXPECT_EQ(m_view.m_editLabels, FALSE);
}

// The emptiness that counts is the view's: the provider still has its five items when -1 comes
// back.
TEST_F(ComListTest, SelectSingleItemWithoutItemsTellsTheContainer)
{
    m_pList->m_bWritable = true;
    m_view.SetItemCount(0);
    EXPECT_EQ(m_core.SelectSingleItem(2), -1);
    EXPECT_EQ(m_view.m_sent, (std::vector<Sent>{{ORV_LN_NOITEMS, -1, 0}}));
    m_view.SetItemCount(5);
    m_view.m_sent.clear();
    // An index out of range falls back to the first item here, while Update clamps its hint to the
    // last one. The selection mark and the scroll position follow the item chosen.
    EXPECT_EQ(m_core.SelectSingleItem(9), 0) << "past the end: the first";
    EXPECT_EQ(m_view.m_mark, 0);
    EXPECT_EQ(m_view.m_visible, 0);
}

TEST_F(ComListTest, NotificationsCarryTheContainersAnswerAndStayQuietWhileOff)
{
    m_core.SelectSingleItem(3);
    m_view.m_sent.clear();
    // The fake returns m_answer from SendToParent, so 42 can reach the caller only by way of the
    // container.
    m_view.m_answer = 42;
    EXPECT_EQ(m_core.SendNotifyMessage(ORV_LN_OPEN, -1, 0), 42);
    EXPECT_EQ(m_core.OnContextMenu(POINT{5, 6}), 42);
    // Deactivation is reported under the ORV_LN_ACTIVATE code too, with 0 as its parameter.
    m_core.OnDeactivate();
    EXPECT_EQ(m_view.m_sent[0], (Sent{ORV_LN_OPEN, 3, 0})) << "-1: the focused item";
    EXPECT_EQ(m_view.m_sent[1].m_code, ORV_LN_CONTEXTMENU);
    EXPECT_EQ(m_view.m_sent[2], (Sent{ORV_LN_ACTIVATE, 3, 0}));

    // SetRedrawWindow returns the previous setting, hence TRUE on switching off and FALSE on
    // switching on. While off, a notification yields 0 and never reaches the view; selecting still
    // works but is silent, so the count stays at the three sent above.
    EXPECT_EQ(m_core.SetRedrawWindow(FALSE), TRUE);
    EXPECT_EQ(m_view.m_redraw, FALSE);
    EXPECT_EQ(m_core.SendNotifyMessage(ORV_LN_OPEN, -1, 0), 0);
    m_core.SelectSingleItem(1);
    EXPECT_EQ(m_view.m_sent.size(), 3u) << "nothing sent while off";
    EXPECT_EQ(m_core.SetRedrawWindow(TRUE), FALSE);
    EXPECT_EQ(m_core.SendNotifyMessage(ORV_LN_OPEN, -1, 0), 42);
}

TEST_F(ComListTest, TheEventConnectionIsGivenUpOnceAndLaterEventsDoNothing)
{
    // The connection was made by the Update in SetUp. A further Update must leave exactly one, or
    // the container would hear of each change twice.
    EXPECT_EQ(m_pList->SinkCount(), 1);
    ASSERT_EQ(m_core.Update(-1, true), 0);
    EXPECT_EQ(m_pList->SinkCount(), 1) << "advised again, not twice";

    m_core.SelectSingleItem(2);
    m_view.m_sent.clear();
    // The event travels from the list through its connection point to m_sink, on to the core, and
    // out as ORV_LN_CHANGED with the focused item 2.
    m_pList->FireListChanged();
    EXPECT_EQ(m_view.m_sent, (std::vector<Sent>{{ORV_LN_CHANGED, 2, 0}}));

    m_core.GuiDestroyed();
    EXPECT_EQ(m_pList->SinkCount(), 0);
    // m_refs starts at 0 and is unsigned, so a reference kept would show as 1 or more, and one
    // released too often would wrap to a huge number.
    EXPECT_EQ(m_sink.m_refs, 0u) << "the point's reference given back";
    // The list no longer knows the sink, so the events are raised on it directly. Its m_pCore is
    // still set, which means the core itself has to ignore them.
    m_sink.ListChanged();
    m_sink.DataObjectReleased(nullptr);
    EXPECT_EQ(m_view.m_sent.size(), 1u) << "a sink called after DestroyGui does nothing";
    ASSERT_EQ(m_core.Update(-1, true), 0);
    EXPECT_EQ(m_pList->SinkCount(), 0) << "no advise after DestroyGui";
}

TEST_F(ComListTest, TheDestructorUnadvisesWhatIsStillHeld)
{
    {
        ClFakeListView view;
        ClCoreSink sink;
        // The core is declared after the sink and so destroyed before it; its destructor still has
        // a live sink to release. The count drops from 2 to 1, the one left belonging to the
        // fixture's core.
        ClOrvComListCore core(&view);
        sink.m_pCore = &core;
        core.SetSink(&sink);
        ASSERT_EQ(core.InitialUpdate(m_host.Data(), 0), 0);
        ASSERT_EQ(core.Update(0, true), 0);
        EXPECT_EQ(m_pList->SinkCount(), 2);
    }
    EXPECT_EQ(m_pList->SinkCount(), 1);
}

// The provider is built anew with its own items, so InitialUpdate and Update must run again before
// the core shows them; SetUp had bound it to the standard ones.
TEST_F(ComListTest, DisplayInformationGivesStatesLabelMarkImageAndACutText)
{
    std::vector<GuiKitItem> items = flisttest::StandardItems();
    items[2].m_images[4] = 2;  // the label image
    items[2].m_images[3] = 1;  // the type image
    items[2].m_values[1] = {std::string(300, 'x')};
    ASSERT_EQ(MakeBound(items, nullptr, ListText()), S_OK);
    ASSERT_EQ(m_core.InitialUpdate(m_host.Data(), 0), 0);
    ASSERT_EQ(m_core.Update(0, true), 0);
    auto* marks = new ClGuiKitMarks;
    ASSERT_EQ(m_pProvider->SetMarks(marks, nullptr, 2), S_OK);
    // SetMark receives the list as a TavCurObj, so the item to be marked has to be the current one
    // first.
    ASSERT_EQ(Data()->SetCurrentItem(2), S_OK);
    ASSERT_EQ(marks->SetMark(static_cast<TavCurObj*>(m_pList), 2, 3), S_OK);
    // Bit 0x10 is passed along to show that it is filtered: the answer's item states cover only
    // the low three bits, mask 0x7.
    ASSERT_EQ(Data()->SetItemState(2, ORV_ITEM_SELECTED | ORV_ITEM_CUT | 0x10, 0xFF), S_OK);

    char text[16];
    // Starting iImage at -1 makes a filled-in image visible. The buffer holds 16 characters, so of
    // the 300 in the name 15 remain, plus the terminator.
    LVITEM item{LVIF_STATE | LVIF_IMAGE | LVIF_TEXT, 2, 0, 0, 0, text, sizeof text, -1, 0};
    m_core.GetDispInfo(&item);
    // Bits 12 to 15 of an LVITEM state hold the state image and bits 8 to 11 the overlay, both
    // counted from 1 with 0 for none. Here both are 3, giving 0x3000 and 0x300.
    EXPECT_EQ(item.state, ORV_ITEM_SELECTED | ORV_ITEM_CUT | (3u << 12) | (3u << 8));
    EXPECT_EQ(item.stateMask, 0x7u | 0xF000u | 0x0F00u);
    EXPECT_EQ(item.iImage, Data()->GetItemType(2));
    // LVIF_DI_SETITEM lets the list control keep the answer instead of asking for it again.
    EXPECT_TRUE(item.mask & LVIF_DI_SETITEM);
    EXPECT_EQ(std::string(text), std::string(15, 'x')) << "cut to the buffer and terminated";

    LVITEM plain{LVIF_STATE, 0, 0, 0, 0, nullptr, 0, -1, 0};
    m_core.GetDispInfo(&plain);
    EXPECT_EQ(plain.stateMask, 0x7u) << "no label, no state image";
    marks->Release();
}

TEST_F(ComListTest, StateChangesReachTheProviderAndArmTheEdit)
{
    // Activation disarms label editing; the selection change that follows arms it again.
    m_core.OnActivate();
    EXPECT_FALSE(m_core.IsEditArmed());
    m_view.m_sent.clear();
    m_core.SelectSingleItem(1);
    m_core.ItemChanged(1, LVIS_SELECTED, 0);
    EXPECT_EQ(Data()->GetItemState(1) & ORV_ITEM_SELECTED, ORV_ITEM_SELECTED);
    EXPECT_TRUE(m_core.IsEditArmed());
    // One call reports the change for a whole range, both ends included, so item 3 must be
    // selected as well.
    m_core.RangeChanged(2, 3, LVIS_SELECTED, 0);
    EXPECT_EQ(Data()->GetItemState(3) & ORV_ITEM_SELECTED, ORV_ITEM_SELECTED);
    m_core.ItemChanged(3, 0, LVIS_SELECTED);
    EXPECT_EQ(Data()->GetItemState(3) & ORV_ITEM_SELECTED, 0u);
    // The notification names the focused item 1, not item 3 whose state has just changed.
    EXPECT_EQ(m_view.m_sent.back(), (Sent{ORV_LN_SELCHANGED, 1, 0}));
}

TEST_F(ComListTest, InvertMarksFlipsEverySelectionAndShowsIt)
{
    // Only the provider is told of item 1; the view still shows item 0 alone. Getting 2, 3 and 4
    // proves that the provider's states are inverted and then copied to the view.
    Data()->SetItemState(1, ORV_ITEM_SELECTED, ORV_ITEM_SELECTED);  // item 0 is selected by the update
    m_core.InvertMarks();
    EXPECT_EQ(m_view.Selected(), (std::vector<int>{2, 3, 4}));
    m_core.SelectAllItems();
    EXPECT_EQ(m_view.Selected().size(), 5u);
}

// Column 0 sorts by name (switchable), column 1 by date (fixed, descending),
// column 2 has no sort.
TEST_F(ComListTest, ColumnClicksSortAndMarkTheHeader)
{
    ASSERT_TRUE(m_core.SetSortIndex(Sorts()->GetHandle(0), TRUE));
    EXPECT_EQ(m_core.GetSortCol(), 0);
    EXPECT_EQ(m_view.m_columnImages[0], 0);
    // The header image is 0 for ascending, 1 for descending, 2 for a sort with a fixed direction
    // and -1 for none. The rows depend on their order: the first click reverses the ascending sort
    // set above, and the last finds column 1 still sorted.
    const struct {
        int column;
        BOOL ascending;
        int sortedColumn;
        int image;
        const char* first;
    } clicks[] = {
        {0, FALSE, 0, 1, "Папка Б"},  // the sorted column: the other direction
        {0, TRUE, 0, 0, "Папка А"},
        {1, FALSE, 1, 2, "Папка Б"},  // a fixed sort keeps its own direction
        {2, FALSE, 1, 2, "Папка Б"},  // no sort: only repainted
    };
    int repaints = m_view.m_repaints;
    for (const auto& c : clicks) {
        m_core.OnColumnClick(c.column);
        // Exactly one repaint is due per click, even for the column without a sort.
        EXPECT_EQ(m_view.m_repaints, ++repaints) << "column " << c.column;
        EXPECT_EQ(Sorts()->IsCurrentAscending(), c.ascending) << "column " << c.column;
        EXPECT_EQ(m_core.GetSortCol(), c.sortedColumn);
        EXPECT_EQ(m_view.m_columnImages[c.sortedColumn], c.image) << "column " << c.column;
        EXPECT_EQ(Names().front(), c.first) << "column " << c.column;
    }
    EXPECT_EQ(m_view.m_columnImages[0], -1) << "the mark left the column";
}

// The selection mark is the anchor of a Shift+click: after a re-sort it
// stays on its item, the first row's as any other's.
TEST_F(ComListTest, SortingKeepsTheSelectionMarkOnItsItem)
{
    ASSERT_TRUE(m_core.SetSortIndex(Sorts()->GetHandle(0), TRUE));
    const std::string first = Names().front();
    for (const std::string& name : {first, std::string("Альфа")}) {
        SCOPED_TRACE(name);
        // The previous round ended in descending order, so every round first restores the
        // ascending one.
        ASSERT_TRUE(m_core.SetSortIndex(Sorts()->GetHandle(0), TRUE));
        const int before = IndexOf(name.c_str());
        m_core.SelectSingleItem(before);
        ASSERT_TRUE(m_core.SetSortIndex(Sorts()->GetHandle(0), FALSE));
        EXPECT_EQ(m_view.m_mark, IndexOf(name.c_str()));
        // Without a real change of row, the check of the mark above would pass even if the mark
        // were never moved.
        EXPECT_NE(IndexOf(name.c_str()), before);
    }

    ClFakeListView view;
    ClOrvComListCore bare(&view);
    EXPECT_FALSE(bare.SetSortIndex(Sorts()->GetHandle(0), TRUE)) << "no columns";
}

TEST_F(ComListTest, CurParamAndNavigateRoundTripSortDirectionAndItem)
{
    ASSERT_TRUE(m_core.SetSortIndex(Sorts()->GetHandle(1), FALSE));
    m_core.SelectSingleItem(3);
    ClOrvListParam saved;
    ASSERT_EQ(m_core.GetCurParam(&saved), 0);
    // 0x7 marks the item, the sort index and the direction as bound; a direction of 0 is
    // descending.
    EXPECT_EQ(saved.m_dwFlags, 0x7u);
    EXPECT_EQ(saved.m_dwIndex, 1u);
    EXPECT_EQ(saved.m_dwSortDir, 0u);
    EXPECT_EQ(saved.m_dwItem, 3u);

    // Both the sort and the selection are moved away, so Navigate has to restore them from the
    // saved record.
    ASSERT_TRUE(m_core.SetSortIndex(Sorts()->GetHandle(0), TRUE));
    m_core.SelectSingleItem(0);
    ASSERT_EQ(m_core.Navigate(&saved), 0);
    EXPECT_EQ(Sorts()->GetCurrentSort(), Sorts()->GetHandle(1));
    EXPECT_FALSE(Sorts()->IsCurrentAscending());
    EXPECT_EQ(m_view.Focused(), 3);

    EXPECT_EQ(m_core.GetCurParam(nullptr), E_FAIL);
    EXPECT_EQ(m_core.Navigate(nullptr), E_FAIL);
}

TEST_F(ComListTest, NavigateWithAnUnknownSortTakesTheItemAsAStablePosition)
{
    ASSERT_TRUE(m_core.SetSortIndex(Sorts()->GetHandle(0), TRUE));  // reorders: keys differ from rows
    const int alpha = IndexOf("Альфа");
    const int key = Data()->GetItemPosition(alpha);
    ASSERT_NE(key, alpha);
    ClOrvListParam param;
    param.m_dwFlags = ClOrvListParam::kItemBound | ClOrvListParam::kIndexBound;
    // The list has two sorts, so index 9 matches none. The bound index still makes m_dwItem a
    // position that survives sorting, which must be translated to its present row.
    param.m_dwIndex = 9;
    param.m_dwItem = static_cast<DWORD>(key);
    ASSERT_EQ(m_core.Navigate(&param), 0);
    EXPECT_EQ(m_view.Focused(), alpha);

    param.m_dwFlags = ClOrvListParam::kItemBound;
    param.m_dwItem = 1;
    ASSERT_EQ(m_core.Navigate(&param), 0);
    EXPECT_EQ(m_view.Focused(), 1) << "without 0x2: an index";
}

TEST_F(ComListTest, SearchSelectsWhatItFinds)
{
    ASSERT_TRUE(m_core.SetSortIndex(Sorts()->GetHandle(0), TRUE));
    m_core.SelectSingleItem(0);
    EXPECT_EQ(m_core.Search("Бета", 0), 0);
    EXPECT_EQ(m_view.Selected(), std::vector<int>{IndexOf("Бета")});
    EXPECT_EQ(m_view.Focused(), IndexOf("Бета"));
    EXPECT_EQ(m_core.Search("Омега", ORV_SEARCH_WRAP), 1);
    // Search returns 0 when found, 1 when not and E_FAIL without a focused item to start from.
    EXPECT_EQ(m_view.Focused(), IndexOf("Бета")) << "not found: nothing moves";
    RECT rect{};
    EXPECT_EQ(m_core.GetFoundRect(&rect), 0);
    // The fake places row n at 200 + 20n, so row 3 would start at 260. The rectangle is that of
    // the focused item, which is why it fails below once the focus is cleared.
    EXPECT_EQ(rect.top, 200 + IndexOf("Бета") * 20);

    m_view.SetItemState(-1, 0, LVIS_FOCUSED | LVIS_SELECTED);
    EXPECT_EQ(m_core.Search("Бета", 0), E_FAIL) << "no focused item";
    EXPECT_EQ(m_core.GetFoundRect(&rect), E_FAIL);
}

TEST_F(ComListTest, TooltipsNameTheCellAndAreRecomputedOnlyWhenItChanges)
{
    // The rows form one sequence: a repeated cell answers "unchanged", another cell gives its
    // text, and leaving the items clears the record so that the same cell is told again.
    const struct {
        int item;  // 0: the item "Вега", -1: none
        int subItem;
        UINT flags;
        const char* text;  // null: none; "-": unchanged
    } moves[] = {
        {0, 2, LVHT_ONITEMLABEL, "A\nB"},  // one value per line
        {0, 2, LVHT_ONITEMLABEL, "-"},
        {0, 0, LVHT_ONITEMLABEL, "Вега"},
        {-1, -1, LVHT_NOWHERE, nullptr},
        {0, 0, LVHT_ONITEMLABEL, "Вега"},  // the record was reset
    };
    const int vega = IndexOf("Вега");
    for (const auto& m : moves) {
        // The fake's hit test ignores the point and returns this record, so the coordinates passed
        // below do not matter.
        m_view.m_hit = LVHITTESTINFO{{0, 0}, m.flags, m.item < 0 ? -1 : vega, m.subItem};
        const char* text = m_core.GetToolTipText(POINT{1, 1});
        if (!m.text)
            EXPECT_EQ(text, nullptr);
        else if (std::string(m.text) == "-")
            EXPECT_EQ(text, ClOrvComListCore::kToolTipUnchanged);
        else
            EXPECT_STREQ(text, m.text);
    }
}

TEST_F(ComListTest, SelectedItemsComeAscendingInATaskMemoryArray)
{
    int* items = reinterpret_cast<int*>(1);
    EXPECT_EQ(m_core.GetSelectedItems(&items), 1) << "the first item after the update";
    CoTaskMemFree(items);
    // The pointer still holds the freed array's address at this stage, so an empty selection must
    // set it to null itself; a caller that frees it would otherwise free twice.
    m_view.SetItemState(-1, 0, LVIS_SELECTED);
    EXPECT_EQ(m_core.GetSelectedItems(&items), 0);
    EXPECT_EQ(items, nullptr);
    // Selected as 4, 1, 3 to show that the result follows the rows and not the order of selection.
    for (int i : {4, 1, 3})
        m_view.SetItemState(i, LVIS_SELECTED, LVIS_SELECTED);
    ASSERT_EQ(m_core.GetSelectedItems(&items), 3);
    EXPECT_EQ(std::vector<int>(items, items + 3), (std::vector<int>{1, 3, 4}));
    CoTaskMemFree(items);
}

}  // namespace
