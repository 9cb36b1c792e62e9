// Running a program of a base: the address's path joined with the base's
// "DbBinPath" (and the working part), checked to lie inside it, started
// with an argument vector in its working folder.
#include <strings.h>

#include <string>
#include <vector>

#include "classlib/services/msgboxhook.h"
#include "common/model/nfdatabase.h"
#include "common/model/orvhelpers.h"
#include "common/model/orvparam.h"
#include "common/model/storagemaster.h"
#include "common/model/storageopen.h"
#include "platform/win/childreaper.h"
#include "platform/win/fileapi.h"
#include "platform/win/spawn.h"
#include "shell/app/guirunfile.h"

namespace {

constexpr char kBinKey[] = "DbBinPath";
constexpr char kWindowsProgram[] = ".exe";

// "x.exe" names the program "x" when that file is beside it.
CString LinuxProgram(const CString& program)
{
    // "tool.exe" has 8 characters, less 4 for the extension, so the stem is "tool". A bare ".exe"
    // leaves 0 and is returned unchanged.
    const int stem = program.GetLength() - static_cast<int>(sizeof kWindowsProgram - 1);
    if (stem <= 0 || ::strcasecmp(program.GetString() + stem, kWindowsProgram) != 0)
        return program;
    const CString bare = program.Left(stem);
    const DWORD attributes = GetFileAttributesA(bare);
    // A missing "tool", or a folder of that name, keeps the name with its extension.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0 ? bare : program;
}

}  // namespace

// FALSE makes GuiRunFile show "document unavailable". Once a start has been attempted the result
// is TRUE even on failure, since the message box here has already told the user.
BOOL GuiRunProgram(const SGuiRunTarget& target, const GUID& base, LPCSTR arguments)
{
    ClNfStorageMaster* master = ClOrvParam::GetSMaster();
    ClNfDataBase* db = master != nullptr ? master->GetDbFromGuid(base) : nullptr;
    LPCSTR binFolder = nullptr;
    if (db == nullptr || FAILED(db->GetKeyValue(kBinKey, &binFolder, "")) || binFolder == nullptr ||
        *binFolder == '\0')
        return FALSE;
    const CString root = binFolder;

    CString program = target.m_strPath;
    OrvCombineDbPath(base, kBinKey, program, target.m_strWorking);
    // This looks on the disc, so it must follow the join with the base's folder. It must also
    // precede the checks, so that they examine the name that will be started.
    program = LinuxProgram(program);
    if (!GuiTestPath(db, program))
        return FALSE;
    CString folder;
    std::string hostFolder;
    if (!target.m_strWorking.IsEmpty()) {
        folder = target.m_strWorking;
        OrvCombineDbPath(base, kBinKey, folder, nullptr);
        // The result is ignored: the call gives the user the chance to insert the disc, and the
        // containment test below decides.
        GuiTestPath(db, folder);
        if (!GuiCanonicalInside(folder, root, &hostFolder))
            return FALSE;
    }
    // The canonical path that passes this test is the one started, not the name from the address.
    std::string hostProgram;
    if (!GuiCanonicalInside(program, root, &hostProgram))
        return FALSE;

    const CString text = arguments != nullptr ? arguments : "";
    int pid = 0;
    const std::vector<std::string> args = NfSplitArguments(text);
    // hostFolder is empty exactly when the address has no working part; the program then starts
    // without a folder of its own.
    const DWORD error = hostFolder.empty() ? WinSpawnProcess(hostProgram, args, &pid)
                                           : WinSpawnProcessIn(hostProgram, args, hostFolder, &pid);
    if (error == 0) {
        WinForgetProcess(pid);
        return TRUE;
    }
    // This line is only for the message; the program was given the split arguments.
    const CString commandLine = "\"" + program + "\" " + text;
    SfcMessageBox(nullptr, GuiStartFailedText(error, folder, commandLine), nullptr, MB_ICONEXCLAMATION);
    return TRUE;
}
