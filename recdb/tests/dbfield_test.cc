// Field classes bound to ITEM of the class-test schema: slots laid out in
// binding order, the typed classes' checks of length kind and data type
// with their exact texts, values assigned (strings cut, fixed fields
// zero-filled past a short value), copied out within the caller's capacity,
// the array of 16-bit values packed and unpacked, and the reports for
// unbound fields and stored values that do not fit.
#include <gtest/gtest.h>

#include <cstring>

#include "classlib/services/errchain.h"
#include "platform/win/lebytes.h"
#include "recdb/tests/dbclasskit.h"

namespace {

using classtest::ChainCodes;
using classtest::ChainEntry;
using classtest::ClassBase;
using classtest::Item;
using classtest::Kind;

// Gives each test a fresh plain-file base open for writing. Items and records are locals of the
// test bodies, so their destructors, which write back through the fields, run before TearDown
// releases the database.
class FieldTest : public ClassBase {
protected:
    void SetUp() override
    {
        ClassBase::SetUp();
        ASSERT_TRUE(Make(Kind::kPlain));
        m_db = Open(DB_OPEN_WRITE);
        ASSERT_TRUE(m_db->IsOpen());
    }
    void TearDown() override
    {
        // Released before the base class's tear-down, which empties the chain, so reports made by
        // the closing do not reach the next test.
        m_db->Release();
        ClassBase::TearDown();
    }
    DB_DATA_BASE* m_db = nullptr;
};

TEST_F(FieldTest, SlotsFollowEachOtherInBindingOrder)
{
    // The slots add up to 66 bytes. A variable field takes a length word before its maximum, and a
    // string one more byte for its NUL, so title with a maximum of 10 takes 13.
    Item item(m_db);
    ASSERT_EQ(ChainCodes(), std::vector<uint16_t>{});
    // count 2, flags 2, size 4, stamp 4, title 2+10+1, raw 4, codes 2+20, code 6+1, ratio 8
    EXPECT_EQ(item.record.GetRecordLength(), 2 + 2 + 4 + 4 + 13 + 4 + 22 + 7 + 8);
    // The maximum counts neither the length word nor the NUL.
    EXPECT_EQ(item.title.GetMaxLength(), 10u);
    EXPECT_TRUE(item.title.IsVariable());
    EXPECT_FALSE(item.raw.IsVariable());
    EXPECT_EQ(item.count.GetFieldType(), 0);
    EXPECT_EQ(item.ratio.GetFieldType(), 8);
    const uint8_t* title = static_cast<uint8_t*>(item.title.AssignField("abc", 0));
    // count, flags, size and stamp take the first 12 bytes, and 2 more are title's length word:
    // AssignField returns the address of the value, not the start of the slot.
    EXPECT_EQ(title, item.record.GetRealRecordArea() + 12 + 2);
}

TEST_F(FieldTest, TypedClassesCheckKindAndType)
{
    // An empty report list means that the binding must succeed; otherwise its one entry is the
    // first report expected.
    struct Case {
        const char* name;
        DB_FIELD* field;
        std::vector<ChainEntry> reports;
    };
    // The fields are declared ahead of the loop and so outlive each case's record, whose
    // destructor still goes through them.
    DB_USHORT_FIELD ushortOnVariable("title"), ushortOnU32("size"), ushortOnS16("flags");
    DB_FLAGS16_FIELD flagsOnS16("flags");
    DB_STRING_FIELD stringOnFixed("code"), stringOnBytes("codes");
    DB_ULONG_FIELD ulongOnU16("count");
    DB_BYTE_FIELD bytesOnFixedBytes("raw"), bytesOnString("title");
    DB_FIELD unknown("nosuch");
    const Case cases[] = {
        {"ushort on a variable field", &ushortOnVariable, {{2954, 2000, 3, "DB_FIELD_FIXED_ERROR - title"}}},
        {"ushort on u32", &ushortOnU32, {{2955, 2000, 3, "DB_FIELD_FORMAT_ERROR - size"}}},
        {"ushort on s16", &ushortOnS16, {{2955, 2000, 3, "DB_FIELD_FORMAT_ERROR - flags"}}},
        {"flags16 on s16", &flagsOnS16, {}},
        {"string on a fixed field", &stringOnFixed, {{2954, 2000, 3, "DB_FIELD_FIXED_ERROR - code"}}},
        {"string on bytes", &stringOnBytes, {{2955, 2000, 3, "DB_FIELD_FORMAT_ERROR - codes"}}},
        {"ulong on u16", &ulongOnU16, {{2955, 2000, 3, "DB_FIELD_FORMAT_ERROR - count"}}},
        {"bytes on fixed bytes", &bytesOnFixedBytes, {}},
        {"bytes on a string", &bytesOnString, {{2955, 2000, 3, "DB_FIELD_FORMAT_ERROR - title"}}},
        {"unknown name", &unknown, {{2951, 2000, 3, "DB_BAD_FIELD_NAME - nosuch"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DB_RECORD record(m_db, "ITEM");
        // Drops whatever the record's construction reported, so that the chain read below comes
        // from AddFields alone.
        CleareError();
        const int bound = record.AddFields({c.field});
        std::vector<ChainEntry> reports = classtest::Chain();
        if (!c.reports.empty()) {
            ASSERT_FALSE(reports.empty());
            // Only the oldest entry is compared in full. The field reports first, and the record
            // then adds its own 2663 at the end.
            EXPECT_EQ(reports.front(), c.reports.front());
            EXPECT_EQ(bound, -1);
            EXPECT_EQ(reports.back().code, 2663) << "the record reports the field it could not bind";
        } else {
            EXPECT_EQ(reports, c.reports);
            EXPECT_EQ(bound, 0);
        }
        // A field of the wrong kind stays bound; an unknown name does not.
        EXPECT_EQ(c.field->IsInit() != 0, c.field != &unknown);
        // Emptied while the record still lives; its destructor runs at the end of this pass and so
        // meets no pending error.
        CleareError();
    }
}

TEST_F(FieldTest, StringsAreCutBelowTheirMaximum)
{
    Item item(m_db);
    // A text of exactly 10 characters is kept whole, but a longer one is cut to one below the
    // maximum: 11 characters leave 9, not 10.
    const struct {
        const char* text;
        const char* kept;
    } cases[] = {{"", ""}, {"abcdefghij", "abcdefghij"}, {"abcdefghijk", "abcdefghi"}, {"x", "x"}};
    for (const auto& c : cases) {
        // The length 99 exceeds every text here and has no effect: a string field measures the
        // text by its NUL.
        const char* slot = static_cast<const char*>(item.title.AssignField(c.text, 99));
        ASSERT_NE(slot, nullptr);
        EXPECT_STREQ(slot, c.kept);
        // The length word lies directly before the returned value and does not count the NUL.
        EXPECT_EQ(LeLoad16(reinterpret_cast<const uint8_t*>(slot) - 2), std::strlen(c.kept));
    }
    EXPECT_TRUE(item.title.IsModifyed());
    EXPECT_TRUE(item.record.GetModFlag());
}

TEST_F(FieldTest, FixedFieldsCopyWhatWasGivenAndZeroTheRest)
{
    Item item(m_db);
    const uint8_t given[6] = {1, 2, 3, 4, 5, 6};
    // A short value is followed by zeros (3 bytes give 1, 2, 3, 0), a long one is cut to the
    // field's 4 bytes, and length 0 stands for the field's full length, not for an empty value.
    const struct {
        unsigned length;
        std::vector<uint8_t> stored;
    } cases[] = {
        {3, {1, 2, 3, 0}}, {4, {1, 2, 3, 4}}, {0, {1, 2, 3, 4}}, {6, {1, 2, 3, 4}}, {1, {1, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        // Filled with 0xFF first, so that zeros found afterwards were written by the assignment
        // under test and are not left over.
        item.raw.AssignField("\xFF\xFF\xFF\xFF", 4);
        const uint8_t* slot = static_cast<uint8_t*>(item.raw.AssignField(given, c.length));
        ASSERT_NE(slot, nullptr);
        EXPECT_EQ(std::vector<uint8_t>(slot, slot + 4), c.stored) << "length " << c.length;
    }
    const uint8_t* code = static_cast<uint8_t*>(item.code.AssignField("ab", 2));
    // Two characters are followed by zeros through all 7 bytes of the slot, the one past the
    // field's 6 included.
    EXPECT_EQ(std::vector<uint8_t>(code, code + 7), (std::vector<uint8_t>{'a', 'b', 0, 0, 0, 0, 0}));
}

TEST_F(FieldTest, CopyFieldKeepsToTheCapacity)
{
    Item item(m_db);
    // Copying out needs a record with an address; without one CopyField answers 0 and reports
    // 2664, 2953 and 2961.
    ASSERT_EQ(item.record.CreateRecord(), 0);
    item.title.AssignField("hello", 0);
    item.raw.AssignField("wxyz", 4);
    char out[16];
    // Size 0 sets no limit. For a string the capacity includes the NUL, so 4 bytes give "hel" and
    // 1 byte gives only the NUL; a fixed field uses all its bytes, so 2 give "wx".
    const struct {
        DB_FIELD* field;
        unsigned size;
        unsigned copied;
        std::string text;
    } cases[] = {
        {&item.title, 0, 5, "hello"}, {&item.title, 6, 5, "hello"}, {&item.title, 4, 3, "hel"},
        {&item.title, 1, 0, ""},      {&item.raw, 0, 4, "wxyz"},    {&item.raw, 2, 2, "wx"},
    };
    for (const auto& c : cases) {
        // The filler makes a write past the copied bytes visible in the check of out[c.copied].
        std::memset(out, '#', sizeof out);
        EXPECT_EQ(c.field->CopyField(out, c.size), c.copied);
        EXPECT_EQ(std::string(out, c.copied), c.text);
        if (c.field == &item.title)
            EXPECT_EQ(out[c.copied], 0) << "a string ends in a NUL";
        else
            EXPECT_EQ(out[c.copied], '#') << "nothing past the bytes";
    }
    // Cutting a value to the caller's capacity is not an error, so none of the cases leaves a
    // report.
    EXPECT_EQ(ChainCodes(), std::vector<uint16_t>{});
}

TEST_F(FieldTest, UnboundFieldsReportWithModuleZero)
{
    DB_STRING_FIELD field("title");
    EXPECT_EQ(field.AssignField("a", 1), nullptr);
    EXPECT_EQ(field.GetField(), nullptr);
    // No record is attached, and the entry carries module 0 and level 2 where the reports of bound
    // fields carry 2000 and 3. Each of the two calls adds one.
    const ChainEntry unbound{2952, 0, 2, ""};
    EXPECT_EQ(classtest::Chain(), (std::vector<ChainEntry>{unbound, unbound}));
}

TEST_F(FieldTest, GetFieldOfARecordWithoutAddressFails)
{
    Item item(m_db);
    // The item is bound but neither created nor given an address, so the read fails in the record
    // first (2664) and the field adds 2953 on top.
    EXPECT_EQ(item.size.GetField(), nullptr);
    EXPECT_EQ(ChainCodes(), (std::vector<uint16_t>{2664, 2953}));
    CleareError();
    char out[4];
    // CopyField goes through the same failing read and puts its own 2961 after the two entries.
    EXPECT_EQ(item.size.CopyField(out, 4), 0u);
    EXPECT_EQ(ChainCodes(), (std::vector<uint16_t>{2664, 2953, 2961}));
}

TEST_F(FieldTest, StoredLengthsAreClampedToTheSlot)
{
    Item item(m_db);
    // Two areas are in play: this transfer buffer, which CopyBuffer2Field reads at the given
    // position, and the real record area, which holds the slots it writes to.
    uint8_t* buffer = item.record.GetRecordArea();
    // title lies at transfer position 0 here: a length of 200 does not fit its 10 bytes.
    LeStore16(buffer, 200);
    // Twelve letters are two more than title can hold, so a copy running past 10 bytes would show
    // in the comparison below.
    std::memset(buffer + 2, 'q', 12);
    item.title.CopyBuffer2Field(0);
    EXPECT_EQ(ChainCodes(), std::vector<uint16_t>{2676});
    const uint8_t* slot = item.record.GetRealRecordArea() + 12;  // title's slot
    EXPECT_EQ(LeLoad16(slot), 10);
    // The string is built up to the first NUL, so ten letters also prove that the cut value was
    // terminated.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(slot + 2)), "qqqqqqqqqq");
    CleareError();
    // Near the buffer's end the value is cut to what the buffer holds.
    const unsigned end = item.record.GetRecordLength();
    // A length of 9 would fit the 20 bytes of codes, but only 2 bytes follow the length word
    // before the buffer ends, so here the buffer sets the limit.
    LeStore16(buffer + end - 4, 9);
    // The qualified name runs the base class's copy alone, without the array's unpacking, which
    // has a report of its own (2956).
    item.codes.DB_FIELD::CopyBuffer2Field(end - 4);
    EXPECT_EQ(ChainCodes().front(), 2676);
}

TEST_F(FieldTest, ArrayPacksCountAndValues)
{
    Item item(m_db);
    item.codes.Values() = {7, 8, 0x1234};
    // Both arguments are ignored: the array packs what Values() holds.
    const uint8_t* value = static_cast<uint8_t*>(item.codes.AssignField(nullptr, 0));
    ASSERT_NE(value, nullptr);
    // Two bytes for the count and two for each of the three values make 8.
    EXPECT_EQ(LeLoad16(value - 2), 8);
    EXPECT_EQ(std::vector<uint8_t>(value, value + 8), (std::vector<uint8_t>{3, 0, 7, 0, 8, 0, 0x34, 0x12}));
    // Ten values need 22 bytes; the field holds 20: refused, slot unchanged.
    item.codes.Values().assign(10, 1);
    EXPECT_EQ(item.codes.AssignField(nullptr, 0), nullptr);
    EXPECT_EQ(ChainCodes(), std::vector<uint16_t>{2956});
    // The address from the first assignment still points into the slot, whose length word must
    // read 8 as before the refusal.
    EXPECT_EQ(LeLoad16(value - 2), 8);
}

TEST_F(FieldTest, ArrayReadBackChecksItsStoredLength)
{
    Item item(m_db);
    // The count in front of the values is checked against the length word. Count 3 needs 8 bytes,
    // so a stored length of 6 is reported and empties the array, while count 1 within 10 bytes
    // takes the 5 and ignores the rest.
    const struct {
        std::vector<uint8_t> stored;  // length word, then the value
        std::vector<uint16_t> values;
        bool reported;
    } cases[] = {
        {{0, 0}, {}, false},
        {{8, 0, 3, 0, 1, 0, 2, 0, 3, 0}, {1, 2, 3}, false},
        {{6, 0, 3, 0, 1, 0, 2, 0}, {}, true},
        {{1, 0, 3}, {9, 9}, true},  // a length of 1 leaves the array as it was
        {{10, 0, 1, 0, 5, 0, 6, 0, 7, 0, 8, 0}, {5}, false},
    };
    for (const auto& c : cases) {
        // Preset to values that no stored case contains, so that an emptied array can be told from
        // an untouched one.
        item.codes.Values() = {9, 9};
        uint8_t* buffer = item.record.GetRecordArea();
        std::memcpy(buffer, c.stored.data(), c.stored.size());
        CleareError();
        item.codes.CopyBuffer2Field(0);
        EXPECT_EQ(item.codes.Values(), c.values);
        EXPECT_EQ(!ChainCodes().empty(), c.reported);
        if (c.reported) {
            // Only the newest entry is compared; other reports may precede it.
            EXPECT_EQ(ChainCodes().back(), 2956);
        }
    }
}

}  // namespace
