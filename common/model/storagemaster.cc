// ClNfStorageMaster: building the master from the configuration (text or
// archive), the group tree, tagged entries, the monitor file, destruction.
#include "common/model/storagemaster.h"

#include <pwd.h>
#include <unistd.h>

#include <string>

#include "base/comhelp.h"
#include "base/filehelp.h"
#include "classlib/services/inidata.h"
#include "classlib/services/sfccreate.h"
#include "classlib/services/sfcpath.h"
#include "classlib/services/sfctext.h"
#include "platform/framework/archive.h"
#include "platform/framework/cfile.h"
#include "platform/win/fileapi.h"
#include "contracts/tavinterfaces.h"

namespace {

// m_mapTagged holds these lists as void pointers, so each cast back must name this same type.
typedef CArray<SNfTaggedUrl*, SNfTaggedUrl*> TaggedList;

constexpr int kArchiveBufferSize = 204800;

bool HostComputerName(CString* out)
{
    // The zeroed array and the length of one less keep a terminating null even if a long host name
    // is cut off.
    char name[257] = {};
    if (gethostname(name, sizeof name - 1) != 0 || !name[0])
        return false;
    *out = name;
    return true;
}

bool HostUserName(CString* out)
{
    // The record belongs to the C library and can be overwritten by a later call, so the name is
    // copied out.
    const passwd* user = getpwuid(geteuid());
    if (!user || !user->pw_name || !user->pw_name[0])
        return false;
    *out = user->pw_name;
    return true;
}

const SNfMachineNames kHostNames = {&HostComputerName, &HostUserName};
const SNfMachineNames* g_names = &kHostNames;

// Keys of m_mapGroups and m_mapTagged pass through here when stored and when looked up, which
// makes both maps ignore case.
CString UpperCased(LPCSTR text)
{
    CString upper(text);
    upper.MakeUpper();
    return upper;
}

}  // namespace

// Keeps the pointer, not a copy, so names must outlive its use. Null brings the host's own
// functions back. The names are read while a master initialises, so a replacement must be set
// before that.
const SNfMachineNames* NfSetMachineNames(const SNfMachineNames* names)
{
    const SNfMachineNames* previous = g_names;
    g_names = names ? names : &kHostNames;
    return previous;
}

void ClNfStorageMaster::Construct()
{
    SetType(Q4_TYPE_MASTER);
    m_arrStorages.SetOwner(true);
    // Marks that no monitor file is open, for the destructor, which also runs for a master whose
    // initialisation stopped early.
    m_hMonitorFile = INVALID_HANDLE_VALUE;
    m_mapTagged.InitHashTable(17);
    m_mapGroups.InitHashTable(17);
    char folder[260] = {};
    if (SrvGetAppPath(folder, sizeof folder, nullptr))
        m_strAppPath = folder;
}

ClNfStorageMaster::ClNfStorageMaster()
{
    Construct();
}

ClNfStorageMaster::ClNfStorageMaster(LPCSTR initString)
{
    Construct();
    CString root;
    SfcParseString(initString, ',', &root, &m_strMainIni, static_cast<CString*>(nullptr));
    ISrvIniData* ini = nullptr;
    if (FAILED(SfcNewInstance(RUNTIME_CLASS(ClIniData), nullptr, IID_ISrvIniData, reinterpret_cast<void**>(&ini),
                              reinterpret_cast<LPBYTE>(const_cast<char*>(initString ? initString : "")), 0)) ||
        !ini) {
        m_nInvalid = -1;
        return;
    }
    m_pIni = ini;
    Initialize();
}

void ClNfStorageMaster::Initialize(LPCSTR initString)
{
    CString root;
    SfcParseString(initString, ',', &root, &m_strMainIni, static_cast<CString*>(nullptr));
    auto* data = new ClIniData;
    CFile file;
    bool loaded = false;
    // The archive's name is the configuration's name with ".bin" appended: "x.ini" is read from
    // "x.ini.bin".
    if (file.Open(m_strMainIni + ".bin", CFile::modeRead)) {
        CArchive ar(&file, CArchive::load, kArchiveBufferSize);
        data->Serialize(ar);
        loaded = !ar.IsFailed() && data->m_bValid && data->GetHomeNode() != nullptr;
    }
    if (!loaded) {
        // The object is reference counted, so a failed load gives up its one reference instead of
        // deleting it.
        data->GetIniData()->Release();
        m_nInvalid = -1;
        return;
    }
    m_pIni = data->GetIniData();  // the object's one reference
    // Set before the call below, which may put -1 back when there is no "Storages" section.
    m_nInvalid = 0;
    Initialize();
}

