// ClNfStorageMaster: lookups, moving bases and groups, the list files
// OrvDbLst.ini and OrvDbGrp.ini, the master's file storage, base dates and idle.
#include "common/model/storagemaster.h"

#include <cstdio>
#include <ctime>
#include <string>

#include "base/comhelp.h"
#include "classlib/services/sfccreate.h"
#include "classlib/services/sfcpath.h"
#include "common/model/namespacetable.h"
#include "platform/win/fileapi.h"
#include "platform/win/winpath.h"
#include "contracts/tavinterfaces.h"

namespace {

// The three names of one list file: the list, its new text, its old text.
struct ListFileNames {
    CString m_strIni;
    CString m_strTmp;
    CString m_strBak;
};

// The stem plus three suffixes, each combined with the main ini's path in the same way: "OrvDbLst"
// gives OrvDbLst.ini, OrvDbLst.tmp.ini and OrvDbLst.bak.ini. The exchange below works by renaming
// between these three.
ListFileNames NamesOf(const CString& mainIni, LPCSTR stem)
{
    ListFileNames names;
    SfcCombinePath(mainIni, CString(stem) + ".ini", &names.m_strIni);
    SfcCombinePath(mainIni, CString(stem) + ".tmp.ini", &names.m_strTmp);
    SfcCombinePath(mainIni, CString(stem) + ".bak.ini", &names.m_strBak);
    return names;
}

// Writes text as the whole file at path: every write, the flush and the
// close checked.
bool WriteWholeFile(LPCSTR path, const CString& text)
{
    HANDLE file = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    // WriteFile can succeed with fewer bytes than asked, so the count is compared as well; a short
    // text must not pass for a whole list.
    bool ok = WriteFile(file, text.GetString(), static_cast<DWORD>(text.GetLength()), &written, nullptr) &&
              written == static_cast<DWORD>(text.GetLength());
    // The call stands left of "&& ok" so that the flush and the close run even after a failed
    // write; the other way round a failure would leave the handle open.
    ok = FlushFileBuffers(file) && ok;
    ok = CloseHandle(file) && ok;
    return ok;
}

bool Exists(LPCSTR path)
{
    return GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES;
}

// Puts the new text in place, keeping the previous list as ".bak.ini".
// On a failed rename the previous list is put back; false.
bool ExchangeKeepingBackup(const ListFileNames& names)
{
    // MoveFileA does not replace an existing target, so an old backup has to go before the current
    // list can take its name. It also means that a backup found later comes from this exchange.
    DeleteFileA(names.m_strBak);
    // Without a previous list there is nothing to keep: no backup appears, which is how
    // RestoreBackup later tells this case.
    if (!Exists(names.m_strIni))
        return MoveFileA(names.m_strTmp, names.m_strIni);
    if (!MoveFileA(names.m_strIni, names.m_strBak))
        return false;
    if (MoveFileA(names.m_strTmp, names.m_strIni))
        return true;
    MoveFileA(names.m_strBak, names.m_strIni);
    return false;
}

// Undoes a successful exchange: the previous list (when there was one)
// takes its name again.
void RestoreBackup(const ListFileNames& names)
{
    if (Exists(names.m_strBak)) {
        // The new list has to go first, since MoveFileA fails while the target name is taken.
        DeleteFileA(names.m_strIni);
        MoveFileA(names.m_strBak, names.m_strIni);
    } else {
        // No backup means there was no list before the exchange, so undoing it leaves no file at
        // all.
        DeleteFileA(names.m_strIni);
    }
}

// path with "/" as "\", for comparing and writing.
CString Backslashed(LPCSTR path)
{
    CString text(path);
    text.Replace('/', '\\');
    return text;
}

// path in its full Windows form, so that one folder spelt two ways ("/a"
// and "C:\\a") compares equal; as written, backslashed, when it has none.
CString FullForm(const CString& path)
{
    // WinFullPath reports success as 0.
    std::string full;
    return WinFullPath(path, &full) == 0 ? CString(full.c_str()) : Backslashed(path);
}

// The "#include" path of a base whose root folder is rootPath: the base's
// ini file, relative to the main ini's folder when it lies below it, else
// as the base names it.
CString IncludePathOf(LPCSTR rootPath, const CString& mainIni)
{
    // The ini file is named after the last folder of the root: "C:/bases/sales/" becomes
    // "C:\bases\sales", the last backslash is at 8, and the path is "C:\bases\sales\sales.ini".
    // For a root without any backslash ReverseFind gives -1 and Mid(0) takes the whole name.
    CString root = Backslashed(rootPath);
    root.TrimRight('\\');
    const int slash = root.ReverseFind('\\');
    const CString path = root + "\\" + root.Mid(slash + 1) + ".ini";
    const CString full = FullForm(path);
    const CString main = FullForm(mainIni);
    const int mainSlash = main.ReverseFind('\\');
    if (mainSlash >= 0) {
        // The folder keeps its closing backslash, so that "C:\bases2\x.ini" does not count as
        // lying below "C:\bases". With the main ini in "C:\bases", "C:\bases\sales\sales.ini" is
        // cut to "sales\sales.ini".
        const CString folder = main.Left(mainSlash + 1);
        if (full.GetLength() > folder.GetLength() && full.Left(folder.GetLength()).CompareNoCase(folder) == 0)
            return full.Mid(folder.GetLength());
    }
    return path;
}

}  // namespace

