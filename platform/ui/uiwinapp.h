// CWinApp: the application object, the last stop of command routing and
// the head of the idle chain.
//
// The application object of the process is the oldest one that still
// lives (AfxGetApp): the program's. A library loaded later that makes an
// application object of its own reaches it itself (the program offers it
// commands and idle time through its entry points); there is no switching
// of module states. Frames offer the process's application object every
// command nobody else handled (OnCmdMsg over its map).
//
// Idle: when the event queue runs empty, the toolkit's idle event asks
// OnIdle with a count that starts at 0 and grows by one for every call
// that answered TRUE (more idle time wanted); the toolkit is asked for
// another idle event while the answer is TRUE, and the count starts again
// at 0 after an answer of FALSE. The base's OnIdle brings the main
// window's command states up to date at count 0 (WM_IDLEUPDATECMDUI, which
// frames pass on to their bars and child frames), frees temporary window
// objects and gives every open document of its templates its idle call
// (CDocument::OnIdle) at count 1, and wants more while count < 1.
//
// Templates: the application owns the document templates given to
// AddDocTemplate ("platform/ui/uidoctemplate.h") and deletes them with itself.
// Derived applications add their own work and answer TRUE while any part
// of it wants more.
#pragma once

#include <vector>

#include "platform/framework/cmdtarget.h"

class CDocTemplate;
class CWnd;

class CWinApp : public CCmdTarget {
    DECLARE_DYNAMIC(CWinApp)

public:
    CWinApp();
    ~CWinApp() override;

    virtual BOOL OnIdle(LONG count);

    void AddDocTemplate(CDocTemplate* docTemplate);
    POSITION GetFirstDocTemplatePosition() const;
    CDocTemplate* GetNextDocTemplate(POSITION& pos) const;

    CWnd* m_pMainWnd = nullptr;

private:
    std::vector<CDocTemplate*> m_templates;
};

CWinApp* AfxGetApp();
CWnd* AfxGetMainWnd();
// A window object has let go of its window: no application keeps it as
// its main window any more.
void UiForgetMainWindow(CWnd* wnd);

// The idle chain's count: Step asks app->OnIdle(count) and answers whether
// more idle time is wanted. Needs no window.
//
// Idle passes do not nest: a loop run inside a step (a script the page
// answers, a wait) gets no step of its own, as a message pump inside a
// handler runs no idle processing; its idle events answer FALSE. Without
// that, a command-state update that waits on the page would update again
// from inside its own wait, without end.
class ClUiIdleChain {
public:
    BOOL Step(CWinApp* app);
    LONG Count() const { return m_count; }

private:
    LONG m_count = 0;
    bool m_bStepping = false;
};

// Drives AfxGetApp()'s idle chain from the toolkit's idle events (once).
void UiRouteIdle();
