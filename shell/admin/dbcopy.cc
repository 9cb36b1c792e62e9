/*
 * Copies one base from its installation root to a destination root, as a CD image or a full
 * export. Copy guards the ini's current section and calls Run, which has ReadPaths fill one SPaths
 * that the later steps only read. Run refuses overlapping or unready folders, counts the bytes
 * with one walk, makes the top folders, takes the lock and walks again to copy. Only then are the
 * copied ini, setup and list files patched. The base's own settings are stored last, so an earlier
 * failure leaves them unchanged.
 */
#include "shell/admin/dbcopy.h"

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/comhelp.h"
#include "base/filehelp.h"
#include "base/srvdirs.h"
#include "classlib/services/msgboxhook.h"
#include "common/model/nfdatabase.h"
#include "common/model/nfstorageinfo.h"
#include "platform/win/adminlock.h"
#include "platform/win/hresult.h"
#include "platform/win/profile.h"
#include "platform/win/winpath.h"
#include "common/model/dblstinclude.h"
#include "shell/admin/dbcopyfilelist.h"
#include "shell/admin/dbcopykeyvalue.h"
#include "shell/admin/dbcopypaths.h"
#include "shell/admin/dupbasepaths.h"

namespace {

constexpr char kMakeCd[] = "MakeCD";
constexpr char kCdPath[] = "CDPath";
constexpr char kCdVer[] = "CDVer";
constexpr char kCdTitle[] = "CDTitle";
constexpr char kAdm2Path[] = "Adm2Path";
constexpr char kFormat1[] = "Ошибка формата (1)\r%s";
constexpr char kFormat2[] = "Ошибка формата (2)\r%s";
constexpr char kLockName[] = "\\~DbLock.flg";
constexpr char kDbList[] = "\\OrvDbLst.ini";
constexpr char kSetup[] = "Setup";
constexpr char kStpSrc[] = "<StpSrc>";
constexpr char kExeSection[] = "Db\\Comp\\Executables";
constexpr char kExeFiles[] = "Db\\Comp\\Executables\\Files";
constexpr char kBaseFiles[] = "Db\\Comp\\DbRoot\\Files";

// A key of the base's (or storage's) own section; FALSE when missing or empty.
BOOL ReadKey(ClNfIniAccess* entry, LPCSTR key, CString* out)
{
    LPCSTR value = nullptr;
    // A null entry is accepted, so CleanIni can pass the storage without a test; on FALSE *out
    // keeps its old value.
    if (entry == nullptr || FAILED(entry->GetKeyValue(key, &value, nullptr)) || value == nullptr ||
        *value == '\0')
        return FALSE;
    *out = value;
    return TRUE;
}

// The folder part of a path: everything before its last "\".
CString FolderPart(LPCSTR path)
{
    CString folder, name;
    OrvDupSplitFolder(path, &folder, &name);
    return folder;
}

// TRUE when the walk of a copied folder makes the folder rest names in it
// (the walk leaves out "BackUp" folders).
BOOL WalkMakes(const CString& rest)
{
    // The added backslash lets a last folder match too: "\Data\BackUp" becomes "\DATA\BACKUP\" and
    // is found, while "\Data\BackUp2" is not.
    CString upper = rest + "\\";
    upper.MakeUpper();
    return upper.Find("\\BACKUP\\") < 0;
}

// Unsigned, so a version above 2147483647 does not come out negative.
CString Decimal(DWORD value)
{
    CString text;
    text.Format("%u", value);
    return text;
}

}  // namespace

// The paths of one run. Each m_strDst member is its source path moved from S to D: with S "C:\Orv"
// and D "E:\Cd", data in "C:\Orv\Data\Law" goes to "E:\Cd\Data\Law". The members marked as export,
// and their targets, stay empty in a CD copy.
struct ClOrvDbCopy::SPaths {
    CString m_strRoot;      // S
    CString m_strDest;      // D
    CString m_strData;      // "DbRootPath"
    CString m_strDstData;
    CString m_strDstIni;
    CString m_strSrc;       // "SrcPath" (export)
    CString m_strDstSrc;
    CString m_strLsp;       // "LspFilePath" (export)
    CString m_strDstLsp;
    CString m_strFolder;    // the base folder's name
};

