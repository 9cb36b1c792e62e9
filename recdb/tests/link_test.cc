// Links between records: linking writes both sides and refuses a second
// link of the same pair on either side; browsing runs in partner address
// order both ways, with the single-partner and neighbour rules of DblFind
// and DblFindDba; unlinking by every mode collapses trees back to a single
// partner or 0 and positions the block as promised; typed partners keep
// their record types; and the warning 10 for a partner left alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "recdb/dblset.h"
#include "recdb/dbopen.h"
#include "recdb/dbr.h"
#include "recdb/tests/linkkit.h"

namespace linktest {
namespace {

using containertest::Kind;

// Fixture for the link tests, run for each container kind listed at the end. Make returns
// addresses in ascending order, so a test can read vector positions as browsing positions: p[1]
// lies between p[0] and p[2], in whatever order the records were created.
class Links : public LinkBase {
protected:
    // n new records of type, in ascending address order.
    std::vector<dba> Make(uint16_t type, size_t n)
    {
        std::vector<dba> made;
        for (size_t i = 0; i < n; ++i) {
            made.push_back(DbrCreateRecord(type));
            EXPECT_NE(made.back(), 0u) << _db_error;
        }
        std::sort(made.begin(), made.end(), [](dba a, dba b) { return DbpCompareDba(a, b) < 0; });
        return made;
    }
    // Links every person to the group, in the order given.
    void Join(const std::vector<dba>& people, dba group)
    {
        // A failed ASSERT_EQ leaves only this helper; the calling test goes on with the links made
        // so far.
        for (dba person : people)
            ASSERT_EQ(Link(person, kPerson, group, kGroup, kGroups, false), 1) << _db_error;
    }
    // Builds the list that Partners should return for these people, in the order given.
    static std::vector<Partner> People(const std::vector<dba>& people)
    {
        std::vector<Partner> out;
        for (dba person : people)
            out.push_back(Partner{person, kPerson});
        return out;
    }
};

TEST_P(Links, LinkingWritesBothSidesAndRefusesTheSamePairTwice)
{
    const dba person = Make(kPerson, 1)[0];
    const dba group = Make(kGroup, 1)[0];
    // The first link goes through DblInsert directly, so that the state of the block afterwards
    // can be checked too; the later ones use the Link helper.
    CLBL block = Block(person, kPerson, kGroups, false);
    block.m_targetDba = group;
    block.m_targetType = kGroup;
    ASSERT_EQ(DblInsert(&block), 1) << _db_error;
    EXPECT_TRUE(block.Positioned());
    EXPECT_EQ(block.m_targetDba, group);
    // The last argument picks the side: false reads from the person, true from the group as owner.
    EXPECT_EQ(Partners(person, kPerson, kGroups, false), (std::vector<Partner>{{group, kGroup}}));
    EXPECT_EQ(Partners(group, kGroup, kGroups, true), (std::vector<Partner>{{person, kPerson}}));

    uint16_t error = 0;
    // The same pair is tried from the person and then from the group, since either side must
    // notice the existing link.
    EXPECT_EQ(Link(person, kPerson, group, kGroup, kGroups, false, &error), 0);
    EXPECT_EQ(error, kDblErrAlreadyLinked);
    EXPECT_EQ(Link(group, kGroup, person, kPerson, kGroups, true, &error), 0);
    EXPECT_EQ(error, kDblErrAlreadyLinked);
    // A single partner is held as its plain address, so these values show that the refused links
    // changed neither side.
    EXPECT_EQ(LinkValue(person, kPerson, kGroups, false), group);
    EXPECT_EQ(LinkValue(group, kGroup, kGroups, true), person);
}

TEST_P(Links, OpenRefusesBadBlocks)
{
    const dba person = Make(kPerson, 1)[0];
    struct Case {
        dba m_source;
        uint16_t m_type;
        uint16_t m_set;
        bool m_owner;
        uint16_t m_error;
    };
    // The rows give in turn a zero source, an unknown type, an unknown set, a person on the owner
    // side of kGroups, and the type kGroup in kTags, where groups take no part.
    for (const Case& c : {Case{0, kPerson, kGroups, false, kDblErrArgument},
                          Case{person, 99, kGroups, false, kDbErrRecordType},
                          Case{person, kPerson, 7, false, kDbErrSet},
                          Case{person, kPerson, kGroups, true, kDbErrNotParticipant},
                          Case{person, kGroup, kTags, true, kDbErrNotParticipant}}) {
        CLBL block;
        block.m_sourceDba = c.m_source;
        block.m_sourceType = c.m_type;
        block.m_setNumber = c.m_set;
        block.m_flags = c.m_owner ? kDblOwnerSide : 0;
        // The verdict is read from _db_error, so the result of the call is not used.
        DblOpen(&block);
        EXPECT_EQ(_db_error, c.m_error) << c.m_type << " " << c.m_set;
    }
    // A block that is open cannot be opened again, but after DblClose the same block can, and that
    // leaves _db_error at 0.
    CLBL block = Block(person, kPerson, kGroups, false);
    DblOpen(&block);
    EXPECT_EQ(_db_error, kDblErrAlreadyOpen);
    DblClose(&block);
    DblOpen(&block);
    EXPECT_EQ(_db_error, 0);
}

TEST_P(Links, BrowsingRunsInAddressOrderBothWays)
{
    std::vector<dba> people = Make(kPerson, 7);
    const dba group = Make(kGroup, 1)[0];
    std::vector<dba> shuffled = people;
    // Linking in mixed order proves that browsing follows the addresses and not the order of
    // linking. The fixed seed keeps a failure repeatable.
    std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(5));
    Join(shuffled, group);
    EXPECT_EQ(Partners(group, kGroup, kGroups, true), People(people));
    std::vector<Partner> backwards = People(people);
    std::reverse(backwards.begin(), backwards.end());
    EXPECT_EQ(PartnersBackwards(group, kGroup, kGroups, true), backwards);
    for (dba person : people)
        EXPECT_EQ(Partners(person, kPerson, kGroups, false), (std::vector<Partner>{{group, kGroup}}));

