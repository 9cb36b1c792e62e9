/*
 * Lets a form view do its late initialisation once it has a width, and ties a drop target to its
 * lifetime. InitialUpdate arms a flag, a later position change fires it, and the posted message
 * then calls PostInitialUpdate.
 */
#include "classlib/ui/sfcformview.h"

#include "platform/ui/uicommctrl.h"
#include "platform/ui/uiwndmap.h"

IMPLEMENT_DYNAMIC(ClSfcFormView, CFormView)

BEGIN_MESSAGE_MAP(ClSfcFormView, CFormView)
ON_WM_WINDOWPOSCHANGED()
ON_MESSAGE(WM_SFC_POSTINITIALUPDATE, OnPostInitialUpdate)
ON_NOTIFY_REFLECT(LVN_BEGINDRAG, OnBeginDrag)
END_MESSAGE_MAP()

ClSfcFormView::ClSfcFormView(LPCSTR templateName) : CFormView(templateName)
{
}

ClSfcFormView::ClSfcFormView(UINT templateId) : CFormView(templateId)
{
}

ClSfcFormView::~ClSfcFormView()
{
    m_dropTarget.Revoke();
}

BOOL ClSfcFormView::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id, CCreateContext* context)
{
    if (!CFormView::Create(nullptr, nullptr, style, rect, parent, id, context))
        return FALSE;
    // Registered only after the window exists; a failed creation returns before this.
    m_dropTarget.Register(this);
    return TRUE;
}

long ClSfcFormView::InitialUpdate(BYTE* const, int)
{
    m_postInit.Arm();
    return 0;
}

void ClSfcFormView::OnWindowPosChanged(WINDOWPOS* pos)
{
    // Posted, not called directly, so PostInitialUpdate runs after this position change has been
    // handled.
    if (pos != nullptr && m_postInit.OnSize(pos->cx, pos->cy))
        PostMessage(WM_SFC_POSTINITIALUPDATE, 0, 0);
    Default();
}

LRESULT ClSfcFormView::OnPostInitialUpdate(WPARAM, LPARAM)
{
    PostInitialUpdate();
    return 0;
}
