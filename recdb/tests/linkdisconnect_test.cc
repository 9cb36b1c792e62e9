// Deleting a record with disconnection unlinks every member and owner link
// from both sides, so no partner keeps the deleted address, and reports
// the warning 10 when a partner of a user type is left without relations;
// a delete without disconnection is refused while a link is not null, and
// one whose partner's side fails keeps the record with its links intact.
#include <gtest/gtest.h>

#include "recdb/dbopen.h"
#include "recdb/dbr.h"
#include "recdb/tests/linkkit.h"
#include "recdb/tests/recordkit.h"

namespace linktest {
namespace {

using containertest::Kind;

class LinkDisconnect : public LinkBase {
protected:
    bool Exists(dba address) { return !rectest::RecordBytes(address).empty(); }
};

TEST_P(LinkDisconnect, DeletingAnOwnerCleansEveryMember)
{
    const dba group = DbrCreateRecord(kGroup);
    const dba tag = DbrCreateRecord(kTagA);
    std::vector<dba> people;
    for (int i = 0; i < 5; ++i) {
        people.push_back(DbrCreateRecord(kPerson));
        ASSERT_EQ(Link(people.back(), kPerson, group, kGroup, kGroups, false), 1);
    }
    ASSERT_EQ(Link(people[0], kPerson, tag, kTagA, kTags, false), 1);
    DbrDeleteRecord(kGroup, group, kDbrDisconnect);
    EXPECT_EQ(_db_error, kDbWarnNoRelation);  // people[1..4] are left alone
    EXPECT_FALSE(Exists(group));
    for (dba person : people) {
        EXPECT_TRUE(Partners(person, kPerson, kGroups, false).empty());
        EXPECT_EQ(LinkValue(person, kPerson, kGroups, false), 0u);
    }
    EXPECT_EQ(Partners(tag, kTagA, kTags, true), (std::vector<Partner>{{people[0], kPerson}}));
}

TEST_P(LinkDisconnect, DeletingAMemberLeavesItsOwnersWithoutIt)
{
    const dba person = DbrCreateRecord(kPerson);
    const dba other = DbrCreateRecord(kPerson);
    const dba group = DbrCreateRecord(kGroup);
    const dba tagA = DbrCreateRecord(kTagA);
    const dba tagB = DbrCreateRecord(kTagB);
    ASSERT_EQ(Link(person, kPerson, group, kGroup, kGroups, false), 1);
    ASSERT_EQ(Link(other, kPerson, group, kGroup, kGroups, false), 1);
    ASSERT_EQ(Link(person, kPerson, tagA, kTagA, kTags, false), 1);
    ASSERT_EQ(Link(person, kPerson, tagB, kTagB, kTags, false), 1);
    DbrDeleteRecord(kPerson, person, kDbrDisconnect);
    EXPECT_EQ(_db_error, kDbWarnNoRelation);  // the tags have nothing left
    EXPECT_FALSE(Exists(person));
    EXPECT_EQ(Partners(group, kGroup, kGroups, true), (std::vector<Partner>{{other, kPerson}}));
    EXPECT_EQ(LinkValue(tagA, kTagA, kTags, true), 0u);
    EXPECT_EQ(LinkValue(tagB, kTagB, kTags, true), 0u);

    DbrDeleteRecord(kPerson, other, kDbrDisconnect);
    EXPECT_EQ(_db_error, kDbWarnNoRelation);
    DbrDeleteRecord(kGroup, group, kDbrDisconnect);
    EXPECT_EQ(_db_error, 0);  // no link left to clean
}

TEST_P(LinkDisconnect, DeleteWithoutDisconnectingIsRefusedWhileLinked)
{
    const dba person = DbrCreateRecord(kPerson);
    const dba group = DbrCreateRecord(kGroup);
    ASSERT_EQ(Link(person, kPerson, group, kGroup, kGroups, false), 1);
    DbrDeleteRecord(kGroup, group, 0);
    EXPECT_EQ(_db_error, kDbErrLinkNotNull);
    EXPECT_TRUE(Exists(group));
    EXPECT_EQ(Partners(person, kPerson, kGroups, false), (std::vector<Partner>{{group, kGroup}}));
}

TEST_P(LinkDisconnect, AFailingPartnerKeepsTheRecordLinked)
{
    const dba group = DbrCreateRecord(kGroup);
    std::vector<dba> people;
    for (int i = 0; i < 3; ++i) {
        people.push_back(DbrCreateRecord(kPerson));
        ASSERT_EQ(Link(people.back(), kPerson, group, kGroup, kGroups, false), 1);
    }
    const std::vector<Partner> members = Partners(group, kGroup, kGroups, true);
    TestDblFailSource(members[1].m_dba);
    DbrDeleteRecord(kGroup, group, kDbrDisconnect);
    EXPECT_EQ(_db_error, kDbErrPageAccess);
    EXPECT_TRUE(Exists(group));
    // The first member went; the rest are still linked both ways.
    EXPECT_EQ(Partners(group, kGroup, kGroups, true), std::vector<Partner>(members.begin() + 1, members.end()));
    EXPECT_TRUE(Partners(members[0].m_dba, kPerson, kGroups, false).empty());
    for (size_t i = 1; i < members.size(); ++i)
        EXPECT_EQ(Partners(members[i].m_dba, kPerson, kGroups, false), (std::vector<Partner>{{group, kGroup}}));
}

INSTANTIATE_TEST_SUITE_P(Containers, LinkDisconnect, ::testing::Values(Kind::kPlain, Kind::kStg),
                         [](const auto& info) { return std::string(containertest::KindName(info.param)); });

}  // namespace
}  // namespace linktest
