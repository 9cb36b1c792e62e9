// The document index "SysField" as a document stream: finding the first
// entry not below or after an id (a miss leaves the stream where it was),
// resetting to the first entry, an empty stream, and a stream without
// coordinates.
#include <gtest/gtest.h>

#include <vector>

#include "classlib/services/errchain.h"
#include "engine/tests/storekit.h"

namespace {

using enginetest::StoreTest;

class DocStream : public StoreTest {
protected:
    SEARCH_CON* Stream() { return Db()->GetDocIndex(); }
    ClDocId Current()
    {
        ClDocId id;
        EXPECT_TRUE(Stream()->GetDocId(id));
        return id;
    }
};

TEST_F(DocStream, FindNotBelowAndAfter)
{
    Make();
    Open(ACC_OPEN_EDIT);
    Add({{2, 0}, {2, 0x00010000}, {5, 0}, {9, 0x00020003}});
    const struct {
        ClDocId at;
        int16_t mode;
        ClDocId found;
    } cases[] = {
        {{0, 0}, 8, {2, 0}},
        {{2, 0}, 8, {2, 0}},
        {{2, 0}, 9, {2, 0x00010000}},
        {{3, 0}, 8, {5, 0}},
        {{5, 0}, 9, {9, 0x00020003}},
        {{9, 0x00020003}, 8, {9, 0x00020003}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Stream()->Find(c.at.GetArtId(), c.at.GetFieldId(), c.mode), 0);
        EXPECT_EQ(Current(), c.found);
    }
    EXPECT_EQ(ERRORS::GetLastErrors(), nullptr);
}

// After the last entry there is none: the answer is above 0 and the
// stream still stands on the last entry.
TEST_F(DocStream, FindAfterTheLastEntryStaysOnIt)
{
    Make();
    Open(ACC_OPEN_EDIT);
    Add({{2, 0}, {5, 0}, {9, 0x00020003}});
    ASSERT_EQ(Stream()->Find(9, 0x00020003, 8), 0);
    EXPECT_GT(Stream()->Find(9, 0x00020003, 9), 0);
    EXPECT_EQ(Current(), ClDocId(9, 0x00020003));
    EXPECT_GT(Stream()->Find(10, 0, 8), 0);
    EXPECT_EQ(Current(), ClDocId(9, 0x00020003));
    EXPECT_EQ(ERRORS::GetLastErrors(), nullptr);
}

TEST_F(DocStream, ResetThenFindTheFirstEntry)
{
    Make();
    Open(ACC_OPEN_EDIT);
    Add({{2, 0}, {5, 0}, {9, 0x00020003}});
    ASSERT_EQ(Stream()->Find(5, 0, 8), 0);
    EXPECT_NE(Stream()->Reset(), 0);
    EXPECT_EQ(Current(), ClDocId(2, 0));
    EXPECT_EQ(Stream()->Find(0, 0, 8), 0);
    EXPECT_EQ(Current(), ClDocId(2, 0));
}

TEST_F(DocStream, AnEmptyStreamHasNoEntryAndNoCoordinates)
{
    Make();
    Open(ACC_OPEN_READ);
    ClDocId id;
    EXPECT_EQ(Stream()->Reset(), 0);
    EXPECT_FALSE(Stream()->GetDocId(id));
    EXPECT_GT(Stream()->Find(0, 0, 8), 0);
    EXPECT_FALSE(Stream()->GetDocId(id));
    EXPECT_EQ(Stream()->WithCoords(), 0);
    EXPECT_EQ(Stream()->GetCoordHandle(), 0xFFFFFFFFu);
    EXPECT_EQ(Stream()->GetNextCoord(0), 0xFFFFFFFFu);
    EXPECT_EQ(ERRORS::GetLastErrors(), nullptr);
}

}  // namespace
