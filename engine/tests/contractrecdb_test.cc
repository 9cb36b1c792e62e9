// What the engine uses of the record database, called as its stores call
// it, over maker-made stores: the database object (open modes, the system
// record, the dictionary test, the write permission, flush and undo), a
// record with typed fields, a long field, an index's search and step
// results (kept off the chain) and its delete results (left on it), a
// unique key refusing a duplicate, and the page cache's settings and I/O
// hook. The container links are walked in folderlinks_test.cc.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "classlib/services/errchain.h"
#include "engine/tests/storekit.h"
#include "recdb/dbdatabasemm.h"
#include "recdb/dbfieldtyped.h"
#include "recdb/dbindexclass.h"
#include "recdb/dblongfield.h"
#include "recdb/tests/checkkit.h"
#include "recdb/tests/containerkit.h"

namespace {

using enginetest::ChainCodes;

class RecdbContract : public ::testing::Test {
protected:
    void SetUp() override
    {
        CleareError();
        ASSERT_EQ(enginetest::MakeStore("morph", m_folder.Path(), "Morph", ClBaseForm::kCompoundFile), "");
    }
    void TearDown() override
    {
        CleareError();
        EXPECT_TRUE(checktest::BaseIsSound(m_folder.Path() + "MORPH.DBS"));
    }
    DB_DATA_BASE* Open(DB_OPEN_FLAG flag) { return new DB_DATA_BASE((m_folder.Path() + "Morph").c_str(), flag, 0); }

