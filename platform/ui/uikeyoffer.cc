/*
 * Sits in front of the toolkit's event dispatch and turns a key press into an MSG for
 * WalkPreTranslateTree; a press taken there is marked processed and goes no further. Windows with
 * a permanent CWnd and windows listed in g_ownKeys are skipped. g_offered holds the last press
 * UiFirstKeyOffer accepted, and a key release seen by the filter forgets it. Install and remove
 * may each be called twice without harm.
 */
#include "platform/ui/uikeyoffer.h"

#include <algorithm>
#include <vector>

#include <wx/event.h>
#include <wx/eventfilter.h>
#include <wx/window.h>

#include "platform/ui/uiapp.h"
#include "platform/ui/uikeys.h"
#include "platform/ui/uiwnd.h"

namespace {

// The key press offered last, until the next release.
struct OfferedPress {
    long m_time = 0;
    int m_code = 0;
    wxUint32 m_rawCode = 0;
    wxUint32 m_rawFlags = 0;
    bool m_set = false;
};

OfferedPress g_offered;
std::vector<wxWindow*> g_ownKeys;

bool OffersOwnKeys(wxWindow* window)
{
    return std::find(g_ownKeys.begin(), g_ownKeys.end(), window) != g_ownKeys.end();
}

class ClKeyOfferFilter : public wxEventFilter {
public:
    int FilterEvent(wxEvent& event) override
    {
        const wxEventType type = event.GetEventType();
        if (type == wxEVT_KEY_UP) {
            g_offered.m_set = false;
            return Event_Skip;
        }
        if (type != wxEVT_KEY_DOWN)
            return Event_Skip;
        auto* window = dynamic_cast<wxWindow*>(event.GetEventObject());
        // A window with an object offers its keys through its hook.
        if (window == nullptr || CWnd::FromHandlePermanent(UiHandle(window)) != nullptr || OffersOwnKeys(window))
            return Event_Skip;
        auto& key = static_cast<wxKeyEvent&>(event);
        const UINT virtualKey = UiVirtualKey(key.GetKeyCode());
        // UiFirstKeyOffer stands last because it records the press: run earlier, it would mark
        // presses as offered that this filter then skips.
        if (virtualKey == 0 || !UiFirstKeyOffer(key))
            return Event_Skip;
        // Set before the walk, so that GetKeyState answers for this press while the handlers run.
        UiSetModifiers(key.ControlDown(), key.ShiftDown(), key.AltDown());
        MSG msg{UiHandle(window), UiKeyMessage(virtualKey, key.AltDown(), true), virtualKey,
                UiKeyFlags(key.AltDown(), true), 0, POINT{0, 0}};
        return CWnd::WalkPreTranslateTree(nullptr, &msg) ? Event_Processed : Event_Skip;
    }
};

ClKeyOfferFilter* g_filter = nullptr;

}  // namespace

void UiInstallKeyOffer()
{
    if (g_filter != nullptr)
        return;
    g_filter = new ClKeyOfferFilter;
    wxEvtHandler::AddFilter(g_filter);
}

void UiRemoveKeyOffer()
{
    if (g_filter == nullptr)
        return;
    // The toolkit keeps the bare pointer, so the filter is taken out of its chain before it is
    // deleted.
    wxEvtHandler::RemoveFilter(g_filter);
    delete g_filter;
    g_filter = nullptr;
    g_offered = OfferedPress();
}

void UiOffersOwnKeys(wxWindow* window)
{
    if (window == nullptr || OffersOwnKeys(window))
        return;
    g_ownKeys.push_back(window);
    // The destruction event climbs to the parents too: only the window's
    // own ends its entry.
    window->Bind(wxEVT_DESTROY, [window](wxWindowDestroyEvent& event) {
        if (event.GetEventObject() == window)
            g_ownKeys.erase(std::remove(g_ownKeys.begin(), g_ownKeys.end(), window), g_ownKeys.end());
        event.Skip();
    });
}

bool UiFirstKeyOffer(const wxKeyEvent& event)
{
    if (event.GetTimestamp() == 0)
        return true;
    const OfferedPress press{event.GetTimestamp(), event.GetKeyCode(), event.GetRawKeyCode(), event.GetRawKeyFlags(),
                             true};
    // Time, key code, raw code and raw flags must all match; a held key's repeat with a new time
    // stamp therefore counts as a new press.
    if (g_offered.m_set && g_offered.m_time == press.m_time && g_offered.m_code == press.m_code &&
        g_offered.m_rawCode == press.m_rawCode && g_offered.m_rawFlags == press.m_rawFlags)
        return false;
    g_offered = press;
    return true;
}
