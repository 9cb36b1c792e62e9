// ClOviDoc: the administration commands of a base, the list of bases and
// the layout command's update.
#include "base/filehelp.h"
#include "classlib/services/msgboxhook.h"
#include "common/model/nfdatabase.h"
#include "common/model/storagemaster.h"
#include "platform/framework/cmdui.h"
#include "shell/app/guiapp.h"
#include "shell/app/guiwindows.h"
#include "shell/admin/ovideletedb.h"
#include "shell/docs/ovidoc.h"

namespace {

constexpr char kDeleteQuestion[] =
    "ВНИМАНИЕ !\rБаза данных \"%s\" будет безвозвратна уничтожена.\r\rПродолжить ?";
constexpr char kDeleteFailed[] = "Ошибка !!!\rБаза данных не удалена.";
constexpr char kProgramError[] = "Ошибка программы!!!";
constexpr char kDbListCaption[] = "Список баз данных";
constexpr char kMakeCdSection[] = "MakeCD";
constexpr char kMainLayout[] = "OrvMainLayout";
constexpr char kUnknownRoot[] = "???";

// A key of the base's own section; FALSE when missing or empty.
BOOL ReadBaseKey(ClNfDataBase* base, LPCSTR key, CString* out)
{
    LPCSTR value = nullptr;
    // A missing key, a failed read and an empty text all count as failure, and out is then left as
    // it was.
    if (FAILED(base->GetKeyValue(key, &value, nullptr)) || value == nullptr || *value == '\0')
        return FALSE;
    *out = value;
    return TRUE;
}

// The base's paths when they may be deleted and its list line is gone.
BOOL RemoveFromList(ClNfDataBase* base, SOviBasePaths* paths)
{
    CString root;
    CString folder;
    CString ini;
    // All three keys must be present before a file is touched; the first one missing ends the
    // attempt.
    if (!ReadBaseKey(base, "SrcRootDir", &root) || !ReadBaseKey(base, "DbRootPath", &folder) ||
        !ReadBaseKey(base, "DbIni", &ini))
        return FALSE;
    if (root.Right(1) == "\\")
        root = root.Left(root.GetLength() - 1);
    // The path check has to come first: && keeps the list from being rewritten when the folder or
    // the ini file lies outside root. paths is filled even if the rewrite then fails, so callers
    // go by the result.
    return OviGetBasePaths(root, folder, ini, paths) && OviRemoveFromBaseList(*paths);
}

}  // namespace

void ClOviDoc::OnUpdateAdminDialog(CCmdUI* ui)
{
    // The id asked about here is the one OnAdminDialog hands to ShowBaseDialog, so a command is
    // enabled just when a dialog is there for it.
    ui->Enable(IsDbOpen() && GuiShellParts()->HasBaseDialog(ui->m_nID));
}

void ClOviDoc::OnUpdateDbCommand(CCmdUI* ui)
{
    ui->Enable(IsDbOpen());
}

void ClOviDoc::OnAdminDialog(UINT id)
{
    if (m_pDb != nullptr)
        GuiShellParts()->ShowBaseDialog(id, m_pDb, m_pDb->GetIni());
}

void ClOviDoc::OnCdImage()
{
    ISrvIniData* ini = m_pDb != nullptr ? m_pDb->GetIni() : nullptr;
    if (ini == nullptr) {
        SfcMessageBox(nullptr, kProgramError, nullptr, MB_ICONERROR);
        return;
    }
    // Puts the configuration back where it stood on every way out, the failure returns below
    // included.
    IniSectionGuard keep(ini);
    ClSrvIniSection makeCd;
    // The order matters: the sub-section is looked up from the base's own section, so that is
    // selected first, and only then does the configuration move onto "MakeCD".
    if (FAILED(m_pDb->SelectOwnSection()) || FAILED(ini->OpenSubSection(kMakeCdSection, nullptr, &makeCd)) ||
        FAILED(ini->SetSection(&makeCd))) {
        SfcMessageBox(nullptr, kProgramError, nullptr, MB_ICONERROR);
        return;
    }
    // The dialog reads and writes through ini as it stands now, so makeCd stays open until the
    // call returns.
    GuiShellParts()->ShowBaseDialog(ID_CD_IMAGE, m_pDb, ini);
    ini->CloseSection(&makeCd);
}

void ClOviDoc::OnDeleteDb()
{
    // Taken into a local because m_pDb goes with the document, while the base is still needed
    // after the windows close.
    ClNfDataBase* base = m_pDb;
    if (base == nullptr)
        return;
    CString question;
    question.Format(kDeleteQuestion, base->GetName() != nullptr ? base->GetName() : "");
    // The second button, No, is the default, so a stray Enter deletes nothing.
    if (SfcMessageBox(nullptr, question, nullptr, MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) != IDYES)
        return;
    SOviBasePaths paths;
    // The list line goes first; if that fails, the windows stay open and the base's folder is
    // untouched.
    if (!RemoveFromList(base, &paths)) {
        SfcMessageBox(nullptr, kDeleteFailed, nullptr, MB_ICONERROR);
        return;
    }
    // Closing the base's windows deletes this document: only locals from here.
    if (FAILED(CloseBaseWindows()))
        return;
    base->Delete();
    // This is the full path OviGetBasePaths found strictly inside the publication root, never the
    // raw key text, so the root itself cannot be passed here.
    SrvDeleteDir(paths.m_strFolder);
}

void ClOviDoc::OnDbList()
{
    ClNfStorageMaster* master = GuiApp().StorageMaster();
    if (master == nullptr)
        return;
    CString text;
    for (int s = 0; s < master->GetStorageNum(); ++s) {
        ClNfStorageInfo* storage = master->m_arrStorages.GetAt(s);
        // The null test sits in the loop condition, so an empty storage slot gives no rounds. Each
        // base that is not a system one adds a line such as "D:\Bases\Law: LAW".
        for (int b = 0; storage != nullptr && b < storage->m_arrDataBases.GetCount(); ++b) {
            ClNfDataBase* base = storage->m_arrDataBases.GetAt(b);
            if (base == nullptr || base->m_dwIsSystem != 0)
                continue;
            LPCSTR root = nullptr;
            if (FAILED(base->GetKeyValue("DbRootPath", &root, kUnknownRoot)) || root == nullptr)
                root = kUnknownRoot;
            text += root;
            text += ": ";
            text += base->GetName() != nullptr ? base->GetName() : "";
            text += "\r\n";
        }
    }
    GuiWindows()->DebugMessage(text, kDbListCaption);
}

void ClOviDoc::OnUpdateDoLayout(CCmdUI*)
{
    // The command's update serves only as the moment to call the layout callback, if one is set;
    // the CCmdUI is ignored. The name travels as a pointer in the LPARAM and has static storage,
    // so it stays valid after the call.
    if (PFN_Orv7DoLayout doLayout = GuiApp().DoLayoutCallback())
        doLayout(reinterpret_cast<LPARAM>(kMainLayout));
}
