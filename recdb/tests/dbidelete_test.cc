// Indexes and member links kept in step through the engine's own hooks:
// shelves (owners of three keys) index items with real member links, and
// a randomised run inserts and removes items from shelves' indexes,
// rewrites items' key values, fails the item's side of the member link
// now and then, and deletes items and whole shelves. A model of which
// shelf indexes which item under which key is the oracle: after every
// step each shelf's index walks exactly its items in key order, each
// item's member link names exactly the shelves whose index holds it (the
// member link is one-sided: the owner's index is its other side), a
// shelf's root is 0 exactly when its index is empty, and the warning 10
// appears exactly when a record was left without a relation. Deleted
// records leave no index entry and no link behind; the checker ends the
// run. RECDB_SEED repeats a run.
// Also: a key value removed with all its records; a rewrite refused by a
// unique index leaving every index as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "recdb/dbapage.h"
#include "recdb/dbi.h"
#include "recdb/dbiinternal.h"
#include "recdb/dbl.h"
#include "recdb/dbopen.h"
#include "recdb/dbr.h"
#include "recdb/tests/dbopenkit.h"
#include "recdb/tests/indexkit.h"
#include "recdb/tests/recordkit.h"
#include "recdb/tests/checkkit.h"
#include "recdb/tests/testseed.h"

namespace {

using dbtest::kByCode;
using dbtest::kByName;
using dbtest::kItem;
using dbtest::kShelf;
constexpr uint16_t kDataFile = 1;
constexpr uint16_t kKeys[] = {kByCode, kByName};
constexpr uint16_t kIndexEmptied = 458;  // DbiDelRec: the index became empty

struct ItemValues {
    int32_t m_code = 0;
    std::string m_name;
};

class DbiDeletes : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(dbtest::MakeBase("indexed", m_folder.Path(), containertest::Kind::kPlain), "");
        ASSERT_NE(DbOpenDatabase(dbtest::DbsPath(m_folder.Path()).c_str(), kDbOpenWrite, 0), nullptr) << _db_error;
    }
    void TearDown() override
    {
        TestDblFailSource(0);
        if (_db_current) {
            EXPECT_TRUE(dbtest::PageInvariantsHold(kDataFile));
            EXPECT_TRUE(DbCloseDatabase()) << _db_error;
        }
    }

    void Write(dba item, const ItemValues& values)
    {
        const double price = 1.0;
        const rectest::Value buffer = rectest::CallerForm(
            kItem, {rectest::Value(reinterpret_cast<const uint8_t*>(&values.m_code),
                                   reinterpret_cast<const uint8_t*>(&values.m_code) + 4),
                    rectest::Text(values.m_name),
                    rectest::Value(reinterpret_cast<const uint8_t*>(&price),
                                   reinterpret_cast<const uint8_t*>(&price) + 8)});
        DbrWriteRecord(kItem, item, 0, buffer.data());
    }
    DBI_ICB Opened(dba shelf, uint16_t key)
    {
        DBI_ICB block;
        block.m_keyNumber = key;
        block.m_owner = shelf;
        block.m_ownerType = kShelf;
        block.m_memberType = kItem;
        EXPECT_EQ(DbiOpenIcb(&block), 0);
        return block;
    }
    uint16_t Insert(dba shelf, uint16_t key, dba item)
    {
        DBI_ICB block = Opened(shelf, key);
        block.m_current = item;
        const uint16_t code = DbiInsertRec(&block);
        DbiCloseIcb(&block);
        return code;
    }
    // DbiDelRec's result; *warning the engine error it left.
    uint16_t Remove(dba shelf, uint16_t key, dba item, uint16_t* warning)
    {
        DBI_ICB block = Opened(shelf, key);
        block.m_current = item;
        const uint16_t code = DbiDelRec(&block);
        *warning = _db_error;
        DbiCloseIcb(&block);
        return code;
    }
    // The shelf's index walked record by record.
    std::vector<dba> Walk(dba shelf, uint16_t key)
    {
        DBI_ICB block = Opened(shelf, key);
        std::vector<dba> out;
        uint16_t code = DbiGetRec(&block, kIdxStepFirst);
        while (code == 456 || code == 457 || code == 403) {
            out.push_back(block.m_current);
            code = DbiGetRec(&block, kIdxStepNext);
        }
        EXPECT_TRUE(code == 407 || code == 408) << code;
        DbiCloseIcb(&block);
        return out;
    }
    dba Root(dba shelf, uint16_t key)
    {
        DBI_ICB block;
        block.m_keyNumber = key;
        block.m_owner = shelf;
        block.m_ownerType = kShelf;
        DbiKey info;
        EXPECT_EQ(DbiLoadKey(key, &info), 0);
        dba root = 1;
        EXPECT_EQ(DbiReadRoot(block, info, &root), 0);
        return root;
    }
    // Whether a record of the shelves' and items' data file is at address.
    static bool Exists(dba address)
    {
        uint8_t* bytes = nullptr;
        uint16_t length = 0;
        if (!DbpFixRecord(kDataFile, address, &bytes, &length))
            return false;
        EXPECT_TRUE(DbpReleaseRecord(bytes));
        return true;
    }
    // The owners the item's member link for key names.
    std::set<dba> MemberLink(dba item, uint16_t key)
    {
        CLBL block;
        block.m_sourceDba = item;
        block.m_sourceType = kItem;
        block.m_setNumber = key;
        block.m_flags = kDblKeyNumber | kDblOwnerSide;
        DblOpen(&block);
        EXPECT_EQ(_db_error, 0);
        std::set<dba> owners;
        while (DblFind(&block, kDblNext) == 1) {
            EXPECT_EQ(block.m_targetType, kShelf);
            owners.insert(block.m_targetDba);
        }
        EXPECT_EQ(_db_error, 0);
        DblClose(&block);
        return owners;
    }

    containertest::TempFolder m_folder;
};

