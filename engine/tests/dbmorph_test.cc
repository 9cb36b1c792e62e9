// The word dictionary's record form over a store the base maker made, in
// every container (plain files and NAME.STG written through the store; the
// cabinet packed from the written plain files and read only): words
// numbered from (1, 1), glossaries stored and read back through ART_GLOSS,
// a stored count beyond the entries, the positions of query words read
// from a glossary that holds a lexeme and a literal word with equal low
// parts, the refusals 7058/7059, 7060 and 7061 leaving a given output
// alone, and an index that fails to open leaving the store and its
// dictionary open. Every store ends with the checker.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "classlib/services/errchain.h"
#include "engine/wordindex/artgloss.h"
#include "engine/wordindex/dbmorph.h"
#include "engine/wordindex/dbmorphrecord.h"
#include "engine/wordindex/morphdict.h"
#include "engine/tests/morphkit.h"
#include "engine/tests/refbookkit.h"
#include "engine/tests/storekit.h"
#include "recdb/dbfieldtyped.h"
#include "recdb/dblongfield.h"
#include "recdb/tests/checkkit.h"
#include "recdb/tests/containerkit.h"
#include "tools/cabform.h"

namespace {

using enginetest::ChainCodes;
using morphtest::Id;

using refbooktest::Container;

struct MorphEntry {
    REF_BOOK_ID id;
    std::vector<DWORD> positions;
    bool operator==(const MorphEntry&) const = default;
};

void PrintTo(const MorphEntry& e, std::ostream* out)
{
    *out << "(" << e.id.GetHightId() << "," << e.id.GetLowId() << ")" << testing::PrintToString(e.positions);
}

std::vector<DWORD> Values(const A_COORD& coord) { return {coord.GetData(), coord.GetData() + coord.GetSize()}; }

std::vector<MorphEntry> Entries(ART_GLOSS& gloss)
{
    std::vector<MorphEntry> entries;
    for (INT_PTR i = 0; i < gloss.GetSize(); ++i)
        entries.push_back({gloss.GetMorphInfo(i).GetIdl(), Values(gloss.GetMorphInfo(i).rGetArrayCoord())});
    return entries;
}

void Fill(ART_GLOSS* gloss, const std::vector<MorphEntry>& entries)
{
    for (const MorphEntry& e : entries) {
        MORPH_INFO word;
        word.SetIdl(e.id.GetBookId());
        for (DWORD p : e.positions)
            word.AddCoordinate(p);
        gloss->Add(word);
    }
}

// Document 5's glossary: the literal words (1, 1) and (1, 7) beside the
// lexeme (0, 7), in id order as a compressed glossary is stored.
const std::vector<MorphEntry> kDoc5 = {
    {Id(0, 7), {3, 10}}, {Id(1, 1), {1, 2}}, {Id(1, 2), {20}}, {Id(1, 7), {4, 70000}}};

class DbMorphTest : public ::testing::TestWithParam<Container> {
protected:
    void SetUp() override
    {
        CleareError();
        const ClBaseForm form = GetParam() == Container::kStg ? ClBaseForm::kCompoundFile : ClBaseForm::kPlainFiles;
        ASSERT_EQ(enginetest::MakeStore("morph", m_folder.Path(), "Morph", form), "");
        m_read = m_folder.Path();
    }
    void TearDown() override
    {
        Close();
        CleareError();
        EXPECT_TRUE(checktest::BaseIsSound(m_read + "MORPH.DBS"));
    }
    void Open(const std::string& folder, ACC_OPEN_FLAG mode)
    {
        Close();
        m_store = new DB_MORPH;
        ASSERT_EQ(m_store->_OpenDb(folder.c_str(), mode, 0), 1) << testing::PrintToString(ChainCodes());
    }
    void Close()
    {
        if (m_store)
            m_store->Release();
        m_store = nullptr;
    }
    // A document record with the glossary stored: its handle.
    uint32_t Store(uint32_t document, const std::vector<MorphEntry>& entries)
    {
        const uint32_t handle = m_store->CreateDoc(ClDocId(document, 0));
        EXPECT_NE(handle, 0u);
        ART_GLOSS gloss;
        Fill(&gloss, entries);
        EXPECT_EQ(gloss.StoreGlossary(m_store), 1) << testing::PrintToString(ChainCodes());
        return handle;
    }
    // The words and glossaries every test reads: written, flushed and, for
    // the cabinet, packed; the store is then opened for reading.
    void Prepare()
    {
        Open(m_folder.Path(), ACC_OPEN_EDIT);
        const uint32_t home = m_store->CreateFolder("дом", {});
        EXPECT_NE(home, 0u);
        EXPECT_EQ(m_store->GetFolderId(home), Id(1, 1));
        EXPECT_EQ(m_store->CreateFolder("дом", {}), m_store->FindFolderById(Id(1, 1)));  // found, not made again
        EXPECT_NE(m_store->CreateFolder("лес", {}), 0u);
        EXPECT_NE(m_store->CreateFolder("берег", Id(1, 7)), 0u);
        EXPECT_NE(m_store->CreateFolder("дома", Id(0, 7)), 0u);
        EXPECT_EQ(Word("лес"), Id(1, 2));
        EXPECT_EQ(m_store->CreateFolder("", {}), 0u);
        EXPECT_EQ(ChainCodes(), (std::vector<uint16_t>{7058, 7059}));
        CleareError();

        m_doc5 = Store(5, kDoc5);
        Store(6, {});
        // A count raised by an entry added but never closed: two entries, count 3.
        m_doc7 = Store(7, {{Id(1, 1), {8}}, {Id(1, 2), {9}}});
        MORPH_INFO extra;
        extra.SetIdl(1, 3);
        ASSERT_EQ(m_store->OpenGlossary(1), 1);
        ASSERT_EQ(m_store->AddElementGlossary(extra), 1);
        EXPECT_EQ(m_store->GetNumElemenGloss(), 3);
        m_doc8 = m_store->CreateDoc(ClDocId(8, 0));
        ASSERT_EQ(m_store->DbFlush(), 1);
        Close();
        // Document 8's glossary is damaged: one entry counted, 7 bytes stored.
        DamageGlossary(m_doc8);

        if (GetParam() == Container::kCabinet) {
            std::string error;
            ASSERT_TRUE(ClPackCabinet(m_folder.Path(), "MORPH", m_packed.Path(), &error)) << error;
            m_read = m_packed.Path();
        }
        Open(m_read, ACC_OPEN_READ);
    }
    void DamageGlossary(uint32_t handle)
    {
        DB_DATA_BASE* db = new DB_DATA_BASE((m_folder.Path() + "Morph").c_str(), DB_OPEN_WRITE, 0);
        {
            DB_LONG_FIELD gloss("Gloss");
            DB_ULONG_FIELD count("NumElementGloss");
            DB_RECORD doc(db, "Field");
            ASSERT_EQ(doc.AddFields({&count}), 0);
            ASSERT_TRUE(gloss.InitLongField(db, &doc));
            ASSERT_EQ(doc.SetDba(handle), 0);
            const uint8_t bytes[7] = {0, 1, 0, 0, 0, 9, 1};
            ASSERT_TRUE(gloss.AssignField(bytes, sizeof bytes));
            count.SetValue(1);
            ASSERT_EQ(doc.WriteRecord(0), 0);
        }
        EXPECT_EQ(db->DbFlush(), 1);
        db->Release();
    }
    REF_BOOK_ID Word(const char* text) { return m_store->GetFolderId(m_store->FindFolderByName(text, 1)); }
    // The positions GetCoord_DB gives document 5 for these ids.
    std::vector<DWORD> Positions(const std::vector<REF_BOOK_ID>& ids)
    {
        FULL_REF_BOOK_ID_ARR array;
        for (const REF_BOOK_ID& id : ids)
            array.AddFullRefId(id, m_store);
        std::unique_ptr<A_COORD> out(m_store->GetCoord_DB(m_doc5, &array, nullptr, 0));
        EXPECT_NE(out, nullptr);
        return out ? Values(*out) : std::vector<DWORD>{99};
    }