    // One block walks through all the moves, so each result depends on the position before it:
    // people[6], people[5], then people[0].
    CLBL block = Block(group, kGroup, kGroups, true);
    ASSERT_EQ(DblFind(&block, kDblLast), 1);
    EXPECT_EQ(block.m_targetDba, people.back());
    EXPECT_TRUE(block.m_flags & kDblBackwards);
    EXPECT_EQ(DblFind(&block, kDblLast), 0);  // already there
    EXPECT_EQ(DblFind(&block, kDblNext), 0);  // at the end, still on the last
    // Arriving at the last but one shows that the refused kDblNext left the block standing on the
    // last.
    ASSERT_EQ(DblFind(&block, kDblPrev), 1);
    EXPECT_EQ(block.m_targetDba, people[people.size() - 2]);
    ASSERT_EQ(DblFind(&block, kDblFirst), 1);
    EXPECT_EQ(block.m_targetDba, people.front());
    EXPECT_FALSE(block.m_flags & kDblBackwards);
    EXPECT_EQ(DblFind(&block, kDblFirst), 0);
    EXPECT_EQ(DblFind(&block, kDblPrev), 0);
    // An unknown mode returns 0 just like a step past the end, so the error code has to be checked
    // as well.
    EXPECT_EQ(DblFind(&block, 9), 0);
    EXPECT_EQ(_db_error, kDblErrArgument);
    // The block stands on people[0] here. kDblFindTarget moves it to the address put in
    // m_targetDba, and kDblNext goes on from there to people[4].
    block.m_targetDba = people[3];
    ASSERT_EQ(DblFind(&block, kDblFindTarget), 1);
    ASSERT_EQ(DblFind(&block, kDblNext), 1);
    EXPECT_EQ(block.m_targetDba, people[4]);
}

TEST_P(Links, ASinglePartnerIsFoundOnce)
{
    const dba person = Make(kPerson, 1)[0];
    const dba group = Make(kGroup, 1)[0];
    // Having no partner is an ordinary result: 0 with no error set.
    CLBL empty = Block(person, kPerson, kGroups, false);
    EXPECT_EQ(DblFind(&empty, kDblNext), 0);
    EXPECT_EQ(_db_error, 0);
    Join({person}, group);
    // On a fresh block each of the four modes finds the only partner, and repeating the mode finds
    // nothing more, so a loop over partners ends after one round.
    for (uint16_t mode : {kDblNext, kDblPrev, kDblFirst, kDblLast}) {
        CLBL block = Block(person, kPerson, kGroups, false);
        ASSERT_EQ(DblFind(&block, mode), 1) << mode;
        EXPECT_EQ(block.m_targetDba, group);
        EXPECT_EQ(block.m_targetType, kGroup);
        EXPECT_EQ(DblFind(&block, mode), 0) << mode;
    }
    CLBL block = Block(person, kPerson, kGroups, false);
    // The miss must not spoil the block, which is used again below to find the real partner.
    block.m_targetDba = person;  // not its partner
    EXPECT_EQ(DblFind(&block, kDblFindTarget), 0);
    block.m_targetDba = group;
    EXPECT_EQ(DblFind(&block, kDblFindTarget), 1);
}

TEST_P(Links, FindDbaStopsOnTheNeighbourItIsAskedFor)
{
    const std::vector<dba> p = Make(kPerson, 6);
    const dba group = Make(kGroup, 1)[0];
    // Only the even positions are linked, so p[1] and p[3] fall into gaps and p[5] lies past the
    // last partner.
    Join({p[0], p[2], p[4]}, group);
    struct Case {
        dba m_sought;
        uint16_t m_flags;
        uint16_t m_result;
        dba m_found;
    };
    // For p[1] an exact search finds nothing, kDblNeighbour gives the next partner p[2], and
    // adding kDblBackwards gives p[0]. For p[5] there is nothing further on, so only the backward
    // search succeeds, with p[4].
    for (const Case& c : {Case{p[2], 0, 1, p[2]}, Case{p[1], 0, 0, 0},
                          Case{p[1], kDblNeighbour, 1, p[2]},
                          Case{p[1], kDblNeighbour | kDblBackwards, 1, p[0]},
                          Case{p[3], kDblNeighbour | kDblBackwards, 1, p[2]},
                          Case{p[5], kDblNeighbour, 0, 0},
                          Case{p[5], kDblNeighbour | kDblBackwards, 1, p[4]}}) {
        // Filled in by hand because the case's search flags have to be joined with the owner side
        // flag.
        CLBL block;
        block.m_sourceDba = group;
        block.m_sourceType = kGroup;
        block.m_setNumber = kGroups;
        block.m_flags = static_cast<uint16_t>(kDblOwnerSide | c.m_flags);
        block.m_targetDba = c.m_sought;
        block.m_targetType = kPerson;
        EXPECT_EQ(DblFindDba(&block), c.m_result) << std::hex << c.m_sought << " " << c.m_flags;
        // DblFindDba opens the block by itself and leaves it open on a miss too.
        EXPECT_TRUE(block.m_flags & kDblOpen);
        if (c.m_result == 1) {
            EXPECT_EQ(block.m_targetDba, c.m_found);
        }
        // A miss is reported by the result 0 alone and sets no error.
        EXPECT_EQ(_db_error, 0);
    }
}

TEST_P(Links, UnlinkingCollapsesTheLinkValue)
{
    const std::vector<dba> p = Make(kPerson, 2);
    const dba group = Make(kGroup, 1)[0];
    Join(p, group);
    EXPECT_TRUE(DblIsTree(LinkValue(group, kGroup, kGroups, true)));
    // p[0] has no relation left: the unlink succeeds with the warning.
    ASSERT_EQ(Unlink(group, kGroup, p[0], kPerson, kGroups, true), kDbWarnNoRelation);
    // With one partner left the tree is gone and the link value is again that partner's address.
    EXPECT_EQ(LinkValue(group, kGroup, kGroups, true), p[1]);
    EXPECT_EQ(LinkValue(p[0], kPerson, kGroups, false), 0u);
    // This time the unlink starts from the person, and the group's side must be emptied as well.
    EXPECT_EQ(Unlink(p[1], kPerson, group, kGroup, kGroups, false), kDbWarnNoRelation);
    EXPECT_EQ(_db_error, kDbWarnNoRelation);
    EXPECT_EQ(LinkValue(group, kGroup, kGroups, true), 0u);
    EXPECT_EQ(LinkValue(p[1], kPerson, kGroups, false), 0u);
    // A side with no links at all gives 0 without an error. kDblErrNotLinked is for a target that
    // is missing while other partners exist.
    EXPECT_EQ(Unlink(p[1], kPerson, group, kGroup, kGroups, false), 0);  // nothing left
    EXPECT_EQ(_db_error, 0);
}

TEST_P(Links, DeleteModesPositionTheBlock)
{
    const std::vector<dba> p = Make(kPerson, 5);
    const dba group = Make(kGroup, 1)[0];
    const dba tag = Make(kTagA, 1)[0];
    Join(p, group);
    // Every person keeps a tag, so no unlink leaves one without relations.
    for (dba person : p)
        ASSERT_EQ(Link(person, kPerson, tag, kTagA, kTags, false), 1);
    // The same block is used throughout, so each delete starts where the last one left it. The
    // partners shrink from p[0..4] to p[0..3], standing on p[3], then to p[1..3], standing on
    // p[1], then to p[1] and p[3], standing on p[3], and last to p[1] alone.
    CLBL block = Block(group, kGroup, kGroups, true);
    ASSERT_EQ(DblDelete(&block, kDblLast), 1) << _db_error;
    EXPECT_EQ(block.m_targetDba, p[3]);
    EXPECT_TRUE(block.m_flags & kDblBackwards);
    ASSERT_EQ(DblDelete(&block, kDblFirst), 1) << _db_error;
    EXPECT_EQ(block.m_targetDba, p[1]);
    EXPECT_FALSE(block.m_flags & kDblBackwards);
    ASSERT_EQ(DblDelete(&block, kDblNext), 1) << _db_error;  // p[2], after the current
    EXPECT_EQ(block.m_targetDba, p[3]);                       // its follower
    // p[3] has no follower by now, so the block falls back to the one partner before it.
    ASSERT_EQ(DblDelete(&block, kDblCurrent), 1) << _db_error;
    EXPECT_EQ(block.m_targetDba, p[1]);  // one left: positioned on it
    EXPECT_EQ(Partners(group, kGroup, kGroups, true), (std::vector<Partner>{{p[1], kPerson}}));
    for (size_t i : {0, 2, 3, 4})
        EXPECT_EQ(LinkValue(p[i], kPerson, kGroups, false), 0u) << i;
    EXPECT_EQ(LinkValue(p[1], kPerson, kGroups, false), group);
}

TEST_P(Links, DeleteModesRefuseWhatTheyCannotName)
{
    const std::vector<dba> p = Make(kPerson, 3);
    const dba group = Make(kGroup, 1)[0];
    // One row links the first m_partners people, places the block on the first partner if
    // m_positioned is set, and expects m_result from DblDelete with m_mode.
    struct Case {
        size_t m_partners;
        bool m_positioned;
        uint16_t m_mode;
        uint16_t m_result;
    };
    // The number of partners decides what is checked. With none, even the bad mode 9 gives 0. With
    // one, mode 9 is a bad argument although the block has no position. With two, the missing
    // position is reported first, and mode 9 is a bad argument only once the block is positioned.
    // In the last row the block stands on the first partner, so kDblPrev has nothing to delete.
    const Case cases[] = {
        {0, false, kDblFirst, 0},           {0, false, 9, 0},
        {1, false, kDblNext, 0},            {1, false, kDblPrev, 0},
        {1, false, 9, kDblErrArgument},     {1, false, kDblTarget, kDblErrNotLinked},
        {2, false, kDblNext, kDblErrNoCurrent}, {2, false, kDblCurrent, kDblErrNoCurrent},
        {2, false, 9, kDblErrNoCurrent},    {2, true, 9, kDblErrArgument},
        {2, false, kDblTarget, kDblErrNotLinked}, {2, true, kDblPrev, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.m_partners << " " << c.m_positioned << " " << c.m_mode);
        // Clears the links of the row before. The results are ignored because some of the three
        // are not linked at that point.
        for (dba person : p)
            Unlink(group, kGroup, person, kPerson, kGroups, true);
        // No row links more than two people, so p[2] is always free to serve as the stranger
        // below.
        Join(std::vector<dba>(p.begin(), p.begin() + c.m_partners), group);
        CLBL block = Block(group, kGroup, kGroups, true);
        if (c.m_positioned)
            ASSERT_EQ(DblFind(&block, kDblFirst), 1);
        else
            block.m_targetDba = p[2];  // not a partner
        // The right type is set so that kDblTarget is refused for the address and not for the
        // type.
        block.m_targetType = kPerson;
        EXPECT_EQ(DblDelete(&block, c.m_mode), c.m_result);
        // A delete that returns 0 or an error must leave the number of links as it was.
        EXPECT_EQ(Partners(group, kGroup, kGroups, true).size(), c.m_partners);
    }
}

TEST_P(Links, TypedPartnersKeepTheirTypes)
{
    const dba person = Make(kPerson, 1)[0];
    const dba tagA = Make(kTagA, 1)[0];
    const dba tagB = Make(kTagB, 1)[0];
    // tagB is linked from the person's side and tagA below from the tag's side, so both directions
    // have to store the partner's type.
    ASSERT_EQ(Link(person, kPerson, tagB, kTagB, kTags, false), 1) << _db_error;
    CLBL single = Block(person, kPerson, kTags, false);
    EXPECT_TRUE(single.Typed());
    EXPECT_EQ(single.LinkType(), 1);
    ASSERT_EQ(Link(tagA, kTagA, person, kPerson, kTags, true), 1) << _db_error;
    std::vector<Partner> expected{{tagA, kTagA}, {tagB, kTagB}};
    // The tags come from separate Make calls, so which address is lower is not known beforehand.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Partners(person, kPerson, kTags, false), expected);
    EXPECT_EQ(Partners(tagA, kTagA, kTags, true), (std::vector<Partner>{{person, kPerson}}));
    EXPECT_EQ(Partners(tagB, kTagB, kTags, true), (std::vector<Partner>{{person, kPerson}}));
    // The wrong type for a partner's address is not that partner.
    EXPECT_EQ(Unlink(person, kPerson, tagA, kTagB, kTags, false), kDblErrNotLinked);
    // The warning is for tagA, which loses its only link; the person still has tagB.
    ASSERT_EQ(Unlink(person, kPerson, tagA, kTagA, kTags, false), kDbWarnNoRelation);
    EXPECT_EQ(Partners(person, kPerson, kTags, false), (std::vector<Partner>{{tagB, kTagB}}));
    // The type is checked against the set even though the address is that of a real tag, and the
    // refused link leaves the person's list alone.
    uint16_t error = 0;
    EXPECT_EQ(Link(person, kPerson, tagA, kGroup, kTags, false, &error), 0);
    EXPECT_EQ(error, kDbErrNotParticipant);
    EXPECT_EQ(Partners(person, kPerson, kTags, false), (std::vector<Partner>{{tagB, kTagB}}));
}

TEST_P(Links, DeleteAllUnlinksEveryPartnerAndWarnsForTheLonely)
{
    const std::vector<dba> p = Make(kPerson, 3);
    const dba group = Make(kGroup, 1)[0];
    const dba tag = Make(kTagA, 1)[0];
    Join(p, group);
    // The tag makes p[1] the one person who still has a relation after leaving the group.
    ASSERT_EQ(Link(p[1], kPerson, tag, kTagA, kTags, false), 1);
    CLBL block = Block(group, kGroup, kGroups, true);
    // p[0] and p[2] end up with no relation, so the call returns the warning, yet all three links
    // are gone.
    EXPECT_EQ(DblDeleteAll(&block), kDbWarnNoRelation);
    EXPECT_EQ(LinkValue(group, kGroup, kGroups, true), 0u);
    for (dba person : p)
        EXPECT_TRUE(Partners(person, kPerson, kGroups, false).empty());
    EXPECT_EQ(Partners(p[1], kPerson, kTags, false), (std::vector<Partner>{{tag, kTagA}}));

    // Now the only partner is one that keeps a relation. The group itself is left empty in both
    // rounds, so the plain 1 here shows that the warning is about the partners and not about the
    // source.
    Join({p[1]}, group);
    CLBL again = Block(group, kGroup, kGroups, true);
    EXPECT_EQ(DblDeleteAll(&again), 1);  // p[1] keeps its tag
    EXPECT_EQ(_db_error, 0);
}

// Runs every test above once for kPlain and once for kStg. The container's name becomes the end of
// the test name, so the two must differ and hold only characters that GoogleTest accepts there.
INSTANTIATE_TEST_SUITE_P(Containers, Links, ::testing::Values(Kind::kPlain, Kind::kStg),
                         [](const auto& info) { return std::string(containertest::KindName(info.param)); });

}  // namespace
}  // namespace linktest