// An empty program name is reported as null. The pointer returned otherwise is into the member
// string and holds only while that string is unchanged.
LPCSTR ClNfStorageMaster::GetConfigPgm() const
{
    return m_strConfigPgm.IsEmpty() ? nullptr : m_strConfigPgm.GetString();
}

HRESULT ClNfStorageMaster::GetStorageInterface(int index, void** out)
{
    if (out)
        *out = nullptr;
    ClNfStorageInfo* storage = m_arrStorages.GetAt(index);
    if (!m_pIni || !storage)
        return E_FAIL;
    return storage->GetStorageInterface(out);
}

// Asks the storages in list order; the first that knows the GUID answers, and null means that none
// does.
ClNfDataBase* ClNfStorageMaster::GetDbFromGuid(const GUID& guid) const
{
    for (int i = 0; i < m_arrStorages.GetCount(); ++i) {
        if (ClNfDataBase* base = m_arrStorages.GetAt(i)->GetDbFromGuid(guid))
            return base;
    }
    return nullptr;
}

ClNfDataBase* ClNfStorageMaster::GetDbFromIni(const ISrvIniData* ini) const
{
    for (int i = 0; i < m_arrStorages.GetCount(); ++i) {
        if (ClNfDataBase* base = m_arrStorages.GetAt(i)->GetDbFromIni(ini))
            return base;
    }
    return nullptr;
}

// Finds a base by way of the main ini: key names an entry of the main section whose value is the
// base's GUID as text. A missing, empty or unreadable value gives null, as does a GUID that no
// storage holds.
ClNfDataBase* ClNfStorageMaster::GetDb(LPCSTR key, BOOL open)
{
    if (!m_pIni)
        return nullptr;
    GUID guid{};
    {
        // The guard's block ends before the lookup, so OpenDb does not run inside it.
        IniSectionGuard keep(m_pIni);
        LPCSTR value = nullptr;
        if (FAILED(m_pIni->SetSection(&m_mainSection)) || FAILED(m_pIni->GetKeyValue(key, &value, "")) || !value ||
            !value[0] || FAILED(SrvChartoCLSID(value, &guid)))
            return nullptr;
    }
    ClNfDataBase* base = GetDbFromGuid(guid);
    // A base that was to be opened and fails to open is reported like an unknown one, as null.
    if (base && open && !base->OpenDb())
        return nullptr;
    return base;
}

