// The attributes store over a base made by the base maker: opening with
// its definition, "Docid.dat" built, read and kept in step, sort files,
// source paths, the values of documents as counts, lists and texts, their
// deletion, and the reference books' part in deleting documents, flushing
// and undoing. Every store ends closed and judged by the checker.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "classlib/services/errchain.h"
#include "classlib/services/sfcdate.h"
#include "engine/attrib/attrvaluelist.h"
#include "engine/attrib/docattribdb.h"
#include "engine/attrib/docattribrecord.h"
#include "engine/tests/attribkit.h"
#include "engine/tests/storekit.h"
#include "platform/win/lebytes.h"
#include "platform/win/testenv.h"
#include "recdb/tests/checkkit.h"
#include "tools/checker.h"

namespace {

using attribtest::ClFakeRefBook;
using attribtest::Entries;
using enginetest::ChainCodes;

// The order of the books matters: the tests take "Rub" as s_made[0] and "Ro" as s_made[1].
// Attributes 10, 11 and 12 hold their own texts, numbers and dates; 13 and 3 hold 32-bit item ids
// of a book.
const char kDefinition[] =
    "[Global]\n"
    "OpenMode=2\n"
    "[Global\\RefBooks\\Rub]\nRefBook=RubPath\nTypeRefBook=1\n"
    "[Global\\RefBooks\\Ro]\nRefBook=RoPath\nTypeRefBook=2\n"
    "[Global\\Attributes\\Text]\nTypeId=10\nType=1\nValueStg=1\n"
    "[Global\\Attributes\\Number]\nTypeId=11\nType=2\nValueStg=1\n"
    "[Global\\Attributes\\Date]\nTypeId=12\nType=3\nValueStg=1\n"
    "[Global\\Attributes\\Rubric]\nTypeId=13\nType=1\nValueStg=2\nRefBook=Rub\n"
    "[Global\\Attributes\\Header]\nTypeId=3\nType=1\nValueStg=0\nRefBook=Ro\n";

// Each test gets a fresh folder with an empty base and its definition, but no open store: it calls
// Open itself, in the mode it needs. Values are set on the store's current record, the one last
// made or found, so the helpers depend on the order of calls.
class AttribStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The error chain is not part of the fixture, so codes left by an earlier test would show
        // up in ChainCodes here.
        CleareError();
        ASSERT_EQ(enginetest::MakeStore("attrib", m_folder.Path(), "Attrib"), "");
        m_def = attribtest::WriteFile(m_folder, "Attrib.def", kDefinition);
    }
    void TearDown() override
    {
        // The base is judged only after the store has been flushed and closed, so the checker sees
        // what really reached the disc.
        Close();
        EXPECT_TRUE(checktest::BaseIsSound(m_folder.Path() + "ATTRIB.DBS"));
        CleareError();
    }
    // Closes the store before it, so a test may call this repeatedly. When opening fails m_store
    // stays set, and the test must release it and set it to null itself, because Close expects a
    // flush that succeeds.
    bool Open(ACC_OPEN_FLAG mode = ACC_OPEN_DEFAULT, bool tech = false)
    {
        Close();
        m_store = new DOC_ATTRIBUTES_DB;
        m_store->SetTech(tech);
        return m_store->Open(m_def.c_str(), m_folder.Path().c_str(), mode, 0);
    }
    // Flushes, closes and releases in that order, then sets m_store to null, so that the call from
    // TearDown does nothing after a test that has already closed its store.
    void Close()
    {
        if (!m_store)
            return;
        EXPECT_EQ(m_store->DbFlush(), 1) << ::testing::PrintToString(ChainCodes());
        EXPECT_TRUE(m_store->CloseDb());
        m_store->Release();
        m_store = nullptr;
    }
    // Looked up on each call, since every Open makes a new store with attributes of its own.
    ClAttribBase* A(int id) { return m_store->FindAttrib(id); }
    // Creates the document and sets the values of attribute id (texts).
    void Texts(ClDocId doc, int id, const std::vector<std::string>& values)
    {
        // CreateDoc also makes the new record the current one, which SetDocAttrib below writes to.
        // A failed ASSERT leaves only this helper; the test itself goes on.
        ASSERT_NE(m_store->CreateDoc(doc), 0u);
        for (size_t i = 0; i < values.size(); ++i)
            ASSERT_TRUE(m_store->SetDocAttrib(values[i].c_str(), A(id), static_cast<int>(i)))
                << ::testing::PrintToString(ChainCodes());
    }
    // Sets value i of the current record as four little-endian bytes, the form numbers and item
    // ids share. The caller must have made or found the document first.
    void Number(int id, int i, uint32_t value)
    {
        uint8_t bytes[4];
        LeStore32(bytes, value);
        ASSERT_TRUE(m_store->SetDocAttrib(bytes, A(id), i));
    }
    // A missing file reads as an empty text, so comparing with "" is how the tests say that there
    // is no file.
    std::string File(const char* name)
    {
        const containertest::Bytes bytes = containertest::ReadHostFile(m_folder.Path() + name);
        return std::string(bytes.begin(), bytes.end());
    }
    // Each value in the list carries its NUL, so its pointer can be taken as a C string and the
    // length is not needed.
    static std::vector<std::string> ListTexts(const uint8_t* list)
    {
        std::vector<std::string> out;
        ClAttrValueListReader reader(list, 0);
        const uint8_t* value;
        size_t length;
        while (reader.Next(&value, &length))
            out.emplace_back(reinterpret_cast<const char*>(value));
        return out;
    }

    // Members are destroyed in reverse order: the makers are put back before the folder object
    // goes, and by then TearDown has closed the store.
    containertest::TempFolder m_folder;
    attribtest::FakeRefBookMakers m_makers;
    std::string m_def;
    DOC_ATTRIBUTES_DB* m_store = nullptr;
};

