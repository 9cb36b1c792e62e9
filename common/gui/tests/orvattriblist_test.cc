// The attribute value list's behaviour without a display, over a list
// control kept in memory and scripted message boxes: the set-up's
// selection, adding a value whose id is listed, the end of a label edit
// (empty and blank texts refused, the old text kept; a text stored
// trimmed), clicks on check boxes and double clicks on labels, deleting
// with its questions and the selection after it, the keys (Space, F2, the
// rest to the parent with its answer, none while editing), the display
// information and the tooltip's cells.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "classlib/services/tests/boxdouble.h"
#include "common/gui/orvattriblistcore.h"
#include "common/gui/tests/orvcomlisttestutil.h"
#include "platform/ui/uikeys.h"

namespace {

using comlisttest::ClFakeListView;
using comlisttest::Sent;

// A value that may not be deleted.
class ClKeptValue : public ClOrvAttribListDataItem {
public:
    // Makes a deletion fail even after the user has answered Yes.
    BOOL IsCanDelete() override { return FALSE; }
    // Must return the derived type: a copy made through a base pointer would otherwise be a plain
    // value that can be deleted.
    ClOrvAttribListDataItem* Duplicate() override { return new ClKeptValue(*this); }
};

// Builds a value on the stack; the list and the array copy what they are given. For calls that
// look a value up by its id the text does not matter, and tests pass an empty or different one.
ClOrvAttribListDataItem Value(DWORD id, const char* text, DWORD checked = 0)
{
    ClOrvAttribListDataItem value;
    value.m_dwId = id;
    value.m_strText = text;
    value.m_dwChecked = checked;
    return value;
}

// Joins the list's logic to a list control in memory. Tests set the control's selection and hit
// result, call the handlers directly, then compare the stored values with what the control shows.
class AttribListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Outside silent mode the questions reach the scripted boxes, whose answers and recorded
        // calls the tests rely on.
        SfcSetSilentMode(FALSE);
        Load({"один", "два", "три"});
    }
    void TearDown() override
    {
        SfcSetSilentMode(TRUE);
        // The modifier keys are set outside the fixture, so a Ctrl left down by one test would
        // change how the next one handles keys.
        UiSetModifiers(false, false, false);
    }
    // Values with ids 1..n and these texts, with check boxes.
    void Load(const std::vector<const char*>& texts, DWORD style = ClOrvAttribListCore::kCheckBoxes)
    {
        // This array ends with the function, which is fine because SetValues takes copies. Ids are
        // the row plus one: row 0 has id 1.
        ClArrPtrAttribListDataItems values;
        for (size_t i = 0; i < texts.size(); ++i) {
            ClOrvAttribListDataItem value = Value(static_cast<DWORD>(i + 1), texts[i]);
            values.AddItem(&value);
        }
        m_list.SetValues(&values, style);
    }
    void Select(const std::vector<int>& items)
    {
        // Row -1 addresses all rows, so the old selection is cleared before the given rows are
        // set. The mask holds only LVIS_SELECTED, which leaves the focus where it was.
        m_view.SetItemState(-1, 0, LVIS_SELECTED);
        for (int item : items)
            m_view.SetItemState(item, LVIS_SELECTED, LVIS_SELECTED);
    }
    // Reads the stored values and not the control's rows, so a test can notice when the two
    // differ.
    std::string Texts()
    {
        std::string texts;
        for (int i = 0; i < m_list.GetDataValue()->GetSize(); ++i)
            texts += (i ? "," : "") + std::string(m_list.GetItem(i)->m_strText);
        return texts;
    }
    // One digit for each row of the control, so "101" means that rows 0 and 2 are ticked.
    std::string Checks()
    {
        std::string checks;
        for (int i = 0; i < m_view.GetItemCount(); ++i)
            checks += m_list.GetChecked(i) ? '1' : '0';
        return checks;
    }
    // Fixes what the control's hit test answers. The row and flags given here decide what a click
    // meets, whatever point the test then passes.
    void HitAt(int item, UINT flags) { m_view.m_hit = LVHITTESTINFO{{5, 5}, flags, item, 0}; }

    // Declared before m_list, which is constructed with its address and is destroyed first.
    ClFakeListView m_view;
    ClOrvAttribListCore m_list{&m_view};
};

