// Whole records through record access: a table of record layouts (fixed
// and variable fields, empty and maximal values, 1- and 2-byte stored
// lengths) written, flushed, reopened and read back in plain files and in
// NAME.STG, the checker reading the closed base at the end; parts that
// grow and shrink across pages while the record's address stays; a data
// part deleted when its fields become empty; the caller's buffer checked or
// allocated; and the refusals of a read or write before anything changes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "platform/win/lebytes.h"
#include "recdb/dbapage.h"
#include "recdb/dbopen.h"
#include "recdb/dbr.h"
#include "recdb/recordroot.h"
#include "recdb/tests/recordkit.h"

namespace {

using namespace rectest;
using containertest::Kind;

// Creates records of three types, passes their field values through the whole-record write and
// read, and compares what comes back with the stored bytes. The root stays at the address
// DbrCreateRecord returned and holds the type and the addresses of the length part and the data
// part, so the storage checks start at RecordBytes(address) and go on from there to the parts.
// Failures of the calls under test are read from _db_error. DbrRecord runs in both containers,
// DbrRecordPlain in plain files.
class DbrRecord : public RecordBase {};

// m_values has one entry per field in field order, with an empty Value for a variable field that
// holds no bytes.
struct LayoutCase {
    const char* m_name;
    uint16_t m_type;
    Values m_values;
    // Bytes of the length part after the link area.
    uint32_t m_lengthPart;
    // The sum of all fixed field lengths and of the bytes in the variable fields: mixed_small
    // gives 4 + 3 + 7 + 1 + 2 + 1 = 18.
    uint32_t m_dataPart;
};

// The length part has one size per type, whatever the values: kMixed needs 1 + 1 + 2 + 2 = 6 bytes
// even when its four variable fields are empty. Fixed fields also keep their space, so mixed_empty
// still stores 4 + 2 = 6 data bytes, while varonly_empty stores none.
const LayoutCase kLayouts[] = {
    {"fixed_zero", kFixed, {Value(2), Value(4), Value(10), Value(8)}, 0, 24},
    {"fixed_full", kFixed, {Filled(2, 1), Filled(4, 2), Filled(10, 3), Filled(8, 4)}, 0, 24},
    {"mixed_empty", kMixed, {Value(4), {}, {}, {}, Value(2), {}}, 6, 6},
    {"mixed_small", kMixed, {Filled(4, 5), Text("abc"), Filled(7, 1), Filled(1, 2), Filled(2, 3), Text("x")}, 6, 18},
    {"mixed_maximal", kMixed, {Filled(4, 6), Filled(20, 7), Filled(255, 8), Filled(256, 9), Filled(2, 1), Filled(3000, 2)},
     6, 3537},
    {"varonly_empty", kVarOnly, {{}, {}}, 3, 0},
    {"varonly_full", kVarOnly, {Filled(30, 3), Filled(600, 4)}, 3, 630},
};

TEST_P(DbrRecord, LayoutsSurviveWriteCloseReopenAndRead)
{
    std::vector<dba> made;
    for (const LayoutCase& layout : kLayouts) {
        SCOPED_TRACE(layout.m_name);
        const dba address = DbrCreateRecord(layout.m_type);
        ASSERT_NE(address, 0u) << _db_error;
        EXPECT_EQ(WriteAndRead(layout.m_type, address, layout.m_values), layout.m_values);
        // A failed create ends the test above, so made[i] stays paired with kLayouts[i] for the
        // second loop.
        made.push_back(address);
    }
    Reopen();
    // All records exist by now, so a later write that disturbed an earlier record shows up here.
    for (size_t i = 0; i < made.size(); ++i) {
        const LayoutCase& layout = kLayouts[i];
        SCOPED_TRACE(layout.m_name);
        EXPECT_EQ(ReadAll(layout.m_type, made[i]), layout.m_values);
        EXPECT_EQ(PartBytes(made[i], kDbrRootLengthPartAt).size(), layout.m_lengthPart);
        EXPECT_EQ(PartBytes(made[i], kDbrRootDataPartAt).size(), layout.m_dataPart);
        const Value root = RecordBytes(made[i]);
        // Must hold before the root accessors below read from these bytes.
        ASSERT_EQ(root.size(), kDbrRootSize);
        EXPECT_EQ(DbrRootType(root.data()), layout.m_type);
        // Address 0 in the root means no data part; of these layouts only varonly_empty has none.
        EXPECT_EQ(DbrRootDataPart(root.data()) == 0, layout.m_dataPart == 0);
    }
    EXPECT_TRUE(ClosedBaseIsSound());
}

INSTANTIATE_TEST_SUITE_P(Containers, DbrRecord, ::testing::Values(Kind::kPlain, Kind::kStg));

// A parameterized suite runs all its tests for each of its kinds, so tests meant for plain files
// alone need a fixture class of their own.
class DbrRecordPlain : public RecordBase {};
INSTANTIATE_TEST_SUITE_P(Plain, DbrRecordPlain, ::testing::Values(Kind::kPlain));

// The width of a stored length follows the field's maximum, not the value written. Two-byte
// lengths are stored low byte first: 256 becomes 00 01, and 1000 (0x03E8) becomes E8 03.
TEST_P(DbrRecordPlain, StoredLengthsTakeOneByteBelow256AndTwoFrom256)
{
    const dba address = DbrCreateRecord(kMixed);
    const Values values{Value(4), Filled(3, 1), Filled(200, 2), Filled(256, 3), Value(2), Filled(1000, 4)};
    ASSERT_EQ(WriteAndRead(kMixed, address, values), values);
    // name (max 20) and blob (max 255) take one byte, wide (256) and note two.
    EXPECT_EQ(PartBytes(address, kDbrRootLengthPartAt), (Value{3, 200, 0x00, 0x01, 0xE8, 0x03}));
    const Value data = PartBytes(address, kDbrRootDataPartAt);
    // 1465 bytes in all; the blob starts at 4 + 3 = 7, after the fixed field and the name.
    ASSERT_EQ(data.size(), 4u + 3 + 200 + 256 + 2 + 1000);
    // No separators: the values follow each other.
    EXPECT_TRUE(std::equal(values[2].begin(), values[2].end(), data.begin() + 7));
}

TEST_P(DbrRecordPlain, AGrowingDataPartMovesButTheRecordKeepsItsAddress)
{
    const dba address = DbrCreateRecord(kMixed);
    // Fill the page around the record so that its data part cannot grow in place.
    for (int i = 0; i < 3; ++i) {
        const dba other = DbrCreateRecord(kMixed);
        ASSERT_FALSE(WriteAndRead(kMixed, other, {Value(4), {}, {}, {}, Value(2), Filled(1000, i)}).empty());
    }
    // Taken after the neighbours are written, so it is the place the data part has just before it
    // grows.
    const dba before = DbrRootDataPart(RecordBytes(address).data());
    // Every variable field at its maximum: 3537 data bytes, against 6 while they are all empty.
    const Values grown{Filled(4, 1), Filled(20, 2), Filled(255, 3), Filled(256, 4), Filled(2, 5), Filled(3000, 6)};
    ASSERT_EQ(WriteAndRead(kMixed, address, grown), grown);
    const dba after = DbrRootDataPart(RecordBytes(address).data());
    EXPECT_NE(after, before);
    EXPECT_NE(DbaPage(after), DbaPage(address));
    // Shrinking keeps the record whole too.
    const Values shrunk{Filled(4, 7), Text("z"), {}, {}, Filled(2, 8), {}};
    EXPECT_EQ(WriteAndRead(kMixed, address, shrunk), shrunk);
    EXPECT_EQ(PartBytes(address, kDbrRootDataPartAt).size(), 4u + 1 + 2);
}

TEST_P(DbrRecordPlain, EmptyVariableFieldsDeleteTheDataPartAndFilledOnesMakeIt)
{
    const dba address = DbrCreateRecord(kVarOnly);
    ASSERT_NE(address, 0u);
    EXPECT_EQ(DbrRootDataPart(RecordBytes(address).data()), 0u);
    const Values full{Text("hello"), Filled(600, 1)};
    ASSERT_EQ(WriteAndRead(kVarOnly, address, full), full);
    const dba data = DbrRootDataPart(RecordBytes(address).data());
    EXPECT_NE(data, 0u);
    // kVarOnly has no fixed field, so empty values leave no data bytes at all and the root goes
    // back to address 0.
    ASSERT_EQ(WriteAndRead(kVarOnly, address, {{}, {}}), (Values{{}, {}}));
    EXPECT_EQ(DbrRootDataPart(RecordBytes(address).data()), 0u);
    EXPECT_TRUE(RecordBytes(data).empty());
}

TEST_P(DbrRecordPlain, BufferTooSmallIsRefusedButTheTotalIsReported)
{
    const dba address = DbrCreateRecord(kMixed);
    const Values values{Value(4), Text("abc"), {}, {}, Value(2), {}};
    ASSERT_EQ(WriteAndRead(kMixed, address, values), values);
    const uint16_t total = static_cast<uint16_t>(CallerForm(kMixed, values).size());
    Value buffer(total, 0xEE);
    // One byte too few. The result is still the size needed, so a caller has to look at _db_error
    // to tell this from success; the 0xEE fill shows that no part of the record was copied.
    EXPECT_EQ(DbrReadRecord(kMixed, address, 0, total - 1, buffer.data()), total);
    EXPECT_EQ(_db_error, kDbErrBufferSmall);
    EXPECT_EQ(buffer, Value(total, 0xEE));

    uint8_t* allocated = nullptr;
    // With the allocate flag the last argument is the address of a pointer, not a buffer, and the
    // size passed is 0. The caller owns the block and releases it with free.
    EXPECT_EQ(DbrReadRecord(kMixed, address, kDbrRequestAllocate, 0, &allocated), total);
    ASSERT_EQ(_db_error, 0);
    ASSERT_NE(allocated, nullptr);
    EXPECT_EQ(SplitCallerForm(kMixed, Value(allocated, allocated + total)), values);
    std::free(allocated);
}

TEST_P(DbrRecordPlain, RefusalsLeaveTheRecordAsItWas)
{
    const dba address = DbrCreateRecord(kMixed);
    const Values values{Filled(4, 1), Text("abc"), {}, {}, Value(2), {}};
    ASSERT_EQ(WriteAndRead(kMixed, address, values), values);
    const dba lengthPart = DbrRootLengthPart(RecordBytes(address).data());
    Value buffer(64);

    struct Refusal {
        const char* m_name;
        uint16_t m_type;
        dba m_address;
        uint16_t m_flags;
        uint16_t m_error;
    };
    const Refusal refusals[] = {
        {"measure flag", kMixed, address, kDbrRequestMeasure, kDbErrRequestFlags},
        {"allocate with measure", kMixed, address, kDbrRequestMeasure | kDbrRequestAllocate, kDbErrRequestFlags},
        {"other type", kFixed, address, 0, kDbErrWrongType},
        {"unknown type", 99, address, 0, kDbErrRecordType},
        {"not a root", kMixed, lengthPart, 0, kDbErrStoredRecord},
        {"missing slot", kMixed, DbaMake(DbaPage(address), 900), 0, kDbErrWrongType},
    };
    // Read and write must refuse for the same reason. A refused read returns 0, unlike the short
    // buffer above, which returns the total.
    for (const Refusal& refusal : refusals) {
        SCOPED_TRACE(refusal.m_name);
        EXPECT_EQ(DbrReadRecord(refusal.m_type, refusal.m_address, refusal.m_flags, 64, buffer.data()), 0);
        EXPECT_EQ(_db_error, refusal.m_error);
        DbrWriteRecord(refusal.m_type, refusal.m_address, refusal.m_flags, CallerForm(kMixed, values).data());
        EXPECT_EQ(_db_error, refusal.m_error);
    }
    // A value one byte longer than its field: nothing is written.
    Values tooLong = values;
    tooLong[1] = Filled(21, 3);
    // Valid by itself and placed before the value that is too long: a write that stored fields one
    // by one before checking them all would leave these bytes in the record.
    tooLong[0] = Filled(4, 9);
    DbrWriteRecord(kMixed, address, 0, CallerForm(kMixed, tooLong).data());
    EXPECT_EQ(_db_error, kDbErrValueTooLong);
    EXPECT_EQ(ReadAll(kMixed, address), values);
}

TEST_P(DbrRecordPlain, StoredLengthAboveItsMaximumIsReportedAsDamage)
{
    const dba address = DbrCreateRecord(kMixed);
    const dba lengthPart = DbrRootLengthPart(RecordBytes(address).data());
    uint8_t* bytes = nullptr;
    uint16_t length = 0;
    ASSERT_TRUE(DbpFixRecordForUpdate(kRecordFile, lengthPart, &bytes, &length));
    bytes[0] = 21;  // name holds at most 20
    ASSERT_TRUE(DbpReleaseRecord(bytes));
    // Larger than any kMixed record in the caller's form, so the read cannot fail for lack of
    // space.
    Value buffer(8192);
    DbrReadRecord(kMixed, address, 0, 8192, buffer.data());
    EXPECT_EQ(_db_error, kDbErrStoredRecord);
    // The new values are all valid; the write is refused because of the stored length it would
    // replace.
    DbrWriteRecord(kMixed, address, 0, CallerForm(kMixed, {Value(4), {}, {}, {}, Value(2), {}}).data());
    EXPECT_EQ(_db_error, kDbErrStoredRecord);
}

}  // namespace
