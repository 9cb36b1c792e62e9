/*
 * Reads a publication folder into one row per database id, works out where its files disagree, and
 * writes a new order or a removal back. Load drives the reading: ReadVersions makes rows from the
 * version list, ReadBaseList then merges each included ini file into the row with the same id or
 * appends a new one, and the comparison comes last because it needs both sides. The later methods
 * work on m_bases by row number and touch the disk only in SaveOrder and Remove. Both cut
 * m_strFolder off m_strIniFile by length, so the stored paths must keep starting with that folder.
 */
#include "shell/admin/publishmodel.h"

#include <string>

#include "base/filehelp.h"
#include "classlib/services/strlists.h"
#include "platform/win/fileapi.h"
#include "platform/win/profile.h"
#include "platform/win/replacefile.h"
#include "platform/win/winpath.h"
#include "shell/admin/ovideletedb.h"
#include "shell/admin/publishtext.h"

namespace {

constexpr char kBaseList[] = "\\OrvDbLst.ini";
constexpr char kMainIni[] = "\\Orv.ini";
// No leading separator, unlike its neighbours: it goes through ReadBaseFile, which takes a path
// relative to the folder and adds the separator itself.
constexpr char kCommonIni[] = "Database\\Common\\Common.ini";
constexpr char kDbInfo[] = "\\DbInfo";
constexpr char kDatabase[] = "\\Database";
constexpr char kListSection[] = "Db";
constexpr char kHelpMacro[] = "<DBID_Help>";
constexpr char kCommonMacro[] = "<DBID_CommonDb>";
// The names a save left behind on an interrupted swap.
constexpr const char* kLeftovers[] = {"\\OrvDbLst.tmp.ini", "\\OrvDbLst.bak.ini", "\\DbInfo\\Versions.tmp.ini",
                                      "\\DbInfo\\Versions.bak.ini"};
// At most this much of the key list of "LatestVersions" is read.
constexpr DWORD kKeyListSize = 16 * 1024;

constexpr char kNotInVersions[] = "Не присутствует в Versions.ini";
constexpr char kNoListFile[] = "Нет файла *.lst";
constexpr char kVersionDiffers[] = "Не совпадает Version в Versions.ini и *.lst";
constexpr char kIdDiffers[] = "Не совпадает DBID в Versions.ini и *.lst";
constexpr char kNameDiffers[] = "Не совпадает имя БД\r   ini: \"%s\"\r   lst: \"%s\"";

// An ini file's text, read once for several keys.
class ClIniText {
public:
    explicit ClIniText(LPCSTR path)
    {
        std::string host;
        // Both calls report success as 0, and the file is not read when its path cannot be
        // resolved.
        m_bRead = WinResolvePath(path, &host) == 0 && WinReadProfileFile(host, &m_text) == 0;
    }
    BOOL IsRead() const { return m_bRead; }
    const std::string& Text() const { return m_text; }
    // The value, or false when the file, the section or the key is missing.
    bool Find(LPCSTR section, LPCSTR key, CString* value) const
    {
        std::string found;
        if (!m_bRead || !WinProfileFind(m_text.data(), m_text.data() + m_text.size(), section, key, &found))
            return false;
        *value = found.c_str();
        return true;
    }
    // A missing key and an empty value both come back as an empty string, because Find leaves
    // value untouched when it fails. Callers that must tell them apart use Find, as ReadVersions
    // does for "Version".
    CString Get(LPCSTR section, LPCSTR key) const
    {
        CString value;
        Find(section, key, &value);
        return value;
    }

private:
    std::string m_text;
    BOOL m_bRead = FALSE;
};

// A missing path and a folder of that name both count as no file.
bool IsFile(LPCSTR path)
{
    const DWORD attributes = GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// The full form of path when it lies strictly inside root.
BOOL InsideOf(LPCSTR root, LPCSTR path, CString* full)
{
    // The same path fills both path arguments, and only m_strIni of the result is used. full is
    // written only on success.
    SOviBasePaths paths;
    if (!OviGetBasePaths(root, path, path, &paths))
        return FALSE;
    *full = paths.m_strIni;
    return TRUE;
}

int NumberOf(const CString& text)
{
    return static_cast<int>(SfcReadNumber(text));
}

// A single name of a folder: no separator, drive or parent.
bool IsSingleName(const CString& name)
{
    // The colon is refused too, since a name such as "C:x" refers to a drive.
    return !name.IsEmpty() && name != "." && name != ".." && name.FindOneOf("\\/:") < 0;
}

}  // namespace

BOOL ClOrvPublishModel::Load(LPCSTR folder)
{
    // folder may be this model's own folder, emptied below.
    const CString wanted = folder != nullptr ? folder : "";
    // The old state goes before the first check, so a failed Load leaves an empty, unloaded model
    // rather than the previous folder's rows.
    m_bases.clear();
    m_bLoaded = FALSE;
    m_bChanged = FALSE;
    m_strFolder.Empty();
    std::string full;
    if (wanted.IsEmpty() || WinFullPath(wanted, &full) != 0)
        return FALSE;
    // "C:\Pub\" becomes "C:\Pub", while the limit of 3 keeps a drive root such as "C:\" whole.
    while (full.size() > 3 && full.back() == '\\')
        full.pop_back();
    const CString root = full.c_str();
    if (!IsFile(root + kBaseList))
        return FALSE;
    // Set before the readers run, because they and VersionsFile build their paths from it.
    m_strFolder = root;
    m_bLoaded = TRUE;
    const ClIniText main(m_strFolder + kMainIni);
    // Both ids must be known before ReadBaseList, which puts them in place of the macros in the
    // base files.
    m_strHelpId = main.Get("Orv", "DBID_Help");
    m_strCommonId = main.Get("Orv", "DBID_CommonDB");
    ReadVersions();
    ReadBaseList();
    for (SOrvPublishBase& base : m_bases) {
        base.m_nProblems = 0;
        // A missing side is reported alone, as there is nothing to compare it with. Otherwise the
        // bits add up: version 3 against 4 together with differing names gives 4 | 16 = 20. A row
        // without a base file has an empty m_strIniName, so it gets the name bit unless the list
        // file's name is empty as well.
        if (base.m_nVersion == -1)
            base.m_nProblems = kPublishNotInVersions;
        else if (base.m_nLstVersion == -1)
            base.m_nProblems = kPublishNoListFile;
        else {
            if (base.m_nVersion != base.m_nLstVersion)
                base.m_nProblems |= kPublishVersionDiffers;
            if (base.m_strDbId.CompareNoCase(base.m_strLstDbId) != 0)
                base.m_nProblems |= kPublishIdDiffers;
            if (base.m_strIniName.CompareNoCase(base.m_strLstName) != 0)
                base.m_nProblems |= kPublishNameDiffers;
        }
    }
    return TRUE;
}

// Ids match without regard to case, and a new row goes to the end. The reference points into
// m_bases, so it holds only until the next row is added, which may move the vector's storage.
SOrvPublishBase& ClOrvPublishModel::FindOrAdd(const CString& id)
{
    for (SOrvPublishBase& base : m_bases) {
        if (base.m_strDbId.CompareNoCase(id) == 0)
            return base;
    }
    m_bases.emplace_back();
    m_bases.back().m_strDbId = id;
    return m_bases.back();
}

void ClOrvPublishModel::ReadVersions()
{
    const CString versions = VersionsFile();
    const ClIniText text(versions);
    std::vector<char> keys(kKeyListSize);
    // A null key name asks for the names of the section's keys, each ended by a zero byte. With
    // "A1" and "B22" the length is 7, and the loop below steps from 0 to 3 to 7.
    const DWORD length =
        GetPrivateProfileStringA(kVersionsSection, nullptr, "", keys.data(), kKeyListSize, versions);
    const CString dbInfo = m_strFolder + kDbInfo;
    for (DWORD at = 0; at < length;) {
        const CString key = keys.data() + at;
        at += static_cast<DWORD>(key.GetLength()) + 1;
        if (key.IsEmpty())
            continue;
        SOrvPublishBase& base = FindOrAdd(key);
        base.m_strVersionKey = key;
        base.m_strVersionValue = text.Get(kVersionsSection, key);
        std::string version;
        std::string middle;
        std::string listName;
        // The result can be ignored: a value with fewer than two commas still yields its version
        // but an empty list name, and the next test stops there. So "7,x" gives version 7 with
        // m_nLstVersion left at -1, which Load reports as a missing list file.
        OrvPublishSplitVersion(base.m_strVersionValue.GetString(), &version, &middle, &listName);
        base.m_nVersion = NumberOf(version.c_str());
        base.m_strLstFile.Empty();
        if (listName.empty() || !InsideOf(dbInfo, dbInfo + "\\" + listName.c_str(), &base.m_strLstFile))
            continue;
        const ClIniText list(base.m_strLstFile);
        CString listVersion;
        // -1 covers both an unreadable list file and one without "Version". m_strLstFile is set in
        // either case, since InsideOf judged only the path.
        base.m_nLstVersion = list.Find(kListSection, "Version", &listVersion) ? NumberOf(listVersion) : -1;
        base.m_strCdTitle = list.Get(kListSection, "CDRomTitle");
        base.m_strLstDbId = list.Get(kListSection, "DBID");
        base.m_strLstName = list.Get(kListSection, "DBName");
        base.m_strSubDir = list.Get(kListSection, "SubDir");
    }
}

void ClOrvPublishModel::ReadBaseList()
{
    // Kept in a named object because the lines below are views into its text.
    const ClIniText list(m_strFolder + kBaseList);
    std::string path;
    for (const std::string_view line : OrvPublishLines(list.Text())) {
        if (OrvPublishIncludePath(line, &path))
            ReadBaseFile(path.c_str());
    }
    // The common base is read even when the list does not include it. If the list did, the same id
    // leads back to the same row and no second one appears.
    if (IsFile(m_strFolder + "\\" + kCommonIni))
        ReadBaseFile(kCommonIni);
}

void ClOrvPublishModel::ReadBaseFile(const CString& relative)
{
    CString path = relative;
    path.Replace('/', '\\');
    CString full;
    // An include that leads out of the folder is passed over without an error, and the other
    // includes are still read.
    if (!InsideOf(m_strFolder, m_strFolder + "\\" + path, &full))
        return;
    const int slash = full.ReverseFind('\\');
    CString name = full.Mid(slash + 1);
    if (const int dot = name.ReverseFind('.'); dot >= 0)
        name = name.Left(dot);
    // The section repeats the file's name without its extension: "Database\Abc\Abc.ini" is read
    // from "St\Abc\Abc".
    const CString section = "St\\" + name + "\\" + name;
    const ClIniText text(full);
    CString id = text.Get(section, "DBID");
    if (id == kHelpMacro)
        id = m_strHelpId;
    else if (id == kCommonMacro)
        id = m_strCommonId;
    // This must be settled before FindOrAdd, after which the id would always be found. A row that
    // already exists keeps the m_strSubDir taken from its list file.
    const bool known = [&] {
        for (const SOrvPublishBase& base : m_bases) {
            if (base.m_strDbId.CompareNoCase(id) == 0)
                return true;
        }
        return false;
    }();
    SOrvPublishBase& base = FindOrAdd(id);
    if (!known) {
        // Its folder is the one holding the file, when that is a base
        // folder of the publication.
        const CString holder = full.Left(slash);
        const CString database = m_strFolder + kDatabase;
        // Only a direct child of "Database" qualifies: "Database\Abc" gives "Abc", while
        // "Database\Abc\Sub" fails the search for a further separator and leaves m_strSubDir
        // empty.
        if (holder.GetLength() > database.GetLength() + 1 &&
            holder.Left(database.GetLength() + 1).CompareNoCase(database + "\\") == 0 &&
            holder.Find('\\', database.GetLength() + 1) < 0)
            base.m_strSubDir = holder.Mid(database.GetLength() + 1);
    }
    base.m_strIniFile = full;
    base.m_strIniName = text.Get(section, "DBName");
    base.m_nIsSystem = NumberOf(text.Get(section, "IsSystem"));
}

// GetAt does not check the row, so here and in RowImage and RowTip it must lie between 0 and
// GetCount() - 1. An unknown column gives an empty text.
CString ClOrvPublishModel::RowText(int row, int column) const
{
    const SOrvPublishBase& base = GetAt(row);
    CString text;
    switch (column) {
    case 0:
        return base.m_strIniName.IsEmpty() ? base.m_strLstName : base.m_strIniName;
    case 1:
        return base.m_nIsSystem != 0 ? "*" : "";
    case 2:
        if (base.m_nVersion == -1)
            return "?";
        text.Format("%d", base.m_nVersion);
        return text;
    case 3:
        return base.m_strCdTitle;
    default:
        return text;
    }
}

int ClOrvPublishModel::RowImage(int row) const
{
    return GetAt(row).m_nProblems != 0 ? 1 : 0;
}

CString ClOrvPublishModel::RowTip(int row) const
{
    const SOrvPublishBase& base = GetAt(row);
    CString tip;
    const auto add = [&tip](const CString& text) {
        if (!tip.IsEmpty())
            tip += "\r";
        tip += text;
    };
    if (base.m_nProblems & kPublishNotInVersions)
        add(kNotInVersions);
    if (base.m_nProblems & kPublishNoListFile)
        add(kNoListFile);
    if (base.m_nProblems & kPublishVersionDiffers)
        add(kVersionDiffers);
    if (base.m_nProblems & kPublishIdDiffers)
        add(kIdDiffers);
    if (base.m_nProblems & kPublishNameDiffers) {
        CString names;
        names.Format(kNameDiffers, base.m_strIniName.GetString(), base.m_strLstName.GetString());
        // This text contains "\r" itself, so it takes three lines of the tip.
        add(names);
    }
    return tip;
}

// Changes only the rows in memory; the files follow in SaveOrder. With three rows, moving row 2
// down gives other = 3 and is refused, as is moving row 0 up.
BOOL ClOrvPublishModel::Move(int row, BOOL down)
{
    const int other = down ? row + 1 : row - 1;
    if (!m_bLoaded || row < 0 || row >= GetCount() || other < 0 || other >= GetCount())
        return FALSE;
    std::swap(m_bases[static_cast<size_t>(row)], m_bases[static_cast<size_t>(other)]);
    m_bChanged = TRUE;
    return TRUE;
}

BOOL ClOrvPublishModel::SaveOrder()
{
    if (!m_bLoaded)
        return FALSE;
    std::string list;
    std::vector<std::pair<std::string, std::string>> entries;
    // The base list is built from the rows alone, so nothing else from the old file is kept. A row
    // known from only one of the two files adds a line to that file only. With the folder
    // "C:\Pub", Mid starts at 7 and leaves "Database\Abc\Abc.ini".
    for (const SOrvPublishBase& base : m_bases) {
        if (!base.m_strIniFile.IsEmpty())
            list += "#include = [St," + std::string(base.m_strIniFile.Mid(m_strFolder.GetLength() + 1)) + "]\r\n";
        if (!base.m_strVersionKey.IsEmpty())
            entries.emplace_back(base.m_strVersionKey.GetString(), base.m_strVersionValue.GetString());
    }
    std::string host;
    if (WinResolvePath(m_strFolder + kBaseList, &host) != 0 || WinReplaceFile(host, list) != 0)
        return FALSE;
    const CString versions = VersionsFile();
    // A missing version list is not an error and is not created. If rewriting it fails, the new
    // base list is already in place, and m_bChanged stays set so that the save can be repeated.
    if (IsFile(versions)) {
        std::string text;
        if (WinResolvePath(versions, &host) != 0 || WinReadProfileFile(host, &text) != 0 ||
            WinReplaceFile(host, OrvPublishVersionsText(text, entries)) != 0)
            return FALSE;
    }
    // Reached only after both files are written. The results are ignored, so a leftover that does
    // not exist does not fail the save.
    for (const char* leftover : kLeftovers)
        DeleteFileA(m_strFolder + leftover);
    m_bChanged = FALSE;
    return TRUE;
}

BOOL ClOrvPublishModel::BaseFolder(const SOrvPublishBase& base, CString* folder) const
{
    const CString database = m_strFolder + kDatabase;
    // Both tests are needed: InsideOf alone would accept a deeper folder such as "A\B", and Remove
    // deletes whatever folder this returns.
    return IsSingleName(base.m_strSubDir) && InsideOf(database, database + "\\" + base.m_strSubDir, folder);
}

BOOL ClOrvPublishModel::CanRemove(int row) const
{
    CString folder;
    return m_bLoaded && row >= 0 && row < GetCount() && BaseFolder(GetAt(row), &folder);
}

BOOL ClOrvPublishModel::Remove(int row)
{
    CString folder;
    // CanRemove checks the row's range before GetAt uses it; the second call is there to fill
    // folder.
    if (!CanRemove(row) || !BaseFolder(GetAt(row), &folder))
        return FALSE;
    const SOrvPublishBase base = GetAt(row);
    // 1. The base list without the base's lines, replacing the old one whole.
    const CString listFile = m_strFolder + kBaseList;
    const DWORD attributes = GetFileAttributesA(listFile);
    std::string host;
    std::string text;
    // A missing or read-only list ends the removal here, while nothing has been changed yet.
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) ||
        WinResolvePath(listFile, &host) != 0 || WinReadProfileFile(host, &text) != 0)
        return FALSE;
    if (!base.m_strIniFile.IsEmpty()) {
        const std::string relative = base.m_strIniFile.Mid(m_strFolder.GetLength() + 1).GetString();
        const std::string kept = OrvPublishDropIncludes(text, relative);
        // When no line names the base, the texts are equal, the file is left alone and the removal
        // goes on.
        if (kept != text && WinReplaceFile(host, kept) != 0)
            return FALSE;
    }
    // 2. Only then its version entry, its list file and its folder.
    BOOL done = TRUE;
    // In each step the call stands before "&& done", so it runs even after an earlier failure, and
    // one failure is enough to make the result FALSE. A null value deletes the key.
    if (!base.m_strVersionKey.IsEmpty())
        done = WritePrivateProfileStringA(kVersionsSection, base.m_strVersionKey, nullptr, VersionsFile()) && done;
    CString list;
    if (!base.m_strLstFile.IsEmpty() && InsideOf(m_strFolder + kDbInfo, base.m_strLstFile, &list))
        done = SrvDeleteFile(list, 0) && done;
    done = SrvDeleteDir(folder) && done;
    // Runs after a partial failure too, so the rows show what is really left. An order not yet
    // saved is dropped.
    Load(m_strFolder);
    return done;
}
