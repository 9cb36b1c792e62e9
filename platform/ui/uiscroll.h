// Scroll bars of a window: the styles that ask for them and their state
// read back from the toolkit (SCROLLINFO as the platform defines it).
//
// The toolkit's multi-line text controls show a bar while their text does
// not fit and hide it otherwise, by themselves, and keep their bars to
// themselves: GetScrollInfo answers for them with the text's extent in
// pixels as the range and the visible part as the page (position 0), read
// once the toolkit has laid the control out.
#pragma once

#include "platform/framework/winmsg.h"

constexpr DWORD WS_VSCROLL = 0x00200000;
constexpr DWORD WS_HSCROLL = 0x00100000;

constexpr UINT SIF_RANGE = 0x0001;
constexpr UINT SIF_PAGE = 0x0002;
constexpr UINT SIF_POS = 0x0004;
constexpr UINT SIF_ALL = 0x0017;

struct SCROLLINFO {
    UINT cbSize;
    UINT fMask;
    int nMin;
    int nMax;  // the last position: the range's length is nMax - nMin + 1
    UINT nPage;
    int nPos;
    int nTrackPos;
};

// The bar's (SB_HORZ or SB_VERT) range, page and position into info (the
// fields fMask asks for) of a multi-line text control; FALSE for another
// bar or window.
BOOL GetScrollInfo(HWND window, int bar, SCROLLINFO* info);
