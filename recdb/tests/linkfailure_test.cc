// A link or unlink whose second side fails leaves the relation symmetric:
// the first side is put back before the error returns (a plain-file base
// has no undo to fall back on). Failures come from a partner record that
// is gone and from a test hook failing the partner's side; a
// base that already holds a one-sided link is unlinked into agreement.
#include <gtest/gtest.h>

#include <algorithm>

#include "recdb/dbopen.h"
#include "recdb/dbr.h"
#include "recdb/tests/linkkit.h"

namespace linktest {
namespace {

using containertest::Kind;

class LinkFailures : public LinkBase {
protected:
    void SetUp() override
    {
        LinkBase::SetUp();
        for (dba& person : m_people)
            person = DbrCreateRecord(kPerson);
        m_group = DbrCreateRecord(kGroup);
    }
    void Join(size_t n)
    {
        for (size_t i = 0; i < n; ++i)
            ASSERT_EQ(Link(m_people[i], kPerson, m_group, kGroup, kGroups, false), 1) << _db_error;
    }
    std::vector<Partner> Members() { return Partners(m_group, kGroup, kGroups, true); }
    std::vector<Partner> GroupsOf(size_t i) { return Partners(m_people[i], kPerson, kGroups, false); }

    dba m_people[4] = {};
    dba m_group = 0;
};

TEST_P(LinkFailures, LinkToAGonePartnerLeavesTheSourceAsItWas)
{
    const dba others[2] = {DbrCreateRecord(kGroup), DbrCreateRecord(kGroup)};
    const dba gone = DbrCreateRecord(kGroup);
    DbrDeleteRecord(kGroup, gone, 0);
    ASSERT_EQ(_db_error, 0);
    // The person's own link before: none, a single partner, a tree.
    for (size_t before = 0; before <= 2; ++before) {
        SCOPED_TRACE(before);
        const dba person = m_people[before];
        for (size_t i = 0; i < before; ++i)
            ASSERT_EQ(Link(person, kPerson, others[i], kGroup, kGroups, false), 1);
        const std::vector<Partner> own = GroupsOf(before);
        uint16_t error = 0;
        EXPECT_EQ(Link(person, kPerson, gone, kGroup, kGroups, false, &error), 0);
        EXPECT_NE(error, 0);
        EXPECT_EQ(GroupsOf(before), own);
        for (size_t i = 0; i < before; ++i)
            EXPECT_EQ(Partners(others[i], kGroup, kGroups, true).size(), 1u);
        for (size_t i = 0; i < before; ++i)
            Unlink(person, kPerson, others[i], kGroup, kGroups, false);
    }
}

TEST_P(LinkFailures, LinkWhosePartnerSideFailsIsTakenBack)
{
    Join(2);
    TestDblFailSource(m_group);
    uint16_t error = 0;
    EXPECT_EQ(Link(m_people[2], kPerson, m_group, kGroup, kGroups, false, &error), 0);
    EXPECT_EQ(error, kDbErrPageAccess);
    EXPECT_TRUE(GroupsOf(2).empty());
    EXPECT_EQ(Members(), (std::vector<Partner>{{m_people[0], kPerson}, {m_people[1], kPerson}}));
}

TEST_P(LinkFailures, LinkThePartnerAlreadyHoldsIsRefusedOnBothSides)
{
    // A base with a one-sided link: the group holds the person, not back.
    CLBL groupSide = Block(m_group, kGroup, kGroups, true);
    groupSide.m_targetDba = m_people[0];
    groupSide.m_targetType = kPerson;
    ASSERT_EQ(DblInsertOneSide(&groupSide), 1);
    uint16_t error = 0;
    EXPECT_EQ(Link(m_people[0], kPerson, m_group, kGroup, kGroups, false, &error), 0);
    EXPECT_EQ(error, kDblErrAlreadyLinked);
    EXPECT_TRUE(GroupsOf(0).empty());
    EXPECT_EQ(Members(), (std::vector<Partner>{{m_people[0], kPerson}}));
}

TEST_P(LinkFailures, UnlinkWhosePartnerSideFailsIsPutBack)
{
    Join(3);
    TestDblFailSource(m_group);
    EXPECT_EQ(Unlink(m_people[1], kPerson, m_group, kGroup, kGroups, false), kDbErrPageAccess);
    EXPECT_EQ(_db_error, kDbErrPageAccess);
    EXPECT_EQ(GroupsOf(1), (std::vector<Partner>{{m_group, kGroup}}));
    EXPECT_EQ(Members().size(), 3u);
}

TEST_P(LinkFailures, UnlinkOfAOneSidedLinkLeavesNeitherSide)
{
    CLBL personSide = Block(m_people[0], kPerson, kGroups, false);
    personSide.m_targetDba = m_group;
    personSide.m_targetType = kGroup;
    ASSERT_EQ(DblInsertOneSide(&personSide), 1);
    EXPECT_EQ(Unlink(m_people[0], kPerson, m_group, kGroup, kGroups, false), kDblErrNotLinked);
    EXPECT_TRUE(GroupsOf(0).empty());
    EXPECT_TRUE(Members().empty());
}

TEST_P(LinkFailures, DeleteAllStopsWithEveryRemainingPartnerLinkedBothWays)
{
    Join(4);
    // The third partner's own side fails when its turn comes.
    TestDblFailSource(m_people[2]);
    CLBL all = Block(m_group, kGroup, kGroups, true);
    DblDeleteAll(&all);
    EXPECT_EQ(_db_error, kDbErrPageAccess);
    const std::vector<Partner> members = Members();
    EXPECT_FALSE(members.empty());
    EXPECT_NE(std::find(members.begin(), members.end(), Partner{m_people[2], kPerson}), members.end());
    for (size_t i = 0; i < 4; ++i) {
        const bool held = std::find(members.begin(), members.end(), Partner{m_people[i], kPerson}) != members.end();
        EXPECT_EQ(GroupsOf(i).size(), held ? 1u : 0u) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Containers, LinkFailures, ::testing::Values(Kind::kPlain, Kind::kStg),
                         [](const auto& info) { return std::string(containertest::KindName(info.param)); });

}  // namespace
}  // namespace linktest
