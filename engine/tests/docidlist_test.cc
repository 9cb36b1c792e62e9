// Document id lists over the fixture base: parts merged into one entry or
// kept apart, documents the base does not know dropped while the others
// keep their record addresses, and the order of an attribute's sort file
// with the documents it does not rank last.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "classlib/services/errchain.h"
#include "classlib/services/tests/boxdouble.h"
#include "engine/folders/accessfolder.h"
#include "engine/baseopen/accmultydb.h"
#include "engine/lists/docidlist.h"
#include "engine/store/refbookid.h"
#include "engine/tests/basekit.h"
#include "engine/tests/storekit.h"

namespace {

using basetest::ClTestBase;

// Each test opens the fixture base afresh, builds lists through the forms of Create (parallel id
// and address arrays, a folder's record, a folder's id) and reads them back by position. Make and
// Ids convert between the lists and plain vectors, so an expectation compares whole sequences. The
// database object is created with the fixture, opened in SetUp and released in TearDown, and the
// error chain is cleared there so that no code reaches the next test.
class DocIdListTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(m_db->Open(m_base.Ini(), ACC_MULTY_NO_MORPH), S_OK); }
    void TearDown() override
    {
        m_db->Release();
        CleareError();
    }
    // A list made from ids and addresses.
    bool Make(ClDocIdList& list, const std::vector<std::pair<ClDocId, uint32_t>>& entries, int merge)
    {
        // The two arrays run in parallel: the address at an index belongs to the id at the same
        // index, so both must be filled in the same step.
        ClDocIdArr ids;
        DBA_ARRAY addresses;
        for (const auto& [id, address] : entries) {
            ids.Add(id);
            addresses.Add(address);
        }
        return list.Create(m_db->pGetAccAttr(), ids, addresses, merge);
    }
    static std::vector<ClDocId> Ids(const ClDocIdList& list)
    {
        std::vector<ClDocId> ids;
        for (int i = 0; i < list.GetDocCount(); ++i)
            ids.push_back(list.GetDocAt(i));
        return ids;
    }

    ClTestBase m_base;
    ClScriptedBoxes m_boxes{IDCANCEL};
    CAccMultyDB* m_db = CAccMultyDB::CreateInstance();
};

TEST_F(DocIdListTest, PartsMergedOrKeptApart)
{
    // The entries are out of id order and document 2 comes twice. Merged, its two parts become one
    // entry with part count 2 and address 20, that of position 0, although 21 was given first.
    const std::vector<std::pair<ClDocId, uint32_t>> entries = {
        {ClDocId(4, 0), 40}, {ClDocId(2, 0x10000), 21}, {ClDocId(2, 0), 20}};
    const struct {
        int m_merge;
        std::vector<ClDocId> m_ids;
        std::vector<uint32_t> m_parts;
        std::vector<uint32_t> m_addresses;
    } cases[] = {
        {1, {ClDocId(2, 0), ClDocId(4, 0)}, {2, 1}, {20, 40}},
        {0, {ClDocId(2, 0), ClDocId(2, 0x10000), ClDocId(4, 0)}, {1, 1, 1}, {20, 21, 40}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m_merge);
        ClDocIdList list;
        ASSERT_TRUE(Make(list, entries, c.m_merge));
        EXPECT_EQ(Ids(list), c.m_ids);
        for (int i = 0; i < list.GetDocCount(); ++i) {
            EXPECT_EQ(list.TestParts(i), c.m_parts[static_cast<size_t>(i)]);
            EXPECT_EQ(list.TestAddress(i), c.m_addresses[static_cast<size_t>(i)]);
        }
    }
    ClDocIdList list;
    ClDocIdArr ids;
    ids.Add(ClDocId(1, 0));
    // One id with no address is refused, so the arrays must agree in length.
    EXPECT_FALSE(list.Create(m_db->pGetAccAttr(), ids, DBA_ARRAY(), 0));
}

TEST_F(DocIdListTest, UnknownDocumentsDroppedWithTheirAddressesKept)
{
    ClDocIdList list;
    // Of ids 9, 3, 1 and 7 only 1 and 3 remain, each with the address it was given.
    ASSERT_TRUE(Make(list, {{ClDocId(9, 0), 90}, {ClDocId(3, 0), 30}, {ClDocId(1, 0), 10}, {ClDocId(7, 0), 70}}, 1));
    EXPECT_EQ(Ids(list), (std::vector<ClDocId>{ClDocId(1, 0), ClDocId(3, 0)}));
    EXPECT_EQ(list.TestAddress(0), 10u);
    EXPECT_EQ(list.TestAddress(1), 30u);
    // The addresses of every id, in id order.
    const DBA_ARRAY& addresses = list.GetHdoc();
    // GetHdoc still holds 70 and 90 for the dropped ids, so it can be longer than GetDocCount.
    EXPECT_EQ(std::vector<uint32_t>(addresses.GetData(), addresses.GetData() + addresses.GetSize()),
              (std::vector<uint32_t>{10, 30, 70, 90}));
    EXPECT_EQ(list.GetDocOrder(ClDocId(3, 0)), 1);
    // A dropped id gives 0, which is also the position of document 1, so the result alone does not
    // tell the two apart.
    EXPECT_EQ(list.GetDocOrder(ClDocId(9, 0)), 0);
}

TEST_F(DocIdListTest, SortFileOrderPutsUnrankedDocumentsLast)
{
    ClDocIdList list;
    ASSERT_TRUE(Make(list, {{ClDocId(1, 0), 1}, {ClDocId(2, 0), 2}, {ClDocId(3, 0), 3}, {ClDocId(4, 0), 4}}, 0));
    // Ranks 3, 0x7FFFFFFF, none and 1, compared unsigned.
    ASSERT_TRUE(list.SetIndex(12));
    EXPECT_EQ(Ids(list), (std::vector<ClDocId>{ClDocId(4, 0), ClDocId(1, 0), ClDocId(2, 0), ClDocId(3, 0)}));
    // The addresses move with their documents: document 4, now first, brings its 4 along.
    EXPECT_EQ(list.TestAddress(0), 4u);
    // Cleared here so that the code read below comes from the failing SetIndex.
    CleareError();
    EXPECT_FALSE(list.SetIndex(10));  // no sort file
    EXPECT_EQ(enginetest::ChainCodes().back(), 4401);
    ClDocIdList empty;
    // An empty list succeeds with the same attribute that has just failed for a filled one.
    EXPECT_TRUE(empty.SetIndex(10));
}

TEST_F(DocIdListTest, FromAFolderOrItsId)
{
    ACCESS_FOLDER* classifier = nullptr;
    ASSERT_EQ(m_db->hGetAccFldr(13, &classifier), S_OK);
    const uint32_t root = classifier->GetRootFolder();
    ClDocIdList list;
    // A folder without documents is no failure: Create succeeds and the list is empty.
    ASSERT_TRUE(list.Create(m_db->pGetAccAttr(), root, classifier, 1));
    EXPECT_EQ(list.GetDocCount(), 0);
    ClDocIdList byId;
    EXPECT_TRUE(byId.Create(m_db->pGetAccAttr(), FULL_REF_BOOK_ID(classifier->GetFolderId(root), classifier), 1));
    CleareError();
    ClDocIdList unknown;
    // An id that names no folder fails with 4400, unlike the empty folder above.
    EXPECT_FALSE(unknown.Create(m_db->pGetAccAttr(), FULL_REF_BOOK_ID(7, 77777, classifier), 1));
    EXPECT_EQ(enginetest::ChainCodes().back(), 4400);
    classifier->Release();
}

}  // namespace
