/*
 * Divides a window's client area among its bars and converts client rectangles to window
 * rectangles. RepositionBars passes one shared record from bar to bar by WM_SIZEPARENT, then gives
 * the remaining rectangle to the leftOver child, or just reports it for a query.
 */
#include "platform/ui/uilayout.h"

#include <wx/window.h>

#include "platform/ui/uiapp.h"
#include "platform/ui/uimessage.h"
#include "platform/ui/uiwindows.h"
#include "platform/ui/uiwnd.h"

void CWnd::RepositionBars(UINT first, UINT last, UINT leftOver, UINT flags, RECT* rectParam, const RECT* rectClient,
                          BOOL stretch)
{
    wxWindow* window = GetWxWindow();
    if (window == nullptr)
        return;
    AFX_SIZEPARENTPARAMS layout{nullptr, RECT{0, 0, 0, 0}, SIZE{0, 0}, stretch, (flags & reposQuery) != 0};
    if (rectClient != nullptr)
        layout.rect = *rectClient;
    else
        GetClientRect(&layout.rect);
    HWND leftOverWindow = nullptr;
    // The children's order is the layout order: each bar finds in layout.rect what the earlier
    // ones left. The leftOver child is only noted here, because its room is known after the last
    // bar.
    for (wxWindow* child : window->GetChildren()) {
        const int id = UiGetControlId(child);
        if (id > 0 && static_cast<UINT>(id) == leftOver)
            leftOverWindow = UiHandle(child);
        else if (id > 0 && static_cast<UINT>(id) >= first && static_cast<UINT>(id) <= last &&
                 FromHandlePermanent(UiHandle(child)) != nullptr)
            UiSendMessage(UiHandle(child), WM_SIZEPARENT, 0, reinterpret_cast<LPARAM>(&layout));
    }
    if (flags & reposQuery) {
        if (rectParam != nullptr)
            *rectParam = stretch ? layout.rect : RECT{0, 0, layout.sizeTotal.cx, layout.sizeTotal.cy};
        return;
    }
    // With reposExtra, rectParam holds margins, not a rectangle: a left of 4 moves the left edge 4
    // to the right.
    if ((flags & reposExtra) && rectParam != nullptr) {
        layout.rect.left += rectParam->left;
        layout.rect.top += rectParam->top;
        layout.rect.right -= rectParam->right;
        layout.rect.bottom -= rectParam->bottom;
    }
    if (leftOverWindow != nullptr) {
        // Bars larger than the area would turn the rectangle inside out; it is closed to zero size
        // instead.
        RECT rect = layout.rect;
        if (rect.right < rect.left)
            rect.right = rect.left;
        if (rect.bottom < rect.top)
            rect.bottom = rect.top;
        UiMoveWindow(leftOverWindow, &rect, TRUE);
    }
}

void CWnd::CalcWindowRect(RECT* clientRect, UINT)
{
    wxWindow* window = GetWxWindow();
    if (window == nullptr)
        return;
    // The frame around the client area keeps its size: add the difference.
    const wxSize outer = window->GetSize();
    const wxSize inner = window->GetClientSize();
    const wxPoint origin = window->GetClientAreaOrigin();
    // With outer size 200x150, inner 190x120 and origin (5, 25), left moves by -5, top by -25,
    // right by 200 - 190 - 5 = 5 and bottom by 150 - 120 - 25 = 5.
    clientRect->left -= origin.x;
    clientRect->top -= origin.y;
    clientRect->right += outer.x - inner.x - origin.x;
    clientRect->bottom += outer.y - inner.y - origin.y;
}
