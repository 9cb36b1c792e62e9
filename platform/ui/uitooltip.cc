#include "platform/ui/uitooltip.h"

#include <cstdlib>

#include <wx/window.h>

#include "platform/ui/uiapp.h"

BOOL CToolTipCtrl::Create(CWnd* parent)
{
    if (parent == nullptr || parent->GetWxWindow() == nullptr)
        return FALSE;
    m_hOwner = parent->m_hWnd;
    return TRUE;
}

void CToolTipCtrl::Activate(BOOL active)
{
    m_bActive = active;
    Apply();
}

void CToolTipCtrl::SetCurrentTool(TOOLINFO* tool)
{
    UINT_PTR id = 0;
    CString text;
    if (tool != nullptr) {
        id = tool->uId;
        if (tool->lpszText != nullptr)
            text = tool->lpszText;
        std::free(tool->lpszText);
        tool->lpszText = nullptr;
    }
    if (id == m_nId && text == m_strText)
        return;
    m_nId = id;
    m_strText = text;
    Apply();
}

void CToolTipCtrl::Apply()
{
    wxWindow* owner = UiFindWindow(m_hOwner);
    if (owner == nullptr)
        return;
    if (m_bActive && m_nId != 0)
        owner->SetToolTip(UiText(m_strText));
    else
        owner->UnsetToolTip();
}
