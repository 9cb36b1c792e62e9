// Index access through control blocks over real owner and item records:
// an owner with root 0 answers 408 and gets its root stored by the first
// insertion; three records of one value walked as 457, 457, then 456 for
// the next value while key steps give 456 at once; each find mode landing
// on its entry and leaving its leaf free; a unique key refusing a
// second record with 411 and changing nothing; freeze and melt with and
// without a change between; the last deletion answering 458 and leaving
// root 0; key images from field values and back; equal searches over a
// double reported with 406; key comparison answering 1 when the first key
// sorts first; the block states' refusals; member links taken back or
// reported; records rewritten whole or field by field moving to their new
// key in their owner's index; keys in order landing in the leaf the last
// insertion went into, and not after another change; an insertion leaving
// no fix of its record or its leaf however it ends, and no leaf fixed when
// the link layer goes its general way; and a randomised run of inserts and
// deletes of records, many sharing key values, that grows the tree past one
// leaf and empties it again, with the tree checker after every step and a
// walk against a model after every few.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <random>
#include <set>

#include "recdb/dbi.h"
#include "recdb/dbiinternal.h"
#include "recdb/dbopen.h"
#include "recdb/dbr.h"
#include "recdb/tests/dbopenkit.h"
#include "recdb/tests/indexkit.h"
#include "recdb/tests/recordkit.h"
#include "recdb/tests/testseed.h"

namespace {

using indextest::KeyImage;

using dbtest::kByCode;
using dbtest::kByName;
using dbtest::kByPrice;
using dbtest::kItem;
using dbtest::kShelf;

rectest::Value Bytes(const void* p, size_t n)
{
    const uint8_t* b = static_cast<const uint8_t*>(p);
    return rectest::Value(b, b + n);
}

class Dbi : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(dbtest::MakeBase("indexed", m_folder.Path(), containertest::Kind::kPlain), "");
        ASSERT_NE(DbOpenDatabase(dbtest::DbsPath(m_folder.Path()).c_str(), kDbOpenWrite, 0), nullptr) << _db_error;
        m_shelf = DbrCreateRecord(kShelf);
        ASSERT_NE(m_shelf, 0u) << _db_error;
    }
    void TearDown() override
    {
        DbiSetLinkHooks(DbiEngineLinkHooks());
        if (_db_current) {
            EXPECT_TRUE(dbtest::PageInvariantsHold(1));
            EXPECT_TRUE(DbCloseDatabase()) << _db_error;
        }
    }

    dba Item(int32_t code, const std::string& name, double price = 1.0)
    {
        const dba address = DbrCreateRecord(kItem);
        EXPECT_NE(address, 0u) << _db_error;
        const rectest::Value buffer =
            rectest::CallerForm(kItem, {Bytes(&code, 4), rectest::Text(name), Bytes(&price, 8)});
        DbrWriteRecord(kItem, address, 0, buffer.data());
        EXPECT_EQ(_db_error, 0);
        return address;
    }
    DBI_ICB Block(uint16_t key, uint16_t flags = kDbiIndexOnly)
    {
        DBI_ICB block;
        block.m_keyNumber = key;
        block.m_owner = m_shelf;
        block.m_ownerType = kShelf;
        block.m_memberType = kItem;
        block.m_flags = flags;
        return block;
    }
    DBI_ICB Opened(uint16_t key, uint16_t flags = kDbiIndexOnly)
    {
        DBI_ICB block = Block(key, flags);
        EXPECT_EQ(DbiOpenIcb(&block), 0);
        return block;
    }
    uint16_t Insert(DBI_ICB* block, dba record)
    {
        block->m_current = record;
        return DbiInsertRec(block);
    }
    uint16_t Remove(DBI_ICB* block, dba record)
    {
        block->m_current = record;
        return DbiDelRec(block);
    }
    dba Root(uint16_t key)
    {
        DBI_ICB block = Block(key);
        DbiKey info;
        EXPECT_EQ(DbiLoadKey(key, &info), 0);
        dba root = 1;
        EXPECT_EQ(DbiReadRoot(block, info, &root), 0);
        return root;
    }
    // Every record in record-step order.
    std::vector<dba> WalkRecords(DBI_ICB* block)
    {
        std::vector<dba> out;
        uint16_t code = DbiGetRec(block, kIdxStepFirst);
        while (code == 456 || code == 457 || code == 403) {
            out.push_back(block->m_current);
            code = DbiGetRec(block, kIdxStepNext);
        }
        EXPECT_TRUE(code == 407 || code == 408) << code;
        return out;
    }

    containertest::TempFolder m_folder;
    dba m_shelf = 0;
};

