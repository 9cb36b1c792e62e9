/*
 * Builds a fresh base in a temporary folder, opens a folder store over it and gives tests short
 * calls to fill the store and read it back. MakeAndOpen comes first, since the other helpers use
 * the m_store and m_root it sets; Open can then be called again to reopen the same files. Both
 * begin with Close, which releases the store and has the checker judge its files. The helpers
 * report trouble through EXPECT, so a test runs on after a failed one.
 */
#include "engine/tests/dbfolderkit.h"

#include "classlib/services/errchain.h"
#include "engine/tests/storekit.h"
#include "recdb/tests/checkkit.h"
#include "recdb/tests/dbopenkit.h"
#include "tools/basemaker.h"

namespace dbfoldertest {

void DbFolderTest::SetUp()
{
    // A code left on the chain by an earlier test would make the first operations of this one fail
    // at once.
    CleareError();
}

void DbFolderTest::TearDown()
{
    Close();
    CleareError();
}

void DbFolderTest::MakeAndOpen(const std::string& schemaText, bool unique)
{
    // Dbs() depends on m_folder, so the old store must be closed and checked before a new folder
    // takes its place.
    Close();
    m_folder = std::make_unique<containertest::TempFolder>();
    ClBaseRequest request;
    request.m_schemaText = schemaText.empty() ? dbtest::SchemaText("refbook") : schemaText;
    request.m_folder = m_folder->Path();
    request.m_name = "RefBook";
    std::string error;
    ASSERT_TRUE(ClMakeBase(request, &error)) << error;
    m_info.SetFolderUniqe(unique);
    ASSERT_TRUE(Open(ACC_OPEN_EDIT)) << testing::PrintToString(enginetest::ChainCodes());
    m_root = m_store->GetRootFolder();
    ASSERT_NE(m_root, 0u);
}

bool DbFolderTest::Open(ACC_OPEN_FLAG mode)
{
    Close();
    m_store = new ClTestFolderStore();
    m_store->SetRefBookInfo(&m_info);
    // The object stays in m_store even when the open fails, so that Close can still release it.
    return m_store->_OpenDb(m_folder->Path().c_str(), mode, 0) != 0;
}

void DbFolderTest::Close()
{
    if (!m_store)
        return;
    // After a failure the files may be half changed, and the checker would only add complaints
    // that follow from it.
    const bool failing = ::testing::Test::HasFailure();
    // The store must let go of the files before the checker reads them.
    m_store->Release();
    m_store = nullptr;
    if (m_check && !failing) {
        EXPECT_TRUE(checktest::BaseIsSound(Dbs()));
    }
}

uint32_t DbFolderTest::Folder(const char* name, uint32_t parent)
{
    const uint32_t folder = m_store->CreateFolder(name, EMPTY_BOOK_ID);
    EXPECT_NE(folder, 0u) << name << testing::PrintToString(enginetest::ChainCodes());
    if (folder && parent) {
        EXPECT_TRUE(m_store->AttachSubFolder(parent, folder)) << testing::PrintToString(enginetest::ChainCodes());
    }
    return folder;
}

uint32_t DbFolderTest::Doc(uint32_t number, uint32_t folder)
{
    const uint32_t doc = m_store->CreateDoc(ClDocId(number, 0x10000));
    EXPECT_NE(doc, 0u) << number;
    if (doc && folder) {
        EXPECT_TRUE(m_store->AttachDoc(folder, doc)) << testing::PrintToString(enginetest::ChainCodes());
    }
    return doc;
}

std::set<uint32_t> DbFolderTest::Closure(uint32_t folder)
{
    std::set<uint32_t> numbers;
    GRAND_PARENT_FOLDER_FIELD closure;
    EXPECT_EQ(closure.Create(m_store->GetFolderDb()), 0);
    EXPECT_EQ(closure.Open(folder), 0);
    // Any result but 0 ends the walk, the end of the closure and an error alike.
    for (int found = closure.GetRec(kFldrStepFirst, DB_STEP_RECORD); found == 0;
         found = closure.GetRec(kFldrStepNext, DB_STEP_RECORD)) {
        ClDocId id;
        closure.GetDocId(id);
        numbers.insert(id.GetArtId());
    }
    EXPECT_EQ(closure.Close(), 0);
    return numbers;
}

std::set<uint32_t> DbFolderTest::Direct(uint32_t folder)
{
    std::set<uint32_t> numbers;
    ClDocIdArr ids;
    DBA_ARRAY docs;
    EXPECT_NE(m_store->GetAllSubDoc(folder, &docs, &ids), nullptr);
    for (INT_PTR i = 0; i < ids.GetSize(); ++i)
        numbers.insert(ids[i].GetArtId());
    return numbers;
}

std::set<std::string> DbFolderTest::SubNames(uint32_t folder)
{
    std::set<std::string> names;
    DBA_ARRAY subs;
    // For the root this can come from the idle cache, which misses sub-folders attached after it
    // was filled.
    EXPECT_NE(m_store->GetAllSubFolder(folder, &subs), nullptr);
    for (INT_PTR i = 0; i < subs.GetSize(); ++i)
        names.insert(m_store->GetFolderName(subs[i]));
    return names;
}

uint32_t DbFolderTest::Count(uint32_t folder)
{
    FOLDER_RECORD* record = m_store->GetFolderDb()->GetFolderRecord();
    // The record object belongs to the store, so it is flushed before it is moved to this folder
    // and again when the count has been read.
    EXPECT_EQ(record->Flush(), 0);
    EXPECT_EQ(record->SetDba(folder), 0);
    const uint32_t count = record->GetNumSubFolder();
    EXPECT_EQ(record->Flush(), 0);
    return count;
}

}  // namespace dbfoldertest
