// ClGuiApp: the library's start, connecting, post-connect, the
// configuration interface, idle time, command routing, the splash, the
// message table and the end. Settings and commands are in guicommands.cc,
// opening a base in guiopendb.cc, the configuration program in
// guiconfigpgm.cc.
#include "shell/app/guiapp.h"

#include <iterator>

#include "base/comhelp.h"
#include "base/filehelp.h"
#include "classlib/services/htmitem.h"
#include "classlib/services/msgboxhook.h"
#include "classlib/services/srvfactorybase.h"
#include "common/model/mapfilereserve.h"
#include "common/model/navhistory.h"
#include "common/model/orvhelpers.h"
#include "common/model/orvparam.h"
#include "common/model/storagemaster.h"
#include "platform/framework/afxids.h"
#include "platform/framework/winmsg.h"
#include "platform/ui/uiputoff.h"
#include "platform/win/module.h"
#include "shell/docs/guihistoryitem.h"
#include "shell/app/orvpropertypage.h"

ORV_DEFINE_GUID(CLSID_OrvPropertyPage, 0x72C163A5, 0xD127, 0x11D2, 0x97, 0xED, 0x00, 0x80, 0x48, 0xDA, 0x12, 0x52);

int g_nOrvDocUnavailableMsg = 1;

namespace {

constexpr LONG kHistoryItems = 50;
// The user messages, by index; each a format of one argument.
const char* const kMessages[] = {"Ошибка открытия базы документов"};
constexpr char kWarmUpPage[] =
    "<html><head></head><script language=\"javascript\"></script><body></body></html>";

// The options page's class object.
COleObjectFactory g_optionsPageFactory(CLSID_OrvPropertyPage, RUNTIME_CLASS(ClOrvPropertyPage), FALSE,
                                       "Orv.PropertyPage");

// Once per process.
bool g_bSpaceReserved = false;

// The library's application object, made and started when the library
// loads and ended, as far as anything is left, when it goes. Declared after
// the factory, so that it ends first.
struct ClGuiLibrary {
    // Runs in the constructor's body, once m_app is fully built, so InitLibrary may use its
    // members.
    ClGuiLibrary() { m_app.InitLibrary(); }
    // Called while m_app's strings, splash and pointers are still alive; they go only after this
    // body returns.
    ~ClGuiLibrary() { m_app.Exit(); }
    ClGuiApp m_app;
};
ClGuiLibrary g_library;

}  // namespace

ClGuiApp& GuiApp()
{
    return g_library.m_app;
}

BEGIN_MESSAGE_MAP(ClGuiApp, CWinApp)
ON_COMMAND(ID_TEXT_HIGHLIGHT, OnTextHighlight)
ON_UPDATE_COMMAND_UI(ID_TEXT_HIGHLIGHT, OnUpdateTextHighlight)
ON_COMMAND(ID_ANCHOR_HIGHLIGHT, OnAnchorHighlight)
ON_UPDATE_COMMAND_UI(ID_ANCHOR_HIGHLIGHT, OnUpdateAnchorHighlight)
ON_COMMAND(ID_LIST_AS_TABLE, OnListAsTable)
ON_UPDATE_COMMAND_UI(ID_LIST_AS_TABLE, OnUpdateListAsTable)
ON_COMMAND(ID_LIST_AS_LIST, OnListAsList)
ON_UPDATE_COMMAND_UI(ID_LIST_AS_LIST, OnUpdateListAsList)
ON_COMMAND(ID_FAVORITES, OnFavorites)
ON_UPDATE_COMMAND_UI(ID_FAVORITES, OnUpdateFavorites)
ON_COMMAND(ID_CONFIGURE_DB, OnConfigureDb)
ON_COMMAND(ID_MULTI_BASE_FIND, OnMultiBaseFind)
ON_UPDATE_COMMAND_UI(ID_MULTI_BASE_FIND, OnUpdateMultiBaseFind)
ON_COMMAND(ID_ORV_HELP, OnHelp)
ON_UPDATE_COMMAND_UI(ID_ORV_HELP, OnUpdateHelp)
END_MESSAGE_MAP()

