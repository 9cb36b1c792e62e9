#include "platform/ui/uiapp.h"

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/timer.h>
#include <wx/window.h>

#include "platform/com/oleclipboard.h"
#include "platform/ui/uidataobj.h"
#include "platform/ui/uikeyoffer.h"
#include "platform/ui/uimessage.h"
#include "platform/ui/uithreadmsg.h"
#include "platform/ui/uiwinapp.h"
#include "platform/ui/uiputoff.h"
#include "platform/ui/uiwnd.h"
#include "platform/ui/uiwndhook.h"
#include "platform/win/codepage.h"

namespace {

bool StartToolkit()
{
    if (wxTheApp != nullptr)
        return true;
    static int argc = 1;
    static char name[] = "orv";
    static char* argv[] = {name, nullptr};
    wxApp::SetInstance(new wxApp());
    if (!wxEntryStart(argc, argv))
        return false;
    wxTheApp->SetExitOnFrameDelete(false);
    return wxTheApp->CallOnInit();
}

bool FindIn(wxWindow* parent, wxWindow* wanted)
{
    if (parent == wanted)
        return true;
    for (wxWindow* child : parent->GetChildren()) {
        if (FindIn(child, wanted))
            return true;
    }
    return false;
}

}  // namespace

wxString UiText(const char* text)
{
    return wxString::FromUTF8(AnsiToUtf8(text != nullptr ? text : ""));
}

std::string UiAnsiText(const wxString& text)
{
    return Utf8ToAnsi(text.utf8_string());
}

wxWindow* UiFindWindow(HWND window)
{
    if (window == nullptr)
        return nullptr;
    wxWindow* wanted = reinterpret_cast<wxWindow*>(window);
    for (wxWindow* top : wxTopLevelWindows) {
        if (FindIn(top, wanted))
            return wanted;
    }
    return nullptr;
}

void UiEndMainLoop()
{
    wxEventLoopBase* main = wxTheApp != nullptr ? wxTheApp->GetMainLoop() : nullptr;
    if (main == nullptr)
        return;
    if (wxEventLoopBase::GetActive() == main) {
        wxTheApp->ExitMainLoop();
        return;
    }
    // Looked at again a little later: asking from the event loop at once
    // would spin while the loop over it waits for the user.
    auto* later = new wxTimer();
    later->Bind(wxEVT_TIMER, [later](wxTimerEvent&) {
        wxTheApp->CallAfter([later] { delete later; });
        UiEndMainLoop();
    });
    later->StartOnce(50);
}

bool UiStartWindowLayer()
{
    if (!StartToolkit())
        return false;
    wxInitAllImageHandlers();
    UiRouteThreadMessages();
    UiRouteIdle();
    UiInstallKeyOffer();
    UiWatchModalDialogs();
    // Objects without windows empty the clipboard after a cut through it.
    OleSetClipboardHandler(&UiOleSetClipboard);
    return true;
}

void UiStopWindowLayer()
{
    // The toolkit would delete the windows left at the end only after the
    // hooks are gone, and their objects would never hear of it: they go now.
    while (!wxPendingDelete.empty()) {
        wxObject* pending = wxPendingDelete.GetFirst()->GetData();
        wxPendingDelete.DeleteObject(pending);
        delete pending;
    }
    while (!wxTopLevelWindows.empty())
        delete wxTopLevelWindows.GetFirst()->GetData();
    UiDropPosted();
    CWnd::DeleteTempMap();
    UiFreeRetiredHooks();
    UiRemoveKeyOffer();
    UiStopWatchingModalDialogs();
    OleSetClipboardHandler(nullptr);
}