TEST_F(Dbi, EmptyOwnerAnswers408AndTheFirstInsertionStoresItsRoot)
{
    DBI_ICB block = Opened(kByCode);
    ASSERT_EQ(Root(kByCode), 0u);
    const IdxEntry key = KeyImage().S32(5);
    block.m_key = key.data();
    EXPECT_EQ(DbiFindKey(&block, 7, 3), 408);
    EXPECT_EQ(DbiGetRec(&block, kIdxStepFirst), 408);
    const dba item = Item(5, "five");
    ASSERT_EQ(Insert(&block, item), 0);
    EXPECT_NE(Root(kByCode), 0u);
    // A second block finds it through the stored root.
    DBI_ICB other = Opened(kByCode);
    other.m_key = key.data();
    ASSERT_EQ(DbiFindKey(&other, 7, 3), 0);
    EXPECT_EQ(other.m_current, item);
    EXPECT_EQ(DbiEqu(&other), kDbiExact);
    EXPECT_EQ(DbiUniq(&other), 0);
}

TEST_F(Dbi, SharedValuesAreWalkedRecordByRecordOrKeyByKey)
{
    DBI_ICB block = Opened(kByCode);
    const dba a = Item(5, "a"), b = Item(5, "b"), c = Item(5, "c"), d = Item(7, "d");
    for (dba item : {c, a, d, b})
        ASSERT_EQ(Insert(&block, item), 0);
    ASSERT_EQ(DbiGetRec(&block, kIdxStepFirst), 456);
    EXPECT_EQ(DbiUniq(&block), kDbiDuplicates);
    std::vector<dba> seen{block.m_current};
    EXPECT_EQ(DbiGetRec(&block, kIdxStepNext), 457);
    seen.push_back(block.m_current);
    EXPECT_EQ(DbiGetRec(&block, kIdxStepNext), 457);
    seen.push_back(block.m_current);
    EXPECT_EQ(DbiGetRec(&block, kIdxStepNext), 456);
    EXPECT_EQ(block.m_current, d);
    std::vector<dba> expected{a, b, c};
    std::sort(expected.begin(), expected.end(), [](dba x, dba y) { return DbpCompareDba(x, y) < 0; });
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(DbiGetRec(&block, kIdxStepNext), 407);
    ASSERT_EQ(DbiGetKey(&block, kIdxStepFirst), 456);
    EXPECT_EQ(DbiGetKey(&block, kIdxStepNext), 456);
    EXPECT_EQ(block.m_current, d);
    // Backwards the set is entered at its last member.
    ASSERT_EQ(DbiGetRec(&block, kIdxStepPrevious), 456);
    EXPECT_EQ(block.m_current, expected.back());
    // Without a position, a next step starts at the first entry: 403.
    DBI_ICB fresh = Opened(kByCode);
    EXPECT_EQ(DbiGetRec(&fresh, kIdxStepNext), 403);
    EXPECT_EQ(fresh.m_current, expected.front());
}

// Each find mode lands on its entry, or answers 407 past the ends, and
// leaves no fix of the leaf it reached, whether it positions on the entry
// from that leaf or steps on from it.
TEST_F(Dbi, EveryFindModeLandsOnItsEntryAndLeavesTheLeafFree)
{
    DBI_ICB block = Opened(kByCode);
    const dba ten = Item(10, "ten"), twenty = Item(20, "twenty"), thirty = Item(30, "thirty");
    for (dba item : {twenty, thirty, ten})
        ASSERT_EQ(Insert(&block, item), 0);
    struct Case {
        uint16_t m_mode;
        int32_t m_key;
        uint16_t m_code;
        dba m_found;
    };
    const Case cases[] = {
        {5, 20, 0, ten},  {5, 10, 407, 0},    {6, 20, 0, twenty}, {6, 25, 0, twenty}, {6, 5, 407, 0},
        {7, 20, 0, twenty}, {7, 25, 407, 0}, {8, 25, 0, thirty}, {8, 35, 407, 0},  {9, 20, 0, thirty},
        {9, 30, 407, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.m_mode << " key " << c.m_key);
        const IdxEntry key = KeyImage().S32(c.m_key);
        block.m_key = key.data();
        EXPECT_EQ(DbiFindKey(&block, c.m_mode, 3), c.m_code);
        if (c.m_code == 0) {
            EXPECT_EQ(block.m_current, c.m_found);
        }
        EXPECT_TRUE(rectest::NobodyHolds(Root(kByCode), 1));
    }
}

