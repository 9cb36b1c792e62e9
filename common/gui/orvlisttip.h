// What the list GUI objects' tooltips share. A list's tip names the cell
// under the mouse: it changes only when the mouse reaches another cell,
// and lists of one kind share the cell shown last (one record per kind,
// kept by the caller). The tip is moved from the list's pre-translation of
// mouse moves and button releases made with no button held.
#pragma once

#include "platform/framework/cstring.h"
#include "platform/ui/uicommctrl.h"
#include "platform/ui/uitooltip.h"

struct ClOrvListTipCell {
    int m_nItem = -1;
    int m_nSubItem = -1;
    UINT m_uFlags = 0;
    CString m_strText;

    // The cell of hit becomes the one shown; false when it already was
    // (the caller keeps the tip), true for another (the caller sets the
    // text).
    bool Enter(const LVHITTESTINFO& hit);
    void Clear() { *this = ClOrvListTipCell(); }
};

// Whether msg moves a list's tip: a mouse move or a button release, with
// no button held.
bool OrvIsListTipMessage(const MSG* msg);
// text (null or empty: none) becomes the tip of list's one tool.
void OrvShowListTip(CToolTipCtrl& tip, HWND list, const char* text);
