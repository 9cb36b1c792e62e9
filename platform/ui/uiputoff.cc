#include "platform/ui/uiputoff.h"

#include <algorithm>
#include <vector>

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/modalhook.h>
#include <wx/window.h>

#include "platform/ui/uiapp.h"
#include "platform/ui/uiwindows.h"
#include "platform/ui/uiwnd.h"
#include "platform/ui/uiwndhook.h"

// The window objects' side of a put-off destruction.
class ClUiPutOff {
public:
    static bool Pending(HWND window)
    {
        CWnd* wnd = CWnd::FromHandlePermanent(window);
        return wnd != nullptr && wnd->m_bDestroyPending;
    }
    static void DestroyNow(HWND window)
    {
        CWnd* wnd = CWnd::FromHandlePermanent(window);
        wxWindow* live = UiFindWindow(window);
        if (wnd == nullptr || live == nullptr || !wnd->m_bDestroyPending)
            return;
        wnd->m_bDestroyPending = FALSE;
        CWnd::DestroyAttached(live, TRUE);
        live->Destroy();
    }
};

namespace {

// The windows waiting, in the order their destruction was asked; an entry
// whose window went otherwise, or whose handle another object took over
// (a handle is the window's address), is dropped unseen.
std::vector<HWND> g_putOff;
bool g_dueScheduled = false;
// The owners of the modal dialogs whose loops run, innermost last.
std::vector<HWND> g_modalOwners;

// The toolkit's modal dialogs (message boxes, file choosers) tell their
// loops from their ShowModal.
class ClUiModalWatch : public wxModalDialogHook {
protected:
    int Enter(wxDialog* dialog) override
    {
        // Closed as its title bar's button closes it, once its loop runs.
        if (!UiModalLoopStarts(UiHandle(dialog->GetParent())))
            dialog->CallAfter([dialog] { dialog->Close(); });
        return wxID_NONE;
    }
    void Exit(wxDialog* dialog) override { UiModalLoopReturned(UiHandle(dialog->GetParent())); }
};
ClUiModalWatch g_modalWatch;

// Whether a modal dialog's loop over top, or over a window inside it, runs.
bool ModalLoopOver(wxWindow* top)
{
    return std::any_of(g_modalOwners.begin(), g_modalOwners.end(), [top](HWND owner) {
        return UiWindowWithin(UiFindWindow(owner != nullptr ? owner : UiMainWindow()), top);
    });
}

// Whether a handler or a modal dialog's loop runs in window's top-level
// window or one it owns.
bool Kept(wxWindow* window)
{
    wxWindow* top = wxGetTopLevelParent(window);
    return UiHandlerRunsWithin(top) || ModalLoopOver(top);
}

void RunDue()
{
    g_dueScheduled = false;
    std::vector<HWND> due;
    for (auto it = g_putOff.begin(); it != g_putOff.end();) {
        wxWindow* live = UiFindWindow(*it);
        if (live == nullptr || !ClUiPutOff::Pending(*it)) {
            it = g_putOff.erase(it);
        } else if (Kept(live)) {
            ++it;
        } else {
            due.push_back(*it);
            it = g_putOff.erase(it);
        }
    }
    // One may take a later one with it: each is looked up again.
    for (HWND window : due)
        ClUiPutOff::DestroyNow(window);
}

// Runs the destructions that nothing keeps from the event loop.
void ScheduleDue()
{
    if (g_dueScheduled || wxTheApp == nullptr)
        return;
    const bool any = std::any_of(g_putOff.begin(), g_putOff.end(), [](HWND window) {
        wxWindow* live = UiFindWindow(window);
        return live == nullptr || !Kept(live);
    });
    if (!any)
        return;
    g_dueScheduled = true;
    wxTheApp->CallAfter(&RunDue);
}

}  // namespace

void UiPutOffDestruction(HWND window)
{
    if (std::find(g_putOff.begin(), g_putOff.end(), window) == g_putOff.end())
        g_putOff.push_back(window);
    if (wxWindow* live = UiFindWindow(window); live != nullptr && Kept(live))
        UiEndModalDialogsOver(live);
    ScheduleDue();
}

void UiHandlerReturned()
{
    if (!g_putOff.empty())
        ScheduleDue();
}

bool UiWindowGoing(HWND window)
{
    wxWindow* live = UiFindWindow(window);
    if (live == nullptr)
        return true;
    for (; live != nullptr; live = live->GetParent()) {
        if (ClUiPutOff::Pending(UiHandle(live)))
            return true;
    }
    return false;
}

bool UiModalLoopStarts(HWND owner)
{
    g_modalOwners.push_back(owner);
    const HWND over = owner != nullptr ? owner : UiMainWindow();
    return over == nullptr || !UiWindowGoing(over);
}

void UiModalLoopReturned(HWND owner)
{
    const auto last = std::find(g_modalOwners.rbegin(), g_modalOwners.rend(), owner);
    if (last != g_modalOwners.rend())
        g_modalOwners.erase(std::next(last).base());
    if (!g_putOff.empty())
        ScheduleDue();
}

void UiWatchModalDialogs()
{
    g_modalWatch.Register();
}

void UiStopWatchingModalDialogs()
{
    g_modalWatch.Unregister();
}

bool UiModalLoopRuns()
{
    return !g_modalOwners.empty();
}

bool UiWindowWithin(wxWindow* window, wxWindow* top)
{
    for (; window != nullptr; window = window->GetParent()) {
        if (window == top)
            return true;
    }
    return false;
}
