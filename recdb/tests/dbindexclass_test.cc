// DB_INDEX over BY_SIZE of the class-test schema: SHELF records own the
// index, ITEMs are keyed by their size. Searching positions the attached
// target on the first of equal keys and stepping walks the rest; a record
// is found by its address; the last link's warning is taken off the chain
// on delete; freeze and melt keep the position; current keys come back
// into the key record and compare; the key record's ownership; and the
// class codes of every refusal.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "classlib/services/errchain.h"
#include "recdb/dbindexclass.h"
#include "recdb/tests/dbclasskit.h"

namespace {

using classtest::Chain;
using classtest::ChainCodes;
using classtest::ChainEntry;
using classtest::ClassBase;
using classtest::Kind;

// Exercises the index class against a database built afresh for each test and opened for writing.
// The fixture creates one SHELF record and keeps its address as the owner under which the tests
// open the index; AddItems fills that index through a handle of its own. SizeIndex ties a key
// field, an index and a target record together, so the outcome of a search or step can be read
// from the target's address and size. The error chain is shared state: a test that provokes
// reports compares them and then clears them, so that the next comparison starts from an empty
// chain.
class IndexTest : public ClassBase {
protected:
    void SetUp() override
    {
        ClassBase::SetUp();
        ASSERT_TRUE(Make(Kind::kPlain));
        m_db = Open(DB_OPEN_WRITE);
        ASSERT_TRUE(m_db->IsOpen());
        DB_RECORD shelf(m_db, "SHELF");
        ASSERT_EQ(shelf.CreateRecord(), 0);
        // Only the address outlives SetUp; the record object itself goes at the closing brace.
        m_shelf = shelf.GetDba();
    }
    void TearDown() override
    {
        // The handle is released first, so the check sees the base as the test left it. The base
        // class tears down last because Stem() must still name that base.
        m_db->Release();
        EXPECT_TRUE(classtest::Sound(Stem()));
        ClassBase::TearDown();
    }
    // ITEMs of these sizes, each put into the shelf's index; their addresses.
    std::vector<uint32_t> AddItems(const std::vector<uint32_t>& sizes)
    {
        std::vector<uint32_t> addresses;
        DB_ULONG_FIELD size("size");
        DB_RECORD item(m_db, "ITEM");
        item.AddFields({&size});
        DB_INDEX index(m_db, "BY_SIZE", "SHELF", "ITEM");
        EXPECT_EQ(index.OpenIndex(m_shelf), 0);
        for (uint32_t value : sizes) {
            EXPECT_EQ(item.CreateRecord(), 0);
            size.SetValue(value);
            // The size is stored before the insert, because BY_SIZE takes its key from it.
            EXPECT_EQ(item.WriteRecord(0), 0);
            EXPECT_EQ(index.InsertRecord(&item, 0), 0);
            // Addresses follow the order of the argument, not the key order: items[i] is the
            // record with sizes[i].
            addresses.push_back(item.GetDba());
        }
        return addresses;
    }
    DB_DATA_BASE* m_db = nullptr;
    uint32_t m_shelf = 0;
};

// An index with a key record of its own over "size" and a target ITEM.
struct SizeIndex {
    explicit SizeIndex(DB_DATA_BASE* db) : index(db, "BY_SIZE", "SHELF", "ITEM"), target(db, "ITEM")
    {
        // The search value has a field of its own, apart from the target's size, so a search value
        // is never mistaken for one that was read.
        index.AddKeyField(&key);
        target.AddFields({&size});
        index.AttachTargetRecord(&target);
    }
    // Builds the key for a size value and searches it exactly.
    int Find(uint32_t value)
    {
        // The field must hold the value before CreateKey builds the key from it. Callers get
        // FindKey's result: 0 for a hit, 1 when the key is absent.
        key.SetValue(value);
        EXPECT_GT(index.CreateKey(), 0);
        return index.FindKey(7);
    }
    // Members are destroyed in reverse order, so target goes before size and index before key:
    // each field outlives the object that was given its address.
    DB_ULONG_FIELD key{"size"};
    DB_INDEX index;
    DB_ULONG_FIELD size{"size"};
    DB_RECORD target;
};

TEST_F(IndexTest, FindsTheFirstOfEqualKeysAndStepsThroughTheRest)
{
    // In key order this is 5, 7, 7, 7, 9, that is items[3], then items 0, 2 and 4 in an order the
    // test leaves open, then items[1].
    const std::vector<uint32_t> items = AddItems({7, 9, 7, 5, 7});
    SizeIndex by(m_db);
    ASSERT_EQ(by.index.OpenIndex(m_shelf), 0);
    ASSERT_EQ(by.Find(7), 0);
    EXPECT_EQ(by.index.GetResult(), 0x10) << "an exact match";
    std::vector<uint32_t> seen = {by.target.GetDba()};
    std::vector<int> results;
    // Starting on the first 7, the steps reach 7, 7 and 9. Result 457 means the key stayed the
    // same and 456 that it changed, so the loop ends with three results and four addresses.
    while (by.size.GetValue() == 7) {
        ASSERT_EQ(by.index.GetRec(1, DB_STEP_RECORD), 0);
        results.push_back(by.index.GetResult());
        seen.push_back(by.target.GetDba());
    }
    EXPECT_EQ(results, (std::vector<int>{457, 457, 456}));
    // The last address belongs to the 9 and is left out; sorting both sides keeps the test
    // independent of the order among equal keys.
    std::vector<uint32_t> sevens(seen.begin(), seen.end() - 1);
    std::sort(sevens.begin(), sevens.end());
    std::vector<uint32_t> expected = {items[0], items[2], items[4]};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(sevens, expected);
    EXPECT_EQ(seen.back(), items[1]) << "then the next key value";
    EXPECT_EQ(by.index.GetRec(1, DB_STEP_RECORD), 1) << "past the end";
    EXPECT_EQ(by.index.GetResult(), 407);
    // Key by key: the first key value, then straight to the next.
    ASSERT_EQ(by.index.GetRec(3, DB_STEP_KEY), 0);
    EXPECT_EQ(by.target.GetDba(), items[3]);
    ASSERT_EQ(by.index.GetRec(1, DB_STEP_KEY), 0);
    EXPECT_EQ(by.index.GetResult(), 456);
    EXPECT_EQ(by.size.GetValue(), 7u);
    // One key step passes the two remaining sevens; record steps would need three to reach the 9.
    ASSERT_EQ(by.index.GetRec(1, DB_STEP_KEY), 0);
    EXPECT_EQ(by.size.GetValue(), 9u);
    EXPECT_EQ(by.Find(8), 1) << "not there";
    EXPECT_EQ(ChainCodes(), std::vector<uint16_t>{});
}

TEST_F(IndexTest, FindsARecordByItsAddress)
{
    const std::vector<uint32_t> items = AddItems({7, 7, 7, 3});
    SizeIndex by(m_db);
    ASSERT_EQ(by.index.OpenIndex(m_shelf), 0);
    for (uint32_t address : items) {
        // Three of the records share key 7, so the lookup has to pick the right one among equals
        // and not stop at the first.
        ASSERT_EQ(by.index.GetRecByDba(address), 0);
        EXPECT_EQ(by.index.GetCurrentDba(), address);
        EXPECT_EQ(by.target.GetDba(), address);
    }
    // A search with another key in between leaves the key record on the
    // last address read, holding the searched key.
    ASSERT_EQ(by.Find(3), 0);
    ASSERT_EQ(by.index.GetRecByDba(items[3]), 0);
    ASSERT_EQ(by.Find(7), 0);
    // The key field holds 7 but items[3] has size 3. The lookup can only succeed if the key is
    // taken from the record again, even though its address is the one read last.
    EXPECT_EQ(by.index.GetRecByDba(items[3]), 0) << "found after a search for another key";
    EXPECT_EQ(by.index.GetCurrentDba(), items[3]);
    DB_RECORD loose(m_db, "ITEM");
    ASSERT_EQ(loose.CreateRecord(), 0);
    EXPECT_EQ(by.index.GetRecByDba(loose.GetDba()), 1) << "a record that is not in the index";
    EXPECT_EQ(by.index.GetRecByDba(0x12345), 1) << "a record that does not exist";
    EXPECT_EQ(ChainCodes(), std::vector<uint16_t>{});
}

TEST_F(IndexTest, DeletingTheLastLinkLeavesTheChainAsItWas)
{
    const std::vector<uint32_t> items = AddItems({4, 6});
    SizeIndex by(m_db);
    ASSERT_EQ(by.index.OpenIndex(m_shelf), 0);
    // The shelf's index is the only link an ITEM has here, so removing it takes the last one: the
    // call still returns 0, and 10 shows up only as the result.
    ASSERT_EQ(by.index.DeleteRecord(items[0]), 0);
    EXPECT_EQ(by.index.GetResult(), 10);
    EXPECT_EQ(ChainCodes(), std::vector<uint16_t>{});
    ASSERT_EQ(by.index.DeleteRecord(items[1]), 0);
    EXPECT_EQ(by.index.GetResult(), 10) << "the warning outranks the emptied index";
    EXPECT_EQ(by.index.DeleteRecord(items[1]), -1) << "no longer there";
    // Unlike the warning, this failure stays on the chain and has to be cleared by the caller.
    EXPECT_EQ(ChainCodes(), std::vector<uint16_t>{408});
    CleareError();
}

TEST_F(IndexTest, FreezeAndMeltKeepThePosition)
{
    const std::vector<uint32_t> items = AddItems({1, 2, 3});
    SizeIndex by(m_db);
    ASSERT_EQ(by.index.OpenIndex(m_shelf), 0);
    ASSERT_EQ(by.Find(2), 0);
    // Opening again on the same owner keeps the position; another owner starts afresh.
    ASSERT_EQ(by.index.OpenIndex(m_shelf), 0);
    EXPECT_TRUE(by.index.IsDefPath());
    ASSERT_EQ(by.index.Freez(), 0);
    EXPECT_EQ(by.index.GetResult(), 0);
    EXPECT_TRUE(by.index.IsFreez());
    ASSERT_EQ(by.index.Melt(), 0);
    EXPECT_EQ(by.index.GetResult(), 0);
    EXPECT_EQ(by.index.GetCurrentDba(), items[1]);
    // Stepping on from 2 to 3 shows that the melt restored a working position in the index, not
    // just the current address.
    ASSERT_EQ(by.index.GetRec(1, DB_STEP_RECORD), 0);
    EXPECT_EQ(by.target.GetDba(), items[2]);
    // Melting an index that was not frozen opens it without a position.
    ASSERT_EQ(by.index.Melt(), 0);
    EXPECT_EQ(by.index.GetResult(), 403);
    EXPECT_FALSE(by.index.IsDefPath());
    ASSERT_EQ(by.index.CloseIndex(), 0);
    EXPECT_EQ(by.index.Freez(), 0) << "a closed index has nothing to freeze";
    EXPECT_EQ(by.index.GetResult(), 401);
    EXPECT_EQ(by.index.CloseIndex(), 0) << "closing a closed index is no error";
    // 403 and 401 above are results of calls that returned 0, so they leave no report.
    EXPECT_EQ(ChainCodes(), std::vector<uint16_t>{});
}

TEST_F(IndexTest, CurrentKeysComeBackAndCompare)
{
    AddItems({10, 20});
    SizeIndex low(m_db), high(m_db);
    ASSERT_EQ(low.index.OpenIndex(m_shelf), 0);
    ASSERT_EQ(high.index.OpenIndex(m_shelf), 0);
    ASSERT_EQ(low.Find(10), 0);
    ASSERT_EQ(high.Find(20), 0);
    // Overwriting the field makes sure that the 10 read below comes from the index and is not left
    // over from Find.
    low.key.SetValue(0);
    ASSERT_EQ(low.index.GetCurrentKey(), 0);
    EXPECT_EQ(low.key.GetValue(), 10u) << "the current key back in the key record";
    // The sign is the reverse of strcmp: 10 against 20 gives 1, and 20 against 10 gives -1.
    EXPECT_EQ(low.index.CompareIndex(&high.index), 1) << "the first sorts first";
    EXPECT_EQ(high.index.CompareIndex(&low.index), -1);
    EXPECT_EQ(low.index.CompareIndex(&low.index), 0);
    EXPECT_EQ(ChainCodes(), std::vector<uint16_t>{});
    DB_INDEX chunks(m_db, "body_Set", "ITEM", "body_Rec");
    // The chunk index was never opened, yet the report is 2918 and not the 2919 of a missing
    // position: the mismatch of the two indexes is found first.
    EXPECT_EQ(low.index.CompareIndex(&chunks), DB_INDEX::kCompareFailed);
    EXPECT_EQ(ChainCodes(), std::vector<uint16_t>{2918});
    CleareError();
}

TEST_F(IndexTest, ReadRealKeyKeysAStoredRecord)
{
    const std::vector<uint32_t> items = AddItems({42});
    SizeIndex by(m_db);
    // No OpenIndex is needed before this call; the key is built from the stored record alone.
    ASSERT_EQ(by.index.ReadRealKey(items[0]), 0);
    EXPECT_EQ(by.key.GetValue(), 42u);
    EXPECT_EQ(by.index.GetKeyLength(), 8) << "the address slot and the 4-byte size";
    EXPECT_EQ(by.index.ReadRealKey(0x54321), -1);
    const std::vector<uint16_t> codes = ChainCodes();
    ASSERT_FALSE(codes.empty());
    // Only the last code is compared, so the test does not depend on what lower layers report
    // before it.
    EXPECT_EQ(codes.back(), 2914);
    CleareError();
}

// A key record that notes its own destruction.
class CountedRecord : public DB_RECORD {
public:
    CountedRecord(DB_DATA_BASE* db, int* destroyed) : DB_RECORD(db, "ITEM"), m_destroyed(destroyed) {}
    ~CountedRecord() override { ++*m_destroyed; }

private:
    // Points at the test's counter, which must outlive the record because the destructor writes
    // through it.
    int* m_destroyed;
};

TEST_F(IndexTest, CallersKeyRecordIsDeletedUnlessReleased)
{
    int destroyed = 0;
    auto* kept = new CountedRecord(m_db, &destroyed);
    {
        DB_INDEX index(m_db, "BY_SIZE", "SHELF", kept);
        // Handing the record to the index changes the caller's object: 14 is 8 + 4 + 2, one bit
        // for each ban.
        EXPECT_EQ(kept->GetSpesialFlags(0xFF), 14) << "no write, no create, no delete";
        index.ResetAutoDeleteKeyRecord();
    }
    EXPECT_EQ(destroyed, 0);
    {
        // Without the reset the index deletes the record at the end of this block, so kept must
        // not be used afterwards.
        DB_INDEX index(m_db, "BY_SIZE", "SHELF", kept);
    }
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(ChainCodes(), std::vector<uint16_t>{});
}

TEST_F(IndexTest, RefusalsReportTheirCodes)
{
    // Binding: each name in turn, then the constructor's own report.
    const struct {
        const char* index;
        const char* owner;
        const char* key;
        std::vector<uint16_t> codes;
    } bindings[] = {
        {"NOSUCH", "SHELF", "ITEM", {2801, 2906, 2905}},
        {"BY_SIZE", "NOSUCH", "ITEM", {2801, 2907, 2905}},
        {"BY_SIZE", "SHELF", "NOSUCH", {2801, 2908, 2905}},
    };
    for (const auto& b : bindings) {
        SCOPED_TRACE(b.index + std::string("/") + b.owner + "/" + b.key);
        DB_INDEX index(m_db, b.index, b.owner, b.key);
        EXPECT_EQ(ChainCodes(), b.codes);
        CleareError();
        // A failed binding leaves an object that can still be called; it refuses with 2910 alone,
        // without repeating the binding reports.
        EXPECT_EQ(index.OpenIndex(), -1);
        EXPECT_EQ(ChainCodes(), std::vector<uint16_t>{2910});
        CleareError();
    }
    DB_INDEX index(m_db, "BY_SIZE", "SHELF", "ITEM");
    // Neither record is ever created or positioned: shelf serves both as the owner without an
    // address and as the wrong type on the ITEM side. The lambdas below hold references to these
    // objects.
    DB_RECORD item(m_db, "ITEM"), shelf(m_db, "SHELF");
    const struct {
        const char* what;
        std::function<int()> call;
        int result;
        uint16_t code;
    } refusals[] = {
        {"owner of another type", [&] { return index.OpenIndex(&item); }, -1, 2912},
        {"owner without address", [&] { return index.SetDbaSource(&shelf); }, -1, 2916},
        {"target of another type", [&] { return index.AttachTargetRecord(&shelf); }, -1, 2909},
        {"insert of another type", [&] { return index.InsertRecord(&shelf, 0); }, -1, 2909},
        {"delete of another type", [&] { return index.DeleteRecord(&shelf); }, -1, 2909},
        {"current key without position", [&] { return index.GetCurrentKey(); }, -1, 2915},
        {"compare without position", [&] { return index.CompareIndex(&index); }, DB_INDEX::kCompareFailed, 2919},
    };
    // The index is open but has no position yet, which is what the last two refusals need.
    ASSERT_EQ(index.OpenIndex(m_shelf), 0);
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.what);
        EXPECT_EQ(r.call(), r.result);
        const std::vector<uint16_t> codes = ChainCodes();
        ASSERT_FALSE(codes.empty());
        EXPECT_EQ(codes.back(), r.code);
        CleareError();
    }
    DB_INDEX unbound("BY_SIZE", "SHELF", "ITEM");
    EXPECT_EQ(unbound.GetRec(1, DB_STEP_RECORD), -1);
    EXPECT_EQ(ChainCodes(), std::vector<uint16_t>{2910});
    CleareError();
    // Null names keep those from the constructor, so the database is all that was lacking.
    ASSERT_EQ(unbound.InitObject(m_db, nullptr, nullptr, nullptr), 0) << "the names given at construction";
    EXPECT_EQ(unbound.OpenIndex(m_shelf), 0);
    EXPECT_EQ(unbound.GetRec(1, DB_STEP_RECORD), 1) << "an empty index";
    // An empty index gives 408, where stepping past the last record of a filled one gives 407;
    // both return 1 without a report.
    EXPECT_EQ(unbound.GetResult(), 408);
    EXPECT_EQ(ChainCodes(), std::vector<uint16_t>{});
}

}  // namespace