TEST_F(AttribListTest, SetUpSelectsTheFirstValueUnchanged)
{
    EXPECT_EQ(m_view.GetItemCount(), 3);
    EXPECT_EQ(m_view.Selected(), std::vector<int>{0});
    EXPECT_EQ(m_view.Focused(), 0);
    EXPECT_EQ(m_view.m_visible, 0);
    // The selection made by the set-up itself must not count as a user's change.
    EXPECT_FALSE(m_list.bIsChanged());
    EXPECT_TRUE(m_list.IsCheckBoxStyle());

    // The list keeps its own copy; without data the values stay.
    m_list.GetItem(1)->m_strText = "изменено";
    // A null array keeps the values, but the style is still taken: 0 turns the check boxes off.
    m_list.SetValues(nullptr, 0);
    EXPECT_EQ(Texts(), "один,изменено,три");
    EXPECT_FALSE(m_list.IsCheckBoxStyle());
}

TEST_F(AttribListTest, AddingAListedIdSelectsItAndCountsAsAChange)
{
    // Two rows are selected beforehand to show that adding leaves only the found or new row
    // selected.
    Select({0, 2});
    ClOrvAttribListDataItem again = Value(2, "другой текст");
    EXPECT_EQ(m_list.AddItem(&again), 1);
    EXPECT_EQ(Texts(), "один,два,три") << "nothing added";
    EXPECT_EQ(m_view.Selected(), std::vector<int>{1});
    EXPECT_EQ(m_view.Focused(), 1);
    EXPECT_EQ(m_view.m_visible, 1);
    EXPECT_TRUE(m_list.bIsChanged());

    ClOrvAttribListDataItem added = Value(9, "четыре");
    // The new value lands in row 3 and the result is still 1, so this is a success flag and not an
    // index, unlike the array's AddItem. Null gives 0.
    EXPECT_EQ(m_list.AddItem(&added), 1);
    EXPECT_EQ(Texts(), "один,два,три,четыре");
    EXPECT_EQ(m_view.GetItemCount(), 4);
    EXPECT_EQ(m_view.Selected(), std::vector<int>{3});
    EXPECT_EQ(m_list.AddItem(nullptr), 0);
}

TEST_F(AttribListTest, TheEndOfAnEditTrimsAndRefusesEmptyTexts)
{
    const struct {
        const char* typed;
        LRESULT accepted;
        const char* stored;
    } cases[] = {
        {"", 0, "два"},
        {"   ", 0, "два"},  // blanks alone are as empty as nothing
        {"  v  ", 1, "v"},
        {"\tзначение ", 1, "значение"},
    };
    for (const auto& c : cases) {
        // Each case starts from freshly loaded values, so a text stored by one case cannot pass
        // for the result of the next.
        Load({"один", "два"});
        ClScriptedBoxes boxes;
        // An answer of 0 lets the control open its edit box; the list counts as editing from here
        // until OnEndLabelEdit, whether the text is accepted or refused.
        EXPECT_EQ(m_list.OnBeginLabelEdit(), 0);
        EXPECT_TRUE(m_list.IsEditing());
        EXPECT_EQ(m_list.OnEndLabelEdit(1, c.typed), c.accepted) << '"' << c.typed << '"';
        EXPECT_FALSE(m_list.IsEditing());
        EXPECT_STREQ(m_list.GetItem(1)->m_strText, c.stored);
        EXPECT_EQ(m_list.bIsChanged(), c.accepted != 0);
        // An accepted text marks both the value and the list as changed; a refused one marks
        // neither.
        EXPECT_EQ(m_list.GetItem(1)->m_dwChanged, c.accepted ? 1u : 0u);
        if (c.accepted) {
            // The last edited text is the trimmed one, not what was typed.
            EXPECT_STREQ(m_list.GetLastEditedText(), c.stored);
            EXPECT_TRUE(boxes.m_calls.empty());
        } else {
            ASSERT_EQ(boxes.m_calls.size(), 1u);
            EXPECT_EQ(boxes.m_calls[0].m_text, "Ошибка: Пустое начение атрибута.");
            EXPECT_EQ(boxes.m_calls[0].m_type, MB_OK | MB_ICONEXCLAMATION);
        }
    }
    // A cancelled edit and one of a value not listed change nothing.
    EXPECT_EQ(m_list.OnEndLabelEdit(0, nullptr), 0);
    // Only rows 0 and 1 are loaded, so row 7 does not exist. The null text above is how a list
    // view reports a cancelled edit.
    EXPECT_EQ(m_list.OnEndLabelEdit(7, "x"), 0);
    EXPECT_EQ(Texts(), "один,значение");
}