// Fetched from the common base on first use, which opens that base, then kept. A null result is
// not remembered, so the next call tries again; RemoveStorageInfo clears the pointer when the base
// that holds the dialog goes.
ClOrvGuiBookMark* ClNfStorageMaster::GetDlgFavorite()
{
    if (!m_pDlgFavorite) {
        if (ClNfDataBase* common = GetCommonDb(TRUE))
            m_pDlgFavorite = common->GetDlgBookMark(nullptr, nullptr);
    }
    return m_pDlgFavorite;
}

// Adds up the storages' own counts without recomputing them. The last storage in list order that
// has a shown base supplies m_pLastShownDb.
void ClNfStorageMaster::RecountShownBases()
{
    m_nShownDb = 0;
    m_pLastShownDb = nullptr;
    for (int i = 0; i < m_arrStorages.GetCount(); ++i) {
        const ClNfStorageInfo* storage = m_arrStorages.GetAt(i);
        m_nShownDb += storage->m_nShownDb;
        if (storage->m_pLastShownDb)
            m_pLastShownDb = storage->m_pLastShownDb;
    }
}

// Removes and deletes the storage; 0, with nothing changed, when it is not in the list. Pointers
// to it are dropped before the delete, and the caller's pointer is invalid after a return of 1.
int ClNfStorageMaster::RemoveStorageInfo(ClNfStorageInfo* storage)
{
    for (int i = 0; i < m_arrStorages.GetCount(); ++i) {
        if (m_arrStorages.GetAt(i) != storage)
            continue;
        m_rootGroup.ForgetStorage(storage);
        // The favourites dialog belongs to a base; it goes with its base.
        for (int b = 0; b < storage->m_arrDataBases.GetCount(); ++b) {
            if (m_pDlgFavorite && storage->m_arrDataBases.GetAt(b)->m_pDlgBookMark == m_pDlgFavorite)
                m_pDlgFavorite = nullptr;
        }
        m_arrStorages.RemoveAt(i);
        delete storage;
        // Comes last because the totals, and possibly m_pLastShownDb, still refer to the removed
        // storage until they are rebuilt from the remaining ones.
        RecountShownBases();
        return 1;
    }
    return 0;
}

// Moves the whole storage that holds base, so the other bases in that storage move with it. A null
// other selects index 0; a base or other that no storage holds gives 0 and no move.
int ClNfStorageMaster::MoveDbAfter(ClNfDataBase* base, ClNfDataBase* other)
{
    auto holder = [this](const ClNfDataBase* wanted) {
        for (int i = 0; i < m_arrStorages.GetCount(); ++i) {
            if (wanted && m_arrStorages.GetAt(i)->FindDb(wanted) >= 0)
                return i;
        }
        return -1;
    };
    const int from = holder(base);
    if (from < 0)
        return 0;
    const int to = other ? holder(other) : 0;
    if (to < 0)
        return 0;
    m_arrStorages.Move(from, to);
    return 1;
}

// Works within one array: both groups must be in it, so a group does not change its parent here. A
// null other selects index 0.
int ClNfStorageMaster::MoveGroupAfter(TFArray<ClNfDbGroup>& groups, ClNfDbGroup* group, ClNfDbGroup* other)
{
    auto indexOf = [&groups](const ClNfDbGroup* wanted) {
        for (int i = 0; i < groups.GetCount(); ++i) {
            if (groups.GetAt(i) == wanted)
                return i;
        }
        return -1;
    };
    const int from = indexOf(group);
    if (from < 0)
        return 0;
    const int to = other ? indexOf(other) : 0;
    if (to < 0)
        return 0;
    groups.Move(from, to);
    return 1;
}

// Tries this level, then each subtree in turn, and stops at the first array where the move
// succeeds. Groups with different parents are found together in no array, which gives 0.
int ClNfStorageMaster::MoveGroupAfterRecurs(TFArray<ClNfDbGroup>& groups, ClNfDbGroup* group, ClNfDbGroup* other)
{
    if (int moved = MoveGroupAfter(groups, group, other))
        return moved;
    for (int i = 0; i < groups.GetCount(); ++i) {
        if (int moved = MoveGroupAfterRecurs(groups.GetAt(i)->m_arrSubGroups, group, other))
            return moved;
    }
    return 0;
}