ClOrvDbCopy::ClOrvDbCopy(ClNfDataBase* base, BOOL exportMode, HWND owner)
    : m_pBase(base), m_bExport(exportMode), m_hOwner(owner), m_files(owner)
{
}

void ClOrvDbCopy::SetProgress(std::function<void(DWORD)> range, std::function<void(DWORD)> position)
{
    m_range = std::move(range);
    m_files.SetProgress(std::move(position));
}

void ClOrvDbCopy::Report(LPCSTR text) const { SfcMessageBox(m_hOwner, text, nullptr, MB_ICONERROR); }

void ClOrvDbCopy::ReportPath(LPCSTR format, LPCSTR path) const
{
    CString text;
    text.Format(format, path);
    Report(text);
}

BOOL ClOrvDbCopy::ReadSettings(SOrvDbCopySettings* settings)
{
    ISrvIniData* ini = m_pBase != nullptr ? m_pBase->GetIni() : nullptr;
    if (ini == nullptr)
        return FALSE;
    IniSectionGuard keep(ini);
    ClSrvIniSection makeCd;
    if (FAILED(m_pBase->SelectOwnSection()) || FAILED(ini->OpenSubSection(kMakeCd, nullptr, &makeCd)))
        return FALSE;
    // The sub-section is open from here, so a failure only clears done and control still reaches
    // CloseSection. A key that cannot be read leaves its setting as the caller had it.
    BOOL done = SUCCEEDED(ini->SetSection(&makeCd));
    LPCSTR value = nullptr;
    if (done && SUCCEEDED(ini->GetKeyValue(m_bExport ? kAdm2Path : kCdPath, &value, "")) && value != nullptr)
        settings->m_strDest = value;
    if (done && SUCCEEDED(ini->GetKeyValue(kCdVer, &value, "")) && value != nullptr)
        settings->m_dwVersion = static_cast<DWORD>(std::strtoul(value, nullptr, 0));
    if (done && !m_bExport && SUCCEEDED(ini->GetKeyValue(kCdTitle, &value, "")) && value != nullptr)
        settings->m_strTitle = value;
    ini->CloseSection(&makeCd);
    return done;
}

BOOL ClOrvDbCopy::Copy(const SOrvDbCopySettings& settings)
{
    if (m_pBase == nullptr || m_pBase->GetIni() == nullptr) {
        Report(kOrvDbNotCopied);
        return FALSE;
    }
    IniSectionGuard keep(m_pBase->GetIni());
    // Some steps fail without a message, for example on a missing key or overlapping folders, so
    // this general one covers them too.
    if (!Run(settings)) {
        Report(kOrvDbNotCopied);
        return FALSE;
    }
    return TRUE;
}

BOOL ClOrvDbCopy::ReadPaths(const CString& dest, SPaths* paths)
{
    CString root, ini;
    if (!ReadKey(m_pBase, "SrcRootDir", &root) || !ReadKey(m_pBase, "DbRootPath", &paths->m_strData) ||
        !ReadKey(m_pBase, "DbIni", &ini))
        return FALSE;
    if (m_bExport &&
        (!ReadKey(m_pBase, "SrcPath", &paths->m_strSrc) || !ReadKey(m_pBase, "LspFilePath", &paths->m_strLsp)))
        return FALSE;
    paths->m_strRoot = OrvBackslashed(root);
    paths->m_strDest = OrvBackslashed(dest);
    const CString& s = paths->m_strRoot;
    const CString& d = paths->m_strDest;
    if (!OrvMovePath(paths->m_strData, s, d, &paths->m_strDstData) || !OrvMovePath(ini, s, d, &paths->m_strDstIni))
        return FALSE;
    if (m_bExport && (!OrvMovePath(paths->m_strSrc, s, d, &paths->m_strDstSrc) ||
                      !OrvMovePath(paths->m_strLsp, s, d, &paths->m_strDstLsp)))
        return FALSE;
    // The folder name also names the list file and the version record, so an empty one ends the
    // run.
    paths->m_strFolder = OrvLastPart(OrvBackslashed(paths->m_strData));
    return !paths->m_strFolder.IsEmpty();
}

