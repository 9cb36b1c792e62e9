// The program orv: checks that the toolkit opens a display, then runs the
// application object's start, the toolkit's main loop and its end. SIGTERM
// ends the program as its Exit command does, without the question.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/init.h>
#include <wx/timer.h>
#include <wx/window.h>

#include "app/orvapp.h"
#include "app/orvframehost.h"
#include "base/debwinview.h"
#include "base/ui/debwinframe.h"
#include "classlib/ui/orvuihooks.h"
#include "platform/framework/afxids.h"
#include "platform/ui/uiapp.h"
#include "platform/ui/uimessage.h"
#include "platform/ui/uiwindows.h"
#include "platform/win/codepage.h"

namespace {

// The display the toolkit was asked to open, for the failure line.
std::string DisplayName()
{
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && value[0] != '\0')
            return value;
    }
    return "DISPLAY";
}

volatile std::sig_atomic_t g_terminate = 0;

void OnTerminate(int)
{
    g_terminate = 1;
}

// Looks at the flag the signal handler sets from the main thread and then
// chooses Exit once, as a user would.
class ClOrvTerminateWatch : public wxTimer {
public:
    explicit ClOrvTerminateWatch(const ClOrvApp* application) : m_application(application) {}
    void Notify() override
    {
        if (g_terminate == 0 || m_application->MainWindow() == nullptr)
            return;
        Stop();
        UiPostMessage(m_application->MainWindow(), WM_COMMAND, ID_APP_EXIT, 0);
    }

private:
    const ClOrvApp* m_application;
};

int RunApplication(const std::vector<std::string>& args)
{
    ClOrvFrameHost host;
    ClOrvApp application(OrvProgramNames(), &host);
    ClOrvTerminateWatch watch(&application);
    std::signal(SIGTERM, OnTerminate);
    if (application.InitInstance(args)) {
        watch.Start(200);
        wxTheApp->MainLoop();
    } else if (wxWindow* frame = UiFindWindow(application.MainWindow())) {
        frame->Destroy();
    }
    return application.ExitInstance();
}

}  // namespace

int main(int argc, char** argv)
{
    // The windows draw without OpenGL, and probing it at the toolkit's start
    // loads the whole GL driver stack (a compiler with it, where the
    // renderer is software): the largest share of the time to the first
    // window. A value the user set stays.
    setenv("GDK_GL", "disable", 0);
    // The debug window's own window code, before the start-up that opens it.
    SrvSetDebWndFactory(&DebWndMakeFrame);
    if (!OrvUiInstallHooks()) {
        std::fprintf(stderr, "%s%s\n", AnsiToUtf8("Ошибка загрузки ").c_str(), DisplayName().c_str());
        return 1;
    }
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i)
        args.push_back(Utf8ToAnsi(argv[i]));
    const int code = RunApplication(args);
    OrvUiRemoveHooks();
    wxEntryCleanup();
    return code;
}
