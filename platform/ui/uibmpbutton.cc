/*
 * Paints a button from the picture that fits its state and turns a press and release into a
 * command to the parent. The mouse handlers change m_bPressed and invalidate; OnPaint then picks
 * the picture. Until LoadBitmaps has succeeded, only the button face colour is painted.
 */
#include "platform/ui/uibmpbutton.h"

#include <wx/dcclient.h>
#include <wx/window.h>

#include "platform/ui/uicolour.h"
#include "platform/ui/uiwndmap.h"

IMPLEMENT_DYNAMIC(CBitmapButton, CWnd)

BEGIN_MESSAGE_MAP(CBitmapButton, CWnd)
ON_WM_PAINT()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

BOOL CBitmapButton::Create(LPCSTR caption, DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CWnd::Create(nullptr, caption, style | WS_CHILD, rect, parent, id);
}

BOOL CBitmapButton::LoadBitmaps(UINT normal, UINT pressed, UINT focused, UINT disabled)
{
    // All four go first, so an optional picture left out of this call does not linger from an
    // earlier one.
    m_bitmap.DeleteObject();
    m_bitmapSel.DeleteObject();
    m_bitmapFocus.DeleteObject();
    m_bitmapDisabled.DeleteObject();
    if (!m_bitmap.LoadBitmap(normal))
        return FALSE;
    if (pressed != 0)
        m_bitmapSel.LoadBitmap(pressed);
    if (focused != 0)
        m_bitmapFocus.LoadBitmap(focused);
    if (disabled != 0)
        m_bitmapDisabled.LoadBitmap(disabled);
    Invalidate(FALSE);
    return TRUE;
}

void CBitmapButton::OnPaint()
{
    wxWindow* window = GetWxWindow();
    wxPaintDC dc(window);
    const wxSize size = window->GetClientSize();
    const CBitmap* shown = &m_bitmap;
    if (!window->IsEnabled())
        shown = &m_bitmapDisabled;
    else if (m_bPressed)
        shown = &m_bitmapSel;
    else if (window->HasFocus())
        shown = &m_bitmapFocus;
    // The pressed state falls back to the normal picture too, not just focused and disabled.
    if (!shown->GetToolkitBitmap().IsOk())
        shown = &m_bitmap;
    dc.SetBackground(wxBrush(UiColour(GetSysColor(COLOR_BTNFACE))));
    dc.Clear();
    const wxBitmap& bitmap = shown->GetToolkitBitmap();
    // The picture is centred: 24 pixels wide in a 40 pixel client area starts at x = 8. A larger
    // one gets a negative start and is cut on both sides.
    if (bitmap.IsOk())
        dc.DrawBitmap(bitmap, (size.x - bitmap.GetWidth()) / 2, (size.y - bitmap.GetHeight()) / 2, true);
}

void CBitmapButton::OnLButtonDown(UINT, POINT)
{
    m_bPressed = TRUE;
    Invalidate(FALSE);
}

void CBitmapButton::OnLButtonUp(UINT, POINT point)
{
    if (!m_bPressed)
        return;
    // Cleared before the parent is told, so its handler already finds IsPressed() false.
    m_bPressed = FALSE;
    Invalidate(FALSE);
    RECT client;
    GetClientRect(&client);
    // The right and bottom edges are outside: in a client area 40 wide, x = 39 clicks and x = 40
    // does not.
    const bool inside = point.x >= client.left && point.x < client.right && point.y >= client.top &&
                        point.y < client.bottom;
    if (CWnd* parent = GetParent(); parent != nullptr && inside)
        parent->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), BN_CLICKED), reinterpret_cast<LPARAM>(m_hWnd));
}