int ClNfStorageMaster::MoveGroupAfter(ClNfDbGroup* group, ClNfDbGroup* other)
{
    return MoveGroupAfterRecurs(m_rootGroup.m_arrSubGroups, group, other);
}

// Creates the storage on first use and keeps it in the member. Each successful call adds a
// reference for the caller, who has to release it.
HRESULT ClNfStorageMaster::GetFileStorage(TavFileStorage** out)
{
    if (!out)
        return E_FAIL;
    *out = nullptr;
    if (!m_pFileStorage) {
        TavFileStorage* made = nullptr;
        CreateFileStorage(&made);
        m_pFileStorage = made;
    }
    if (!m_pFileStorage)
        return E_FAIL;
    m_pFileStorage->AddRef();
    *out = m_pFileStorage;
    return S_OK;
}

HRESULT ClNfStorageMaster::CreateFileStorage(TavFileStorage** out)
{
    if (!out)
        return E_FAIL;
    *out = nullptr;
    if (!m_pIni)
        return E_FAIL;
    IniSectionGuard keep(m_pIni);
    if (FAILED(m_pIni->SetSection(&m_mainSection)))
        return E_FAIL;
    m_pIni->CreateInstance("CLSID", nullptr, 0, IID_TavFileStorage, reinterpret_cast<void**>(out),
                           "_MasterFileStorage", nullptr, 0);
    const char* name = nullptr;
    if (!*out || FAILED((*out)->GetStorageName(&name)) || !name)
        return E_FAIL;
    OvcNameSpaceTable.Register(name, *out, FALSE);
    return S_OK;
}

// Writes a group before its subgroups, the section name being the path from the top: group "A"
// with subgroup "B" gives [Groups\A], then [Groups\A\B]. Text is appended, so one string collects
// the whole tree.
int ClNfStorageMaster::SaveGrpList(const ClNfDbGroup* group, const CString& parentPath, CString* text)
{
    text->AppendFormat("[%s\\%s]\r\nName = %s\r\nGroup = %s\r\n\r\n", parentPath.GetString(),
                       group->m_strGroup.GetString(), group->m_strName.GetString(), group->m_strGroup.GetString());
    const CString path = parentPath + "\\" + group->m_strGroup;
    for (int i = 0; i < group->m_arrSubGroups.GetCount(); ++i)
        SaveGrpList(group->m_arrSubGroups.GetAt(i), path, text);
    return 1;
}

// Saves both list files or neither: the texts are built in memory, written to the temporary names,
// then exchanged one after the other. Returns 1 when both are in place, else 0.
int ClNfStorageMaster::SaveDbList()
{
    const ListFileNames groupFile = NamesOf(m_strMainIni, "OrvDbGrp");
    const ListFileNames listFile = NamesOf(m_strMainIni, "OrvDbLst");

    CString groupText;
    for (int i = 0; i < m_rootGroup.m_arrSubGroups.GetCount(); ++i)
        SaveGrpList(m_rootGroup.m_arrSubGroups.GetAt(i), "Groups", &groupText);
    CString listText;
    bool complete = true;
    for (int i = 0; i < m_arrStorages.GetCount() && complete; ++i) {
        // One include line stands for a storage, taken from its first base; a storage without
        // bases gets none.
        ClNfDataBase* first = m_arrStorages.GetAt(i)->m_arrDataBases.GetAt(0);
        if (!first)
            continue;
        LPCSTR root = nullptr;
        // A base without a root path stops the save, since leaving its line out would drop the
        // storage from the list.
        complete = SUCCEEDED(first->GetKeyValue("DbRootPath", &root, "")) && root && root[0];
        if (complete)
            listText.AppendFormat("#include = [St,%s]\r\n", IncludePathOf(root, m_strMainIni).GetString());
    }

    int result = 0;
    // The order of the conditions matters: the lists in use are touched only after both new texts
    // are written in full.
    if (complete && WriteWholeFile(groupFile.m_strTmp, groupText) && WriteWholeFile(listFile.m_strTmp, listText) &&
        ExchangeKeepingBackup(listFile)) {
        if (ExchangeKeepingBackup(groupFile))
            result = 1;
        else
            RestoreBackup(listFile);
    }
    // The backups are needed until both exchanges have succeeded, because RestoreBackup reads the
    // list's one when the group file fails.
    if (result) {
        DeleteFileA(listFile.m_strBak);
        DeleteFileA(groupFile.m_strBak);
    }
    // After a success these names are already gone through the renames; after a failure this
    // clears what was written.
    DeleteFileA(groupFile.m_strTmp);
    DeleteFileA(listFile.m_strTmp);
    return result;
}