    containertest::TempFolder m_folder;
    containertest::TempFolder m_packed;
    std::string m_read;
    DB_MORPH* m_store = nullptr;
    uint32_t m_doc5 = 0;
    uint32_t m_doc7 = 0;
    uint32_t m_doc8 = 0;
};

TEST_P(DbMorphTest, WordsAreNumberedFromOneOne)
{
    Prepare();
    EXPECT_STREQ(m_store->GetDbName(), "Morph");
    EXPECT_EQ(Word("дом"), Id(1, 1));
    EXPECT_EQ(Word("лес"), Id(1, 2));
    EXPECT_EQ(Word("берег"), Id(1, 7));
    EXPECT_EQ(Word("дома"), Id(0, 7));
    EXPECT_STREQ(m_store->GetFolderName(m_store->FindFolderById(Id(1, 1))), "дом");
    EXPECT_EQ(ERRORS::GetLastErrors(), nullptr);
}

TEST_P(DbMorphTest, GlossariesReadBackAsStored)
{
    Prepare();
    struct Case {
        uint32_t document;
        std::vector<MorphEntry> entries;
    };
    const Case cases[] = {
        {5, kDoc5},
        {6, {}},
        // The count says 3; the two entries stored are kept and the answer is 1.
        {7, {{Id(1, 1), {8}}, {Id(1, 2), {9}}}},
    };
    for (const Case& c : cases) {
        ASSERT_NE(m_store->GetDocId(m_store->GetHandlDoc(ClDocId(c.document, 0))).GetArtId(), 0u);
        ART_GLOSS gloss;
        Fill(&gloss, {{Id(9, 9), {1}}});  // replaced by what is read
        EXPECT_EQ(gloss.ReStoreGlossary(m_store), 1) << c.document;
        EXPECT_EQ(Entries(gloss), c.entries) << c.document;
        EXPECT_EQ(ERRORS::GetLastErrors(), nullptr);
    }
    // A damaged entry: 7460, and the glossary is not restored.
    ASSERT_NE(m_store->GetDocId(m_doc8).GetArtId(), 0u);
    ART_GLOSS damaged;
    EXPECT_EQ(damaged.ReStoreGlossary(m_store), 0);
    EXPECT_EQ(ChainCodes(), (std::vector<uint16_t>{7460}));
    CleareError();
}

// A lexeme (0, 7) and a literal word (1, 7) share a low part; each query
// word gets its own positions.
TEST_P(DbMorphTest, PositionsComeFromTheGlossaryByWholeIds)
{
    Prepare();
    struct Case {
        std::vector<REF_BOOK_ID> ids;
        std::vector<DWORD> positions;
    };
    const Case cases[] = {
        {{Id(0, 7)}, {3, 10}},
        {{Id(1, 7)}, {4, 70000}},
        {{Id(1, 7), Id(0, 7)}, {3, 4, 10, 70000}},
        {{Id(1, 1), Id(1, 1), Id(1, 2)}, {1, 2, 20}},
        {{Id(0, 1)}, {}},  // the lexeme beside the literal word (1, 1)
        {{Id(1, 9)}, {}},
        {{}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Positions(c.ids), c.positions) << testing::PrintToString(c.ids.size());

    // Through the query's groups, with no index files open.
    Close();
    m_store = new DB_MORPH;
    ClWordIndexFiles files = morphtest::Build({{{"x", {0, 1}}}, {{1, 0, {{{0, 1}, {1}}}}}});
    files.m_wrd.resize(3);  // too short: the index fails to open
    std::string why;
    ASSERT_EQ(WordIndexWriteFiles(files, m_read, &why), 0) << why;
    EXPECT_EQ(m_store->_OpenDb(m_read.c_str(), ACC_OPEN_READ, 0), 0);
    FULL_REF_BOOK_ID_ARR lexeme, literal;
    lexeme.AddFullRefId(Id(0, 7), m_store);
    literal.AddFullRefId(Id(1, 2), m_store);
    FULL_REF_BOOK_ID_ARR_PTR near;
    near.Add(&lexeme);
    near.Add(&literal);
    FULL_REF_BOOK_ID_ARR3 groups;
    groups.Add(&near);
    A_COORD out;
    out.Add(77);
    EXPECT_EQ(m_store->GetCoord(5, 0, &groups, &out, 0), &out);
    EXPECT_EQ(Values(out), (std::vector<DWORD>{3, 10, 20}));
    EXPECT_EQ(m_store->GetCoord_File(5, 0, &groups, &out, 0), nullptr);
    // The store and its dictionary stay open without the index.
    EXPECT_TRUE(m_store->IsDbOpen(nullptr, ACC_OPEN_READ));
    MORPH_DICT* dict = nullptr;
    ASSERT_EQ(m_store->GetMorphDict(&dict), S_OK);
    dict->Release();
    EXPECT_EQ(m_store->GetCoord(99, 0, &groups, &out, 0), nullptr);  // no such document
    EXPECT_EQ(ChainCodes(), (std::vector<uint16_t>{7060}));
    CleareError();
    lexeme.RemoveAll();
    literal.RemoveAll();
}

// Neither refusal frees or fills a given output.
TEST_P(DbMorphTest, RefusedRecordsLeaveTheOutputAlone)
{
    Prepare();
    FULL_REF_BOOK_ID_ARR ids;
    ids.AddFullRefId(Id(1, 1), m_store);
    struct Case {
        const char* what;
        uint32_t handle;
        std::vector<uint16_t> codes;
    };
    const Case cases[] = {
        {"no handle", 0, {7060}},
        {"a word's record", m_store->FindFolderByName("дом", 1), {7060}},
        {"a damaged glossary", m_doc8, {7460, 7061}},
    };
    for (const Case& c : cases) {
        A_COORD out;
        out.Add(42);
        EXPECT_EQ(m_store->GetCoord_DB(c.handle, &ids, &out, 0), nullptr) << c.what;
        EXPECT_EQ(Values(out), std::vector<DWORD>{42}) << c.what;
        EXPECT_EQ(ChainCodes(), c.codes) << c.what;
        CleareError();
        EXPECT_EQ(m_store->GetCoord_DB(c.handle, &ids, nullptr, 0), nullptr) << c.what;
        CleareError();
    }
    ids.RemoveAll();
}

INSTANTIATE_TEST_SUITE_P(Containers, DbMorphTest,
                         ::testing::Values(Container::kPlain, Container::kStg, Container::kCabinet),
                         [](const auto& info) {
                             return info.param == Container::kPlain ? "plain"
                                    : info.param == Container::kStg ? "stg"
                                                                     : "cabinet";
                         });

// A record keeps the first glossary stored on it (7462 for a second), and
// an entry whose positions cannot be packed is refused with 7463.
TEST(DbMorphGlossTest, GlossariesThatCannotBeStoredAreRefused)
{
    CleareError();
    containertest::TempFolder folder;
    ASSERT_EQ(enginetest::MakeStore("morph", folder.Path(), "Morph"), "");
    DB_MORPH* store = new DB_MORPH;
    ASSERT_EQ(store->_OpenDb(folder.Path().c_str(), ACC_OPEN_EDIT, 0), 1);
    const uint32_t handle = store->CreateDoc(ClDocId(3, 0));
    ASSERT_NE(handle, 0u);
    ART_GLOSS gloss;
    Fill(&gloss, {{Id(1, 1), {5}}});
    ASSERT_EQ(gloss.StoreGlossary(store), 1);
    // A second glossary cannot be stored over the first.
    EXPECT_EQ(gloss.StoreGlossary(store), 0);
    EXPECT_EQ(ChainCodes().back(), 7462);
    CleareError();
    // Positions that cannot be packed (not ascending) are refused.
    ART_GLOSS unsorted;
    Fill(&unsorted, {{Id(1, 1), {5, 2}}});
    EXPECT_NE(store->CreateDoc(ClDocId(4, 0)), 0u);
    EXPECT_EQ(unsorted.StoreGlossary(store), 0);
    EXPECT_EQ(ChainCodes(), (std::vector<uint16_t>{7463}));
    CleareError();
    ASSERT_EQ(store->DbFlush(), 1);
    store->Release();
    CleareError();
    EXPECT_TRUE(checktest::BaseIsSound(folder.Path() + "MORPH.DBS"));
}

// A store that is not open makes no words (7026, 7059) and has no
// glossary to open (7461).
TEST(DbMorphGlossTest, AClosedStoreRefusesWordsAndGlossaries)
{
    CleareError();
    DB_MORPH* store = new DB_MORPH;
    EXPECT_EQ(store->CreateFolder("дом", {}), 0u);
    EXPECT_EQ(ChainCodes(), (std::vector<uint16_t>{7026, 7059}));
    CleareError();
    ART_GLOSS gloss;
    Fill(&gloss, {{Id(1, 1), {5}}});
    EXPECT_EQ(gloss.StoreGlossary(store), 0);
    EXPECT_EQ(ChainCodes(), (std::vector<uint16_t>{7461}));
    CleareError();
    EXPECT_EQ(gloss.ReStoreGlossary(store), 0);
    EXPECT_EQ(ChainCodes(), (std::vector<uint16_t>{7461}));
    EXPECT_EQ(gloss.GetSize(), 1);  // left as it was
    CleareError();
    FULL_REF_BOOK_ID_ARR ids;
    EXPECT_EQ(store->GetCoord_DB(1, &ids, nullptr, 0), nullptr);
    EXPECT_EQ(ChainCodes(), (std::vector<uint16_t>{7060}));
    CleareError();
    store->Release();
}

// The default mode reads; a store whose document records have no glossary
// fields does not open (7104 under the reference-book database's 7350).
TEST(DbMorphOpenTest, TheDefaultModeReadsAndTheGlossaryFieldsAreNeeded)
{
    CleareError();
    containertest::TempFolder folder;
    ASSERT_EQ(enginetest::MakeStore("morph", folder.Path(), "Morph"), "");
    DB_MORPH* store = new DB_MORPH;
    ASSERT_EQ(store->OpenDb(folder.Path().c_str(), ACC_OPEN_DEFAULT, 0), 1);
    EXPECT_TRUE(store->IsDbOpen(nullptr, ACC_OPEN_READ));
    EXPECT_FALSE(store->IsAvailable(DB_PROPERTY_WRITE));
    store->Release();
    CleareError();
    EXPECT_TRUE(checktest::BaseIsSound(folder.Path() + "MORPH.DBS"));

    // The store reports only that it could not open; the database says why.
    containertest::TempFolder bare;
    ASSERT_EQ(enginetest::MakeStore("folderbare", bare.Path(), "Morph"), "");
    store = new DB_MORPH;
    EXPECT_EQ(store->_OpenDb(bare.Path().c_str(), ACC_OPEN_EDIT, 0), 0);
    EXPECT_EQ(ChainCodes(), (std::vector<uint16_t>{7029, 7040}));
    store->Release();
    CleareError();
    MORPH_DATA_BASE* db = new MORPH_DATA_BASE((bare.Path() + "Morph").c_str(), DB_OPEN_READ, 0);
    EXPECT_EQ(db->OpenBase(0), 1);
    const std::vector<uint16_t> codes = ChainCodes();
    ASSERT_GE(codes.size(), 2u);
    EXPECT_NE(std::find(codes.begin(), codes.end(), 7104), codes.end()) << testing::PrintToString(codes);
    EXPECT_EQ(codes.back(), 7350);
    CleareError();
    db->Destroy();
    CleareError();
}

}  // namespace
