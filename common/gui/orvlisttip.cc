/*
 * Decides when a list's tooltip has to change and changes it: a message filter, a record of the
 * cell shown last, and the switch to a new text.
 */
#include "common/gui/orvlisttip.h"

#include <cstdlib>
#include <cstring>

namespace {

// The tooltip's one tool: the whole list.
constexpr UINT_PTR kToolId = 1;

}  // namespace

bool ClOrvListTipCell::Enter(const LVHITTESTINFO& hit)
{
    if (hit.iItem == m_nItem && hit.iSubItem == m_nSubItem && hit.flags == m_uFlags)
        return false;
    m_nItem = hit.iItem;
    m_nSubItem = hit.iSubItem;
    m_uFlags = hit.flags;
    return true;
}

bool OrvIsListTipMessage(const MSG* msg)
{
    // wParam holds the buttons still down: releasing the left one while the right is held does not
    // count.
    if (!msg || (msg->wParam & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)))
        return false;
    return msg->message == WM_MOUSEMOVE || msg->message == WM_LBUTTONUP || msg->message == WM_RBUTTONUP ||
           msg->message == WM_MBUTTONUP;
}

void OrvShowListTip(CToolTipCtrl& tip, HWND list, const char* text)
{
    // Switched off first, so null or empty text leaves no tip showing.
    tip.Activate(FALSE);
    if (text && *text) {
        // The tooltip takes the copy over and frees it.
        TOOLINFO tool{sizeof(TOOLINFO), TTF_IDISHWND, list, kToolId, RECT{}, strdup(text)};
        tip.SetCurrentTool(&tool);
        tip.Activate(TRUE);
    }
}