TEST_F(AttribListTest, BoxClicksAndLabelDoubleClicks)
{
    // A click on a box takes the opposite of the clicked row's tick and gives it to the whole
    // selection if that row is selected. From "010" with all rows selected, a click on row 1 gives
    // "000", not the inverted "101". A double click on a label changes its own row alone.
    const struct {
        std::vector<int> selected;
        const char* before;
        int item;
        UINT flags;
        bool doubleClick;
        const char* after;
    } cases[] = {
        {{0, 1, 2}, "000", 1, LVHT_ONITEMSTATEICON, false, "111"},  // the whole selection
        {{0, 1, 2}, "010", 1, LVHT_ONITEMSTATEICON, false, "000"},  // the opposite of the clicked one
        {{0, 1}, "000", 2, LVHT_ONITEMSTATEICON, false, "001"},     // unselected: alone
        {{0}, "001", 2, LVHT_ONITEMSTATEICON, false, "000"},
        {{0, 1, 2}, "000", 1, LVHT_ONITEMLABEL, false, "000"},      // a click on the text
        {{0, 1, 2}, "000", 1, LVHT_ONITEMLABEL, true, "010"},       // a double click on it
        {{0}, "010", 1, LVHT_ONITEMLABEL, true, "000"},
        {{0}, "000", 1, LVHT_ONITEMSTATEICON, true, "000"},         // a double click on the box
        {{0}, "000", -1, LVHT_NOWHERE, false, "000"},
    };
    for (const auto& c : cases) {
        Load({"один", "два", "три"});
        // Ticks are set straight in the values, not through SetChecked, which would mark the list
        // as changed before the click.
        for (int i = 0; i < 3; ++i)
            m_list.GetItem(i)->m_dwChecked = c.before[i] == '1';
        Select(c.selected);
        HitAt(c.item, c.flags);
        if (c.doubleClick)
            m_list.OnDblClk(POINT{5, 5});
        else
            m_list.OnClick(POINT{5, 5});
        EXPECT_EQ(Checks(), c.after) << c.before << " item " << c.item << " flags " << c.flags;
        // The list counts as changed exactly when the ticks differ from the start, so clicks that
        // miss a box must leave it unchanged.
        EXPECT_EQ(m_list.bIsChanged(), std::string(c.before) != c.after);
        EXPECT_TRUE(m_view.m_redraw) << "painting is on again";
    }

    // Without check boxes clicks tick nothing.
    Load({"один", "два"}, 0);
    // The same two hits that tick rows when the list has check boxes.
    HitAt(0, LVHT_ONITEMSTATEICON);
    m_list.OnClick(POINT{5, 5});
    HitAt(0, LVHT_ONITEMLABEL);
    m_list.OnDblClk(POINT{5, 5});
    EXPECT_EQ(Checks(), "00");
}

TEST_F(AttribListTest, SetCheckedMarksAChangeAndRefusesMissingValues)
{
    // The arguments are the tick and then the row; the result is the row that was set.
    EXPECT_EQ(m_list.SetChecked(1, 2), 2);
    EXPECT_EQ(m_list.GetChecked(2), 1u);
    EXPECT_TRUE(m_list.bIsChanged());
    // Row 0 has had the focus since the set-up, so -1 resolves to it and 0 is returned.
    EXPECT_EQ(m_list.SetChecked(1, -1), 0) << "-1 is the focused value";
    // Row 3 is just past the end: setting it answers -1, while reading it below gives 0 as for an
    // unticked value.
    EXPECT_EQ(m_list.SetChecked(1, 3), -1);
    EXPECT_EQ(m_list.GetChecked(3), 0u);
    EXPECT_EQ(Checks(), "101");
}

TEST_F(AttribListTest, DeletingOneValueAsksFirst)
{
    // Only the id is used to find the value, so the text can stay empty.
    ClOrvAttribListDataItem second = Value(2, "");
    {
        // The block ends these boxes before the next ones, with another answer, are created.
        ClScriptedBoxes boxes(IDNO);
        // FALSE asks before deleting and TRUE deletes without asking. After No the result is 0 and
        // the values and the change flag stay as they were.
        EXPECT_EQ(m_list.DeleteItemByData(&second, FALSE), 0);
        ASSERT_EQ(boxes.m_calls.size(), 1u);
        EXPECT_EQ(boxes.m_calls[0].m_text, "Удалить значение атрибута?");
        EXPECT_EQ(boxes.m_calls[0].m_type, MB_YESNO | MB_ICONQUESTION);
        EXPECT_EQ(Texts(), "один,два,три");
        EXPECT_FALSE(m_list.bIsChanged());
    }
    ClScriptedBoxes boxes(IDYES);
    EXPECT_EQ(m_list.DeleteItemByData(&second, FALSE), 1);
    EXPECT_EQ(Texts(), "один,три");
    EXPECT_EQ(m_view.Selected(), std::vector<int>{1}) << "the value now at its place";
    EXPECT_TRUE(m_list.bIsChanged());

    // The last value: the new last is selected; no question when told.
    ClOrvAttribListDataItem third = Value(3, "");
    EXPECT_EQ(m_list.DeleteItemByData(&third, TRUE), 1);
    // Still the one question from the deletion before.
    EXPECT_EQ(boxes.m_calls.size(), 1u);
    // Row 1 of two was deleted, so the selection falls back to row 0, now the last.
    EXPECT_EQ(m_view.Selected(), std::vector<int>{0});
    EXPECT_EQ(m_view.Focused(), 0);
    EXPECT_EQ(m_list.DeleteItemByData(&third, TRUE), 0) << "not listed";
}