TEST_F(Dbi, AUniqueKeyRefusesASecondRecordAndStaysAsItWas)
{
    DBI_ICB block = Opened(kByName);
    const dba first = Item(3, "same"), second = Item(3, "same"), other = Item(4, "same");
    ASSERT_EQ(Insert(&block, first), 0);
    EXPECT_EQ(Insert(&block, second), 411);
    // The descending number makes (same, 4) a different, earlier value.
    ASSERT_EQ(Insert(&block, other), 0);
    EXPECT_EQ(WalkRecords(&block), (std::vector<dba>{other, first}));
}

// An insertion tries the leaf where its block's last one went in after the
// leaf's other entries: keys that come in order land there without a
// search from the root, also a key equal to one there (joining it). Any
// other change of the index (another block's insertion, a duplicate set
// made) leaves that leaf untried until an insertion lands at a leaf's end
// again. Every record ends in its place, the tree sound.
TEST_F(Dbi, KeysInOrderLandInTheLeafTheLastOneWentInto)
{
    DBI_ICB block = Opened(kByCode);
    std::map<dba, int32_t> codes;
    auto insert = [&](DBI_ICB* into, int32_t code) {
        const dba item = Item(code, "n");
        codes[item] = code;
        return Insert(into, item);
    };
    IdxTestResetMarks();
    for (int32_t code = 0; code < 3000; code += 2)
        ASSERT_EQ(insert(&block, code), 0) << code;
    EXPECT_GT(IdxTestMark(kIdxMarkSplit), 1u);
    // All but the first two (no tree yet, then nothing kept yet) and the
    // one after each leaf split or moved.
    EXPECT_EQ(IdxTestMark(kIdxMarkLanded) + IdxTestMark(kIdxMarkSplit) + IdxTestMark(kIdxMarkMoved) + 2, 1500u);

    DBI_ICB other = Opened(kByCode);
    ASSERT_EQ(insert(&other, 1001), 0);
    uint32_t landed = IdxTestMark(kIdxMarkLanded);
    ASSERT_EQ(insert(&block, 3000), 0);
    EXPECT_EQ(IdxTestMark(kIdxMarkLanded), landed);
    ASSERT_EQ(insert(&block, 3002), 0);
    EXPECT_EQ(IdxTestMark(kIdxMarkLanded), ++landed);
    ASSERT_EQ(insert(&block, 3002), 0);
    EXPECT_EQ(IdxTestMark(kIdxMarkLanded), ++landed);
    ASSERT_EQ(insert(&block, 3004), 0);
    EXPECT_EQ(IdxTestMark(kIdxMarkLanded), landed);
    ASSERT_EQ(insert(&block, -5), 0);

    DbiKey key;
    ASSERT_EQ(DbiLoadKey(kByCode, &key), 0);
    EXPECT_EQ(IdxCheckTree(key.m_tree, Root(kByCode), nullptr), 0);
    DBI_ICB walker = Opened(kByCode);
    const std::vector<dba> walked = WalkRecords(&walker);
    ASSERT_EQ(walked.size(), codes.size());
    for (size_t i = 1; i < walked.size(); ++i)
        EXPECT_LE(codes[walked[i - 1]], codes[walked[i]]) << i;
    EXPECT_EQ(std::set<dba>(walked.begin(), walked.end()).size(), codes.size());
}

