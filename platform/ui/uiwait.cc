/*
 * Starts a busy cursor or a repaint freeze in a constructor and ends it in the matching
 * destructor.
 */
#include "platform/ui/uiwait.h"

#include <wx/utils.h>
#include <wx/window.h>

#include "platform/ui/uiapp.h"
#include "platform/ui/uiwnd.h"

// The decision is kept in m_bOn, so begin and end stay paired even if the window goes meanwhile.
ClUiWaitCursor::ClUiWaitCursor(const CWnd* window) : m_bOn(window != nullptr && window->GetWxWindow() != nullptr)
{
    if (m_bOn)
        wxBeginBusyCursor();
}

ClUiWaitCursor::~ClUiWaitCursor()
{
    if (m_bOn)
        wxEndBusyCursor();
}

ClUiUpdateLock::ClUiUpdateLock(const CWnd* window) : m_pWindow(window ? window->GetWxWindow() : nullptr)
{
    if (m_pWindow)
        m_pWindow->Freeze();
}

ClUiUpdateLock::~ClUiUpdateLock()
{
    // The window may have gone while locked: only a live one is thawed.
    if (m_pWindow && UiFindWindow(UiHandle(m_pWindow)) == m_pWindow)
        m_pWindow->Thaw();
}
