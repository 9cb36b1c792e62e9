// The log edit's rules without a window: appending over a text model that
// scrolls its caret into view as a control does (a caret at the end
// follows the text; a selection elsewhere and the first visible line are
// kept), formatting cut at 4096 characters, and the context menu's entries
// for read-only and writable controls.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "classlib/ui/sfcrichtext.h"
#include "platform/framework/afxids.h"

namespace {

// A text with a selection and a view of kVisible lines.
class ClTextModel : public ClSfcTypeTarget {
public:
    static constexpr int kVisible = 3;

    void SetRedraw(BOOL redraw) override { m_events.push_back(redraw ? "redraw on" : "redraw off"); }
    int GetTextLength() override { return static_cast<int>(m_text.size()); }
    int GetFirstVisibleLine() override { return m_first; }
    void GetSel(int* start, int* end) override
    {
        *start = m_start;
        *end = m_end;
    }
    void SetSel(int start, int end) override
    {
        m_start = start;
        m_end = end;
        ShowCaret();
    }
    // Expects 0 <= m_start <= m_end <= the text's length; -1 has no special meaning here. An empty
    // selection makes this an insertion, and the caret ends up just behind the new text.
    void ReplaceSel(const char* text) override
    {
        m_text.replace(static_cast<size_t>(m_start), static_cast<size_t>(m_end - m_start), text);
        m_start = m_end = m_start + static_cast<int>(std::string(text).size());
        ShowCaret();
    }
    void ScrollToLine(int line) override { m_first = line; }
    void Repaint() override { m_events.push_back("repaint"); }

    int LineOf(int position) const
    {
        return static_cast<int>(std::count(m_text.begin(), m_text.begin() + position, '\n'));
    }
    // Scrolls by the least that brings the line of m_end into view, and not at all when it is
    // already visible.
    void ShowCaret()
    {
        const int line = LineOf(m_end);
        if (line < m_first)
            m_first = line;
        else if (line >= m_first + kVisible)
            m_first = line - kVisible + 1;
    }

    std::string m_text;
    int m_start = 0;
    int m_end = 0;
    int m_first = 0;
    // Holds redraw and repaint calls only; selection and scrolling are judged by the state they
    // leave.
    std::vector<std::string> m_events;
};

}  // namespace

TEST(SfcRichText, TypeFollowsACaretAtTheEndAndKeepsAnyOtherSelection)
{
    const struct {
        const char* m_name;
        int m_start, m_end, m_first;
        int m_newStart, m_newEnd, m_newFirst;
    } cases[] = {
        // "l0\nl1\nl2\nl3\n" is 12 characters; three lines appended.
        {"caret at the end", 12, 12, 2, 21, 21, 5},
        {"selection in the middle", 3, 5, 0, 3, 5, 0},
        {"caret in the middle", 4, 4, 1, 4, 4, 1},
        {"selection reaching the end", 9, 12, 2, 9, 12, 2},
    };
    for (const auto& c : cases) {
        ClTextModel edit;
        edit.m_text = "l0\nl1\nl2\nl3\n";
        edit.m_start = c.m_start;
        edit.m_end = c.m_end;
        edit.m_first = c.m_first;
        SfcType(&edit, "l4\nl5\nl6\n");
        EXPECT_EQ(edit.m_text, "l0\nl1\nl2\nl3\nl4\nl5\nl6\n") << c.m_name;
        EXPECT_EQ(std::vector<int>({edit.m_start, edit.m_end, edit.m_first}),
                  std::vector<int>({c.m_newStart, c.m_newEnd, c.m_newFirst}))
            << c.m_name;
        // The exact list also fixes the order: one redraw pair around the work, and the repaint
        // only once redrawing is back on.
        EXPECT_EQ(edit.m_events, std::vector<std::string>({"redraw off", "redraw on", "repaint"})) << c.m_name;
    }
}