BOOL ClOrvDbCopy::Overlaps(const SPaths& paths) const
{
    std::vector<LPCSTR> read = {paths.m_strData};
    std::vector<LPCSTR> written = {paths.m_strDstData};
    if (m_bExport) {
        read.push_back(paths.m_strSrc);
        read.push_back(paths.m_strLsp);
        written.push_back(paths.m_strDstSrc);
        written.push_back(paths.m_strDstLsp);
    }
    // Each path read is tested against every one written, not just its own counterpart, since the
    // data could land in the source folder: nine pairs for an export, one for a CD copy.
    for (LPCSTR from : read) {
        for (LPCSTR to : written) {
            if (OrvFoldersOverlap(from, to))
                return TRUE;
        }
    }
    return FALSE;
}

BOOL ClOrvDbCopy::DestinationReady(const SPaths& paths) const
{
    if (!OrvCheckDbList(paths.m_strDest + kDbList, m_hOwner))
        return FALSE;
    if (!m_bExport)
        return TRUE;
    if (!IsDirExist(paths.m_strDest + "\\DbInfo"))
        return FALSE;
    // The list file goes into a folder that is there already, or that the
    // walk of the data or source folder makes.
    const CString listFolder = FolderPart(paths.m_strLsp);
    CString rest;
    // With the data in "S\Data\Law", a list folder "S\Data\Law\Lst" leaves the rest "\Lst", which
    // the copy pass will make. A rest of "\BackUp\Lst" is not walked, so that folder must exist
    // already.
    for (const CString* copied : {&paths.m_strData, &paths.m_strSrc}) {
        if (OrvPathRest(listFolder, OrvBackslashed(*copied), &rest) && WalkMakes(rest))
            return TRUE;
    }
    return IsDirExist(FolderPart(paths.m_strDstLsp));
}

// Serves both the count and the copy, so the two passes choose files by the same rules and the
// range fits the later positions. Passing copy as the progress flag too keeps the count silent.
// The source walk passes TRUE for exportMode because only an export gets there.
BOOL ClOrvDbCopy::WalkAll(const SPaths& paths, DWORD* total, BOOL copy)
{
    if (!m_files.WalkTree(paths.m_strData, paths.m_strDstData, total, copy, copy, m_bExport))
        return FALSE;
    return !m_bExport || (m_files.WalkTree(paths.m_strSrc, paths.m_strDstSrc, total, copy, copy, TRUE) &&
                          m_files.SingleFile(paths.m_strLsp, paths.m_strDstLsp, total, copy, copy));
}

BOOL ClOrvDbCopy::MakeFolders(const SPaths& paths)
{
    const CString& data = paths.m_strDstData;
    // WalkTree makes sub-folders but not its top target, so that one is made here.
    if (!CheckAndCreateDirectory(data)) {
        CString text;
        text.Format(kOrvCreateDirFailed, data.GetString(), static_cast<int>(GetLastError()));
        Report(text);
        return FALSE;
    }
    if (!m_bExport)
        return TRUE;
    const CString& src = paths.m_strDstSrc;
    // Emptying relies on Overlaps having run first: a target that held files still to be read
    // would lose them.
    if (!CheckAndCreateDirectory(src) || !SrvEmptyDir(src)) {
        CString text;
        text.Format(kOrvCreateDirFailed, src.GetString(), static_cast<int>(GetLastError()));
        Report(text);
        return FALSE;
    }
    return TRUE;
}

