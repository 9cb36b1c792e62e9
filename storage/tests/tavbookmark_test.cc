// The bookmark objects over the fixture base's bookmarks store: documents
// of the base added to a bookmark folder as new bookmarks (each with a
// field id of its own, carried by the added object from then on) while a
// list's row is refused; a bookmark's name with its fallbacks to the
// target's title and the default text, written as a text and through
// both forms of a value record; its position handed out in a buffer the
// attribute keeps and grows; the bookmark list's 4-byte positions in the
// item state; and moves proposed when copying from the tree or a list.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/model/orvdocparam.h"
#include "engine/baseopen/accmultydb.h"
#include "engine/attrib/attribbase.h"
#include "engine/folders/dbdocmark.h"
#include "platform/com/dataobject.h"
#include "platform/win/lebytes.h"
#include "storage/objects/tavbmkattr.h"
#include "storage/objects/tavbmkfolder.h"
#include "storage/tests/tavattribkit.h"

namespace attribtest {
namespace {

// A value record of one value: the bytes after the header.
std::vector<uint8_t> Record(const std::vector<uint8_t>& value, uint32_t count = 1)
{
    std::vector<uint8_t> record(8 + value.size());
    LeStore32(record.data(), static_cast<uint32_t>(value.size() + 4));
    LeStore32(record.data() + 4, count);
    if (!value.empty())
        std::memcpy(record.data() + 8, value.data(), value.size());
    return record;
}

// The one-text value of text: its byte count, the text and its zero.
std::vector<uint8_t> OneText(const std::string& text)
{
    std::vector<uint8_t> value(2 + text.size() + 1);
    LeStore16(value.data(), static_cast<uint16_t>(text.size() + 1));
    std::memcpy(value.data() + 2, text.c_str(), text.size() + 1);
    return value;
}

// A position value: its 32-bit length and its bytes.
std::vector<uint8_t> Position(const std::vector<uint8_t>& bytes, uint32_t declared)
{
    std::vector<uint8_t> value(4 + bytes.size());
    LeStore32(value.data(), declared);
    if (!bytes.empty())
        std::memcpy(value.data() + 4, bytes.data(), bytes.size());
    return value;
}

class TavBookmarkTest : public TavAttribTest {
protected:
    void SetUp() override
    {
        TavAttribTest::SetUp();
        MoreDefinitions("[Global\\Attributes\\Title]\nTypeId = 1\nType = 1\nValueStg = 1\n");
        AddAttr("Marks", "TypeId = 15\nDefaultText = Без названия");
        Open(true);
        m_folder = new ClTavBmkFolder;
        m_attr = static_cast<TavAttr*>(m_folder->GetInterface(&IID_TavAttr));
        m_objects.push_back(m_attr);
        ASSERT_EQ(InitOn(m_attr, "Marks"), S_OK);
        m_view = static_cast<TavFolderView*>(m_folder->GetInterface(&IID_TavFolderView));
        m_store = dynamic_cast<DB_DOC_MARK*>(m_folder->GetTreeStore());
        ASSERT_NE(m_store, nullptr);
        m_root = m_view->GetRootFolder();
        m_name = NewAttr("Marks", &m_hr, RUNTIME_CLASS(ClTavBmkName));
        ASSERT_EQ(m_hr, S_OK);
        m_pos = NewAttr("Marks", &m_hr, RUNTIME_CLASS(ClTavBmkPos));
        ASSERT_EQ(m_hr, S_OK);
    }
    // A document object of the base bookmarked under the root: it names
    // the new bookmark.
    TavCurObj* Bookmark(uint32_t number)
    {
        TavCurObj* doc = Doc(number);
        m_objects.push_back(doc);
        EXPECT_EQ(m_view->AddObject(m_root, doc), S_OK);
        return doc;
    }
    TavDList* List()
    {
        TavDList* list = nullptr;
        EXPECT_EQ(m_view->GetDocList(m_root, &list), S_OK);
        m_objects.push_back(list);
        return list;
    }
    static std::string Text(TavAttr* attr)
    {
        const char* text = attr->GetValueText(0);
        return text ? text : "(null)";
    }
    // The length and bytes of the position GetValue hands out.
    std::vector<uint8_t> PositionOf(TavCurObj* bookmark, const void** buffer)
    {
        EXPECT_EQ(m_pos->SetCurObj(bookmark), S_OK);
        EXPECT_EQ(m_pos->GetValue(buffer), S_OK);
        if (!*buffer)
            return {};
        const auto* bytes = static_cast<const uint8_t*>(*buffer);
        return std::vector<uint8_t>(bytes, bytes + 4 + LeLoad32(bytes));
    }

