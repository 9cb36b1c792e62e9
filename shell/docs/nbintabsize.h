// The tab window's sizes and its debug-window lines.
//
// A size message counts only when its width, height or size type differs
// from the last one that counted (the first always counts): the window
// writes its lines and lays out only then. Window handles are written in
// hexadecimal at their full width.
#pragma once

#include "platform/framework/cstring.h"
#include "platform/framework/winmsg.h"

class ClNBSizeMemo {
public:
    // Whether the size counts; the memo keeps it when it does.
    BOOL Changed(UINT type, int cx, int cy);

private:
    int m_cx = -1;
    int m_cy = -1;
    UINT m_type = static_cast<UINT>(-1);
};

// ">>> CNBInTabWnd::OnSize hWnd=... cx=%u cy=%u"
CString NBSizeEnterLine(HWND window, UINT cx, UINT cy);
// ">>> CNBInTabWnd::OnWindowPosChanged hWnd=... x=%u y=%u cx=%u cy=%u"
CString NBPosChangedEnterLine(HWND window, const WINDOWPOS& pos);