// A key value's removal takes every record of it out of the index and out
// of the shelf's member links, with the warning 10 for records left without
// a relation; the last value empties the index.
TEST_F(DbiDeletes, DeletingAKeyValueTakesEveryRecordOfIt)
{
    const dba shelf = DbrCreateRecord(kShelf);
    std::vector<dba> ones;
    for (int i = 0; i < 3; ++i) {
        ones.push_back(DbrCreateRecord(kItem));
        Write(ones.back(), {1, "one" + std::to_string(i)});
        ASSERT_EQ(Insert(shelf, kByCode, ones.back()), 0);
    }
    const dba two = DbrCreateRecord(kItem);
    Write(two, {2, "two"});
    ASSERT_EQ(Insert(shelf, kByCode, two), 0);
    // One of the three keeps a relation through the other key.
    ASSERT_EQ(Insert(shelf, kByName, ones[0]), 0);

    // The walk: the records of code 1 in address order, then code 2.
    std::vector<dba> all = ones;
    std::sort(all.begin(), all.end(), [](dba a, dba b) { return DbpCompareDba(a, b) < 0; });
    all.push_back(two);
    struct Case {
        int32_t m_code;
        uint16_t m_result;
        uint16_t m_error;
        std::vector<dba> m_left;
    };
    const Case cases[] = {
        {5, 407, 407, all},
        {1, 0, kDbWarnNoRelation, {two}},
        {1, 407, 407, {two}},
        {2, kIndexEmptied, kDbWarnNoRelation, {}},
        {2, 408, 408, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_code);
        const IdxEntry key = indextest::KeyImage().S32(c.m_code);
        DBI_ICB block = Opened(shelf, kByCode);
        block.m_key = key.data();
        EXPECT_EQ(DbiDelKey(&block), c.m_result);
        EXPECT_EQ(_db_error, c.m_error);
        EXPECT_TRUE(block.m_flags & kDbiNoPosition);
        DbiCloseIcb(&block);
        EXPECT_EQ(Walk(shelf, kByCode), c.m_left);
    }
    EXPECT_EQ(Root(shelf, kByCode), 0u);
    for (dba item : ones)
        EXPECT_TRUE(MemberLink(item, kByCode).empty());
    EXPECT_EQ(MemberLink(ones[0], kByName), std::set<dba>{shelf});
    EXPECT_TRUE(MemberLink(two, kByCode).empty());
}

