/*
 * Duplicates an installed base: Duplicate does the checking and asking, Copy does the work.
 * Duplicate derives the new paths from the base's keys, puts its questions to the user and clears
 * existing target folders, then hands the checked paths to Copy. Copy counts, copies, renames and
 * rewrites the files, and registers the new base last. A refusal the user can correct returns
 * kStay; a failure goes through Failed and returns kClose.
 */
#include "shell/admin/dupbase.h"

#include <string>

#include "base/filehelp.h"
#include "classlib/services/msgboxhook.h"
#include "classlib/services/sfcwin.h"
#include "common/model/nfdatabase.h"
#include "platform/framework/winmsg.h"
#include "platform/ui/uimessage.h"
#include "platform/win/hresult.h"
#include "platform/win/winpath.h"
#include "shell/admin/dbcopyfiles.h"
#include "common/model/dblstinclude.h"
#include "shell/admin/dupbasefiles.h"
#include "shell/admin/dupbasepaths.h"
#include "shell/admin/dupbasetext.h"
#include "shell/app/guiwindows.h"

namespace {

constexpr char kCaption[] = "Дублирование БД";
constexpr char kFolderUnchanged[] = "Каталог базы должен быть изменен";
constexpr char kNameUnchanged[] = "Название базы не изменено.\nПродолжить ?";
constexpr char kFolderExists[] = "Каталог %s существует. Вся информация в этом каталоге будет утеряна.\nПродолжить ?";

// A missing key and a null value both read as an empty string, so callers need no error path of
// their own. An empty "SrcRootDir", for one, makes RelativeName return nothing, and Duplicate then
// fails.
CString BaseKey(ClNfDataBase* base, LPCSTR key)
{
    LPCSTR value = nullptr;
    if (FAILED(base->GetKeyValue(key, &value, nullptr)) || value == nullptr)
        return CString();
    return value;
}

bool Exists(LPCSTR path) { return GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES; }

// The name of file relative to root, when file lies strictly inside it;
// empty otherwise.
CString RelativeName(LPCSTR file, LPCSTR root)
{
    std::string fullFile;
    std::string fullRoot;
    if (*root == '\0' || WinFullPath(file, &fullFile) != 0 || WinFullPath(root, &fullRoot) != 0)
        return CString();
    // The separator makes the prefix test respect whole names: root "C:\Inst" does not hold
    // "C:\Inst2\N.ini", while "C:\Inst\V\N.ini" yields "V\N.ini".
    if (fullRoot.back() != '\\')
        fullRoot += '\\';
    if (fullFile.size() <= fullRoot.size() || CString(fullFile.substr(0, fullRoot.size()).c_str())
                                                      .CompareNoCase(fullRoot.c_str()) != 0)
        return CString();
    return fullFile.substr(fullRoot.size()).c_str();
}

}  // namespace

ClOrvDupBase::ClOrvDupBase(ClNfDataBase* base, HWND owner) : m_pBase(base), m_hOwner(owner) {}

// Run this before Duplicate, which compares m_strNewName with the m_strBaseName set here. The
// folder starts as the old name, a value Duplicate turns down until the user changes it. The
// parent is dropped because OrvDupMakePaths works it out again.
BOOL ClOrvDupBase::Init()
{
    if (m_pBase == nullptr)
        return FALSE;
    m_strBaseName = m_pBase->GetName() != nullptr ? m_pBase->GetName() : "";
    m_strNewName = m_strBaseName;
    CString parent;
    OrvDupSplitFolder(BaseKey(m_pBase, "DbRootPath"), &parent, &m_strNewFolder);
    return TRUE;
}

void ClOrvDupBase::PostRebuild()
{
    // The dialog is closing: the program's top window rebuilds.
    UiPostMessage(SfcGetTopWindow(nullptr), WM_SFC_USERCOMMAND, SFC_UCMD_REBUILD, 0);
}

ClOrvDupBase::EOutcome ClOrvDupBase::Failed() const
{
    SfcMessageBox(m_hOwner, kOrvDbNotCopied, nullptr, MB_ICONERROR);
    return EOutcome::kClose;
}

