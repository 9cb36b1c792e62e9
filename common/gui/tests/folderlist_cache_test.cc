// The folder list's cache of answers: a text cached with one separator is
// what a search with another sees until the cache is reset; out-of-range
// columns give "***"; a hit in the second half of the 512 slots moves to
// the front; a miss with every slot taken reuses the last one. Loads are
// counted by the kit list's SetCurrent calls.
#include "classlib/services/srvcache.h"
#include "common/gui/folderlistdata.h"
#include "common/gui/tests/folderlisttestutil.h"

using namespace flisttest;

namespace {

// The text carries the item's index, so item 256 must read "x256" wherever its answer sits in the
// cache.
std::vector<GuiKitItem> Documents(int count)
{
    std::vector<GuiKitItem> items;
    for (int i = 0; i < count; ++i)
        items.push_back(GuiKitItem::Document(100 + i, "x" + std::to_string(i)));
    return items;
}

// The cache hands out its slots as a more general type; the cast reaches m_nItem, the item whose
// answer the slot holds.
ClOrvFListData* Slot(ClOrvFolderList* provider, int index)
{
    return static_cast<ClOrvFListData*>(provider->TestCache()->GetSlot(index));
}

TEST_F(FolderListTest, ATextCachedWithOneSeparatorIsWhatASearchSeesUntilTheNextSort)
{
    std::vector<GuiKitItem> items = Documents(6);
    items[5].m_values[1] = {"A", "B"};
    ASSERT_EQ(MakeBound(items), S_OK);
    auto* data = Query<OrvIListData>(IID_OrvIListData);
    auto* sorts = Query<OrvIListSorts>(IID_OrvIListSorts);

    EXPECT_STREQ(data->GetItemText(5, 0, ';'), "A;B");
    EXPECT_EQ(data->SearchItem(4, "A;B", 0), 5) << "the search asks with ' ' and gets the ';' text";
    EXPECT_STREQ(data->GetItemText(5, 0, ' '), "A;B");
    EXPECT_STREQ(data->GetFullItemText(5, 0, ' '), "A B") << "read now, without the cache";

    // Sorting resets the cache, so the next search builds the text with its own ' ' and "A;B" is
    // no longer found.
    sorts->SetSort(sorts->GetHandle(0), TRUE, 0);
    EXPECT_EQ(data->SearchItem(data->GetItemCount() - 1, "A;B", ORV_SEARCH_WRAP), -1);
    // "A B" sorts before "x0" to "x4", which takes the item from row 5 to row 0.
    EXPECT_EQ(data->SearchItem(data->GetItemCount() - 1, "A B", ORV_SEARCH_WRAP), 0) << "sorted first";
}

TEST_F(FolderListTest, ColumnsAndItemsOutOfRangeGiveStars)
{
    ASSERT_EQ(MakeBound(), S_OK);
    auto* data = Query<OrvIListData>(IID_OrvIListData);
    EXPECT_STREQ(data->GetItemText(0, 2, ';'), "***");
    EXPECT_STREQ(data->GetItemText(0, -1, ';'), "***");
    EXPECT_STREQ(data->GetItemText(99, 0, ';'), "***");
    EXPECT_STREQ(data->GetFullItemText(0, 2, ';'), "***");
    EXPECT_STREQ(data->GetFullItemText(-1, 0, ';'), "***");
    EXPECT_STREQ(data->GetItemText(2, 1, ';'), "2020-03");
}

TEST_F(FolderListTest, AHitPastTheMiddleMovesToTheFrontAndAHitBeforeItStays)
{
    ASSERT_EQ(MakeBound(Documents(300)), S_OK);
    auto* data = Query<OrvIListData>(IID_OrvIListData);
    // These 258 items just pass the middle: item 256 fills slot 256 and stays, while item 257 is
    // the first to be moved.
    for (int item = 0; item <= 257; ++item)
        data->GetItemText(item, 0, ';');
    // Item 257 went to slot 257 and moved to the front; the rest moved up one.
    EXPECT_EQ(Slot(m_pProvider, 0)->m_nItem, 257);
    EXPECT_EQ(Slot(m_pProvider, 257)->m_nItem, 256);

    const int loads = m_pList->m_nSetCurrent;
    EXPECT_STREQ(data->GetItemText(256, 0, ';'), "x256");
    EXPECT_EQ(m_pList->m_nSetCurrent, loads) << "a hit reads nothing";
    // Item 256 had been pushed to slot 257, past the middle, so this hit brings it to the front.
    EXPECT_EQ(Slot(m_pProvider, 0)->m_nItem, 256);
    EXPECT_STREQ(data->GetItemText(100, 0, ';'), "x100");
    // Item 100 started in slot 100 and was pushed up by the two moves to the front, hence 102.
    EXPECT_EQ(Slot(m_pProvider, 102)->m_nItem, 100) << "a hit in the first half stays";
}

TEST_F(FolderListTest, AMissWithEverySlotTakenReusesTheLastSlot)
{
    ASSERT_EQ(MakeBound(Documents(520)), S_OK);
    auto* data = Query<OrvIListData>(IID_OrvIListData);
    for (int item = 0; item < 512; ++item)
        data->GetItemText(item, 0, ';');
    // Moves to the front have mixed the order by now, so the last two items are read from the
    // slots and not assumed.
    const int evicted = Slot(m_pProvider, 511)->m_nItem;
    const int kept = Slot(m_pProvider, 510)->m_nItem;

    // The new record takes over slot 511 and then moves to the front, which pushes the item of
    // slot 510 into the last slot.
    data->GetItemText(512, 0, ';');
    EXPECT_EQ(Slot(m_pProvider, 0)->m_nItem, 512);
    for (int slot = 0; slot < 512; ++slot)
        EXPECT_NE(Slot(m_pProvider, slot)->m_nItem, evicted) << "slot " << slot;

    int loads = m_pList->m_nSetCurrent;
    // The kept item must be asked for first. It now sits in the last slot, so the miss on the
    // evicted item would overwrite it.
    data->GetItemText(kept, 0, ';');
    EXPECT_EQ(m_pList->m_nSetCurrent, loads);
    data->GetItemText(evicted, 0, ';');
    EXPECT_EQ(m_pList->m_nSetCurrent, loads + 1) << "the evicted answer is read again";
}

TEST_F(FolderListTest, ImagesAreCachedUnderTheirOwnCodesBesideTheColumns)
{
    std::vector<GuiKitItem> items = StandardItems();
    items[2].m_images[3] = 1;
    items[2].m_images[4] = 0;
    ASSERT_EQ(MakeBound(items), S_OK);
    auto* data = Query<OrvIListData>(IID_OrvIListData);
    EXPECT_EQ(data->GetItemType(2), 1);
    EXPECT_EQ(data->GetItemLabel(2), 0);
    items[2].m_images[3] = 2;
    // Changes the list's row without telling the provider, so a fresh read would give 2 and only a
    // cached answer gives 1.
    m_pList->Row(2).m_images[3] = 2;
    const int loads = m_pList->m_nSetCurrent;
    EXPECT_EQ(data->GetItemType(2), 1) << "cached";
    EXPECT_EQ(m_pList->m_nSetCurrent, loads);
    EXPECT_STREQ(data->GetItemText(2, 0, 0), "Вега") << "the text of the same item is a record of its own";
}

}  // namespace