// A rewrite whose new values are another record's in a unique index of one
// owner is refused before any index changed: the record keeps its old key
// under every key and every owner, also under the keys checked before.
TEST_F(DbiDeletes, ARewriteTakingAUniqueValueChangesNoIndex)
{
    const dba first = DbrCreateRecord(kShelf), second = DbrCreateRecord(kShelf);
    const dba x = DbrCreateRecord(kItem), y = DbrCreateRecord(kItem);
    Write(x, {1, "x"});
    Write(y, {2, "y"});
    for (dba shelf : {first, second})
        for (uint16_t key : kKeys)
            ASSERT_EQ(Insert(shelf, key, x), 0);
    ASSERT_EQ(Insert(second, kByName, y), 0);
    auto find = [&](dba shelf, uint16_t key, const IdxEntry& image) {
        DBI_ICB block = Opened(shelf, key);
        block.m_key = image.data();
        const uint16_t code = DbiFindKey(&block, 7, 3);
        const dba found = code == 0 ? block.m_current : 0;
        DbiCloseIcb(&block);
        return found;
    };
    const IdxEntry oldCode = indextest::KeyImage().S32(1), newCode = indextest::KeyImage().S32(2);
    const IdxEntry oldName = indextest::KeyImage().Str("x").S32(1), newName = indextest::KeyImage().Str("y").S32(2);

    Write(x, {2, "y"});
    EXPECT_EQ(_db_error, 411);
    for (dba shelf : {first, second}) {
        EXPECT_EQ(find(shelf, kByCode, oldCode), x);
        EXPECT_EQ(find(shelf, kByCode, newCode), 0u);
        EXPECT_EQ(find(shelf, kByName, oldName), x);
    }
    EXPECT_EQ(find(second, kByName, newName), y);
    // A value no other record holds moves the record under both owners.
    Write(x, {2, "z"});
    ASSERT_EQ(_db_error, 0);
    const IdxEntry movedName = indextest::KeyImage().Str("z").S32(2);
    for (dba shelf : {first, second}) {
        EXPECT_EQ(find(shelf, kByCode, oldCode), 0u);
        EXPECT_EQ(find(shelf, kByCode, newCode), x);
        EXPECT_EQ(find(shelf, kByName, movedName), x);
    }
}

// Which items each shelf indexes under each key, and the items' values.
struct Model {
    std::map<std::pair<dba, uint16_t>, std::set<dba>> m_indexed;
    std::map<dba, ItemValues> m_items;
    std::vector<dba> m_shelves;

    std::set<dba>& Of(dba shelf, uint16_t key) { return m_indexed[{shelf, key}]; }
    bool Anywhere(dba item) const
    {
        for (const auto& [where, items] : m_indexed)
            if (items.count(item))
                return true;
        return false;
    }
    // Key order: by code then address, or by name (unique).
    bool Before(uint16_t key, dba a, dba b) const
    {
        const ItemValues& x = m_items.at(a);
        const ItemValues& y = m_items.at(b);
        if (key == kByName)
            return x.m_name < y.m_name;
        return x.m_code != y.m_code ? x.m_code < y.m_code : DbpCompareDba(a, b) < 0;
    }
};