TEST_F(Dbi, FreezeAndMeltKeepOrMoveThePosition)
{
    DBI_ICB writer = Opened(kByCode);
    const dba a = Item(5, "a"), b = Item(5, "b"), c = Item(7, "c");
    for (dba item : {a, b, c})
        ASSERT_EQ(Insert(&writer, item), 0);
    DBI_ICB block = Opened(kByCode);
    ASSERT_EQ(DbiGetRec(&block, kIdxStepFirst), 456);
    const dba at = block.m_current;
    // Nothing changed in between: the same record.
    ASSERT_EQ(DbiFreezIcb(&block), 0);
    EXPECT_EQ(DbiGetRec(&block, kIdxStepNext), 401);
    EXPECT_EQ(DbiMeltIcb(&block), 0);
    EXPECT_EQ(block.m_current, at);
    EXPECT_EQ(DbiMeltIcb(&block), 402);
    // The current record deleted through another block: the next key
    // value, although another record still has the old one.
    ASSERT_EQ(DbiFreezIcb(&block), 0);
    ASSERT_EQ(Remove(&writer, at), 0);
    EXPECT_EQ(DbiMeltIcb(&block), 456);
    EXPECT_EQ(block.m_current, c);
    // No key value follows: 407.
    ASSERT_EQ(DbiFreezIcb(&block), 0);
    ASSERT_EQ(Remove(&writer, c), 0);
    EXPECT_EQ(DbiMeltIcb(&block), 407);
    // A block frozen without position melts to 403.
    DBI_ICB fresh = Opened(kByCode);
    ASSERT_EQ(DbiFreezIcb(&fresh), 0);
    EXPECT_EQ(DbiMeltIcb(&fresh), 403);
    EXPECT_EQ(DbiCloseIcb(&fresh), 0);
}

TEST_F(Dbi, TheLastDeletionAnswers458AndLeavesRootZero)
{
    DBI_ICB block = Opened(kByCode);
    const dba a = Item(1, "a"), b = Item(1, "b");
    ASSERT_EQ(Insert(&block, a), 0);
    ASSERT_EQ(Insert(&block, b), 0);
    ASSERT_EQ(Remove(&block, a), 0);
    EXPECT_EQ(Remove(&block, a), 407);
    EXPECT_EQ(Remove(&block, b), 458);
    EXPECT_EQ(Root(kByCode), 0u);
    EXPECT_EQ(Remove(&block, b), 408);
}

// A key's description is kept between calls for the base it came from: a
// base opened later, with another key under the same number, gets its own.
TEST_F(Dbi, AKeyDescriptionServesOnlyTheBaseItCameFrom)
{
    const int32_t code = 12;
    const rectest::Value codeValue = Bytes(&code, 4);
    uint8_t image[64];
    uint8_t* into = image;
    ASSERT_EQ(DbiCrtKeyField(kByCode, &into, sizeof image, kDbiKeyInto, codeValue.data(), 4), 8u);
    DbiKey loaded;
    ASSERT_EQ(DbiLoadKey(kByCode, &loaded), 0);
    ASSERT_EQ(loaded.m_desc.m_components.size(), 1u);
    ASSERT_TRUE(DbCloseDatabase()) << _db_error;

    // The library's first key orders by a title and a year.
    containertest::TempFolder other;
    ASSERT_EQ(dbtest::MakeBase("library", other.Path(), containertest::Kind::kPlain), "");
    ASSERT_NE(DbOpenDatabase(dbtest::DbsPath(other.Path()).c_str(), kDbOpenWrite, 0), nullptr) << _db_error;
    const int32_t year = 1999;
    rectest::Value values = {4, 0, 'd', 'u', 'n', 'e', 0};
    const rectest::Value yearValue = Bytes(&year, 4);
    values.insert(values.end(), yearValue.begin(), yearValue.end());
    const uint16_t length =
        DbiCrtKeyField(0, &into, sizeof image, kDbiKeyInto, values.data(), static_cast<uint16_t>(values.size()));
    EXPECT_EQ(IdxEntry(image, image + length), IdxEntry(KeyImage().Str("dune").S32(year)));
    ASSERT_EQ(DbiLoadKey(0, &loaded), 0);
    EXPECT_EQ(loaded.m_desc.m_components.size(), 2u);
    EXPECT_TRUE(DbCloseDatabase()) << _db_error;
}

