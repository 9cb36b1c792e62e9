// The search connection over a scripted stream that logs every call:
// stepping with and without a filter field (what the stream is asked, and
// what it is not asked when the position is already the current one), a
// rewind for a position before the current one, failures of the stream,
// binding without resetting the position, and the stream's lifetime.
#include <gtest/gtest.h>

#include <vector>

#include "classlib/services/errchain.h"
#include "engine/query/fndwordobj.h"
#include "engine/query/searchconnect.h"
#include "engine/tests/searchkit.h"
#include "engine/tests/storekit.h"

namespace {

using searchtest::ClSpyLog;
using searchtest::ClSpyStore;
using searchtest::Entry;

REF_BOOK_ID Word(uint32_t low) { return REF_BOOK_ID(sBOOK_ID{0, low}); }

class SearchConnectTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        m_con.reset();
        EXPECT_EQ(m_store->Streams(), 0) << "every stream deleted with its connection";
        m_store->Release();
        CleareError();
    }

    ClSpyStore* m_store = new ClSpyStore;
    std::unique_ptr<SEARCH_CONECTION> m_con = std::make_unique<SEARCH_CONECTION>();
};

// One connection walked row by row; each row lists the stream calls it
// makes. With filter field 3 only field ids ending in 3 count, and the
// skipped ones are passed with mode 9 whatever mode was asked.
TEST_F(SearchConnectTest, StepsThroughQualifyingPositionsAskingTheStreamOnlyWhenNeeded)
{
    std::shared_ptr<ClSpyLog> log = m_store->AddWord(
        1, {Entry(1, 0x10003), Entry(2, 0x10001), Entry(2, 0x20003), Entry(4, 0x10003), Entry(5, 0x20005)});
    ASSERT_EQ(m_con->CreateCon(m_store, Word(1), 3, nullptr), 1);
    EXPECT_EQ(m_con->GetFilterField(), 3u);
    using Call = ClSpyLog::FindCall;
    const struct {
        ClDocId pos;
        uint16_t mode;
        int result;
        ClDocId current;
        std::vector<Call> finds;
        int resets;
    } rows[] = {
        {{0, 0}, 8, 0, {1, 0x10003}, {{0, 0, 8}}, 0},
        // The current position with mode 8: answered without the stream.
        {{1, 0x10003}, 8, 0, {1, 0x10003}, {}, 0},
        {{1, 0x10003}, 9, 0, {2, 0x20003}, {{1, 0x10003, 9}, {2, 0x10001, 9}}, 0},
        // Any other mode on the current position fails.
        {{2, 0x20003}, 7, -1, {2, 0x20003}, {}, 0},
        {{2, 0x20003}, 1, -1, {2, 0x20003}, {}, 0},
        {{3, 0}, 8, 0, {4, 0x10003}, {{3, 0, 8}}, 0},
        // A skipped position that turns out to be the last: the end, the
        // connection standing on what it last saw.
        {{4, 0x10003}, 9, 1, {5, 0x20005}, {{4, 0x10003, 9}, {5, 0x20005, 9}}, 0},
        // A position before the current one rewinds first.
        {{1, 0}, 8, 0, {1, 0x10003}, {{1, 0, 8}}, 1},
        // A mode 8 from elsewhere that lands on a skipped field goes on with 9.
        {{2, 0}, 8, 0, {2, 0x20003}, {{2, 0, 8}, {2, 0x10001, 9}}, 1},
    };
    for (const auto& row : rows) {
        log->m_finds.clear();
        EXPECT_EQ(m_con->FindArticle(&row.pos, row.mode), row.result) << row.pos.GetArtId() << " mode " << row.mode;
        EXPECT_EQ(m_con->GetCurrentId(), row.current) << row.pos.GetArtId() << " mode " << row.mode;
        EXPECT_EQ(log->m_finds, row.finds) << row.pos.GetArtId() << " mode " << row.mode;
        EXPECT_EQ(log->m_resets, row.resets) << row.pos.GetArtId() << " mode " << row.mode;
    }
}

