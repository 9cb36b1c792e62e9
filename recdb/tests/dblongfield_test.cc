// DB_LONG_FIELD over ITEM's long field "body" (chunks of at most 16 bytes
// in body_Rec, indexed by body_Ord in body_Set): values of many chunks
// written, replaced by shorter and longer ones and read back exactly in
// every container form; chunks numbered 1, 2, 3, ...; values stored the
// old way (every chunk numbered 1) read in address order; a failed assign
// leaving no chunk behind; reads bounded by the stored length; and the
// reports of each failure. Each base ends checked by the checker.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <random>

#include "classlib/services/errchain.h"
#include "recdb/dbl.h"
#include "recdb/dblongfield.h"
#include "recdb/dbr.h"
#include "recdb/tests/dbclasskit.h"
#include "recdb/tests/testseed.h"

namespace {

using classtest::Chain;
using classtest::ChainCodes;
using classtest::ChainEntry;
using classtest::ClassBase;
using classtest::Kind;
using classtest::Sound;
using containertest::Bytes;
using containertest::Pattern;

constexpr uint32_t kChunk = 16;

// An ITEM owner with its long field; the field is declared first because
// the record's destructor writes back through its length field.
struct Owner {
    explicit Owner(DB_DATA_BASE* database) : record(database, "ITEM")
    {
        bound = body.InitLongField(database, &record);
    }
    DB_LONG_FIELD body{"body"};
    DB_RECORD record;
    int bound = 0;
};

// The chunks of an owner in index order: their addresses and order numbers.
struct Chunks {
    std::vector<uint32_t> addresses;
    std::vector<uint32_t> orders;
};

Chunks ReadChunks(DB_DATA_BASE* db, uint32_t owner)
{
    Chunks chunks;
    DB_ULONG_FIELD order("body_Ord");
    DB_RECORD chunk(db, "body_Rec");
    chunk.AddFields({&order});
    DB_INDEX index(db, "body_Set", "ITEM", "body_Rec");
    index.AttachTargetRecord(&chunk);
    EXPECT_EQ(index.OpenIndex(owner), 0);
    while (index.GetRec(1, DB_STEP_RECORD) == 0) {
        chunks.addresses.push_back(chunk.GetDba());
        chunks.orders.push_back(order.GetValue());
    }
    return chunks;
}

// Deletes an owner's chunks, as a caller does before assigning a new value.
void DeleteChunks(DB_DATA_BASE* db, uint32_t owner)
{
    DB_RECORD chunk(db, "body_Rec");
    for (uint32_t address : ReadChunks(db, owner).addresses) {
        ASSERT_EQ(chunk.SetDba(address), 0);
        ASSERT_EQ(chunk.DeleteRecord(kDbrDisconnect), 0);
    }
}

std::vector<uint32_t> OneToN(size_t n)
{
    std::vector<uint32_t> orders(n);
    for (size_t i = 0; i < n; ++i)
        orders[i] = static_cast<uint32_t>(i + 1);
    return orders;
}

Bytes ReadValue(DB_LONG_FIELD& body)
{
    const int length = body.GetLength();
    EXPECT_GE(length, 0);
    std::unique_ptr<unsigned char[]> value(body.GetField(nullptr));
    EXPECT_NE(value, nullptr);
    if (length < 0 || !value)
        return {};
    return Bytes(value.get(), value.get() + length);
}

class LongFieldForms : public ClassBase, public ::testing::WithParamInterface<Kind> {};
INSTANTIATE_TEST_SUITE_P(Containers, LongFieldForms, ::testing::Values(Kind::kPlain, Kind::kStg, Kind::kCabMscf),
                         [](const auto& info) { return std::string(containertest::KindName(info.param)); });

TEST_P(LongFieldForms, ValuesOfManyChunksAreReplacedAndReadBackExactly)
{
    const bool cabinet = containertest::IsCabinet(GetParam());
    ASSERT_TRUE(Make(cabinet ? Kind::kPlain : GetParam()));
    DB_DATA_BASE* db = Open(DB_OPEN_WRITE);
    // Lengths at the chunk boundaries and well past them.
    std::vector<Bytes> values = {Pattern(0, 1), Pattern(kChunk, 2), Pattern(kChunk + 1, 3), Pattern(1000, 4),
                                 Pattern(3 * kChunk, 5)};
    std::vector<uint32_t> owners;
    for (const Bytes& value : values) {
        Owner owner(db);
        ASSERT_EQ(owner.bound, 1);
        ASSERT_EQ(owner.record.CreateRecord(), 0);
        owners.push_back(owner.record.GetDba());
        ASSERT_EQ(owner.body.AssignField(value.data(), static_cast<int>(value.size())), 1);
        ASSERT_EQ(owner.record.WriteRecord(0), 0);
        const Chunks chunks = ReadChunks(db, owners.back());
        EXPECT_EQ(chunks.orders, OneToN((value.size() + kChunk - 1) / kChunk)) << value.size() << " bytes";
    }
    ASSERT_EQ(ChainCodes(), std::vector<uint16_t>{});
    // Replace a long value by a shorter one and a short one by a longer one.
    const std::vector<std::pair<size_t, Bytes>> replacements = {{3, Pattern(40, 6)}, {2, Pattern(2500, 7)}};
    for (const auto& [which, value] : replacements) {
        DeleteChunks(db, owners[which]);
        Owner owner(db);
        ASSERT_EQ(owner.record.SetDba(owners[which]), 0);
        ASSERT_EQ(owner.body.AssignField(value.data(), static_cast<int>(value.size())), 1);
        values[which] = value;
    }
    ASSERT_EQ(ChainCodes(), std::vector<uint16_t>{});
    ASSERT_EQ(db->DbFlush(), 1);
    ASSERT_EQ(db->Freez(), 0);
    EXPECT_TRUE(Sound(Stem()));
    if (cabinet) {
        db->Release();
        const std::string stem = PackCopy(GetParam());
        ASSERT_NE(stem, "");
        EXPECT_TRUE(Sound(stem));
        db = new DB_DATA_BASE(stem.c_str(), DB_OPEN_READ, 0);
    } else {
        ASSERT_EQ(db->Melt(DB_OPEN_READ, 0), 0);
    }
    ASSERT_TRUE(db->IsOpen());
    for (size_t i = 0; i < values.size(); ++i) {
        SCOPED_TRACE(i);
        Owner owner(db);
        ASSERT_EQ(owner.record.SetDba(owners[i]), 0);
        EXPECT_EQ(owner.body.GetLength(), static_cast<int>(values[i].size()));
        EXPECT_EQ(ReadValue(owner.body), values[i]);
        Bytes into(values[i].size() + 1, 0xEE);
        ASSERT_EQ(owner.body.GetField(into.data()), into.data());
        EXPECT_EQ(Bytes(into.begin(), into.end() - 1), values[i]);
        EXPECT_EQ(into.back(), 0xEE) << "nothing past the length";
    }
    EXPECT_EQ(ChainCodes(), std::vector<uint16_t>{});
    db->Release();
}

class LongFieldTest : public ClassBase {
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
        m_db->Release();
        if (m_damaged)
            EXPECT_FALSE(Sound(Stem())) << "the damage went unnoticed";
        else
            EXPECT_TRUE(Sound(Stem()));
        ClassBase::TearDown();
    }
    // A new ITEM owner with the given value, written; its address.
    uint32_t MakeOwner(const Bytes& value)
    {
        Owner owner(m_db);
        EXPECT_EQ(owner.record.CreateRecord(), 0);
        EXPECT_EQ(owner.body.AssignField(value.data(), static_cast<int>(value.size())), 1);
        return owner.record.GetDba();
    }
    DB_DATA_BASE* m_db = nullptr;
    bool m_damaged = false;  // the test leaves a length that its chunks do not match
};

