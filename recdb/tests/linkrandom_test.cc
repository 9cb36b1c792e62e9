// A randomised run of links, unlinks and delete-alls from either side over
// one group large enough that its set tree splits and merges, a few small
// groups and typed tags, with failures injected into the partner's side.
// A model of the pairs is the oracle: after every step both records of the
// pair agree with it, and every link of every record is compared in full
// at intervals and at the end, where the checker reads the closed base.
// The seed is printed; RECDB_SEED repeats it.
#include <gtest/gtest.h>

#include <random>
#include <set>

#include "recdb/dbopen.h"
#include "recdb/dbr.h"
#include "recdb/settreenode.h"
#include "recdb/tests/linkkit.h"
#include "recdb/tests/testseed.h"

namespace linktest {
namespace {

using containertest::Kind;

struct Owner {
    dba m_dba;
    uint16_t m_type;
    uint16_t m_set;
};

class LinkRandom : public LinkBase {
protected:
    using Pair = std::pair<dba, dba>;  // person, owner

    bool Linked(dba person, const Owner& owner)
    {
        CLBL block;
        block.m_sourceDba = owner.m_dba;
        block.m_sourceType = owner.m_type;
        block.m_setNumber = owner.m_set;
        block.m_flags = kDblOwnerSide;
        block.m_targetDba = person;
        block.m_targetType = kPerson;
        const bool held = DblFindDba(&block) == 1;
        EXPECT_EQ(_db_error, 0);
        return held;
    }
    std::vector<Partner> Expected(dba person, uint16_t set)
    {
        std::vector<Partner> out;
        for (const Owner& owner : m_owners)
            if (owner.m_set == set && m_model.count({person, owner.m_dba}))
                out.push_back(Partner{owner.m_dba, owner.m_type});
        std::sort(out.begin(), out.end());
        return out;
    }
    std::vector<Partner> Expected(const Owner& owner)
    {
        std::vector<Partner> out;
        for (dba person : m_people)
            if (m_model.count({person, owner.m_dba}))
                out.push_back(Partner{person, kPerson});
        std::sort(out.begin(), out.end());
        return out;
    }
    void CheckPair(dba person, const Owner& owner)
    {
        const bool expected = m_model.count({person, owner.m_dba}) != 0;
        EXPECT_EQ(Linked(person, owner), expected);
        EXPECT_EQ(Partners(person, kPerson, owner.m_set, false), Expected(person, owner.m_set));
    }
    void CheckAll()
    {
        for (dba person : m_people)
            for (uint16_t set : {kGroups, kTags})
                ASSERT_EQ(Partners(person, kPerson, set, false), Expected(person, set));
        for (const Owner& owner : m_owners)
            ASSERT_EQ(Partners(owner.m_dba, owner.m_type, owner.m_set, true), Expected(owner));
    }