ClOrvDupBase::EOutcome ClOrvDupBase::Duplicate()
{
    if (m_pBase == nullptr)
        return EOutcome::kClose;
    SOrvDupPaths paths;
    const EOrvDupCheck check = OrvDupMakePaths(BaseKey(m_pBase, "DbRootPath"), BaseKey(m_pBase, "SrcPath"),
                                               BaseKey(m_pBase, "LspFilePath"), m_strNewFolder, &paths);
    // Only a bad folder name is answered here, since the user can correct it. An overlap passes on
    // to the check after the name question and ends in Failed.
    if (check == EOrvDupCheck::kSameFolder) {
        SfcMessageBox(m_hOwner, kFolderUnchanged, kCaption, MB_ICONERROR);
        return EOutcome::kStay;
    }
    if (m_strNewName.CompareNoCase(m_strBaseName) == 0 &&
        SfcMessageBox(m_hOwner, kNameUnchanged, kCaption, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return EOutcome::kStay;
    ClGuiWaitCursor wait;
    // The new base is listed by its ini's name inside the installation.
    CString sourceRoot = BaseKey(m_pBase, "SrcRootDir");
    // The separator is dropped because "\OrvDbLst.ini" and other names are appended to this root
    // later.
    if (sourceRoot.Right(1) == "\\" || sourceRoot.Right(1) == "/")
        sourceRoot = sourceRoot.Left(sourceRoot.GetLength() - 1);
    const CString includeName =
        RelativeName(paths.m_strNewFolder + "\\" + paths.m_strNewName + ".ini", sourceRoot);
    if (check != EOrvDupCheck::kOk || includeName.IsEmpty())
        return Failed();
    // The new base is listed at the end: a registry that cannot take it
    // refuses before anything is deleted or copied.
    if (!OrvCheckDbList(sourceRoot + "\\OrvDbLst.ini", m_hOwner))
        return Failed();
    // Whatever the question deletes it names.
    CString existing;
    // Both folders are tested, so the question can name one or both, separated by ", ".
    for (const CString* folder : {&paths.m_strNewFolder, &paths.m_strNewSource}) {
        if (Exists(*folder))
            existing += (existing.IsEmpty() ? "" : ", ") + *folder;
    }
    if (!existing.IsEmpty()) {
        CString question;
        question.Format(kFolderExists, static_cast<LPCSTR>(existing));
        // Yes deletes the folders with their contents, so No is the default button.
        if (SfcMessageBox(m_hOwner, question, kCaption, MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) != IDYES)
            return EOutcome::kStay;
        if (!SrvDeleteDir(paths.m_strNewFolder) || !SrvDeleteDir(paths.m_strNewSource))
            return Failed();
    }
    return Copy(paths, sourceRoot, includeName);
}

ClOrvDupBase::EOutcome ClOrvDupBase::Copy(const SOrvDupPaths& paths, const CString& sourceRoot,
                                          const CString& includeName)
{
    ClOrvDbCopyFiles files(m_hOwner);
    files.AllowRetrySeries(FALSE);
    files.SetProgress(m_progress);
    // Both passes share this walk so that the counted total matches what is copied. The total
    // starts at 0 in each pass, and the first part that fails skips the others. Only the count
    // pass reports to m_range, so the progress range is known before the first file is copied.
    const auto pass = [&](BOOL copy) {
        DWORD total = 0;
        const BOOL done = files.WalkTree(paths.m_strOldFolder, paths.m_strNewFolder, &total, copy, copy, TRUE) &&
                          files.WalkTree(paths.m_strOldSource, paths.m_strNewSource, &total, copy, copy, TRUE) &&
                          files.SingleFile(paths.m_strOldList, paths.m_strNewList, &total, copy, copy);
        if (done && !copy && m_range)
            m_range(total);
        return done;
    };
    if (!pass(FALSE))
        return Failed();
    // The folders are made only after the count has succeeded, so a source that cannot be walked
    // leaves no empty targets behind.
    for (const CString* folder : {&paths.m_strNewFolder, &paths.m_strNewSource}) {
        if (!CheckAndCreateDirectory(*folder)) {
            CString text;
            text.Format(kOrvCreateDirFailed, static_cast<LPCSTR>(*folder), static_cast<int>(GetLastError()));
            SfcMessageBox(m_hOwner, text, nullptr, MB_ICONERROR);
            return Failed();
        }
    }
    if (!pass(TRUE))
        return Failed();

    // One id is used for both the new ini and the version list, and the two must agree.
    const GUID id = OrvDupNewId();
    // This is a path without its suffix, so adding "E.ini" names the editable ini.
    const CString folder = paths.m_strNewFolder + "\\" + paths.m_strNewName;
    const std::string oldName(paths.m_strOldName);
    const std::string newName(paths.m_strNewName);
    // The order matters and the chain stops at the first failure. The name and id are written to
    // the ini under its old name, so that comes before the renaming; the replacements open the
    // files by their new names, so they come after it. The include and the version come last, so a
    // base whose files could not be prepared is not listed.
    if (!OrvDupWriteNameAndId(paths, m_strNewName, id) || !OrvDupRenameFiles(paths) ||
        !OrvDupReplaceInFile(folder + ".ini", oldName, newName, SOrvDupTextRules{TRUE, FALSE}) ||
        !OrvDupReplaceInFile(folder + "E.ini", oldName, newName, SOrvDupTextRules{}) ||
        !OrvDupReplaceInFile(folder + ".stp", oldName, newName, SOrvDupTextRules{}) ||
        !OrvDupReplaceInFile(paths.m_strNewList, oldName, newName, SOrvDupTextRules{FALSE, TRUE}) ||
        !OrvIncludeInDbList(sourceRoot + "\\OrvDbLst.ini", includeName, m_hOwner) ||
        !OrvDupRecordVersion(sourceRoot, id, paths))
        return Failed();
    // Reached only when each step above has succeeded.
    PostRebuild();
    return EOutcome::kClose;
}
