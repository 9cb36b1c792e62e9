// CAccMultyDB::Open: a base opened from its configuration section in
// numbered stages. The stage S of the step that fails, and the path P of
// the reference book being opened ("???" before its path key is read,
// empty before the books), make the debug line
//     Open DB failed, stage S, path: "P"
//
//   0      "DBID" missing or not a class id
//   10000  making the attributes store left an error
//   20000  "CDRomLabel" missing          30000  "CDRomTitle" missing
//   40000  "DBPATH" missing              60000  "DEFPATH" missing
//   70000  the definition path does not exist (after asking for the disc)
//   80000  definition unreadable; DBPATH missing outside edit mode (even
//          when the disc asked for then holds it); the store not opened
//   80001-80006  the working copy of "DBPATHEmpty": its key, its path, the
//          expansion of "<TmpDir>", the private folder, the copy, the open
//   90000  base parameters unreadable
//   per reference book i (S0 = 120002 + 100 * i):
//   S0 - 1 its path key missing; for the word index the "MorphVersions"
//          section, "MorphDllVer" or a dictionary path
//   S0     its path missing (after asking), or its store not opened
//   S0 + 1 to S0 + 5  its working copy: the template key, "<TmpDir>", the
//          private folder (named after the book's key), the copy, the open
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/filehelp.h"
#include "base/tracehook.h"
#include "classlib/services/errchain.h"
#include "classlib/services/sfcdrives.h"
#include "classlib/services/srvinidata.h"
#include "common/model/mapfile.h"
#include "common/model/nfiomedium.h"
#include "common/model/orvhelpers.h"
#include "engine/wordindex/accessmorph.h"
#include "engine/baseopen/accmultydb.h"
#include "engine/attrib/attribbase.h"
#include "engine/attrib/defparam.h"
#include "engine/attrib/docattribdb.h"
#include "engine/attrib/refbookinfo.h"

namespace {

constexpr int kStageCreate = 10000;
constexpr int kStageLabel = 20000;
constexpr int kStageTitle = 30000;
constexpr int kStageDbPath = 40000;
constexpr int kStageDefPath = 60000;
constexpr int kStageDefMissing = 70000;
constexpr int kStageStore = 80000;
constexpr int kStageBaseParam = 90000;
constexpr int kStageFirstBook = 120002;
constexpr int kStageBookStep = 100;
constexpr REF_BOOK_TYPE kWordIndexBook = 5;

// No value of an ini line holds a line feed, so this default tells a
// missing key from an empty one.
const char kMissing[] = "\n";

// The value of key in the current section; false when the key is missing
// or its value cannot be read.
bool ReadKey(ISrvIniData* ini, const char* key, std::string* value)
{
    LPCSTR text = nullptr;
    if (FAILED(ini->GetKeyValue(key, &text, kMissing)) || !text || std::strcmp(text, kMissing) == 0)
        return false;
    *value = text;
    return true;
}

// Decimal, hexadecimal after "0x" or octal after a leading 0.
uint32_t ToUnsigned(const char* text)
{
    return static_cast<uint32_t>(std::strtoul(text, nullptr, 0));
}

}  // namespace

// One run of Open: the stage reached, the path shown, and what a failure
// must undo (the new attributes store and its medium).
class CAccMultyDB::Opening {
public:
    Opening(CAccMultyDB& owner, ISrvIniData* ini, uint32_t flags) : m_owner(owner), m_ini(ini), m_flags(flags) {}
    ~Opening();
    Opening(const Opening&) = delete;
    Opening& operator=(const Opening&) = delete;

    HRESULT Run();

private:
    bool OpenAttributes(const GUID& id);
    bool OpenBooks();
    bool OpenBook(ClRefBookInfo* info, int firstStage);
    // Hands the word-form kind and the dictionary paths to the word index.
    bool HandDictsParm(ClRefBookInfo* info);
    // Copies the empty template named by key + "Empty" into a new private
    // folder of the run's temporary folder; each step advances the stage.
    bool MakeWorkingCopy(ACCESS_DOC_BASE* store, const std::string& key, const char* prefix, bool testTemplate,
                         std::string* path);
    bool TestPath(const std::string& path, bool quiet) const;
    HRESULT Fail() const;

    CAccMultyDB& m_owner;
    ISrvIniData* m_ini;
    uint32_t m_flags;
    int m_stage = 0;
    std::string m_path;
    ACC_OPEN_FLAG m_editMode = ACC_OPEN_DEFAULT;
    ACCESS_DOC_ATTRIBUTES* m_store = nullptr;
    int m_medium = 0;
};