// The documents are made as 3, 1, 2 to show that the list is ordered by id and not by creation.
// Document 2 differs from the others by the flag bit 0x10 alone, and that bit keeps it off the
// list.
TEST_F(AttribStoreTest, DocIdListBuiltSkippingHiddenDocumentsThenRead)
{
    // Filled in technical mode: "Docid.dat" is not touched.
    ASSERT_TRUE(Open(ACC_OPEN_EDIT, true));
    for (uint32_t doc : {3u, 1u, 2u}) {
        ASSERT_NE(m_store->CreateDoc(ClDocId(doc, 0)), 0u);
        Number(ATTR_ID_SYSTEMFLAG, 0, doc == 2 ? 0x110u : 0x100u);
    }
    Close();
    EXPECT_TRUE(containertest::ReadHostFile(m_folder.Path() + "Docid.dat").empty());

    // An open outside technical mode builds the missing file at once: two entries of two words
    // each, for documents 1 and 3.
    ASSERT_TRUE(Open()) << ::testing::PrintToString(ChainCodes());
    EXPECT_EQ(File("Docid.dat"), Entries({1, 0, 3, 0}));
    // The answer is a position counted from zero, and -1 for an id that the list does not hold,
    // even though document 2 has a record.
    EXPECT_EQ(m_store->GetDocNum(ClDocId(3, 0)), 1);
    EXPECT_EQ(m_store->GetDocNum(ClDocId(2, 0)), -1);

    // A new document joins the list at once, the file with the flush that
    // makes the records hold it; until then there is none.
    ASSERT_NE(m_store->CreateDoc(ClDocId(2, 0x10000)), 0u);
    // (2, 0x10000) sorts between (1, 0) and (3, 0), so it takes position 1 and moves document 3 to
    // position 2.
    EXPECT_EQ(m_store->GetDocNum(ClDocId(2, 0x10000)), 1);
    EXPECT_EQ(File("Docid.dat"), "");
    ASSERT_EQ(m_store->DbFlush(), 1);
    EXPECT_EQ(File("Docid.dat"), Entries({1, 0, 2, 0x10000, 3, 0}));
    Close();
}

// Technical mode leaves three records and no list file. Each case then puts its own file there,
// and whatever it holds, the store must open and give the same three ids.
TEST_F(AttribStoreTest, AListThatDisagreesWithTheRecordsIsBuiltAgainFromThem)
{
    ASSERT_TRUE(Open(ACC_OPEN_EDIT, true));
    for (uint32_t doc : {1u, 2u, 3u})
        ASSERT_NE(m_store->CreateDoc(ClDocId(doc, 0)), 0u);
    Close();
    // The list comes from discs and downloads: one that does not agree
    // with the records is built again from them, as a missing one is.
    const struct {
        const char* m_name;
        std::string m_bytes;
    } lists[] = {
        {"sound", Entries({1, 0, 2, 0, 3, 0})},
        {"a partial entry", Entries({1, 0, 2, 0, 3, 0, 7})},
        {"its last entry lost", Entries({1, 0, 2, 0})},
        {"an entry naming no record", Entries({1, 0, 2, 0, 7, 0})},
        {"an entry too many", Entries({1, 0, 2, 0, 3, 0, 7, 0})},
        {"out of order", Entries({2, 0, 1, 0, 3, 0})},
        {"zeros", std::string(24, '\0')},
    };
    // Size alone cannot tell the cases apart: the entry naming no record, the wrong order and the
    // zeros are all 24 bytes, three whole entries like the sound list. The partial entry makes 28
    // bytes, three entries and a half.
    for (const auto& list : lists) {
        SCOPED_TRACE(list.m_name);
        attribtest::WriteFile(m_folder, "Docid.dat", list.m_bytes);
        ASSERT_TRUE(Open());
        const ClDocIdArr* ids = m_store->GetAllDocsArray();
        // The ids are copied out and compared while the store that handed out the array is still
        // open.
        EXPECT_EQ(std::vector<ClDocId>(ids->GetData(), ids->GetData() + ids->GetSize()),
                  (std::vector<ClDocId>{ClDocId(1, 0), ClDocId(2, 0), ClDocId(3, 0)}));
        Close();
    }
    std::remove((m_folder.Path() + "Docid.dat").c_str());
}

// The second number of an id has the field in its high word and the sub-position in its low word.
// So 0x1FFFF is sub-position 0xFFFF of field 1, and the record it depends on is the one with the
// low word zero, 0x10000.
TEST_F(AttribStoreTest, AListNamesNoSubPositionRecordWithoutItsDocument)
{
    // A damaged store: the record of (2, 0x1FFFF) stands without the
    // document's own record (2, 0x10000), where every reader of the list
    // looks for its values; (3, 0xFFFF) has its document (3, 0).
    ASSERT_TRUE(Open(ACC_OPEN_EDIT, true));
    for (const ClDocId doc : {ClDocId(1, 0), ClDocId(2, 0x1FFFF), ClDocId(3, 0), ClDocId(3, 0xFFFF)})
        ASSERT_NE(m_store->CreateDoc(doc), 0u);
    Close();
    const std::vector<ClDocId> held{ClDocId(1, 0), ClDocId(3, 0), ClDocId(3, 0xFFFF)};
    const struct {
        const char* m_name;
        std::string m_bytes;
    } lists[] = {
        {"built from the records", ""},
        {"read naming it", Entries({1, 0, 2, 0x1FFFF, 3, 0, 3, 0xFFFF})},
    };
    // Empty bytes stand for no file at all, which makes the store build the list; the other case
    // makes it read a list that names the lone record. Both ways must end with the same three ids.
    for (const auto& list : lists) {
        SCOPED_TRACE(list.m_name);
        if (list.m_bytes.empty())
            std::remove((m_folder.Path() + "Docid.dat").c_str());
        else
            attribtest::WriteFile(m_folder, "Docid.dat", list.m_bytes);
        ASSERT_TRUE(Open());
        const ClDocIdArr* ids = m_store->GetAllDocsArray();
        ASSERT_NE(ids, nullptr);
        EXPECT_EQ(std::vector<ClDocId>(ids->GetData(), ids->GetData() + ids->GetSize()), held);
        // Being on the list is not enough: each id must also lead to a record, and zero would mean
        // there is none.
        for (const ClDocId id : held)
            EXPECT_NE(m_store->GetHandlDoc(id), 0u);
        Close();
    }
}