    containertest::TempFolder m_folder;
};

TEST_F(RecdbContract, DatabaseObject)
{
    DB_DATA_BASE* db = Open(DB_OPEN_READ);
    ASSERT_TRUE(db->IsOpen());
    EXPECT_NE(db->GetSystemDba(), 0u);
    EXPECT_TRUE(db->IsObjectIssue(DB_OBJECT_INDEX, "SysField"));
    EXPECT_FALSE(db->IsObjectIssue(DB_OBJECT_INDEX, "NoSuchKey"));
    EXPECT_EQ(ERRORS::GetLastErrors(), nullptr);
    EXPECT_TRUE(db->IsObjectIssue(DB_OBJECT_LINK, "FolderFolder"));
    EXPECT_FALSE(db->IsObjectIssue(static_cast<DB_TYPE_OBJECT>(9), "Folder"));  // no dictionary of that kind
    EXPECT_EQ(ChainCodes(), (std::vector<uint16_t>{2605, 2802}));
    CleareError();
    EXPECT_FALSE(db->LetWrite());
    EXPECT_EQ(db->Freez(), 0);
    EXPECT_EQ(db->Melt(DB_OPEN_WRITE, 7), 0);
    EXPECT_TRUE(db->LetWrite());
    SetError(1, 1, ERROR_LEVEL_ERROR, nullptr);
    EXPECT_FALSE(db->LetWrite());  // a pending error withholds writing
    EXPECT_EQ(db->DbUndo(), 1);    // the undo clears the chain first
    EXPECT_EQ(ERRORS::GetLastErrors(), nullptr);
    EXPECT_TRUE(db->LetWrite());
    EXPECT_EQ(db->DbFlush(), 1);
    EXPECT_EQ(db->Freez(), 0);
    EXPECT_FALSE(db->IsOpen());
    db->Release();
    // A store that is not there: the object exists, closed, with the cause on the chain.
    DB_DATA_BASE* missing = new DB_DATA_BASE((m_folder.Path() + "Nothing").c_str(), DB_OPEN_READ, 0);
    EXPECT_FALSE(missing->IsOpen());
    EXPECT_NE(ERRORS::GetLastErrors(), nullptr);
    CleareError();
    missing->Release();
    CleareError();
}

// A document record with typed fields and its glossary as a long field.
TEST_F(RecdbContract, RecordFieldsAndLongField)
{
    DB_DATA_BASE* db = Open(DB_OPEN_WRITE);
    std::vector<unsigned char> glossary(9000);
    for (size_t i = 0; i < glossary.size(); ++i)
        glossary[i] = static_cast<unsigned char>(i * 7);
    uint32_t address = 0;
    {
        DB_LONG_FIELD gloss("Gloss");
        DB_ULONG_FIELD article("ArticleID");
        DB_ULONG_FIELD count("NumElementGloss");
        DB_RECORD doc(db, "Field");
        ASSERT_EQ(doc.AddFields({&article, &count}), 0);
        ASSERT_TRUE(gloss.InitLongField(db, &doc));
        ASSERT_EQ(doc.CreateRecord(), 0);
        address = doc.GetDba();
        article.SetValue(12);
        count.SetValue(3);
        ASSERT_TRUE(gloss.AssignField(glossary.data(), static_cast<int>(glossary.size())));
        ASSERT_EQ(doc.WriteRecord(0), 0);
        EXPECT_EQ(doc.SetDba(0), 0);
    }
    {
        DB_LONG_FIELD gloss("Gloss");
        DB_ULONG_FIELD article("ArticleID");
        DB_RECORD doc(db, "Field");
        ASSERT_EQ(doc.AddFields({&article}), 0);
        ASSERT_TRUE(gloss.InitLongField(db, &doc));
        ASSERT_EQ(doc.SetDba(address), 0);
        EXPECT_EQ(article.GetValue(), 12u);
        ASSERT_EQ(gloss.GetLength(), 9000);
        unsigned char* value = gloss.GetField(nullptr);
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(std::memcmp(value, glossary.data(), glossary.size()), 0);
        delete[] value;
        // A field name the record type does not have.
        DB_ULONG_FIELD unknown("NoSuchField");
        EXPECT_EQ(doc.AddFields({&unknown}), -1);
        CleareError();
    }
    EXPECT_EQ(db->DbFlush(), 1);
    db->Release();
}

TEST_F(RecdbContract, IndexResults)
{
    DB_DATA_BASE* db = Open(DB_OPEN_WRITE);
    {
        DB_ULONG_FIELD article("ArticleID");
        DB_ULONG_FIELD field("FieldID");
        DB_RECORD doc(db, "Field");
        ASSERT_EQ(doc.AddFields({&article, &field}), 0);
        DB_INDEX index(db, "SysField", "SYSTEM", "Field");
        DB_ULONG_FIELD keyArticle("ArticleID");
        DB_ULONG_FIELD keyField("FieldID");
        ASSERT_EQ(index.AddKeyField(&keyArticle), 0);
        ASSERT_EQ(index.AddKeyField(&keyField), 0);
        ASSERT_EQ(index.OpenIndex(db->GetSystemDba()), 0);
        EXPECT_TRUE(index.GetIndexUniq());

        // An empty index: "nothing" is a result, not an error.
        EXPECT_EQ(index.GetRec(3, DB_STEP_RECORD), 1);
        EXPECT_EQ(index.GetResult(), 408);
        EXPECT_EQ(ERRORS::GetLastErrors(), nullptr);

        std::vector<uint32_t> addresses;
        for (uint32_t n : {5u, 9u}) {
            ASSERT_EQ(doc.CreateRecord(), 0);
            article.SetValue(n);
            field.SetValue(0);
            ASSERT_EQ(doc.WriteRecord(0), 0);
            ASSERT_EQ(index.InsertRecord(&doc, 0), 0);
            addresses.push_back(doc.GetDba());
        }
        // The unique key refuses a second record of the same id.
        ASSERT_EQ(doc.CreateRecord(), 0);
        article.SetValue(5);
        ASSERT_EQ(doc.WriteRecord(0), 0);
        EXPECT_EQ(index.InsertRecord(&doc, 0), -1);
        EXPECT_EQ(_GetError(), 411);
        CleareError();
        EXPECT_EQ(doc.DeleteRecord(0), 0);

        keyArticle.SetValue(7);
        keyField.SetValue(0);
        ASSERT_GT(index.CreateKey(), 0);
        EXPECT_EQ(index.FindKey(7), 1);  // exact: none
        EXPECT_EQ(index.FindKey(8), 0);  // at or above: 9
        EXPECT_EQ(index.GetCurrentDba(), addresses[1]);
        EXPECT_EQ(index.FindKey(6), 0);  // at or below: 5
        EXPECT_EQ(index.GetCurrentDba(), addresses[0]);
        ASSERT_EQ(index.GetCurrentKey(), 0);
        EXPECT_EQ(keyArticle.GetValue(), 5u);
        EXPECT_EQ(index.GetRecByDba(addresses[1]), 0);
        EXPECT_EQ(index.GetRec(1, DB_STEP_RECORD), 1);  // past the last
        EXPECT_EQ(ERRORS::GetLastErrors(), nullptr);

        // Deleting what the index does not hold leaves its result on the chain.
        EXPECT_EQ(index.DeleteRecord(addresses[0]), 0);
        EXPECT_NE(index.DeleteRecord(addresses[0]), 0);
        const uint16_t code = _GetError();
        EXPECT_TRUE(code == 407 || code == 408 || code == 416) << code;
        CleareError();
        for (uint32_t address : addresses) {
            ASSERT_EQ(doc.SetDba(address), 0);
            EXPECT_EQ(doc.DeleteRecord(1), 0);
        }
    }
    EXPECT_EQ(db->DbFlush(), 1);
    db->Release();
}

int s_hookCalls = 0;
int CountingHook(uint32_t)
{
    ++s_hookCalls;
    return 0;
}

TEST_F(RecdbContract, PageCacheSettingsAndHook)
{
    // No page cache while nothing is open: the size is taken for the next one.
    EXPECT_EQ(MM::SetSizeCache(64), 1);
    DB_DATA_BASE* db = Open(DB_OPEN_READ);
    ASSERT_TRUE(db->IsOpen());
    EXPECT_EQ(MM::SetSizeCache(128), 0);  // refused while a database is open
    MM::MmSetErrorHook(CountingHook);
    EXPECT_EQ(MM::MmErrorHookGetFileName(0), nullptr);
    EXPECT_EQ(MM::MmErrorHookGetParam(0), 0);
    MM::MmSetErrorHook(nullptr);
    EXPECT_EQ(s_hookCalls, 0);
    db->Release();
}

}  // namespace
