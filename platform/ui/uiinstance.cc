#include "platform/ui/uiinstance.h"

#include <dlfcn.h>

#include <wx/app.h>
#include <wx/toplevel.h>

#include "platform/ui/uiapp.h"
#include "platform/ui/uimessage.h"

namespace {

// GUI thread: the frame reaches the window when it still lives.
void DeliverFrame(HWND window, const ClInstanceFrame& frame)
{
    wxWindow* target = UiFindWindow(window);
    if (target == nullptr)
        return;
    if (frame.m_kind == kInstanceKindActivate) {
        UiBringToFront(window);
        return;
    }
    COPYDATASTRUCT block{1, static_cast<DWORD>(frame.m_text.size() + 1), const_cast<char*>(frame.m_text.c_str())};
    ClUiMessageEvent message(WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&block));
    target->GetEventHandler()->ProcessEvent(message);
}

// The toolkit's own libraries, looked up where they are loaded: the build
// has no toolkit headers beyond wx's, and a toolkit built without X11
// simply has no X11 windows.
struct ClGdkX11 {
    using WidgetWindow = void* (*)(void* widget);
    using WindowType = size_t (*)();
    using InstanceIsA = int (*)(void* instance, size_t type);
    using WindowXid = unsigned long (*)(void* window);

    ClGdkX11()
        : m_widgetWindow(reinterpret_cast<WidgetWindow>(::dlsym(RTLD_DEFAULT, "gtk_widget_get_window"))),
          m_windowType(reinterpret_cast<WindowType>(::dlsym(RTLD_DEFAULT, "gdk_x11_window_get_type"))),
          m_instanceIsA(reinterpret_cast<InstanceIsA>(::dlsym(RTLD_DEFAULT, "g_type_check_instance_is_a"))),
          m_windowXid(reinterpret_cast<WindowXid>(::dlsym(RTLD_DEFAULT, "gdk_x11_window_get_xid")))
    {
    }
    bool Usable() const
    {
        return m_widgetWindow != nullptr && m_windowType != nullptr && m_instanceIsA != nullptr &&
               m_windowXid != nullptr;
    }

    WidgetWindow m_widgetWindow;
    WindowType m_windowType;
    InstanceIsA m_instanceIsA;
    WindowXid m_windowXid;
};

}  // namespace

int ClUiInstanceReceiver::Publish(const std::string& folder, const std::string& name, HWND window)
{
    // Listener thread: the frame is copied into a call queued to the GUI
    // thread; the listener answers the sender once it is queued.
    return m_listener.Publish(folder, name, [window](const ClInstanceFrame& frame) {
        if (wxTheApp != nullptr)
            wxTheApp->CallAfter([window, frame] { DeliverFrame(window, frame); });
    });
}

void UiBringToFront(HWND window)
{
    auto* top = dynamic_cast<wxTopLevelWindow*>(UiFindWindow(window));
    if (top == nullptr)
        return;
    if (top->IsIconized())
        top->Iconize(false);
    top->Raise();
    // The lasting request: the hint stays until the window gets the focus.
    // The toolkit's passing one clears itself by a timer that outlives the
    // window when it is destroyed first.
    top->RequestUserAttention(wxUSER_ATTENTION_ERROR);
}

uint32_t UiNativeWindowId(HWND window)
{
    auto* top = dynamic_cast<wxTopLevelWindow*>(UiFindWindow(window));
    static const ClGdkX11 gdk;
    if (top == nullptr || !gdk.Usable())
        return 0;
    void* native = gdk.m_widgetWindow(top->GetHandle());
    if (native == nullptr || gdk.m_instanceIsA(native, gdk.m_windowType()) == 0)
        return 0;
    return static_cast<uint32_t>(gdk.m_windowXid(native));
}