TEST_F(Dbi, KeysFromFieldValuesAndBack)
{
    const int32_t number = -17;
    rectest::Value values = {4, 0, 'm', 'i', 'l', 'k', 0};
    const rectest::Value numberBytes = Bytes(&number, 4);
    values.insert(values.end(), numberBytes.begin(), numberBytes.end());
    uint8_t* image = nullptr;
    const uint16_t length = DbiCrtKeyField(kByName, &image, 0, kDbiKeyAllocate, values.data(),
                                           static_cast<uint16_t>(values.size()));
    ASSERT_EQ(length, 4u + 1 + 5 + 4);
    std::unique_ptr<uint8_t[]> owned(image);
    EXPECT_EQ(IdxEntry(image, image + length), IdxEntry(KeyImage().Str("milk").S32(-17)));
    rectest::Value back(64);
    const uint16_t written = DbiCrtFieldKey(kByName, image, length, back.data(), 64);
    back.resize(written);
    EXPECT_EQ(back, values);
    EXPECT_EQ(DbiCrtFieldKey(kByName, image, length, back.data(), 5), 0);
    EXPECT_EQ(_db_error, 409);
    EXPECT_EQ(DbiMaxKeyLen(kByName), 4 + 40 + 2 + 4);
    EXPECT_EQ(DbiMaxKeyLen(9), 0);
    EXPECT_EQ(_db_error, 302);
    // A value longer than its component's maximum, a bad key mode.
    rectest::Value tooLong = {41, 0};
    tooLong.resize(2 + 42, 'x');
    EXPECT_EQ(DbiCrtKeyField(kByName, &image, 0, kDbiKeyAllocate, tooLong.data(),
                             static_cast<uint16_t>(tooLong.size())), 0);
    EXPECT_EQ(_db_error, 113);
    EXPECT_EQ(DbiCrtKeyField(kByName, &image, 0, 333, values.data(), static_cast<uint16_t>(values.size())), 0);
    EXPECT_EQ(_db_error, 405);
    // From a stored record, and from one that is not there.
    const dba item = Item(-17, "milk");
    uint8_t buffer[64];
    uint8_t* into = buffer;
    ASSERT_EQ(DbiCrtKey(item, kItem, kByName, &into, sizeof buffer, kDbiKeyInto), length);
    EXPECT_EQ(IdxEntry(buffer, buffer + length), IdxEntry(KeyImage(item).Str("milk").S32(-17)));
    EXPECT_EQ(DbiCrtKey(DbaMake(DbaPage(item), 900), kItem, kByName, &into, sizeof buffer, kDbiKeyInto), 0);
    EXPECT_EQ(_db_error, 420);
}

TEST_F(Dbi, EqualSearchesOverADoubleAreDoneAndReported406)
{
    DBI_ICB block = Opened(kByPrice);
    const dba item = Item(1, "x", 2.5);
    ASSERT_EQ(Insert(&block, item), 0);
    const IdxEntry key = KeyImage().F64(2.5);
    block.m_key = key.data();
    EXPECT_EQ(DbiFindKey(&block, 7, 3), 0);
    EXPECT_EQ(_db_error, 406);
    EXPECT_EQ(block.m_current, item);
    EXPECT_EQ(DbiFindKey(&block, 8, 3), 0);
    EXPECT_EQ(_db_error, 0);
}

TEST_F(Dbi, CompareAnswersOneWhenTheFirstKeySortsFirst)
{
    DBI_ICB block = Opened(kByName);
    const IdxEntry apple = KeyImage().Str("apple").S32(1), pear = KeyImage().Str("pear").S32(1),
                   appleTwo = KeyImage().Str("apple").S32(2);
    EXPECT_EQ(DbiCompareKey(&block, apple.data(), pear.data()), 1);
    EXPECT_EQ(DbiCompareKey(&block, pear.data(), apple.data()), -1);
    EXPECT_EQ(DbiCompareKey(&block, apple.data(), apple.data()), 0);
    // The number sorts descending.
    EXPECT_EQ(DbiCompareKey(&block, appleTwo.data(), apple.data()), 1);
}

