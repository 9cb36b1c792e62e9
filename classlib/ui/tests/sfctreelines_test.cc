// The multi-line tree's layout without a window, over a fake measurer
// whose characters are 10 pixels wide and whose lines are 16 high: the
// line count of an item, a long text's lines falling to one when the tree
// widens, the widest line and its -1 state, placeholders stopping the
// descent, the unforced update that changes nothing, and the scroll-bar
// arithmetic of SetHScroll and OnScroll, as tables.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "classlib/ui/sfctreelines.h"

namespace {

constexpr int kCharWidth = 10;
constexpr int kLineHeight = 16;
constexpr int kIndent = 19;

// Wraps by character count alone, so expected sizes can be worked out by hand, and logs each call
// so that tests can tell which items were measured, where and with what text.
class FakeMeasurer : public ISfcTextMeasurer {
public:
    RECT Measure(std::u16string_view text, const RECT& rect) override
    {
        // Logged before the empty-text return, so an empty item counts as measured as well.
        m_lefts.push_back(rect.left);
        m_texts.emplace_back(text);
        // An empty text has no height at all; the one line such an item still gets must come from
        // the layout, not from here.
        if (text.empty())
            return RECT{rect.left, rect.top, rect.left, rect.top};
        const int width = static_cast<int>(text.size()) * kCharWidth;
        // At least one character of room keeps the division below from dividing by zero when the
        // rectangle is empty or inverted.
        const int room = std::max<int>(kCharWidth, rect.right - rect.left);
        // Rounds up: 25 characters are 250 pixels, and in 100 pixels of room (250 + 99) / 100 = 3
        // lines. A wrapped text then reports the whole room as its width.
        const int lines = (width + room - 1) / room;
        return RECT{rect.left, rect.top, rect.left + std::min(width, room), rect.top + lines * kLineHeight};
    }

    std::vector<int> m_lefts;
    std::vector<std::u16string> m_texts;
};

// Items are indices into a table; the handle is index + 1.
struct Node {
    std::string m_text;
    DWORD_PTR m_data;
    // Indices into the same table, in sibling order. An index should stand under one parent only,
    // since the sibling search stops at the first match.
    std::vector<int> m_children;
    // Stays 0 until the layout sets it, which is how a test sees that an item was never reached.
    int m_integral = 0;
};

class FakeItems : public ISfcTreeLinesItems {
public:
    explicit FakeItems(std::vector<Node> nodes) : m_nodes(std::move(nodes)) {}

    // The + 1 keeps index 0 from becoming a null handle, which means "no item". The lookups below
    // do no check, so they must not be given null.
    static HTREEITEM Handle(int index) { return reinterpret_cast<HTREEITEM>(static_cast<intptr_t>(index + 1)); }
    static int Index(HTREEITEM item) { return static_cast<int>(reinterpret_cast<intptr_t>(item)) - 1; }
    Node& At(int index) { return m_nodes[index]; }

