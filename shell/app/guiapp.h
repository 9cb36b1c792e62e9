// ClGuiApp: the application object of the GUI shell library, one static
// instance (GuiApp()) that every entry point works on.
//
// It binds the program's callbacks, owns the process's storage master
// (published as ClOrvParam::m_pSMaster), the navigation history, the
// splash and the visit log's settings, reads the GUI settings, answers the
// commands that belong to no document, hands the GUI command channel to
// the dispatcher and gives idle time to the storage master. What belongs
// to the shell's other parts goes through ClGuiShellParts
// ("shell/app/guiparts.h"); what it does to windows through ClGuiWindows
// ("shell/app/guiwindows.h").
//
// Life: the library's load makes the run's private temporary folder and
// the history (InitLibrary); Connect binds and builds; PostConnect
// reserves address space, registers the options page's class object and
// reads the settings; Exit undoes what is left, so running it twice is
// harmless. GUI thread only.
#pragma once

#include "contracts/orvshellapi.h"
#include "classlib/services/srvinidata.h"
#include "classlib/ui/sfcsplash.h"
#include "platform/framework/cstring.h"
#include "platform/ui/uiwinapp.h"
#include "shell/docs/guicommandids.h"
#include "shell/app/guiparts.h"

class ClNfStorageMaster;
class ClOrvHistory;

// The toolbar images of the text-highlight button.
constexpr int kTextHighlightOnImage = 20;
constexpr int kTextHighlightOffImage = 14;

// The options page's class id.
extern const CLSID CLSID_OrvPropertyPage;

// Whether "Документ недоступен." may be shown: 1 at load; navigation to
// the start list turns it off for its duration.
extern int g_nOrvDocUnavailableMsg;

class ClGuiApp : public CWinApp {
public:
    ClGuiApp();
    ~ClGuiApp() override;
    ClGuiApp(const ClGuiApp&) = delete;
    ClGuiApp& operator=(const ClGuiApp&) = delete;

    // The library's own start: the run's temporary folder and the history.
    void InitLibrary();

    // The entry points (see "contracts/orvshellapi.h").
    CCmdTarget* Connect(HINSTANCE host, LPCSTR initString);
    BOOL PostConnect();
    HRESULT GetIni(ISrvIniData** ini);
    void OpenDb();
    BOOL ShowSplash(LPCSTR key, UINT timeoutMs, BOOL flag);
    void CloseSplash(UINT minimumMs, BOOL flag);
    void Exit();
    void MsgBox(UINT index, LPARAM argument);

    // Exit (57665) with code 0 is declined; id 0 with 0x9002 in the code's
    // high word is the GUI command channel; the rest goes to the map.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    // The storage master's idle step first, then the framework's.
    BOOL OnIdle(LONG count) override;

    // The settings of the main section into the flags; FALSE when the
    // section cannot be selected.
    BOOL ReadSettings();
    // A new master from the ini text; on success the settings are read
    // again and every kept parameter, its base binding cleared, is
    // navigated again. On failure "Ошибка инициализации" and Exit. The
    // kept parameters are deleted.
    void RebuildStorageMaster(ClGuiKeptParams* kept);
    // The same, for a rebuild asked by a message (a dialog's "the
    // configuration changed" as it closes): at once when no handler and no
    // dialog's loop runs; otherwise the windows close now, and the new master
    // and the reopened windows wait for the first idle pass with no dialog's
    // loop running. Closed under a handler, the windows go only once it, and
    // any dialog's loop over them, has returned, and until then they hold
    // their bases: reopened at once, those bases would not open.
    void RebuildStorageMasterWhenFree();
    // The current combination of navigator and list style; -1 when none.
    int GetListStyleIndex();
    // Makes combination index the settings; the main window is refreshed.
    void SelectListStyle(int index);

