// The word dictionary store over a folder that holds both forms: the
// record form opens first and answers the word operations (ids, names,
// creation, the root), its dictionary resolves words against it, streams
// and positions come from the index files beside it, and the tree stays
// closed as in the compiled form. Ends with the checker.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "classlib/services/errchain.h"
#include "engine/wordindex/accessmorph.h"
#include "engine/wordindex/artgloss.h"
#include "engine/wordindex/dbmorph.h"
#include "engine/wordindex/morphdict.h"
#include "engine/store/searchcon.h"
#include "engine/tests/morphkit.h"
#include "engine/tests/storekit.h"
#include "recdb/tests/checkkit.h"
#include "recdb/tests/containerkit.h"

namespace {

using enginetest::ChainCodes;
using morphtest::Id;

class AccessMorphRecordTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CleareError();
        ASSERT_EQ(enginetest::MakeStore("morph", m_folder.Path(), "Morph"), "");
        DB_MORPH* words = new DB_MORPH;
        ASSERT_EQ(words->_OpenDb(m_folder.Path().c_str(), ACC_OPEN_EDIT, 0), 1);
        for (const char* text : {"дом", "лес"})
            EXPECT_NE(words->CreateFolder(text, {}), 0u);
        EXPECT_NE(words->CreateFolder("дома", Id(0, 7)), 0u);
        ASSERT_EQ(words->DbFlush(), 1);
        words->Release();

        // The compiled files too, with other ids for the same texts: the
        // answers show which form spoke.
        ClWordIndexSource source;
        source.m_words = {{"дом", {1, 1}}, {"лес", {0, 40}}, {"дома", {0, 7}}};
        source.m_documents = {{5, 0, {{{1, 1}, {1, 2}}, {{0, 7}, {3}}}}};
        std::string why;
        ASSERT_EQ(WordIndexWriteFiles(morphtest::Build(source), m_folder.Path(), &why), 0) << why;
    }
    void TearDown() override
    {
        if (m_store)
            m_store->Release();
        CleareError();
        EXPECT_TRUE(checktest::BaseIsSound(m_folder.Path() + "MORPH.DBS"));
    }
    void Open(ACC_OPEN_FLAG mode)
    {
        if (m_store)
            m_store->Release();
        m_store = new ACCESS_MORPH;
        ASSERT_EQ(m_store->_OpenDb(m_folder.Path().c_str(), mode, 0), 1) << testing::PrintToString(ChainCodes());
    }
    REF_BOOK_ID Word(const char* text) { return m_store->GetFolderId(m_store->FindFolderByName(text, 1)); }

    containertest::TempFolder m_folder;
    ACCESS_MORPH* m_store = nullptr;
};

TEST_F(AccessMorphRecordTest, TheRecordFormAnswersFirst)
{
    Open(ACC_OPEN_READ);
    EXPECT_TRUE(m_store->IsDbOpen(nullptr, ACC_OPEN_READ));
    EXPECT_FALSE(m_store->IsAvailable(DB_PROPERTY_WRITE));
    EXPECT_EQ(Word("лес"), Id(1, 2));
    EXPECT_EQ(Word("дом"), Id(1, 1));
    EXPECT_STREQ(m_store->GetFolderName(m_store->FindFolderById(Id(0, 7))), "дома");
    const uint32_t root = m_store->GetRootFolder();
    EXPECT_NE(root, 0u);
    EXPECT_NE(root, 0xFFFFFFFFu);
    EXPECT_EQ(m_store->CreateFolder("новое", {}), 0u);  // read only
    CleareError();
    // Only the compiled form's own index answers this.
    EXPECT_FALSE(m_store->CheckFolderId(Id(1, 1)));
    // The tree stays closed.
    EXPECT_EQ(m_store->GetSubFolder(root, ACC_MODE_FIRST), 0u);
    EXPECT_FALSE(m_store->CheckId(Id(1, 1)));
    EXPECT_TRUE(m_store->IsFolderEmpty(root));

    // The record form's dictionary looks words up in the record form.
    MORPH_DICT* dict = nullptr;
    ASSERT_EQ(m_store->GetMorphDict(&dict), S_OK);
    FULL_REF_BOOK_ID_ARR ids;
    EXPECT_EQ(dict->GetIdlArr("ЛЕС", &ids, 10), ACC_DICT_LITERAL);
    ASSERT_EQ(ids.GetSize(), 1);
    EXPECT_EQ(static_cast<const REF_BOOK_ID&>(ids[0]), Id(1, 2));
    ids.RemoveAll();
    dict->Release();

    // Streams and positions come from the index files.
    std::unique_ptr<SEARCH_CON> con(m_store->CreateSearchCon(Id(1, 1), nullptr));
    ASSERT_NE(con, nullptr);
    ClDocId doc;
    ASSERT_TRUE(con->GetDocId(doc));
    EXPECT_EQ(doc.GetArtId(), 5u);
    con.reset();
    FULL_REF_BOOK_ID_ARR word;
    word.AddFullRefId(Id(0, 7), m_store);
    FULL_REF_BOOK_ID_ARR_PTR group;
    group.Add(&word);
    FULL_REF_BOOK_ID_ARR3 groups;
    groups.Add(&group);
    std::unique_ptr<A_COORD> positions(m_store->GetCoord(5, 0, &groups, nullptr, 0));
    ASSERT_NE(positions, nullptr);
    EXPECT_EQ(positions->GetSize(), 1);
    EXPECT_EQ(positions->GetAt(0), 3u);
    word.RemoveAll();

    EXPECT_EQ(m_store->CloseDb(), 1);
    EXPECT_FALSE(m_store->IsDbOpen(nullptr, ACC_OPEN_READ));
    EXPECT_EQ(m_store->GetMorphDict(&dict), E_FAIL);
}

TEST_F(AccessMorphRecordTest, OpenedForEditingItTakesNewWords)
{
    Open(ACC_OPEN_EDIT);
    EXPECT_TRUE(m_store->IsAvailable(DB_PROPERTY_WRITE));
    const uint32_t made = m_store->CreateFolder("новое", {});
    EXPECT_EQ(m_store->GetFolderId(made), Id(1, 3));
    EXPECT_EQ(ERRORS::GetLastErrors(), nullptr);
}

// A store as the base maker leaves it, without a root, opened for
// reading: the root is made through a writable reopen, and the store, its
// dictionary and its index are there once each.
TEST(AccessMorphRecordEmptyTest, AnEmptyStoreOpensForReading)
{
    CleareError();
    containertest::TempFolder folder;
    ASSERT_EQ(enginetest::MakeStore("morph", folder.Path(), "Morph"), "");
    ACCESS_MORPH* store = new ACCESS_MORPH;
    ASSERT_EQ(store->_OpenDb(folder.Path().c_str(), ACC_OPEN_READ, 0), 1) << testing::PrintToString(ChainCodes());
    EXPECT_FALSE(store->IsAvailable(DB_PROPERTY_WRITE));
    EXPECT_NE(store->GetRootFolder(), 0u);
    EXPECT_STREQ(store->GetFolderName(store->GetRootFolder()), "Все слова");
    MORPH_DICT* dict = nullptr;
    ASSERT_EQ(store->GetMorphDict(&dict), S_OK);
    EXPECT_EQ(dict->Release(), 1);
    EXPECT_EQ(store->Release(), 0);
    CleareError();
    EXPECT_TRUE(checktest::BaseIsSound(folder.Path() + "MORPH.DBS"));
}

}  // namespace