TEST_F(AttribListTest, DeletingTheSelection)
{
    // After a deletion the row at the first deleted place is selected, or the new last row if that
    // place is gone. Rows 0 and 2 deleted leave "два" in row 0. With the second value kept,
    // deleting rows 0 and 1 removes only row 0, and "два" moves up to be selected. If nothing was
    // deleted the selection stays.
    const struct {
        std::vector<int> selected;
        bool kept;  // the second value refuses deletion
        int answer;
        int deleted;
        const char* left;
        std::vector<int> selectedAfter;
    } cases[] = {
        {{0, 2}, false, IDNO, 0, "один,два,три", {0, 2}},
        {{0, 2}, false, IDYES, 2, "два", {0}},
        {{2}, false, IDYES, 1, "один,два", {1}},  // the last: the new last
        {{0}, false, IDYES, 1, "два,три", {0}},
        {{0, 1, 2}, false, IDYES, 3, "", {}},     // all: no selection
        {{1}, true, IDYES, 0, "один,два,три", {1}},
        {{0, 1}, true, IDYES, 1, "два,три", {0}},
    };
    for (const auto& c : cases) {
        ClArrPtrAttribListDataItems values;
        for (DWORD id : {1u, 2u, 3u}) {
            ClKeptValue kept;
            ClOrvAttribListDataItem plain;
            // A reference to the base is enough: the array's copy is made by the virtual
            // Duplicate, so a kept value stays one.
            ClOrvAttribListDataItem& value = id == 2 && c.kept ? kept : plain;
            value.m_dwId = id;
            value.m_strText = id == 1 ? "один" : id == 2 ? "два" : "три";
            values.AddItem(&value);
        }
        m_list.SetValues(&values, ClOrvAttribListCore::kCheckBoxes);
        Select(c.selected);
        ClScriptedBoxes boxes(c.answer);
        EXPECT_EQ(m_list.DeleteSelectedItems(FALSE), c.deleted) << c.left;
        // One question covers the whole selection, and it is asked even when the only selected
        // value refuses deletion.
        ASSERT_EQ(boxes.m_calls.size(), 1u);
        EXPECT_EQ(boxes.m_calls[0].m_text, "Удалить выделенные значения атрибута?");
        EXPECT_EQ(boxes.m_calls[0].m_type, MB_YESNO | MB_ICONQUESTION);
        EXPECT_EQ(Texts(), c.left);
        // The control's row count must follow the stored values, or it would show rows that have
        // no value behind them.
        EXPECT_EQ(m_view.GetItemCount(), m_list.GetDataValue()->GetSize());
        EXPECT_EQ(m_view.Selected(), c.selectedAfter) << c.left;
        EXPECT_EQ(m_list.bIsChanged(), c.deleted > 0);
        EXPECT_TRUE(m_view.m_redraw);
    }
}

