// A GUI shell library for the main program's tests. One source is built as
// several shared objects; ORV_TEST_SHELL_OMIT_<NAME> leaves an entry point
// out, ORV_TEST_SHELL_CONNECT_NULL, ORV_TEST_SHELL_ROOTKEY_ZERO and
// ORV_TEST_SHELL_POSTCONNECT_ZERO make a call fail.
//
// Every call is appended to the file $ORV_TEST_SHELL_LOG as one line, the
// entry point's name and its arguments. The configuration is real: a
// ClIniData made from the init string. _OrvNavigate handles every address
// except those starting with "unhandled".
//
// With $ORV_TEST_SHELL_SCREENSHOT set, _OrvPostConnect waits until the main
// window has been shown, then logs each top-level frame's title and state,
// saves a screenshot of the screen into that file and chooses Exit from
// the frame's menu, as a user would.
#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/timer.h>

#include "app/orvshellapi.h"
#include "classlib/services/inidata.h"
#include "platform/com/combase.h"
#include "platform/framework/afxids.h"
#include "platform/framework/cmdtarget.h"
#include "platform/ui/uiwinapp.h"
#include "platform/win/codepage.h"

extern char** environ;

// The shell's application object: it takes command 53250 and declines the
// rest; it logs every idle call and always wants more.
class ClTestGuiApp : public CWinApp {
public:
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    BOOL OnIdle(LONG count) override;
};


namespace {

CCmdTarget* g_pApp = nullptr;
ClIniData* g_pIni = nullptr;
std::string g_initString;

void Log(const std::string& line)
{
    const char* path = std::getenv("ORV_TEST_SHELL_LOG");
    if (path == nullptr)
        return;
    if (FILE* file = std::fopen(path, "a")) {
        std::fprintf(file, "%s\n", line.c_str());
        std::fclose(file);
    }
}

std::string Text(LPCSTR text)
{
    return text != nullptr ? text : "(null)";
}

void Screenshot(const char* file)
{
    char import[] = "import";
    char window[] = "-window";
    char root[] = "root";
    char* argv[] = {import, window, root, const_cast<char*>(file), nullptr};
    pid_t child = -1;
    if (posix_spawnp(&child, "import", nullptr, nullptr, argv, environ) == 0)
        ::waitpid(child, nullptr, 0);
}

// Looks at the shown frames, then chooses Exit in the first one.
void LookAndExit(const std::string& screenshot)
{
    wxFrame* main = nullptr;
    for (wxWindow* top : wxTopLevelWindows) {
        auto* frame = dynamic_cast<wxFrame*>(top);
        if (frame == nullptr)
            continue;
        Log("window " + Utf8ToAnsi(frame->GetTitle().utf8_string()) + " shown=" + (frame->IsShown() ? "1" : "0"));
        if (main == nullptr)
            main = frame;
    }
    Screenshot(screenshot.c_str());
    wxMenuBar* bar = main != nullptr ? main->GetMenuBar() : nullptr;
    wxMenu* file = bar != nullptr && bar->GetMenuCount() > 0 ? bar->GetMenu(0) : nullptr;
    if (file == nullptr || file->GetMenuItemCount() == 0)
        return;
    // Exit, the file menu's last item.
    const int exit = file->FindItemByPosition(file->GetMenuItemCount() - 1)->GetId();
    main->GetEventHandler()->QueueEvent(new wxCommandEvent(wxEVT_MENU, exit));
}

[[maybe_unused]] void WatchWindow()
{
    const char* screenshot = std::getenv("ORV_TEST_SHELL_SCREENSHOT");
    if (screenshot == nullptr || wxTheApp == nullptr)
        return;
    auto* timer = new wxTimer;
    timer->Bind(wxEVT_TIMER, [timer, file = std::string(screenshot)](wxTimerEvent&) {
        LookAndExit(file);
        timer->Stop();
        wxTheApp->CallAfter([timer] { delete timer; });
    });
    timer->StartOnce(500);
}

}  // namespace

BOOL ClTestGuiApp::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (nID != 53250 || nCode != CN_COMMAND)
        return FALSE;
    if (pHandlerInfo == nullptr)
        Log("gui command 53250");
    return TRUE;
}

BOOL ClTestGuiApp::OnIdle(LONG count)
{
    Log("gui idle " + std::to_string(count));
    return TRUE;
}

