/*
 * Makes stores of a given schema in temporary folders and drives them through a minimal concrete
 * store class. StoreTest runs the cycle: Make builds the files and remembers the name, Open puts a
 * ClTestStore over them, Add and Ids work on it, and Finish closes it and has the checker read the
 * closed files. Make has to come before Open, which takes the name and folder from it.
 */
#include "engine/tests/storekit.h"

#include "classlib/services/errchain.h"
#include "recdb/tests/checkkit.h"
#include "recdb/tests/dbopenkit.h"

void PrintTo(const ClDocId& id, std::ostream* out)
{
    *out << "(" << id.GetArtId() << ", 0x" << std::hex << id.GetFieldId() << std::dec << ")";
}

namespace enginetest {

const StoreKind kStoreKinds[] = {
    {"attrib", "Attrib", 4},   {"refbook", "RefBook", 8}, {"refbook", "RefNum", 8},
    {"folderbare", "RefBook", 8}, {"portfol", "Portfol", 8}, {"search", "Search", 8},
    {"bookmrk", "BookMrk", 8}, {"invref", "InvRef", 8},   {"morph", "Morph", 4},
};
const size_t kStoreKindCount = std::size(kStoreKinds);

std::string MakeStore(const std::string& schema, const std::string& folder, const std::string& name,
                      ClBaseForm form)
{
    ClBaseRequest request;
    request.m_schemaText = dbtest::SchemaText(schema);
    request.m_folder = folder;
    request.m_name = name;
    request.m_form = form;
    std::string error;
    return ClMakeBase(request, &error) ? "" : error;
}

std::vector<uint16_t> ChainCodes()
{
    std::vector<uint16_t> codes;
    // The chain starts at the newest error, so each code goes in front of those already read.
    for (ERRORS* e = ERRORS::GetLastErrors(); e; e = e->get_prev_error())
        codes.insert(codes.begin(), e->m_code);
    return codes;
}

int ClTestStore::s_finalReleases = 0;
bool ClTestStore::s_openAtFinalRelease = false;

int ClTestStore::OpenDb(const char* path, ACC_OPEN_FLAG mode, int32_t param)
{
    CloseDb();
    SetDbPath(path);
    DOC_BASE* db = new DOC_BASE(GetFullDBName(nullptr), AccToDbOpenFlag(mode), param);
    // An error already on the chain stops the opening before OpenBase is tried. Until SetDb the
    // base belongs to this method, so a failure has to destroy it here.
    if (IsError() || db->OpenBase(m_project) != 0) {
        db->Destroy();
        return false;
    }
    SetDb(db);
    return true;
}

void ClTestStore::FinalRelease()
{
    ++s_finalReleases;
    s_openAtFinalRelease = GetDb() != nullptr;
    ACCESS_DOC_BASE::FinalRelease();
}

void StoreTest::SetUp()
{
    CleareError();
}

void StoreTest::TearDown()
{
    Finish();
    CleareError();
}

void StoreTest::Finish()
{
    Close();
    if (m_name.empty())
        return;
    std::string upper = m_name;
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_TRUE(checktest::BaseIsSound(Folder() + upper + ".DBS"));
    // With the name cleared a second Finish checks nothing, so Make and TearDown can both call it.
    m_name.clear();
}

void StoreTest::Make(const char* schema, const char* name, int files)
{
    Finish();
    // Only after Finish, which still needs the old folder for the checker.
    m_folder = std::make_unique<containertest::TempFolder>();
    ASSERT_EQ(MakeStore(schema, Folder(), name), "");
    m_name = name;
    m_files = files;
}

void StoreTest::Open(ACC_OPEN_FLAG mode, uint16_t project)
{
    Close();
    m_store = new ClTestStore(m_name.c_str(), m_files, project);
    ASSERT_TRUE(m_store->_OpenDb(Folder().c_str(), mode, 0)) << testing::PrintToString(ChainCodes());
}

void StoreTest::Close()
{
    if (m_store)
        m_store->Release();
    m_store = nullptr;
}

void StoreTest::Add(const std::vector<ClDocId>& ids)
{
    for (const ClDocId& id : ids)
        ASSERT_NE(m_store->CreateDoc(id), 0u) << id.GetArtId() << "/" << std::hex << id.GetFieldId();
}

std::vector<ClDocId> StoreTest::Ids()
{
    std::vector<ClDocId> ids;
    m_store->SetStartEnumerateDoc(ClDocId());
    while (m_store->EnumerateDoc(ACC_MODE_NEXT))
        ids.push_back(m_store->GetDocId());
    return ids;
}

}  // namespace enginetest
