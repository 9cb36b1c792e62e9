// The tab view's geometry without a window: from the client rectangle,
// the style, the font and each tab's title extent, icon and picture, the
// tabs' widths and heights (narrowed ones marked truncated), the strip the
// tabs hang in, the content rectangle, the scrolled window over the tabs
// with the scroll buttons' places and states, and the status bar's and
// progress bar's places. Also the hit test over a layout.
//
// Rules the view depends on:
// 1. The tabs get room only with more than one tab, or one with
//    kTabStyleOneTab; the strip is then the tab height + 7 (+ 9 without
//    kTabStyle3D), at least 27 with kTabStyleScroll; 4 without tabs.
// 2. Narrowing (kTabStyleNarrow) takes the tabs in ascending width, each
//    getting at most an equal share of the space still left.
// 3. Scrolling (kTabStyleScroll) shows the tabs from the first visible one
//    that fit in the space less 40, never fewer than one.
// 4. The first tab starts 10 pixels into the strip; the others follow it.
#pragma once

#include <vector>

#include "platform/win/types.h"

constexpr DWORD kTabStyleNarrow = 0x0001;
constexpr DWORD kTabStyleScroll = 0x0002;
constexpr DWORD kTabStyleOneTab = 0x0010;  // lay out the strip for a single tab too
constexpr DWORD kTabStyle3D = 0x0020;
constexpr DWORD kTabStyleDrawOne = 0x0080;  // draw a single tab
constexpr DWORD kTabStyleVertical = 0x0100;
constexpr DWORD kTabStyleRight = 0x0200;
constexpr DWORD kTabStyleStatusBar = 0x1000;
constexpr DWORD kTabStyleDefault = 0x1031;

// Where the first tab starts inside the strip.
constexpr int kTabFirstOffset = 10;
// The box at the right end of a scrolled strip, and what the strip leaves
// free on the right of horizontal tabs.
constexpr int kTabOverflowBox = 50;

// What the layout needs of one tab.
struct CNBTabMeasure {
    int m_nTextWidth = 0;
    int m_nIconWidth = 0, m_nIconHeight = 0;
    int m_nPictureWidth = 0, m_nPictureHeight = 0;
};

struct CNBTabLayoutIn {
    RECT m_rcClient{0, 0, 0, 0};
    DWORD m_dwStyle = kTabStyleDefault;
    int m_nFontHeight = 0;  // the tab font's height plus its internal leading
    std::vector<CNBTabMeasure> m_tabs;
    int m_nFirstVisible = 0;
};

struct CNBTabSize {
    int m_nWidth = 0;
    int m_nHeight = 0;
    BOOL m_bTruncated = FALSE;
};

struct CNBTabLayout {
    std::vector<CNBTabSize> m_tabs;
    int m_nSpace = 0;  // room for the tabs: the client width less 80
    int m_nStripHeight = 0;
    int m_nTabHeight = 0;
    int m_nWidest = 0;
    int m_nSum = 0;  // of the tabs' widths before narrowing
    int m_nFirstVisible = 0;
    int m_nVisibleCount = 0;
    RECT m_rcStrip{0, 0, 0, 0};
    RECT m_rcContent{0, 0, 0, 0};
    // The scroll buttons: shown only while tabs overflow with kTabStyleScroll.
    BOOL m_bButtons = FALSE;
    RECT m_rcNext{0, 0, 0, 0}, m_rcPrev{0, 0, 0, 0};
    BOOL m_bNextEnabled = FALSE, m_bPrevEnabled = FALSE;
    // With kTabStyleStatusBar: the status bar in the client area, the
    // progress bar in the status bar.
    RECT m_rcStatusBar{0, 0, 0, 0};
    RECT m_rcProgress{0, 0, 0, 0};
};

CNBTabLayout CNBLayoutTabs(const CNBTabLayoutIn& in);

// The visible tab under point, with its rectangle in out (when given); -1
// outside the strip or between tabs.
int CNBHitTestTabs(const CNBTabLayout& layout, DWORD style, POINT point, RECT* out);
// The rectangle of visible tab index (false for a tab not shown).
bool CNBTabRect(const CNBTabLayout& layout, DWORD style, int index, RECT* out);
