// The schema text and its compilation: malformed statements and
// inconsistent schemas are refused with a message; the library schema
// compiles to a dictionary and name file that the engine's own checks
// accept, with the derived values the engine reads (fixed offsets and
// anchors, link order and link-area layout, participant lists, key
// components and key flags, set and key numbers, the name chains).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "recdb/dictionary.h"
#include "recdb/dictionarynames.h"
#include "tools/schemacompiler.h"

namespace {

std::string LibrarySchema()
{
    std::filesystem::path root = std::getenv("ORV_TEST_SRCDIR")
                                     ? std::filesystem::path(std::getenv("ORV_TEST_SRCDIR"))
                                     : std::filesystem::path(__FILE__).parent_path().parent_path().parent_path();
    std::ifstream in(root / "testdata" / "schemas" / "library.schema", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool CompileText(const std::string& text, ClCompiledSchema* out, std::string* error)
{
    ClSchema schema;
    return ClParseSchema(text, &schema, error) && ClCompileSchema(schema, "DB", out, error);
}

TEST(SchemaText, MalformedStatementsAreRefusedWithTheirLine)
{
    const char* cases[] = {
        "record A\nbogus x",
        "field x u32",
        "record A\nfield x int",
        "record A\nfield x string",
        "record A\nfield x string 0",
        "record A\nfield x bytes 4091",
        "record A\nfield x u32 var",
        "record A\nlink x sideways S",
        "record A\nlink x keymember K uncounted",
        "key K unique",
        "record A file",
        "files 0",
        "set S file x",
        "keylink L",
        "keylink L K extra",
    };
    for (const char* text : cases) {
        ClSchema schema;
        std::string error;
        EXPECT_FALSE(ClParseSchema(text, &schema, &error)) << text;
        EXPECT_EQ(error.rfind("line ", 0), 0u) << text << ": " << error;
    }
}

TEST(SchemaText, InconsistentSchemasAreRefused)
{
    const char* cases[] = {
        "",                                                                  // no record type
        "record A\nlink x member NOSUCH",                                    // unknown set
        "record A\nlink x root NOSUCH",                                      // unknown key
        "record A file 1",                                                   // data file out of range
        "set S file 3\nrecord A",                                            // set file out of range
        "record A\nrecord A",                                                // duplicate type
        "record A\nfield x u16\nfield x u32",                                // duplicate field
        "record AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA",                          // 33-byte name
        "record A\nfield x bytes 4000\nfield y bytes 100",                   // data part above 4090
        "record A\nfield t u32\nlink k keymember K\nkey K parts nosuch",     // component missing
        "record A\nfield t u32\nkey K parts t",                              // key indexes nothing
        "record A\nfield t u32\nrecord B\nfield u u16\nfield t u32\n"
        "link k keymember K\nrecord C\nfield t u32\nlink k keymember K\nkey K parts t",  // t at two numbers
        "record A\nfield t u32\nlink k keymember K\nlink j keymember K\nkey K parts t",  // two member links
        "record A\nkeylink L NOSUCH",                                        // key link to an unknown key
        "record A\nlink m member S\nset S\nfield t u32\nlink k keymember K\nkey K parts t\n"
        "keylink S K",                                                       // key link named like a set
    };
    for (const char* text : cases) {
        ClCompiledSchema out;
        std::string error;
        EXPECT_FALSE(CompileText(text, &out, &error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

class LibraryDictionary : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(CompileText(LibrarySchema(), &m_compiled, &error)) << error;
        const uint8_t* end = nullptr;
        ASSERT_TRUE(DbDecodeDictionary(m_compiled.m_dbs.data(), m_compiled.m_dbs.data() + m_compiled.m_dbs.size(),
                                       &m_d, &end));
        ASSERT_TRUE(DbCheckDictionary(m_d));
        ASSERT_TRUE(DbDecodeFileNames(end, m_compiled.m_dbs.data() + m_compiled.m_dbs.size(), 2, &m_names));
    }
    DBW_FIELD Field(uint32_t type, uint32_t k) const { return m_d.TypeField(m_d.Record(type), k); }

    ClCompiledSchema m_compiled;
    DB_DICTIONARY m_d;
    std::vector<std::string> m_names;
};

TEST_F(LibraryDictionary, CountsAndDataFileNames)
{
    EXPECT_EQ(m_d.m_systemDba, 0u);
    EXPECT_EQ(m_d.m_fileCount, 2);
    EXPECT_EQ(m_d.m_recordCount, 3);
    EXPECT_EQ(m_d.m_fieldCount, 4 + 6 + 5);
    EXPECT_EQ(m_d.m_setCount, 1);
    EXPECT_EQ(m_d.m_keyCount, 1);
    EXPECT_EQ(m_d.m_reservedSize, 0);
    EXPECT_EQ(m_d.m_memberCount, 6);
    EXPECT_EQ(m_d.m_keyPartCount, 2);
    EXPECT_EQ(m_names, (std::vector<std::string>{"DB.dat", "DB1.dat"}));
    EXPECT_EQ(m_d.Record(1).DataFile(), 1);
    EXPECT_EQ(m_d.Set(0).DataFile(), 1);
}

TEST_F(LibraryDictionary, FixedOffsetsAndAnchors)
{
    // SHELF: number u16, name string 32 var, note bytes 300 var, floor s16.
    struct Expect {
        uint32_t k;
        uint8_t flags;
        uint16_t offsetOrAnchor;
    };
    const Expect shelf[] = {
        {0, kDbFieldFixed, 0},
        {1, kDbFieldFixed | kDbFieldVariable, 2},
        {2, kDbFieldVariable, 1},  // after a variable field: anchored to field 1
        {3, 0, 1},
    };
    for (const Expect& e : shelf) {
        EXPECT_EQ(Field(1, e.k).Flags(), e.flags) << e.k;
        EXPECT_EQ(Field(1, e.k).OffsetOrAnchor(), e.offsetOrAnchor) << e.k;
    }
    // BOOK: year s32 at 0, title (a key field) at 4, price anchored to title.
    EXPECT_EQ(Field(2, 1).Flags(), kDbFieldFixed | kDbFieldVariable | kDbFieldKey);
    EXPECT_EQ(Field(2, 0).Flags(), kDbFieldFixed | kDbFieldKey);
    EXPECT_EQ(Field(2, 2).OffsetOrAnchor(), 1);
    EXPECT_EQ(Field(2, 2).MaxLength(), 8);
}

TEST_F(LibraryDictionary, LinkFieldsInTheirOrderAndPlace)
{
    // SYSTEM: the uncounted index root first, then the set owner link.
    const DBW_RECORD system = m_d.Record(0);
    EXPECT_EQ(system.UncountedLinks(), 1);
    EXPECT_EQ(Field(0, 2).DataType(), kDbLinkIndexRoot);
    EXPECT_EQ(Field(0, 2).MaxLength(), 4);
    EXPECT_EQ(Field(0, 3).DataType(), kDbLinkOwner);
    EXPECT_EQ(Field(0, 3).MaxLength(), 5);  // two member types: typed links
    EXPECT_EQ(Field(0, 3).OffsetOrAnchor(), 4);
    EXPECT_EQ(system.LinkAreaSize(), 9u);
    // BOOK: the key member link right after the data fields (data + uncounted + 0).
    const DBW_RECORD book = m_d.Record(2);
    EXPECT_EQ(book.KeyCount(), 1);
    EXPECT_EQ(Field(2, 3).DataType(), kDbLinkKeyMember);
    EXPECT_EQ(Field(2, 3).SetOrKey(), 0);
    EXPECT_EQ(Field(2, 3).MaxLength(), 4);  // one owner type: untyped
    EXPECT_EQ(Field(2, 4).DataType(), kDbLinkMember);
    EXPECT_EQ(Field(2, 4).OffsetOrAnchor(), 4);
}

TEST_F(LibraryDictionary, ParticipantListsAndKeyComponents)
{
    auto member = [this](uint32_t i) { return std::make_pair(m_d.Member(i).RecordType(), m_d.Member(i).Field()); };
    const DBW_SET set = m_d.Set(0);
    ASSERT_EQ(set.CountA(), 2);
    EXPECT_EQ(member(set.FirstA()), std::make_pair(uint16_t{1}, uint16_t{5}));      // SHELF.place
    EXPECT_EQ(member(set.FirstA() + 1), std::make_pair(uint16_t{2}, uint16_t{4}));  // BOOK.shelf
    ASSERT_EQ(set.CountB(), 2);
    EXPECT_EQ(member(set.FirstB()), std::make_pair(uint16_t{0}, uint16_t{3}));      // SYSTEM.shelves
    EXPECT_EQ(member(set.FirstB() + 1), std::make_pair(uint16_t{1}, uint16_t{4}));  // SHELF.books
    const DBW_KEY key = m_d.Key(0);
    EXPECT_EQ(key.Unique(), 1);
    EXPECT_EQ(member(key.AsSet().FirstA()), std::make_pair(uint16_t{0}, uint16_t{2}));  // SYSTEM.titles
    EXPECT_EQ(member(key.AsSet().FirstB()), std::make_pair(uint16_t{2}, uint16_t{3}));  // BOOK.bytitle
    ASSERT_EQ(key.PartCount(), 2);
    const DBW_KEY_PART title = m_d.KeyPart(key.FirstPart());
    EXPECT_EQ(title.Field(), 1);
    EXPECT_EQ(title.Flags(), kDbPartVariable);
    EXPECT_EQ(title.Length(), 80);
    EXPECT_EQ(title.DataType(), kDbTypeString);
    const DBW_KEY_PART year = m_d.KeyPart(key.FirstPart() + 1);
    EXPECT_EQ(year.Field(), 0);
    EXPECT_EQ(year.Flags(), kDbPartDescending);
    EXPECT_EQ(year.DataType(), kDbTypeS32);
}

TEST_F(LibraryDictionary, NameFileChains)
{
    const std::vector<uint8_t>& dbv = m_compiled.m_dbv;
    ASSERT_TRUE(DbCheckNameFile(dbv.data(), dbv.data() + dbv.size()));
    std::vector<std::string> types;
    for (uint32_t at = 8; at != 0; at = DbvEntry{dbv.data() + at}.Next())
        types.push_back(DbvEntry{dbv.data() + at}.Name());
    EXPECT_EQ(types, (std::vector<std::string>{"SYSTEM", "SHELF", "BOOK"}));
    const DbvEntry system{dbv.data() + 8};
    EXPECT_EQ(system.FieldCount(), 4);
    EXPECT_EQ((DbvFieldEntry{dbv.data() + 8 + kDbvEntrySize + 2 * kDbvFieldEntrySize}.Name()), "titles");
    const DbvHeader header{dbv.data()};
    EXPECT_EQ(DbvEntry{dbv.data() + header.FirstLink()}.Name(), "ON_SHELF");
    EXPECT_EQ(DbvEntry{dbv.data() + header.FirstIndex()}.Name(), "BY_TITLE");
    EXPECT_EQ(DbvEntry{dbv.data() + header.FirstIndex()}.Next(), 0u);
}

TEST(SchemaCompiler, KeyMemberLinksFollowKeyOrder)
{
    const char* text =
        "record OWNER\n  field n u32\n  link r1 root K1\n  link r2 root K2\n"
        "record ITEM\n  field n u32\n  link late keymember K2\n  link early keymember K1\n"
        "  link spare numbered S\n  link tag member S uncounted\n"
        "set S\nkey K1 parts n\nkey K2 parts n desc\n";
    ClCompiledSchema out;
    std::string error;
    ASSERT_TRUE(CompileText(text, &out, &error)) << error;
    DB_DICTIONARY d;
    const uint8_t* end = nullptr;
    ASSERT_TRUE(DbDecodeDictionary(out.m_dbs.data(), out.m_dbs.data() + out.m_dbs.size(), &d, &end));
    ASSERT_TRUE(DbCheckDictionary(d));
    const DBW_RECORD item = d.Record(1);
    EXPECT_EQ(item.UncountedLinks(), 1);
    EXPECT_EQ(item.KeyCount(), 2);
    // Field order: n, tag (uncounted), early (K1), late (K2), spare.
    EXPECT_EQ(d.TypeField(item, 1).DataType(), kDbLinkMember);
    EXPECT_EQ(d.TypeField(item, 2).SetOrKey(), 0);
    EXPECT_EQ(d.TypeField(item, 3).SetOrKey(), 1);
    EXPECT_EQ(d.TypeField(item, 4).DataType(), kDbLinkNumbered);
}

// A key link is an entry of the link chain, after the sets, that carries
// its key's number: the container link over an index opens it by name.
TEST(SchemaCompiler, KeyLinksCarryTheirKeysNumbers)
{
    const char* text =
        "record OWNER\n  field n u32\n  link r1 root K1\n  link r2 root K2\n  link s owner S\n"
        "record ITEM\n  field n u32\n  link k1 keymember K1\n  link k2 keymember K2\n  link m member S\n"
        "set S\nkey K1 parts n\nkey K2 parts n\nkeylink BACK K2\n";
    ClCompiledSchema out;
    std::string error;
    ASSERT_TRUE(CompileText(text, &out, &error)) << error;
    const std::vector<uint8_t>& dbv = out.m_dbv;
    std::vector<std::pair<std::string, uint16_t>> links;
    for (uint32_t at = DbvHeader{dbv.data()}.FirstLink(); at != 0; at = DbvEntry{dbv.data() + at}.Next())
        links.emplace_back(DbvEntry{dbv.data() + at}.Name(), DbvEntry{dbv.data() + at}.Number());
    EXPECT_EQ(links, (std::vector<std::pair<std::string, uint16_t>>{{"S", 0}, {"BACK", 1}}));
}

}  // namespace