// The checker's pass over an attributes store: its plain files when they
// are there, and the counts of its values.
TEST_F(AttribStoreTest, CheckerJudgesTheListSortFilesAndValues)
{
    // Written over "Attrib.def", beside the base, because the checker is given only the path of
    // the base. Attribute 14 is the one that names SDate.dat as a sort file.
    m_def = attribtest::WriteFile(m_folder, "Attrib.def",
                                  std::string(kDefinition) +
                                      "[Global\\Attributes\\Sorted]\nTypeId=14\nType=3\nValueStg=1\nSortType=1\n"
                                      "FileSort=SDate.dat\n");
    // A "Docid.dat" entry is two words, so five words make 20 bytes, two entries and a half. A
    // sort file entry is three words, the id and then its order. In 0x10001 the low word 1 is a
    // sub-position, which is refused there, while 0x10000 is only a field and is sound.
    const struct {
        const char* file;
        std::string bytes;
        const char* complaint;  // null: sound
    } cases[] = {
        {"Docid.dat", Entries({1, 0, 2, 0}), nullptr},
        {"Docid.dat", Entries({1, 0, 2, 0, 3}), "Docid.dat: size: 20 bytes are not whole entries of 8"},
        {"Docid.dat", Entries({2, 0, 1, 0}), "Docid.dat: entry 1: is below the one before"},
        {"Docid.dat", Entries({2, 0, 2, 0}), "Docid.dat: entry 1: repeats the one before"},
        {"SDate.dat", Entries({1, 0x10000, 0, 2, 0, 1}), nullptr},
        {"SDate.dat", Entries({1, 0x10001, 0}), "SDate.dat: entry 0: has a sub-position"},
        {"SDate.dat", Entries({2, 0, 0, 1, 0, 1}), "SDate.dat: entry 1: is below the one before"},
    };
    for (const auto& c : cases) {
        attribtest::WriteFile(m_folder, c.file, c.bytes);
        std::vector<std::string> problems;
        const bool sound = ClCheckDatabase(m_folder.Path() + "ATTRIB.DBS", &problems);
        EXPECT_EQ(sound, c.complaint == nullptr) << c.file << " " << ::testing::PrintToString(problems);
        if (c.complaint) {
            // One fault must give exactly one complaint, not a chain of others that follow from
            // it.
            ASSERT_EQ(problems.size(), 1u);
            EXPECT_EQ(problems[0], m_folder.Path() + c.complaint);
        }
        // Removed so that the next case, which may be about the other file, is judged on its own
        // bytes alone.
        std::remove((m_folder.Path() + c.file).c_str());
    }

    // A count that does not agree with its bytes, in a record of its own.
    ASSERT_TRUE(Open(ACC_OPEN_EDIT, true));
    // Kept outside the block, since the record is found again by this address after the store has
    // been closed and opened anew.
    uint32_t address = 0;
    {
        // The block ends the record object before Close, as it is bound to the database of the
        // store being closed.
        REC_ATTR_FIELD bad;
        // The record calls answer 0 for success, the opposite of the store's own calls such as
        // Open and SetDocAttrib.
        ASSERT_EQ(bad.InitObject(m_store->GetDb(), nullptr), 0);
        ASSERT_EQ(bad.CreateRecord(), 0);
        // The first two bytes are the count, 3, low byte first. The three bytes after it hold only
        // "a" with its NUL and a "b" without one, too few for three texts.
        const uint8_t bytes[] = {3, 0, 'a', 0, 'b'};
        bad.m_typeId.SetValue(10);
        bad.m_attrField.AssignField(bytes, sizeof bytes);
        ASSERT_EQ(bad.WriteRecord(0), 0);
        address = bad.GetDba();
    }
    Close();
    std::vector<std::string> problems;
    EXPECT_FALSE(ClCheckDatabase(m_folder.Path() + "ATTRIB.DBS", &problems));
    EXPECT_NE(::testing::PrintToString(problems).find("AttrField: its count 3 does not agree with its 5 bytes"),
              std::string::npos)
        << ::testing::PrintToString(problems);
    // The bad record must be deleted again, or the check in TearDown would find the same fault and
    // fail the test.
    ASSERT_TRUE(Open(ACC_OPEN_EDIT, true));
    REC_ATTR_FIELD bad;
    ASSERT_EQ(bad.InitObject(m_store->GetDb(), nullptr), 0);
    ASSERT_EQ(bad.SetDba(address), 0);
    ASSERT_EQ(bad.DeleteRecord(0), 0);
}

