// Numbered sets: partners placed by every insert mode keep that order and
// are reached by position; finds by mode with their edge rules; deletes by
// mode leave the block on the partner the rules name; each partner's back
// link holds the set's owner exactly while it stands in the set; a back
// link that fails puts the set back as it was (the partner in its old
// position); record deletes take records out of numbered sets from either
// side; and a randomised run against a vector model through tree splits,
// ended by the checker on the closed base.
#include <gtest/gtest.h>

#include <random>

#include "recdb/dblnumset.h"
#include "recdb/dbopen.h"
#include "recdb/dbr.h"
#include "recdb/settreenode.h"
#include "recdb/tests/linkkit.h"
#include "recdb/tests/testseed.h"

namespace linktest {
namespace {

using containertest::Kind;

// Fixture with one list and six people, none linked at the start. Positions count from 1, and a
// block carries both its position and its partner, so the tests read both back after a call.
class Numbered : public LinkBase {
protected:
    void SetUp() override
    {
        LinkBase::SetUp();
        m_list = DbrCreateRecord(kList);
        for (dba& person : m_people)
            person = DbrCreateRecord(kPerson);
    }
    CLBC Open(dba list = 0)
    {
        CLBC block;
        block.m_sourceDba = list != 0 ? list : m_list;
        block.m_sourceType = kList;
        block.m_setNumber = kLists;
        DblOpenSet(&block);
        EXPECT_EQ(_db_error, 0);
        return block;
    }
    // Sets the block's target but leaves its position alone, since kDblAt, kDblNext and kDblPrev
    // place the partner relative to it.
    uint16_t Insert(CLBC* block, dba person, uint16_t mode)
    {
        block->m_targetDba = person;
        block->m_targetType = kPerson;
        return DblInsertSet(block, mode);
    }
    // Lists the set through a block of its own, so the test's block keeps its position. The
    // positions must come out as 1, 2, 3 without a gap, which catches wrong numbering even when
    // the partners are right.
    std::vector<dba> Order(dba list = 0)
    {
        CLBC block = Open(list);
        std::vector<dba> out;
        uint32_t expected = 1;
        while (DblFindSet(&block, kDblNext) == 1 && out.size() < 5000) {
            EXPECT_EQ(block.m_position, expected++);
            out.push_back(block.m_targetDba);
        }
        EXPECT_EQ(_db_error, 0);
        return out;
    }
    // Every person's back link holds the list exactly when the list holds it.
    void CheckBackLinks(const std::vector<dba>& order, dba list = 0)
    {
        list = list != 0 ? list : m_list;
        // Goes through all six people and not just those in order, so a back link left behind by a
        // removed or refused person shows up too.
        for (dba person : m_people) {
            const bool held = std::find(order.begin(), order.end(), person) != order.end();
            const std::vector<Partner> back = Partners(person, kPerson, kLists, true);
            EXPECT_EQ(std::find(back.begin(), back.end(), Partner{list, kList}) != back.end(), held);
        }
    }
    std::vector<dba> P(std::initializer_list<int> indexes)
    {
        std::vector<dba> out;
        for (int i : indexes)
            out.push_back(m_people[i]);
        return out;
    }

