// NAME.DBS and NAME.DBV decoding: a dictionary written by hand from the
// layout tables decodes to the values the tables give; files shorter than
// their lengths say fail with 9; and a table of damaged dictionaries and
// name files (every index a later layer uses, chains with cycles or names
// without NULs) is refused at the exact check with 9 (NAME.DBS) or 309
// (NAME.DBV).
#include <gtest/gtest.h>

#include <cstring>

#include "platform/win/lebytes.h"
#include "recdb/dbopen.h"
#include "recdb/dbopencorrupt.h"
#include "recdb/dictionary.h"
#include "recdb/dictionarynames.h"
#include "recdb/tests/dbopenkit.h"

namespace {

// One record type of two fields in one data file, with a 3-byte reserved area.
const uint8_t kHandMadeDbs[] = {
    0x01, 0x00, 0x40, 0x00,  // system record: page 1, slot 1
    0x01, 0x00,              // N0 data files
    0x01, 0x00,              // N1 record types
    0x02, 0x00,              // N2 fields
    0x00, 0x00,              // N3 sets
    0x00, 0x00,              // N4 keys
    0x03, 0x00,              // N5 reserved bytes
    0x00, 0x00,              // N6 participants
    0x00, 0x00,              // N7 key components
    57, 0x00,                // L = 18 + 2 * 18 + 3
    // DBW_RECORD: file 0, first field 0, 2 fields, link area 0, 2 data fields, 0 keys, 0 uncounted
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00,
    // DBW_FIELD 0: u32, length 4, fixed, offset 0
    0x02, 0x04, 0x00, 0x01, 0x00, 0x00, 0x00, 0, 0, 0, 0, 0x00, 0x00, 0, 0, 0, 0, 0,
    // DBW_FIELD 1: string, length 20, fixed + variable, class byte 0x80, offset 4
    0x0A, 0x14, 0x00, 0x05, 0x80, 0x00, 0x00, 0, 0, 0, 0, 0x04, 0x00, 0, 0, 0, 0, 0,
    0xAA, 0xBB, 0xCC,  // reserved area
    0x06, 0x00, 'A', '.', 'd', 'a', 't', 0x00,
};

TEST(Dictionary, HandMadeFileDecodesAsTheTablesSay)
{
    DB_DICTIONARY d;
    const uint8_t* end = nullptr;
    ASSERT_TRUE(DbDecodeDictionary(kHandMadeDbs, kHandMadeDbs + sizeof kHandMadeDbs, &d, &end));
    EXPECT_EQ(d.m_systemDba, 0x00400001u);
    EXPECT_EQ(d.m_fileCount, 1);
    EXPECT_EQ(d.m_reservedSize, 3);
    EXPECT_EQ(d.m_block.size(), 57u);
    const DBW_RECORD r = d.Record(0);
    EXPECT_EQ(r.FieldCount(), 2);
    EXPECT_EQ(r.DataFieldCount(), 2);
    const DBW_FIELD f = d.TypeField(r, 1);
    EXPECT_EQ(f.DataType(), kDbTypeString);
    EXPECT_EQ(f.MaxLength(), 20);
    EXPECT_TRUE(f.IsVariable());
    EXPECT_EQ(f.FlagsWord(), 0x8005);
    EXPECT_EQ(f.OffsetOrAnchor(), 4);
    EXPECT_TRUE(DbCheckDictionary(d));
    std::vector<std::string> names;
    ASSERT_TRUE(DbDecodeFileNames(end, kHandMadeDbs + sizeof kHandMadeDbs, d.m_fileCount, &names));
    EXPECT_EQ(names, std::vector<std::string>{"A.dat"});
}

TEST(Dictionary, ShortFilesFailWith9)
{
    const size_t whole = sizeof kHandMadeDbs;
    // 21 bytes: the fixed part is incomplete; whole - 9: the block is cut;
    // whole - 1: the name block misses its last byte.
    for (size_t size : {size_t{0}, size_t{21}, size_t{22}, whole - 9}) {
        DB_DICTIONARY d;
        const uint8_t* end = nullptr;
        _db_error = 0;
        EXPECT_FALSE(DbDecodeDictionary(kHandMadeDbs, kHandMadeDbs + size, &d, &end)) << size;
        EXPECT_EQ(_db_error, kDbErrDictionary);
    }
    DB_DICTIONARY d;
    const uint8_t* end = nullptr;
    ASSERT_TRUE(DbDecodeDictionary(kHandMadeDbs, kHandMadeDbs + whole, &d, &end));
    std::vector<std::string> names;
    EXPECT_FALSE(DbDecodeFileNames(end, kHandMadeDbs + whole - 1, 1, &names));
    EXPECT_FALSE(DbDecodeFileNames(end, kHandMadeDbs + whole, 2, &names));  // fewer names than files
}

TEST(Dictionary, TablesLargerThanTheBlockFailWith9)
{
    std::vector<uint8_t> bytes(kHandMadeDbs, kHandMadeDbs + sizeof kHandMadeDbs);
    LeStore16(bytes.data() + 18, 1);  // one key component, which the block has no room for
    DB_DICTIONARY d;
    const uint8_t* end = nullptr;
    EXPECT_FALSE(DbDecodeDictionary(bytes.data(), bytes.data() + bytes.size(), &d, &end));
    EXPECT_EQ(_db_error, kDbErrDictionary);
}

TEST(Dictionary, NameBlockWithoutNulIsRefused)
{
    const uint8_t block[] = {4, 0, 'A', '.', 'd', 'a'};
    std::vector<std::string> names;
    EXPECT_FALSE(DbDecodeFileNames(block, block + sizeof block, 1, &names));
    const uint8_t empty[] = {1, 0, 0};
    EXPECT_FALSE(DbDecodeFileNames(empty, empty + sizeof empty, 1, &names));  // an empty name
}

// --- Cross references, on the library schema's dictionary:
// types SYSTEM 0 (fields 0-3), SHELF 1 (4-9), BOOK 2 (10-14); set ON_SHELF;
// key BY_TITLE (owner SYSTEM, indexed BOOK, components title and year).

template <class Entry>
void Put(DB_DICTIONARY* d, uint32_t table, uint32_t index, const Entry& entry)
{
    std::memcpy(d->m_block.data() + table + index * Entry::kSize, entry.m_bytes, Entry::kSize);
}

DB_DICTIONARY LibraryDictionary()
{
    const ClCompiledSchema compiled = dbtest::Compile("library");
    DB_DICTIONARY d;
    const uint8_t* end = nullptr;
    EXPECT_TRUE(DbDecodeDictionary(compiled.m_dbs.data(), compiled.m_dbs.data() + compiled.m_dbs.size(), &d, &end));
    return d;
}

struct DamageCase {
    const char* what;
    void (*damage)(DB_DICTIONARY* d);
};

void EditRecord(DB_DICTIONARY* d, uint32_t type, void (*edit)(DBW_RECORD&))
{
    DBW_RECORD r = d->Record(type);
    edit(r);
    Put(d, d->m_records, type, r);
}

void EditField(DB_DICTIONARY* d, uint32_t index, void (*edit)(DBW_FIELD&))
{
    DBW_FIELD f = d->Field(index);
    edit(f);
    Put(d, d->m_fields, index, f);
}

const DamageCase kDamage[] = {
    {"record data file beyond N0", [](DB_DICTIONARY* d) { EditRecord(d, 0, [](DBW_RECORD& r) { r.SetDataFile(2); }); }},
    {"field run beyond N2", [](DB_DICTIONARY* d) { EditRecord(d, 1, [](DBW_RECORD& r) { r.SetFirstField(14); }); }},
    {"field run wrapping 32 bits", [](DB_DICTIONARY* d) { EditRecord(d, 1, [](DBW_RECORD& r) { r.SetFirstField(0xFFFFFFFE); }); }},
    {"more data fields than fields", [](DB_DICTIONARY* d) { EditRecord(d, 0, [](DBW_RECORD& r) { r.SetDataFieldCount(5); }); }},
    {"key member links beyond the fields", [](DB_DICTIONARY* d) { EditRecord(d, 2, [](DBW_RECORD& r) { r.SetKeyCount(3); }); }},
    {"uncounted links beyond the fields", [](DB_DICTIONARY* d) { EditRecord(d, 2, [](DBW_RECORD& r) { r.SetUncountedLinks(3); }); }},
    {"link area above a part", [](DB_DICTIONARY* d) { EditRecord(d, 0, [](DBW_RECORD& r) { r.SetLinkAreaSize(5000); }); }},
    {"unknown data type", [](DB_DICTIONARY* d) { EditField(d, 11, [](DBW_FIELD& f) { f.SetDataType(12); }); }},
    {"anchor not earlier", [](DB_DICTIONARY* d) { EditField(d, 7, [](DBW_FIELD& f) { f.SetOffsetOrAnchor(3); }); }},
    {"anchor not fixed", [](DB_DICTIONARY* d) { EditField(d, 7, [](DBW_FIELD& f) { f.SetOffsetOrAnchor(2); }); }},
    {"link kind unknown", [](DB_DICTIONARY* d) { EditField(d, 8, [](DBW_FIELD& f) { f.SetDataType(13); }); }},
    {"link set beyond N3", [](DB_DICTIONARY* d) { EditField(d, 8, [](DBW_FIELD& f) { f.SetSetOrKey(1); }); }},
    {"link key beyond N4", [](DB_DICTIONARY* d) { EditField(d, 2, [](DBW_FIELD& f) { f.SetSetOrKey(1); }); }},
    {"link outside the link area", [](DB_DICTIONARY* d) { EditField(d, 9, [](DBW_FIELD& f) { f.SetOffsetOrAnchor(9); }); }},
    {"link shorter than a link value", [](DB_DICTIONARY* d) { EditField(d, 9, [](DBW_FIELD& f) { f.SetMaxLength(3); }); }},
    {"set data file beyond N0",
     [](DB_DICTIONARY* d) {
         DBW_SET s = d->Set(0);
         s.SetDataFile(7);
         Put(d, d->m_sets, 0, s);
     }},
    {"set list A beyond N6",
     [](DB_DICTIONARY* d) {
         DBW_SET s = d->Set(0);
         s.SetListA(d->m_memberCount - 1, 2);
         Put(d, d->m_sets, 0, s);
     }},
    {"key list B beyond N6",
     [](DB_DICTIONARY* d) {
         DBW_KEY k = d->Key(0);
         DBW_SET s = k.AsSet();
         s.SetListB(d->m_memberCount, 1);
         k.SetAsSet(s);
         Put(d, d->m_keys, 0, k);
     }},
    {"key components beyond N7",
     [](DB_DICTIONARY* d) {
         DBW_KEY k = d->Key(0);
         k.SetParts(1, 2);
         Put(d, d->m_keys, 0, k);
     }},
    {"participant type beyond N1",
     [](DB_DICTIONARY* d) {
         DBW_MEMBER m = d->Member(0);
         m.SetRecordType(3);
         Put(d, d->m_members, 0, m);
     }},
    {"participant field beyond its type",
     [](DB_DICTIONARY* d) {
         DBW_MEMBER m = d->Member(0);
         m.SetField(d->Record(m.RecordType()).FieldCount());
         Put(d, d->m_members, 0, m);
     }},
    {"key component field not a data field",
     [](DB_DICTIONARY* d) {
         DBW_KEY_PART p = d->KeyPart(0);
         p.SetField(3);
         Put(d, d->m_keyParts, 0, p);
     }},
    {"key component data type",
     [](DB_DICTIONARY* d) {
         DBW_KEY_PART p = d->KeyPart(1);
         p.SetDataType(19);
         Put(d, d->m_keyParts, 1, p);
     }},
};

TEST(Dictionary, DamagedCrossReferencesFailWith9AtTheirCheck)
{
    const DB_DICTIONARY sound = LibraryDictionary();
    ASSERT_TRUE(DbCheckDictionary(sound));
    for (const DamageCase& c : kDamage) {
        DB_DICTIONARY d = sound;
        c.damage(&d);
        _db_error = 0;
        TestClearCorruptPlace();
        EXPECT_FALSE(DbCheckDictionary(d)) << c.what;
        EXPECT_EQ(_db_error, kDbErrDictionary) << c.what;
        EXPECT_NE(TestLastCorruptPlace().m_file, nullptr) << c.what;
    }
}

// --- NAME.DBV chains, on the library schema's name file: record types at
// 8 (SYSTEM, 4 fields), then SHELF and BOOK; the link chain, then the index chain.

struct NameDamage {
    const char* what;
    void (*damage)(std::vector<uint8_t>* dbv);
};

uint32_t SecondTypeEntry(const std::vector<uint8_t>& dbv) { return DbvEntry{dbv.data() + 8}.Next(); }

const NameDamage kNameDamage[] = {
    {"shorter than the header", [](std::vector<uint8_t>* v) { v->resize(7); }},
    {"link chain beyond the file", [](std::vector<uint8_t>* v) { LeStore32(v->data(), static_cast<uint32_t>(v->size()) - 40); }},
    {"index chain into the header", [](std::vector<uint8_t>* v) { LeStore32(v->data() + 4, 4); }},
    {"record-type chain cycle",
     [](std::vector<uint8_t>* v) {
         const uint32_t second = SecondTypeEntry(*v);
         const uint32_t third = DbvEntry{v->data() + second}.Next();
         LeStore32(v->data() + third + 37, 8);
     }},
    {"link chain pointing at itself",
     [](std::vector<uint8_t>* v) {
         const uint32_t link = LeLoad32(v->data());
         LeStore32(v->data() + link + 37, link);
     }},
    {"record-type name without NUL", [](std::vector<uint8_t>* v) { std::memset(v->data() + 8 + 2, 'A', 33); }},
    {"field name without NUL", [](std::vector<uint8_t>* v) { std::memset(v->data() + 8 + 41 + 35 + 2, 'B', 33); }},
    {"index name without NUL",
     [](std::vector<uint8_t>* v) { std::memset(v->data() + LeLoad32(v->data() + 4) + 2, 'C', 33); }},
    {"field entries beyond the file", [](std::vector<uint8_t>* v) { LeStore16(v->data() + 8 + 35, 0xFFFF); }},
    {"entry cut by the end of the file", [](std::vector<uint8_t>* v) { v->resize(v->size() - 1); }},
};

TEST(NameFile, DamagedChainsFailWith309)
{
    const std::vector<uint8_t> sound = dbtest::Compile("library").m_dbv;
    ASSERT_TRUE(DbCheckNameFile(sound.data(), sound.data() + sound.size()));
    for (const NameDamage& c : kNameDamage) {
        std::vector<uint8_t> dbv = sound;
        c.damage(&dbv);
        _db_error = 0;
        EXPECT_FALSE(DbCheckNameFile(dbv.data(), dbv.data() + dbv.size())) << c.what;
        EXPECT_EQ(_db_error, kDbErrOpenFiles) << c.what;
    }
}

TEST(NameFile, EntriesAreFoundByTheirOffsetsNotByFileOrder)
{
    // A record-type entry with no fields whose chain jumps over junk.
    std::vector<uint8_t> dbv(kDbvHeaderSize + kDbvEntrySize, 0);
    DbvStoreEntry(dbv.data() + 8, 0, "FIRST", 0, static_cast<uint32_t>(dbv.size() + 10));
    dbv.resize(dbv.size() + 10, 0xFF);
    const size_t second = dbv.size();
    dbv.resize(second + kDbvEntrySize);
    DbvStoreEntry(dbv.data() + second, 1, "SECOND", 0, 0);
    EXPECT_TRUE(DbCheckNameFile(dbv.data(), dbv.data() + dbv.size()));
    EXPECT_EQ(DbvEntry{dbv.data() + second}.Name(), "SECOND");
    // A name file with the header only has no entries at all.
    EXPECT_TRUE(DbCheckNameFile(dbv.data(), dbv.data() + kDbvHeaderSize));
}

}  // namespace