TEST_F(SearchConnectTest, WithoutAFilterEveryPositionCounts)
{
    m_store->AddWord(1, {Entry(1, 0x10003), Entry(2, 0x10001), Entry(2, 0x20003)});
    ASSERT_EQ(m_con->CreateCon(m_store, Word(1), 0, nullptr), 1);
    std::vector<ClDocId> walked;
    for (int r = m_con->FindArticle(&m_con->GetCurrentId(), 9); r == 0; r = m_con->FindArticle(&m_con->GetCurrentId(), 9))
        walked.push_back(m_con->GetCurrentId());
    EXPECT_EQ(walked, (std::vector<ClDocId>{{1, 0x10003}, {2, 0x10001}, {2, 0x20003}}));
}

// A connection that searched from before a gap in its stream knows the gap
// holds no entry: asked a position inside it, before the current one, it
// answers the current one without a rewind and without asking the stream
// (what a rewind and a search would come back to). A position before the
// gap, or what a filter field skipped, rewinds as before.
TEST_F(SearchConnectTest, APositionInsideTheGapSearchedAnswersWithoutARewind)
{
    std::shared_ptr<ClSpyLog> log =
        m_store->AddWord(1, {Entry(1, 0), Entry(4, 0), Entry(4, 0x10001), Entry(9, 0), Entry(12, 0)});
    ASSERT_EQ(m_con->CreateCon(m_store, Word(1), 0, nullptr), 1);
    using Call = ClSpyLog::FindCall;
    const struct {
        ClDocId pos;
        uint16_t mode;
        ClDocId current;
        std::vector<Call> finds;
        int resets;
    } rows[] = {
        {{2, 0}, 8, {4, 0}, {{2, 0, 8}}, 0},
        // Inside the gap searched (2, 0) up to (4, 0): nothing to ask.
        {{3, 7}, 8, {4, 0}, {}, 0},
        {{2, 0}, 9, {4, 0}, {}, 0},
        // Before the gap: rewound.
        {{1, 5}, 8, {4, 0}, {{1, 5, 8}}, 1},
        {{4, 0x10001}, 9, {9, 0}, {{4, 0x10001, 9}}, 0},
        // After (4, 0x10001): the gap of a mode 9 search starts past it.
        {{5, 0}, 8, {9, 0}, {}, 0},
        {{4, 0x10001}, 8, {4, 0x10001}, {{4, 0x10001, 8}}, 1},
        // A rewind forgets the gap.
        {{10, 0}, 8, {12, 0}, {{10, 0, 8}}, 0},
    };
    for (const auto& row : rows) {
        log->m_finds.clear();
        log->m_resets = 0;
        EXPECT_EQ(m_con->FindArticle(&row.pos, row.mode), 0) << row.pos.GetArtId() << " mode " << row.mode;
        EXPECT_EQ(m_con->GetCurrentId(), row.current) << row.pos.GetArtId() << " mode " << row.mode;
        EXPECT_EQ(log->m_finds, row.finds) << row.pos.GetArtId() << " mode " << row.mode;
        EXPECT_EQ(log->m_resets, row.resets) << row.pos.GetArtId() << " mode " << row.mode;
    }
    ASSERT_EQ(m_con->SearchReset(), 1);
    const ClDocId inside(11, 0);
    log->m_finds.clear();
    EXPECT_EQ(m_con->FindArticle(&inside, 8), 0);
    EXPECT_EQ(log->m_finds, (std::vector<Call>{{11, 0, 8}})) << "nothing is known after a reset";
}

