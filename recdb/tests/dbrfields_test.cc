// Chosen fields through request blocks: the processing order (links by
// field number, then data fields), the caller's forms of a string with and
// without prefix and in full length, link values read and written raw,
// the request's limits, and a randomised run of partial writes that grow,
// shrink and reorder values against an in-memory model (seed printed),
// ended by the checker.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>

#include "platform/win/lebytes.h"
#include "recdb/dbopen.h"
#include "recdb/dbr.h"
#include "recdb/tests/recordkit.h"
#include "recdb/tests/testseed.h"

namespace {

using namespace rectest;
using containertest::Kind;

class DbrFields : public RecordBase {};
INSTANTIATE_TEST_SUITE_P(Plain, DbrFields, ::testing::Values(Kind::kPlain));

// Each pair is a field number and its transfer flags; all entries share one type and address. The
// number of pairs is not checked here, so callers stay within kDbrMaxEntries.
DBR_LRB Request(uint16_t type, dba address, const std::vector<std::pair<uint16_t, uint16_t>>& fields)
{
    DBR_LRB request;
    request.SetCount(static_cast<uint16_t>(fields.size()));
    for (size_t i = 0; i < fields.size(); ++i) {
        request.m_entries[i].SetType(type);
        request.m_entries[i].SetDba(address);
        request.m_entries[i].SetField(fields[i].first);
        request.m_entries[i].SetFlags(fields[i].second);
    }
    return request;
}

TEST(DbrChain, LinksComeFirstThenDataFieldsEachByFieldNumber)
{
    DBW_RECORD record;
    // Three data fields out of ten make numbers 0 to 2 data and 3 to 9 links.
    record.SetDataFieldCount(3);
    record.SetFieldCount(10);
    DBR_LRB request = Request(20, 1, {{9, 0}, {2, 0}, {3, 0}, {0, 0}});
    std::vector<uint16_t> order;
    // The entries stay where they are; the chain runs through their indexes. Here it visits
    // entries 2, 0, 3 and 1, which hold fields 3, 9, 0 and 2.
    for (uint16_t i = DbrChainEntries(&request, record); i != kDbrChainEnd; i = request.m_entries[i].Next())
        order.push_back(request.m_entries[i].Field());
    EXPECT_EQ(order, (std::vector<uint16_t>{3, 9, 0, 2}));
}

TEST_P(DbrFields, AStringReadsInEachCallerForm)
{
    const dba address = DbrCreateRecord(kMixed);
    ASSERT_FALSE(WriteAndRead(kMixed, address, {Value(4), Text("abc"), {}, {}, Value(2), {}}).empty());
    struct Form {
        uint16_t m_flags;
        Value m_expected;  // the buffer after the read, from 0xEE everywhere
        // What the read answers, which for the full-length forms is more than the bytes it stores.
        uint16_t m_total;
    };
    // The string field holds up to 20 characters. "abc" counts 3 + 1 = 4 without prefix and 2 + 4
    // = 6 with it; in full length the room counts, 20 + 1 = 21 and 2 + 21 = 23.
    const Form forms[] = {
        {0, {3, 0, 'a', 'b', 'c', 0}, 6},
        {kDbrNoPrefix, {'a', 'b', 'c', 0}, 4},
        {kDbrNoPrefix | kDbrFullLength, {'a', 'b', 'c', 0}, 21},
        {kDbrFullLength, {3, 0, 'a', 'b', 'c', 0}, 23},
    };
    for (const Form& form : forms) {
        SCOPED_TRACE(form.m_flags);
        DBR_LRB request = Request(kMixed, address, {{1, form.m_flags}});
        // Filled with 0xEE so that bytes the read did not touch can be told from zeros it wrote.
        Value buffer(32, 0xEE);
        EXPECT_EQ(DbrReadFields(&request, 0, 32, buffer.data()), form.m_total);
        ASSERT_EQ(_db_error, 0);
        Value expected = form.m_expected;
        expected.resize(32, 0xEE);  // the unused rest is left as it was
        EXPECT_EQ(buffer, expected);
    }
}

TEST_P(DbrFields, LinkValuesAreWrittenAndReadRawInProcessingOrder)
{
    const dba address = DbrCreateRecord(kLinked);
    DBW_RECORD record;
    ASSERT_TRUE(DbwRecord(kLinked, &record));
    // Link numbers follow the data fields, so the data field count is also the number of the first
    // link.
    const uint16_t firstLink = record.DataFieldCount();
    // Entry order: label, the last link, id, the first link.
    DBR_LRB write = Request(kLinked, address, {{1, 0}, {uint16_t(firstLink + 3), 0}, {0, 0}, {firstLink, 0}});
    // The values lie in entry order: the label takes 2 + 2 + 1 = 5 bytes, the last link starts at
    // 5, id at 9 and the first link at 13.
    Value buffer{2, 0, 'h', 'i', 0};
    const Value lastLink{0x11, 0x22, 0x33, 0x00};
    const Value id{1, 2, 3, 4};
    const Value firstLinkValue{0x44, 0x55, 0x00, 0x00};
    for (const Value* v : {&lastLink, &id, &firstLinkValue})
        buffer.insert(buffer.end(), v->begin(), v->end());
    DbrWriteFields(&write, 0, buffer.data());
    ASSERT_EQ(_db_error, 0);
    // A write's offsets follow the entry order of the caller's buffer, 5 + 4 = 9 for id, although
    // the fields are processed in another order.
    EXPECT_EQ(write.m_entries[2].BufferOffset(), 9u);

    // The entries are again out of processing order, but a read lays its output out in processing
    // order, so the offsets have to be taken from the entries.
    DBR_LRB read = Request(kLinked, address, {{0, 0}, {1, 0}, {uint16_t(firstLink + 3), 0}, {firstLink, 0}});
    Value out(64, 0);
    ASSERT_EQ(DbrReadFields(&read, 0, 64, out.data()), 4 + 4 + 4 + 5);
    // Processing order: first link, last link, id, label.
    EXPECT_EQ(read.m_entries[3].BufferOffset(), 0u);
    EXPECT_EQ(read.m_entries[2].BufferOffset(), 4u);
    EXPECT_EQ(read.m_entries[0].BufferOffset(), 8u);
    EXPECT_EQ(read.m_entries[1].BufferOffset(), 12u);
    EXPECT_EQ(Value(out.begin(), out.begin() + 17),
              (Value{0x44, 0x55, 0, 0, 0x11, 0x22, 0x33, 0, 1, 2, 3, 4, 2, 0, 'h', 'i', 0}));
}

TEST_P(DbrFields, RequestLimits)
{
    const dba address = DbrCreateRecord(kMixed);
    // A request without entries is no error: the read answers 0 and the write does nothing.
    DBR_LRB empty = Request(kMixed, address, {});
    Value buffer(16);
    EXPECT_EQ(DbrReadFields(&empty, 0, 16, buffer.data()), 0);
    EXPECT_EQ(_db_error, 0);
    DbrWriteFields(&empty, 0, buffer.data());
    EXPECT_EQ(_db_error, 0);

    DBR_LRB tooMany = Request(kMixed, address, {{0, 0}});
    // Only the count is raised, to one above kDbrMaxEntries; the one filled entry is valid, so the
    // refusal must come from the count.
    tooMany.SetCount(65);
    EXPECT_EQ(DbrReadFields(&tooMany, 0, 16, buffer.data()), 0);
    EXPECT_EQ(_db_error, kDbErrTooManyFields);
    DbrWriteFields(&tooMany, 0, buffer.data());
    EXPECT_EQ(_db_error, kDbErrTooManyFields);

    // Field 0 is valid and field 40 is not: one bad entry refuses the request.
    DBR_LRB beyond = Request(kMixed, address, {{0, 0}, {40, 0}});
    DbrReadFields(&beyond, 0, 16, buffer.data());
    EXPECT_EQ(_db_error, kDbErrNoSuchField);
    DbrWriteFields(&beyond, 0, buffer.data());
    EXPECT_EQ(_db_error, kDbErrNoSuchField);

    // The entry is valid; it is the measure flag that DbrReadFields does not accept.
    DBR_LRB measured = Request(kMixed, address, {{0, 0}});
    DbrReadFields(&measured, kDbrRequestMeasure, 16, buffer.data());
    EXPECT_EQ(_db_error, kDbErrRequestFlags);

    // 64 full-length notes of up to 3000 bytes pass 65500 bytes: refused,
    // the read still answering the total it reached.
    const std::vector<std::pair<uint16_t, uint16_t>> notes(kDbrMaxEntries, {5, kDbrFullLength});
    // A full-length note counts 2 + 3000 + 1 = 3003 bytes, so 21 of them make 63063 and the 22nd
    // passes the limit with 66066. That no longer fits 16 bits, and the answer is 0xFFFF.
    DBR_LRB huge = Request(kMixed, address, notes);
    EXPECT_EQ(DbrReadFields(&huge, 0, 16, buffer.data()), 0xFFFF);
    EXPECT_EQ(_db_error, kDbErrRequestTooLong);
    // Zeros read as empty values with a zero length prefix, and there is room for all 64 notes in
    // full length.
    const Value emptyNotes(kDbrMaxEntries * 3003);
    DbrWriteFields(&huge, 0, emptyNotes.data());
    EXPECT_EQ(_db_error, kDbErrRequestTooLong);

    // A value longer than its field is refused before anything is written.
    DBR_LRB twoFields = Request(kMixed, address, {{0, 0}, {1, 0}});
    // Four bytes for field 0, then a length prefix of 21, one more than field 1 holds. The 22
    // bytes added next cover the 21 characters and the terminator's place.
    Value tooLong{9, 9, 9, 9, 21, 0};
    tooLong.resize(tooLong.size() + 22, 'x');
    DbrWriteFields(&twoFields, 0, tooLong.data());
    EXPECT_EQ(_db_error, kDbErrValueTooLong);
    // Field 0 is still zero although its own value was valid, so the lengths of the whole request
    // are checked before the first store.
    EXPECT_EQ(ReadAll(kMixed, address), (Values{Value(4), {}, {}, {}, Value(2), {}}));
}

// The caller's form of one field value (transfer flags 0).
Value FieldForm(uint32_t n, const Value& value)
{
    // Indexed by the field numbers of kMixed: fields 1, 2, 3 and 5 carry a length prefix, and of
    // these 1 and 5 are strings with a terminator.
    static const bool kVariable[] = {false, true, true, true, false, true};
    static const bool kString[] = {false, true, false, false, false, true};
    Value out;
    if (kVariable[n]) {
        // Low byte first: 3000 is 0x0BB8 and becomes B8 0B.
        out.push_back(static_cast<uint8_t>(value.size()));
        out.push_back(static_cast<uint8_t>(value.size() >> 8));
    }
    out.insert(out.end(), value.begin(), value.end());
    // The terminator follows the value but is not counted in the prefix: "abc" becomes 3, 0, a, b,
    // c, 0.
    if (kString[n])
        out.push_back(0);
    return out;
}

TEST_P(DbrFields, RandomPartialWritesMatchAModel)
{
    const uint32_t seed = recdbtest::TestSeed();
    SCOPED_TRACE(seed);
    std::mt19937 random(seed);
    const uint32_t kMax[] = {4, 20, 255, 256, 2, 3000};
    // A zero marks a field of variable length, whose size is drawn up to kMax.
    const uint32_t kFixedSize[] = {4, 0, 0, 0, 2, 0};
    std::vector<dba> records;
    std::vector<Values> model;
    for (int r = 0; r < 4; ++r) {
        records.push_back(DbrCreateRecord(kMixed));
        // A new record reads as zeros in its fixed fields and as empty in the others, so the model
        // starts there.
        model.push_back({Value(4), {}, {}, {}, Value(2), {}});
    }
    for (int step = 0; step < 300; ++step) {
        const size_t r = random() % records.size();
        std::vector<uint32_t> fields{0, 1, 2, 3, 4, 5};
        std::shuffle(fields.begin(), fields.end(), random);
        // Cutting the shuffled list leaves one to six different fields in random order. No field
        // comes twice, so the model has one value for each.
        fields.resize(1 + random() % 6);
        DBR_LRB request = Request(kMixed, records[r], {});
        Value buffer;
        for (uint32_t n : fields) {
            // One draw in three forces the size to 0, so values often shrink to nothing and grow
            // again. Even all six fields at their largest make 3547 bytes, far below the request
            // limit.
            const uint32_t size = kFixedSize[n] ? kFixedSize[n] : random() % (kMax[n] + 1) * (random() % 3 ? 1 : 0);
            Value value = Filled(size, random());
            model[r][n] = value;
            const Value form = FieldForm(n, value);
            buffer.insert(buffer.end(), form.begin(), form.end());
            // Count() is the index of the next free entry until SetCount raises it, so the count
            // goes up last.
            request.m_entries[request.Count()].SetType(kMixed);
            request.m_entries[request.Count()].SetDba(records[r]);
            request.m_entries[request.Count()].SetField(static_cast<uint16_t>(n));
            request.SetCount(request.Count() + 1);
        }
        DbrWriteFields(&request, 0, buffer.data());
        ASSERT_EQ(_db_error, 0) << "step " << step;
        // All six fields are read, not only those written, so a partial write that disturbs a
        // neighbour shows at the step that did it.
        ASSERT_EQ(ReadAll(kMixed, records[r]), model[r]) << "step " << step;
    }
    // The values are compared once more after reopening, so that they have to come from the stored
    // base.
    Reopen();
    for (size_t r = 0; r < records.size(); ++r)
        EXPECT_EQ(ReadAll(kMixed, records[r]), model[r]);
    EXPECT_TRUE(ClosedBaseIsSound());
}

}  // namespace