CAccMultyDB::Opening::~Opening()
{
    // Only a failed open still holds these. Closing them may record
    // errors of its own; those of the failing step stay below them.
    ERRORS_ASIDE aside;
    if (m_store)
        m_store->Release();
    NfUnregisterIoMedium(m_medium);
}

HRESULT CAccMultyDB::Opening::Run()
{
    CleareError();
    GUID id{};
    if (!m_ini || FAILED(m_ini->GetGUID("DBID", &id)))
        return Fail();
    if (!m_owner.FindBase(id)) {
        if (!OpenAttributes(id) || !OpenBooks())
            return Fail();
        m_owner.m_bases.push_back({m_store, m_medium});
        m_owner.m_current = m_store;
        m_store = nullptr;
        m_medium = 0;
    }
    m_owner.ReadAnchorAttr(m_ini);
    return S_OK;
}

bool CAccMultyDB::Opening::OpenAttributes(const GUID& id)
{
    m_stage = kStageCreate;
    m_store = new DOC_ATTRIBUTES_DB(id);
    if (IsError())
        return false;
    m_stage = kStageLabel;
    m_owner.m_dbid = id;
    m_owner.m_pIni = m_ini;
    std::string name;
    if (ReadKey(m_ini, "DBName", &name))
        m_owner.m_name = name;
    if (!ReadKey(m_ini, "CDRomLabel", &m_owner.m_label))
        return false;
    m_stage = kStageTitle;
    if (!ReadKey(m_ini, "CDRomTitle", &m_owner.m_title))
        return false;
    m_stage = kStageDbPath;
    std::string dbPath;
    if (!ReadKey(m_ini, "DBPATH", &dbPath))
        return false;
    m_stage = kStageDefPath;
    std::string defPath;
    if (!ReadKey(m_ini, "DEFPATH", &defPath))
        return false;
    m_stage = kStageDefMissing;
    if (!TestPath(defPath, false))
        return false;

    m_stage = kStageStore;
    OvcStoreCDTitle(m_owner.m_title.c_str(), m_owner.m_label.c_str());
    std::string editMode;
    m_editMode = ReadKey(m_ini, "OrvDbEditMode", &editMode) && editMode[0] == '1' ? ACC_OPEN_EDIT : ACC_OPEN_DEFAULT;
    if (!m_store->ReadDefinition(defPath.c_str(), m_editMode))
        return false;
    std::string workPath = dbPath;
    if (!TestPath(dbPath, true)) {
        if (m_store->GetSaveOpenFlags() != ACC_OPEN_EDIT) {
            // The user is asked for the disc, but the base opens only from
            // a path found at once.
            (void)TestPath(dbPath, false);
            return false;
        }
        if (!MakeWorkingCopy(m_store, "DBPATH", "Attrib", true, &workPath))
            return false;
    }
    m_medium = NfRegisterIoMedium(m_owner.m_label.c_str(), m_owner.m_title.c_str());
    if (!m_store->Open(defPath.c_str(), workPath.c_str(), m_editMode, m_medium))
        return false;
    m_stage = kStageBaseParam;
    return m_store->GetBaseParam(&m_owner.m_baseParam);
}

bool CAccMultyDB::Opening::OpenBooks()
{
    ClRefBookInfoArr& books = m_store->GetRefBookList();
    for (int i = 0; i < books.GetSize(); ++i) {
        ClRefBookInfo* info = books.GetAt(i);
        const int firstStage = kStageFirstBook + kStageBookStep * i;
        m_stage = firstStage - 1;
        m_path = "???";
        if (info->GetTypeRefBook() == kWordIndexBook) {
            if (m_flags & ACC_MULTY_NO_MORPH)
                continue;
            if (!HandDictsParm(info))
                return false;
        } else if (m_flags & ACC_MULTY_MORPH_ONLY) {
            continue;
        }
        if (!OpenBook(info, firstStage))
            return false;
    }
    return true;
}

