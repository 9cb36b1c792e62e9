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
        AFX_CMDHANDLERINFO info{nullptr, nullptr};
        if (!target->OnCmdMsg(m_nID, CN_COMMAND, this, &info))
            Enable(FALSE);
    }
    return handled;
}