TEST_F(Dbi, BlockStatesRefuseWhatTheyCannotDo)
{
    DBI_ICB closed = Block(kByCode);
    EXPECT_EQ(DbiCloseIcb(&closed), 401);
    EXPECT_EQ(DbiGetRec(&closed, kIdxStepFirst), 401);
    EXPECT_EQ(DbiFreezIcb(&closed), 401);
    EXPECT_EQ(DbiMeltIcb(&closed), 402);
    DBI_ICB bad = Block(kByCode, kDbiIndexOnly | kDbiOpen);
    EXPECT_EQ(DbiOpenIcb(&bad), 402);
    DBI_ICB badKey = Block(7);
    EXPECT_EQ(DbiOpenIcb(&badKey), 302);
    DBI_ICB notOwner = Block(kByCode);
    notOwner.m_ownerType = kItem;
    EXPECT_EQ(DbiOpenIcb(&notOwner), 303);
    DBI_ICB missingOwner = Block(kByCode);
    missingOwner.m_owner = DbaMake(DbaPage(m_shelf), 900);
    EXPECT_EQ(DbiOpenIcb(&missingOwner), 419);
    DBI_ICB given = Block(kByCode, kDbiGivenRoot | kDbiKeepRoot | kDbiIndexOnly);
    EXPECT_EQ(DbiOpenIcb(&given), 404);
    DBI_ICB block = Opened(kByCode);
    EXPECT_EQ(DbiFindKey(&block, 4, 3), 405);
    EXPECT_EQ(DbiFindKey(&block, 7, 5), 405);
    EXPECT_EQ(DbiGetRec(&block, 5), 405);
    uint8_t* key = nullptr;
    EXPECT_EQ(DbiGetCur(&block, &key, 0, kDbiKeyAllocate), 0);
    EXPECT_EQ(_db_error, 408);
    ASSERT_EQ(Insert(&block, Item(1, "one")), 0);
    EXPECT_EQ(DbiGetCur(&block, &key, 0, kDbiKeyAllocate), 0);
    EXPECT_EQ(_db_error, 403);
    EXPECT_EQ(DbiDelAll(&block), 0);
    EXPECT_EQ(DbiDelAll(&block), 408);
    EXPECT_EQ(Root(kByCode), 0u);
    EXPECT_EQ(DbiCloseIcb(&block), 0);
    EXPECT_EQ(DbiCloseIcb(&block), 401);
}

TEST_F(Dbi, AGivenRootIsUsedAndNotWrittenBack)
{
    DBI_ICB owner = Opened(kByCode);
    ASSERT_EQ(Insert(&owner, Item(1, "one")), 0);
    const dba stored = Root(kByCode);
    DBI_ICB block = Block(kByCode, kDbiGivenRoot | kDbiKeepRoot | kDbiIndexOnly);
    block.m_path.m_node[0] = stored;
    ASSERT_EQ(DbiOpenIcb(&block), 0);
    const dba two = Item(2, "two");
    ASSERT_EQ(Insert(&block, two), 0);
    EXPECT_EQ(Root(kByCode), stored);
    ASSERT_EQ(DbiGetRec(&block, kIdxStepLast), 456);
    EXPECT_EQ(block.m_current, two);
}

// Member links through fake hooks: what was linked and unlinked.
std::set<dba> g_linked;
uint16_t g_disconnectAnswer = 0;
uint16_t FakeConnect(const DBI_ICB&, dba record, uint16_t)
{
    g_linked.insert(record);
    return 0;
}
uint16_t FakeDisconnect(const DBI_ICB&, dba record, uint16_t)
{
    if (!g_linked.erase(record))
        return 202;
    return g_disconnectAnswer;
}

TEST_F(Dbi, MemberLinksFollowTheIndex)
{
    DBI_ICB block = Opened(kByName, 0);
    const dba a = Item(1, "a"), twin = Item(1, "a");
    // No link layer: the record is refused before anything changes.
    DbiSetLinkHooks({});
    EXPECT_EQ(Insert(&block, a), 414);
    EXPECT_EQ(Root(kByName), 0u);
    g_linked.clear();
    g_disconnectAnswer = 0;
    DbiSetLinkHooks({FakeConnect, FakeDisconnect});
    ASSERT_EQ(Insert(&block, a), 0);
    EXPECT_EQ(g_linked, std::set<dba>{a});
    // A refused duplicate links nothing.
    EXPECT_EQ(Insert(&block, twin), 411);
    EXPECT_EQ(g_linked, std::set<dba>{a});
    // A record whose link is gone is reported, and stays indexed.
    g_linked.clear();
    EXPECT_EQ(Remove(&block, a), 416);
    EXPECT_EQ(WalkRecords(&block), std::vector<dba>{a});
    // The last link of the record: warning 10, not a failure.
    g_linked.insert(a);
    g_disconnectAnswer = kDbWarnNoRelation;
    EXPECT_EQ(Remove(&block, a), 458);
    EXPECT_EQ(_db_error, kDbWarnNoRelation);
    EXPECT_TRUE(g_linked.empty());
}