TEST_F(AttribStoreTest, OpenRefusals)
{
    // Made by hand because the fixture's Open goes through the store's Open, while the refusal
    // wanted here is that of _OpenDb called directly after the definition was read.
    m_store = new DOC_ATTRIBUTES_DB;
    ASSERT_TRUE(m_store->ReadDefinition(m_def.c_str(), ACC_OPEN_DEFAULT));
    EXPECT_FALSE(m_store->_OpenDb(m_folder.Path().c_str(), ACC_OPEN_DEFAULT, 0));
    EXPECT_EQ(ChainCodes(), (std::vector<uint16_t>{8020, 8027}));
    CleareError();
    // Released without Close, whose expectations hold only for a store that did open. The chain is
    // cleared first so that the next refusal shows only its own code.
    m_store->Release();
    m_store = nullptr;

    // A sorted attribute whose file is missing: 8001 alone.
    m_def = attribtest::WriteFile(m_folder, "Sorted.def",
                                  std::string(kDefinition) +
                                      "[Global\\Attributes\\Sorted]\nTypeId=14\nType=3\nValueStg=1\nSortType=1\n"
                                      "FileSort=SDate.dat\n");
    EXPECT_FALSE(Open());
    EXPECT_EQ(ChainCodes(), (std::vector<uint16_t>{8001}));
    CleareError();
    m_store->Release();
    m_store = nullptr;
    // The base has no documents, yet an entry for document 1 is enough: opening needs the sort
    // file to be there and does not match its entries with the records.
    attribtest::WriteFile(m_folder, "SDate.dat", Entries({1, 0, 0}));
    EXPECT_TRUE(Open()) << ::testing::PrintToString(ChainCodes());
}

TEST_F(AttribStoreTest, SortFilesWrittenAndSearchedWithoutSubPosition)
{
    // The file must exist before Open, which refuses a sorted attribute without one. Its contents
    // do not matter, as WriteSortFile replaces them below.
    attribtest::WriteFile(m_folder, "SDate.dat", Entries({1, 0, 0}));
    m_def = attribtest::WriteFile(m_folder, "Sorted.def",
                                  std::string(kDefinition) +
                                      "[Global\\Attributes\\Sorted]\nTypeId=14\nType=3\nValueStg=1\nSortType=1\n"
                                      "FileSort=SDate.dat\n");
    ASSERT_TRUE(Open());
    // Document 2 has order 9, and field 2 of document 5 has order 7. The entries are given in
    // order of id, not of the order value, and are written just as they stand, three words each.
    const ORDER_ART_ID_ARR entries{{2, 0, 9}, {5, 0x20000, 7}};
    ASSERT_TRUE(m_store->WriteSortFile(entries, A(14)));
    EXPECT_EQ(File("SDate.dat"), Entries({2, 0, 9, 5, 0x20000, 7}));
    // Chooses the attribute whose file GetDocOrder searches, so it must come before the lookups.
    ASSERT_TRUE(m_store->SetSortIndex(14));
    // The sub-position is dropped before the search: 0x20003 becomes 0x20000, whose order is 7.
    // The field is kept, so 0x30000 below finds nothing and gives 0xFFFFFFFF.
    EXPECT_EQ(m_store->GetDocOrder(ClDocId(5, 0x20003)), 7u);
    EXPECT_EQ(m_store->GetDocOrder(ClDocId(5, 0x30000)), 0xFFFFFFFFu);
    EXPECT_EQ(m_store->GetDocOrder(ClDocId(2, 0)), 9u);
    // Attribute 10 has no sort file in the definition, so it cannot be chosen.
    EXPECT_FALSE(m_store->SetSortIndex(10));
    EXPECT_EQ(ChainCodes(), (std::vector<uint16_t>{8028}));
    CleareError();
}

TEST_F(AttribStoreTest, SourcePathsStoredInLowerCaseWithSlashes)
{
    ASSERT_TRUE(Open());
    ASSERT_NE(m_store->CreateDoc(ClDocId(7, 0)), 0u);
    ASSERT_TRUE(m_store->SetDocAttrib("A\\b\\C.HTM", A(ATTR_ID_PATH), 0));
    ASSERT_NE(m_store->CreateDoc(ClDocId(8, 0)), 0u);
    ASSERT_TRUE(m_store->SetDocAttrib("Other/D.htm", A(ATTR_ID_PATH), 0));
    EXPECT_STREQ(m_store->Id2FileName(ClDocId(7, 0)), "a/b/c.htm");
    // Found through the path index: the current record is another one.
    EXPECT_EQ(m_store->FileName2Id("a/B/c.htm"), ClDocId(7, 0));
    // The path asked for is changed in the same way as the stored one, so case and the kind of
    // slash do not matter in a lookup.
    EXPECT_EQ(m_store->FileName2Id("OTHER\\d.HTM"), ClDocId(8, 0));
    EXPECT_TRUE(m_store->FileName2Id("none.htm").IsUndef());
    // An unknown id gives null and an unknown path an undefined id; neither counts as an error, so
    // the chain stays empty.
    EXPECT_EQ(m_store->Id2FileName(ClDocId(9, 0)), nullptr);
    EXPECT_TRUE(ChainCodes().empty());
    // Renamed: the index follows.
    ASSERT_TRUE(m_store->FindArticle(ClDocId(7, 0)));
    // Writes to the current record, which is why document 7 had to be found first; otherwise the
    // new path would go to whichever document was current.
    ASSERT_TRUE(m_store->SetDocAttrib("new.htm", A(ATTR_ID_PATH), 0));
    EXPECT_TRUE(m_store->FileName2Id("a/b/c.htm").IsUndef());
    EXPECT_EQ(m_store->FileName2Id("NEW.htm"), ClDocId(7, 0));
    EXPECT_STREQ(m_store->GetAttribByDocId(ClDocId(7, 0), ATTR_ID_PATH, ';'), "new.htm");
    // Too long for the field: refused, the path kept.
    EXPECT_FALSE(m_store->SetDocAttrib(std::string(300, 'x').c_str(), A(ATTR_ID_PATH), 0));
    EXPECT_EQ(ChainCodes(), (std::vector<uint16_t>{8410, 8301}));
    CleareError();
    EXPECT_STREQ(m_store->Id2FileName(ClDocId(7, 0)), "new.htm");
}

