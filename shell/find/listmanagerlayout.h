// ClListManagerLayout: where the list manager puts the form window, the
// document-list panel, the icon place and the message line, and how far
// it scrolls, without a window. All in the view's client coordinates,
// which move with the scroll position.
//
//   +---------------------------------------------+
//   | form window: at least the client width, and |
//   | the height the panel and row leave, never   |
//   | below the form's minimum                    |
//   +---------------------------------------------+
//     2 pixels
//          [ panel, centred in the client width ]
//   10 px icon | message line ............ | 10 px   one row
//
// The minimum is the form's own (minimum tracking size), or the default
// of 180 x 130 dialog units when the form reports 0 for either. The row
// is 16 dialog units high, or the message line's 10 when that is higher.
// The scroll sizes cover all four rectangles.
#pragma once

#include "platform/win/types.h"

class ClListManagerLayout {
public:
    static constexpr int kMargin = 10;
    static constexpr int kGap = 2;

    // The sizes in pixels for a dialog base unit (the panel font's average
    // character width and height, as dialogs convert them).
    void SetBase(SIZE base);
    SIZE DefaultMinimum() const { return m_defaultMinimum; }
    int RowHeight() const { return m_nRowHeight; }
    int MessageHeight() const { return m_nMessageHeight; }
    SIZE IconSize() const { return m_iconSize; }

    struct Input {
        SIZE m_client{0, 0};
        RECT m_form{0, 0, 0, 0};   // the form window now
        SIZE m_minimum{0, 0};      // what the form reports
        SIZE m_panel{0, 0};
        int m_nIconWidth = 0;      // 0 while no icon is set
        BOOL m_bReset = FALSE;     // the form goes back to the origin
    };
    struct Result {
        RECT m_form;
        RECT m_panel;
        RECT m_icon;
        RECT m_message;
        SIZE m_scroll;
    };
    Result Arrange(const Input& input) const;

private:
    SIZE m_defaultMinimum{0, 0};
    SIZE m_iconSize{0, 0};
    int m_nMessageHeight = 0;
    int m_nRowHeight = 0;
};
