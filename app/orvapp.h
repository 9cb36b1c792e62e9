// ClOrvApp: the application object of the main program.
//
// It reads the command line, hands the start over to a running instance
// or binds the GUI shell library, makes the main frame, publishes the
// running instance and ends in a fixed order. It needs no window of its
// own: frames come from a ClOrvWindowHost.
//
// The start (InitInstance), in order: 1 the command line; 2 the hand-over
// (a start that handed over or gave up clears its splash flag, ends, and
// removes nothing at exit: the folder and key are the running instance's);
// 3 OLE; 4 binding the shell and taking its templates; 5 the application
// name; 6 the main frame; 7 "ConfigPgm"; 8 publishing the running instance;
// 9 its shared block; 10 placing and showing the frame; 12 the shell's
// post-connect; 13 the address, or the Open-base command; 14 closing the
// splash. (11, releasing reserved address space, has nothing to do on a
// 64-bit system.)
//
// Binding (BindShell), in order: the entry points _OrvMsgBox, _OrvConnect,
// _OrvSetAppRootRegKey (called at once with the per-user root key: the
// temporary key in temporary registry mode, else the registry key),
// _OrvGetTemplatesInfo, _OrvShowSplash, _OrvCloseSplash, _OrvNavigate,
// _OrvGuiExit, _OrvOpenDb; then _OrvConnect is called, the start splash
// shown, the configuration fetched with _OrvGetIni, the templates taken
// (each window kind an MDI template with ClChaildFrame as its frame,
// owned by the application), and _OrvPostConnect bound last. The library is never unloaded.
//
// Commands of its own map, after the GUI application declined them: Open
// base (_OrvOpenDb), Exit, the options dialog and the About box (both
// shown by the window host).
//
// The end: ExitInstance (the stop splash, _OrvGuiExit, the temporary key
// and the -TmpDir folder), then the destructor (the configuration, the
// closing splash, the running instance's socket and block).
#pragma once

#include <string>
#include <vector>

#include "app/orvcmdline.h"
#include "app/orvinstance.h"
#include "app/orvnames.h"
#include "contracts/orvshellapi.h"
#include "app/orvwindowhost.h"
#include "platform/framework/afxids.h"  // ID_APP_ABOUT, ID_APP_EXIT, ID_FILE_PRINT_SETUP
#include "platform/ui/uiwinapp.h"

// Commands of the application's own map (with the standard ones).
constexpr UINT ID_OPEN_DB = 53248;
constexpr UINT ID_OPTIONS = 32771;

// The application name when the configuration has none.
extern const char kOrvDefaultAppName[];

class ClOrvApp : public CWinApp {
public:
    ClOrvApp(const ClOrvNames& names, ClOrvWindowHost* host);
    ~ClOrvApp() override;
    ClOrvApp(const ClOrvApp&) = delete;
    ClOrvApp& operator=(const ClOrvApp&) = delete;

    // args: the argument vector without the program's name (system text).
    // False ends the process (ExitInstance still runs); true runs the loop.
    bool InitInstance(const std::vector<std::string>& args);
    // The exit code.
    int ExitInstance();

    // A command goes to the GUI application first; only when it declines
    // does the application's own map run.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    // The GUI application's idle handler gets the same count; the
    // framework's own idle processing then runs and its result is returned.
    BOOL OnIdle(LONG count) override;

    const ClOrvCmdLine& CmdLine() const { return m_cmd; }
    const ClOrvNames& Names() const { return m_names; }
    const std::string& AppName() const { return m_appName; }
    const std::string& ConfigPgm() const { return m_configPgm; }
    HWND MainWindow() const { return m_hMainWnd; }
    CCmdTarget* GuiApp() const { return m_pGuiApp; }
    // The shell's window kinds, in its order, for the document templates.
    const std::vector<OrvTemplateInfo>& Templates() const { return m_templates; }
    bool ExitChosen() const { return m_bExitChosen; }

    // What the main frame asks of the shell and the configuration: the
    // address opened (FALSE when navigation is not bound or declines), the
    // shell's user message of that index (FALSE when not bound), and a key
    // of the configuration's main section written, made when missing, the
    // current section kept (false without a configuration or main section).
    BOOL Navigate(LPCSTR address);
    BOOL ShowMessage(UINT index, LPARAM argument);
    bool SaveMainSetting(const char* key, const std::string& value);

    ClOrvInstance& TestInstance() { return m_instance; }

private:
    void OnOpenDb();
    void OnAppExit();
    void OnOptions();
    void OnAppAbout();
    bool BindShell();
    template <typename T> bool Bind(const char* name, T* entry, bool required);
    // A setting of the configuration's main section; the current section is kept.
    std::string MainSetting(const char* key, const char* defaultValue);
    void ReleaseIni();

    ClOrvNames m_names;
    ClOrvWindowHost* m_pHost;
    ClOrvCmdLine m_cmd;
    ClOrvInstance m_instance;
    bool m_bOleInitialised = false;

    HMODULE m_hShell = nullptr;
    CCmdTarget* m_pGuiApp = nullptr;
    ISrvIniData* m_pIni = nullptr;
    std::vector<OrvTemplateInfo> m_templates;
    PFN_OrvMsgBox m_pfnMsgBox = nullptr;
    PFN_OrvConnect m_pfnConnect = nullptr;
    PFN_OrvSetAppRootRegKey m_pfnSetAppRootRegKey = nullptr;
    PFN_OrvGetTemplatesInfo m_pfnGetTemplatesInfo = nullptr;
    PFN_OrvShowSplash m_pfnShowSplash = nullptr;
    PFN_OrvCloseSplash m_pfnCloseSplash = nullptr;
    PFN_OrvNavigate m_pfnNavigate = nullptr;
    PFN_OrvGuiExit m_pfnGuiExit = nullptr;
    PFN_OrvOpenDb m_pfnOpenDb = nullptr;
    PFN_OrvPostConnect m_pfnPostConnect = nullptr;

    std::string m_appName;
    std::string m_configPgm;
    HWND m_hMainWnd = nullptr;
    bool m_bExitChosen = false;

    DECLARE_MESSAGE_MAP()
};