BEGIN_INTERFACE_MAP(ClGuiApp, CWinApp)
INTERFACE_PART(ClGuiApp, IID_ISrvIniSink, IniSink)
END_INTERFACE_MAP()

IMPLEMENT_INTERFACE_UNKNOWN(ClGuiApp, IniSink)

ClGuiApp::ClGuiApp() = default;

// Frees neither the history nor the storage master, which are raw pointers: Exit must have run
// before, as ~ClGuiLibrary sees to.
ClGuiApp::~ClGuiApp() = default;

void ClGuiApp::InitLibrary()
{
    // The run's folder is private: an unpredictable name, mode 0700. When
    // it cannot be made, none is set.
    char name[MAX_PATH];
    // The null module name asks for the program's executable, not this library. A program named
    // "Viewer" gives the prefix "ViewerTemp"; when no name is found the prefix is "OrvTemp".
    const int length = SrvGetModuleName(name, sizeof name, GetModuleHandleA(nullptr));
    const CString prefix = CString(length > 0 ? name : "Orv") + "Temp";
    char folder[MAX_PATH];
    if (SrvCreateTmpDir(folder, prefix))
        OvcSetTemporaryDirectory(CString(folder) + "\\");
    else
        OvcSetTemporaryDirectory(nullptr);

    // Null on the first run, so the delete does nothing then; on a repeated call it keeps the
    // former history from leaking.
    delete m_pHistory;
    m_pHistory = new ClOrvHistory(RUNTIME_CLASS(ClOrvGuiHistoryItem), kHistoryItems);
}

// T is deduced from the callback's own type. A name the program does not export stores null and
// returns false, so an optional callback is left null rather than stale.
template <typename T>
bool ClGuiApp::BindHost(const char* name, T* callback)
{
    *callback = reinterpret_cast<T>(GetProcAddress(m_hHost, name));
    return *callback != nullptr;
}

// Binds the program's callbacks, then builds the storage master. Null is returned when a required
// callback is missing or no master is valid; the master held before then stays in place, since
// SetStorageMaster is reached only with a valid one.
CCmdTarget* ClGuiApp::Connect(HINSTANCE host, LPCSTR initString)
{
    m_hHost = host;
    // Kept as a copy because RebuildStorageMaster builds later masters from the same text.
    m_strInit = initString != nullptr ? initString : "";
    m_pfnDoLayout = nullptr;
    m_pfnCreateLayout = nullptr;
    m_bToolbarImageStale = TRUE;
    // These five are required, and the first one missing ends the connection.
    if (!BindHost(ORV_NAME_DOCTEMPLATEFROMID, &m_pfnDocTemplateFromID) ||
        !BindHost(ORV_NAME_CREATEFRAME, &m_pfnCreateFrame) ||
        !BindHost(ORV_NAME_ADDTOOLBARRESOURCE, &m_pfnAddToolBarResource) ||
        !BindHost(ORV_NAME_DEFINEBTNGROUP, &m_pfnDefineBtnGroup) ||
        !BindHost(ORV_NAME_DEFINEDEFAULTTOOLBAR, &m_pfnDefineDefaultToolBar))
        return nullptr;
    // Optional: the results are ignored, so whoever takes DoLayoutCallback or CreateLayoutCallback
    // must allow for null.
    BindHost(ORV_NAME_DOLAYOUT, &m_pfnDoLayout);
    BindHost(ORV_NAME_CREATELAYOUT, &m_pfnCreateLayout);

    auto* master = new ClNfStorageMaster;
    master->Initialize(m_strInit);
    if (!master->IsValid()) {
        delete master;
        // Second attempt, with the text given to the constructor instead of to Initialize, the
        // same way RebuildStorageMaster makes its master.
        master = new ClNfStorageMaster(m_strInit);
        if (!master->IsValid()) {
            delete master;
            return nullptr;
        }
    }
    SetStorageMaster(master);
    WarmUpHtml();
    return this;
}

