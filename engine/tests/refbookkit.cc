/*
 * Takes a reference-book store through its life for a parameterised test: built from a schema,
 * opened, filled with folders, reopened and released. Opening first closes the store held before,
 * then notes the folder, which closing needs to find the files it checks. Errors left on the chain
 * make closing skip that check, so the chain is emptied before and after a test.
 */
#include "engine/tests/refbookkit.h"

#include "classlib/services/errchain.h"
#include "engine/tests/storekit.h"
#include "recdb/tests/checkkit.h"
#include "tools/basemaker.h"
#include "tools/cabform.h"

namespace refbooktest {

std::string ContainerName(const ::testing::TestParamInfo<Container>& info)
{
    return info.param == Container::kPlain ? "plain" : info.param == Container::kStg ? "stg" : "cabinet";
}

void RefBookTest::SetUp()
{
    CleareError();
}

void RefBookTest::TearDown()
{
    // Close comes first because it reads the chain; clearing earlier would send the files of a
    // failed open to the checker.
    Close();
    CleareError();
}

void RefBookTest::Make(REF_BOOK_TYPE kind, const char* schema, const char* name)
{
    m_info.SetTypeRefBook(kind);
    m_name = name;
    // The cabinet container also starts as plain files, since packing waits until Reopen.
    ASSERT_EQ(enginetest::MakeStore(schema, m_folder.Path(), name,
                                    GetParam() == Container::kStg ? ClBaseForm::kCompoundFile
                                                                  : ClBaseForm::kPlainFiles),
              "");
    ASSERT_TRUE(Open(ACC_OPEN_DEFAULT, m_folder.Path())) << testing::PrintToString(enginetest::ChainCodes());
    ASSERT_TRUE(Open(ACC_OPEN_EDIT, m_folder.Path())) << testing::PrintToString(enginetest::ChainCodes());
}

bool RefBookTest::Open(ACC_OPEN_FLAG mode, const std::string& folder)
{
    Close();
    ACCESS_FOLDER* made = m_info.CreateRefBook();
    m_store = dynamic_cast<DB_REF_BOOK*>(made);
    EXPECT_NE(m_store, nullptr) << "the kind's maker makes a reference-book store";
    if (!m_store) {
        // An object of another class is not kept in m_store, so it has to be released here.
        if (made)
            made->Release();
        return false;
    }
    m_opened = folder;
    // When OpenDb fails the store stays in m_store, and the next Close releases it.
    return m_store->OpenDb(folder.c_str(), mode, 0) != 0;
}

void RefBookTest::Reopen()
{
    ASSERT_EQ(m_store->DbFlush(), 1);
    std::string folder = m_folder.Path();
    if (GetParam() == Container::kCabinet) {
        // Packing reads the files on disk, so the store is released first.
        Close();
        std::string error;
        ASSERT_TRUE(ClPackCabinet(m_folder.Path(), ClBaseFileName(m_name), m_packed.Path(), &error)) << error;
        folder = m_packed.Path();
    }
    ASSERT_TRUE(Open(ACC_OPEN_DEFAULT, folder)) << testing::PrintToString(enginetest::ChainCodes());
    EXPECT_TRUE(m_store->IsDbOpen(nullptr, ACC_OPEN_READ)) << "the default mode reads";
    EXPECT_FALSE(m_store->IsAvailable(DB_PROPERTY_WRITE));
}

void RefBookTest::Close()
{
    if (!m_store)
        return;
    m_store->Release();
    m_store = nullptr;
    if (ERRORS::GetLastErrors())
        return;  // a failed open or a failing test: the files are judged elsewhere
    EXPECT_TRUE(checktest::BaseIsSound(m_opened + ClBaseFileName(m_name) + ".DBS"));
}

uint32_t RefBookTest::Folder(const char* name, uint32_t parent, const REF_BOOK_ID& id)
{
    const uint32_t folder = m_store->CreateFolder(name, id);
    EXPECT_NE(folder, 0u) << name << testing::PrintToString(enginetest::ChainCodes());
    const uint32_t to = parent ? parent : m_store->GetRootFolder();
    // A folder that could not be created is not attached, and the caller gets 0.
    EXPECT_TRUE(folder && m_store->AttachSubFolder(to, folder)) << testing::PrintToString(enginetest::ChainCodes());
    return folder;
}

}  // namespace refbooktest
