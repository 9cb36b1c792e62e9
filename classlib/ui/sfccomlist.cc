/*
 * A list control that puts off its first update: InitialUpdate arms a flag, the next size change
 * the flag accepts posts WM_SFC_POSTINITIALUPDATE, and that message's handler runs
 * PostInitialUpdate.
 */
#include "classlib/ui/sfccomlist.h"

#include "platform/ui/uiwndmap.h"

IMPLEMENT_DYNCREATE(ClSfcComList, CListCtrl)

BEGIN_MESSAGE_MAP(ClSfcComList, CListCtrl)
ON_WM_WINDOWPOSCHANGED()
ON_MESSAGE(WM_SFC_POSTINITIALUPDATE, OnPostInitialUpdate)
ON_NOTIFY_REFLECT(LVN_BEGINDRAG, OnBeginDrag)
END_MESSAGE_MAP()

ClSfcComList::~ClSfcComList()
{
    m_dropTarget.Revoke();
}

BOOL ClSfcComList::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    if (!CListCtrl::Create(style, rect, parent, id))
        return FALSE;
    m_dropTarget.Register(this);
    return TRUE;
}

long ClSfcComList::InitialUpdate(BYTE* const, int)
{
    m_postInit.Arm();
    return 0;
}

void ClSfcComList::OnWindowPosChanged(WINDOWPOS* pos)
{
    // Posted, not called, so PostInitialUpdate runs only after the control has handled this change
    // in Default.
    if (pos != nullptr && m_postInit.OnSize(pos->cx, pos->cy))
        PostMessage(WM_SFC_POSTINITIALUPDATE, 0, 0);
    Default();
}

LRESULT ClSfcComList::OnPostInitialUpdate(WPARAM, LPARAM)
{
    PostInitialUpdate();
    return 0;
}
