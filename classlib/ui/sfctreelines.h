// The multi-line tree's layout without a window: how many lines each item's
// text takes at the tree's width, the widest line, the horizontal scroll
// range it gives, and the scroll arithmetic. The tree (ClSfcComTree)
// feeds it the geometry it reads from its window and applies its answers;
// the text is measured by an injected measurer, so the rules run on a fake
// one in tests.
//
// Layout rules:
//  1. The layout rectangle starts 3 pixels right of the item's text and is
//     as wide as the client area.
//  2. Unless forced, the widest line goes back to 0, and nothing is
//     measured when the left edge and the width are those of the last
//     layout.
//  3. An item's lines are (measured height - 1) / line height + 1.
//  4. The widest line is the largest measured right edge; an empty
//     measured rectangle makes it -1, and -1 stays until rule 2 resets it.
//  5. The children are measured when the first child's item data is not
//     -1 (a placeholder), each with the left edge moved right by the
//     indent.
// GUI thread only.
#pragma once

#include <string>
#include <string_view>

#include "platform/ui/uicommctrl.h"

// "How high and how wide is this text wrapped at words within this
// rectangle": the rectangle the text takes from rect's left and top, as
// text drawing measures it (word breaks, no clipping, no prefixes). An
// empty text takes an empty rectangle.
class ISfcTextMeasurer {
public:
    virtual ~ISfcTextMeasurer() = default;
    virtual RECT Measure(std::u16string_view text, const RECT& rect) = 0;
};

// What the layout reads from the tree's items and where it writes.
class ISfcTreeLinesItems {
public:
    virtual ~ISfcTreeLinesItems() = default;
    virtual HTREEITEM GetChildItem(HTREEITEM item) = 0;
    virtual HTREEITEM GetNextSiblingItem(HTREEITEM item) = 0;
    virtual DWORD_PTR GetItemData(HTREEITEM item) = 0;
    // The item's text, at most size - 1 bytes, into buffer.
    virtual void GetItemText(HTREEITEM item, char* buffer, int size) = 0;
    // The item's height in lines.
    virtual void SetItemIntegral(HTREEITEM item, int lines) = 0;
};

struct SfcScrollBar {
    int m_min = 0;
    int m_max = 0;
    int m_page = 0;
    int m_pos = 0;
    int m_trackPos = 0;
    bool m_shown = false;
};

class ClSfcTreeLines {
public:
    // Item texts are read up to this many bytes.
    static constexpr int kTextSize = 512;
    // Pixels per horizontal line-scroll.
    static constexpr int kLineStep = 5;
    // Pixels between the item's text and the layout rectangle.
    static constexpr int kTextGap = 3;

    // The text as shown: HTML character references decoded when
    // htmlEncoded, else the Windows-1251 text as it stands.
    static std::u16string DisplayText(const char* text, bool htmlEncoded);
    // Rule 3.
    static int LineCount(int measuredHeight, int lineHeight);

    void SetHtmlEncoded(bool htmlEncoded) { m_htmlEncoded = htmlEncoded; }

    // LinesUpdate's measuring for item and its measured descendants (rules
    // 1, 2, 4, 5); true when it measured, false when rule 2 left it.
    // textLeft: the left edge of the item's text; lineHeight: the font's.
    bool Update(ISfcTreeLinesItems& items, ISfcTextMeasurer& measurer, HTREEITEM item, int textLeft,
                int clientWidth, int lineHeight, int indent, bool force);

    int Widest() const { return m_widest; }
    int Left() const { return m_left; }
    int Width() const { return m_width; }

    // SetHScroll: the horizontal range 0..widest with width as its page,
    // the bar hidden when the page covers the range. False (bar untouched)
    // when range and page already match, or for a widest line of 0 or less.
    static bool SetHScroll(int widest, int width, SfcScrollBar* bar);
    // OnScroll's arithmetic: line codes move by step, page codes by the
    // page, thumb tracking to the track position, left and right to the
    // ends; the position is clamped to [min, max - page] and stored. Other
    // codes change nothing (false). *moved: the new position less the old.
    static bool OnScroll(UINT code, int step, SfcScrollBar* bar, int* moved);

private:
    void Measure(ISfcTreeLinesItems& items, ISfcTextMeasurer& measurer, HTREEITEM item, RECT* rect, int lineHeight,
                 int indent);

    int m_widest = 0;
    int m_left = 0;
    int m_width = 0;
    bool m_htmlEncoded = false;
};