TEST_F(LongFieldTest, ChunkBoundaries)
{
    const struct {
        size_t length;
        std::vector<uint32_t> chunkSizes;
    } cases[] = {{0, {}}, {kChunk, {kChunk}}, {kChunk + 1, {kChunk, 1}}, {2 * kChunk, {kChunk, kChunk}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        const uint32_t owner = MakeOwner(Pattern(c.length, 9));
        DB_BYTE_FIELD piece("body_Fld");
        DB_RECORD chunk(m_db, "body_Rec");
        chunk.AddFields({&piece});
        std::vector<uint32_t> sizes;
        for (uint32_t address : ReadChunks(m_db, owner).addresses) {
            chunk.SetDba(address);
            sizes.push_back(piece.GetLength());
        }
        EXPECT_EQ(sizes, c.chunkSizes);
        Owner again(m_db);
        again.record.SetDba(owner);
        EXPECT_EQ(again.body.GetLength(), static_cast<int>(c.length));
    }
    EXPECT_EQ(ChainCodes(), std::vector<uint16_t>{});
}

TEST_F(LongFieldTest, OwnerWithoutChunksGivesABufferOfItsLength)
{
    const uint32_t address = MakeOwner({});
    Owner owner(m_db);
    owner.record.SetDba(address);
    std::unique_ptr<unsigned char[]> value(owner.body.GetField(nullptr));
    EXPECT_NE(value, nullptr);
    EXPECT_EQ(owner.body.GetLength(), 0);
    EXPECT_EQ(ChainCodes(), std::vector<uint16_t>{});
}

TEST_F(LongFieldTest, AssigningToAnOwnerWithChunksIsRefusedAndChangesNothing)
{
    const Bytes value = Pattern(50, 3);
    const uint32_t address = MakeOwner(value);
    const Chunks before = ReadChunks(m_db, address);
    {
        Owner owner(m_db);
        owner.record.SetDba(address);
        const Bytes other = Pattern(20, 4);
        EXPECT_EQ(owner.body.AssignField(other.data(), static_cast<int>(other.size())), 0);
        EXPECT_EQ(Chain(), (std::vector<ChainEntry>{{2971, 2000, 3, "DB_ASSIGN_LONG_FIELD_ERROR"}}));
        CleareError();
        EXPECT_EQ(owner.body.GetLength(), 50);
        EXPECT_EQ(ReadValue(owner.body), value);
    }
    const Chunks after = ReadChunks(m_db, address);
    EXPECT_EQ(after.addresses, before.addresses);
    EXPECT_EQ(after.orders, before.orders);
}

// The index's member links go through these hooks; a connect that fails
// on its k-th call stops an assign half-way.
DBI_LINK_HOOKS g_engineHooks;
int g_connectsLeft = 0;
std::vector<uint32_t> g_connected;  // every record the hook was asked to link

uint16_t ConnectThenFail(const DBI_ICB& block, dba record, uint16_t type)
{
    g_connected.push_back(record);
    if (--g_connectsLeft == 0)
        return 1;
    return g_engineHooks.m_connect(block, record, type);
}

TEST_F(LongFieldTest, FailedAssignDeletesTheChunksItMade)
{
    const uint32_t address = MakeOwner({});
    Owner owner(m_db);
    owner.record.SetDba(address);
    g_engineHooks = DbiLinkHooks();
    g_connectsLeft = 3;
    g_connected.clear();
    DbiSetLinkHooks({ConnectThenFail, g_engineHooks.m_disconnect});
    const Bytes value = Pattern(5 * kChunk, 8);
    const int assigned = owner.body.AssignField(value.data(), static_cast<int>(value.size()));
    DbiSetLinkHooks(g_engineHooks);
    EXPECT_EQ(assigned, 0);
    // The engine's refusal of the third insert, then the long field's report.
    EXPECT_EQ(Chain(), (std::vector<ChainEntry>{{414, 2000, 3, ""}, {2971, 2000, 3, "DB_ASSIGN_LONG_FIELD_ERROR"}}));
    CleareError();
    EXPECT_EQ(ReadChunks(m_db, address).addresses, std::vector<uint32_t>{}) << "no chunk left in the index";
    ASSERT_EQ(g_connected.size(), 3u);
    DB_ULONG_FIELD order("body_Ord");
    DB_RECORD chunk(m_db, "body_Rec");
    chunk.AddFields({&order});
    for (uint32_t made : g_connected) {
        ASSERT_EQ(chunk.SetDba(made), 0);
        EXPECT_EQ(chunk.ReadRecord(1), -1) << "chunk record " << made << " is still there";
        CleareError();
    }
    // The owner still has no value, so it takes one now.
    EXPECT_EQ(owner.body.AssignField(value.data(), static_cast<int>(value.size())), 1);
    EXPECT_EQ(ReadValue(owner.body), value);
    EXPECT_EQ(ReadChunks(m_db, address).orders, OneToN(5));
    EXPECT_EQ(ChainCodes(), std::vector<uint16_t>{});
}

TEST_F(LongFieldTest, OldValuesNumberedOneReadInAddressOrder)
{
    Owner owner(m_db);
    ASSERT_EQ(owner.record.CreateRecord(), 0);
    DB_BYTE_FIELD piece("body_Fld");
    DB_ULONG_FIELD order("body_Ord");
    DB_RECORD chunk(m_db, "body_Rec");
    chunk.AddFields({&piece, &order});
    DB_INDEX index(m_db, "body_Set", "ITEM", "body_Rec");
    ASSERT_EQ(index.OpenIndex(&owner.record), 0);
    // A free slot below the chunks made first: the last chunk takes it.
    DB_RECORD filler(m_db, "body_Rec");
    ASSERT_EQ(filler.CreateRecord(), 0);
    std::vector<std::pair<uint32_t, Bytes>> made;
    for (uint32_t i = 0; i < 3; ++i) {
        if (i == 2) {
            ASSERT_EQ(filler.DeleteRecord(0), 0);
        }
        ASSERT_EQ(chunk.CreateRecord(), 0);
        const Bytes bytes = Pattern(kChunk - i, 20 + i);
        piece.AssignField(bytes.data(), static_cast<unsigned>(bytes.size()));
        order.SetValue(1);
        ASSERT_EQ(chunk.WriteRecord(0), 0);
        ASSERT_EQ(index.InsertRecord(&chunk, 0), 0);
        made.push_back({chunk.GetDba(), bytes});
    }
    std::sort(made.begin(), made.end(),
              [](const auto& a, const auto& b) { return DbpCompareDba(a.first, b.first) < 0; });
    EXPECT_NE(made.front().second, Pattern(kChunk, 20)) << "the last chunk did not take the lower slot";
    Bytes expected;
    for (const auto& [address, bytes] : made)
        expected.insert(expected.end(), bytes.begin(), bytes.end());
    // The length written beside the owner object, which has not read its record yet.
    DB_ULONG_FIELD length("body_Len");
    DB_RECORD lengthOwner(m_db, "ITEM");
    lengthOwner.AddFields({&length});
    lengthOwner.SetDba(owner.record.GetDba());
    length.SetValue(static_cast<uint32_t>(expected.size()));
    ASSERT_EQ(lengthOwner.WriteRecord(0), 0);
    EXPECT_EQ(ReadValue(owner.body), expected);
    EXPECT_EQ(ChainCodes(), std::vector<uint16_t>{});
}

TEST_F(LongFieldTest, ReadingStopsAtTheStoredLength)
{
    const Bytes value = Pattern(3 * kChunk, 5);
    const uint32_t address = MakeOwner(value);
    {
        DB_ULONG_FIELD length("body_Len");
        DB_RECORD owner(m_db, "ITEM");
        owner.AddFields({&length});
        owner.SetDba(address);
        length.SetValue(2 * kChunk + 1);  // a damaged length: less than the chunks hold
    }
    m_damaged = true;
    Owner owner(m_db);
    owner.record.SetDba(address);
    Bytes into(2 * kChunk + 1 + 8, 0xEE);
    EXPECT_EQ(owner.body.GetField(into.data()), nullptr);
    EXPECT_EQ(ChainCodes(), std::vector<uint16_t>{2959});
    EXPECT_TRUE(std::all_of(into.begin() + 2 * kChunk + 1, into.end(), [](uint8_t b) { return b == 0xEE; }));
    CleareError();
    EXPECT_EQ(owner.body.GetField(nullptr), nullptr);
    EXPECT_EQ(ChainCodes(), std::vector<uint16_t>{2959});
    CleareError();
}

TEST_F(LongFieldTest, MissingPartsFailTheBinding)
{
    const struct {
        const char* name;
        std::vector<ChainEntry> chain;
    } cases[] = {
        // No NAME_Set for these chunks.
        {"loose", {{2801, 2000, 3, ""}, {2906, 2000, 3, ""}, {2970, 2000, 3, "DB_INIT_LONG_FIELD_ERROR - loose"}}},
        // No chunk record type at all.
        {"none", {{2801, 2000, 3, ""}, {2970, 2000, 3, "DB_INIT_LONG_FIELD_ERROR - none"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DB_LONG_FIELD field(c.name);
        DB_RECORD owner(m_db, "ITEM");
        EXPECT_EQ(field.InitLongField(m_db, &owner), 0);
        EXPECT_EQ(Chain(), c.chain);
        CleareError();
        EXPECT_EQ(field.AssignField("x", 1), 0) << "an unbound long field stores nothing";
        CleareError();
    }
}

TEST_F(LongFieldTest, ReadOnlyDatabaseRefusesToAssign)
{
    const uint32_t address = MakeOwner({});
    ASSERT_EQ(m_db->Freez(), 0);
    ASSERT_EQ(m_db->Melt(DB_OPEN_READ, 0), 0);
    Owner owner(m_db);
    owner.record.SetDba(address);
    EXPECT_EQ(owner.body.AssignField("abc", 3), 0);
    EXPECT_EQ(Chain(), (std::vector<ChainEntry>{{2670, 2000, 3, ""}, {2971, 2000, 3, "DB_ASSIGN_LONG_FIELD_ERROR"}}));
    CleareError();
    EXPECT_EQ(owner.body.GetLength(), 0);
}

// Many deletes and creates between owners, so that slots are reused for
// chunks and their parts: the data compared with the model, the base with the checker.
class LongFieldRandom : public ClassBase {};

TEST_F(LongFieldRandom, RandomReplacementsMatchAModel)
{
    ASSERT_TRUE(Make(Kind::kPlain));
    DB_DATA_BASE* db = Open(DB_OPEN_WRITE);
    ASSERT_TRUE(db->IsOpen());
    std::mt19937 random(recdbtest::TestSeed());
    std::vector<uint32_t> owners;
    std::vector<Bytes> model;
    for (int i = 0; i < 6; ++i) {
        Owner owner(db);
        ASSERT_EQ(owner.record.CreateRecord(), 0);
        ASSERT_EQ(owner.body.AssignField(nullptr, 0), 1);
        owners.push_back(owner.record.GetDba());
        model.emplace_back();
    }
    // Lengths near the chunk size are the interesting ones.
    const auto length = [&] {
        const uint32_t chunks = random() % 40;
        const int delta = static_cast<int>(random() % 3) - 1;
        return static_cast<size_t>(std::max(0, static_cast<int>(chunks * kChunk) + delta));
    };
    for (int step = 0; step < 80; ++step) {
        SCOPED_TRACE(step);
        const size_t which = random() % owners.size();
        DeleteChunks(db, owners[which]);
        {
            // The owner writes its new length when it goes.
            Owner owner(db);
            ASSERT_EQ(owner.record.SetDba(owners[which]), 0);
            const Bytes value = Pattern(length(), static_cast<uint32_t>(random()));
            ASSERT_EQ(owner.body.AssignField(value.data(), static_cast<int>(value.size())), 1);
            model[which] = value;
        }
        if (step % 20 != 19)
            continue;
        for (size_t i = 0; i < owners.size(); ++i) {
            Owner check(db);
            ASSERT_EQ(check.record.SetDba(owners[i]), 0);
            ASSERT_EQ(ReadValue(check.body), model[i]) << "owner " << i;
            EXPECT_EQ(ReadChunks(db, owners[i]).orders, OneToN((model[i].size() + kChunk - 1) / kChunk));
        }
    }
    EXPECT_EQ(ChainCodes(), std::vector<uint16_t>{});
    db->Release();
    EXPECT_TRUE(Sound(Stem()));
}

}  // namespace