TEST_F(AttribStoreTest, TextValuesCountedJoinedAndDeleted)
{
    ASSERT_TRUE(Open());
    const ClDocId doc(4, 0);
    ASSERT_NE(m_store->CreateDoc(doc), 0u);
    // Setting value 3 of an empty attribute fills places 0 to 2 with empty texts. That makes four
    // values, but the joined text leaves the empty ones out and is just "new".
    ASSERT_TRUE(m_store->SetDocAttrib("new", A(10), 3));
    // The calls that take the id by reference may change it, so they get a copy and doc stays as
    // it is.
    ClDocId id = doc;
    EXPECT_EQ(m_store->_GetDocAttribNum(id, A(10), 0), 4);
    EXPECT_STREQ(m_store->GetAttribByDocId(doc, 10, ';'), "new");

    Texts(ClDocId(5, 0), 10, {"a", "", "b"});
    EXPECT_STREQ(m_store->GetAttribByDocId(ClDocId(5, 0), 10, ';'), "a;b");
    // A separator of 0 joins the values with nothing between them.
    EXPECT_STREQ(m_store->GetAttribByDocId(ClDocId(5, 0), 10, 0), "ab");
    // The list form: each value with its NUL, then the empty text.
    EXPECT_EQ(std::string(m_store->GetAttribTextList(ClDocId(5, 0), 10), 5), std::string("a\0b\0\0", 5));

    Texts(ClDocId(6, 0), 10, {"a", "b", "c"});
    ClAttrValueListWriter gone;
    gone.AddText("b", 1);
    ASSERT_TRUE(m_store->DeleteDocAttribValues(ClDocId(6, 0), 10, gone.Finish(1)));
    id = ClDocId(6, 0);
    // A deleted value is emptied in its place, not taken out: the count stays 3 and "c" keeps
    // index 2. The list skips the empty place and so counts 2.
    EXPECT_EQ(m_store->_GetDocAttribNum(id, A(10), 0), 3);
    EXPECT_STREQ(static_cast<const char*>(m_store->_GetDocAttribId(id, A(10), 1, 0)), "");
    const uint8_t* list = m_store->GetAttribValue(ClDocId(6, 0), 10);
    EXPECT_EQ(AttrListCount(list), 2u);
    EXPECT_EQ(ListTexts(list), (std::vector<std::string>{"a", "c"}));
    EXPECT_TRUE(ChainCodes().empty());
}

TEST_F(AttribStoreTest, NumbersDatesAndTheFieldZeroFallback)
{
    ASSERT_TRUE(Open());
    ASSERT_NE(m_store->CreateDoc(ClDocId(9, 0)), 0u);
    // Places 0 and 1 are filled with zeros. Zero is a value like any other for a number, so all
    // three appear in the text and in the list.
    Number(11, 2, static_cast<uint32_t>(-7));
    uint8_t date[4];
    LeStore32(date, clDATE(2024, 3, 15).GetBufDate());
    // Place 0 is left without a date. Unlike a zero number it is skipped, so the text and the list
    // show one value.
    ASSERT_TRUE(m_store->SetDocAttrib(date, A(12), 1));
    ClDocId id(9, 0);
    EXPECT_EQ(m_store->_GetDocAttribNum(id, A(11), 0), 3);
    EXPECT_STREQ(m_store->GetAttribByDocId(ClDocId(9, 0), 11, ','), "0,0,-7");
    EXPECT_STREQ(m_store->GetAttribByDocId(ClDocId(9, 0), 12, ','), "15.03.2024");
    EXPECT_EQ(AttrListCount(m_store->GetAttribValue(ClDocId(9, 0), 11)), 3u);
    EXPECT_EQ(AttrListCount(m_store->GetAttribValue(ClDocId(9, 0), 12)), 1u);

    // Field 5 has no values of its own: those of field 0 answer, unless asked not to.
    ASSERT_NE(m_store->CreateDoc(ClDocId(9, 0x50000)), 0u);
    id = ClDocId(9, 0x50000);
    EXPECT_EQ(m_store->_GetDocAttribNum(id, A(11), 0), 3);
    // The call changes the id to the one whose values answered, here field 0. The id must
    // therefore be set again before each further question about field 5.
    EXPECT_EQ(id, ClDocId(9, 0));
    id = ClDocId(9, 0x50000);
    // With 1 as the last argument field 0 is not asked: the count is 0 and the value null.
    EXPECT_EQ(m_store->_GetDocAttribNum(id, A(11), 1), 0);
    EXPECT_EQ(m_store->_GetDocAttribId(id, A(11), 2, 1), nullptr);
    id = ClDocId(9, 0x50000);
    const void* value = m_store->_GetDocAttribId(id, A(11), 2, 0);
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(LeLoad32(static_cast<const uint8_t*>(value)), static_cast<uint32_t>(-7));
}