#define ORV_TEST_EXPORT extern "C" __attribute__((visibility("default")))

#ifndef ORV_TEST_SHELL_OMIT_MSGBOX
ORV_TEST_EXPORT void _OrvMsgBox(UINT index, LPARAM argument)
{
    Log("_OrvMsgBox " + std::to_string(index) + "," + std::to_string(argument));
}
#endif

#ifndef ORV_TEST_SHELL_OMIT_CONNECT
ORV_TEST_EXPORT CCmdTarget* _OrvConnect(HINSTANCE host, LPCSTR initString)
{
    Log(std::string("_OrvConnect ") + (host != nullptr ? "host" : "null") + "," + Text(initString));
    g_initString = Text(initString);
#ifdef ORV_TEST_SHELL_CONNECT_NULL
    return nullptr;
#else
    if (g_pApp == nullptr)
        g_pApp = new ClTestGuiApp;
    return g_pApp;
#endif
}
#endif

#ifndef ORV_TEST_SHELL_OMIT_SETAPPROOTREGKEY
ORV_TEST_EXPORT BOOL _OrvSetAppRootRegKey(LPCSTR rootKey)
{
    Log("_OrvSetAppRootRegKey " + Text(rootKey));
#ifdef ORV_TEST_SHELL_ROOTKEY_ZERO
    return FALSE;
#else
    return TRUE;
#endif
}
#endif

#ifndef ORV_TEST_SHELL_OMIT_GETTEMPLATESINFO
ORV_TEST_EXPORT int _OrvGetTemplatesInfo(OrvTemplateInfo** templates)
{
    Log("_OrvGetTemplatesInfo");
    *templates = static_cast<OrvTemplateInfo*>(CoTaskMemAlloc(2 * sizeof(OrvTemplateInfo)));
    (*templates)[0] = OrvTemplateInfo{337, nullptr, nullptr};
    (*templates)[1] = OrvTemplateInfo{339, nullptr, nullptr};
    return 2;
}
#endif

ORV_TEST_EXPORT BOOL _OrvShowSplash(LPCSTR settingsKey, UINT timeoutMs, BOOL flag)
{
    Log("_OrvShowSplash " + Text(settingsKey) + "," + std::to_string(timeoutMs) + "," + std::to_string(flag));
    return FALSE;
}

ORV_TEST_EXPORT void _OrvCloseSplash(UINT minimumMs, BOOL flag)
{
    Log("_OrvCloseSplash " + std::to_string(minimumMs) + "," + std::to_string(flag));
}

#ifndef ORV_TEST_SHELL_OMIT_NAVIGATE
ORV_TEST_EXPORT BOOL _OrvNavigate(LPCSTR address)
{
    Log("_OrvNavigate " + Text(address));
    return address != nullptr && std::string(address).rfind("unhandled", 0) != 0;
}
#endif

ORV_TEST_EXPORT void _OrvGuiExit()
{
    Log("_OrvGuiExit");
    if (g_pIni != nullptr)
        g_pIni->InternalRelease();
    g_pIni = nullptr;
}

#ifndef ORV_TEST_SHELL_OMIT_OPENDB
ORV_TEST_EXPORT void _OrvOpenDb()
{
    Log("_OrvOpenDb");
}
#endif

ORV_TEST_EXPORT HRESULT _OrvGetIni(ISrvIniData** ini)
{
    *ini = nullptr;
    if (g_pIni == nullptr && g_pApp != nullptr) {
        g_pIni = new ClIniData;
        if (FAILED(g_pIni->Init(g_initString.c_str()))) {
            g_pIni->InternalRelease();
            g_pIni = nullptr;
        }
    }
    const HRESULT result =
        g_pIni != nullptr ? g_pIni->ExternalQueryInterface(&IID_ISrvIniData, reinterpret_cast<void**>(ini)) : E_FAIL;
    Log(std::string("_OrvGetIni ") + (SUCCEEDED(result) ? "ok" : "fail"));
    return result;
}

#ifndef ORV_TEST_SHELL_OMIT_POSTCONNECT
ORV_TEST_EXPORT BOOL _OrvPostConnect()
{
    Log("_OrvPostConnect");
    WatchWindow();
#ifdef ORV_TEST_SHELL_POSTCONNECT_ZERO
    return FALSE;
#else
    return TRUE;
#endif
}
#endif
