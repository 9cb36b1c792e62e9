/*
 * Lays bars out side by side as the bands of one strip and reserves that strip's height in the
 * frame. AddBar records a band's window handle and lays out at once; later size messages repeat
 * the layout through OnSize. The handles are looked up again on each pass, so a band whose window
 * is gone is skipped.
 */
#include "platform/ui/uirebar.h"

#include <algorithm>

#include <wx/window.h>

#include "platform/ui/uiapp.h"
#include "platform/ui/uilayout.h"
#include "platform/ui/uimessage.h"
#include "platform/ui/uiwindows.h"

IMPLEMENT_DYNAMIC(CReBar, CWnd)

BEGIN_MESSAGE_MAP(CReBar, CWnd)
ON_WM_SIZE()
ORV_ON_WM(WM_SIZEPARENT, return self->OnSizeParent(reinterpret_cast<void*>(l));)
ORV_ON_WM(WM_IDLEUPDATECMDUI, return self->OnIdleUpdateCmdUI(w, l);)
END_MESSAGE_MAP()

BOOL CReBar::Create(CWnd* parent, DWORD, DWORD style, UINT id)
{
    if (parent == nullptr)
        return FALSE;
    return CWnd::Create(nullptr, nullptr, style | WS_CHILD, RECT{0, 0, 0, 0}, parent, id);
}

BOOL CReBar::AddBar(CWnd* bar, LPCSTR, void*, DWORD)
{
    wxWindow* self = GetWxWindow();
    wxWindow* band = bar != nullptr ? bar->GetWxWindow() : nullptr;
    if (self == nullptr || band == nullptr)
        return FALSE;
    band->Reparent(self);
    m_bands.push_back(bar->m_hWnd);
    const wxSize size = self->GetClientSize();
    // Places the new band now, without waiting for a size message.
    OnSize(0, size.x, size.y);
    return TRUE;
}

int CReBar::BandsHeight() const
{
    int height = 0;
    for (HWND band : m_bands) {
        if (wxWindow* window = UiFindWindow(band))
            height = std::max(height, window->GetBestSize().y);
    }
    // Two pixels above and two below the tallest band, matching the offsets in OnSize.
    return height + 4;
}

void CReBar::OnSize(UINT, int, int cy)
{
    int left = 0;
    for (HWND band : m_bands) {
        wxWindow* window = UiFindWindow(band);
        if (window == nullptr)
            continue;
        const wxSize best = window->GetBestSize();
        left += kReBarGripper;
        // With cy 30 and a best height of 22 the band is 26 high, from 2 to 28.
        RECT place{left, 2, left + best.x, 2 + std::max(best.y, cy - 4)};
        UiMoveWindow(band, &place, TRUE);
        left += best.x + 2;
    }
}

LRESULT CReBar::OnSizeParent(void* param)
{
    auto* layout = static_cast<AFX_SIZEPARENTPARAMS*>(param);
    wxWindow* window = GetWxWindow();
    if (window == nullptr || !window->IsShown())
        return 0;
    const int height = BandsHeight();
    RECT& room = layout->rect;
    if (!layout->bQuery)
        MoveWindow(RECT{room.left, room.top, room.right, room.top + height});
    // A query takes the room too; only the move is left out.
    room.top += height;
    layout->sizeTotal.cy += height;
    return 0;
}

LRESULT CReBar::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam)
{
    // Iterates over a copy, so a handler that changes m_bands cannot invalidate the loop.
    const std::vector<HWND> bands = m_bands;
    for (HWND band : bands) {
        if (CWnd::FromHandlePermanent(band) != nullptr)
            UiSendMessage(band, WM_IDLEUPDATECMDUI, wParam, lParam);
    }
    return 0;
}
