#include "platform/ui/uiputoff.h"

#include <algorithm>
#include <vector>

#include <wx/app.h>
#include <wx/window.h>

#include "platform/ui/uiapp.h"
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
bool g_scheduled = false;

// Whether a handler runs in window's top-level window or one it owns.
bool Kept(wxWindow* window)
{
    return UiHandlerRunsWithin(wxGetTopLevelParent(window));
}

void RunDue()
{
    g_scheduled = false;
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
    if (g_scheduled || wxTheApp == nullptr)
        return;
    const bool any = std::any_of(g_putOff.begin(), g_putOff.end(), [](HWND window) {
        wxWindow* live = UiFindWindow(window);
        return live == nullptr || !Kept(live);
    });
    if (!any)
        return;
    g_scheduled = true;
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