BOOL ClOrvDbCopy::MakeCdFiles(const SPaths& paths, const SOrvDbCopySettings& settings)
{
    CString editable;
    if (!OrvEditableIniPath(paths.m_strDstIni, &editable)) {
        ReportPath(kFormat1, paths.m_strDstIni);
        return FALSE;
    }
    // The result is not tested, so an absent editable ini does not stop the copy. CleanIni later
    // removes the "#include" value that names it.
    DeleteFileA(editable);

    const CString info = "\\DbInfo\\" + paths.m_strFolder + ".lst";
    const CString list = paths.m_strDest + info;
    // The list is copied before it is changed, so the source's own list keeps its values.
    if (!CheckAndCreateDirectory(paths.m_strDest + "\\DbInfo") ||
        !m_files.CopyOneFile(paths.m_strRoot + info, list))
        return FALSE;
    if (!WritePrivateProfileStringA("Db", "Version", Decimal(settings.m_dwVersion), list) ||
        !WritePrivateProfileStringA("Db", "CDRomTitle", settings.m_strTitle, list))
        return FALSE;
    // The copied list itself names the executables' folder, relative to the destination: "Exe"
    // means "D\Exe".
    char dir[MAX_PATH + 1] = "";
    GetPrivateProfileStringA(kExeSection, "Dir", "", dir, sizeof dir, list);
    // The data folder is listed as it stands after the copy pass. It also holds the lock file now,
    // which stays out of the list because its name begins with '~'.
    return OrvWriteFileList(list, kExeFiles, paths.m_strDest + "\\" + dir, TRUE) &&
           OrvWriteFileList(list, kBaseFiles, paths.m_strDstData, FALSE);
}

// Needs the "DbInfo" folder: MakeCdFiles has made it for a CD copy, and DestinationReady has
// checked it for an export.
BOOL ClOrvDbCopy::WriteVersion(const SPaths& paths, DWORD version)
{
    return OrvRecordLatestVersion(paths.m_strDest + "\\DbInfo\\Versions.ini", m_pBase->m_guidDb, version,
                                  paths.m_strFolder);
}

BOOL ClOrvDbCopy::CleanIni(const SPaths& paths)
{
    if (m_bExport) {
        CString group;
        // A storage without a group, or no storage at all, leaves nothing to remove and counts as
        // success.
        return !ReadKey(m_pBase->m_pStorage, "Group", &group) ||
               OrvRemoveKeyValue(paths.m_strDstIni, "Group", group, m_hOwner);
    }
    CString editable;
    OrvEditableIniPath(paths.m_strDstIni, &editable);
    // For an editable ini "LawE.ini" the value removed is "[,LawE.ini]".
    return OrvRemoveKeyValue(paths.m_strDstIni, "#include", "[," + OrvLastPart(editable) + "]", m_hOwner);
}

BOOL ClOrvDbCopy::RewriteSetup(const SPaths& paths, const SOrvDbCopySettings& settings)
{
    CString setup;
    if (!OrvReplaceExtension(paths.m_strDstIni, ".stp", &setup)) {
        ReportPath(kFormat2, paths.m_strDstIni);
        return FALSE;
    }
    if (!m_bExport) {
        // A null value deletes the key. This comes before the file is read, so the loop below does
        // not see these keys.
        for (LPCSTR key : {"WrkPath", "SrcPath", "EmptyPath"}) {
            if (!WritePrivateProfileStringA(kSetup, key, nullptr, setup))
                return FALSE;
        }
    }
    // The values are read whole from the file's text, so none is cut.
    std::string host, text;
    if (WinResolvePath(setup, &host) != 0)
        return FALSE;
    const int read = WinReadProfileFile(host, &text);
    // A missing setup file is no failure: there is nothing to rewrite, and a CD copy still writes
    // its keys below.
    if (read != 0 && read != ENOENT)
        return FALSE;
    std::vector<std::string> keys;
    WinProfileKeys(text.data(), text.data() + text.size(), kSetup, &keys);
    const CString replacement = m_bExport ? paths.m_strDest : CString(kStpSrc);
    // Keys and values come from the text in memory, so writing to the file does not disturb the
    // loop. With S "C:\Orv", "C:\Orv\Data" becomes "<StpSrc>\Data" on a CD; a value that
    // OrvRewriteSetupValue declines stays as it is.
    for (const std::string& key : keys) {
        std::string value;
        CString moved;
        if (WinProfileFind(text.data(), text.data() + text.size(), kSetup, key, &value) &&
            OrvRewriteSetupValue(value.c_str(), paths.m_strRoot, replacement, &moved) &&
            !WritePrivateProfileStringA(kSetup, key.c_str(), moved, setup))
            return FALSE;
    }
    if (m_bExport)
        return TRUE;
    // Written after the loop, so these values replace whatever it made of the same keys.
    const std::pair<LPCSTR, CString> cdKeys[] = {
        {"CDRomTitle", settings.m_strTitle},
        {"CDRomLabel", "<StpLbl>"},
        {"SrcRootDir", kStpSrc},
        {"SearBasePathEmpty", "<StpSrc>\\Database\\Search"},
        {"DocMarkPathEmpty", "<StpSrc>\\Database\\DocMark"},
    };
    for (const auto& [key, value] : cdKeys) {
        if (!WritePrivateProfileStringA(kSetup, key, value, setup))
            return FALSE;
    }
    return TRUE;
}

