/*
 * Keeps the list of application objects and feeds idle time to the oldest. UiRouteIdle binds the
 * toolkit's idle event once; each event goes through the shared ClUiIdleChain, whose Step calls
 * OnIdle with its running count, and another event is requested while the answer is TRUE.
 */
#include "platform/ui/uiwinapp.h"

#include <algorithm>
#include <vector>

#include <wx/app.h>

#include "platform/framework/vectorpos.h"
#include "platform/ui/uidoctemplate.h"
#include "platform/ui/uiwnd.h"

IMPLEMENT_DYNAMIC(CWinApp, CCmdTarget)

namespace {

// The living application objects, the oldest first.
std::vector<CWinApp*> g_apps;
ClUiIdleChain g_idle;

}  // namespace

CWinApp::CWinApp()
{
    g_apps.push_back(this);
}

CWinApp::~CWinApp()
{
    g_apps.erase(std::remove(g_apps.begin(), g_apps.end(), this), g_apps.end());
    for (CDocTemplate* docTemplate : m_templates)
        delete docTemplate;
}

BOOL CWinApp::OnIdle(LONG count)
{
    if (count <= 0) {
        if (m_pMainWnd != nullptr)
            m_pMainWnd->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
    } else if (count == 1) {
        CWnd::DeleteTempMap();
        for (CDocTemplate* docTemplate : m_templates)
            docTemplate->OnIdle();
    }
    return count < 1;
}

void CWinApp::AddDocTemplate(CDocTemplate* docTemplate)
{
    if (docTemplate != nullptr)
        m_templates.push_back(docTemplate);
}

POSITION CWinApp::GetFirstDocTemplatePosition() const
{
    return AfxVectorFirstPosition(m_templates);
}

CDocTemplate* CWinApp::GetNextDocTemplate(POSITION& pos) const
{
    return AfxVectorNext(m_templates, pos);
}

CWinApp* AfxGetApp()
{
    return g_apps.empty() ? nullptr : g_apps.front();
}

CWnd* AfxGetMainWnd()
{
    CWinApp* app = AfxGetApp();
    return app != nullptr ? app->m_pMainWnd : nullptr;
}

void UiForgetMainWindow(CWnd* wnd)
{
    for (CWinApp* app : g_apps) {
        if (app->m_pMainWnd == wnd)
            app->m_pMainWnd = nullptr;
    }
}

BOOL ClUiIdleChain::Step(CWinApp* app)
{
    if (m_bStepping)
        return FALSE;
    m_bStepping = true;
    const BOOL more = app != nullptr && app->OnIdle(m_count);
    m_bStepping = false;
    // With the base OnIdle, count 0 answers TRUE and moves on to 1, and count 1 answers FALSE and
    // returns to 0, so a round takes two steps.
    m_count = more ? m_count + 1 : 0;
    return more;
}

void UiRouteIdle()
{
    static bool routed = false;
    // Without wxTheApp nothing is marked as routed, so a later call can still bind.
    if (routed || wxTheApp == nullptr)
        return;
    wxTheApp->Bind(wxEVT_IDLE, [](wxIdleEvent& event) {
        // Skip lets other handlers of the idle event run too.
        event.Skip();
        if (g_idle.Step(AfxGetApp()))
            event.RequestMore();
    });
    routed = true;
}
