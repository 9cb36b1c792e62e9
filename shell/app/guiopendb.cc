// ClGuiApp::OpenDb: the base opened at start and by the Open command. One
// base without "ForceDbList" opens at once; otherwise the start-list
// viewer is tried quietly, and when it does not open the user chooses in
// the select-base dialog. The base opened is remembered as "LastDBID".
#include "base/comhelp.h"
#include "classlib/services/strlists.h"
#include "common/model/nfdatabase.h"
#include "common/model/storagemaster.h"
#include "platform/com/combase.h"
#include "shell/app/guiapp.h"
#include "shell/app/guiwindows.h"

namespace {

constexpr char kStartListAddress[] = "OrvP:///<ViewerID>::";
constexpr char kStartWindows[] = "/{00000000-0000-0000-0000-000000000000}";

}  // namespace

void ClGuiApp::OpenDb()
{
    ISrvIniData* ini = m_pSMaster != nullptr ? m_pSMaster->GetIni() : nullptr;
    if (m_pfnCreateFrame == nullptr || ini == nullptr)
        return;

    DWORD forceDbList = 0;
    {
        IniSectionGuard keep(ini);
        LPCSTR value = nullptr;
        if (MainSection() != nullptr && SUCCEEDED(ini->SetSection("_DbListStart")) &&
            SUCCEEDED(ini->GetKeyValue("ForceDbList", &value, "0")))
            forceDbList = SfcReadNumber(value);
    }

    ClNfDataBase* chosen = nullptr;
    if (m_pSMaster->m_nShownDb == 1 && forceDbList == 0) {
        chosen = m_pSMaster->m_pLastShownDb;
    } else {
        const int messages = g_nOrvDocUnavailableMsg;
        g_nOrvDocUnavailableMsg = 0;
        const BOOL opened = GuiShellParts()->Navigate(kStartListAddress);
        g_nOrvDocUnavailableMsg = messages;
        if (opened)
            return;
        GUID last = GUID_NULL;
        {
            IniSectionGuard keep(ini);
            if (MainSection() != nullptr)
                ini->GetGUID("LastDBID", &last);
        }
        chosen = GuiShellParts()->ChooseBase(GuiWindows()->MainWindow(), m_pSMaster, last,
                                             m_pSMaster->GetConfigPgm() != nullptr);
    }
    if (chosen == nullptr)
        return;

    char id[39];
    SrvCLSIDtoChar(chosen->m_guidDb, id, sizeof id);
    {
        IniSectionGuard keep(ini);
        if (MainSection() != nullptr)
            ini->SetKeyValue("LastDBID", id, TRUE, FALSE);
    }
    GuiShellParts()->Navigate(CString("OrvP://") + id + kStartWindows);
}