TEST_F(AttribStoreTest, IdValuesWithTheirReferenceBook)
{
    ASSERT_TRUE(Open());
    ClFakeRefBook* rubrics = ClFakeRefBook::s_made[0];
    // Item 7, set below, is given no name on purpose: it stays a value of the document but cannot
    // appear in its texts.
    rubrics->m_names = {{5, "Пять"}, {6, "Шесть"}};
    ASSERT_NE(m_store->CreateDoc(ClDocId(1, 0)), 0u);
    Number(13, 0, 5);
    Number(13, 1, 6);
    Number(13, 2, 7);
    Number(3, 0, 42);
    EXPECT_STREQ(m_store->GetAttribByDocId(ClDocId(1, 0), 13, '|'), "Пять|Шесть");
    // With one byte to a letter this is 4 + 1 + 5 + 1 + 1 = 12 bytes, the last one being the
    // closing empty text.
    EXPECT_EQ(std::string(m_store->GetAttribTextList(ClDocId(1, 0), 13), 12), std::string("Пять\0Шесть\0\0", 12));
    const uint8_t* list = m_store->GetAttribValue(ClDocId(1, 0), 13);
    // Three ids of four bytes and the four bytes of the count make 16. The id without a name is
    // included, since the list carries ids and not names.
    EXPECT_EQ(AttrListLength(list), 4u * 3 + 4);
    EXPECT_EQ(AttrListCount(list), 3u);
    // The attribute with type id 3: a header carrying its first value.
    list = m_store->GetAttribValue(ClDocId(1, 0), 3);
    // A length of 4 leaves room for the count alone, and in its place stands the value 42 itself.
    EXPECT_EQ(AttrListLength(list), 4u);
    EXPECT_EQ(AttrListCount(list), 42u);

    ClAttrValueListWriter gone;
    gone.AddU32(6);
    ASSERT_TRUE(m_store->DeleteDocAttribValues(ClDocId(1, 0), 13, gone.Finish(1)));
    // 6 has been deleted and 7 has no name, so one text is left.
    EXPECT_STREQ(m_store->GetAttribByDocId(ClDocId(1, 0), 13, '|'), "Пять");

    // With its book closed the attribute gives an empty list and an empty text, not null. Each of
    // the two questions adds one 8057 to the chain.
    rubrics->m_open = false;
    list = m_store->GetAttribValue(ClDocId(1, 0), 13);
    EXPECT_EQ(AttrListLength(list), 0u);
    EXPECT_STREQ(m_store->GetAttribByDocId(ClDocId(1, 0), 13, '|'), "");
    EXPECT_EQ(ChainCodes(), (std::vector<uint16_t>{8057, 8057}));
    CleareError();
    rubrics->m_open = true;
}

TEST_F(AttribStoreTest, ValuesBeyondTheBuffersAreRefusedWhole)
{
    ASSERT_TRUE(Open());
    const std::string big(3000, 'x');
    // These take 6 and 3001 bytes with their NULs. Another 3001 would make 6008, well over the
    // field's 4088.
    Texts(ClDocId(2, 0), 10, {"first", big});
    // The field holds 4088 bytes: a third big text does not fit and nothing changes.
    EXPECT_FALSE(m_store->SetDocAttrib(big.c_str(), A(10), 2));
    EXPECT_EQ(ChainCodes(), (std::vector<uint16_t>{8563}));
    CleareError();
    ClDocId id(2, 0);
    EXPECT_EQ(m_store->_GetDocAttribNum(id, A(10), 0), 2);
    // A list stops at the last value that fits the 4096-byte block.
    std::vector<std::string> many(1100, "a");
    // In the field each "a" takes 2 bytes, so 1100 of them need 2200 and fit. In the list each
    // takes 4, its length and its text, and 4400 bytes do not fit the block.
    Texts(ClDocId(3, 0), 10, many);
    const uint8_t* list = m_store->GetAttribValue(ClDocId(3, 0), 10);
    EXPECT_EQ(AttrListCount(list), (kAttrValueBufSize - kAttrValueHeader) / 4);
    EXPECT_EQ(AttrListLength(list), 4 + AttrListCount(list) * 4);
    // The shortened list is still returned and usable; the code on the chain is what tells that
    // values were left out.
    EXPECT_EQ(ChainCodes(), (std::vector<uint16_t>{8563}));
    CleareError();
    // A text stops before the name that would not fit.
    ClFakeRefBook* rubrics = ClFakeRefBook::s_made[0];
    for (uint32_t item = 1; item <= 50; ++item) {
        rubrics->m_names[item] = std::string(99, 'n');
        Number(13, static_cast<int>(item - 1), item);
    }
    // Each name takes 99 bytes and a separator. Forty make 3999 without the last separator;
    // forty-one would make 4099, more than 4096.
    EXPECT_EQ(std::strlen(m_store->GetAttribByDocId(ClDocId(3, 0), 13, ';')), 40u * 100 - 1);
    EXPECT_EQ(ChainCodes(), (std::vector<uint16_t>{8563}));
    CleareError();
}

