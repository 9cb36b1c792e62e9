// The program orv: checks that the toolkit opens a display, then runs the
// application object's start, the toolkit's main loop and its end.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/init.h>
#include <wx/window.h>

#include "app/orvapp.h"
#include "app/orvframehost.h"
#include "platform/ui/uiapp.h"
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

int RunApplication(const std::vector<std::string>& args)
{
    ClOrvFrameHost host;
    ClOrvApp application(OrvProgramNames(), &host);
    if (application.InitInstance(args)) {
        wxTheApp->MainLoop();
    } else if (wxWindow* frame = UiFindWindow(application.MainWindow())) {
        frame->Destroy();
    }
    return application.ExitInstance();
}

}  // namespace

int main(int argc, char** argv)
{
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
