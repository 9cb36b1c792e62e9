// The attribute values and their owning array without a display: the
// growth of a full array, adding an equal id (found, not added), deletion
// and replacement refused for missing, null or undeletable elements, a
// copy that drops equal ids, compaction, and an item's validity after
// trimming (blanks only are refused with the message, like an empty text).
#include <gtest/gtest.h>

#include <string>

#include "classlib/services/tests/boxdouble.h"
#include "common/gui/orvattribitems.h"
#include "common/gui/tests/keptitem.h"

namespace {

// Returned by value, so a test can pass the address of its own local to the array, which keeps
// copies. The m_dwChanged field is not set here; a test that needs it sets it itself.
ClOrvAttribListDataItem Item(DWORD id, const char* text = "v", DWORD checked = 0)
{
    ClOrvAttribListDataItem item;
    item.m_dwId = id;
    item.m_strText = text;
    item.m_dwChecked = checked;
    return item;
}

// Writes an emptied place as "-" and ends each entry with a blank, so one string comparison checks
// order, size and holes. That is why the expected strings end in a space.
std::string SpacedIds(const ClArrPtrAttribListDataItems& items)
{
    std::string ids;
    for (int i = 0; i < items.GetSize(); ++i) {
        ids += items.GetAt(i) ? std::to_string(items.GetAt(i)->m_dwId) : "-";
        ids += ' ';
    }
    return ids;
}

TEST(AttribListItemsTest, GrowthOfAFullArray)
{
    struct Case {
        int count, capacity, growBy, expected;
    } cases[] = {
        {0, 0, 0, 4},            // the smallest automatic step
        {100, 100, 0, 112},      // an eighth of the count
        {10000, 10000, 0, 11024},  // the largest automatic step
        {100, 100, 3, 103},      // a set step wins
        {5, 5, 0, 9},
    };
    // With no set step the growth is count / 8, held between 4 and 1024: 100 / 8 = 12 gives 112,
    // 10000 / 8 = 1250 is cut to 1024 and gives 11024, 5 / 8 = 0 is raised to 4 and gives 9.
    for (const Case& c : cases) {
        EXPECT_EQ(ClArrPtrAttribListDataItems::GrownCapacity(c.count, c.capacity, c.growBy), c.expected)
            << c.count << " " << c.growBy;
    }
    ClArrPtrAttribListDataItems items;
    ClOrvAttribListDataItem item = Item(1);
    EXPECT_EQ(items.AddItem(&item), 0);
    EXPECT_EQ(items.GetCapacity(), 4);
    for (DWORD id = 2; id <= 5; ++id) {
        // The id must change before each add, since an id already listed would only be found.
        item.m_dwId = id;
        items.AddItem(&item);
    }
    // The first add went from 0 to 4 places; the fifth element finds all 4 in use and adds 4 more.
    EXPECT_EQ(items.GetCapacity(), 8);
    EXPECT_EQ(SpacedIds(items), "1 2 3 4 5 ");
}

TEST(AttribListItemsTest, AddingAnEqualIdFindsItAndAddsNothing)
{
    ClArrPtrAttribListDataItems items;
    ClOrvAttribListDataItem first = Item(7, "first");
    ClOrvAttribListDataItem second = Item(8, "second");
    ClOrvAttribListDataItem again = Item(7, "again");
    EXPECT_EQ(items.AddItem(&first), 0);
    EXPECT_EQ(items.AddItem(&second), 1);
    // The result is the index of the element already there, so it does not tell a found id from an
    // added one; only the size does.
    EXPECT_EQ(items.AddItem(&again), 0);
    EXPECT_EQ(items.AddItem(nullptr), -1);
    EXPECT_EQ(items.GetSize(), 2);
    EXPECT_STREQ(items.GetAt(0)->m_strText, "first");
    // The array holds its own copies.
    EXPECT_NE(items.GetAt(0), &first);
    EXPECT_EQ(items.FindItem(&second), 1);
    EXPECT_EQ(items.FindItem(nullptr), -1);
}

TEST(AttribListItemsTest, DeleteAndSetRefuseWhatIsNotThere)
{
    ClArrPtrAttribListDataItems items;
    ClOrvAttribListDataItem a = Item(1);
    // Its refusal has to survive the copying into the array for DeleteItem(1) below to fail.
    ClKeptItem kept;
    kept.m_dwId = 2;
    ClOrvAttribListDataItem c = Item(3);
    items.AddItem(&a);
    items.AddItem(&kept);
    items.AddItem(&c);

    EXPECT_EQ(items.DeleteItem(-1), -1);
    // With three elements, 3 is the first index past the end.
    EXPECT_EQ(items.DeleteItem(3), -1);
    EXPECT_EQ(items.DeleteItem(1), -1);  // refuses deletion
    // Deleting by item looks for the id and returns the index it had. The later elements move
    // down, leaving no hole.
    EXPECT_EQ(items.DeleteItem(&a), 0);
    EXPECT_EQ(SpacedIds(items), "2 3 ");
    EXPECT_EQ(items.DeleteItem(&a), -1);

    ClOrvAttribListDataItem renamed = Item(30, "renamed", 1);
    EXPECT_EQ(items.SetItem(nullptr, 0), -1);
    EXPECT_EQ(items.SetItem(&renamed, 2), -1);
    EXPECT_EQ(items.SetItem(&renamed, -1), -1);
    // The first item says which element to replace and the second gives the new content, id
    // included: id 3 at index 1 becomes id 30.
    EXPECT_EQ(items.SetItem(&c, &renamed), 1);
    EXPECT_EQ(SpacedIds(items), "2 30 ");
    EXPECT_STREQ(items.GetAt(1)->m_strText, "renamed");
    EXPECT_EQ(items.GetAt(1)->m_dwChecked, 1u);

    // An emptied place is not an element to set.
    items.EmptyAt(0);
    EXPECT_EQ(items.SetItem(&renamed, 0), -1);
    EXPECT_EQ(items.DeleteItem(0), -1);
}

TEST(AttribListItemsTest, CopyDropsEqualIdsAndDefragKeepsOrder)
{
    ClArrPtrAttribListDataItems source;
    ClOrvAttribListDataItem a = Item(1, "a");
    ClOrvAttribListDataItem b = Item(2, "b");
    source.AddItem(&a);
    source.AddItem(&b);
    // Two elements with one id, as a renamed element can leave them.
    ClOrvAttribListDataItem sameAsA = Item(1, "a2");
    // Unlike AddItem, SetItem by index does not look for the id elsewhere in the array, so index 1
    // now repeats id 1.
    EXPECT_EQ(source.SetItem(&sameAsA, 1), 1);

    ClArrPtrAttribListDataItems copy;
    // An element already in the target shows that Copy replaces the content instead of adding to
    // it.
    ClOrvAttribListDataItem old = Item(9);
    copy.AddItem(&old);
    copy.Copy(source);
    EXPECT_EQ(SpacedIds(copy), "1 ");
    EXPECT_STREQ(copy.GetAt(0)->m_strText, "a");
    // Copying an array onto itself must keep its elements; emptying the target before reading the
    // source would lose them.
    copy.Copy(copy);
    EXPECT_EQ(SpacedIds(copy), "1 ");

    ClArrPtrAttribListDataItems items;
    for (DWORD id = 1; id <= 5; ++id) {
        ClOrvAttribListDataItem item = Item(id);
        items.AddItem(&item);
    }
    // Holes at the start, in the middle and at the end cover each position that compaction must
    // close.
    items.EmptyAt(0);
    items.EmptyAt(2);
    items.EmptyAt(4);
    EXPECT_EQ(SpacedIds(items), "- 2 - 4 - ");
    items.Defrag();
    EXPECT_EQ(SpacedIds(items), "2 4 ");
    items.DeleteAll();
    EXPECT_EQ(items.GetSize(), 0);
    // DeleteAll gives up the storage as well as the elements.
    EXPECT_EQ(items.GetCapacity(), 0);
}

TEST(AttribListItemsTest, ValidityAfterTrimming)
{
    // The boxes are asked only outside silent mode.
    const BOOL wasSilent = SfcSetSilentMode(FALSE);
    struct Case {
        const char* text;
        const char* trimmed;
        BOOL valid;
    } cases[] = {
        {"", "", FALSE},
        {"   ", "", FALSE},  // blanks only: refused, never stored empty
        {" v ", "v", TRUE},
        {"  v  ", "v", TRUE},
        {"\tзначение \r\n", "значение", TRUE},
    };
    for (const Case& c : cases) {
        // New boxes for each case, so the count of calls starts at zero.
        ClScriptedBoxes boxes;
        ClOrvAttribListDataItem item = Item(1, c.text);
        // Trimming comes first: the validity check is then made on the stored text, and "   " has
        // become empty.
        item.Normalization();
        EXPECT_STREQ(item.m_strText, c.trimmed);
        EXPECT_EQ(item.IsValid(1), c.valid) << '"' << c.text << '"';
        if (c.valid) {
            EXPECT_TRUE(boxes.m_calls.empty());
        } else {
            ASSERT_EQ(boxes.m_calls.size(), 1u);
            EXPECT_EQ(boxes.m_calls[0].m_text, "Ошибка: Пустое начение атрибута.");
            EXPECT_EQ(boxes.m_calls[0].m_type, MB_OK | MB_ICONEXCLAMATION);
        }
    }
    ClScriptedBoxes boxes;
    ClOrvAttribListDataItem empty;
    // With 0 the same empty text is refused without a message; the 1 above asks for one.
    EXPECT_FALSE(empty.IsValid(0));
    EXPECT_TRUE(boxes.m_calls.empty());
    SfcSetSilentMode(wasSilent);
}

TEST(AttribListItemsTest, CopiesCarryAllFourFields)
{
    ClOrvAttribListDataItem item = Item(5, "text", 1);
    item.m_dwChanged = 1;
    // The values pass through Duplicate, assignment and Copy in turn, so a field dropped by one of
    // them is missing at the end. The duplicate belongs to the caller and is deleted below.
    ClOrvAttribListDataItem* copy = item.Duplicate();
    ClOrvAttribListDataItem assigned;
    assigned = *copy;
    ClOrvAttribListDataItem copied;
    copied.Copy(assigned);
    EXPECT_STREQ(copied.m_strText, "text");
    EXPECT_EQ(copied.m_dwId, 5u);
    EXPECT_EQ(copied.m_dwChecked, 1u);
    EXPECT_EQ(copied.m_dwChanged, 1u);
    EXPECT_TRUE(copied.IsEqual(copy));
    EXPECT_FALSE(copied.IsEqual(nullptr));
    delete copy;
}

}  // namespace