TEST_F(AttribStoreTest, DeletingADocumentReachesWritableBooksAndTheList)
{
    ASSERT_TRUE(Open());
    Texts(ClDocId(1, 0), 10, {"one"});
    Texts(ClDocId(2, 0), 10, {"two", "more"});
    ClFakeRefBook::s_made[1]->m_open = false;  // "Ro" cannot be written
    // DeleteCurrentDoc takes no id, so the document to delete must be made the current one first.
    ASSERT_TRUE(m_store->FindArticle(ClDocId(2, 0)));
    ASSERT_TRUE(m_store->DeleteCurrentDoc()) << ::testing::PrintToString(ChainCodes());
    // The closed book is passed over without failing the deletion; only the open one was asked to
    // delete its document.
    EXPECT_EQ(ClFakeRefBook::s_deleted, (std::vector<std::string>{"Rub"}));
    EXPECT_EQ(m_store->GetDocNum(ClDocId(2, 0)), -1);
    // As with a new document, the file is gone from the moment the list changes until the flush
    // writes it again.
    EXPECT_EQ(File("Docid.dat"), "");
    ASSERT_EQ(m_store->DbFlush(), 1);
    EXPECT_EQ(File("Docid.dat"), Entries({1, 0}));
    EXPECT_FALSE(m_store->FindArticle(ClDocId(2, 0)));
    EXPECT_STREQ(m_store->GetAttribByDocId(ClDocId(1, 0), 10, ';'), "one");
    ClFakeRefBook::s_made[1]->m_open = true;
}

// A search knows a document of the base by its number alone while the
// list holds each number from its first to its last once: the answer
// follows the list as documents are made and deleted, and a second entry
// of one document (a sub-position) breaks the run as a gap does.
TEST_F(AttribStoreTest, TheListTellsWhetherItIsOneRunOfDocuments)
{
    ASSERT_TRUE(Open());
    ASSERT_NE(m_store->GetAllDocsArray(), nullptr);
    EXPECT_FALSE(m_store->DocIdArrIsRun()) << "empty";
    // The steps build on each other, so their order matters. The numbers on the list go 4; 4 5; 3
    // 4 5; 3 4 5 7; 3 4 5 6 7; 4 5 6 7; 4 6 7; 4 5 6 7; 4 5 6; and last 4 5 5 6, where 5 stands
    // twice.
    const struct {
        const char* m_name;
        ClDocId m_doc;
        bool m_make;  // else delete
        bool m_run;
    } steps[] = {
        {"the first", ClDocId(4, 0), true, true},
        {"the next", ClDocId(5, 0), true, true},
        {"one before", ClDocId(3, 0), true, true},
        {"a gap", ClDocId(7, 0), true, false},
        {"the gap filled", ClDocId(6, 0), true, true},
        {"the first deleted", ClDocId(3, 0), false, true},
        {"one inside deleted", ClDocId(5, 0), false, false},
        {"made again", ClDocId(5, 0), true, true},
        {"the last deleted", ClDocId(7, 0), false, true},
        {"a sub-position", ClDocId(5, 0xFFFF), true, false},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.m_name);
        if (step.m_make) {
            ASSERT_NE(m_store->CreateDoc(step.m_doc), 0u);
        } else {
            ASSERT_TRUE(m_store->FindArticle(step.m_doc));
            ASSERT_TRUE(m_store->DeleteCurrentDoc()) << ::testing::PrintToString(ChainCodes());
        }
        EXPECT_EQ(m_store->DocIdArrIsRun(), step.m_run);
    }
    // A list read again when the store opens is judged anew.
    Close();
    ASSERT_TRUE(Open());
    ASSERT_NE(m_store->GetAllDocsArray(), nullptr);
    // The two entries of document 5 were saved with the list, so the store just opened finds no
    // run either.
    EXPECT_FALSE(m_store->DocIdArrIsRun());
}

TEST_F(AttribStoreTest, UndoAndFlushFailWhenAnyPartFails)
{
    // A compound file, which can undo.
    containertest::TempFolder other;
    ASSERT_EQ(enginetest::MakeStore("attrib", other.Path(), "Attrib", ClBaseForm::kCompoundFile), "");
    m_def = attribtest::WriteFile(other, "Attrib.def", kDefinition);
    // Not made through the fixture's Open, which would open the base in m_folder. That base stays
    // unused here and is the one TearDown judges.
    m_store = new DOC_ATTRIBUTES_DB;
    ASSERT_TRUE(m_store->Open(m_def.c_str(), other.Path().c_str(), ACC_OPEN_DEFAULT, 0));
    // One book that cannot undo is enough to fail the undo of the whole store.
    ClFakeRefBook::s_made[1]->m_undo = 0;
    EXPECT_FALSE(m_store->DbUndo());
    ClFakeRefBook::s_made[1]->m_undo = 1;
    CleareError();
    EXPECT_TRUE(m_store->DbUndo());
    // The answer -1 is not zero and still counts as a failed flush. It must be set back to 1
    // before Close, which expects the flush to succeed.
    ClFakeRefBook::s_made[0]->m_flush = -1;
    EXPECT_FALSE(m_store->DbFlush());
    ClFakeRefBook::s_made[0]->m_flush = 1;
    CleareError();
    Close();
    // TearDown looks only at m_folder, so this base has to be checked here, after it is closed.
    EXPECT_TRUE(checktest::BaseIsSound(other.Path() + "ATTRIB.DBS"));
}

