// The reference list over a references store added to the fixture base:
// two references of one document to another fold into one row whose type
// is the OR of both (its caption the cancelling one), or stay two rows
// without folding; a row's type is asked of the store once, and its
// position text is its first reference's. A document's direct references
// are the documents whose folders hold it, one row each or one per
// reference, marked as such on the clipboard.
#include "storage/objects/tavreflist.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "common/model/coord.h"
#include "common/model/docid.h"
#include "engine/baseopen/accmultydb.h"
#include "engine/attrib/attribbase.h"
#include "engine/folders/dbreference.h"
#include "engine/tests/storekit.h"
#include "platform/com/dataobject.h"
#include "storage/objects/tavcliplayout.h"
#include "storage/objects/tavdirectref.h"
#include "storage/objects/tavrefattr.h"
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
        AddAttr("Direct", "TypeId = 30");
        AddAttr("DirectAll", "TypeId = 30\nDoNotCompactDocList = 1");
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

TEST_F(TavRefListTest, DirectReferencesAreTheFoldersHoldingTheDocument)
{
    // The folder of document 1 holds document 2's two references to it.
    TavCurObj* referring = Doc(2);
    TavCurObj* referred = Doc(1);
    m_objects.push_back(referring);
    m_objects.push_back(referred);
    struct Case {
        const char* attr;
        int rows;
    };
    for (const Case& c : {Case{"Direct", 1}, Case{"DirectAll", 2}}) {
        HRESULT hr = E_FAIL;
        TavAttr* direct = NewAttr(c.attr, &hr, RUNTIME_CLASS(ClTavDirectRef));
        ASSERT_EQ(hr, S_OK);
        ASSERT_EQ(direct->SetCurObj(referring), S_OK);
        EXPECT_EQ(direct->HasValueObject(), 1);
        IUnknown* value = nullptr;
        ASSERT_EQ(direct->GetValueObject(&value), S_OK) << c.attr;
        m_objects.push_back(value);
        auto* rows = static_cast<TavDList*>(value);
        ASSERT_EQ(rows->GetCount(), c.rows) << c.attr;
        ASSERT_EQ(rows->SetCurrent(0), S_OK);
        TavCurObj* row = nullptr;
        ASSERT_EQ(value->QueryInterface(IID_TavCurObj, reinterpret_cast<void**>(&row)), S_OK);
        ClDocId id;
        EXPECT_EQ(row->CopyDocId(&id), S_OK);
        EXPECT_EQ(id.GetArtId(), 1u);
        row->Release();
        // The document that makes no reference has none.
        ASSERT_EQ(direct->SetCurObj(referred), S_OK);
        EXPECT_EQ(direct->HasValueObject(), 0);
        EXPECT_EQ(direct->GetValueObject(&value), E_FAIL);
        EXPECT_EQ(value, nullptr);
        // Nor has a folder.
        ASSERT_EQ(direct->SetCurObj(TavAttribTest::Item(m_refs, m_folder)), S_OK);
        EXPECT_EQ(direct->GetValueObject(&value), E_UNEXPECTED);
        EXPECT_EQ(direct->HasValueObject(), 0);
    }
}

TEST_F(TavRefListTest, ADirectReferenceListIsFilledOnlyByItsLoad)
{
    auto* list = new ClTavDirectRefList;
    m_objects.push_back(static_cast<IUnknown*>(list->GetInterface(&IID_TavDList)));
    EXPECT_EQ(list->Init(Base(), 30, m_folder, 0), E_NOTIMPL);
    EXPECT_EQ(list->Load(Base(), 30, ClDocId(1, 0), 0), E_FAIL);  // it refers to nothing
    EXPECT_EQ(list->Load(Base(), 999, ClDocId(2, 0), 0), E_FAIL);  // no such store
    ASSERT_EQ(list->Load(Base(), 30, ClDocId(2, 0), 0), S_OK);
    ASSERT_EQ(list->GetCount(), 1);
    // A row's folder is the referred document's, and a copy says where it
    // came from.
    EXPECT_EQ(list->GetDocHandle(0), m_folder);
    ASSERT_EQ(list->SetCurrent(0), S_OK);
    ASSERT_EQ(list->AddToCopy(), S_OK);
    COleDataSource* source = nullptr;
    ASSERT_EQ(list->GetDataSource(0, 0, &source, DROPEFFECT_COPY), S_OK);
    m_objects.push_back(source);
    std::vector<BYTE> bytes;
    ASSERT_TRUE(DataObjectGetBytes(source, RegisterClipboardFormat("OrvCFSTR_ObjList"), &bytes));
    TAV_OBJ_LIST objects;
    ASSERT_TRUE(TavReadObjList(bytes.data(), bytes.size(), &objects));
    EXPECT_EQ(objects.m_flags & ClTavDirectRefList::kDirectRefFlag, ClTavDirectRefList::kDirectRefFlag);
}

}  // namespace
}  // namespace attribtest