void ClNfStorageMaster::Initialize()
{
    m_pIni->GetCurrentSection(&m_mainSection);
    // This and the "ConfigPgm" lookup read keys of the current section, so both must come before
    // the move to "Storages".
    OpenMonitorFile();

    LPCSTR configPgm = nullptr;
    if (SUCCEEDED(m_pIni->GetKeyValue("ConfigPgm", &configPgm, "")) && configPgm && configPgm[0]) {
        CString full;
        // A relative program path is resolved against the main configuration file, and is kept
        // only if the file exists.
        SfcCombinePath(m_strMainIni, configPgm, &full);
        if (GetFileAttributesA(full) != INVALID_FILE_ATTRIBUTES)
            m_strConfigPgm = full;
    }

    if (FAILED(m_pIni->SetSubSection("Storages"))) {
        m_pIni->Release();
        // Nulled so that the destructor does not call Save on the released object.
        m_pIni = nullptr;
        m_nInvalid = -1;
        return;
    }
    m_pIni->GetCurrentSection(&m_section);
    m_mapGroups.SetAt("", &m_rootGroup);
    if (SUCCEEDED(m_pIni->SetSubSection("Groups"))) {
        // The groups must be known before the storages are read, because AddStorage looks up each
        // storage's group. The section is then set back, as GetSubSections works on the current
        // one.
        ReadGroups(m_rootGroup.m_arrSubGroups);
        m_pIni->SetSection(&m_section);
    }

    ClSrvIniSection* subs = nullptr;
    int count = 0;
    if (FAILED(m_pIni->GetSubSections(&subs, &count)))
        return;
    for (int i = 0; i < count; ++i) {
        auto* storage = new ClNfStorageInfo(this);
        storage->m_pParent = this;
        // A storage that fails here is deleted before AddStorage sees it, so no counter or group
        // refers to it, and the loop goes on with the next.
        if (!storage->Init(&subs[i], m_pIni) || m_arrStorages.Add(storage) < 0) {
            delete storage;
            continue;
        }
        AddStorage(storage);
    }
    delete[] subs;
    m_pIni->SetSection(&m_section);
}

void ClNfStorageMaster::AddStorage(ClNfStorageInfo* storage)
{
    m_nShownDb += storage->m_nShownDb;
    // The last storage that has a shown database wins, in the order of the configuration.
    if (storage->m_pLastShownDb)
        m_pLastShownDb = storage->m_pLastShownDb;
    void* found = nullptr;
    ClNfDbGroup* group = &m_rootGroup;
    // A storage whose group is unknown falls back to the root group.
    if (m_mapGroups.Lookup(UpperCased(storage->m_strGroup), found) && found)
        group = static_cast<ClNfDbGroup*>(found);
    group->m_arrStorages.Add(storage);
    for (int i = 0; i < storage->m_arrDataBases.GetCount(); ++i)
        storage->m_arrDataBases.GetAt(i)->ReadEntries(this);
}

// Reads the groups below the current section, depth first. For a group A with a subgroup B it
// enters A, then B, and climbs back by ".." once for each, so a successful call ends in the
// section where it began.
HRESULT ClNfStorageMaster::ReadGroups(TFArray<ClNfDbGroup>& groups)
{
    ClSrvIniSection* subs = nullptr;
    int count = 0;
    HRESULT hr = m_pIni->GetSubSections(&subs, &count);
    if (FAILED(hr))
        return hr;
    for (int i = 0; i < count && SUCCEEDED(hr); ++i) {
        if (FAILED(m_pIni->SetSection(&subs[i])))
            continue;
        auto* group = new ClNfDbGroup;
        LPCSTR value = nullptr;
        if (SUCCEEDED(m_pIni->GetKeyValue("Group", &value, "")) && value)
            group->m_strGroup = value;
        if (SUCCEEDED(m_pIni->GetKeyValue("Name", &value, "")) && value)
            group->m_strName = value;
        if (groups.Add(group) < 0) {
            delete group;
        } else {
            // If two groups share a key, the later one replaces the earlier in the map, though
            // both stay in their arrays.
            m_mapGroups.SetAt(UpperCased(group->m_strGroup), group);
            ReadGroups(group->m_arrSubGroups);
        }
        // If the way back up fails, the loop ends, since the current section is no longer the
        // expected one.
        hr = m_pIni->SetSubSection("..");
    }
    delete[] subs;
    return SUCCEEDED(hr) ? S_OK : hr;
}