    HRESULT m_hr = E_FAIL;
    ClTavBmkFolder* m_folder = nullptr;
    TavAttr* m_attr = nullptr;
    TavFolderView* m_view = nullptr;
    DB_DOC_MARK* m_store = nullptr;
    uint32_t m_root = 0;
    TavAttr* m_name = nullptr;
    TavAttr* m_pos = nullptr;
};

TEST_F(TavBookmarkTest, ADocumentAddedTwiceIsTwoBookmarks)
{
    TavCurObj* doc = Doc(1);
    m_objects.push_back(doc);
    ASSERT_EQ(m_view->AddObject(m_root, doc), S_OK);
    const ClDocId first = *doc->GetDocId();
    ASSERT_EQ(m_view->AddObject(m_root, doc), S_OK);
    const ClDocId second = *doc->GetDocId();
    EXPECT_EQ(first.GetArtId(), 1u);
    EXPECT_EQ(second.GetArtId(), 1u);
    EXPECT_NE(first.GetFieldId(), 0u);
    EXPECT_NE(second.GetFieldId(), 0u);
    EXPECT_NE(first.GetFieldId(), second.GetFieldId());
    EXPECT_NE(m_store->GetHandlDoc(first), 0u);
    EXPECT_NE(m_store->GetHandlDoc(second), 0u);
    // A row of a list is no document of the base: refused.
    TavDList* list = List();
    ASSERT_EQ(list->GetCount(), 2);
    ASSERT_EQ(list->SetCurrent(0), S_OK);
    auto* row = static_cast<TavCurObj*>(nullptr);
    ASSERT_EQ(list->QueryInterface(IID_TavCurObj, reinterpret_cast<void**>(&row)), S_OK);
    EXPECT_EQ(m_view->AddObject(m_root, row), E_FAIL);
    row->Release();
    EXPECT_EQ(m_view->AddObject(m_root, nullptr), E_FAIL);
}

TEST_F(TavBookmarkTest, ANamelessBookmarkShowsItsTargetsTitleThenTheDefault)
{
    SetTexts(1, 1, {"Заголовок"});
    SetTexts(2, 1, {""});
    TavCurObj* titled = Bookmark(1);
    TavCurObj* untitled = Bookmark(2);
    ASSERT_EQ(m_name->SetCurObj(titled), S_OK);
    EXPECT_EQ(Text(m_name), "Заголовок");
    ASSERT_EQ(m_name->SetCurObj(untitled), S_OK);
    EXPECT_EQ(Text(m_name), "Без названия");
    EXPECT_EQ(m_name->SetValueText("Закладка"), S_OK);
    EXPECT_EQ(Text(m_name), "Закладка");
    const void* value = &value;
    EXPECT_EQ(m_name->GetValue(&value), E_NOTIMPL);
    // A document that is no bookmark has no text and takes none.
    TavCurObj* plain = Doc(3);
    m_objects.push_back(plain);
    ASSERT_EQ(m_name->SetCurObj(plain), S_OK);
    EXPECT_EQ(Text(m_name), "(null)");
    EXPECT_EQ(m_name->SetValueText("x"), E_FAIL);
}

TEST_F(TavBookmarkTest, ANameRecordInEitherForm)
{
    ASSERT_EQ(m_name->SetCurObj(Bookmark(1)), S_OK);
    struct Case {
        const char* what;
        std::vector<uint8_t> record;
        HRESULT hr;
        const char* name;
    };
    const std::string bare = "Просто";
    const Case cases[] = {
        {"one text", Record(OneText("Первая")), S_OK, "Первая"},
        {"bare", Record(std::vector<uint8_t>(bare.begin(), bare.end() + 1)), S_OK, "Просто"},
        {"a count word that is text", Record({'A', 'B', 'C', 0}), S_OK, "ABC"},
        {"two values", Record(OneText("Вторая"), 2), E_INVALIDARG, "ABC"},
        {"no values", Record({}, 0), E_INVALIDARG, "ABC"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(m_name->SetValue(c.record.data()), c.hr) << c.what;
        EXPECT_EQ(Text(m_name), c.name) << c.what;
    }
}

TEST_F(TavBookmarkTest, APositionComesInABufferTheAttributeKeeps)
{
    TavCurObj* bookmark = Bookmark(1);
    ASSERT_EQ(m_pos->SetCurObj(bookmark), S_OK);
    const std::vector<uint8_t> ten = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    const std::vector<uint8_t> tenValue = Position(ten, 10);
    ASSERT_EQ(m_pos->SetValueText(reinterpret_cast<const char*>(tenValue.data())), S_OK);
    const void* first = nullptr;
    EXPECT_EQ(PositionOf(bookmark, &first), tenValue);
    // A shorter position reuses the same buffer.
    const std::vector<uint8_t> two = Position({0xAA, 0xBB}, 2);
    ASSERT_EQ(m_pos->SetValue(Record(two).data()), S_OK);
    const void* second = nullptr;
    EXPECT_EQ(PositionOf(bookmark, &second), two);
    EXPECT_EQ(first, second);
    // Records the attribute refuses: other counts, a length past the record.
    EXPECT_EQ(m_pos->SetValue(Record(two, 2).data()), E_INVALIDARG);
    EXPECT_EQ(m_pos->SetValue(Record(Position({1, 2}, 3)).data()), E_INVALIDARG);
    EXPECT_EQ(PositionOf(bookmark, &second), two);
    // No current object; a document that is no bookmark; a folder.
    TavAttr* fresh = NewAttr("Marks", &m_hr, RUNTIME_CLASS(ClTavBmkPos));
    const void* value = &value;
    EXPECT_EQ(fresh->GetValue(&value), E_UNEXPECTED);
    EXPECT_EQ(value, nullptr);
    EXPECT_EQ(fresh->SetValueText(reinterpret_cast<const char*>(two.data())), E_UNEXPECTED);
    TavCurObj* plain = Doc(3);
    m_objects.push_back(plain);
    ASSERT_EQ(fresh->SetCurObj(plain), S_OK);
    EXPECT_EQ(fresh->GetValue(&value), E_FAIL);
    ASSERT_EQ(fresh->SetCurObj(Item(m_store, m_root)), S_OK);
    EXPECT_EQ(fresh->SetValueText(reinterpret_cast<const char*>(two.data())), E_UNEXPECTED);
    EXPECT_EQ(fresh->GetValue(&value), E_FAIL);
}

TEST_F(TavBookmarkTest, AFoldersNameIsItsFolderName)
{
    uint32_t folder = 0;
    ASSERT_EQ(m_view->NewFolder(m_root, &folder), S_OK);
    ASSERT_EQ(m_name->SetCurObj(Item(m_store, folder)), S_OK);
    EXPECT_EQ(m_name->SetValueText("Папка"), S_OK);
    EXPECT_EQ(Text(m_name), "Папка");
    EXPECT_STREQ(m_store->GetFolderName(folder), "Папка");
}

TEST_F(TavBookmarkTest, OnlyFourBytePositionsReachTheItemState)
{
    TavCurObj* word = Bookmark(1);
    TavCurObj* longer = Bookmark(2);
    const std::vector<uint8_t> four = Position({0x78, 0x56, 0x34, 0x12}, 4);
    const std::vector<uint8_t> five = Position({1, 2, 3, 4, 5}, 5);
    ASSERT_EQ(m_pos->SetCurObj(word), S_OK);
    ASSERT_EQ(m_pos->SetValueText(reinterpret_cast<const char*>(four.data())), S_OK);
    ASSERT_EQ(m_pos->SetCurObj(longer), S_OK);
    ASSERT_EQ(m_pos->SetValueText(reinterpret_cast<const char*>(five.data())), S_OK);
    uint32_t folder = 0;
    ASSERT_EQ(m_view->NewFolder(m_root, &folder), S_OK);
    TavDList* list = List();
    ASSERT_EQ(list->GetCount(), 3);
    TavItemState* state = nullptr;
    ASSERT_EQ(list->QueryInterface(IID_TavItemState, reinterpret_cast<void**>(&state)), S_OK);
    int withPosition = 0;
    for (int row = 0; row < 3; ++row) {
        ASSERT_EQ(list->SetCurrent(row), S_OK);
        ClOrvDocParam record;
        ASSERT_EQ(state->FillItemState(ClOrvDocParam::kPosBound, &record), S_OK);
        if (record.m_dwParamFlags & ClOrvDocParam::kPosBound) {
            ++withPosition;
            EXPECT_EQ(static_cast<uint32_t>(record.m_nPos), 0x12345678u);
        }
    }
    EXPECT_EQ(withPosition, 1);
    state->Release();
}

TEST_F(TavBookmarkTest, CopiesProposeAMove)
{
    Bookmark(1);
    uint32_t folder = 0;
    ASSERT_EQ(m_view->NewFolder(m_root, &folder), S_OK);
    auto* treeCopy = static_cast<OrvCopyPaste*>(m_folder->GetInterface(&IID_OrvCopyPaste));
    ASSERT_EQ(m_view->SetCurrentFolder(folder), S_OK);
    ASSERT_EQ(treeCopy->AddToCopy(m_root), S_OK);
    TavDList* list = List();
    ASSERT_EQ(list->SetCurrent(list->GetCount() - 1), S_OK);
    OrvCopyPaste* listCopy = nullptr;
    ASSERT_EQ(list->QueryInterface(IID_OrvCopyPaste, reinterpret_cast<void**>(&listCopy)), S_OK);
    ASSERT_EQ(listCopy->AddToCopy(0), S_OK);
    for (OrvCopyPaste* from : {treeCopy, listCopy}) {
        COleDataSource* source = nullptr;
        ASSERT_EQ(from->GetDataSource(0, 0, &source), S_OK);
        m_objects.push_back(source);
        std::vector<BYTE> effect;
        ASSERT_TRUE(DataObjectGetBytes(source, RegisterClipboardFormat("OrvCFSTR_PreferredDropEffect"), &effect));
        ASSERT_EQ(effect.size(), 4u);
        EXPECT_EQ(LeLoad32(effect.data()), 2u);
    }
    listCopy->Release();
}

}  // namespace
}  // namespace attribtest