// Documents attached to folders of an attribute's reference book gain the
// folders' values after the ones they have; detached, they lose them. An
// attribute whose values are the folders themselves registers nothing.
TEST_F(AttribStoreTest, AttachAndDetachKeepValuesInStepWithFolders)
{
    // The three books take places 0, 1 and 2 of s_made in this order. Attribute 13 takes the ids
    // of the folders, attribute 10 their names, and attribute 15 has the folders themselves as
    // values.
    m_def = attribtest::WriteFile(m_folder, "Books.def",
                                  "[Global]\nOpenMode=2\n"
                                  "[Global\\RefBooks\\Rub]\nRefBook=RubPath\nTypeRefBook=1\n"
                                  "[Global\\RefBooks\\Tx]\nRefBook=TxPath\nTypeRefBook=2\n"
                                  "[Global\\RefBooks\\F]\nRefBook=FPath\nTypeRefBook=4\n"
                                  "[Global\\Attributes\\Rubric]\nTypeId=13\nType=1\nValueStg=2\nRefBook=Rub\n"
                                  "[Global\\Attributes\\Text]\nTypeId=10\nType=1\nValueStg=1\nRefBook=Tx\n"
                                  "[Global\\Attributes\\Folders]\nTypeId=15\nType=1\nValueStg=3\nRefBook=F\n");
    ASSERT_TRUE(Open());
    ASSERT_EQ(ClFakeRefBook::s_made.size(), 3u);
    ClFakeRefBook* rubrics = ClFakeRefBook::s_made[0];
    ClFakeRefBook* texts = ClFakeRefBook::s_made[1];
    EXPECT_FALSE(ClFakeRefBook::s_made[2]->HasCallbacks());
    containertest::TempFolder books;
    // The callbacks name a document by its address in the book, so the fake needs a real record
    // database in which document 1 has a record.
    ASSERT_TRUE(rubrics->OpenRecords(books.Path()));
    const uint32_t doc = rubrics->CreateDoc(ClDocId(1, 0));
    ASSERT_NE(doc, 0u);
    rubrics->m_folders = {{100, {REF_BOOK_ID(5), "Пять"}}, {101, {ROOT_BOOK_ID, "Корень"}}};
    texts->m_folders = rubrics->m_folders;
    ASSERT_NE(m_store->CreateDoc(ClDocId(1, 0)), 0u);
    // A value of its own, set first, shows that attaching appends: 9 stays at place 0, folder 100
    // adds 5 at place 1, and folder 101 adds the root id, read back as 0xFFFFFFFF, at place 2.
    Number(13, 0, 9);

    const uint32_t both[] = {100, 101};
    rubrics->FireAttach(2, both, doc);
    ClDocId id(1, 0);
    ASSERT_EQ(m_store->_GetDocAttribNum(id, A(13), 1), 3);
    EXPECT_EQ(LeLoad32(static_cast<const uint8_t*>(m_store->_GetDocAttribId(id, A(13), 1, 1))), 5u);
    EXPECT_EQ(LeLoad32(static_cast<const uint8_t*>(m_store->_GetDocAttribId(id, A(13), 2, 1))), 0xFFFFFFFFu);
    // Only the attribute's own book reaches it.
    texts->FireAttach(1, both, doc);
    EXPECT_STREQ(m_store->GetAttribByDocId(ClDocId(1, 0), 10, ';'), "");
    // The count 1 takes only the first folder of the array, 100. So the 5 goes, while 9 and the
    // root id remain.
    rubrics->FireDetach(1, both, doc);
    EXPECT_EQ(AttrListCount(m_store->GetAttribValue(ClDocId(1, 0), 13)), 2u);

    // A text attribute gains the folders' names; with attaching off, nothing.
    containertest::TempFolder textBooks;
    ASSERT_TRUE(texts->OpenRecords(textBooks.Path()));
    const uint32_t textDoc = texts->CreateDoc(ClDocId(1, 0));
    ASSERT_NE(textDoc, 0u);
    const uint32_t five[] = {100};
    // The answer is the setting before the call: 1 here, since attaching starts switched on, and 0
    // when it is switched on again below.
    EXPECT_EQ(A(10)->EnableOnAttachDoc(0), 1);
    texts->FireAttach(1, five, textDoc);
    EXPECT_STREQ(m_store->GetAttribByDocId(ClDocId(1, 0), 10, ';'), "");
    EXPECT_EQ(A(10)->EnableOnAttachDoc(1), 0);
    texts->FireAttach(1, five, textDoc);
    EXPECT_STREQ(m_store->GetAttribByDocId(ClDocId(1, 0), 10, ';'), "Пять");
    texts->FireDetach(1, five, textDoc);
    EXPECT_STREQ(m_store->GetAttribByDocId(ClDocId(1, 0), 10, ';'), "");
    EXPECT_TRUE(ChainCodes().empty()) << ::testing::PrintToString(ChainCodes());
    // Both books are closed by hand because their folders are locals that go when the test body
    // ends, before TearDown, and their bases must be judged while they still exist.
    texts->CloseDb();
    EXPECT_TRUE(checktest::BaseIsSound(textBooks.Path() + "REFBOOK.DBS"));
    rubrics->CloseDb();
    EXPECT_TRUE(checktest::BaseIsSound(books.Path() + "REFBOOK.DBS"));
}

TEST_F(AttribStoreTest, SearchConnectionWalksEveryRecord)
{
    ASSERT_TRUE(Open());
    // Made as 4, then 2, to show that the walk follows the ids and not the order of creation.
    for (uint32_t doc : {4u, 2u})
        ASSERT_NE(m_store->CreateDoc(ClDocId(doc, 0)), 0u);
    SEARCH_CON* con = m_store->CreateSearchCon(REF_BOOK_ID(), nullptr);
    ASSERT_NE(con, nullptr);
    ASSERT_TRUE(con->Reset());
    ClDocId id;
    ASSERT_TRUE(con->GetDocId(id));
    EXPECT_EQ(id, ClDocId(2, 0));
    // There is no document 3, yet the call answers 0 and leaves the connection on the next higher
    // id, 4.
    EXPECT_EQ(con->Find(3, 0, 8), 0);
    ASSERT_TRUE(con->GetDocId(id));
    EXPECT_EQ(id, ClDocId(4, 0));
    // The caller owns the connection and deletes it before TearDown closes the store it came from.
    delete con;
}

}  // namespace
