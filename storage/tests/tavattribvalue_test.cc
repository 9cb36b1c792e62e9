// The attribute object's values over the fixture base with reference books
// for every storage kind: the record SetValueText builds, fewer values
// clearing the old ones and as many overwriting them, the document filed
// under the folders of its values (a missing text folder made under the
// root, a date under its sortable text, a missing id folder skipped), the
// refusals (a number with a book, numbers and dates from folders, an item
// given two values, a read-only base, a record that breaks its own
// length), the undo after a failed write, an item's one value renaming its
// folder, and the folders of a value read back for an item and for a
// document with parts.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "classlib/services/sfcdate.h"
#include "common/model/coord.h"
#include "engine/attrib/accessdocattrib.h"
#include "engine/folders/accessfolder.h"
#include "engine/baseopen/accmultydb.h"
#include "engine/attrib/attribbase.h"
#include "engine/attrib/attrvaluelist.h"
#include "storage/objects/tavattrib.h"
#include "storage/tests/tavattribkit.h"

namespace attribtest {
namespace {

// Attributes of every storage kind, each with a book of its own where it
// files documents (the book's handling belongs to its last definition).
const char kDefinitions[] = R"(
[Global\RefBooks\Ids]
RefBook = IdsPath
TypeRefBook = 1

[Global\RefBooks\Ids16]
RefBook = Ids16Path
TypeRefBook = 1

[Global\RefBooks\Dates]
RefBook = DatesPath
TypeRefBook = 1

[Global\Attributes\Count]
TypeId = 33
Type = 2
ValueStg = 1
RefBook = Rub

[Global\Attributes\Dated]
TypeId = 34
Type = 3
ValueStg = 1
RefBook = Dates

[Global\Attributes\Topic]
TypeId = 30
Type = 1
ValueStg = 1
RefBook = Rub

[Global\Attributes\TopicId]
TypeId = 31
Type = 1
ValueStg = 2
RefBook = Ids

[Global\Attributes\TopicId16]
TypeId = 32
Type = 1
ValueStg = 0
RefBook = Ids16
)";

// The attribute sections of the tests and their type ids.
const std::map<std::string, int> kTypeIds = {{"Title", 1},    {"Author", 10},    {"Pages", 11}, {"Topic", 30},
                                             {"TopicId", 31}, {"TopicId16", 32}, {"Count", 33}, {"Dated", 34}};

// A value record of texts or of 4-byte values.
std::vector<uint8_t> Record(const std::vector<std::string>& texts)
{
    // Eight bytes of header, the length and the count, are filled in last, when the size is known.
    // Each text then takes two bytes of length, its characters and a NUL, which the length
    // includes. For "ab" that is 8 + 2 + 3 = 13 bytes, with 3 as the text's length and 9 as the
    // record's.
    std::vector<uint8_t> bytes(8);
    for (const std::string& text : texts) {
        const size_t at = bytes.size();
        // The bytes added by resize are zero, so the NUL after the text is already in place and
        // only the characters are copied.
        bytes.resize(at + 2 + text.size() + 1);
        LeStore16(&bytes[at], static_cast<uint16_t>(text.size() + 1));
        std::copy(text.begin(), text.end(), bytes.begin() + static_cast<long>(at) + 2);
    }
    LeStore32(&bytes[0], static_cast<uint32_t>(bytes.size() - 4));
    LeStore32(&bytes[4], static_cast<uint32_t>(texts.size()));
    return bytes;
}

// An attribute object that keeps every record handed to its own SetValue.
class ClRecordingAttrib : public ClTavAttrib {
public:
    // SetValueText and SetValueFolders hand the record they build to this virtual method, so the
    // override sees records that a test could not reach otherwise. The copy is made before the
    // real write, and so a refused record is kept too.
    HRESULT SetValue(const void* value) override
    {
        const auto* bytes = static_cast<const uint8_t*>(value);
        // The length word does not count its own four bytes, so the record ends at 4 + length.
        m_records.emplace_back(bytes, bytes + 4 + LeLoad32(bytes));
        return ClTavAttrib::SetValue(value);
    }
    // A failed write calls this virtual method, so counting here tells how often the base was
    // asked to undo.
    HRESULT Undo() override
    {
        ++m_undos;
        return ClTavAttrib::Undo();
    }
    std::vector<std::vector<uint8_t>> m_records;
    int m_undos = 0;
};

// Adds the reference books, the definitions and one section for each type id in kTypeIds before
// the base is opened. Opening is left to the test, which picks read only or editable.
class TavAttribValueTest : public TavAttribTest {
protected:
    void SetUp() override
    {
        // The base's part installs the window hooks. All that follows only prepares files and
        // configuration, and Open reads them later.
        TavAttribTest::SetUp();
        AddBook("Ids");
        AddBook("Ids16");
        AddBook("Dates");
        MoreDefinitions(kDefinitions);
        for (const auto& [name, typeId] : kTypeIds)
            AddAttr(name, "TypeId = " + std::to_string(typeId));
    }
    // The attribute on the fixture's document.
    TavAttr* On(const std::string& name, uint32_t document)
    {
        TavAttr* attr = Attr(name);
        TavCurObj* doc = Doc(document);
        EXPECT_EQ(attr->SetCurObj(doc), S_OK);
        // The document can be released at once: the attribute goes on working with it as its
        // current object.
        doc->Release();
        return attr;
    }
    ACCESS_FOLDER* Book(int typeId) { return Base()->pGetAttrib(typeId)->GetAccRefBook(); }
    // A folder under the root of the book.
    uint32_t Folder(int typeId, const char* name, uint32_t low)
    {
        ACCESS_FOLDER* book = Book(typeId);
        // A low of 0 makes a folder with the empty id, which suits a book whose values are found
        // by name. Any other low gives the id that a numeric value is matched with.
        const uint32_t folder = book->CreateFolder(name, low ? REF_BOOK_ID(low) : REF_BOOK_ID());
        EXPECT_NE(folder, 0u);
        EXPECT_TRUE(book->AttachSubFolder(book->GetRootFolder(), folder));
        // Kept by a failed write's undo.
        EXPECT_EQ(Base()->DbFlush(), S_OK);
        return folder;
    }
    // The document numbers filed under the folder of the book.
    std::vector<uint32_t> Filed(int typeId, uint32_t folder)
    {
        // Only the document number is kept of each id, so parts of one document would show as the
        // same number.
        DBA_ARRAY documents;
        ClDocIdArr ids;
        Book(typeId)->GetAllSubDoc(folder, &documents, &ids);
        std::vector<uint32_t> numbers;
        for (INT_PTR i = 0; i < ids.GetSize(); ++i)
            numbers.push_back(ids[i].GetArtId());
        return numbers;
    }
    int ValueCount(uint32_t document, int typeId)
    {
        // Asks the attributes store, not the attribute object, so values that have no folder and
        // do not show in the text are counted too.
        ClDocId id(document, 0);
        return Base()->pGetAccAttr()->_GetDocAttribNum(id, Base()->pGetAttrib(typeId), 1);
    }
};

TEST_F(TavAttribValueTest, SetValueTextBuildsAOneTextRecord)
{
    Open(true);
    // Made directly, because NewAttr would hand back only the interface while the test needs
    // m_records. The object is not in m_objects, so the test releases it itself at its end.
    auto* attr = new ClRecordingAttrib;
    TavAttr* part = static_cast<TavAttr*>(attr->GetInterface(&IID_TavAttr));
    ASSERT_EQ(InitOn(part, "Author"), S_OK);
    TavCurObj* doc = Doc(1);
    ASSERT_EQ(part->SetCurObj(doc), S_OK);
    doc->Release();
    ASSERT_EQ(part->SetValueText("abcde"), S_OK);
    ASSERT_EQ(attr->m_records.size(), 1u);
    // Sixteen bytes: the length 12 (all but its own four), the count 1, the text's length 6 for
    // five letters and the NUL, then the text.
    const std::vector<uint8_t> want = {0x0C, 0, 0, 0, 1, 0, 0, 0, 6, 0, 'a', 'b', 'c', 'd', 'e', 0};
    EXPECT_EQ(attr->m_records[0], want);
    EXPECT_STREQ(part->GetValueText(';'), "abcde");
    const void* value = nullptr;
    ASSERT_EQ(part->GetValue(&value), S_OK);
    // The value read back has the same layout as the one written, so the sixteen bytes are
    // compared as they stand.
    EXPECT_EQ(std::vector<uint8_t>(static_cast<const uint8_t*>(value), static_cast<const uint8_t*>(value) + 16),
              want);
    attr->InternalRelease();
}

TEST_F(TavAttribValueTest, FewerValuesClearTheOldOnesAsManyOverwrite)
{
    Open(true);
    // Three old values with one new, three with three, and one with two. Were the old ones not
    // cleared in the first case, "b" and "c" would still stand after "x" and the count would be 3.
    const struct {
        std::vector<std::string> before, written;
        const char* want;
    } cases[] = {
        {{"a", "b", "c"}, {"x"}, "x"},
        {{"a", "b", "c"}, {"d", "e", "f"}, "d;e;f"},
        {{"a"}, {"d", "e"}, "d;e"},
    };
    for (const auto& c : cases) {
        TavAttr* attr = On("Author", 1);
        // The record is a temporary that lives until the end of the whole statement, which is long
        // enough for the call to read it.
        ASSERT_EQ(attr->SetValue(Record(c.before).data()), S_OK);
        ASSERT_EQ(ValueCount(1, 10), static_cast<int>(c.before.size()));
        ASSERT_EQ(attr->SetValue(Record(c.written).data()), S_OK);
        EXPECT_EQ(ValueCount(1, 10), static_cast<int>(c.written.size())) << c.want;
        EXPECT_STREQ(attr->GetValueText(';'), c.want);
    }
}

TEST_F(TavAttribValueTest, ARecordThatBreaksItsOwnLengthIsRefusedWithNothingWritten)
{
    Open(true);
    // Each record is built correctly and then broken in one place, so the refusal has one cause.
    // Here the count says three where two texts follow.
    std::vector<uint8_t> countBeyond = Record({"a", "b"});
    LeStore32(&countBeyond[4], 3);
    std::vector<uint8_t> noNul = Record({"ab"});
    // The last byte is the NUL of the only text.
    noNul.back() = 'c';
    std::vector<uint8_t> textPastEnd = Record({"ab"});
    // Offset 8 is the length of the first text, right after the header. It becomes 40 where the
    // whole record has 13 bytes.
    LeStore16(&textPastEnd[8], 40);
    std::vector<uint8_t> numbersBeyond = Numbers({1, 2});
    LeStore32(&numbersBeyond[4], 1000);
    const struct {
        const char* what;
        const char* attribute;
        int typeId;
        const std::vector<uint8_t>* record;
    } cases[] = {
        {"a count above the texts held", "Author", 10, &countBeyond},
        {"a text without its NUL", "Author", 10, &noNul},
        {"a text's length past the record", "Author", 10, &textPastEnd},
        {"a count above the numbers held", "Pages", 11, &numbersBeyond},
    };
    for (const auto& c : cases) {
        TavAttr* attr = On(c.attribute, 1);
        // A good value is written first. It shows afterwards whether the refusal came before the
        // old values were cleared: a late one would leave a count of 0.
        ASSERT_EQ(attr->SetValue(c.typeId == 10 ? Record({"old"}).data() : Numbers({7}).data()), S_OK);
        EXPECT_EQ(attr->SetValue(c.record->data()), E_INVALIDARG) << c.what;
        EXPECT_EQ(ValueCount(1, c.typeId), 1) << c.what;
        if (c.typeId == 10) {
            EXPECT_STREQ(attr->GetValueText(';'), "old") << c.what;
        }
    }
}

TEST_F(TavAttribValueTest, ATextValueWithoutFolderMakesItUnderTheRoot)
{
    Open(true);
    TavAttr* attr = On("Topic", 1);
    ACCESS_FOLDER* book = Book(30);
    // 0 means no folder of that name. Checked first, so that the one found later is known to come
    // from the write.
    ASSERT_EQ(book->FindFolderByName("Новая", 1), 0u);
    ASSERT_EQ(attr->SetValueText("Новая"), S_OK);
    const uint32_t made = book->FindFolderByName("Новая", 1);
    ASSERT_NE(made, 0u);
    DBA_ARRAY parents;
    ASSERT_NE(book->GetAllParents(made, &parents, 0), nullptr);
    // Exactly one parent, the root: the new folder is attached once and not left loose in the
    // book.
    ASSERT_EQ(parents.GetSize(), 1);
    EXPECT_EQ(parents[0], book->GetRootFolder());
    EXPECT_EQ(Filed(30, made), (std::vector<uint32_t>{1}));
    // Another value files the document anew: under the new folder only.
    ASSERT_EQ(attr->SetValueText("Другая"), S_OK);
    const uint32_t other = book->FindFolderByName("Другая", 1);
    EXPECT_EQ(Filed(30, made), (std::vector<uint32_t>{}));
    EXPECT_EQ(Filed(30, other), (std::vector<uint32_t>{1}));
    EXPECT_EQ(ValueCount(1, 30), 1) << "the book's own handling stayed off";
    DBA_ARRAY folders;
    // Reading back follows the current value, so the folder of the first value no longer appears.
    ASSERT_EQ(attr->GetValueFolders(&folders, 0), S_OK);
    ASSERT_EQ(folders.GetSize(), 1);
    EXPECT_EQ(folders[0], other);
}

TEST_F(TavAttribValueTest, ADateIsFiledUnderItsSortableText)
{
    Open(true);
    TavAttr* attr = On("Dated", 2);
    // The value is a 32-bit date, but the folder is named by text: year, two digits of month and
    // two of day, so 5 March 2001 gives "20010305" and sorting by name is sorting by time.
    ASSERT_EQ(attr->SetValue(Numbers({clDATE(2001, 3, 5).GetBufDate()}).data()), S_OK);
    const uint32_t folder = Book(34)->FindFolderByName("20010305", 1);
    ASSERT_NE(folder, 0u);
    EXPECT_EQ(Filed(34, folder), (std::vector<uint32_t>{2}));
    DBA_ARRAY folders;
    // The way back leads from the stored date to the same folder.
    ASSERT_EQ(attr->GetValueFolders(&folders, 0), S_OK);
    ASSERT_EQ(folders.GetSize(), 1);
    EXPECT_EQ(folders[0], folder);
}

TEST_F(TavAttribValueTest, AnIdValueWithoutItsFolderIsSkipped)
{
    Open(true);
    for (const char* name : {"TopicId", "TopicId16"}) {
        SCOPED_TRACE(name);
        const int typeId = kTypeIds.at(name);
        // The only folder with an id in this book is 7, so of the values 9 and 7 below one has a
        // folder and one has none.
        const uint32_t seven = Folder(typeId, "Семь", 7);
        TavAttr* attr = On(name, 2);
        // Unlike a text, an id gives no name to make a folder from, so the write succeeds without
        // one for 9. The text and the folders read back then show 7 alone, while the store still
        // counts two values.
        ASSERT_EQ(attr->SetValue(Numbers({9, 7}).data()), S_OK);
        EXPECT_EQ(ValueCount(2, typeId), 2) << "the store keeps both values";
        EXPECT_EQ(Filed(typeId, seven), (std::vector<uint32_t>{2}));
        EXPECT_STREQ(attr->GetValueText(';'), "Семь");
        DBA_ARRAY folders;
        ASSERT_EQ(attr->GetValueFolders(&folders, 0), S_OK);
        ASSERT_EQ(folders.GetSize(), 1);
        EXPECT_EQ(folders[0], seven);
    }
}

TEST_F(TavAttribValueTest, SetValueFoldersSkipsTheEmptyId)
{
    Open(true);
    const uint32_t seven = Folder(31, "Семь", 7);
    // A handle of no folder has the empty id.
    const uint32_t unnamed = 0;
    ASSERT_TRUE(Book(31)->GetFolderId(unnamed).IsEmpty());
    auto* attr = new ClRecordingAttrib;
    TavAttr* part = static_cast<TavAttr*>(attr->GetInterface(&IID_TavAttr));
    ASSERT_EQ(InitOn(part, "TopicId"), S_OK);
    TavCurObj* doc = Doc(3);
    ASSERT_EQ(part->SetCurObj(doc), S_OK);
    doc->Release();
    DBA_ARRAY folders;
    // The folder without an id comes first, so the test also shows that skipping it does not end
    // the loop over the rest.
    folders.Add(unnamed);
    folders.Add(seven);
    ASSERT_EQ(part->SetValueFolders(&folders), S_OK);
    ASSERT_EQ(attr->m_records.size(), 1u);
    // The record holds the one number 7 with a count of 1; the skipped folder leaves no zero in
    // its place.
    EXPECT_EQ(attr->m_records[0], Numbers({7}));
    EXPECT_EQ(Filed(31, seven), (std::vector<uint32_t>{3}));
    attr->InternalRelease();
}

TEST_F(TavAttribValueTest, TextFoldersBecomeTextValues)
{
    Open(true);
    // Both folders have the empty id, which does not matter here: a text attribute takes the
    // folder's name as its value.
    const uint32_t first = Folder(30, "Первая", 0);
    const uint32_t second = Folder(30, "Вторая", 0);
    TavAttr* attr = On("Topic", 4);
    DBA_ARRAY folders;
    folders.Add(first);
    folders.Add(second);
    ASSERT_EQ(attr->SetValueFolders(&folders), S_OK);
    // The values stand in the order of the array, and the document is filed under each of the
    // folders.
    EXPECT_STREQ(attr->GetValueText(';'), "Первая;Вторая");
    EXPECT_EQ(Filed(30, first), (std::vector<uint32_t>{4}));
    EXPECT_EQ(Filed(30, second), (std::vector<uint32_t>{4}));
}

TEST_F(TavAttribValueTest, Refusals)
{
    Open(true);
    const uint32_t folder = Folder(30, "Папка", 0);
    DBA_ARRAY folders;
    folders.Add(folder);
    const std::vector<uint8_t> number = Numbers({5});
    // Both attributes have a book, so the refusal comes from their type and not from a missing
    // book.
    for (const char* name : {"Count", "Dated"}) {
        TavAttr* attr = On(name, 1);
        EXPECT_EQ(attr->SetValueFolders(&folders), E_FAIL) << name << ": no value from folders";
    }
    TavAttr* count = On("Count", 1);
    EXPECT_EQ(count->SetValue(number.data()), E_FAIL) << "a number with a book";
    // The refused number must not stay in the store although it could not be filed.
    EXPECT_EQ(ValueCount(1, 33), 0);
    // Without a book a number is written.
    EXPECT_EQ(On("Pages", 1)->SetValue(number.data()), S_OK);
    EXPECT_EQ(ValueCount(1, 11), 1);
    // A text attribute would take folder names, but without a book there is nothing to look the
    // folders up in.
    TavAttr* author = On("Author", 1);
    EXPECT_EQ(author->SetValueFolders(&folders), E_FAIL) << "no book";
}

TEST_F(TavAttribValueTest, AFailedWriteUndoesTheBase)
{
    Open(true);
    auto* attr = new ClRecordingAttrib;
    TavAttr* part = static_cast<TavAttr*>(attr->GetInterface(&IID_TavAttr));
    // Count is used because writing a number to an attribute with a book fails, as the test of the
    // refusals shows, and so gives a dependable failed write.
    ASSERT_EQ(InitOn(part, "Count"), S_OK);
    TavCurObj* doc = Doc(1);
    ASSERT_EQ(part->SetCurObj(doc), S_OK);
    doc->Release();
    EXPECT_EQ(part->SetValue(Numbers({5}).data()), E_FAIL);
    EXPECT_EQ(attr->m_undos, 1);
    EXPECT_EQ(part->SetValueText("5"), E_FAIL);
    // One more and not two: a write that starts as text and fails further in is undone once.
    EXPECT_EQ(attr->m_undos, 2);
    // Reads and other slots never undo.
    const void* value = nullptr;
    // The result does not matter here, only that the call leaves the undo count alone.
    part->GetValue(&value);
    DBA_ARRAY folders;
    // Refused by the attribute's type before a write begins, so there is nothing to undo.
    EXPECT_EQ(part->SetValueFolders(&folders), E_FAIL);
    EXPECT_EQ(attr->m_undos, 2);
    attr->InternalRelease();
}

TEST_F(TavAttribValueTest, AnItemTakesExactlyOneValue)
{
    Open(true);
    const uint32_t folder = Folder(30, "Старое", 0);
    TavAttr* title = Attr("Title");
    // The item's source is the book and its handle the folder, so the title read and written below
    // is the folder's name.
    ASSERT_EQ(title->SetCurObj(Item(Book(30), folder)), S_OK);
    EXPECT_STREQ(title->GetValueText(0), "Старое");
    // The refusal's undo fails over the fixture's files and leaves its
    // error on the chain: the next operations start from a clear one.
    EXPECT_EQ(title->SetValue(Record({"a", "b"}).data()), E_INVALIDARG);
    EXPECT_EQ(title->SetValue(Record({"Новое"}).data()), S_OK);
    EXPECT_STREQ(title->GetValueText(0), "Новое") << "the folder is named by the text itself";
    EXPECT_EQ(title->SetValueText("Третье"), S_OK);
    // Read from the book itself, which shows that the folder was renamed and not just the
    // attribute's own text changed.
    EXPECT_STREQ(Book(30)->GetFolderName(folder), "Третье");
    // A handle of 0 names no folder that could be renamed. The writes answer with E_UNEXPECTED,
    // apart from the E_INVALIDARG for a wrong number of values.
    ASSERT_EQ(title->SetCurObj(Item(Book(30), 0)), S_OK);
    EXPECT_EQ(title->SetValueText("x"), E_UNEXPECTED);
    EXPECT_EQ(title->SetValue(Record({"x"}).data()), E_UNEXPECTED);
}

TEST_F(TavAttribValueTest, AReadOnlyBaseRefusesEveryWrite)
{
    Open(false);
    DBA_ARRAY folders;
    // The root is there without any write; making a folder for the test would need an editable
    // base.
    folders.Add(Book(30)->GetRootFolder());
    for (const char* name : {"Author", "Topic", "TopicId"}) {
        SCOPED_TRACE(name);
        TavAttr* attr = On(name, 1);
        // Kept as a copy, because the pointer leads to a text that later calls may replace.
        const std::string before = attr->GetValueText(';');
        EXPECT_EQ(attr->GetAccess(), 1);
        EXPECT_EQ(attr->SetValueText("new"), E_FAIL);
        EXPECT_EQ(attr->SetValue(Record({"new"}).data()), E_FAIL);
        // Author has no book and would refuse folders on an editable base too, so its refusal
        // would say nothing about the access.
        if (std::string(name) != "Author") {
            EXPECT_EQ(attr->SetValueFolders(&folders), E_FAIL);
        }
        EXPECT_EQ(attr->GetValueText(';'), before);
    }
}

TEST_F(TavAttribValueTest, FoldersOfAnItemAndOfADocumentWithParts)
{
    Open(true);
    ACCESS_FOLDER* book = Book(30);
    const uint32_t a = Folder(30, "A", 0);
    const uint32_t b = Folder(30, "B", 0);
    const uint32_t child = book->CreateFolder("Лист", REF_BOOK_ID());
    ASSERT_TRUE(book->AttachSubFolder(b, child));
    // Document 1 in two parts: A on the first, B and A on the second.
    ACCESS_DOC_ATTRIBUTES* store = Base()->pGetAccAttr();
    // The same document number with a non-zero second part of the id. The fixture has no such
    // part, so it is created before values can be set on it.
    const ClDocId part(1, 0x10000);
    ASSERT_NE(store->CreateDoc(part), 0u);
    ClAttribBase* topic = Base()->pGetAttrib(30);
    // FindArticle chooses where the SetDocAttrib calls after it write, so it has to be called
    // again before the values of the second part. The values go straight into the store and are
    // not filed in the book.
    ASSERT_TRUE(store->FindArticle(ClDocId(1, 0)));
    ASSERT_TRUE(store->SetDocAttrib("A", topic, 0));
    ASSERT_TRUE(store->FindArticle(part));
    ASSERT_TRUE(store->SetDocAttrib("B", topic, 0));
    ASSERT_TRUE(store->SetDocAttrib("A", topic, 1));
    TavAttr* attr = On("Topic", 1);
    DBA_ARRAY folders;
    // With 0 only the values of the document's first part count, so B is not among the folders.
    ASSERT_EQ(attr->GetValueFolders(&folders, 0), S_OK);
    EXPECT_EQ(std::vector<DWORD>(folders.GetData(), folders.GetData() + folders.GetSize()),
              (std::vector<DWORD>{a}));
    // With 1 the parts are taken in turn, and within a part the values by position: A, then B and
    // A. The second A is kept, so callers must expect duplicates. The same array is passed again
    // and holds three entries, not four, so the call replaces what was in it.
    ASSERT_EQ(attr->GetValueFolders(&folders, 1), S_OK);
    EXPECT_EQ(std::vector<DWORD>(folders.GetData(), folders.GetData() + folders.GetSize()),
              (std::vector<DWORD>{a, b, a}));
    // An item's folders are its parents in the book.
    ASSERT_EQ(attr->SetCurObj(Item(book, child)), S_OK);
    ASSERT_EQ(attr->GetValueFolders(&folders, 0), S_OK);
    EXPECT_EQ(std::vector<DWORD>(folders.GetData(), folders.GetData() + folders.GetSize()),
              (std::vector<DWORD>{b}));
    // An attribute without a book has no folders.
    TavAttr* author = On("Author", 1);
    EXPECT_EQ(author->GetValueFolders(&folders, 0), E_FAIL);
}

}  // namespace
}  // namespace attribtest
