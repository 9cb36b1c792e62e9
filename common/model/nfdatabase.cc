// ClNfDataBase: reading a base's section, its parameters, tagged entries
// and search attributes.
#include "common/model/nfdatabase.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "classlib/services/htmlparser.h"
#include "common/model/nfstorageinfo.h"
#include "common/model/orvguibookmark.h"
#include "common/model/storagemaster.h"

namespace {

// Marks parameter keys in the section: "_$Par$_Lang" holds the parameter "Lang".
constexpr char kParamPrefix[] = "_$Par$_";
constexpr char kDefaultStartUrl[] = "Orvp://<DbID>/<PilotId>";
constexpr char kOwnEntryUrl[] = "Orvp://<DbID>/{00000000-0000-0000-0000-000000000000}";

// The names of the current section's keys that begin with prefix, copied
// (the interface's own list lives only until its next listing).
std::vector<std::string> KeysBeginningWith(ISrvIniData* ini, LPCSTR prefix)
{
    std::vector<std::string> keys;
    LPCSTR* names = nullptr;
    int count = 0;
    // A failed listing gives an empty result, just as a section without matching keys does.
    if (SUCCEEDED(ini->GetSectionKeys(&names, &count, prefix)) && names) {
        for (int i = 0; i < count; ++i)
            keys.emplace_back(names[i] ? names[i] : "");
    }
    return keys;
}

// Returns a copy, and empty text for a failed read or a null value, so callers cannot tell a
// missing key from an empty one.
std::string ValueOf(ISrvIniData* ini, LPCSTR key)
{
    LPCSTR value = nullptr;
    if (FAILED(ini->GetKeyValue(key, &value, "")) || !value)
        return std::string();
    return value;
}

}  // namespace

ClNfDataBase::ClNfDataBase() : m_arrAttribs(true)
{
    SetType(Q4_TYPE_DATABASE);
    m_mapParams.InitHashTable(10);
}

ClNfDataBase::~ClNfDataBase()
{
    m_arrAttribs.RemoveAll();
    // The header only forward-declares this class; its full definition must be included here for
    // delete to run the destructor.
    delete m_pDlgBookMark;
}

int ClNfDataBase::Init(ClSrvIniSection* section, ISrvIniData* ini)
{
    ClNfIniAccess::Init(section, ini);
    if (!m_pIni)
        return 0;
    IniSectionGuard keep(m_pIni);
    if (FAILED(SelectOwnSection()))
        return 0;
    const std::string dbName = ValueOf(m_pIni, "DBName");
    // The name is checked before the other keys are read, so a refused section leaves the fields
    // below as they were.
    if (dbName.empty())
        return 0;
    SetNewName(dbName.c_str());
    // GetGUID is tried only when the key has text; if it fails, the id is cleared so that no
    // earlier or partial value stays.
    if (!ValueOf(m_pIni, "DBID").empty() && FAILED(m_pIni->GetGUID("DBID", &m_guidDb)))
        m_guidDb = GUID{};
    m_strCdTitle = ValueOf(m_pIni, "CDRomTitle").c_str();
    m_strCdLabel = ValueOf(m_pIni, "CDRomLabel").c_str();
    m_strSrcRootDir = ValueOf(m_pIni, "SrcRootDir").c_str();
    // Base 0 accepts decimal, hexadecimal and octal text: "0x10" gives 16 and "010" gives 8. A
    // missing key gives 0.
    m_dwFullCopy = static_cast<DWORD>(std::strtoul(ValueOf(m_pIni, "FullCopy").c_str(), nullptr, 0));
    m_dwIsSystem = static_cast<DWORD>(std::strtoul(ValueOf(m_pIni, "IsSystem").c_str(), nullptr, 0));
    // Any text turns the bit on, even "0", and a missing key does not turn it off.
    if (!ValueOf(m_pIni, "OrvDbEditMode").empty())
        m_dwMode |= NF_DB_MODE_EDIT;
    ReadStartUrls();
    // ReadParams lists the keys of whichever section is selected, so the base's own is selected
    // again. A failure only skips the parameters; the base is still accepted.
    if (SUCCEEDED(SelectOwnSection()))
        ReadParams();
    return 1;
}

void ClNfDataBase::ReadStartUrls()
{
    // Emptied first so that a repeated Init does not list the addresses twice; the default below
    // leaves at least one entry.
    m_arrStartUrls.RemoveAll();
    for (const std::string& key : KeysBeginningWith(m_pIni, "StartUrl"))
        m_arrStartUrls.Add(CString(ValueOf(m_pIni, key.c_str()).c_str()));
    if (m_arrStartUrls.GetSize() == 0)
        m_arrStartUrls.Add(CString(kDefaultStartUrl));
}

void ClNfDataBase::ReadParams()
{
    for (const std::string& key : KeysBeginningWith(m_pIni, kParamPrefix)) {
        const std::string value = ValueOf(m_pIni, key.c_str());
        // Empty values are skipped and the map is not cleared, so a parameter set earlier keeps
        // its value when its key is now empty or gone.
        if (!value.empty())
            m_mapParams.SetAt(key.c_str() + std::strlen(kParamPrefix), value.c_str());
    }
}