BOOL ClOrvDbCopy::StoreSettings(const SOrvDbCopySettings& settings)
{
    ISrvIniData* ini = m_pBase->GetIni();
    ClSrvIniSection makeCd;
    if (FAILED(m_pBase->SelectOwnSection()) || FAILED(ini->OpenSubSection(kMakeCd, nullptr, &makeCd)))
        return FALSE;
    BOOL done = SUCCEEDED(ini->SetSection(&makeCd));
    if (m_bExport) {
        done = done && SUCCEEDED(ini->SetKeyValue(kAdm2Path, settings.m_strDest, TRUE, TRUE));
    } else {
        // A version read as "0x10" is stored as "16"; both read back as 16.
        done = done && SUCCEEDED(ini->SetKeyValue(kCdPath, settings.m_strDest, TRUE, TRUE)) &&
               SUCCEEDED(ini->SetKeyValue(kCdVer, Decimal(settings.m_dwVersion), TRUE, TRUE)) &&
               SUCCEEDED(ini->SetKeyValue(kCdTitle, settings.m_strTitle, TRUE, TRUE));
    }
    ini->CloseSection(&makeCd);
    return done;
}

BOOL ClOrvDbCopy::Run(const SOrvDbCopySettings& settings)
{
    SPaths paths;
    if (!ReadPaths(settings.m_strDest, &paths) || Overlaps(paths) || !DestinationReady(paths))
        return FALSE;

    // The count writes nothing, so a tree that cannot be listed fails before the destination is
    // changed.
    DWORD total = 0;
    if (!WalkAll(paths, &total, FALSE))
        return FALSE;
    if (m_range)
        m_range(total);
    if (!MakeFolders(paths))
        return FALSE;

    // Held until the copy ends, whatever its outcome.
    ClAdminLock lock;
    // Taken after MakeFolders, because the lock file lies in the destination's data folder.
    std::string lockFile;
    if (WinResolvePath(paths.m_strDstData + kLockName, &lockFile) != 0 || lock.Acquire(lockFile) != 0)
        return FALSE;

    // The first retry series spends this permission, so it is given anew for each run.
    m_files.AllowRetrySeries(TRUE);
    // The walks add to the total, so it restarts at zero for the positions to climb towards the
    // range.
    total = 0;
    if (!WalkAll(paths, &total, TRUE))
        return FALSE;
    if (!m_bExport && !MakeCdFiles(paths, settings))
        return FALSE;
    if (!WriteVersion(paths, settings.m_dwVersion) || !CleanIni(paths) || !RewriteSetup(paths, settings))
        return FALSE;

    // "D\Data\Law.ini" leaves "\Data\Law.ini", and Mid(1) drops the leading backslash. The base is
    // listed only once its files are in place.
    CString include;
    if (!OrvPathRest(paths.m_strDstIni, paths.m_strDest, &include) ||
        !OrvIncludeInDbList(paths.m_strDest + kDbList, include.Mid(1), m_hOwner))
        return FALSE;
    if (!m_bExport && !m_files.CopyOneFile(paths.m_strRoot + "\\OrvDbGrp.ini", paths.m_strDest + "\\OrvDbGrp.ini"))
        return FALSE;
    // Released explicitly so that a failed release fails the copy; the settings are already stored
    // by then.
    return StoreSettings(settings) && lock.Release() == 0;
}