    HTREEITEM GetChildItem(HTREEITEM item) override
    {
        const auto& children = m_nodes[Index(item)].m_children;
        return children.empty() ? nullptr : Handle(children.front());
    }
    // Nodes hold no parent link, so the parent is found by scanning the child lists. The root is
    // in none of them and therefore has no sibling.
    HTREEITEM GetNextSiblingItem(HTREEITEM item) override
    {
        const int index = Index(item);
        for (const Node& node : m_nodes) {
            for (size_t i = 0; i < node.m_children.size(); ++i) {
                if (node.m_children[i] == index)
                    return i + 1 < node.m_children.size() ? Handle(node.m_children[i + 1]) : nullptr;
            }
        }
        return nullptr;
    }
    DWORD_PTR GetItemData(HTREEITEM item) override { return m_nodes[Index(item)].m_data; }
    void GetItemText(HTREEITEM item, char* buffer, int size) override
    {
        UiCopyText(buffer, size, m_nodes[Index(item)].m_text.c_str());
    }
    void SetItemIntegral(HTREEITEM item, int lines) override { m_nodes[Index(item)].m_integral = lines; }

private:
    std::vector<Node> m_nodes;
};

// Item data of -1 marks a placeholder child; the layout looks at this value, not at the item's
// text.
constexpr DWORD_PTR kPlaceholder = static_cast<DWORD_PTR>(-1);

TEST(SfcTreeLinesTest, LineCountFromTheMeasuredHeight)
{
    // The height is divided rounding up, with a minimum of one: 17 pixels over lines of 16 need 2,
    // and a height of 0 still gives 1.
    const struct {
        int m_height;
        int m_lines;
    } cases[] = {{1, 1}, {kLineHeight, 1}, {kLineHeight + 1, 2}, {3 * kLineHeight, 3}, {0, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(ClSfcTreeLines::LineCount(c.m_height, kLineHeight), c.m_lines) << c.m_height;
}

// Widest() is a right edge, not a width: the text starts at 20 + 3 = 23, so it is 123 while
// wrapped in 100 pixels and 273 once all 250 pixels fit on one line.
TEST(SfcTreeLinesTest, ALongTextTakesThreeLinesThenOneWhenTheTreeWidens)
{
    FakeItems items({{std::string(25, 'a'), 0, {}}});
    FakeMeasurer measurer;
    ClSfcTreeLines lines;
    ASSERT_TRUE(lines.Update(items, measurer, FakeItems::Handle(0), 20, 100, kLineHeight, kIndent, false));
    EXPECT_EQ(items.At(0).m_integral, 3);
    EXPECT_EQ(measurer.m_lefts, std::vector<int>{20 + ClSfcTreeLines::kTextGap}) << "3 pixels right of the text";
    EXPECT_EQ(lines.Widest(), 23 + 100);
    EXPECT_EQ(lines.Left(), 23);
    EXPECT_EQ(lines.Width(), 100);

    ASSERT_TRUE(lines.Update(items, measurer, FakeItems::Handle(0), 20, 400, kLineHeight, kIndent, false));
    EXPECT_EQ(items.At(0).m_integral, 1);
    EXPECT_EQ(lines.Widest(), 23 + 250);
}

// Only a changed left edge, a changed width or the force flag brings a new measurement. After an
// update that returns false, Widest() is 0 and says nothing about the tree, so it must not be used
// to set the scroll range.
TEST(SfcTreeLinesTest, AnUnforcedUpdateAtTheSameLeftAndWidthMeasuresNothing)
{
    FakeItems items({{"abc", 0, {}}});
    FakeMeasurer measurer;
    ClSfcTreeLines lines;
    ASSERT_TRUE(lines.Update(items, measurer, FakeItems::Handle(0), 0, 200, kLineHeight, kIndent, false));
    EXPECT_EQ(lines.Widest(), 33);
    EXPECT_FALSE(lines.Update(items, measurer, FakeItems::Handle(0), 0, 200, kLineHeight, kIndent, false));
    EXPECT_EQ(measurer.m_lefts.size(), 1u);
    EXPECT_EQ(lines.Widest(), 0) << "the widest line resets even when nothing is redone";
    EXPECT_TRUE(lines.Update(items, measurer, FakeItems::Handle(0), 0, 200, kLineHeight, kIndent, true));
    EXPECT_EQ(measurer.m_lefts.size(), 2u) << "forced, it measures again";
    EXPECT_EQ(lines.Widest(), 33);
    EXPECT_TRUE(lines.Update(items, measurer, FakeItems::Handle(0), 5, 200, kLineHeight, kIndent, false))
        << "a new left edge";
}

// The root alone would give 3 + 30 = 33 and the last child 3 + 19 + 110 = 132, yet the result
// stays -1. Both children still get their line count, so only the widest line is affected.
TEST(SfcTreeLinesTest, AnEmptyTextMakesTheWidestLineMinusOne)
{
    // Root "abc" with children "", "a long text": the empty text sets -1,
    // and the longer text after it does not lift it again.
    FakeItems items({{"abc", 0, {1, 2}}, {"", 7, {}}, {"a long text", 8, {}}});
    FakeMeasurer measurer;
    ClSfcTreeLines lines;
    lines.Update(items, measurer, FakeItems::Handle(0), 0, 300, kLineHeight, kIndent, false);
    EXPECT_EQ(lines.Widest(), -1);
    EXPECT_EQ(items.At(1).m_integral, 1);
    EXPECT_EQ(items.At(2).m_integral, 1);
    SfcScrollBar bar;
    EXPECT_FALSE(ClSfcTreeLines::SetHScroll(lines.Widest(), 300, &bar)) << "no horizontal range";
}

// Left edges grow by 19 for each level: 3, 22, 22 and 41. The widest line is that of "five", 41 +
// 40 = 81. Only four measurements are logged because neither child of "one" is visited, although
// the second is an ordinary item.
TEST(SfcTreeLinesTest, ChildrenAreMeasuredIndentedUnlessTheFirstIsAPlaceholder)
{
    // 0 has real children 1 and 2; 1 has a placeholder child 3 (and 4 after
    // it); 2 has a real child 5.
    FakeItems items({{"root", 0, {1, 2}},
                     {"one", 1, {3, 4}},
                     {"two", 2, {5}},
                     {"", kPlaceholder, {}},
                     {"after the placeholder", 4, {}},
                     {"five", 5, {}}});
    FakeMeasurer measurer;
    ClSfcTreeLines lines;
    lines.Update(items, measurer, FakeItems::Handle(0), 0, 300, kLineHeight, kIndent, false);
    const int left = ClSfcTreeLines::kTextGap;
    EXPECT_EQ(measurer.m_lefts, (std::vector<int>{left, left + kIndent, left + kIndent, left + 2 * kIndent}));
    EXPECT_EQ(items.At(3).m_integral, 0);
    EXPECT_EQ(items.At(4).m_integral, 0) << "the placeholder stops the whole level";
    EXPECT_EQ(items.At(5).m_integral, 1);
    EXPECT_EQ(lines.Widest(), left + 2 * kIndent + 40);
}

// The flag decides whether character references are decoded; the conversion to UTF-16 happens
// either way, as the last case shows.
TEST(SfcTreeLinesTest, HtmlEncodedTextsAreMeasuredDecoded)
{
    const struct {
        const char* m_text;
        bool m_html;
        std::u16string m_shown;
    } cases[] = {
        {"&#1040;&amp;b", true, u"\u0410&b"},
        {"&#1040;&amp;b", false, u"&#1040;&amp;b"},
        {"Дом &alpha;", true, u"\u0414\u043e\u043c \u03b1"},
        {"Дом", false, u"\u0414\u043e\u043c"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ClSfcTreeLines::DisplayText(c.m_text, c.m_html), c.m_shown) << c.m_text;

    // Checks that Update passes on the decoded form: "<>" measures 20 pixels, where the raw text
    // of 8 characters would take 80 and wrap too early.
    FakeItems items({{"&lt;&gt;", 0, {}}});
    FakeMeasurer measurer;
    ClSfcTreeLines lines;
    lines.SetHtmlEncoded(true);
    lines.Update(items, measurer, FakeItems::Handle(0), 0, 300, kLineHeight, kIndent, false);
    EXPECT_EQ(measurer.m_texts.front(), u"<>");
}

// One byte of the buffer goes to the terminating zero, so kTextSize - 1 characters of the 2000 are
// left. The text is ASCII, so bytes and measured characters agree.
TEST(SfcTreeLinesTest, AnItemTextIsReadUpTo512Bytes)
{
    FakeItems items({{std::string(2000, 'x'), 0, {}}});
    FakeMeasurer measurer;
    ClSfcTreeLines lines;
    lines.Update(items, measurer, FakeItems::Handle(0), 0, 300, kLineHeight, kIndent, false);
    EXPECT_EQ(measurer.m_texts.front().size(), static_cast<size_t>(ClSfcTreeLines::kTextSize - 1));
}

// A widest line of 0 or -1 leaves the bar untouched even though its page of 100 differs from the
// new 200. When the page covers the range, as 200 does 150, the new values are stored but the bar
// is hidden.
TEST(SfcTreeLinesTest, SetHScrollCases)
{
    const struct {
        const char* m_case;
        SfcScrollBar m_before;
        int m_widest;
        int m_width;
        bool m_changed;
        int m_max;
        int m_page;
        bool m_shown;
    } cases[] = {
        {"range and page already match", {0, 500, 200, 0, 0, true}, 500, 200, false, 500, 200, true},
        {"widest 0", {0, 500, 100, 0, 0, true}, 0, 200, false, 500, 100, true},
        {"widest -1", {0, 500, 100, 0, 0, true}, -1, 200, false, 500, 100, true},
        {"wider than the page", {}, 500, 200, true, 500, 200, true},
        {"the page covers the range", {0, 500, 200, 0, 0, true}, 150, 200, true, 150, 200, false},
    };
    for (const auto& c : cases) {
        SfcScrollBar bar = c.m_before;
        EXPECT_EQ(ClSfcTreeLines::SetHScroll(c.m_widest, c.m_width, &bar), c.m_changed) << c.m_case;
        EXPECT_EQ(bar.m_max, c.m_max) << c.m_case;
        EXPECT_EQ(bar.m_page, c.m_page) << c.m_case;
        EXPECT_EQ(bar.m_shown, c.m_shown) << c.m_case;
    }
}

// The last position is 500 - 200 = 300. A page right from 250 aims at 450 and stops at 300; a page
// left from 150 aims at -50 and stops at 0. Thumb tracking takes the bar's track position and
// clamps it in the same way.
TEST(SfcTreeLinesTest, OnScrollMovesClampsAndStores)
{
    // Range 0..500, page 200: positions run from 0 to 300.
    const struct {
        UINT m_code;
        int m_pos;
        int m_track;
        // True means the code was one that sets a position, not that the position changed: a line
        // left at 0 is stored and moves by 0.
        bool m_stored;
        int m_after;
    } cases[] = {
        {SB_LINELEFT, 0, 0, true, 0},          {SB_LINERIGHT, 0, 0, true, 5},
        {SB_LINELEFT, 12, 0, true, 7},         {SB_PAGERIGHT, 50, 0, true, 250},
        {SB_PAGERIGHT, 250, 0, true, 300},     {SB_PAGELEFT, 150, 0, true, 0},
        {SB_THUMBTRACK, 0, 120, true, 120},    {SB_THUMBTRACK, 0, 480, true, 300},
        {SB_LEFT, 170, 0, true, 0},            {SB_RIGHT, 10, 0, true, 300},
        {SB_THUMBPOSITION, 40, 120, false, 40}, {SB_ENDSCROLL, 40, 0, false, 40},
    };
    for (const auto& c : cases) {
        SfcScrollBar bar{0, 500, 200, c.m_pos, c.m_track, true};
        // A value no case can produce, so the check below also proves that the distance is
        // written, as 0, for codes that store nothing.
        int moved = -99;
        EXPECT_EQ(ClSfcTreeLines::OnScroll(c.m_code, ClSfcTreeLines::kLineStep, &bar, &moved), c.m_stored)
            << c.m_code << " at " << c.m_pos;
        EXPECT_EQ(bar.m_pos, c.m_after) << c.m_code << " at " << c.m_pos;
        // The distance is measured after clamping and is positive to the right: a page right from
        // 250 reports 50, not 200.
        EXPECT_EQ(moved, c.m_after - c.m_pos) << c.m_code << " at " << c.m_pos;
    }
}

}  // namespace