void ClNfStorageMaster::OpenMonitorFile()
{
    LPCSTR folder = nullptr;
    CString computer;
    if (FAILED(m_pIni->GetKeyValue("OrvMonitorDirectory", &folder, "")) || !folder || !folder[0] ||
        !g_names->pfnComputerName(&computer))
        return;
    CString name(folder);
    name.Replace('/', '\\');
    // The folder was checked to be non-empty, so the index is valid. "c:/mon" and a computer "PC1"
    // give "c:\mon\PC1.lck".
    if (name[name.GetLength() - 1] != '\\')
        name += '\\';
    m_strMonitorFile = name + computer + ".lck";
    // The handle stays open until the destructor. Meanwhile others may open the file for reading
    // only, and CREATE_ALWAYS discards the contents of a file left from before.
    m_hMonitorFile = SrvCreateFile(m_strMonitorFile, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                   CREATE_ALWAYS, FILE_FLAG_WRITE_THROUGH, nullptr);
    CString user;
    if (m_hMonitorFile == INVALID_HANDLE_VALUE || !g_names->pfnUserName(&user))
        return;
    user += "\r\n";
    DWORD written = 0;
    // Writes the name and line end without a terminating null: "abc" gives 5 bytes.
    WriteFile(m_hMonitorFile, user.GetString(), static_cast<DWORD>(user.GetLength()), &written, nullptr);
}

void ClNfStorageMaster::AddTaggedUrl(LPCSTR tag, LPCSTR name, LPCSTR url)
{
    const CString key = UpperCased(tag);
    void* found = nullptr;
    TaggedList* list = nullptr;
    if (m_mapTagged.Lookup(key, found) && found) {
        list = static_cast<TaggedList*>(found);
    } else {
        list = new TaggedList;
        m_mapTagged.SetAt(key, list);
    }
    // The entry holds its own copies of both texts. Duplicates are not looked for, so adding the
    // same name twice gives two entries.
    auto* entry = new SNfTaggedUrl{CString(name), CString(url)};
    list->Add(entry);
}

// The list and its entries stay the master's, and the destructor deletes them. An unknown tag
// gives null, not an empty list.
const CArray<SNfTaggedUrl*, SNfTaggedUrl*>* ClNfStorageMaster::GetTaggedUrls(LPCSTR tag) const
{
    void* found = nullptr;
    if (!m_mapTagged.Lookup(UpperCased(tag), found))
        return nullptr;
    return static_cast<const TaggedList*>(found);
}

void ClNfStorageMaster::Serialize(CArchive& ar)
{
    ClNfIniAccess::Serialize(ar);
}

ClNfStorageMaster::~ClNfStorageMaster()
{
    m_arrStorages.RemoveAll();
    if (m_pFileStorage)
        m_pFileStorage->Release();
    m_pFileStorage = nullptr;
    if (m_pIni)
        m_pIni->Save(nullptr);
    // Closed before the delete below, because the file was opened without delete sharing.
    if (m_hMonitorFile != INVALID_HANDLE_VALUE)
        CloseHandle(m_hMonitorFile);
    if (!m_strMonitorFile.IsEmpty())
        DeleteFileA(m_strMonitorFile);
    POSITION position = m_mapTagged.GetStartPosition();
    while (position) {
        CString tag;
        void* value = nullptr;
        m_mapTagged.GetNextAssoc(position, tag, value);
        auto* list = static_cast<TaggedList*>(value);
        // The map stores plain pointers and frees nothing itself, so the entries are deleted first
        // and then the list that holds them.
        for (INT_PTR i = 0; i < list->GetSize(); ++i)
            delete list->GetAt(i);
        delete list;
    }
    m_mapTagged.RemoveAll();
    // Drops pointers only: the root group is a member of the master, and the others sit in their
    // parents' arrays.
    m_mapGroups.RemoveAll();
}
