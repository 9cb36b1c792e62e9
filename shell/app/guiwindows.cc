/*
 * Carries out the application object's window work on the wxWidgets windows behind the framework's
 * handles and frames. Callers go through GuiWindows, which returns the toolkit object here or the
 * one installed by GuiSetWindows. The main window and a document's frame are looked up again at
 * each call rather than stored, so a window that has gone is simply skipped when hiding, closing
 * or restoring.
 */
#include "shell/app/guiwindows.h"

#include <sys/wait.h>

#include <cerrno>

#include <wx/evtloop.h>
#include <wx/timer.h>
#include <wx/toplevel.h>
#include <wx/utils.h>
#include <wx/window.h>

#include "classlib/ui/cldoc.h"
#include "classlib/ui/sfcdebugmsg.h"
#include "common/gui/orvrefdlg.h"
#include "platform/framework/afxids.h"
#include "platform/framework/winmsg.h"
#include "platform/ui/uiapp.h"
#include "platform/ui/uimdiframe.h"
#include "platform/ui/uimessage.h"
#include "platform/ui/uiview.h"
#include "platform/ui/uiwindows.h"

namespace {

ClGuiWindows g_toolkitWindows;
ClGuiWindows* g_pWindows = &g_toolkitWindows;

// How often the wait looks whether the process has ended.
constexpr int kProcessPollMs = 50;

// True once the process has ended (or cannot be waited for).
bool ProcessEnded(int pid)
{
    int status = 0;
    pid_t result;
    do {
        result = ::waitpid(pid, &status, WNOHANG);
    } while (result < 0 && errno == EINTR);
    // With WNOHANG, 0 means still running. The pid means ended and now reaped; -1, as for a
    // process that is not a child, also counts as ended, so the wait cannot go on for ever.
    return result != 0;
}

// The frame of the document's first view, or null.
CFrameWnd* DocumentFrame(CDocument* document)
{
    POSITION pos = document != nullptr ? document->GetFirstViewPosition() : nullptr;
    CView* view = pos != nullptr ? document->GetNextView(pos) : nullptr;
    return view != nullptr ? view->GetParentFrame() : nullptr;
}

}  // namespace

HWND ClGuiWindows::MainWindow()
{
    return UiMainWindow();
}

void ClGuiWindows::HideMainWindow()
{
    if (wxWindow* frame = UiFindWindow(MainWindow()))
        frame->Hide();
}

void ClGuiWindows::ShowMainWindow()
{
    if (wxWindow* frame = UiFindWindow(MainWindow())) {
        frame->Show();
        frame->Layout();
        frame->Update();
        frame->Raise();
    }
}

void ClGuiWindows::WaitForProcess(int pid)
{
    // A process that has already ended needs no loop, and none is started.
    if (ProcessEnded(pid))
        return;
    // A nested loop keeps every window painted and answering while the
    // program runs; a timer looks for its end.
    wxGUIEventLoop loop;
    // Declared after the loop so that it is destroyed first: its handler holds a reference to the
    // loop.
    wxTimer timer;
    timer.Bind(wxEVT_TIMER, [&loop, pid](wxTimerEvent&) {
        if (ProcessEnded(pid) && loop.IsRunning())
            loop.Exit();
    });
    // The end is noticed at the next tick, so the wait can outlast the process by about 50 ms.
    timer.Start(kProcessPollMs);
    loop.Run();
    timer.Stop();
}

void ClGuiWindows::BeginWaitCursor()
{
    wxBeginBusyCursor();
}

void ClGuiWindows::EndWaitCursor()
{
    wxEndBusyCursor();
}

void ClGuiWindows::DebugMessage(LPCSTR text, LPCSTR caption)
{
    SfcDebugMessage(MainWindow(), text, caption);
}

void ClGuiWindows::ShowReferenceDialog(ClNfStorageMaster* master, LPCSTR address)
{
    ClOrvRefDlg::StartDlg(master, address, CWnd::FromHandle(MainWindow()));
}

CDocument* ClGuiWindows::ActiveDocument()
{
    // FromHandlePermanent finds only a window object that already exists, and the cast gives null
    // for a main window of another class, so each step down to the document may come up empty.
    auto* main = DYNAMIC_DOWNCAST(CMDIFrameWnd, CWnd::FromHandlePermanent(MainWindow()));
    CMDIChildWnd* child = main != nullptr ? main->MDIGetActive() : nullptr;
    CView* view = child != nullptr ? child->GetActiveView() : nullptr;
    return view != nullptr ? view->GetDocument() : nullptr;
}

void ClGuiWindows::PostExit()
{
    if (HWND main = MainWindow())
        UiPostMessage(main, WM_COMMAND, ID_APP_EXIT, 0);
}

void ClGuiWindows::PostCloseFrame(CDocument* document)
{
    // Posted, not sent, so the frame closes from the event loop and the document is not destroyed
    // while the caller is still using it.
    if (CFrameWnd* frame = DocumentFrame(document))
        frame->PostMessage(WM_CLOSE);
}

void ClGuiWindows::InitialUpdateFrame(CDocument* document)
{
    if (CFrameWnd* frame = DocumentFrame(document)) {
        frame->InitialUpdateFrame(document, TRUE);
        return;
    }
    if (auto* doc = DYNAMIC_DOWNCAST(ClDoc, document))
        doc->ViewsInitialUpdate();
}

void ClGuiWindows::RestoreFrame(CDocument* document)
{
    CFrameWnd* frame = DocumentFrame(document);
    // The cast also turns a missing window, or one that is not top-level, into null, and nothing
    // is restored.
    auto* window = dynamic_cast<wxTopLevelWindow*>(frame != nullptr ? UiFindWindow(frame->GetSafeHwnd()) : nullptr);
    if (window != nullptr && window->IsIconized())
        window->Iconize(false);
}

ClGuiWindows* GuiWindows()
{
    return g_pWindows;
}

ClGuiWindows* GuiSetWindows(ClGuiWindows* windows)
{
    ClGuiWindows* previous = g_pWindows;
    g_pWindows = windows != nullptr ? windows : &g_toolkitWindows;
    // The toolkit object is reported as null, so the result can be passed straight back to
    // GuiSetWindows to restore what was installed before.
    return previous == &g_toolkitWindows ? nullptr : previous;
}