TEST_F(Dbi, RandomRecordsSharingValuesMatchAModel)
{
    const uint32_t seed = recdbtest::TestSeed();
    SCOPED_TRACE(::testing::Message() << "seed " << seed);
    std::mt19937 random(seed);
    DBI_ICB block = Opened(kByCode);
    std::map<int32_t, std::set<dba, bool (*)(dba, dba)>> model;
    auto byAddress = [](dba x, dba y) { return DbpCompareDba(x, y) < 0; };
    std::vector<std::pair<dba, int32_t>> indexed;
    DbiKey key;
    ASSERT_EQ(DbiLoadKey(kByCode, &key), 0);
    // The tree checker after every step; the walk against the model, which
    // costs more, after every few steps and at the ends.
    auto check = [&](int step) {
        ASSERT_EQ(IdxCheckTree(key.m_tree, block.m_path.Root(), nullptr), 0) << "step " << step;
        if (step % 8 != 0 && indexed.size() > 1)
            return;
        std::vector<dba> expected;
        for (const auto& [code, items] : model)
            expected.insert(expected.end(), items.begin(), items.end());
        ASSERT_EQ(WalkRecords(&block), expected) << "step " << step;
    };
    auto remove = [&](size_t at, int step) {
        const auto [item, code] = indexed[at];
        indexed.erase(indexed.begin() + at);
        const uint16_t result = Remove(&block, item);
        ASSERT_EQ(result, indexed.empty() ? 458 : 0) << "step " << step;
        model[code].erase(item);
        if (model[code].empty())
            model.erase(code);
    };
    // Values from a few shared ones (duplicate sets) and many single ones,
    // so that the tree grows past one leaf; then everything is removed again.
    IdxTestResetMarks();
    int step = 0;
    for (; step < 1600; ++step) {
        if (indexed.empty() || random() % 4 != 0) {
            const int32_t code = random() % 3 == 0 ? static_cast<int32_t>(random() % 12) - 6
                                                   : static_cast<int32_t>(random() % 100000);
            const dba item = Item(code, "r");
            ASSERT_EQ(Insert(&block, item), 0) << "step " << step;
            model.try_emplace(code, byAddress).first->second.insert(item);
            indexed.push_back({item, code});
        } else {
            remove(random() % indexed.size(), step);
        }
        check(step);
        if (HasFatalFailure())
            return;
    }
    EXPECT_GT(IdxTestMark(kIdxMarkSplit), 0u);
    for (; !indexed.empty(); ++step) {
        remove(random() % indexed.size(), step);
        check(step);
        if (HasFatalFailure())
            return;
    }
    EXPECT_GT(IdxTestMark(kIdxMarkMerge) + IdxTestMark(kIdxMarkRedistribute), 0u);
    EXPECT_EQ(Root(kByCode), 0u);
}

}  // namespace