namespace {

// Turns variable arguments into the va_list that SfcVFormatBounded takes. As with printf, the
// arguments must match the format.
CString Formatted(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    CString text = SfcVFormatBounded(format, args);
    va_end(args);
    return text;
}

}  // namespace

TEST(SfcRichText, FormatIsCutAtItsLimit)
{
    const std::string long5000(5000, 'x');
    // With 5000 characters the cut falls inside the argument and no "!!!" is left; limit - 3 plus
    // 3 fits without loss; "short" gives 5 + 3 = 8.
    const struct {
        std::string m_argument;
        int m_length;
    } cases[] = {
        {long5000, kSfcFormatLimit},
        {std::string(kSfcFormatLimit - 3, 'y'), kSfcFormatLimit},  // exactly the limit
        {"short", 8},
    };
    for (const auto& c : cases) {
        const CString text = Formatted("%s!!!", c.m_argument.c_str());
        EXPECT_EQ(text.GetLength(), c.m_length);
    }
    EXPECT_STREQ(Formatted("%d строк", 3), "3 строк");
}

TEST(SfcRichText, TheMenuOffersWhatTheControlAndTheClipboardAllow)
{
    // Leaves the item's text out, so the table checks commands and states only; the texts are
    // compared once at the end.
    struct Entry {
        UINT m_command;
        BOOL m_enabled;
        bool operator==(const Entry& other) const
        {
            return m_command == other.m_command && m_enabled == other.m_enabled;
        }
    };
    // Command 0 stands for a separator. The first case passes TRUE for undo and paste to show that
    // a read-only control gets neither entry, whatever those flags say.
    const struct {
        const char* m_name;
        BOOL m_writable, m_canUndo, m_hasSelection, m_canPaste;
        std::vector<Entry> m_menu;
    } cases[] = {
        {"read-only, nothing selected", FALSE, TRUE, FALSE, TRUE,
         {{ID_EDIT_COPY, FALSE}, {0, TRUE}, {ID_EDIT_SELECT_ALL, TRUE}}},
        {"read-only, a selection", FALSE, FALSE, TRUE, FALSE,
         {{ID_EDIT_COPY, TRUE}, {0, TRUE}, {ID_EDIT_SELECT_ALL, TRUE}}},
        {"writable, empty selection and clipboard", TRUE, FALSE, FALSE, FALSE,
         {{ID_EDIT_UNDO, FALSE}, {0, TRUE}, {ID_EDIT_CUT, FALSE}, {ID_EDIT_COPY, FALSE}, {ID_EDIT_PASTE, FALSE},
          {ID_EDIT_CLEAR, FALSE}, {0, TRUE}, {ID_EDIT_SELECT_ALL, TRUE}}},
        {"writable, everything possible", TRUE, TRUE, TRUE, TRUE,
         {{ID_EDIT_UNDO, TRUE}, {0, TRUE}, {ID_EDIT_CUT, TRUE}, {ID_EDIT_COPY, TRUE}, {ID_EDIT_PASTE, TRUE},
          {ID_EDIT_CLEAR, TRUE}, {0, TRUE}, {ID_EDIT_SELECT_ALL, TRUE}}},
    };
    for (const auto& c : cases) {
        std::vector<Entry> menu;
        for (const SfcMenuItem& item : SfcEditMenu(c.m_writable, c.m_canUndo, c.m_hasSelection, c.m_canPaste))
            menu.push_back({item.m_command, item.m_enabled});
        EXPECT_TRUE(menu == c.m_menu) << c.m_name;
    }
    const std::vector<SfcMenuItem> full = SfcEditMenu(TRUE, TRUE, TRUE, TRUE);
    std::vector<std::string> texts;
    // A separator has a null text, which std::string cannot be built from, so it is written as
    // "-".
    for (const SfcMenuItem& item : full)
        texts.emplace_back(item.m_text != nullptr ? item.m_text : "-");
    EXPECT_EQ(texts, std::vector<std::string>({"Отменить", "-", "Вырезать", "Копировать", "Вставить", "Удалить", "-",
                                               "Выделить все"}));
}