DWORD ClNfDataBase::DbMode(DWORD mask, DWORD bits)
{
    const DWORD old = m_dwMode;
    // The mask names the bits to keep, not those to change: from mode 5, mask ~1 with bits 0 gives
    // 4 and returns 5.
    m_dwMode = bits | (old & mask);
    return old;
}

void ClNfDataBase::Delete()
{
    // The storage does the removal; without one the call has no effect.
    if (m_pStorage)
        m_pStorage->RemoveDb(this);
}

void ClNfDataBase::SetParam(LPCSTR name, LPCSTR value, BOOL save)
{
    if (!name)
        return;
    // The map is updated first, whether or not saving is asked for or succeeds.
    m_mapParams.SetAt(name, value ? value : "");
    if (!save || !m_pIni)
        return;
    IniSectionGuard keep(m_pIni);
    // Saved with the prefix so that ReadParams finds the key again. An empty value is written too,
    // but ReadParams skips it on the next load.
    if (SUCCEEDED(SelectOwnSection()))
        m_pIni->SetKeyValue((std::string(kParamPrefix) + name).c_str(), value ? value : "", TRUE, TRUE);
}

LPCSTR ClNfDataBase::GetParam(LPCSTR name, CString& out) const
{
    CString value;
    if (!name || !m_mapParams.Lookup(name, value))
        return nullptr;
    // Set only when the name is found, otherwise out is untouched. The returned text belongs to
    // out and lasts only until out changes.
    out = value;
    return out;
}

void ClNfDataBase::AddTaggedPairs(ClNfStorageMaster* master, LPCSTR name, LPCSTR address)
{
    // Reads the "Tag" keys of the section selected at the time, so the caller must select the
    // right one first. One entry can carry several tags, each added with the same name and
    // address.
    for (const std::string& key : KeysBeginningWith(m_pIni, "Tag")) {
        const std::string tag = ValueOf(m_pIni, key.c_str());
        if (!tag.empty())
            master->AddTaggedUrl(tag.c_str(), name, address);
    }
}

void ClNfDataBase::ReadEntries(ClNfStorageMaster* master)
{
    if (m_dwIsSystem != 0 || !m_pIni || !master)
        return;
    IniSectionGuard keep(m_pIni);
    if (FAILED(SelectOwnSection()))
        return;
    CString ownAddress;
    // If substitution fails, the address is used with its placeholder still in it.
    if (FAILED(m_pIni->Substitute(kOwnEntryUrl, &ownAddress)))
        ownAddress = kOwnEntryUrl;
    AddTaggedPairs(master, GetName() ? GetName() : "", ownAddress);

    ClSrvIniSection* subs = nullptr;
    int count = 0;
    if (FAILED(m_pIni->GetSubSections(&subs, &count)) || !subs)
        return;
    for (int i = 0; i < count; ++i) {
        // The previous round left a sub-section selected, so the base's own is selected again
        // before going down to the next. A failure skips just this entry.
        if (FAILED(SelectOwnSection()) || FAILED(m_pIni->SetSection(&subs[i])))
            continue;
        std::string name = ValueOf(m_pIni, "Name");
        const std::string url = ValueOf(m_pIni, "Url");
        // Decodes in place, which works because decoding never lengthens the text: "A%20B" shrinks
        // from 5 characters to 3, and the resize then cuts off the leftover tail.
        ClSfcHTMLParser::UrlDecode(name.data(), name.c_str(), 1);
        name.resize(std::strlen(name.c_str()));
        if (!name.empty() && !url.empty())
            AddTaggedPairs(master, name.c_str(), url.c_str());
    }
    delete[] subs;
}

int ClNfDataBase::CreateSearchAttribs()
{
    // Attributes already read are kept and only pointed at the current ini data, which may have
    // changed since.
    if (m_arrAttribs.GetCount() > 0) {
        for (int i = 0; i < m_arrAttribs.GetCount(); ++i)
            m_arrAttribs.GetAt(i)->SetIni(m_pIni);
        return 1;
    }
    if (!m_pIni)
        return 0;
    IniSectionGuard keep(m_pIni);
    if (FAILED(SelectOwnSection()))
        return 0;
    ClSrvIniSection find;
    // From here on the selected section is "FindAttributes", so the class id and the sub-sections
    // are read from it and not from the base's own section.
    if (FAILED(m_pIni->GetSection("FindAttributes", &find)) || FAILED(m_pIni->SetSection(&find)))
        return 0;
    const std::string findClass = ValueOf(m_pIni, "FindClassID");
    // Without the key, the earlier class id stays, -1 at first.
    if (!findClass.empty())
        m_nFindClassId = std::atoi(findClass.c_str());
    ClSrvIniSection* subs = nullptr;
    int count = 0;
    if (FAILED(m_pIni->GetSubSections(&subs, &count)))
        return 0;
    for (int i = 0; i < count; ++i) {
        auto* attrib = new ClNfAttrib;
        attrib->m_pOwner = this;
        attrib->m_pParent = this;
        // A negative index means the array did not take the attribute, so it is still ours to
        // delete.
        if (m_arrAttribs.Add(attrib) < 0) {
            delete attrib;
            continue;
        }
        // The array already owns the attribute here, with owner and parent set, and it stays
        // listed whatever Init makes of its section.
        attrib->Init(&subs[i], m_pIni);
    }
    delete[] subs;
    // Success even with no sub-sections; the list is then still empty, and the next call reads the
    // section again.
    return 1;
}
