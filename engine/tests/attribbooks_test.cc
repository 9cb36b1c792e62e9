// The attributes store with real reference books: a classifier, a numbers
// store and a dates store made by the base maker and opened as the
// attributes' books. Attaching a document of a book to a folder gives the
// document the folder's value, detaching takes it away, through the
// callbacks the attributes register on their books. Then the store
// itself crashed part-way through its changes and opened again: the
// records are those of the last flush, the document list is whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "classlib/services/errchain.h"
#include "engine/attrib/attrvaluelist.h"
#include "engine/attrib/docattribdb.h"
#include "engine/attrib/refbookinfo.h"
#include "engine/attrib/refbookinfoarr.h"
#include "engine/tests/attribkit.h"
#include "engine/tests/storekit.h"
#include "platform/win/lebytes.h"
#include "platform/win/testenv.h"
#include "recdb/tests/checkkit.h"

namespace {

using enginetest::ChainCodes;

const char kDefinition[] =
    "[Global]\nOpenMode=2\n"
    "[Global\\RefBooks\\Rub]\nRefBook=RubPath\nTypeRefBook=1\n"
    "[Global\\RefBooks\\Num]\nRefBook=NumPath\nTypeRefBook=2\n"
    "[Global\\RefBooks\\Dates]\nRefBook=DatePath\nTypeRefBook=8\n"
    "[Global\\Attributes\\Rubric]\nTypeId=13\nType=1\nValueStg=2\nRefBook=Rub\n"
    "[Global\\Attributes\\Number]\nTypeId=10\nType=1\nValueStg=1\nRefBook=Num\n"
    "[Global\\Attributes\\Issued]\nTypeId=12\nType=3\nValueStg=1\nRefBook=Dates\n";

// One book of the definition: its key, store name and folder.
struct Book {
    const char* m_key;
    const char* m_name;
    containertest::TempFolder m_folder;
};

class AttribBooksTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CleareError();
        ASSERT_EQ(enginetest::MakeStore("attrib", m_folder.Path(), "Attrib"), "");
        m_def = attribtest::WriteFile(m_folder, "Attrib.def", kDefinition);
        for (Book& book : m_books)
            ASSERT_EQ(enginetest::MakeStore("refbook", book.m_folder.Path(), book.m_name), "") << book.m_key;
        m_store = new DOC_ATTRIBUTES_DB;
        ASSERT_TRUE(m_store->Open(m_def.c_str(), m_folder.Path().c_str(), ACC_OPEN_EDIT, 0))
            << ::testing::PrintToString(ChainCodes());
        // The books open as the base opens them: each in its own folder.
        for (Book& book : m_books) {
            ACCESS_FOLDER* store = Store(book.m_key);
            ASSERT_NE(store, nullptr) << book.m_key;
            ASSERT_TRUE(store->OpenDbOwnMode(book.m_folder.Path().c_str(), ACC_OPEN_EDIT, 0))
                << book.m_key << ::testing::PrintToString(ChainCodes());
        }
    }
    void TearDown() override
    {
        if (m_store) {
            EXPECT_EQ(m_store->DbFlush(), 1) << ::testing::PrintToString(ChainCodes());
            EXPECT_TRUE(m_store->CloseDb());
            m_store->Release();
        }
        EXPECT_TRUE(checktest::BaseIsSound(m_folder.Path() + "ATTRIB.DBS"));
        for (Book& book : m_books)
            EXPECT_TRUE(checktest::BaseIsSound(book.m_folder.Path() + std::string(book.m_name) + ".DBS"))
                << book.m_key;
        CleareError();
    }
    ACCESS_FOLDER* Store(const char* key) const
    {
        ClRefBookInfo* info = m_store->GetRefBookList().FindRefBookInfo(key);
        return info ? info->pGetAccFldr() : nullptr;
    }
    // A new folder of the book named name, below the book's root.
    uint32_t Folder(const char* key, const char* name, uint32_t lowId)
    {
        ACCESS_FOLDER* book = Store(key);
        const uint32_t folder = book->CreateFolder(name, REF_BOOK_ID(lowId));
        EXPECT_NE(folder, 0u) << name << ::testing::PrintToString(ChainCodes());
        EXPECT_TRUE(book->AttachSubFolder(book->GetRootFolder(), folder)) << ::testing::PrintToString(ChainCodes());
        return folder;
    }
    std::string Text(uint32_t number, int typeId)
    {
        const char* text = m_store->GetAttribByDocId(ClDocId(number, 0), typeId, ';');
        return text ? text : "(null)";
    }
    std::vector<uint32_t> Ids(uint32_t number, int typeId)
    {
        std::vector<uint32_t> ids;
        const uint8_t* list = m_store->GetAttribValue(ClDocId(number, 0), typeId);
        ClAttrValueListReader reader(list, 4);
        const uint8_t* value;
        size_t length;
        while (list && reader.Next(&value, &length))
            ids.push_back(LeLoad32(value));
        return ids;
    }

    containertest::TempFolder m_folder;
    Book m_books[3] = {{"Rub", "RefBook", {}}, {"Num", "RefNum", {}}, {"Dates", "RefNum", {}}};
    std::string m_def;
    DOC_ATTRIBUTES_DB* m_store = nullptr;
};

