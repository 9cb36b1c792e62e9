// DB_RECORD over the class-test schema: every field class written,
// flushed, reopened and read back in the writable containers; a read-only
// cabinet base read and its explicit writes refused while implicit
// write-backs stay silent; write-back before moving and at destruction;
// the special flags and missing addresses with their reports; deletes;
// and the field list's capacity.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "classlib/services/errchain.h"
#include "recdb/tests/dbclasskit.h"

namespace {

using classtest::ChainCodes;
using classtest::ClassBase;
using classtest::Item;
using classtest::Kind;

// The values depend on seed alone, so ExpectItem can recompute them from the same seed; a change
// here has to be repeated there. The fields only hold the change until WriteRecord, a move or the
// destructor stores it.
void FillItem(Item& item, uint16_t seed)
{
    item.count.SetValue(seed);
    // The top bit is set for each seed (5 gives 0x8005), so a value treated as signed on the way
    // would come back different.
    item.flags.SetValue(static_cast<uint16_t>(0x8000 | seed));
    // Seed 5 gives 0x050A0F14: four different bytes, so a wrong byte order cannot pass unnoticed.
    item.size.SetValue(0x01020304u * seed);
    item.stamp.SetValue(0xFFFFFFF0u + seed);
    item.title.AssignField(seed % 2 ? "odd title" : "even", 0);
    // The second byte is zero, so the length has to be given; a copy that stops at a terminator
    // would lose FE 7F.
    item.raw.AssignField("\x01\x00\xFE\x7F", 4);
    item.codes.Values() = {seed, static_cast<uint16_t>(seed * 3), 0xFFFF};
    item.codes.AssignField(nullptr, 0);  // packs the array and marks it changed
    item.code.AssignField("cd", 2);
    // Sevenths have no exact binary form, yet ExpectItem compares with plain equality: the double
    // travels as raw bytes and must return bit for bit.
    const double ratio = seed / 7.0;
    item.ratio.AssignField(&ratio, sizeof ratio);
}

void ExpectItem(Item& item, uint16_t seed)
{
    EXPECT_EQ(item.count.GetValue(), seed);
    EXPECT_EQ(item.flags.GetValue(), 0x8000 | seed);
    EXPECT_EQ(item.size.GetValue(), 0x01020304u * seed);
    EXPECT_EQ(item.stamp.GetValue(), 0xFFFFFFF0u + seed);
    EXPECT_STREQ(static_cast<char*>(item.title.GetField()), seed % 2 ? "odd title" : "even");
    EXPECT_EQ(std::memcmp(item.raw.GetField(), "\x01\x00\xFE\x7F", 4), 0);
    EXPECT_EQ(item.codes.Values(), (std::vector<uint16_t>{seed, static_cast<uint16_t>(seed * 3), 0xFFFF}));
    EXPECT_STREQ(static_cast<char*>(item.code.GetField()), "cd");
    // Starts at 0, which is no seed's ratio, so a copy that leaves the variable alone fails the
    // comparison below.
    double ratio = 0;
    EXPECT_EQ(item.ratio.CopyField(&ratio, sizeof ratio), sizeof ratio);
    EXPECT_EQ(ratio, seed / 7.0);
}

class RecordForms : public ClassBase, public ::testing::WithParamInterface<Kind> {};
INSTANTIATE_TEST_SUITE_P(Writable, RecordForms, ::testing::Values(Kind::kPlain, Kind::kStg),
                         [](const auto& info) { return std::string(containertest::KindName(info.param)); });

TEST_P(RecordForms, EveryFieldClassSurvivesWriteAndReopen)
{
    ASSERT_TRUE(Make(GetParam()));
    DB_DATA_BASE* db = Open(DB_OPEN_WRITE);
    std::vector<uint32_t> addresses;
    {
        // The braces end the item's life before DbFlush; the fifth record is stored only by its
        // destructor and has to be in the base by then.
        Item item(db);
        // One Item serves all five records, so each CreateRecord also has to leave the values of
        // the record before it intact.
        for (uint16_t seed = 1; seed <= 5; ++seed) {
            ASSERT_EQ(item.record.CreateRecord(), 0);
            addresses.push_back(item.record.GetDba());
            FillItem(item, seed);
            if (seed == 5)
                break;  // the last one is written back by the destructor
            ASSERT_EQ(item.record.WriteRecord(0), 0);
        }
    }
    // A destructor returns no status, so the error chain is where a failed write-back of the fifth
    // record would show.
    ASSERT_EQ(ChainCodes(), std::vector<uint16_t>{});
    // DbFlush answers 1 for success, while Freez and Melt answer 0.
    ASSERT_EQ(db->DbFlush(), 1);
    ASSERT_EQ(db->Freez(), 0);
    ASSERT_EQ(db->Melt(DB_OPEN_READ, 0), 0);
    {
        Item item(db);
        for (uint16_t seed = 1; seed <= 5; ++seed) {
            SCOPED_TRACE(seed);
            // Seeds start at 1 and the vector at 0, so seed 5 finds its record in addresses[4].
            ASSERT_EQ(item.record.SetDba(addresses[seed - 1]), 0);
            ExpectItem(item, seed);
        }
    }
    EXPECT_EQ(ChainCodes(), std::vector<uint16_t>{});
    db->Release();
}

TEST_P(RecordForms, MovingWritesBackUnlessTheFlagIsCleared)
{
    ASSERT_TRUE(Make(GetParam()));
    DB_DATA_BASE* db = Open(DB_OPEN_WRITE);
    Item item(db);
    ASSERT_EQ(item.record.CreateRecord(), 0);
    const uint32_t first = item.record.GetDba();
    item.title.AssignField("kept", 0);
    ASSERT_EQ(item.record.CreateRecord(), 0);  // moves: writes "kept" back
    const uint32_t second = item.record.GetDba();
    // Clearing all flags takes write-back mode away, so the next move discards "dropped" instead
    // of storing it.
    item.record.SetSpesialFlags(0);
    item.title.AssignField("dropped", 0);
    ASSERT_EQ(item.record.SetDba(first), 0);
    EXPECT_STREQ(static_cast<char*>(item.title.GetField()), "kept");
    ASSERT_EQ(item.record.SetDba(second), 0);
    // The second record never had a title stored, so it reads as an empty string, not as null.
    EXPECT_STREQ(static_cast<char*>(item.title.GetField()), "");
    EXPECT_EQ(ChainCodes(), std::vector<uint16_t>{});
    // Write-back is switched on again before the change; without it the forced read below would
    // bring back the stored empty title.
    item.record.SetSpesialFlags(kDbrcWriteBackMode);
    item.title.AssignField("reread", 0);
    ASSERT_EQ(item.record.ReadRecord(1), 0) << "a forced read writes the change first";
    EXPECT_STREQ(static_cast<char*>(item.title.GetField()), "reread");
    db->Release();
}

TEST_F(ClassBase, ReadOnlyCabinetReadsAndRefusesExplicitWrites)
{
    ASSERT_TRUE(Make(Kind::kCabMscf));
    DB_DATA_BASE* db = Open(DB_OPEN_READ);
    ASSERT_TRUE(db->IsOpen());
    // Held by pointer so that the destructor can be run at a chosen point and the chain checked
    // straight after it.
    auto system = std::make_unique<DB_RECORD>(db, "SYSTEM");
    DB_ULONG_FIELD version("version");
    ASSERT_EQ(system->AddFields({&version}), 0);
    ASSERT_EQ(system->SetDba(db->GetSystemDba()), 0);
    EXPECT_EQ(version.GetValue(), 0u);
    EXPECT_EQ(ChainCodes(), std::vector<uint16_t>{});
    // Leaves a change pending, so that the explicit write, the implicit one and the destructor
    // each have something to store.
    version.SetValue(7);
    EXPECT_EQ(system->WriteRecord(0), -1);
    EXPECT_EQ(ChainCodes(), std::vector<uint16_t>{2666});
    CleareError();
    EXPECT_EQ(system->WriteRecord(kDbrcWriteBackMode), 0);
    system.reset();  // the destructor's write-back stays silent too
    EXPECT_EQ(ChainCodes(), std::vector<uint16_t>{});
    DB_RECORD item(db, "ITEM");
    EXPECT_EQ(item.CreateRecord(), -1);
    // A base opened for reading gives 2670 here, while the kDbrcNoCreate flag gives 2669 in
    // RefusalsReportTheirCodes.
    EXPECT_EQ(ChainCodes(), std::vector<uint16_t>{2670});
    CleareError();
    db->Release();
}

TEST_F(ClassBase, RefusalsReportTheirCodes)
{
    ASSERT_TRUE(Make(Kind::kPlain));
    DB_DATA_BASE* db = Open(DB_OPEN_WRITE);
    Item item(db);
    const struct {
        const char* what;
        uint16_t special;
        // The lambdas capture nothing and so convert to plain function pointers; each row acts on
        // the record passed in.
        int (*act)(DB_RECORD&);
        std::vector<uint16_t> codes;
    } cases[] = {
        {"read without dba", 0, [](DB_RECORD& r) { return r.ReadRecord(1); }, {2664}},
        {"write without dba", 0, [](DB_RECORD& r) { return r.WriteRecord(0); }, {2667}},
        {"delete without dba", 0, [](DB_RECORD& r) { return r.DeleteRecord(0); }, {2673}},
        {"create forbidden", kDbrcNoCreate, [](DB_RECORD& r) { return r.CreateRecord(); }, {2669}},
        {"read forbidden", kDbrcNoRead, [](DB_RECORD& r) { return r.ReadRecord(1); }, {2663}},
        {"write forbidden", kDbrcNoWrite, [](DB_RECORD& r) { return r.WriteRecord(0); }, {2666}},
        {"delete forbidden", kDbrcNoDelete, [](DB_RECORD& r) { return r.DeleteRecord(0); }, {2672}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // No row has a record address. The flag rows still report the forbidden code, 2666 and not
        // 2667 for a write, so the flag takes precedence over the missing address.
        item.record.ResetRecord();
        item.record.SetSpesialFlags(c.special);
        CleareError();
        EXPECT_EQ(c.act(item.record), -1);
        EXPECT_EQ(ChainCodes(), c.codes);
    }
    CleareError();
    item.record.SetSpesialFlags(kDbrcNoWrite);
    EXPECT_EQ(item.record.WriteRecord(kDbrcWriteBackMode), 0) << "an implicit write-back is silent";
    // Now the address is missing as well as the permission, and the implicit write-back still
    // answers 0 without a report.
    item.record.ResetRecord();
    EXPECT_EQ(item.record.WriteRecord(kDbrcWriteBackMode), 0);
    EXPECT_EQ(ChainCodes(), std::vector<uint16_t>{});
    item.record.SetSpesialFlags(kDbrcWriteBackMode);
    db->Release();
}

TEST_F(ClassBase, DeletedRecordsAreGone)
{
    ASSERT_TRUE(Make(Kind::kPlain));
    DB_DATA_BASE* db = Open(DB_OPEN_WRITE);
    Item item(db);
    ASSERT_EQ(item.record.CreateRecord(), 0);
    // Kept aside because DeleteRecord sets the record's own address to 0.
    const uint32_t address = item.record.GetDba();
    item.title.AssignField("gone", 0);
    ASSERT_EQ(item.record.DeleteRecord(0), 0);
    EXPECT_EQ(item.record.GetDba(), 0u);
    EXPECT_EQ(ChainCodes(), std::vector<uint16_t>{});
    // Moving to a deleted address still answers 0; the failure shows as a null field and in the
    // chain.
    ASSERT_EQ(item.record.SetDba(address), 0);
    EXPECT_EQ(item.title.GetField(), nullptr);
    const std::vector<uint16_t> codes = ChainCodes();
    // The size is asserted first because the next line steps back two from the end. Codes ahead of
    // the last two are left open.
    ASSERT_GE(codes.size(), 3u);
    EXPECT_EQ((std::vector<uint16_t>(codes.end() - 2, codes.end())), (std::vector<uint16_t>{2665, 2953}));
    CleareError();
    db->Release();
}

TEST_F(ClassBase, FieldListStopsAtTheTypesFieldCount)
{
    ASSERT_TRUE(Make(Kind::kPlain));
    DB_DATA_BASE* db = Open(DB_OPEN_WRITE);
    DB_RECORD system(db, "SYSTEM");
    DB_ULONG_FIELD version("version"), again("version");
    // The first field takes the only slot and the second is refused with -1, but nothing is put on
    // the chain.
    EXPECT_EQ(system.AddFields({&version, &again}), -1) << "SYSTEM has one field";
    EXPECT_EQ(ChainCodes(), std::vector<uint16_t>{});
    EXPECT_EQ(system.GetRecordLength(), 4);
    EXPECT_NE(version.AssignField("\1\0\0\0", 4), nullptr) << "the field bound before keeps its slot";
    DB_RECORD unknown(db, "NOSUCH");
    // The constructor itself reports the unknown type, before any field is added.
    EXPECT_EQ(ChainCodes(), (std::vector<uint16_t>{2801, 2803, 2661}));
    DB_ULONG_FIELD field("version");
    EXPECT_EQ(unknown.AddFields({&field}), 0) << "no field list: nothing to add";
    CleareError();
    db->Release();
}

}  // namespace