void ClGuiApp::WarmUpHtml()
{
    // Only the loading matters: a failure is ignored and the document is released at once. The
    // size leaves out the literal's closing zero.
    ClHtmItem item;
    IHTMLDocument2* document = nullptr;
    if (SUCCEEDED(item.LoadFromMemory(const_cast<char*>(kWarmUpPage), sizeof kWarmUpPage - 1, &document)) &&
        document != nullptr)
        document->Release();
}

// Takes ownership of master. It must not be the one already held, which is deleted before the new
// pointer is stored.
void ClGuiApp::SetStorageMaster(ClNfStorageMaster* master)
{
    // Withdrawn before the delete, so that ClOrvParam does not publish a master that is gone. A
    // master published by someone else is left alone.
    if (ClOrvParam::GetSMaster() == m_pSMaster)
        ClOrvParam::SetSMaster(nullptr);
    delete m_pSMaster;
    m_pSMaster = master;
    m_bCommonDb = FALSE;
    // The index and the sink belong to the configuration that goes.
    m_nListStyle = -1;
    m_bStylesAdvised = FALSE;
    if (m_pSMaster != nullptr) {
        ClOrvParam::SetSMaster(m_pSMaster);
        m_bCommonDb = m_pSMaster->GetCommonDb(FALSE) != nullptr ? TRUE : FALSE;
    }
}

BOOL ClGuiApp::PostConnect()
{
    // The flag belongs to the process, not to the connection, so a second PostConnect reserves
    // nothing more.
    if (!g_bSpaceReserved) {
        OvcMapReserveVirtualSpace(1);
        g_bSpaceReserved = true;
    }
    if (!g_optionsPageFactory.IsRegistered())
        g_optionsPageFactory.Register();
    // A program without this export goes without the options page; that is no failure.
    PFN_Orv7AddOptionsPage addOptionsPage = nullptr;
    if (BindHost(ORV_NAME_ADDOPTIONSPAGE, &addOptionsPage))
        addOptionsPage(&CLSID_OrvPropertyPage, nullptr);
    if (!ReadSettings())
        return FALSE;
    // Has to follow ReadSettings, which supplies the file name. The flag also tells Exit that
    // there is a log to write.
    if (!m_bLogStarted && !m_strLogFile.IsEmpty()) {
        GuiShellParts()->StartVisitLog(m_strLogFile);
        m_bLogStarted = TRUE;
    }
    return TRUE;
}

// The caller receives its own reference and must release it. On E_FAIL the out pointer has been
// set to null.
HRESULT ClGuiApp::GetIni(ISrvIniData** ini)
{
    if (ini == nullptr)
        return E_POINTER;
    *ini = m_pSMaster != nullptr ? m_pSMaster->GetIni() : nullptr;
    if (*ini == nullptr)
        return E_FAIL;
    (*ini)->AddRef();
    return S_OK;
}

// Moves the configuration to the main section and leaves it there, so callers that must not
// disturb the current section save it first. The pointer is borrowed, with no reference added.
ISrvIniData* ClGuiApp::MainSection()
{
    ISrvIniData* ini = m_pSMaster != nullptr ? m_pSMaster->GetIni() : nullptr;
    if (ini == nullptr || FAILED(ini->SetSection(m_pSMaster->GetMainIniSection())))
        return nullptr;
    return ini;
}

