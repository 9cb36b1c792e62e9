// Opening a file of a base: the address's path joined with the base's
// folder for its files (and the working part), checked to lie inside it,
// shown by the base's viewer for its extension or by the desktop, and the
// user told when neither could.
#include <string>

#include "classlib/services/msgboxhook.h"
#include "common/model/nfdatabase.h"
#include "common/model/orvhelpers.h"
#include "common/model/orvparam.h"
#include "common/model/storagemaster.h"
#include "common/model/storageopen.h"
#include "platform/win/childreaper.h"
#include "platform/win/desktopopen.h"
#include "platform/win/hresult.h"
#include "platform/win/winpath.h"
#include "shell/app/guidesktop.h"
#include "shell/app/guirunfile.h"
#include "shell/app/guiwindows.h"

namespace {

constexpr char kFileKey[] = "DbFilePath";
constexpr char kRootKey[] = "DbRootPath";
constexpr char kOpenFailedDetail[] =
    "Ошибка выполнения ShellExecute (%d)\r\nРабочая директория:\r\n%s\r\n\r\nКоманда:\r\n%s\r\n\r\nПараметры:\r\n%s";
constexpr char kNoApplication[] = "Не найдено приложение, необходимое для просмотра файла типа ";
constexpr char kOpenFailed[] = "Ошибка открытия файла ";

// The key of the base's folder for its files: "DbFilePath", else the
// base's root; null without either.
LPCSTR FileFolderKey(ClNfDataBase* db, LPCSTR* root)
{
    for (LPCSTR key : {kFileKey, kRootKey}) {
        if (SUCCEEDED(db->GetKeyValue(key, root, "")) && *root != nullptr && **root != '\0')
            return key;
    }
    return nullptr;
}

// The file, made full against the base's folder (extracted: taken as it
// is); false when it is missing, leaves that folder, or (extracted) would
// start a program.
bool Locate(const SGuiRunTarget& target, LPCSTR path, bool extracted, const GUID& base, ClNfDataBase* db,
            CString* file, CString* folder)
{
    std::string host;
    if (extracted) {
        *file = path;
        return GuiTestPath(db, *file) && WinResolvePath(*file, &host) == 0 && !WinDesktopRefuses(host);
    }
    if (!GuiLocateBaseFile(base, path, target.m_strWorking, file))
        return false;
    if (!target.m_strWorking.IsEmpty()) {
        LPCSTR root = nullptr;
        *folder = target.m_strWorking;
        OrvCombineDbPath(base, FileFolderKey(db, &root), *folder, nullptr);
    }
    return true;
}

}  // namespace

bool GuiLocateBaseFile(const GUID& base, LPCSTR path, LPCSTR working, CString* file)
{
    ClNfStorageMaster* master = ClOrvParam::GetSMaster();
    ClNfDataBase* db = master != nullptr ? master->GetDbFromGuid(base) : nullptr;
    LPCSTR root = nullptr;
    LPCSTR key = db != nullptr ? FileFolderKey(db, &root) : nullptr;
    if (key == nullptr || path == nullptr)
        return false;
    *file = path;
    OrvCombineDbPath(base, key, *file, working);
    std::string host;
    return GuiTestPath(db, *file) && GuiCanonicalInside(*file, root, &host);
}

BOOL GuiOpenBaseFile(const SGuiRunTarget& target, LPCSTR path, bool extracted, const GUID& base, LPCSTR arguments)
{
    ClNfStorageMaster* master = ClOrvParam::GetSMaster();
    ClNfDataBase* db = master != nullptr ? master->GetDbFromGuid(base) : nullptr;
    CString file;
    CString folder;
    if (!Locate(target, path, extracted, base, db, &file, &folder))
        return FALSE;

    const CString args = arguments != nullptr ? arguments : "";
    CString viewer;
    CString params;
    CString command = file;
    CString parameters = args;
    int result;
    if (db != nullptr && db->GetExtViewerParam(target.m_strExtension, &viewer, &params)) {
        command = viewer;
        parameters = file + " " + args;
        int pid = 0;
        const DWORD error = NfStartExtViewer(viewer, params, file, &pid, args);
        if (error == 0)
            WinForgetProcess(pid);
        result = error == 0 ? kWinDesktopOpened : error == ERROR_FILE_NOT_FOUND ? SE_ERR_FNF : SE_ERR_ACCESSDENIED;
    } else {
        result = GuiOpenFileWithDesktop(file);
    }
    if (result > 32)
        return TRUE;

    if (_bOrvSystemKey) {
        CString detail;
        detail.Format(kOpenFailedDetail, result, folder.GetString(), command.GetString(), parameters.GetString());
        GuiWindows()->DebugMessage(detail);
    }
    const CString text = result == SE_ERR_NOASSOC ? CString(kNoApplication) + "\"" + target.m_strExtension + "\""
                                                  : CString(kOpenFailed) + "\"" + file + "\"";
    SfcMessageBox(nullptr, text, nullptr, MB_ICONEXCLAMATION);
    return FALSE;
}
