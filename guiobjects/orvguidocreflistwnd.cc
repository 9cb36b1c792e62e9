// ClOrvGuiDocRefList's windows: a frame object attached to the host window
// (the host keeps its window; the frame routes commands to the active
// view), the host view of the list pane in it, and the host's messages.
#include "classlib/ui/clframewnd.h"
#include "classlib/ui/sfccomview.h"
#include "guiobjects/orvguidocreflist.h"
#include "platform/framework/winmsg.h"
#include "platform/ui/uimessage.h"

bool ClOrvGuiDocRefList::AttachFrame(HWND host)
{
    m_pFrame = new ClFrameWnd;
    if (m_pFrame->Attach(host))
        return true;
    delete m_pFrame;
    m_pFrame = nullptr;
    return false;
}

bool ClOrvGuiDocRefList::MakeView()
{
    if (!m_pFrame || !m_pListObj)
        return false;
    CCreateContext context;
    context.m_pCurrentDoc = this;
    m_pView = new ClSfcComView;
    const RECT empty{0, 0, 0, 0};
    m_pView->CreateGui(nullptr, nullptr, kViewStyle, empty, m_hHost, kListId, m_pListObj, &context, nullptr);
    if (!m_pView->GetSafeHwnd()) {
        delete m_pView;
        m_pView = nullptr;
        return false;
    }
    if (!m_pView->GetGuiObjHandle()) {
        DestroyView();
        return false;
    }
    m_pView->UpdateWindow();
    m_pFrame->SetActiveView(m_pView);
    return true;
}

void ClOrvGuiDocRefList::DestroyView()
{
    if (!m_pView)
        return;
    ClSfcComView* view = m_pView;
    m_pView = nullptr;
    if (m_pFrame && m_pFrame->GetActiveView() == view)
        m_pFrame->SetActiveView(nullptr);
    // The view tells the pane and lets it go with its window, then deletes
    // itself.
    view->DestroyWindow();
}

HWND ClOrvGuiDocRefList::CreateGui(CREATESTRUCT* cs)
{
    if (!cs || m_pFrame || !m_pIni || !cs->hwndParent)
        return nullptr;
    IniSectionGuard back(m_pIni);
    if (!EnterSection() || FAILED(OpenReferences()))
        return nullptr;
    bool made = SUCCEEDED(LoadList());
    if (made) {
        m_hHost = cs->hwndParent;
        made = AttachFrame(m_hHost) && MakeView();
    }
    if (!made) {
        DestroyGui();
        ReleaseLoaded();
        return nullptr;
    }
    BindList();
    m_pFrame->RecalcLayout();
    return m_pView->GetSafeHwnd();
}

void ClOrvGuiDocRefList::DestroyGui()
{
    DestroyView();
    if (m_pFrame) {
        m_pFrame->Detach();
        delete m_pFrame;
        m_pFrame = nullptr;
    }
    m_hHost = nullptr;
}

LRESULT ClOrvGuiDocRefList::SendToHost(WPARAM code, LPARAM data)
{
    return m_hHost ? UiSendMessage(m_hHost, WM_SFC_USERCOMMAND, code, data) : 0;
}

BOOL ClOrvGuiDocRefList::PostToHost(WPARAM code, LPARAM data)
{
    return m_hHost ? UiPostMessage(m_hHost, WM_SFC_USERCOMMAND, code, data) : FALSE;
}

void ClOrvGuiDocRefList::UpdateViews()
{
    UpdateAllViews(nullptr, 0, nullptr);
}

void ClOrvGuiDocRefList::RedrawView()
{
    if (m_pView && m_pView->GetSafeHwnd()) {
        m_pView->Invalidate(TRUE);
        m_pView->UpdateWindow();
    }
}