    std::vector<dba> m_people;
    std::vector<Owner> m_owners;
    std::set<Pair> m_model;
};

TEST_P(LinkRandom, BothSidesAgreeWithTheModel)
{
    const uint32_t seed = recdbtest::TestSeed();
    std::mt19937 random(seed);
    DbtTestResetMarks();

    for (int i = 0; i < 1300; ++i)
        m_people.push_back(DbrCreateRecord(kPerson));
    for (int i = 0; i < 3; ++i)
        m_owners.push_back(Owner{DbrCreateRecord(kGroup), kGroup, kGroups});
    for (uint16_t type : {kTagA, kTagA, kTagB, kTagB})
        m_owners.push_back(Owner{DbrCreateRecord(type), type, kTags});
    // The big group: every person, in random order, so its tree splits.
    std::vector<dba> order = m_people;
    std::shuffle(order.begin(), order.end(), random);
    for (dba person : order) {
        ASSERT_EQ(Link(person, kPerson, m_owners[0].m_dba, kGroup, kGroups, false), 1) << _db_error;
        m_model.insert({person, m_owners[0].m_dba});
    }
    EXPECT_GT(DbtTestMark(kDbtMarkLeafSplit), 0u);
    CheckAll();

    for (int step = 0; step < 2500; ++step) {
        const dba person = m_people[random() % m_people.size()];
        // The big group is picked most often so that it shrinks and merges.
        const Owner& owner = m_owners[random() % 3 == 0 ? 0 : random() % m_owners.size()];
        const bool fromPerson = random() % 2 == 0;
        const bool inject = random() % 8 == 0;
        const bool held = m_model.count({person, owner.m_dba}) != 0;
        const dba source = fromPerson ? person : owner.m_dba;
        const uint16_t sourceType = fromPerson ? kPerson : owner.m_type;
        const dba target = fromPerson ? owner.m_dba : person;
        const uint16_t targetType = fromPerson ? owner.m_type : kPerson;
        const uint32_t kind = random() % 10;
        SCOPED_TRACE(testing::Message() << "step " << step << " kind " << kind << " held " << held << " inject "
                                        << inject << " from person " << fromPerson << " owner " << std::hex
                                        << owner.m_dba << " person " << person);
        if (inject)
            TestDblFailSource(target);  // the partner's side
        if (kind < 5) {
            uint16_t error = 0;
            const uint16_t result = Link(source, sourceType, target, targetType, owner.m_set, !fromPerson, &error);
            if (held)
                EXPECT_EQ(error, kDblErrAlreadyLinked);
            else if (inject)
                EXPECT_EQ(error, kDbErrPageAccess);
            else
                EXPECT_EQ(result, 1) << error;
            if (result == 1)
                m_model.insert({person, owner.m_dba});
        } else if (kind < 9) {
            Unlink(source, sourceType, target, targetType, owner.m_set, !fromPerson);
            const uint16_t error = _db_error;
            if (!held)
                EXPECT_TRUE(error == 0 || error == kDblErrNotLinked) << error;
            else if (inject)
                EXPECT_EQ(error, kDbErrPageAccess);
            else
                EXPECT_TRUE(error == 0 || error == kDbWarnNoRelation) << error;
            if (held && (error == 0 || error == kDbWarnNoRelation))
                m_model.erase({person, owner.m_dba});
        } else if (owner.m_dba != m_owners[0].m_dba) {
            CLBL block = Block(owner.m_dba, owner.m_type, owner.m_set, true);
            DblDeleteAll(&block);
            const uint16_t error = _db_error;
            // Partners in address order went until the failing one, if any;
            // when the owner's own side fails, none went.
            const bool failed = inject && error == kDbErrPageAccess;
            for (const Partner& partner : Expected(owner)) {
                if (failed && (target == owner.m_dba || partner.m_dba == target))
                    break;
                m_model.erase({partner.m_dba, owner.m_dba});
            }
            EXPECT_TRUE(error == 0 || error == kDbWarnNoRelation || (inject && error == kDbErrPageAccess)) << error;
        }
        TestDblFailSource(0);
        CheckPair(person, owner);
        if (HasFailure())
            break;
        if (step % 500 == 499)
            CheckAll();
    }
    // Then neighbours in address order leave the big group, which empties
    // leaves whatever the random steps did, so the tree must borrow or merge.
    std::vector<Partner> members = Expected(m_owners[0]);
    members.resize(std::min<size_t>(members.size(), 400));
    for (const Partner& member : members) {
        Unlink(member.m_dba, kPerson, m_owners[0].m_dba, kGroup, kGroups, false);
        ASSERT_TRUE(_db_error == 0 || _db_error == kDbWarnNoRelation) << _db_error;
        m_model.erase({member.m_dba, m_owners[0].m_dba});
    }
    EXPECT_GT(DbtTestMark(kDbtMarkLeafBorrow) + DbtTestMark(kDbtMarkLeafMerge), 0u);
    CheckAll();
    EXPECT_TRUE(ClosedBaseIsSound());
}

INSTANTIATE_TEST_SUITE_P(Containers, LinkRandom, ::testing::Values(Kind::kPlain),
                         [](const auto& info) { return std::string(containertest::KindName(info.param)); });

}  // namespace
}  // namespace linktest
