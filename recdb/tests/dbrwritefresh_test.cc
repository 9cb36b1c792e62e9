// Field writes into records whose variable-length fields are still empty
// take a short way. For each request of a table, a new record written that
// way and one written the general way (the short way turned off) must end
// with the same stored parts and the same request entries; requests the
// short way must leave to the general write are shown to be left, and
// still written right.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "recdb/dbopen.h"
#include "recdb/dbr.h"
#include "recdb/dbrwritefresh.h"
#include "recdb/tests/recordkit.h"

namespace {

using namespace rectest;
using containertest::Kind;

// Writes the same fields twice, into one record by the short way and into another by the general
// way, and compares the results. Write turns a list of FieldValue into a request and the matching
// caller's buffer; WriteInto and WriteNew send these to DbrWriteFields, which completes the
// entries. A counter tells which way a write took, so it must be reset after the preparing writes
// and before the one being tested. The switch for the short way has to be on again when a test
// ends.
class DbrFreshFields : public RecordBase {
protected:
    // The switch is not part of the fixture, so it is set back here, whatever way the test body
    // was left.
    void TearDown() override
    {
        TestDbrUseFreshWrites(true);
        RecordBase::TearDown();
    }
};
INSTANTIATE_TEST_SUITE_P(Plain, DbrFreshFields, ::testing::Values(Kind::kPlain));

// m_field counts from the first field of the record type. m_value is the bare value; Write adds
// the length, the NUL and the padding that the field and m_flags call for.
struct FieldValue {
    uint16_t m_field;
    Value m_value;
    uint16_t m_flags = 0;
};

// The request and the caller's buffer of a write of values into address.
std::pair<DBR_LRB, Value> Write(uint16_t type, dba address, const std::vector<FieldValue>& values)
{
    DBW_RECORD record;
    EXPECT_TRUE(DbwRecord(type, &record));
    DBR_LRB request;
    Value buffer;
    for (const FieldValue& v : values) {
        // Fills the entry just past the current count; the count is raised once the entry is
        // complete.
        DBR_LRB_ENTRY& entry = request.m_entries[request.Count()];
        entry.SetType(type);
        entry.SetDba(address);
        entry.SetField(v.m_field);
        entry.SetFlags(v.m_flags);
        request.SetCount(request.Count() + 1);
        DBW_FIELD field;
        // DbwField takes an index over the fields of all types, hence the type's first field is
        // added.
        EXPECT_TRUE(DbwField(record.FirstField() + v.m_field, &field));
        const bool string = field.DataType() == kDbTypeString;
        // A variable value is preceded by its length in two bytes, low byte first; a string may go
        // without, as its NUL ends it. "hey" is 03 00 h e y 00, or h e y 00 with kDbrNoPrefix. The
        // length does not count the NUL.
        if (field.IsVariable() && !(string && (v.m_flags & kDbrNoPrefix))) {
            buffer.push_back(static_cast<uint8_t>(v.m_value.size()));
            buffer.push_back(static_cast<uint8_t>(v.m_value.size() >> 8));
        }
        buffer.insert(buffer.end(), v.m_value.begin(), v.m_value.end());
        if (string)
            buffer.push_back(0);
        // The value takes the room of the field's maximum while its prefix keeps the real length:
        // 5 bytes in a field of 255 are followed by 250 filler bytes.
        if (v.m_flags & kDbrFullLength)
            buffer.resize(buffer.size() + field.MaxLength() - v.m_value.size(), 0xEE);
    }
    return {request, buffer};
}

// Writes values into record address.
void WriteInto(uint16_t type, dba address, const std::vector<FieldValue>& values, DBR_LRB* request)
{
    Value buffer;
    // The caller's request is replaced, and after the write it carries the positions and lengths
    // that the tests compare.
    std::tie(*request, buffer) = Write(type, address, values);
    DbrWriteFields(request, 0, buffer.data());
}

// Writes values into a new record of type; its address.
dba WriteNew(uint16_t type, const std::vector<FieldValue>& values, DBR_LRB* request)
{
    const dba address = DbrCreateRecord(type);
    WriteInto(type, address, values, request);
    return address;
}

TEST_P(DbrFreshFields, TheShortWayStoresWhatTheGeneralWayStores)
{
    struct Case {
        const char* m_name;
        uint16_t m_type;
        std::vector<FieldValue> m_values;
        std::vector<FieldValue> m_fixedBefore;  // written first: the variable fields stay empty
    };
    // Each case starts with empty variable fields, so the new offsets follow from the request
    // alone. In the two-byte case the fixed field 4 moves from offset 4 to 4 + 256 = 260. In the
    // last case the 9-byte value moves it to 13, and "end" follows at 15.
    const Case cases[] = {
        {"a fixed field alone", kMixed, {{0, {1, 2, 3, 4}}}},
        {"a string alone", kMixed, {{1, Text("abc")}}},
        {"an empty string", kMixed, {{1, {}}}},
        {"fixed then variable", kMixed, {{0, {1, 2, 3, 4}}, {1, Text("name")}}},
        {"a two-byte length and the fixed field after it", kMixed, {{3, Filled(256, 3)}, {4, {7, 8}}}},
        {"the last field, past every other", kMixed, {{5, Filled(100, 5)}}},
        {"every field", kMixed,
         {{0, {9, 9, 9, 9}}, {1, Text("x")}, {2, Filled(255, 2)}, {3, {}}, {4, {1, 2}}, {5, Filled(3000, 4)}}},
        {"string without prefix, bytes in full length", kMixed,
         {{1, Text("hey"), kDbrNoPrefix}, {2, Filled(5, 6), kDbrFullLength}}},
        {"a record without a data part gets one", kVarOnly, {{0, Text("xy")}, {1, Filled(10, 7)}}},
        {"fixed fields only", kFixed, {{0, {1, 2}}, {2, Filled(10, 8)}}},
        {"a fixed value after the growth moves up", kMixed, {{1, Text("abc")}}, {{0, {1, 2, 3, 4}}, {4, {7, 8}}}},
        {"fixed values between and after two grown values", kMixed, {{0, {5, 6, 7, 8}}, {2, Filled(9, 1)}, {5, Text("end")}},
         {{4, {7, 8}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_name);
        DBR_LRB shortWay;
        const dba fresh = WriteNew(c.m_type, c.m_fixedBefore, &shortWay);
        // Drops the count of the preparing write, which may have taken the short way too.
        TestDbrResetFreshWrites();
        WriteInto(c.m_type, fresh, c.m_values, &shortWay);
        ASSERT_EQ(_db_error, 0);
        // Counts requests, not fields: the case with six fields also gives 1.
        EXPECT_EQ(TestDbrFreshWrites(), 1u);
        TestDbrUseFreshWrites(false);
        DBR_LRB generalWay;
        const dba general = WriteNew(c.m_type, c.m_fixedBefore, &generalWay);
        WriteInto(c.m_type, general, c.m_values, &generalWay);
        TestDbrUseFreshWrites(true);
        ASSERT_EQ(_db_error, 0);
        // Still 1 without a reset in between, which proves that the second record was written the
        // general way.
        EXPECT_EQ(TestDbrFreshWrites(), 1u);
        // The two records lie at different addresses, so their roots differ; the contents of the
        // parts are what must match.
        EXPECT_EQ(PartBytes(fresh, 2), PartBytes(general, 2));
        EXPECT_EQ(PartBytes(fresh, 6), PartBytes(general, 6));
        for (uint16_t i = 0; i < shortWay.Count(); ++i) {
            const DBR_LRB_ENTRY& a = shortWay.m_entries[i];
            const DBR_LRB_ENTRY& b = generalWay.m_entries[i];
            EXPECT_EQ(a.LengthPos(), b.LengthPos()) << i;
            EXPECT_EQ(a.DataPos(), b.DataPos()) << i;
            EXPECT_EQ(a.BufferOffset(), b.BufferOffset()) << i;
            EXPECT_EQ(a.OldLength(), b.OldLength()) << i;
            EXPECT_EQ(a.Change(), b.Change()) << i;
            EXPECT_EQ(a.Next(), b.Next()) << i;
        }
    }
    EXPECT_TRUE(ClosedBaseIsSound());
}

TEST_P(DbrFreshFields, RequestsItDoesNotFitGoTheGeneralWay)
{
    DBW_RECORD linked;
    ASSERT_TRUE(DbwRecord(kLinked, &linked));
    // Data fields are numbered from 0 and the links come after them, so this is the number of the
    // first link.
    const uint16_t link = linked.DataFieldCount();
    struct Case {
        const char* m_name;
        uint16_t m_type;
        std::vector<FieldValue> m_first;   // written before, the short way
        std::vector<FieldValue> m_values;  // the write that goes the general way
        Values m_expected;                 // the record afterwards
    };
    // With "ab" already stored, field 2 starts at 4 + 2 = 6 and not at 4, so its place depends on
    // a stored length that the request does not show.
    const Case cases[] = {
        {"fields in descending order", kMixed, {}, {{1, Text("ab")}, {0, {1, 2, 3, 4}}},
         {{1, 2, 3, 4}, Text("ab"), {}, {}, Value(2), {}}},
        {"a variable field before the written one holds a value", kMixed, {{1, Text("ab")}}, {{2, {5, 6}}},
         {Value(4), Text("ab"), {5, 6}, {}, Value(2), {}}},
        {"the field written holds a value", kMixed, {{1, Text("ab")}}, {{1, Text("cde")}},
         {Value(4), Text("cde"), {}, {}, Value(2), {}}},
        {"a link field", kLinked, {}, {{1, Text("l")}, {link, {0, 0, 0, 0}}}, {Value(4), Text("l")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_name);
        DBR_LRB request;
        const dba address = WriteNew(c.m_type, c.m_first, &request);
        ASSERT_EQ(_db_error, 0);
        TestDbrResetFreshWrites();
        auto [again, buffer] = Write(c.m_type, address, c.m_values);
        DbrWriteFields(&again, 0, buffer.data());
        ASSERT_EQ(_db_error, 0);
        EXPECT_EQ(TestDbrFreshWrites(), 0u);
        // Being left to the general way must not change the outcome: values stored earlier
        // survive, and fields not named stay empty or zero.
        EXPECT_EQ(ReadAll(c.m_type, address), c.m_expected);
    }
    EXPECT_TRUE(ClosedBaseIsSound());
}

TEST_P(DbrFreshFields, AFieldBeforeEveryVariableOneTakesItAfterAnyWrite)
{
    DBR_LRB request;
    const dba address = WriteNew(kMixed, {{1, Text("ab")}, {5, Text("note")}}, &request);
    ASSERT_EQ(_db_error, 0);
    TestDbrResetFreshWrites();
    // Field 0 occupies the first 4 data bytes, before any variable field, so the lengths already
    // stored for fields 1 and 5 cannot move it.
    auto [again, buffer] = Write(kMixed, address, {{0, {4, 3, 2, 1}}});
    DbrWriteFields(&again, 0, buffer.data());
    ASSERT_EQ(_db_error, 0);
    EXPECT_EQ(TestDbrFreshWrites(), 1u);
    // The neighbours must come back unchanged, since only the first 4 of the 12 data bytes are
    // replaced.
    EXPECT_EQ(ReadAll(kMixed, address), (Values{{4, 3, 2, 1}, Text("ab"), {}, {}, Value(2), Text("note")}));
}

}  // namespace
