// DB_LINK_BL and CON_CNTR_BL over the class-test schema: an ITEM's TAGs
// browsed from the owner side and a TAG's ITEM from the member side; a
// kind-2 link that opens with "key number, owner side" whatever its flags
// were; re-positioning after a freeze; the end of a link reporting
// nothing; record types by name; and the reports of failed bindings and
// of accessors of a kind that has no control block.
#include <gtest/gtest.h>

#include "classlib/services/errchain.h"
#include "recdb/dbl.h"
#include "recdb/dblinkclass.h"
#include "recdb/dblongfield.h"
#include "recdb/dbr.h"
#include "recdb/tests/dbclasskit.h"

namespace {

using classtest::Chain;
using classtest::ChainCodes;
using classtest::ChainEntry;
using classtest::ClassBase;
using classtest::Kind;

constexpr uint16_t kItemType = 20, kChunkType = 21, kTagType = 23;

class LinkTest : public ClassBase {
protected:
    void SetUp() override
    {
        ClassBase::SetUp();
        ASSERT_TRUE(Make(Kind::kPlain));
        m_db = Open(DB_OPEN_WRITE);
        ASSERT_TRUE(m_db->IsOpen());
        DB_RECORD item(m_db, "ITEM"), tag(m_db, "TAG");
        ASSERT_EQ(item.CreateRecord(), 0);
        m_item = item.GetDba();
        for (int i = 0; i < 3; ++i) {
            ASSERT_EQ(tag.CreateRecord(), 0);
            m_tags.push_back(tag.GetDba());
            // Linked from the tag's (member) side.
            CLBL block;
            block.m_sourceDba = tag.GetDba();
            block.m_sourceType = kTagType;
            block.m_setNumber = 0;
            block.m_targetDba = m_item;
            block.m_targetType = kItemType;
            ASSERT_EQ(m_db->DblInsert(&block), 1);
        }
        std::sort(m_tags.begin(), m_tags.end(), [](uint32_t a, uint32_t b) { return DbpCompareDba(a, b) < 0; });
    }
    void TearDown() override
    {
        m_db->Release();
        EXPECT_TRUE(classtest::Sound(Stem()));
        ClassBase::TearDown();
    }
    DB_DATA_BASE* m_db = nullptr;
    uint32_t m_item = 0;
    std::vector<uint32_t> m_tags;
};

// Opens the protected words for the tests.
class OpenLink : public DB_LINK_BL {
public:
    using DB_LINK_BL::DB_LINK_BL;
    using CON_CNTR_BL::Flags;
    using CON_CNTR_BL::TypeSource;
    using CON_CNTR_BL::TypeTarget;
    using CON_CNTR_BL::IsOpen;
};

TEST_F(LinkTest, BrowsesAnOwnersMembersAndBack)
{
    DB_LINK_BL tags(m_db, "TAGGED", 0);
    tags.SetFlags(kDblOwnerSide);
    ASSERT_EQ(tags.SetTypeSource("ITEM"), 0);
    ASSERT_EQ(tags.OpenConnection(m_item), 0);
    std::vector<uint32_t> seen;
    for (int mode = kDblFirst; tags.GetRec(mode) == 0; mode = kDblNext)
        seen.push_back(tags.GetCurrentDba());
    EXPECT_EQ(seen, m_tags);
    EXPECT_EQ(tags.GetRec(kDblNext), 1) << "still at the end";
    EXPECT_EQ(ChainCodes(), std::vector<uint16_t>{}) << "the end is no error";
    ASSERT_EQ(tags.GetRec(m_tags[1]), 0);
    EXPECT_EQ(tags.GetCurrentDba(), m_tags[1]);
    // A freeze closes; a melt finds the same partner again.
    ASSERT_EQ(tags.Freez(), 0);
    ASSERT_EQ(tags.Melt(), 0);
    ASSERT_EQ(tags.GetRec(kDblNext), 0);
    EXPECT_EQ(tags.GetCurrentDba(), m_tags[2]);
    ASSERT_EQ(tags.Close(), 0);

    DB_LINK_BL item(m_db, "TAGGED", 0);
    ASSERT_EQ(item.SetTypeSource("TAG"), 0);
    ASSERT_EQ(item.OpenConnection(m_tags[0]), 0);
    ASSERT_EQ(item.GetRec(kDblFirst), 0);
    EXPECT_EQ(item.GetCurrentDba(), m_item);
    EXPECT_EQ(item.GetRec(kDblNext), 1);
    EXPECT_EQ(ChainCodes(), std::vector<uint16_t>{});
}

TEST_F(LinkTest, KindTwoAlwaysOpensFromTheIndexedSide)
{
    // A chunk of ITEM's long field is indexed under the item (key 0, body_Set).
    uint32_t chunk = 0;
    {
        DB_LONG_FIELD body("body");
        DB_RECORD owner(m_db, "ITEM");
        ASSERT_EQ(body.InitLongField(m_db, &owner), 1);
        ASSERT_EQ(owner.SetDba(m_item), 0);
        ASSERT_EQ(body.AssignField("one chunk", 9), 1);
        DB_INDEX chunks(m_db, "body_Set", "ITEM", "body_Rec");
        ASSERT_EQ(chunks.OpenIndex(m_item), 0);
        ASSERT_EQ(chunks.GetRec(kDblFirst, DB_STEP_RECORD), 0);
        chunk = chunks.GetCurrentDba();
    }
    // TAGGED is link number 0, which a kind-2 link reads as key number 0.
    OpenLink owners(m_db, "TAGGED", 1);
    owners.SetTypeSource(kChunkType);
    owners.SetFlags(0);
    ASSERT_EQ(owners.OpenConnection(chunk), 0);
    EXPECT_EQ(owners.Flags() & ~kDblKindMask, kDblKeyNumber | kDblOwnerSide | kDblOpen);
    ASSERT_EQ(owners.GetRec(kDblFirst), 0);
    EXPECT_EQ(owners.GetCurrentDba(), m_item);
    // Opening an open link closes it first.
    ASSERT_EQ(owners.OpenConnection(0), 0);
    EXPECT_TRUE(owners.IsOpen());
    EXPECT_EQ(ChainCodes(), std::vector<uint16_t>{});
}

TEST_F(LinkTest, DeletingAnOwnerLeavesItsMembersUnlinkedWithoutAReport)
{
    DB_RECORD item(m_db, "ITEM");
    ASSERT_EQ(item.SetDba(m_item), 0);
    // The tags lose their last relation: the engine's warning 10 is taken off the chain.
    ASSERT_EQ(item.DeleteRecord(kDbrDisconnect), 0);
    EXPECT_EQ(ChainCodes(), std::vector<uint16_t>{});
    DB_LINK_BL link(m_db, "TAGGED", 0);
    ASSERT_EQ(link.SetTypeSource("TAG"), 0);
    ASSERT_EQ(link.OpenConnection(m_tags[0]), 0);
    EXPECT_EQ(link.GetRec(kDblFirst), 1);
    EXPECT_EQ(ChainCodes(), std::vector<uint16_t>{});
}

TEST_F(LinkTest, RecordTypesByName)
{
    OpenLink link(m_db, "TAGGED", 0);
    EXPECT_EQ(link.SetTypeTarget("ITEM"), 0);
    EXPECT_EQ(link.TypeTarget(), kItemType);
    EXPECT_EQ(link.SetTypeSource("NOSUCH"), -1);
    EXPECT_EQ(link.SetTypeTarget(nullptr), -1);
    EXPECT_EQ(ChainCodes(), (std::vector<uint16_t>{2902, 2903}));
    CleareError();
    OpenLink unbound("TAGGED", 0);
    EXPECT_EQ(unbound.SetTypeSource("ITEM"), -1) << "not bound to a database";
    EXPECT_EQ(ChainCodes(), std::vector<uint16_t>{2902});
    CleareError();
}

TEST_F(LinkTest, BindingFailuresReportEachStep)
{
    DB_LINK_BL unknown(m_db, "NOSUCH", 0);
    EXPECT_FALSE(unknown.IsConnectionBound());
    EXPECT_EQ(Chain(), (std::vector<ChainEntry>{
                           {2801, 2000, 3, ""}, {2803, 2000, 3, ""}, {2801, 2000, 3, ""}, {2901, 2000, 3, ""}}));
    CleareError();
    DB_LINK_BL later("TAGGED", 0);
    EXPECT_EQ(later.InitObject(m_db, nullptr), 0);
    EXPECT_TRUE(later.IsConnectionBound());
    EXPECT_EQ(later.InitObject(m_db, "NOSUCH"), 0) << "bound once";
    EXPECT_EQ(ChainCodes(), std::vector<uint16_t>{});
}

// A connection of a kind without a control block: a record type.
class RecordConnection : public CON_CNTR_BL {
public:
    explicit RecordConnection(DB_DATA_BASE* db) : CON_CNTR_BL(db, DB_OBJECT_RECORD, "ITEM") {}
    int Close() override { return 0; }
    int Freez() override { return 0; }
    int Melt() override { return 0; }
    int GetRec(int16_t) override { return 0; }
    using CON_CNTR_BL::DbaTarget;
    using CON_CNTR_BL::Flags;
    using CON_CNTR_BL::TypeSource;

protected:
    int Open() override { return 0; }
};

TEST_F(LinkTest, AccessorsOfAnotherKindReportAndHandOutAClearedValue)
{
    RecordConnection other(m_db);
    CleareError();
    other.Flags() = 0x1234;
    EXPECT_EQ(other.Flags(), 0) << "no value survives between calls";
    other.DbaTarget() = 99;
    EXPECT_EQ(other.DbaTarget(), 0u);
    EXPECT_EQ(other.TypeSource(), 0);
    EXPECT_EQ(ChainCodes(), (std::vector<uint16_t>{2605, 2605, 2904, 2904, 2904}));
    CleareError();
}

}  // namespace