    ClNfStorageMaster* StorageMaster() const { return m_pSMaster; }
    ClOrvHistory* History() const { return m_pHistory; }
    HINSTANCE HostModule() const { return m_hHost; }
    BOOL CommonDbPresent() const { return m_bCommonDb; }
    BOOL TextHighlight() const { return m_bTextHighlight; }
    BOOL AnchorHighlight() const { return m_bAnchorHighlight; }
    const CString& LogFile() const { return m_strLogFile; }
    const CString& LogStyleSheet() const { return m_strLogStyleSheet; }
    PFN_Orv7DocTemplateFromID DocTemplateFromIDCallback() const { return m_pfnDocTemplateFromID; }
    PFN_Orv7CreateFrame CreateFrameCallback() const { return m_pfnCreateFrame; }
    PFN_Orv7AddToolBarResource AddToolBarCallback() const { return m_pfnAddToolBarResource; }
    PFN_Orv7DoLayout DoLayoutCallback() const { return m_pfnDoLayout; }
    PFN_Orv7CreateLayout CreateLayoutCallback() const { return m_pfnCreateLayout; }

    // Whether the configuration names a help base ("DBID_HELP" of its main
    // section, as the help commands' addresses expand it) that it lists:
    // without one the help commands have nothing to open and are disabled.
    BOOL HasHelpBase() const;

protected:
    afx_msg void OnTextHighlight();
    afx_msg void OnUpdateTextHighlight(CCmdUI* ui);
    afx_msg void OnAnchorHighlight();
    afx_msg void OnUpdateAnchorHighlight(CCmdUI* ui);
    afx_msg void OnListAsTable();
    afx_msg void OnUpdateListAsTable(CCmdUI* ui);
    afx_msg void OnListAsList();
    afx_msg void OnUpdateListAsList(CCmdUI* ui);
    afx_msg void OnFavorites();
    afx_msg void OnUpdateFavorites(CCmdUI* ui);
    afx_msg void OnConfigureDb();
    afx_msg void OnMultiBaseFind();
    afx_msg void OnUpdateMultiBaseFind(CCmdUI* ui);
    afx_msg void OnHelp();
    afx_msg void OnUpdateHelp(CCmdUI* ui);

    DECLARE_MESSAGE_MAP()

    // The list style index is computed again when a style setting changes.
    BEGIN_INTERFACE_PART(IniSink, ISrvIniSink)
        STDMETHOD(OnValueChanged)(ULONG_PTR cookie, LPCSTR value) override;
    END_INTERFACE_PART(IniSink)

    DECLARE_INTERFACE_MAP()

private:
    template <typename T> bool BindHost(const char* name, T* callback);
    // Replaces the master (null: none), publishes it and looks for the common base.
    void SetStorageMaster(ClNfStorageMaster* master);
    // The master's configuration standing on its main section, or null.
    ISrvIniData* MainSection();
    // Inverts flag and writes "0" (was on) or "1" (was off) to an existing key.
    void ToggleSetting(LPCSTR key, BOOL* flag);
    // The HTML engine's first load.
    static void WarmUpHtml();

    HINSTANCE m_hHost = nullptr;
    CString m_strInit;
    PFN_Orv7DocTemplateFromID m_pfnDocTemplateFromID = nullptr;
    PFN_Orv7CreateFrame m_pfnCreateFrame = nullptr;
    PFN_Orv7AddToolBarResource m_pfnAddToolBarResource = nullptr;
    PFN_Orv7DefineBtnGroup m_pfnDefineBtnGroup = nullptr;
    PFN_Orv7DefineDefaultToolBar m_pfnDefineDefaultToolBar = nullptr;
    PFN_Orv7DoLayout m_pfnDoLayout = nullptr;
    PFN_Orv7CreateLayout m_pfnCreateLayout = nullptr;

    ClNfStorageMaster* m_pSMaster = nullptr;
    BOOL m_bCommonDb = FALSE;
    BOOL m_bTextHighlight = FALSE;
    BOOL m_bToolbarImageStale = TRUE;
    BOOL m_bAnchorHighlight = FALSE;
    int m_nListStyle = -1;
    // The sink is advised once on each master's configuration: a rebuilt
    // master is a new configuration, whose changes must reach it too.
    BOOL m_bStylesAdvised = FALSE;
    ClOrvHistory* m_pHistory = nullptr;
    ClSfcSplash m_splash;
    CString m_strLogFile;
    CString m_strLogStyleSheet;
    BOOL m_bLogStarted = FALSE;
    // What RebuildStorageMasterWhenFree closed, until the rebuild.
    BOOL m_bRebuildPending = FALSE;
    ClGuiKeptParams m_rebuildKept;
};

// The library's application object.
ClGuiApp& GuiApp();