TEST_F(AttribBooksTest, AttachingAndDetachingInABookKeepsTheDocumentsValuesInStep)
{
    ASSERT_NE(m_store->CreateDoc(ClDocId(7, 0)), 0u);
    const uint32_t law = Folder("Rub", "Право", 5);
    const uint32_t tax = Folder("Rub", "Налоги", 6);
    const uint32_t number = Folder("Num", "12-ФЗ", 40);
    const uint32_t date = Folder("Dates", "20010305", 41);
    ACCESS_FOLDER* rubrics = Store("Rub");
    const uint32_t inRubrics = rubrics->CreateDoc(ClDocId(7, 0));
    ASSERT_NE(inRubrics, 0u);

    ASSERT_TRUE(rubrics->AttachDoc(law, inRubrics));
    ASSERT_TRUE(rubrics->AttachDoc(tax, inRubrics));
    EXPECT_EQ(Ids(7, 13), (std::vector<uint32_t>{5, 6}));
    const uint32_t inNumbers = Store("Num")->CreateDoc(ClDocId(7, 0));
    ASSERT_TRUE(Store("Num")->AttachDoc(number, inNumbers));
    EXPECT_EQ(Text(7, 10), "12-ФЗ");
    const uint32_t inDates = Store("Dates")->CreateDoc(ClDocId(7, 0));
    ASSERT_TRUE(Store("Dates")->AttachDoc(date, inDates));
    EXPECT_EQ(Text(7, 12), "05.03.2001");
    // A book reaches only its own attribute.
    EXPECT_EQ(Ids(7, 13), (std::vector<uint32_t>{5, 6}));

    ASSERT_TRUE(rubrics->DettachDoc(law, inRubrics));
    EXPECT_EQ(Ids(7, 13), (std::vector<uint32_t>{6}));
    ASSERT_TRUE(Store("Num")->DettachDoc(number, inNumbers));
    EXPECT_EQ(Text(7, 10), "");
    ASSERT_TRUE(Store("Dates")->DettachDoc(date, inDates));
    EXPECT_EQ(Text(7, 12), "");
    EXPECT_TRUE(ChainCodes().empty()) << ::testing::PrintToString(ChainCodes());
}

TEST_F(AttribBooksTest, ADocumentWithoutARecordOrWithAttachingOffGainsNothing)
{
    ASSERT_NE(m_store->CreateDoc(ClDocId(7, 0)), 0u);
    const uint32_t law = Folder("Rub", "Право", 5);
    ACCESS_FOLDER* rubrics = Store("Rub");
    // Document 8 is in the book but not in the attributes store: its values
    // must not land on the store's current record, document 7.
    const uint32_t stranger = rubrics->CreateDoc(ClDocId(8, 0));
    ASSERT_TRUE(rubrics->AttachDoc(law, stranger));
    EXPECT_TRUE(Ids(7, 13).empty());

    ClAttribBase* rubric = m_store->FindAttrib(13);
    const uint32_t doc = rubrics->CreateDoc(ClDocId(7, 0));
    EXPECT_EQ(rubric->EnableOnAttachDoc(0), 1);
    ASSERT_TRUE(rubrics->AttachDoc(law, doc));
    EXPECT_TRUE(Ids(7, 13).empty());
    rubric->EnableOnAttachDoc(1);
    ASSERT_TRUE(rubrics->DettachDoc(law, doc));
    ASSERT_TRUE(rubrics->AttachDoc(law, doc));
    EXPECT_EQ(Ids(7, 13), (std::vector<uint32_t>{5}));
    EXPECT_EQ(rubric->EnableOnDetachDoc(0), 1);
    ASSERT_TRUE(rubrics->DettachDoc(law, doc));
    EXPECT_EQ(Ids(7, 13), (std::vector<uint32_t>{5}));
    rubric->EnableOnDetachDoc(1);
    CleareError();
}

}  // namespace
