// CToolTipCtrl: the tooltip of one window. The toolkit keeps one tooltip
// per window, so the control shows the tool under the mouse: its owner
// hit-tests the point (OnToolHitTest) and hands the tool found, or none,
// to SetCurrentTool; the window's tooltip then shows that tool's text
// until another tool (a different id) or none is set. With a maximum tip
// width, the text is broken at blanks into lines no wider than that.
#pragma once

#include "platform/framework/cstring.h"
#include "platform/ui/uiwnd.h"

constexpr UINT TTF_IDISHWND = 0x0001;
constexpr UINT TTF_NOTBUTTON = 0x80000000;

// A tool: the window, its id there, its rectangle and its text (a copy the
// tooltip takes over: made with malloc by OnToolHitTest, as the platform
// does, and freed by SetCurrentTool).
struct TOOLINFO {
    UINT cbSize;
    UINT uFlags;
    HWND hwnd;
    UINT_PTR uId;
    RECT rect;
    LPSTR lpszText;
};

class CToolTipCtrl {
public:
    // FALSE without a live parent window.
    BOOL Create(CWnd* parent);
    void Activate(BOOL active);
    // Takes tool's text (frees it); null tool: none.
    void SetCurrentTool(TOOLINFO* tool);
    // The shown tool's id, 0 for none.
    UINT_PTR GetCurrentId() const { return m_nId; }
    const CString& GetCurrentText() const { return m_strText; }
    // The window the tooltip serves (given to Create), or null.
    HWND GetOwnerWindow() const { return m_hOwner; }
    // Pixels; -1 (the start): no limit. Answers the previous width.
    int SetMaxTipWidth(int width);
    int GetMaxTipWidth() const { return m_nMaxWidth; }

private:
    void Apply();

    HWND m_hOwner = nullptr;
    BOOL m_bActive = FALSE;
    UINT_PTR m_nId = 0;
    CString m_strText;
    int m_nMaxWidth = -1;
};