TEST_F(AttribListTest, TheKeys)
{
    enum Action { kTick, kEdit, kParent };
    const struct {
        WORD key;
        bool ctrl;
        Action action;
    } keys[] = {
        {VK_SPACE, false, kTick}, {VK_F2, false, kEdit},  {VK_SPACE, true, kParent},
        {VK_F2, true, kParent},   {VK_DELETE, false, kParent}, {'A', false, kParent},
    };
    for (const auto& k : keys) {
        Load({"один", "два", "три"});
        Select({0, 2});
        // The focus is put on row 2 while row 0 is selected too, which shows that F2 edits the
        // focused row and not the first selected one.
        m_view.SetItemState(2, LVIS_FOCUSED, LVIS_FOCUSED);
        // Drops what the loading and selecting may have recorded, so only the key's own effects
        // are compared.
        m_view.m_sent.clear();
        m_view.m_edited.clear();
        // The answer the control gives for a key passed to the parent. Being different from 1, the
        // result for a handled key, it shows that the parent's answer is returned unaltered.
        m_view.m_answer = 7;
        UiSetModifiers(k.ctrl, false, false);
        const std::string what = "key " + std::to_string(k.key) + (k.ctrl ? " ctrl" : "");
        EXPECT_EQ(m_list.OnKeyDown(k.key, 0x21), k.action == kParent ? 7 : 1) << what;
        // Space ticks both selected rows and leaves row 1 between them alone. With Ctrl held it
        // goes to the parent instead and ticks nothing.
        EXPECT_EQ(Checks(), k.action == kTick ? "101" : "000") << what;
        EXPECT_EQ(m_view.m_edited, k.action == kEdit ? std::vector<int>{2} : std::vector<int>{}) << what;
        const std::vector<Sent> sent = k.action == kParent ? std::vector<Sent>{{NM_KEYDOWN, -1, k.key}}
                                                           : std::vector<Sent>{};
        EXPECT_EQ(m_view.m_sent, sent) << what;
    }
    // While an edit is open no key is handled.
    UiSetModifiers(false, false, false);
    // The last key of the loop went to the parent and would still be recorded.
    m_view.m_sent.clear();
    m_list.OnBeginLabelEdit();
    // All three answer 1 and reach no one, even Delete, which the parent gets when no edit is
    // open.
    for (WORD key : {VK_SPACE, VK_F2, VK_DELETE})
        EXPECT_EQ(m_list.OnKeyDown(key, 0), 1);
    EXPECT_TRUE(m_view.m_sent.empty());
    EXPECT_EQ(Checks(), "000");
}

TEST_F(AttribListTest, DisplayInformation)
{
    m_list.GetItem(1)->m_dwChecked = 1;
    // State image 1 is the empty box and 2 the ticked one. Without the check box style the state
    // is 0, although the value in row 1 is still ticked.
    const struct {
        int row;
        DWORD style;
        UINT state;
        const char* text;
    } cases[] = {
        {0, ClOrvAttribListCore::kCheckBoxes, INDEXTOSTATEIMAGEMASK(1), "оди"},
        {1, ClOrvAttribListCore::kCheckBoxes, INDEXTOSTATEIMAGEMASK(2), "два"},
        {1, 0, 0, "два"},
    };
    for (const auto& c : cases) {
        ClArrPtrAttribListDataItems values;
        // A separate copy of the current values, tick included, is handed back so that only the
        // style differs between the cases.
        values.Copy(*m_list.GetDataValue());
        m_list.SetValues(&values, c.style);
        // Room for three characters and the terminator: "один" has to lose its last letter, while
        // "два" just fits. The old content shows whether the text was really written.
        char text[4] = "xxx";
        LVITEM item{};
        item.mask = LVIF_STATE | LVIF_TEXT;
        item.iItem = c.row;
        item.pszText = text;
        item.cchTextMax = sizeof text;
        m_list.GetDispInfo(&item);
        EXPECT_EQ(item.state, c.state) << c.row;
        EXPECT_STREQ(text, c.text) << "cut to the buffer";
        // This flag asks the control to keep the information, so that it need not request it
        // again.
        EXPECT_TRUE(item.mask & LVIF_DI_SETITEM);
    }
}

TEST_F(AttribListTest, TooltipCells)
{
    HitAt(1, LVHT_ONITEMLABEL);
    EXPECT_STREQ(m_list.GetToolTipText(POINT{5, 5}), "два");
    // The point moved but the row and the part hit did not. The result is compared as a pointer,
    // since kToolTipUnchanged is a marker and not a text to show.
    EXPECT_EQ(m_list.GetToolTipText(POINT{6, 5}), ClOrvAttribListCore::kToolTipUnchanged) << "the same cell";
    HitAt(1, LVHT_ONITEMSTATEICON);
    EXPECT_STREQ(m_list.GetToolTipText(POINT{1, 5}), "два") << "another part of the cell";
    HitAt(-1, LVHT_NOWHERE);
    // Outside the rows there is no tooltip, and the remembered cell is forgotten. Without that the
    // next call, on the same cell as before, would answer kToolTipUnchanged.
    EXPECT_EQ(m_list.GetToolTipText(POINT{1, 500}), nullptr);
    HitAt(1, LVHT_ONITEMSTATEICON);
    EXPECT_STREQ(m_list.GetToolTipText(POINT{1, 5}), "два") << "outside cleared the cell";
}

}  // namespace
