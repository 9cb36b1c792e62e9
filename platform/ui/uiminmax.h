// A window's size limits, asked with WM_GETMINMAXINFO: lParam a MINMAXINFO
// that the window fills in (ptMinTrackSize its smallest size; 0 for none).
#pragma once

#include "platform/win/types.h"

constexpr UINT WM_GETMINMAXINFO = 0x0024;

struct MINMAXINFO {
    POINT ptReserved;
    POINT ptMaxSize;
    POINT ptMaxPosition;
    POINT ptMinTrackSize;
    POINT ptMaxTrackSize;
};