int ClNfStorageMaster::OnIdle(LONG count)
{
    for (int i = 0; i < m_arrStorages.GetCount(); ++i) {
        if (TavStorage* storage = m_arrStorages.GetAt(i)->m_pStorage)
            storage->OnIdle(count);
    }
    return 1;
}

// Returns the number of records, one for each base except the common one. On success the caller
// owns the array and frees it with delete[], even when the count is 0, as one element is allocated
// then; the early failures leave *out null.
int ClNfStorageMaster::GetDbDates(SDbDate** out)
{
    if (!out)
        return 0;
    *out = nullptr;
    if (!m_pIni)
        return 0;
    CString server;
    if (FAILED(m_pIni->Substitute("<CommonComponentPath>\\OrvStore.dll", &server)))
        return 0;
    TavBaseParam* params = nullptr;
    if (FAILED(SfcCreateInstance(CLSID_ClTavBaseParam, nullptr, 0, IID_TavBaseParam,
                                 reinterpret_cast<void**>(&params), server, SfcNoInitData(), 0)) ||
        !params)
        return 0;
    // Looked up without opening it. When it is null no base is left out.
    const ClNfDataBase* common = GetDb("DBID_CommonDB", FALSE);
    int total = 0;
    for (int i = 0; i < m_arrStorages.GetCount(); ++i) {
        const TFArray<ClNfDataBase>& bases = m_arrStorages.GetAt(i)->m_arrDataBases;
        for (int b = 0; b < bases.GetCount(); ++b)
            total += bases.GetAt(b) != common ? 1 : 0;
    }
    *out = new SDbDate[total > 0 ? total : 1];
    // The second pass skips the same base as the count above, so written ends equal to total and
    // stays inside the array.
    int written = 0;
    // The loop sets the section of the shared main ini anew for each base, hence the guard around
    // it.
    IniSectionGuard keep(m_pIni);
    for (int i = 0; i < m_arrStorages.GetCount(); ++i) {
        const TFArray<ClNfDataBase>& bases = m_arrStorages.GetAt(i)->m_arrDataBases;
        for (int b = 0; b < bases.GetCount(); ++b) {
            ClNfDataBase* base = bases.GetAt(b);
            if (base == common)
                continue;
            // A fresh record for every base: one that cannot be read has no date.
            SBaseParam record{};
            std::snprintf(record.m_projectName, sizeof record.m_projectName, "Undefined");
            // Stays 0 for a base whose record cannot be read or whose year is 1900 or earlier.
            LONG date = 0;
            // The master's own ini data: an opened base reads through its
            // storage's, whose current section is not the one handed over.
            if (SUCCEEDED(m_pIni->SetSection(&base->m_section)) &&
                SUCCEEDED(params->GetBaseParam(m_pIni, &record)) && record.GetYear() > 1900) {
                // tm counts months from 0 and years from 1900: 15 March 2004 becomes 15, 2 and
                // 104. The hours stay 0, so mktime gives local midnight.
                std::tm day{};
                day.tm_mday = record.GetDay();
                day.tm_mon = record.GetMonth() - 1;
                day.tm_year = record.GetYear() - 1900;
                day.tm_isdst = 0;
                date = static_cast<LONG>(std::mktime(&day));
            }
            (*out)[written].m_guidDb = base->m_guidDb;
            (*out)[written].m_date = date;
            ++written;
        }
    }
    params->Release();
    return written;
}