TEST_F(SearchConnectTest, AFailingStreamAnswersMinusOne)
{
    std::shared_ptr<ClSpyLog> log = m_store->AddWord(1, {Entry(1, 0x10003), Entry(2, 0x10001)});
    const ClDocId start(0, 0);
    // No stream bound yet.
    EXPECT_EQ(m_con->FindArticle(&start, 8), -1);
    EXPECT_EQ(m_con->SearchReset(), 0);
    EXPECT_EQ(m_con->WithCoords(), 0);
    EXPECT_EQ(m_con->GetNextCoord(0), 0xFFFFFFFFu);

    ASSERT_EQ(m_con->CreateCon(m_store, Word(1), 0, nullptr), 1);
    log->m_failFind = true;
    EXPECT_EQ(m_con->FindArticle(&start, 8), -1);
    log->m_failFind = false;
    log->m_noEntry = true;
    EXPECT_EQ(m_con->FindArticle(&start, 8), -1);
    log->m_noEntry = false;
    EXPECT_EQ(m_con->FindArticle(&start, 8), 0);
    EXPECT_EQ(m_con->FindArticle(nullptr, 8), -1);
}

// Binding another stream keeps the position; a store without the word
// answers 0 and leaves the connection without a stream.
TEST_F(SearchConnectTest, CreateConKeepsThePositionAndReplacesTheStream)
{
    m_store->AddWord(1, {Entry(1, 0x10003), Entry(2, 0x10001)});
    m_store->AddWord(2, {Entry(7, 0x10003)});
    ASSERT_EQ(m_con->CreateCon(m_store, Word(1), 0, nullptr), 1);
    const ClDocId at(2, 0);
    ASSERT_EQ(m_con->FindArticle(&at, 8), 0);
    ASSERT_EQ(m_con->CreateCon(m_store, Word(2), 5, nullptr), 1);
    EXPECT_EQ(m_store->Streams(), 1);
    EXPECT_EQ(m_con->GetCurrentId(), ClDocId(2, 0x10001));
    EXPECT_EQ(m_con->GetFilterField(), 5u);

    EXPECT_EQ(m_con->CreateCon(m_store, Word(3), 0, nullptr), 0);
    EXPECT_FALSE(m_con->HasStream());
    EXPECT_EQ(m_store->Streams(), 0);
    EXPECT_EQ(m_con->CreateCon(nullptr, Word(1), 0, nullptr), 0);

    ASSERT_EQ(m_con->CreateCon(m_store, Word(1), 0, nullptr), 1);
    EXPECT_EQ(m_con->SearchReset(), 1);
    EXPECT_EQ(m_con->GetCurrentId(), ClDocId(0, 0));
}

// A word leaf equals another of the same store and id whatever their
// refinement values; its stream goes before its reference on the store.
TEST_F(SearchConnectTest, WordLeavesCompareByStoreAndIdAndFreeTheirStream)
{
    m_store->AddWord(1, {Entry(1, 0x10003)});
    ClSpyStore* other = new ClSpyStore;
    {
        ClFndWordObj a(Word(1), m_store, 0, false);
        ClFndWordObj b(Word(1), m_store, 1, true);
        ClFndWordObj c(Word(2), m_store, 0, false);
        ClFndWordObj d(Word(1), other, 0, false);
        const REF_BOOK_ID plain = Word(1);
        EXPECT_TRUE(a == b);
        EXPECT_FALSE(a == c);
        EXPECT_FALSE(a == d);
        EXPECT_FALSE(a == plain);
        ASSERT_EQ(a.GetCon().CreateCon(m_store, a.GetId(), a.GetId().GetField(), nullptr), 1);
        EXPECT_EQ(m_store->Streams(), 1);

        const ClFndSynObj syn(0, 9, true);
        ClFndWordObj fromSyn(syn, m_store, 4);
        EXPECT_EQ(fromSyn.GetId(), FULL_REF_BOOK_ID(0, 9, m_store));
        EXPECT_EQ(fromSyn.GetId().GetField(), 4u);
        EXPECT_TRUE(fromSyn.IsExact());
        std::unique_ptr<ClFndSynObj> back(b.NewSynObj());
        EXPECT_EQ(back->m_low, 1u);
        EXPECT_EQ(back->m_exact, 1);
    }
    EXPECT_EQ(m_store->Streams(), 0);
    other->Release();
}

}  // namespace
