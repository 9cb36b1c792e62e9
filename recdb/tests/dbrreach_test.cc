// Record parts reached under the root's fix. The read of a key's fields
// from a stored record (DbrReadStoredFields) against the general field read
// as its oracle: the same values, field by field, whether the record's
// parts lie on its root's page (read under the root's fix) or were moved to
// other pages (fixed apart), for data and link fields asked in any order;
// the same error as the field read for every refusal. One link read and
// written alone, with the length part beside the root and moved away. No
// fix is left behind on either page.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/win/lebytes.h"
#include "recdb/dbapage.h"
#include "recdb/dbopen.h"
#include "recdb/dbr.h"
#include "recdb/tests/recordkit.h"

namespace {

using namespace rectest;
using containertest::Kind;

class DbrReach : public RecordBase {};
INSTANTIATE_TEST_SUITE_P(Plain, DbrReach, ::testing::Values(Kind::kPlain));

// One field as the general read gives it (transfer flags 0); empty with
// *error set when it refuses.
Value FieldRead(uint16_t type, dba address, uint16_t field, uint16_t size, uint16_t* error)
{
    DBR_LRB request;
    request.SetCount(1);
    request.m_entries[0].SetType(type);
    request.m_entries[0].SetDba(address);
    request.m_entries[0].SetField(field);
    Value buffer(size);
    const uint16_t total = DbrReadFields(&request, 0, size, buffer.data());
    *error = _db_error;
    if (_db_error != 0)
        return {};
    buffer.resize(total);
    return buffer;
}

TEST_P(DbrReach, EachFieldReadsAsTheFieldReadGivesIt)
{
    // A new record keeps its parts beside its root; a record whose data part
    // outgrew its page has it elsewhere.
    const dba beside = DbrCreateRecord(kMixed);
    ASSERT_FALSE(
        WriteAndRead(kMixed, beside, {Value{1, 2, 3, 4}, Text("near"), Filled(7, 1), {}, Value{9, 8}, Text("x")})
            .empty());
    const dba moved = DbrCreateRecord(kMixed);
    ASSERT_TRUE(FillPageOf(moved));
    ASSERT_FALSE(WriteAndRead(kMixed, moved,
                              {Value{5, 6, 7, 8}, Text("far"), Filled(255, 2), Filled(256, 3), Value{1, 0},
                               Value(2900, 'n')})
                     .empty());
    ASSERT_EQ(PartPage(beside, 2), DbaPage(beside));
    ASSERT_EQ(PartPage(beside, 6), DbaPage(beside));
    ASSERT_NE(PartPage(moved, 6), DbaPage(moved));

    DBW_RECORD linkedType;
    ASSERT_TRUE(DbwRecord(kLinked, &linkedType));
    const uint16_t firstLink = linkedType.DataFieldCount();
    const dba linked = DbrCreateRecord(kLinked);
    ASSERT_FALSE(WriteAndRead(kLinked, linked, {Value{4, 3, 2, 1}, Text("links")}).empty());
    const Value linkValue{0x21, 0x43, 0x05, 0x00};
    DbrWriteLink(kLinked, linked, static_cast<uint16_t>(firstLink + 3), linkValue.data());
    ASSERT_EQ(_db_error, 0);

    struct Case {
        const char* m_name;
        uint16_t m_type;
        dba m_address;
        std::vector<uint16_t> m_fields;
    };
    const Case cases[] = {
        {"parts beside the root, fields out of order", kMixed, beside, {5, 0, 3, 1, 4, 2}},
        {"data part elsewhere", kMixed, moved, {1, 5, 0, 2, 3, 4}},
        {"one field twice", kMixed, moved, {2, 2}},
        {"links and data", kLinked, linked, {uint16_t(firstLink + 3), 1, firstLink, 0}},
        {"links only", kLinked, linked, {uint16_t(firstLink + 1), uint16_t(firstLink + 3)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_name);
        Value buffer(8000, 0xEE);
        std::vector<uint32_t> offsets(c.m_fields.size(), 0xFFFF);
        ASSERT_TRUE(DbrReadStoredFields(c.m_type, c.m_address, c.m_fields.data(),
                                        static_cast<uint32_t>(c.m_fields.size()), buffer.data(),
                                        static_cast<uint32_t>(buffer.size()), offsets.data()))
            << _db_error;
        for (size_t i = 0; i < c.m_fields.size(); ++i) {
            SCOPED_TRACE(c.m_fields[i]);
            uint16_t error = 0;
            const Value expected = FieldRead(c.m_type, c.m_address, c.m_fields[i], 4000, &error);
            ASSERT_EQ(error, 0);
            ASSERT_LE(offsets[i] + expected.size(), buffer.size());
            EXPECT_EQ(Value(buffer.begin() + offsets[i], buffer.begin() + offsets[i] + expected.size()), expected);
        }
        EXPECT_TRUE(NobodyHolds(c.m_address));
    }
    EXPECT_TRUE(NobodyHolds(LeLoad32(RecordBytes(moved).data() + 6)));
}

TEST_P(DbrReach, ARefusalIsTheFieldReadsAndLeavesNothingFixed)
{
    const dba fixed = DbrCreateRecord(kFixed);
    const dba record = DbrCreateRecord(kMixed);
    ASSERT_FALSE(WriteAndRead(kMixed, record, {Value(4, 1), Text("abc"), {}, {}, Value(2), Text("note")}).empty());
    // A record whose length part was deleted under it, on the root's page.
    const dba broken = DbrCreateRecord(kMixed);
    ASSERT_EQ(PartPage(broken, 2), DbaPage(broken));
    // (Deleted last, so that no later record takes its slot.)
    const dba gone = DbrCreateRecord(kMixed);
    DbrDeleteRecord(kMixed, gone, 0);
    ASSERT_EQ(_db_error, 0);
    ASSERT_TRUE(DbpDeleteRecord(kRecordFile, LeLoad32(RecordBytes(broken).data() + 2)));

    struct Case {
        const char* m_name;
        uint16_t m_type;
        dba m_address;
        uint16_t m_field;
        uint16_t m_size;
        uint16_t m_error;
    };
    const Case cases[] = {
        {"another type's record", kMixed, fixed, 0, 64, kDbErrWrongType},
        {"a deleted record", kMixed, gone, 0, 64, kDbErrWrongType},
        {"no such field", kMixed, record, 40, 64, kDbErrNoSuchField},
        {"a buffer too small", kMixed, record, 5, 4, kDbErrBufferSmall},
        {"a part deleted beside the root", kMixed, broken, 1, 64, kDbErrBadSlot},
        {"an unknown type", 999, record, 0, 64, kDbErrRecordType},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_name);
        uint16_t fieldReadError = 0;
        FieldRead(c.m_type, c.m_address, c.m_field, c.m_size, &fieldReadError);
        EXPECT_EQ(fieldReadError, c.m_error);
        Value buffer(c.m_size);
        uint32_t offset = 0;
        EXPECT_FALSE(DbrReadStoredFields(c.m_type, c.m_address, &c.m_field, 1, buffer.data(), c.m_size, &offset));
        EXPECT_EQ(_db_error, c.m_error);
        EXPECT_TRUE(NobodyHolds(record));
    }
    // The broken record is put right for the checker at the end.
    DbrDeleteRecord(kMixed, broken, 0);
}

// A link of a record whose length part lies beside its root or was moved
// to another page (grown past its page's room, then shrunk back) is read,
// written and written only while null, each on the stored bytes.
TEST_P(DbrReach, ALinkIsReadAndWrittenWhereverTheLengthPartLies)
{
    DBW_RECORD linkedType;
    ASSERT_TRUE(DbwRecord(kLinked, &linkedType));
    const uint16_t link = static_cast<uint16_t>(linkedType.DataFieldCount() + 1);
    const dba beside = DbrCreateRecord(kLinked);
    const dba moved = DbrCreateRecord(kLinked);
    ASSERT_TRUE(FillPageOf(moved));
    DBR_PARTS parts;
    ASSERT_TRUE(DbrLocateRoot(kLinked, moved, kRecordFile, &parts));
    const uint32_t size = PartBytes(moved, 2).size();
    ASSERT_TRUE(DbrWritePart(moved, &parts, size + 1000, kDbrLengthIndex, true));
    ASSERT_TRUE(DbrWritePart(moved, &parts, size, kDbrLengthIndex, true));
    DbrReleaseParts(&parts);
    ASSERT_EQ(PartPage(beside, 2), DbaPage(beside));
    ASSERT_NE(PartPage(moved, 2), DbaPage(moved));

    for (const dba address : {beside, moved}) {
        SCOPED_TRACE(address == beside ? "beside" : "moved");
        const Value before = PartBytes(address, 2);
        uint8_t first[4], second[4], read[4] = {};
        LeStore32(first, 3u << 22 | 7);
        LeStore32(second, 4u << 22 | 9);
        bool written = false;
        ASSERT_TRUE(DbrWriteNullLink(kLinked, address, link, 4, first, &written));
        EXPECT_TRUE(written);
        ASSERT_TRUE(DbrWriteNullLink(kLinked, address, link, 4, second, &written));
        EXPECT_FALSE(written);
        EXPECT_EQ(DbrReadLink(kLinked, address, link, 4, read), 4);
        EXPECT_EQ(LeLoad32(read), 3u << 22 | 7);
        DbrWriteLink(kLinked, address, link, second);
        ASSERT_EQ(_db_error, 0);
        EXPECT_EQ(DbrReadLink(kLinked, address, link, 4, read), 4);
        EXPECT_EQ(LeLoad32(read), 4u << 22 | 9);
        // Only the link's own bytes changed in the stored length part.
        Value expected = before;
        const Value after = PartBytes(address, 2);
        ASSERT_EQ(after.size(), expected.size());
        DBW_FIELD field;
        ASSERT_TRUE(DbwField(linkedType.FirstField() + link, &field));
        std::memcpy(expected.data() + field.OffsetOrAnchor(), second, 4);
        EXPECT_EQ(after, expected);
        EXPECT_FALSE(DbrWriteNullLink(kLinked, address, link, 3, first, &written));
        EXPECT_EQ(_db_error, kDbErrBufferSmall);
        EXPECT_TRUE(NobodyHolds(address));
        EXPECT_TRUE(NobodyHolds(LeLoad32(RecordBytes(address).data() + 2)));
    }
}

}  // namespace