namespace {

class DbiMaintenance : public Dbi {
protected:
    // Writes the raw member link of the item for key to the owner.
    void LinkToShelf(dba item, uint16_t key)
    {
        DBW_RECORD record;
        ASSERT_TRUE(DbwRecord(kItem, &record));
        for (uint16_t f = 0; f < record.FieldCount(); ++f) {
            DBW_FIELD field;
            ASSERT_TRUE(DbwField(record.FirstField() + f, &field));
            if (field.DataType() != kDbLinkKeyMember || field.SetOrKey() != key)
                continue;
            DBR_LRB request;
            request.SetCount(1);
            request.m_entries[0].SetType(kItem);
            request.m_entries[0].SetDba(item);
            request.m_entries[0].SetField(f);
            const rectest::Value value = Bytes(&m_shelf, 4);
            DbrWriteFields(&request, 0, value.data());
            ASSERT_EQ(_db_error, 0);
            return;
        }
        FAIL() << "no member link for key " << key;
    }
    uint16_t FindName(DBI_ICB* block, const std::string& name, int32_t code)
    {
        const IdxEntry key = KeyImage().Str(name).S32(code);
        block->m_key = key.data();
        return DbiFindKey(block, 7, 3);
    }
};

// The leaf of the index under test, and whether it was held by anybody
// when the link layer went its general way, which creates records.
dba g_leaf = 0;
bool g_leafHeldByTheLink = false;
uint16_t ConnectSeeingTheLeaf(const DBI_ICB& block, dba record, uint16_t type)
{
    g_leafHeldByTheLink = g_leaf != 0 && !rectest::NobodyHolds(g_leaf, 1);
    return DbiEngineLinkHooks().m_connect(block, record, type);
}

// The record's root, kept fixed from its key read to its member link, and
// the leaf, kept fixed from the search to the entry going in, are given
// back however the insertion ends: linked (the link takes the root over),
// index only (nothing takes it), refused as a duplicate before the link,
// refused by the link of a record linked already, or linked the link
// layer's general way, which creates records, for a record another owner's
// index holds already.
TEST_F(DbiMaintenance, AnInsertionLeavesNoFixOfItsRecordOrItsLeaf)
{
    struct Case {
        const char* m_name;
        uint16_t m_flags;
        bool m_twin;        // a record of the same unique value is in already
        bool m_linked;      // the record's member link is set already
        bool m_otherOwner;  // another owner's index holds the record already
        uint16_t m_code;
    };
    const Case cases[] = {
        {"linked", 0, false, false, false, 0},
        {"index only", kDbiIndexOnly, false, false, false, 0},
        {"a duplicate", 0, true, false, false, 411},
        {"linked already", 0, false, true, false, 414},
        {"in another owner's index", 0, false, false, true, 0},
    };
    const dba otherShelf = DbrCreateRecord(kShelf);
    ASSERT_NE(otherShelf, 0u) << _db_error;
    int32_t code = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_name);
        DBI_ICB block = Opened(kByName, c.m_flags);
        ++code;
        if (c.m_twin) {
            ASSERT_EQ(Insert(&block, Item(code, "twin")), 0);
        }
        const dba item = Item(code, "twin");
        if (c.m_linked)
            LinkToShelf(item, kByName);
        if (c.m_otherOwner) {
            DBI_ICB other = Block(kByName, 0);
            other.m_owner = otherShelf;
            ASSERT_EQ(DbiOpenIcb(&other), 0);
            ASSERT_EQ(Insert(&other, item), 0);
            ASSERT_EQ(DbiCloseIcb(&other), 0);
        }
        // The index is one leaf, its root, after the first insertion.
        g_leaf = Root(kByName);
        g_leafHeldByTheLink = false;
        DBI_LINK_HOOKS hooks = DbiEngineLinkHooks();
        hooks.m_connect = ConnectSeeingTheLeaf;
        DbiSetLinkHooks(hooks);
        EXPECT_EQ(Insert(&block, item), c.m_code);
        DbiSetLinkHooks(DbiEngineLinkHooks());
        EXPECT_FALSE(g_leafHeldByTheLink);
        EXPECT_TRUE(rectest::NobodyHolds(item, 1));
        EXPECT_TRUE(rectest::NobodyHolds(Root(kByName), 1));
        EXPECT_EQ(FindName(&block, "twin", code), c.m_code == 0 || c.m_twin ? 0 : 407);
    }
}

TEST_F(DbiMaintenance, ARewriteMovesTheRecordToItsNewKey)
{
    DBI_ICB block = Opened(kByName);
    const dba item = Item(3, "old"), other = Item(9, "zeta");
    ASSERT_EQ(Insert(&block, item), 0);
    ASSERT_EQ(Insert(&block, other), 0);
    LinkToShelf(item, kByName);
    // The whole record rewritten with a new name.
    const int32_t code = 3;
    const double price = 4.0;
    const rectest::Value whole =
        rectest::CallerForm(kItem, {Bytes(&code, 4), rectest::Text("new"), Bytes(&price, 8)});
    DbrWriteRecord(kItem, item, 0, whole.data());
    ASSERT_EQ(_db_error, 0);
    EXPECT_EQ(FindName(&block, "old", 3), 407);
    ASSERT_EQ(FindName(&block, "new", 3), 0);
    EXPECT_EQ(block.m_current, item);
    // A request that touches no key field leaves the index alone.
    DBR_LRB request;
    request.SetCount(1);
    request.m_entries[0].SetType(kItem);
    request.m_entries[0].SetDba(item);
    request.m_entries[0].SetField(2);
    const double newPrice = 8.0;
    DbrWriteFields(&request, 0, Bytes(&newPrice, 8).data());
    ASSERT_EQ(_db_error, 0);
    EXPECT_EQ(FindName(&block, "new", 3), 0);
    // The name alone, as a string without prefix.
    request.m_entries[0].SetField(1);
    request.m_entries[0].SetFlags(kDbrNoPrefix);
    const char name[] = "alpha";
    DbrWriteFields(&request, 0, reinterpret_cast<const uint8_t*>(name));
    ASSERT_EQ(_db_error, 0);
    EXPECT_EQ(FindName(&block, "new", 3), 407);
    ASSERT_EQ(FindName(&block, "alpha", 3), 0);
    EXPECT_EQ(block.m_current, item);
    EXPECT_EQ(WalkRecords(&block), (std::vector<dba>{item, other}));
}

}  // namespace
