// CBitmapButton: an owner-drawn push button that shows one of four
// pictures of the current resource module: normal, pressed, focused and
// disabled (a missing focused or disabled one falls back to normal). A
// click (press and release over the button) sends WM_COMMAND with the
// button's id and BN_CLICKED to the parent.
#pragma once

#include "platform/ui/uigdi.h"
#include "platform/ui/uiwnd.h"

constexpr DWORD BS_OWNERDRAW = 0x000B;

class CBitmapButton : public CWnd {
    DECLARE_DYNAMIC(CBitmapButton)

public:
    CBitmapButton() = default;

    // A child button of parent at rect with the id.
    BOOL Create(LPCSTR caption, DWORD style, const RECT& rect, CWnd* parent, UINT id);
    // FALSE when the normal picture is missing (0 for an optional one).
    BOOL LoadBitmaps(UINT normal, UINT pressed = 0, UINT focused = 0, UINT disabled = 0);
    BOOL IsPressed() const { return m_bPressed; }

protected:
    afx_msg void OnPaint();
    afx_msg void OnLButtonDown(UINT flags, POINT point);
    afx_msg void OnLButtonUp(UINT flags, POINT point);

    DECLARE_MESSAGE_MAP()

private:
    CBitmap m_bitmap, m_bitmapSel, m_bitmapFocus, m_bitmapDisabled;
    BOOL m_bPressed = FALSE;
};