    dba m_list = 0;
    dba m_people[6] = {};
};

TEST_P(Numbered, InsertModesPlacePartnersWhereAsked)
{
    CLBC block = Open();
    ASSERT_EQ(Insert(&block, m_people[0], kDblLast), 1) << _db_error;
    EXPECT_EQ(block.m_position, 1u);
    ASSERT_EQ(Insert(&block, m_people[1], kDblLast), 1) << _db_error;
    ASSERT_EQ(Insert(&block, m_people[2], kDblLast), 1) << _db_error;
    EXPECT_EQ(block.m_position, 3u);
    ASSERT_EQ(Insert(&block, m_people[3], kDblFirst), 1) << _db_error;
    EXPECT_EQ(Order(), P({3, 0, 1, 2}));
    block.m_position = 2;
    ASSERT_EQ(DblFindSet(&block, kDblAt), 1);
    EXPECT_EQ(block.m_targetDba, m_people[0]);
    // After position 2 means position 3: 3, 0, 1, 2 becomes 3, 0, 4, 1, 2 and the block moves to
    // the new partner. kDblPrev then puts person 5 before person 4, so 5 takes position 3 and 4
    // moves on to position 4.
    ASSERT_EQ(Insert(&block, m_people[4], kDblNext), 1) << _db_error;
    EXPECT_EQ(block.m_position, 3u);
    ASSERT_EQ(Insert(&block, m_people[5], kDblPrev), 1) << _db_error;
    EXPECT_EQ(block.m_position, 3u);
    EXPECT_EQ(block.m_targetDba, m_people[5]);
    const std::vector<dba> order = P({3, 0, 5, 4, 1, 2});
    EXPECT_EQ(Order(), order);
    CheckBackLinks(order);
}

TEST_P(Numbered, InsertRefusesAMissingPredecessorAndASecondPlace)
{
    CLBC block = Open();
    ASSERT_EQ(Insert(&block, m_people[0], kDblLast), 1);
    // With one partner in the set, position 3 would leave position 2 empty and is refused;
    // position 2, one past the end, appends.
    block.m_position = 3;
    EXPECT_EQ(Insert(&block, m_people[1], kDblAt), 0);
    EXPECT_EQ(_db_error, kDblErrPosition);
    block.m_position = 2;
    ASSERT_EQ(Insert(&block, m_people[1], kDblAt), 1) << _db_error;
    EXPECT_EQ(Order(), P({0, 1}));
    // The back link already holds the list: the second place is taken back.
    EXPECT_EQ(Insert(&block, m_people[0], kDblLast), 0);
    EXPECT_EQ(_db_error, kDblErrAlreadyLinked);
    EXPECT_EQ(Order(), P({0, 1}));
    EXPECT_EQ(Insert(&block, m_people[2], 9), 0);
    EXPECT_EQ(_db_error, kDblErrArgument);
    CheckBackLinks(P({0, 1}));
}

TEST_P(Numbered, FindModesAndTheirEdges)
{
    // A numbered set opens from the list's side; a person asking for the owner side is refused at
    // the open.
    CLBC owner;
    owner.m_sourceDba = m_people[0];
    owner.m_sourceType = kPerson;
    owner.m_setNumber = kLists;
    owner.m_flags = kDblOwnerSide;
    DblOpenSet(&owner);
    EXPECT_EQ(_db_error, kDblErrOwnerSide);

    CLBC block = Open();
    for (int i : {0, 1, 2})
        ASSERT_EQ(Insert(&block, m_people[i], kDblLast), 1);
    CLBC fresh = Open();
    ASSERT_EQ(DblFindSet(&fresh, kDblPrev), 1);  // unpositioned: the last
    EXPECT_EQ(fresh.m_position, 3u);
    // The block already stands on position 3, so kDblLast returns 0 instead of finding the same
    // partner again, as does a step past the end.
    EXPECT_EQ(DblFindSet(&fresh, kDblLast), 0);
    EXPECT_EQ(DblFindSet(&fresh, kDblNext), 0);
    ASSERT_EQ(DblFindSet(&fresh, kDblFirst), 1);
    EXPECT_EQ(DblFindSet(&fresh, kDblPrev), 0);
    EXPECT_EQ(fresh.m_position, 1u);
    // Positions outside 1 to 3 find nothing and also unposition the block, unlike the step before
    // the first partner above, which kept position 1.
    for (uint32_t position : {0u, 4u}) {
        fresh.m_position = position;
        EXPECT_EQ(DblFindSet(&fresh, kDblAt), 0);
        EXPECT_FALSE(fresh.Positioned());
    }
    fresh.m_targetDba = m_people[1];
    ASSERT_EQ(DblFindSet(&fresh, kDblFindTarget), 1);
    EXPECT_EQ(fresh.m_position, 2u);
    fresh.m_targetDba = m_people[4];
    EXPECT_EQ(DblFindSet(&fresh, kDblFindTarget), 0);

    // This block never went through DblOpenSet; DblFindNumberSet takes it as filled in and finds
    // position 3 in one call.
    CLBC closed;
    closed.m_sourceDba = m_list;
    closed.m_sourceType = kList;
    closed.m_setNumber = kLists;
    closed.m_position = 3;
    ASSERT_EQ(DblFindNumberSet(&closed, kDblAt), 1);
    EXPECT_EQ(closed.m_targetDba, m_people[2]);
    CLBC other = closed;
    other.m_flags = 0;
    EXPECT_EQ(DblFindNumberSet(&other, kDblFirst), 0);
    EXPECT_EQ(_db_error, kDblErrArgument);
}

TEST_P(Numbered, DeleteModesPositionTheBlock)
{
    CLBC block = Open();
    for (int i : {0, 1, 2, 3, 4})
        ASSERT_EQ(Insert(&block, m_people[i], kDblLast), 1);
    // Each person keeps a tag, so no delete leaves one without relations.
    const dba tag = DbrCreateRecord(kTagA);
    for (int i : {0, 1, 2, 3, 4})
        ASSERT_EQ(Link(m_people[i], kPerson, tag, kTagA, kTags, false), 1);
    block.m_position = 3;
    ASSERT_EQ(DblFindSet(&block, kDblAt), 1);
    // Person 2 leaves position 3 and person 3 moves up into it, so the block keeps its position
    // while its partner changes.
    ASSERT_EQ(DblDeleteSet(&block, kDblCurrent), 1) << _db_error;
    EXPECT_EQ(Order(), P({0, 1, 3, 4}));
    EXPECT_EQ(block.m_position, 3u);
    EXPECT_EQ(block.m_targetDba, m_people[3]);
    // Removing person 4 from the end leaves no successor, so the block falls back to person 3 with
    // the backwards flag set.
    ASSERT_EQ(DblDeleteSet(&block, kDblLast), 1) << _db_error;
    EXPECT_EQ(block.m_targetDba, m_people[3]);
    EXPECT_TRUE(block.m_flags & kDblBackwards);
    ASSERT_EQ(DblDeleteSet(&block, kDblFirst), 1) << _db_error;
    EXPECT_EQ(Order(), P({1, 3}));
    EXPECT_EQ(block.m_position, 1u);
    EXPECT_EQ(block.m_targetDba, m_people[1]);
    block.m_position = 5;
    EXPECT_EQ(DblDeleteSet(&block, kDblAt), kDblErrNotLinked);
    block.m_position = 1;
    // The successor of the current partner is removed: with 1, 3 in the set and position 1, person
    // 3 goes and person 1 stays current. A second call finds no successor and returns 0.
    ASSERT_EQ(DblDeleteSet(&block, kDblNext), 1) << _db_error;  // the one after p1
    EXPECT_EQ(Order(), P({1}));
    EXPECT_EQ(block.m_position, 1u);
    EXPECT_EQ(DblDeleteSet(&block, kDblNext), 0);
    // This removal empties the set, so the block loses its position and the list's link field goes
    // back to 0.
    ASSERT_EQ(DblDeleteSet(&block, kDblCurrent), 1) << _db_error;
    EXPECT_FALSE(block.Positioned());
    EXPECT_EQ(block.m_position, 0u);
    EXPECT_EQ(LinkValue(m_list, kList, kLists, false), 0u);
    EXPECT_EQ(DblDeleteSet(&block, kDblCurrent), kDblErrNoCurrent);
    EXPECT_EQ(DblDeleteSet(&block, 9), kDblErrArgument);
    CheckBackLinks({});
}

TEST_P(Numbered, AFailingBackLinkLeavesTheSetAsItWas)
{
    CLBC block = Open();
    for (int i : {0, 1, 2, 3})
        ASSERT_EQ(Insert(&block, m_people[i], kDblLast), 1);
    const std::vector<dba> order = P({0, 1, 2, 3});
    TestDblFailSource(m_people[4]);
    EXPECT_EQ(Insert(&block, m_people[4], kDblFirst), 0);
    EXPECT_EQ(_db_error, kDbErrPageAccess);
    EXPECT_EQ(Order(), order);
    block.m_position = 2;
    ASSERT_EQ(DblFindSet(&block, kDblAt), 1);
    // Person 1 stands at position 2. Putting it back at the end would give 0, 2, 3, 1, so the
    // order check tells a true restore from a plain new insert.
    TestDblFailSource(m_people[1]);
    EXPECT_EQ(DblDeleteSet(&block, kDblCurrent), kDbErrPageAccess);
    EXPECT_EQ(Order(), order);  // back in its old position
    EXPECT_EQ(block.m_position, 2u);
    EXPECT_EQ(block.m_targetDba, m_people[1]);
    CheckBackLinks(order);
}

TEST_P(Numbered, DeletingRecordsTakesThemOutOfNumberedSets)
{
    const dba second = DbrCreateRecord(kList);
    CLBC block = Open();
    CLBC other = Open(second);
    for (int i : {0, 1, 2})
        ASSERT_EQ(Insert(&block, m_people[i], kDblLast), 1);
    // Person 1 now stands in both lists, so its deletion has to clean two sets: the first closes
    // up to 0, 2 and the second becomes empty.
    ASSERT_EQ(Insert(&other, m_people[1], kDblLast), 1);
    DbrDeleteRecord(kPerson, m_people[1], kDbrDisconnect);
    EXPECT_EQ(_db_error, kDbWarnNoRelation);  // the second list is left empty
    EXPECT_EQ(Order(), P({0, 2}));
    EXPECT_TRUE(Order(second).empty());

    DbrDeleteRecord(kList, m_list, kDbrDisconnect);
    EXPECT_EQ(_db_error, kDbWarnNoRelation);
    for (int i : {0, 2})
        EXPECT_TRUE(Partners(m_people[i], kPerson, kLists, true).empty());
}

TEST_P(Numbered, RandomPlacesAgainstAModel)
{
    const uint32_t seed = recdbtest::TestSeed();
    std::mt19937 random(seed);
    DbtTestResetMarks();
    std::vector<dba> pool;
    for (int i = 0; i < 1300; ++i)
        pool.push_back(DbrCreateRecord(kPerson));
    std::vector<dba> model;
    CLBC block = Open();
    // Growth past a leaf's 1022 entries first, then places taken and freed alike.
    for (int step = 0; step < 2400; ++step) {
        SCOPED_TRACE(step);
        // The first 1200 steps only insert, which takes the set past 1022 entries and still leaves
        // 100 of the 1300 people free. Later steps pick either way at random, but an empty model
        // forces an insert and a full one a delete.
        const bool insert = model.empty() || (step < 1200 ? true : model.size() < pool.size() && random() % 2 == 0);
        if (insert) {
            dba person = 0;
            do
                person = pool[random() % pool.size()];
            while (std::find(model.begin(), model.end(), person) != model.end());
            // Runs from 1 to size + 1: with three partners the remainder is 0 to 3 and the
            // position 1 to 4, where 4 appends.
            block.m_position = static_cast<uint32_t>(random() % (model.size() + 1)) + 1;
            ASSERT_EQ(Insert(&block, person, kDblAt), 1) << _db_error;
            model.insert(model.begin() + (block.m_position - 1), person);
        } else {
            // Kept apart from the block, because the delete repositions it and m_position may then
            // no longer name the removed place.
            const uint32_t at = static_cast<uint32_t>(random() % model.size()) + 1;
            block.m_position = at;
            const uint16_t result = DblDeleteSet(&block, kDblAt);
            ASSERT_TRUE(result == 1 || result == kDbWarnNoRelation) << result;
            model.erase(model.begin() + (at - 1));
        }
        if (step % 400 == 399) {
            ASSERT_EQ(Order(), model);
        }
    }
    EXPECT_GT(DbtTestMark(kDbtMarkLeafSplit), 0u);
    ASSERT_EQ(Order(), model);
    // The whole pool is checked, so a person who was removed or never placed must have no partner,
    // and a placed one exactly the list.
    for (dba person : pool) {
        const bool held = std::find(model.begin(), model.end(), person) != model.end();
        const std::vector<Partner> expected = held ? std::vector<Partner>{{m_list, kList}} : std::vector<Partner>{};
        EXPECT_EQ(Partners(person, kPerson, kLists, true), expected);
    }
    EXPECT_TRUE(ClosedBaseIsSound());
}

INSTANTIATE_TEST_SUITE_P(Containers, Numbered, ::testing::Values(Kind::kPlain, Kind::kStg),
                         [](const auto& info) { return std::string(containertest::KindName(info.param)); });

}  // namespace
}  // namespace linktest
