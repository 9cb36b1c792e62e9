/*
 * Carries numeric messages to windows as wx events, at once or through a queue. UiPostMessage
 * appends under g_lock and asks the event loop for one UiDeliverPosted, which takes entries out
 * singly and looks each window up again. UiSendMessage bypasses the queue, so a send overtakes
 * messages already posted.
 */
#include "platform/ui/uimessage.h"

#include <deque>
#include <mutex>

#include <wx/app.h>
#include <wx/thread.h>
#include <wx/window.h>

#include "platform/ui/uiapp.h"
#include "platform/ui/uitrace.h"

wxDEFINE_EVENT(ORV_EVT_MESSAGE, ClUiMessageEvent);

namespace {

struct Posted {
    HWND m_window;
    UINT m_message;
    WPARAM m_wParam;
    LPARAM m_lParam;
    UI_DROP_PARAM m_drop;
};

std::mutex g_lock;
std::deque<Posted> g_queue;
// True from the post that asks for a delivery until a delivery starts, so a burst of posts makes
// one CallAfter; guarded by g_lock.
bool g_scheduled = false;

// The lock ends with this call, before a handler or drop function runs; those may post again, and
// the mutex is not recursive.
bool PopFront(Posted* posted)
{
    std::lock_guard<std::mutex> hold(g_lock);
    if (g_queue.empty())
        return false;
    *posted = g_queue.front();
    g_queue.pop_front();
    return true;
}

}  // namespace

ClUiMessageEvent::ClUiMessageEvent(UINT message, WPARAM wParam, LPARAM lParam)
    : wxEvent(0, ORV_EVT_MESSAGE), m_message(message), m_wParam(wParam), m_lParam(lParam)
{
}

BOOL UiPostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UI_DROP_PARAM drop)
{
    if (wxTheApp == nullptr || window == nullptr)
        return FALSE;
    // Only the main thread may look at its windows; another thread's post
    // is checked at delivery.
    if (wxIsMainThread() && UiFindWindow(window) == nullptr)
        return FALSE;
    bool schedule = false;
    {
        std::lock_guard<std::mutex> hold(g_lock);
        g_queue.push_back({window, message, wParam, lParam, drop});
        schedule = !g_scheduled;
        g_scheduled = true;
    }
    if (schedule)
        wxTheApp->CallAfter(&UiDeliverPosted);
    return TRUE;
}

void UiDeliverPosted()
{
    {
        std::lock_guard<std::mutex> hold(g_lock);
        // Cleared before the queue is emptied: a post arriving after the last pop then schedules a
        // new delivery instead of waiting unseen. A spare delivery finds nothing and returns.
        g_scheduled = false;
    }
    // One at a time from the shared queue: a handler that runs a nested
    // event loop leaves the rest in order for that loop.
    Posted posted;
    while (PopFront(&posted)) {
        wxWindow* target = UiFindWindow(posted.m_window);
        if (target == nullptr) {
            if (posted.m_drop != nullptr)
                posted.m_drop(posted.m_lParam);
            continue;
        }
        ClUiMessageEvent event(posted.m_message, posted.m_wParam, posted.m_lParam);
        event.SetPosted();
        target->GetEventHandler()->ProcessEvent(event);
    }
}

void UiDropPosted()
{
    Posted posted;
    while (PopFront(&posted)) {
        if (posted.m_drop != nullptr)
            posted.m_drop(posted.m_lParam);
    }
}

LRESULT UiSendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!wxIsMainThread()) {
        UiTrace("UiSendMessage: message 0x%X sent from another thread is refused", message);
        return 0;
    }
    wxWindow* target = UiFindWindow(window);
    if (target == nullptr)
        return 0;
    ClUiMessageEvent event(message, wParam, lParam);
    target->GetEventHandler()->ProcessEvent(event);
    return event.Result();
}