bool CAccMultyDB::Opening::OpenBook(ClRefBookInfo* info, int firstStage)
{
    const ACC_OPEN_FLAG mode = m_editMode != ACC_OPEN_DEFAULT ? m_editMode : info->GetOpenMode();
    // A server extension has nobody to edit with.
    if (mode == ACC_OPEN_EDIT && g_bOvcIsapi)
        return true;
    const std::string key = info->pGetKeyPathRefBook();
    std::string path;
    if (!ReadKey(m_ini, key.c_str(), &path))
        return false;
    m_path = path;
    m_stage = firstStage;
    ACCESS_FOLDER* store = info->pGetAccFldr();
    if (!TestPath(path, true)) {
        if (mode != ACC_OPEN_EDIT) {
            if (!TestPath(path, false))
                return false;
        } else if (!MakeWorkingCopy(store, key, key.c_str(), false, &path)) {
            return false;
        }
    }
    // The store's own open: a book without a mode of its own opens in its
    // store's default.
    return store && store->OpenDbOwnMode(path.c_str(), mode, m_medium);
}

bool CAccMultyDB::Opening::HandDictsParm(ClRefBookInfo* info)
{
    IniSectionGuard guard(m_ini);
    if (*info->GetMorphVersion() &&
        (FAILED(SelectDefSection(m_ini, "MorphVersions")) || FAILED(m_ini->SetSubSection(info->GetMorphVersion()))))
        return false;
    LPCSTR kind = nullptr;
    if (FAILED(m_ini->GetKeyValue("MorphDllVer", &kind, "1")) || !kind)
        return false;
    tagINIT_DICTS_PARM parm;
    parm.m_kind = ToUnsigned(kind);
    const struct {
        const char* m_key;
        CString* m_path;
    } dicts[] = {
        {m_store->GetMainDictKey(), &parm.m_mainDict},
        {m_store->GetAltDictKey(), &parm.m_altDict},
        {m_store->GetSynDictKey(), &parm.m_synDict},
    };
    for (const auto& dict : dicts) {
        // A key the definition leaves unnamed stands for no such
        // dictionary; a named one must be there, and an empty value
        // means none.
        if (!*dict.m_key)
            continue;
        std::string path;
        if (!ReadKey(m_ini, dict.m_key, &path) || (!path.empty() && !TestPath(path, false)))
            return false;
        *dict.m_path = path.c_str();
    }
    auto* wordIndex = dynamic_cast<ACCESS_MORPH*>(info->pGetAccFldr());
    if (!wordIndex)
        return false;
    wordIndex->SetInitDictsParm(&parm);
    return true;
}

bool CAccMultyDB::Opening::MakeWorkingCopy(ACCESS_DOC_BASE* store, const std::string& key, const char* prefix,
                                           bool testTemplate, std::string* path)
{
    ++m_stage;
    std::string source;
    if (!ReadKey(m_ini, (key + "Empty").c_str(), &source))
        return false;
    if (testTemplate) {
        ++m_stage;
        if (!TestPath(source, true) && !TestPath(source, false))
            return false;
    }
    ++m_stage;
    CString temp;
    if (FAILED(m_ini->Substitute("<TmpDir>", &temp)))
        return false;
    // A folder of its own for each copy: two bases, or two books, never
    // share one, and nobody else can put files into it.
    ++m_stage;
    char folder[MAX_PATH];
    if (!SrvCreateTmpDirIn(folder, temp.GetString(), prefix))
        return false;
    ++m_stage;
    if (!store || !store->CopyDB(folder, source.c_str(), nullptr, 0))
        return false;
    ++m_stage;
    *path = folder;
    return true;
}

bool CAccMultyDB::Opening::TestPath(const std::string& path, bool quiet) const
{
    return SfcTestPath(m_owner.m_label.c_str(), path.c_str(), m_owner.m_title.c_str(), quiet, 1) != 0;
}

HRESULT CAccMultyDB::Opening::Fail() const
{
    std::fprintf(stderr, "Open DB failed, stage %d, path: \"%s\"\n", m_stage, m_path.c_str());
    SrvTraceF("Open DB failed, stage %d, path: \"%s\"", m_stage, m_path.c_str());
    return E_FAIL;
}

HRESULT CAccMultyDB::Open(ISrvIniData* ini, uint32_t flags)
{
    Opening opening(*this, ini, flags);
    return opening.Run();
}

void CAccMultyDB::ReadAnchorAttr(ISrvIniData* ini)
{
    m_anchorAttrId = 0;
    CString text;
    if (FAILED(ini->Substitute("<_AnchorAttrId>", &text)))
        return;
    const uint32_t id = ToUnsigned(text.GetString());
    if (id != 0 && pGetAttrib(static_cast<int>(id)))
        m_anchorAttrId = static_cast<int32_t>(id);
}
