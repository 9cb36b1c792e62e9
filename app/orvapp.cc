/*
 * Takes the program from its command line to its exit, calling the shell through the pointers
 * BindShell fills and leaving frames to the window host. InitInstance stops at the first step that
 * fails, and ExitInstance still runs then, so the end relies on null pointers and cleared flags to
 * skip what was not reached. Settings are read through one configuration interface, whose current
 * section is kept around each access.
 */
#include "app/orvapp.h"

#include "app/orvcleanup.h"
#include "app/orvplacement.h"
#include "classlib/services/srvinidata.h"
#include "platform/com/combase.h"

const char kOrvDefaultAppName[] = "Z9:Базы данных";

ClOrvApp::ClOrvApp(const ClOrvNames& names, ClOrvWindowHost* host)
    : m_names(names), m_pHost(host), m_instance(names.m_baseName)
{
    // The default must stand before the command line is read, because -RegKey replaces it only
    // when given.
    m_cmd.m_regKey = m_names.m_regKey;
}

ClOrvApp::~ClOrvApp()
{
    // The configuration interface is released while OLE is still up; OleUninitialize comes last
    // and only balances an OleInitialize that succeeded.
    ReleaseIni();
    if (m_cmd.m_bSplash && m_pfnCloseSplash != nullptr)
        m_pfnCloseSplash(8000, TRUE);
    m_instance.Close();
    if (m_bOleInitialised)
        OleUninitialize();
}

bool ClOrvApp::InitInstance(const std::vector<std::string>& args)
{
    OrvReadCommandLine(args, m_names.m_baseName, &m_cmd);

    if (m_instance.HandOver(m_cmd.m_address, m_cmd.m_bHidden) != ClOrvStart::kRunOwn) {
        // Nothing was started here: no splash to close, and the temporary
        // folder and key, when named, are the running instance's.
        m_cmd.m_bSplash = false;
        m_cmd.m_bDelTmpDir = false;
        m_cmd.m_bDelTmpReg = false;
        return false;
    }

    if (FAILED(OleInitialize(nullptr)))
        return false;
    m_bOleInitialised = true;

    if (!BindShell())
        return false;

    m_appName = MainSetting("OrvAppName", kOrvDefaultAppName);
    m_configPgm = MainSetting("ConfigPgm", "");
    m_hMainWnd = m_pHost->CreateMainFrame(m_appName, m_cmd.m_bHidden);
    if (m_hMainWnd == nullptr)
        return false;
    if (!m_configPgm.empty())
        m_pHost->MergeConfigMenu(m_hMainWnd);

    // Only now can a second start find this one.
    m_instance.Publish(m_hMainWnd);
    m_instance.CreateBlock(m_hMainWnd);

    const ClOrvPlacement placement =
        OrvPlacementFromFramePos(MainSetting("FramePos", ""), m_pHost->DefaultNormalRect(), m_cmd.m_bHidden);
    m_pHost->ShowMainFrame(m_hMainWnd, placement, !m_cmd.m_bHidden);

    // No null test is needed: BindShell returns true only with this pointer bound.
    if (!m_pfnPostConnect())
        return false;

    // The tests run left to right, so the shell is asked only with an address and a bound entry; a
    // start without an address goes straight to the Open-base command.
    if (m_cmd.m_address.empty() || m_pfnNavigate == nullptr || !m_pfnNavigate(m_cmd.m_address.c_str()))
        OnOpenDb();

    if (m_cmd.m_bSplash && m_pfnCloseSplash != nullptr)
        m_pfnCloseSplash(3000, TRUE);
    return true;
}

int ClOrvApp::ExitInstance()
{
    if (m_cmd.m_bSplash && m_pfnShowSplash != nullptr)
        m_pfnShowSplash("OrvStopSplash", 10000, TRUE);
    if (m_pfnGuiExit != nullptr)
        m_pfnGuiExit();
    // A failed deletion is not reported.
    if (m_cmd.m_bTmpRegMode && m_cmd.m_bDelTmpReg)
        OrvDeleteRegKeyTree(HKEY_CURRENT_USER, m_names.m_tmpRegKey);
    // m_bDelTmpDir starts as true, so the test for an empty folder is what keeps a start without
    // -TmpDir from asking for a deletion.
    if (m_cmd.m_bDelTmpDir && !m_cmd.m_tmpDir.empty())
        OrvDeleteTmpDir(m_cmd.m_tmpDir);
    return 0;
}

BEGIN_MESSAGE_MAP(ClOrvApp, CWinApp)
ON_COMMAND(ID_OPEN_DB, OnOpenDb)
ON_COMMAND(ID_APP_EXIT, OnAppExit)
ON_COMMAND(ID_OPTIONS, OnOptions)
ON_COMMAND(ID_APP_ABOUT, OnAppAbout)
END_MESSAGE_MAP()

BOOL ClOrvApp::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (m_pGuiApp != nullptr && m_pGuiApp->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return CWinApp::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL ClOrvApp::OnIdle(LONG count)
{
    // The cast of a null pointer gives null, so idle time before the shell is connected skips
    // this. The GUI application's own answer is dropped.
    if (auto* gui = dynamic_cast<CWinApp*>(m_pGuiApp))
        gui->OnIdle(count);
    return CWinApp::OnIdle(count);
}

void ClOrvApp::OnOpenDb()
{
    if (m_pfnOpenDb != nullptr)
        m_pfnOpenDb();
}

void ClOrvApp::OnAppExit()
{
    // Set before the close request, so code that runs during the close already sees ExitChosen()
    // as true.
    m_bExitChosen = true;
    if (m_hMainWnd != nullptr)
        m_pHost->CloseMainFrame(m_hMainWnd);
}

void ClOrvApp::OnOptions()
{
    m_pHost->ShowOptions(m_hMainWnd, m_appName);
}

void ClOrvApp::OnAppAbout()
{
    m_pHost->ShowAbout(m_appName);
}

std::string ClOrvApp::MainSetting(const char* key, const char* defaultValue)
{
    if (m_pIni == nullptr)
        return defaultValue;
    IniSectionGuard keep(m_pIni);
    LPCSTR value = nullptr;
    if (FAILED(m_pIni->ResetSection()) || FAILED(m_pIni->GetKeyValue(key, &value, defaultValue)) || value == nullptr)
        return defaultValue;
    // The text is copied into the returned string before the guard's destructor runs, so the
    // result does not depend on the configuration's current section.
    return value;
}

void ClOrvApp::ReleaseIni()
{
    if (m_pIni != nullptr)
        m_pIni->Release();
    // Cleared so that a later call, such as the destructor's after BindShell's, cannot release the
    // same interface twice.
    m_pIni = nullptr;
}

BOOL ClOrvApp::Navigate(LPCSTR address)
{
    return m_pfnNavigate != nullptr && address != nullptr && m_pfnNavigate(address);
}

BOOL ClOrvApp::ShowMessage(UINT index, LPARAM argument)
{
    if (m_pfnMsgBox == nullptr)
        return FALSE;
    m_pfnMsgBox(index, argument);
    return TRUE;
}

bool ClOrvApp::SaveMainSetting(const char* key, const std::string& value)
{
    if (m_pIni == nullptr)
        return false;
    IniSectionGuard keep(m_pIni);
    return SUCCEEDED(m_pIni->ResetSection()) && SUCCEEDED(m_pIni->SetKeyValue(key, value.c_str(), TRUE, TRUE));
}
