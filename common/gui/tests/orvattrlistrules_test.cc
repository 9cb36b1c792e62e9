// The value list's check-box and deletion rules over a selection: a box
// click on one of three selected unticked values ticks all three, on an
// unselected value toggles it alone; the selection after deleting one
// value, several (some refusing) or all of them.
#include <gtest/gtest.h>

#include <string>

#include "common/gui/orvattrlistrules.h"
#include "common/gui/tests/keptitem.h"

namespace {

// Values with ids 1..n; checked holds '1' for a ticked one, 'k' marks a
// value that refuses deletion.
void Fill(ClArrPtrAttribListDataItems& items, const std::string& marks)
{
    for (size_t i = 0; i < marks.size(); ++i) {
        ClKeptItem kept;
        ClOrvAttribListDataItem plain;
        ClOrvAttribListDataItem& item = marks[i] == 'k' ? kept : plain;
        item.m_dwId = static_cast<DWORD>(i + 1);
        item.m_dwChecked = marks[i] == '1';
        items.AddItem(&item);
    }
}

std::string Checks(const ClArrPtrAttribListDataItems& items)
{
    std::string checks;
    for (int i = 0; i < items.GetSize(); ++i) {
        checks += items.GetAt(i)->m_dwChecked ? '1' : '0';
    }
    return checks;
}

std::string JoinedIds(const ClArrPtrAttribListDataItems& items)
{
    std::string ids;
    for (int i = 0; i < items.GetSize(); ++i) {
        ids += std::to_string(items.GetAt(i)->m_dwId);
    }
    return ids;
}

TEST(AttrListRulesTest, BoxClicksFollowTheSelection)
{
    struct Case {
        const char* checks;
        OrvAttrSelection selected;
        int clicked;
        const char* expected;
        std::vector<int> set;
    } cases[] = {
        // One of three selected unticked values: all three ticked.
        {"0000", {true, true, false, true}, 1, "1101", {0, 1, 3}},
        // The clicked value decides: a ticked one unticks the selection.
        {"1001", {true, false, false, true}, 0, "0000", {0, 3}},
        // An unselected value toggles alone.
        {"0100", {true, true, false, false}, 2, "0110", {2}},
        {"0110", {}, 1, "0010", {1}},
        // Nothing at the position: nothing changes.
        {"01", {true, true}, 5, "01", {}},
    };
    for (const Case& c : cases) {
        ClArrPtrAttribListDataItems items;
        Fill(items, c.checks);
        EXPECT_EQ(OrvAttrBoxClick(items, c.selected, c.clicked), c.set) << c.checks;
        EXPECT_EQ(Checks(items), c.expected) << c.checks;
    }
}

TEST(AttrListRulesTest, SelectionAfterDeleting)
{
    struct Case {
        const char* marks;
        OrvAttrSelection selected;
        int deleted;
        const char* left;
        int selection;
    } cases[] = {
        {"0000", {false, true, false, true}, 2, "13", 2 - 1},  // the last deleted was the last
        {"0000", {true, false, true, false}, 2, "24", 1},      // at the last deleted one's place
        {"0k00", {true, true, true, false}, 2, "24", 2 - 1},   // a refusing value stays
        {"000", {true, true, true}, 3, "", -1},                // all gone: no selection
        {"0k", {false, true}, 0, "12", -1},                    // none deleted
    };
    for (const Case& c : cases) {
        ClArrPtrAttribListDataItems items;
        Fill(items, c.marks);
        int selection = 99;
        EXPECT_EQ(OrvAttrDeleteSelected(items, c.selected, &selection), c.deleted) << c.marks;
        EXPECT_EQ(JoinedIds(items), c.left) << c.marks;
        EXPECT_EQ(selection, c.selection) << c.marks;
    }
    EXPECT_EQ(OrvAttrSelectionAfterDelete(1, 3), 1);
    EXPECT_EQ(OrvAttrSelectionAfterDelete(3, 3), 2);
    EXPECT_EQ(OrvAttrSelectionAfterDelete(0, 0), -1);
}

}  // namespace
