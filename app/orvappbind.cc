// Binding the GUI shell library (ClOrvApp::BindShell).
#include "app/orvapp.h"

#include "app/orvchildframe.h"
#include "app/orvstartvalues.h"
#include "platform/ui/uidoctemplate.h"
#include "base/tracehook.h"
#include "platform/com/combase.h"
#include "platform/win/module.h"

// Stores the address found in the loaded shell, or null, in *entry. Only a missing required entry
// gives false, so pointers bound as optional must be tested before each call.
template <typename T>
bool ClOrvApp::Bind(const char* name, T* entry, bool required)
{
    *entry = reinterpret_cast<T>(GetProcAddress(m_hShell, name));
    return *entry != nullptr || !required;
}

bool ClOrvApp::BindShell()
{
    const std::string& rootKey = m_cmd.m_bTmpRegMode ? m_names.m_tmpRegKey : m_cmd.m_regKey;
    if (!OrvRegKeyUsable(rootKey)) {
        SrvTraceF("Registry key not usable: %s", rootKey.c_str());
        return false;
    }
    // Temporary mode changes only the root key given to the shell; the start values are still
    // looked up with the ordinary key and the -RegIni file.
    const ClOrvStartValues values = OrvReadStartValues(m_cmd.m_regKey, m_cmd.m_regIni, m_names.m_exeFolder);
    // No path here unloads the library, so pointers already bound stay callable from ExitInstance
    // and the destructor even when a later step fails.
    m_hShell = LoadLibraryA(values.m_image.c_str());
    if (m_hShell == nullptr) {
        SrvTraceF("GUI shell library not loaded: %s", values.m_image.c_str());
        return false;
    }

    if (!Bind(ORV_NAME_MSGBOX, &m_pfnMsgBox, true) || !Bind(ORV_NAME_CONNECT, &m_pfnConnect, true) ||
        !Bind(ORV_NAME_SETAPPROOTREGKEY, &m_pfnSetAppRootRegKey, true))
        return false;
    if (!m_pfnSetAppRootRegKey(rootKey.c_str()))
        return false;
    if (!Bind(ORV_NAME_GETTEMPLATESINFO, &m_pfnGetTemplatesInfo, true) ||
        !Bind(ORV_NAME_SHOWSPLASH, &m_pfnShowSplash, false) || !Bind(ORV_NAME_CLOSESPLASH, &m_pfnCloseSplash, false) ||
        !Bind(ORV_NAME_NAVIGATE, &m_pfnNavigate, false) || !Bind(ORV_NAME_GUIEXIT, &m_pfnGuiExit, false) ||
        !Bind(ORV_NAME_OPENDB, &m_pfnOpenDb, true))
        return false;

    // The handle is the program's own, the one on which the shell finds the exported callbacks by
    // name.
    m_pGuiApp = m_pfnConnect(GetModuleHandleA(nullptr), values.m_iniData.c_str());
    if (m_pGuiApp == nullptr)
        return false;
    if (m_cmd.m_bSplash && m_pfnShowSplash != nullptr)
        m_pfnShowSplash("OrvStartSplash", 10000, FALSE);

    // A missing _OrvGetIni does not end the start: m_pIni stays null and MainSetting then answers
    // with its defaults.
    PFN_OrvGetIni getIni = nullptr;
    if (Bind(ORV_NAME_GETINI, &getIni, true)) {
        ReleaseIni();
        getIni(&m_pIni);
    }

    OrvTemplateInfo* templates = nullptr;
    const int count = m_pfnGetTemplatesInfo(&templates);
    if (templates != nullptr && count > 0)
        m_templates.assign(templates, templates + count);
    // The shell's array is freed once m_templates holds its own copy; CoTaskMemFree accepts null,
    // so an empty answer needs no test.
    CoTaskMemFree(templates);
    for (const OrvTemplateInfo& info : m_templates) {
        AddDocTemplate(new CMultiDocTemplate(static_cast<UINT>(info.m_nResourceId), info.m_pDocClass,
                                             RUNTIME_CLASS(ClChaildFrame), info.m_pViewClass));
    }

    return Bind(ORV_NAME_POSTCONNECT, &m_pfnPostConnect, true);
}