BOOL ClGuiApp::ShowSplash(LPCSTR key, UINT timeoutMs, BOOL flag)
{
    ISrvIniData* ini = m_pSMaster != nullptr ? m_pSMaster->GetIni() : nullptr;
    if (key == nullptr || ini == nullptr)
        return FALSE;
    CString value;
    {
        // The guard is made before MainSection changes the section, and the value is copied out
        // before the guard's block ends.
        IniSectionGuard keep(ini);
        LPCSTR text = nullptr;
        if (MainSection() == nullptr || FAILED(ini->GetKeyValue(key, &text, "")) || text == nullptr)
            return FALSE;
        value = text;
    }
    // Split at the first comma: "logo.bmp,art.cab" gives the picture "logo.bmp" and the cabinet
    // "art.cab"; "logo.bmp" gives an empty cabinet; ",art.cab" has no picture and shows nothing.
    // Blanks around the comma are kept.
    const int comma = value.Find(',');
    const CString picture = comma < 0 ? value : value.Left(comma);
    const CString cabinet = comma < 0 ? CString() : value.Mid(comma + 1);
    if (picture.IsEmpty())
        return FALSE;
    return m_splash.Create(ModuleFromAddress(reinterpret_cast<const void*>(&GuiApp)), picture, timeoutMs, flag,
                           cabinet);
}

void ClGuiApp::CloseSplash(UINT minimumMs, BOOL flag)
{
    m_splash.CloseWindow(minimumMs, flag);
}

void ClGuiApp::MsgBox(UINT index, LPARAM argument)
{
    if (index >= std::size(kMessages))
        return;
    CString text = kMessages[index];
    // Argument 0 means none: the text is then shown as it stands, without passing through Format.
    if (argument != 0)
        text.Format(kMessages[index], argument);
    SfcMessageBox(nullptr, text, nullptr, MB_ICONEXCLAMATION);
}

void ClGuiApp::Exit()
{
    // Each step leaves its pointer, folder or flag cleared, which is what lets a second run find
    // nothing to do.
    g_optionsPageFactory.Revoke();
    delete m_pHistory;
    m_pHistory = nullptr;
    SetStorageMaster(nullptr);
    if (LPCSTR folder = OvcGetTemporaryDirectory()) {
        // Links inside are removed as entries, never followed.
        SrvDeleteDir(folder);
        OvcSetTemporaryDirectory(nullptr);
    }
    // The flag is cleared after writing, so the log is written once even though the library's
    // unloading calls Exit again.
    if (m_bLogStarted && !m_strLogFile.IsEmpty()) {
        GuiShellParts()->WriteVisitLog(m_strLogFile, m_strLogStyleSheet);
        m_bLogStarted = FALSE;
    }
}

BOOL ClGuiApp::OnIdle(LONG count)
{
    // The flag goes down before the rebuild, so an idle pass reached from inside it does not start
    // a second one.
    if (m_bRebuildPending && !UiModalLoopRuns()) {
        m_bRebuildPending = FALSE;
        RebuildStorageMaster(&m_rebuildKept);
    }
    // Null while a rebuild is pending, because RebuildStorageMasterWhenFree lets the old master go
    // at once.
    if (m_pSMaster != nullptr)
        m_pSMaster->OnIdle(count);
    return CWinApp::OnIdle(count);
}

BOOL ClGuiApp::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // The program handles Exit itself.
    if (nID == ID_APP_EXIT && nCode == CN_COMMAND)
        return FALSE;
    // The cast comes before the shift because a code such as 0x90020005 is negative as an int, and
    // a signed shift would bring in sign bits and miss the comparison. Here it yields 0x9002, and
    // the low word, 5, is the command for Dispatch.
    if (nID == 0 && (static_cast<UINT>(nCode) >> 16) == WM_SFC_USERCOMMAND) {
        // With handler info the caller only asks whether the command is handled, so nothing is
        // dispatched.
        if (pHandlerInfo != nullptr)
            return TRUE;
        return static_cast<BOOL>(
            GuiShellParts()->Dispatch(static_cast<UINT>(nCode) & 0xFFFF, reinterpret_cast<LPARAM>(pExtra)));
    }
    return CWinApp::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

HRESULT ClGuiApp::XIniSink::OnValueChanged(ULONG_PTR, LPCSTR)
{
    // Both style keys report here, and neither the cookie nor the value is looked at: -1 drops the
    // cached index, and GetListStyleIndex finds it afresh from the configuration.
    METHOD_PROLOGUE(ClGuiApp, IniSink)
    pThis->m_nListStyle = -1;
    pThis->GetListStyleIndex();
    return S_OK;
}
