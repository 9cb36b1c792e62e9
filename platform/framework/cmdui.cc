#include "platform/framework/cmdui.h"

#include "platform/framework/cmdtarget.h"

void CCmdUI::Enable(BOOL on)
{
    m_bEnableChanged = TRUE;
}

void CCmdUI::SetCheck(int check)
{
}

void CCmdUI::SetText(LPCSTR text)
{
}

BOOL CCmdUI::SetButtonImage(int image)
{
    return FALSE;
}

BOOL CCmdUI::DoUpdate(CCmdTarget* target, BOOL disableIfNoHandler)
{
    if (target == nullptr)
        return FALSE;
    m_bEnableChanged = FALSE;
    const BOOL handled = target->OnCmdMsg(m_nID, CN_UPDATE_COMMAND_UI, this, nullptr);
    if (!handled && disableIfNoHandler && !m_bEnableChanged) {
        // Without an update handler the item is enabled exactly when some
        // target has the command: an item disabled while another window
        // was active comes back with the window that has its command.
        AFX_CMDHANDLERINFO info{nullptr, nullptr};
        Enable(target->OnCmdMsg(m_nID, CN_COMMAND, this, &info));
    }
    return handled;
}
