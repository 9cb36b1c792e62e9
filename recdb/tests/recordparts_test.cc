// Giving a record part a new size: in place when its page has room, moved
// next to the root when the page is held elsewhere (growing or shrinking,
// copying only what fits the new size), created when missing, deleted at
// size 0, refused above 4090 bytes; the root follows every move and the
// record's own address never changes. A part its caller holds fixed is
// resized where it stands when nobody else holds its page, the fix of a
// held root on that page counted as the caller's. A root kept by one
// access of its record is taken over by the next access of it, and given
// back by its guard when nobody took it.
#include <gtest/gtest.h>

#include "recdb/dbapage.h"
#include "recdb/dbopen.h"
#include "recdb/dbr.h"
#include "recdb/recordparts.h"
#include "recdb/recordroot.h"
#include "recdb/spacemap.h"
#include "recdb/tests/recordkit.h"

namespace {

using namespace rectest;
using containertest::Kind;

class RecordParts : public RecordBase {
protected:
    // A MIXED record whose data part holds the 6 fixed bytes and a note of n letters.
    dba Make(uint32_t n)
    {
        const dba address = DbrCreateRecord(kMixed);
        const Values values{Filled(4, 1), {}, {}, {}, Filled(2, 2), Filled(n, 3)};
        EXPECT_EQ(WriteAndRead(kMixed, address, values), values);
        return address;
    }
    bool Write(dba address, uint32_t size, uint32_t part, bool copy)
    {
        DBR_PARTS parts;
        EXPECT_TRUE(DbrLocateRoot(kMixed, address, kRecordFile, &parts));
        const bool written = DbrWritePart(address, &parts, size, part, copy);
        DbrReleaseParts(&parts);
        return written;
    }
};
INSTANTIATE_TEST_SUITE_P(Plain, RecordParts, ::testing::Values(Kind::kPlain));

TEST_P(RecordParts, InPlaceWhenThePageHasRoom)
{
    const dba address = Make(10);
    const Value before = PartBytes(address, kDbrRootDataPartAt);
    const dba data = DbrRootDataPart(RecordBytes(address).data());
    ASSERT_TRUE(Write(address, 40, kDbrDataIndex, true)) << _db_error;
    EXPECT_EQ(DbrRootDataPart(RecordBytes(address).data()), data);
    Value expected = before;
    expected.resize(40, 0);
    EXPECT_EQ(PartBytes(address, kDbrRootDataPartAt), expected);
}

TEST_P(RecordParts, MovedWhenThePageHasNoRoom)
{
    const dba address = Make(100);
    const dba data = DbrRootDataPart(RecordBytes(address).data());
    const Value before = RecordBytes(data);
    // Fill the rest of the data part's page.
    uint8_t* bytes = nullptr;
    dba filler = 0;
    while (DbpCreateRecord(kRecordFile, data, 1000, &filler, &bytes) && DbaPage(filler) == DbaPage(data))
        ASSERT_TRUE(DbpReleaseRecord(bytes));
    if (bytes != nullptr) {
        ASSERT_TRUE(DbpReleaseRecord(bytes));
    }
    ASSERT_TRUE(Write(address, 3000, kDbrDataIndex, true)) << _db_error;
    const dba moved = DbrRootDataPart(RecordBytes(address).data());
    EXPECT_NE(DbaPage(moved), DbaPage(data));
    EXPECT_TRUE(RecordBytes(data).empty());
    Value expected = before;
    expected.resize(3000, 0);
    EXPECT_EQ(RecordBytes(moved), expected);
}

TEST_P(RecordParts, APartWhosePageIsHeldStaysAsItWas)
{
    for (uint32_t size : {200u, 8u}) {
        SCOPED_TRACE(size);
        const dba address = Make(100);
        const dba data = DbrRootDataPart(RecordBytes(address).data());
        const Value before = RecordBytes(data);
        uint8_t* held = nullptr;
        uint16_t length = 0;
        ASSERT_TRUE(DbpFixRecord(kRecordFile, data, &held, &length));
        EXPECT_FALSE(Write(address, size, kDbrDataIndex, true));
        EXPECT_EQ(_db_error, kDbErrPageHeld);
        ASSERT_TRUE(DbpReleaseRecord(held));
        EXPECT_EQ(DbrRootDataPart(RecordBytes(address).data()), data);
        EXPECT_EQ(RecordBytes(data), before);
    }
}

// A part resized while the caller holds both parts stays where it stands,
// grown with zeros or cut; the other part, on the same page, is found
// again with its bytes, and both stay fixed. Where that cannot be (another
// holder of the page, no room, no such part) nothing changes and the
// caller is sent the general way (false, no error).
TEST_P(RecordParts, AFixedPartIsResizedWhereItStandsBesideTheOther)
{
    for (uint32_t size : {40u, 3u}) {
        SCOPED_TRACE(size);
        const dba address = Make(10);
        DBR_PARTS parts;
        ASSERT_TRUE(DbrLocateRoot(kMixed, address, kRecordFile, &parts));
        ASSERT_TRUE(DbrFixParts(&parts, kDbrLengthPart, kDbrFixUpdate));
        ASSERT_TRUE(DbrFixParts(&parts, kDbrDataPart, kDbrFixRead));
        ASSERT_EQ(DbaPage(parts.Length().m_dba), DbaPage(parts.Data().m_dba));
        const dba data = parts.Data().m_dba;
        const Value lengths(parts.Length().m_bytes, parts.Length().m_bytes + parts.Length().m_length);
        Value expected(parts.Data().m_bytes, parts.Data().m_bytes + parts.Data().m_length);
        expected.resize(size, 0);

        ASSERT_TRUE(DbrResizeFixedPart(&parts, kDbrDataIndex, size)) << _db_error;
        EXPECT_EQ(parts.Data().m_dba, data);
        EXPECT_EQ(Value(parts.Data().m_bytes, parts.Data().m_bytes + parts.Data().m_length), expected);
        EXPECT_EQ(Value(parts.Length().m_bytes, parts.Length().m_bytes + parts.Length().m_length), lengths);
        DbrReleaseParts(&parts);
        ASSERT_EQ(_db_error, kDbOk);
        EXPECT_EQ(RecordBytes(data), expected);
        EXPECT_EQ(PartBytes(address, kDbrRootLengthPartAt), lengths);
    }

    const dba address = Make(10);
    const dba data = DbrRootDataPart(RecordBytes(address).data());
    const Value before = RecordBytes(data);
    DBR_PARTS parts;
    ASSERT_TRUE(DbrLocateRoot(kMixed, address, kRecordFile, &parts));
    uint8_t* held = nullptr;
    uint16_t length = 0;
    ASSERT_TRUE(DbpFixRecord(kRecordFile, data, &held, &length));
    EXPECT_FALSE(DbrResizeFixedPart(&parts, kDbrDataIndex, 40));
    EXPECT_EQ(_db_error, kDbOk);
    ASSERT_TRUE(DbpReleaseRecord(held));
    EXPECT_FALSE(DbrResizeFixedPart(&parts, kDbrDataIndex, 4090));
    EXPECT_EQ(_db_error, kDbOk);
    DbrReleaseParts(&parts);
    EXPECT_EQ(RecordBytes(data), before);

    const dba empty = DbrCreateRecord(kVarOnly);
    ASSERT_TRUE(DbrLocateRoot(kVarOnly, empty, kRecordFile, &parts));
    EXPECT_FALSE(DbrResizeFixedPart(&parts, kDbrDataIndex, 12));
    EXPECT_EQ(_db_error, kDbOk);
    DbrReleaseParts(&parts);
}

// While an operation holds the root, the parts on its page are fixed under
// the root's fix alone, and a part resized where it stands there counts
// that fix as the caller's and finds the root and the other part again; a
// part on another page has a fix of its own. Released, nothing stays fixed.
TEST_P(RecordParts, PartsBesideAHeldRootLeanOnItsFix)
{
    const dba moved = DbrCreateRecord(kMixed);
    ASSERT_TRUE(FillPageOf(moved));
    const Values values{Filled(4, 1), {}, {}, {}, Filled(2, 2), Filled(2900, 3)};
    ASSERT_EQ(WriteAndRead(kMixed, moved, values), values);
    const dba beside = Make(10);
    ASSERT_EQ(PartPage(beside, kDbrRootDataPartAt), DbaPage(beside));
    ASSERT_NE(PartPage(moved, kDbrRootDataPartAt), DbaPage(moved));
    // A record whose data part took a slot freed before its root's, so the
    // root lies after the part and moves when the part grows.
    const dba freed = Make(10);
    const dba before = Make(10);
    DBR_PARTS parts;
    ASSERT_TRUE(DbrLocateRoot(kMixed, freed, kRecordFile, &parts));
    for (const dba gone : {parts.Data().m_dba, parts.Length().m_dba, freed}) {
        ASSERT_TRUE(DbpDeleteRecord(kRecordFile, gone));
    }
    ASSERT_TRUE(DbrLocateRoot(kMixed, before, kRecordFile, &parts));
    ASSERT_TRUE(DbrWritePart(before, &parts, 0, kDbrDataIndex, false));
    ASSERT_TRUE(DbrWritePart(before, &parts, 16, kDbrDataIndex, false));
    DbrReleaseParts(&parts);
    const dba data = DbrRootDataPart(RecordBytes(before).data());
    ASSERT_EQ(DbaPage(data), DbaPage(before));
    ASSERT_LT(DbaSlot(data), DbaSlot(before));

    struct Case {
        const char* m_name;
        dba m_address;
        uint32_t m_size;
    };
    for (const Case& c : {Case{"beside, grown", beside, 400}, Case{"beside, cut", beside, 3},
                          Case{"before the root, grown", before, 300}, Case{"elsewhere, cut", moved, 2000}}) {
        SCOPED_TRACE(c.m_name);
        const Value root = RecordBytes(c.m_address);
        const Value lengths = PartBytes(c.m_address, kDbrRootLengthPartAt);
        Value expected = PartBytes(c.m_address, kDbrRootDataPartAt);
        expected.resize(c.m_size, 0);
        DBW_RECORD record;
        ASSERT_TRUE(DbrHoldRecord(kMixed, c.m_address, &record, &parts)) << _db_error;
        ASSERT_TRUE(DbrFixParts(&parts, kDbrLengthPart, kDbrFixUpdate));
        ASSERT_TRUE(DbrFixParts(&parts, kDbrDataPart, kDbrFixRead));
        EXPECT_EQ(parts.Length().m_besideRoot, PartPage(c.m_address, kDbrRootLengthPartAt) == DbaPage(c.m_address));
        EXPECT_EQ(parts.Data().m_besideRoot, c.m_address != moved);
        if (c.m_address != moved) {
            EXPECT_TRUE(DbpOnlyHolder(DbpPageOfRecord(parts.m_root), 1));
        }

        ASSERT_TRUE(DbrResizeFixedPart(&parts, kDbrDataIndex, c.m_size)) << _db_error;
        EXPECT_EQ(Value(parts.Data().m_bytes, parts.Data().m_bytes + parts.Data().m_length), expected);
        EXPECT_EQ(Value(parts.Length().m_bytes, parts.Length().m_bytes + parts.Length().m_length), lengths);
        EXPECT_EQ(Value(parts.m_root, parts.m_root + kDbrRootSize), root);
        DbrReleaseParts(&parts);
        ASSERT_EQ(_db_error, kDbOk);
        EXPECT_EQ(parts.m_root, nullptr);
        EXPECT_EQ(RecordBytes(c.m_address), root);
        EXPECT_EQ(PartBytes(c.m_address, kDbrRootDataPartAt), expected);
        EXPECT_EQ(PartBytes(c.m_address, kDbrRootLengthPartAt), lengths);
        EXPECT_TRUE(NobodyHolds(c.m_address));
        EXPECT_TRUE(NobodyHolds(parts.Data().m_dba));
    }
}

// Holds and releases record `address` as type; false when the hold failed.
bool Access(dba address, uint16_t type)
{
    DBW_RECORD record;
    DBR_PARTS parts;
    const bool held = DbrHoldRecord(type, address, &record, &parts) && DbrFixParts(&parts, kDbrBothParts, kDbrFixRead);
    DbrReleaseParts(&parts);
    return held;
}

TEST_P(RecordParts, AKeptRootGoesToTheNextAccessOfItsRecord)
{
    const dba a = Make(10);
    // Another record on a page of its own, so that what holds one page says
    // nothing of the other.
    ASSERT_TRUE(FillPageOf(a));
    const dba far = DbrCreateRecord(kMixed);
    ASSERT_NE(DbaPage(far), DbaPage(a));
    {
        DbrKeptRoot kept;
        kept.Arm(a);
        ASSERT_TRUE(Access(a, kMixed));
        EXPECT_FALSE(NobodyHolds(a)) << "the release kept the root";
        ASSERT_TRUE(Access(far, kMixed));
        EXPECT_FALSE(NobodyHolds(a)) << "another record's access leaves it kept";
        ASSERT_TRUE(Access(a, kMixed));
        EXPECT_TRUE(NobodyHolds(a)) << "the next access took it and let it go";
        ASSERT_TRUE(Access(a, kMixed));
        EXPECT_TRUE(NobodyHolds(a)) << "one keep per arming";
    }
    {
        DbrKeptRoot kept;
        kept.Arm(a);
        kept.Disarm();
        ASSERT_TRUE(Access(a, kMixed));
        EXPECT_TRUE(NobodyHolds(a));
    }
    {
        DbrKeptRoot kept;
        kept.Arm(a);
        ASSERT_TRUE(Access(a, kMixed));
        EXPECT_FALSE(Access(a, kVarOnly));
        EXPECT_EQ(_db_error, kDbErrWrongType);
        EXPECT_TRUE(NobodyHolds(a)) << "a refused take gives the fix back";
    }
    {
        DbrKeptRoot kept;
        kept.Arm(a);
        ASSERT_TRUE(Access(a, kMixed));
        _db_error = kDbErrNoSuchField;
    }
    EXPECT_EQ(_db_error, kDbErrNoSuchField) << "the guard keeps the error set before it";
    EXPECT_TRUE(NobodyHolds(a)) << "the guard gave back the root nobody took";
}

TEST_P(RecordParts, CreatedDeletedAndRefused)
{
    const dba address = DbrCreateRecord(kVarOnly);
    DBR_PARTS parts;
    ASSERT_TRUE(DbrLocateRoot(kVarOnly, address, kRecordFile, &parts));
    ASSERT_TRUE(DbrWritePart(address, &parts, 12, kDbrDataIndex, true));
    DbrReleaseParts(&parts);
    EXPECT_EQ(PartBytes(address, kDbrRootDataPartAt), Value(12));
    ASSERT_TRUE(DbrLocateRoot(kVarOnly, address, kRecordFile, &parts));
    ASSERT_TRUE(DbrWritePart(address, &parts, 0, kDbrDataIndex, true));
    EXPECT_EQ(DbrRootDataPart(RecordBytes(address).data()), 0u);
    EXPECT_FALSE(DbrWritePart(address, &parts, 4091, kDbrDataIndex, true));
    EXPECT_EQ(_db_error, kDbErrDataPartTooLong);
    EXPECT_FALSE(DbrWritePart(address, &parts, 4091, kDbrLengthIndex, true));
    EXPECT_EQ(_db_error, kDbErrLengthPartTooLong);
    DbrReleaseParts(&parts);
    EXPECT_EQ(RecordBytes(address).size(), kDbrRootSize);
}

}  // namespace
