// The reference list over a references store added to the fixture base:
// two references of one document to another fold into one row whose type
// is the OR of both (its caption the cancelling one), or stay two rows
// without folding; a row's type is asked of the store once, and its
// position text is its first reference's.
#include "storage/tavreflist.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "common/model/coord.h"
#include "common/model/docid.h"
#include "engine/accmultydb.h"
#include "engine/attribbase.h"
#include "engine/dbreference.h"
#include "engine/tests/storekit.h"
#include "storage/tavrefattr.h"
#include "storage/tests/tavattribkit.h"

namespace attribtest {
namespace {

// Counts the store's answers it forwards.
class ClCountingRefList : public ClTavRefList {
public:
    int m_asked = 0;

protected:
    uint32_t ReferenceTypeOf(uint32_t record) override
    {
        ++m_asked;
        return ClTavRefList::ReferenceTypeOf(record);
    }
};

class TavRefListTest : public TavAttribTest {
protected:
    void SetUp() override
    {
        TavAttribTest::SetUp();
        std::filesystem::create_directories(m_kit.Dir() + "Refs");
        ASSERT_EQ(enginetest::MakeStore("invref", m_kit.Dir() + "Refs/", "InvRef"), "");
        m_kit.Set("RefsPath", "<BaseDir>\\Refs");
        MoreDefinitions("[Global\\RefBooks\\Refs]\nRefBook = RefsPath\nTypeRefBook = 7\nOpenMode = 2\n\n"
                        "[Global\\Attributes\\Refs]\nTypeId = 30\nType = 1\nValueStg = 3\nRefBook = Refs\n");
        AddAttr("Type", "TypeId = 999");
        Open(true);
        m_refs = dynamic_cast<DB_REFERENCE*>(Base()->pGetAttrib(30)->GetAccRefBook());
        ASSERT_NE(m_refs, nullptr);
        const ClDocId from(1, 0);
        const ClDocId to(2, 0);
        ASSERT_NE(m_refs->CreateReference(&from, &to, "п. 1", "CHANGE"), 0u);
        ASSERT_NE(m_refs->CreateReference(&from, &to, "п. 2", "NOTACTUAL"), 0u);
        m_folder = m_refs->FindFolderById(REF_BOOK_ID(&from));
        ASSERT_NE(m_folder, 0u);
    }
    ClCountingRefList* List(int fold)
    {
        auto* list = new ClCountingRefList;
        m_objects.push_back(static_cast<IUnknown*>(list->GetInterface(&IID_TavDList)));
        list->SetFold(fold);
        EXPECT_EQ(list->Init(Base(), 30, m_folder, 1), S_OK);
        return list;
    }
    static TavRefItem* Item(ClTavRefList* list)
    {
        return static_cast<TavRefItem*>(list->GetInterface(&IID_TavRefItem));
    }

    DB_REFERENCE* m_refs = nullptr;
    uint32_t m_folder = 0;
};

TEST_F(TavRefListTest, ReferencesToOneDocumentFoldIntoOneRow)
{
    ClCountingRefList* list = List(1);
    ASSERT_EQ(list->GetCount(), 1);
    ASSERT_EQ(list->SetCurrent(0), S_OK);
    EXPECT_EQ(Item(list)->GetRefType(), 24u);
    EXPECT_EQ(Item(list)->GetRefType(), 24u);
    EXPECT_EQ(list->m_asked, 2);  // once for each of the row's two references
    // The position of the row's first reference in the store's order.
    DBA_ARRAY records;
    ClDocIdArr ids;
    ASSERT_NE(m_refs->GetAllSubDoc(m_folder, &records, &ids), nullptr);
    ASSERT_EQ(records.GetSize(), 2);
    const std::string first = m_refs->GetRefPosition(records[0]);
    EXPECT_TRUE(first == "п. 1" || first == "п. 2") << first;
    EXPECT_EQ(Item(list)->GetRefPosition(), first);
    HRESULT hr = E_FAIL;
    TavAttr* type = NewAttr("Type", &hr, RUNTIME_CLASS(ClTavRefType));
    ASSERT_EQ(hr, S_OK);
    ASSERT_EQ(type->SetCurObj(static_cast<TavCurObj*>(list->GetInterface(&IID_TavCurObj))), S_OK);
    EXPECT_STREQ(type->GetValueText(0), "Отменяющая ссылка");
    Drop(type);
    // A new load asks again.
    ASSERT_EQ(list->Init(Base(), 30, m_folder, 1), S_OK);
    ASSERT_EQ(list->SetCurrent(0), S_OK);
    EXPECT_EQ(Item(list)->GetRefType(), 24u);
    EXPECT_EQ(list->m_asked, 4);
}

TEST_F(TavRefListTest, WithoutFoldingEachReferenceIsARow)
{
    ClCountingRefList* list = List(0);
    ASSERT_EQ(list->GetCount(), 2);
    std::set<uint32_t> types;
    for (int row = 0; row < 2; ++row) {
        ASSERT_EQ(list->SetCurrent(row), S_OK);
        types.insert(Item(list)->GetRefType());
        types.insert(Item(list)->GetRefType());
    }
    EXPECT_EQ(types, (std::set<uint32_t>{8, 16}));
    EXPECT_EQ(list->m_asked, 2);
}

}  // namespace
}  // namespace attribtest
