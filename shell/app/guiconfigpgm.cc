// ClGuiApp: the configuration program run (ID_CONFIGURE_DB) and the
// storage master rebuilt afterwards.
//
// The program gets an argument vector [its path, "-Db{<base>}"] and runs
// in its own folder. Every shell window is closed and the master let go
// first, since the program may rewrite the configuration; the main window
// is hidden while it runs, the events keep running, and the master is
// built again from the ini text whether or not the program started.
#include <string>
#include <vector>

#include "base/comhelp.h"
#include "classlib/services/msgboxhook.h"
#include "common/model/orvhelpers.h"
#include "common/model/orvparam.h"
#include "common/model/storagemaster.h"
#include "platform/com/combase.h"
#include "platform/ui/uiputoff.h"
#include "platform/ui/uiwndhook.h"
#include "platform/win/hresult.h"
#include "platform/win/spawn.h"
#include "platform/win/winpath.h"
#include "shell/app/guiapp.h"
#include "shell/app/guirunfile.h"
#include "shell/app/guiwindows.h"

namespace {

constexpr char kInitFailed[] = "Ошибка инициализации";

// Starts program in folder with the base argument; 0 or the Win32 error.
DWORD StartProgram(const CString& program, const CString& folder, const CString& baseArgument, int* pid)
{
    std::string hostProgram;
    std::string hostFolder;
    if (DWORD error = WinResolvePath(program, &hostProgram))
        return error;
    if (DWORD error = WinResolvePath(folder, &hostFolder))
        return error;
    return WinSpawnProcessIn(hostProgram, {std::string(baseArgument)}, hostFolder, pid);
}

}  // namespace

void ClGuiApp::OnConfigureDb()
{
    const GUID base = GuiShellParts()->ActiveDocumentBase();
    LPCSTR configPgm = m_pSMaster != nullptr ? m_pSMaster->GetConfigPgm() : nullptr;
    if (configPgm == nullptr)
        return;
    const CString program = configPgm;
    ClGuiWaitCursor wait;

    char folder[MAX_PATH];
    if (SrvGetAppPath(folder, sizeof folder, program) == 0)
        folder[0] = '\0';

    ClGuiKeptParams kept;
    GuiShellParts()->CloseDocumentWindows(&kept);
    SetStorageMaster(nullptr);

    char id[39];
    SrvCLSIDtoChar(base, id, sizeof id);
    const CString baseArgument = CString("-Db") + id;
    int pid = 0;
    const DWORD error = StartProgram(program, folder, baseArgument, &pid);
    if (error == 0) {
        GuiWindows()->HideMainWindow();
        GuiWindows()->WaitForProcess(pid);
        GuiWindows()->ShowMainWindow();
    } else if (_bOrvSystemKey) {
        const CString commandLine = program + " " + baseArgument;
        GuiWindows()->DebugMessage(GuiStartFailedText(error, folder, commandLine));
    }
    RebuildStorageMaster(&kept);
}

void ClGuiApp::RebuildStorageMasterWhenFree()
{
    if (!UiInDispatch() && !UiModalLoopRuns()) {
        ClGuiKeptParams kept;
        RebuildStorageMaster(&kept);
        return;
    }
    if (m_pSMaster != nullptr) {
        GuiShellParts()->CloseDocumentWindows(&m_rebuildKept);
        SetStorageMaster(nullptr);
    }
    m_bRebuildPending = TRUE;
}

void ClGuiApp::RebuildStorageMaster(ClGuiKeptParams* kept)
{
    ClGuiWaitCursor wait;
    if (m_pSMaster != nullptr) {
        GuiShellParts()->CloseDocumentWindows(kept);
        SetStorageMaster(nullptr);
    }
    auto* master = new ClNfStorageMaster(m_strInit);
    if (!master->IsValid()) {
        delete master;
        SfcMessageBox(nullptr, kInitFailed, nullptr, MB_ICONHAND);
        GuiWindows()->PostExit();
    } else {
        SetStorageMaster(master);
        ReadSettings();
        for (std::unique_ptr<ClOrvParam>& param : *kept) {
            param->m_pDb = nullptr;
            param->m_dwParamFlags &= ~ClOrvParam::kBaseBound;
            GuiShellParts()->NavigateParam(param.get());
        }
    }
    kept->clear();
}