TEST_F(DbiDeletes, RandomDeletesLeaveNoDanglingEntryOrLink)
{
    const uint32_t seed = recdbtest::TestSeed();
    SCOPED_TRACE(::testing::Message() << "seed " << seed);
    std::mt19937 random(seed);
    Model model;
    uint32_t names = 0;
    auto newItem = [&]() {
        const dba item = DbrCreateRecord(kItem);
        const ItemValues values{static_cast<int32_t>(random() % 6), "n" + std::to_string(names++)};
        Write(item, values);
        model.m_items[item] = values;
        return item;
    };
    for (int i = 0; i < 3; ++i)
        model.m_shelves.push_back(DbrCreateRecord(kShelf));
    for (int i = 0; i < 60; ++i)
        newItem();
    auto anyItem = [&]() {
        auto it = model.m_items.begin();
        std::advance(it, random() % model.m_items.size());
        return it->first;
    };

    for (int step = 0; step < 700; ++step) {
        const dba shelf = model.m_shelves[random() % model.m_shelves.size()];
        const uint16_t key = kKeys[random() % 2];
        std::set<dba>& indexed = model.Of(shelf, key);
        const uint32_t choice = random() % 100;
        if (choice < 45) {
            // Index an item that the shelf does not hold yet; now and then
            // the item's side of the member link fails and nothing changes.
            dba item = anyItem();
            if (indexed.count(item))
                continue;
            const bool fail = random() % 10 == 0;
            if (fail)
                TestDblFailSource(item);
            ASSERT_EQ(Insert(shelf, key, item), fail ? 414 : 0) << "step " << step;
            TestDblFailSource(0);
            if (!fail)
                indexed.insert(item);
        } else if (choice < 75) {
            if (indexed.empty())
                continue;
            auto it = indexed.begin();
            std::advance(it, random() % indexed.size());
            const dba item = *it;
            const bool fail = random() % 10 == 0;
            if (fail)
                TestDblFailSource(item);
            uint16_t warning = 0;
            const uint16_t code = Remove(shelf, key, item, &warning);
            TestDblFailSource(0);
            if (fail) {
                ASSERT_EQ(code, 416) << "step " << step;
            } else {
                indexed.erase(item);
                ASSERT_EQ(code, indexed.empty() ? kIndexEmptied : 0) << "step " << step;
                // The engine error is the result unless the item lost its last link.
                ASSERT_EQ(warning, model.Anywhere(item) ? code : static_cast<uint16_t>(kDbWarnNoRelation)) << "step " << step;
            }
        } else if (choice < 85) {
            // A new code moves the item in every index that holds it.
            const dba item = anyItem();
            model.m_items[item].m_code = static_cast<int32_t>(random() % 6);
            Write(item, model.m_items[item]);
            ASSERT_EQ(_db_error, 0) << "step " << step;
        } else if (choice < 95) {
            // Delete an item: every index that held it loses it; a shelf
            // left with an empty index and no counted relation warns.
            const dba item = anyItem();
            bool emptied = false;
            for (auto& [where, items] : model.m_indexed)
                if (items.erase(item) && items.empty())
                    emptied = true;
            DbrDeleteRecord(kItem, item, kDbrDisconnect);
            ASSERT_EQ(_db_error, emptied ? kDbWarnNoRelation : 0) << "step " << step;
            ASSERT_FALSE(Exists(item)) << "step " << step;
            model.m_items.erase(item);
            newItem();
        } else {
            // Delete a shelf: its indexes go, and their items' member links
            // with them; an item left in no index warns.
            std::set<dba> held;
            for (uint16_t k : kKeys) {
                held.insert(model.Of(shelf, k).begin(), model.Of(shelf, k).end());
                model.m_indexed.erase({shelf, k});
            }
            bool lonely = false;
            for (dba item : held)
                lonely = lonely || !model.Anywhere(item);
            DbrDeleteRecord(kShelf, shelf, kDbrDisconnect);
            ASSERT_EQ(_db_error, lonely ? kDbWarnNoRelation : 0) << "step " << step;
            ASSERT_FALSE(Exists(shelf)) << "step " << step;
            std::replace(model.m_shelves.begin(), model.m_shelves.end(), shelf, DbrCreateRecord(kShelf));
        }

        for (dba s : model.m_shelves) {
            for (uint16_t k : kKeys) {
                const std::set<dba>& expected = model.Of(s, k);
                const std::vector<dba> walked = Walk(s, k);
                ASSERT_EQ(std::set<dba>(walked.begin(), walked.end()), expected) << "step " << step;
                ASSERT_EQ(walked.size(), expected.size()) << "step " << step;
                ASSERT_TRUE(std::is_sorted(walked.begin(), walked.end(),
                                           [&](dba a, dba b) { return model.Before(k, a, b); }))
                    << "step " << step;
                ASSERT_EQ(Root(s, k) == 0, expected.empty()) << "step " << step;
            }
        }
        for (const auto& [item, values] : model.m_items) {
            for (uint16_t k : kKeys) {
                std::set<dba> owners;
                for (dba s : model.m_shelves)
                    if (model.Of(s, k).count(item))
                        owners.insert(s);
                ASSERT_EQ(MemberLink(item, k), owners) << "step " << step << " item " << item;
            }
        }
    }
    // The checker reads the closed base: links, indexes and member links agree.
    ASSERT_TRUE(dbtest::PageInvariantsHold(kDataFile));
    ASSERT_TRUE(DbCloseDatabase()) << _db_error;
    EXPECT_TRUE(checktest::BaseIsSound(dbtest::DbsPath(m_folder.Path())));
}

}  // namespace
